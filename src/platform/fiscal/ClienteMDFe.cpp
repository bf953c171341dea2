#include "platform/fiscal/ClienteMDFe.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/StatusFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QUrl>
#include <mutex>

namespace {
std::mutex& Trava() {
    static std::mutex m;
    return m;
}
QString& Base() {
    static QString b;
    return b;
}
const QString kWsdl = QStringLiteral("http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeRecepcaoEvento");

[[noreturn]] void SemResultado(const QString& detalhe) {
    throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: a SEFAZ respondeu sem o resultado esperado (%1)")
                                   .arg(detalhe.left(300)), true);
}
}  // namespace

namespace EnderecosMDFe {
QString EnderecoEvento(int tpAmb) {
    const QString url = tpAmb == 1 ? QStringLiteral("https://mdfe.svrs.rs.gov.br/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx")
                                   : QStringLiteral("https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx");
    std::lock_guard l(Trava());
    return Base().isEmpty() ? url : Base() + QUrl(url).path();
}
void DefinirBaseDeTeste(const QString& base) {
    std::lock_guard l(Trava());
    Base() = base;
}
}  // namespace EnderecosMDFe

TClienteMDFe::TClienteMDFe(TConfigClienteMDFe config, std::shared_ptr<TCertificadoA1> certificado)
    : m_config(std::move(config)), m_certificado(std::move(certificado)) {}

TRespostaCTe TClienteMDFe::EnviarEvento(const QByteArray& xml) {
    const StatusFiscal::TEtapa etapa(xml.contains("<tpEvento>110111</tpEvento>") ? QStringLiteral("Enviando cancelamento de MDFe...")
                                                                                 : QStringLiteral("Enviando Evento..."));
    QByteArray x = xml.trimmed();
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    const QByteArray envelope = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                                "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><mdfeDadosMsg xmlns=\"" +
                                kWsdl.toUtf8() + "\">" + x + "</mdfeDadosMsg></soap12:Body></soap12:Envelope>";
    TConfigClienteSefaz c;
    c.tpAmb = m_config.tpAmb;
    c.limiteSegundos = m_config.limiteSegundos;
    c.arquivoCAs = m_config.arquivoCAs;
    const QByteArray resposta = PostarSoapSefaz(EnderecosMDFe::EnderecoEvento(m_config.tpAmb), kWsdl + QStringLiteral("/mdfeRecepcaoEvento"),
                                                envelope, *m_certificado, c);
    TDocXml doc;
    try {
        doc = LerXmlSeguro(resposta);
    } catch (const ErroXml& e) {
        SemResultado(e.Mensagem());
    }
    xmlNode* raiz = RaizXml(doc.get());
    if (xmlNode* falha = BuscarXml(raiz, "Fault")) SemResultado(QStringLiteral("SOAP Fault: ") + TextoDe(falha, "Text").trimmed());
    xmlNode* ret = BuscarXml(raiz, "retEventoMDFe");
    xmlNode* inf = ret ? FilhoXml(ret, "infEvento") : nullptr;
    if (!inf || !FilhoXml(inf, "cStat")) SemResultado(QStringLiteral("sem retEventoMDFe"));
    TRespostaCTe r;
    r.raiz = QStringLiteral("retEventoMDFe");
    r.cStat = TextoXml(FilhoXml(inf, "cStat")).trimmed().toInt();
    r.xMotivo = TextoXml(FilhoXml(inf, "xMotivo"));
    r.tpAmb = TextoXml(FilhoXml(inf, "tpAmb")).trimmed();
    r.xml = XmlDoNo(doc.get(), ret);
    r.temProtocolo = true;
    r.protocolo.cStat = r.cStat;
    r.protocolo.xMotivo = r.xMotivo;
    r.protocolo.chNFe = TextoXml(FilhoXml(inf, "chMDFe")).trimmed();
    r.protocolo.nProt = TextoXml(FilhoXml(inf, "nProt")).trimmed();
    r.protocolo.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(inf, "dhRegEvento")));
    r.protocolo.xml = r.xml;
    return r;
}
