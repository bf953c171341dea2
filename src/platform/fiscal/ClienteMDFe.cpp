/*
 * Sends MDF-e requests as SOAP over mutual TLS and turns each answer into a TRespostaCTe. A public
 * method builds the message, Chamar wraps it in the envelope and hands it to PostarSoapSefaz, and
 * a reader takes the result element out of the returned XML. LerResultado reads the answers that
 * have cStat directly under the result, while EnviarEvento reads its own. An answer without the
 * expected result is raised as ErroComunicacaoSefaz, so a returned object means the authority
 * replied, perhaps with a refusal. The test base is shared by the whole process under one mutex.
 */
#include "platform/fiscal/ClienteMDFe.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/StatusFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QUrl>
#include <libxml/tree.h>
#include <mutex>

namespace {
// Function statics are built at first use, so the base and its mutex are ready even when an
// address is asked for while other globals are being initialised. Whoever touches Base must hold
// this mutex.
std::mutex& Trava() {
    static std::mutex m;
    return m;
}
QString& Base() {
    static QString b;
    return b;
}
// These three arrays are indexed by the numeric value of TServicoMDFe, so their order must follow
// the enum's: Consulta is 1 and gives MDFeConsulta, mdfeConsultaMDF and the "Consultando MDFe..."
// text. A new service needs an entry in each, or the lookup reads past the end.
const char* const kServicos[] = {"MDFeRecepcaoSinc", "MDFeConsulta", "MDFeStatusServico", "MDFeConsNaoEnc", "MDFeRecepcaoEvento"};
const char* const kOperacoes[] = {"mdfeRecepcao", "mdfeConsultaMDF", "mdfeStatusServicoMDF", "mdfeConsNaoEnc", "mdfeRecepcaoEvento"};
const char* const kEtapas[] = {"Enviando dados do MDFe...", "Consultando MDFe...", "Verificando Status do servico...",
                               "Consultando MDF-e nao encerrados...", "Enviando Evento..."};
const QByteArray kNs = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"";

// An XML declaration may stand only at the very start of a document, so one left inside the
// envelope would make the whole request ill-formed.
QByteArray SemDeclaracao(const QByteArray& xml) {
    QByteArray x = xml.trimmed();
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return x;
}

// The true flag marks a request that did reach the authority, as in PostarSoapSefaz, so its effect
// there is unknown. Being noreturn, it lets callers use the pointer they have just tested.
[[noreturn]] void SemResultado(const QString& detalhe) {
    throw ErroComunicacaoSefaz(QStringLiteral("Erro ao obter resposta do webservice: a SEFAZ respondeu sem o resultado esperado (%1)")
                                   .arg(detalhe.left(300)), true);
}
}  // namespace

namespace EnderecosMDFe {
QString Endereco(int tpAmb, TServicoMDFe servico) {
    // The service name appears twice in the path: Consulta gives
    // /ws/MDFeConsulta/MDFeConsulta.asmx. Only the path survives when a base replaces the host
    // below.
    const QString nome = QString::fromLatin1(kServicos[static_cast<int>(servico)]);
    const QString url = (tpAmb == 1 ? QStringLiteral("https://mdfe.svrs.rs.gov.br/ws/") : QStringLiteral("https://mdfe-homologacao.svrs.rs.gov.br/ws/")) +
                        nome + '/' + nome + QStringLiteral(".asmx");
    // Homologation may point at the authority simulated on this computer (the program's start-up sets it).
    const QString local = tpAmb != 1 ? EnderecosSefaz::BaseHomologacaoLocal() : QString();
    // The local base was read before this lock is taken, so this mutex and the one inside
    // BaseHomologacaoLocal are not held together. The test base wins over the local one and
    // applies in production too, while the local base applies only outside production.
    std::lock_guard l(Trava());
    if (!Base().isEmpty()) return Base() + QUrl(url).path();
    return local.isEmpty() ? url : local + QUrl(url).path();
}
QString EnderecoEvento(int tpAmb) { return Endereco(tpAmb, TServicoMDFe::RecepcaoEvento); }
QString Wsdl(TServicoMDFe servico) {
    return QStringLiteral("http://www.portalfiscal.inf.br/mdfe/wsdl/") + QLatin1String(kServicos[static_cast<int>(servico)]);
}
QString Operacao(TServicoMDFe servico) { return QString::fromLatin1(kOperacoes[static_cast<int>(servico)]); }
void DefinirBaseDeTeste(const QString& base) {
    std::lock_guard l(Trava());
    Base() = base;
}
}  // namespace EnderecosMDFe

TClienteMDFe::TClienteMDFe(TConfigClienteMDFe config, std::shared_ptr<TCertificadoA1> certificado)
    : m_config(std::move(config)), m_certificado(std::move(certificado)) {}

// Returns the raw answer, which the caller must parse. The data go into the envelope as they are,
// so they must be base64 or well-formed XML without a declaration. The status text is held in a
// local so that it lasts for the whole request; events share one text except 110111, which has its
// own.
QByteArray TClienteMDFe::Chamar(TServicoMDFe servico, const QByteArray& dados) {
    const StatusFiscal::TEtapa etapa(servico == TServicoMDFe::RecepcaoEvento && dados.contains("<tpEvento>110111</tpEvento>")
                                         ? QStringLiteral("Enviando cancelamento de MDFe...")
                                         : QString::fromLatin1(kEtapas[static_cast<int>(servico)]));
    const QByteArray envelope = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                                "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><mdfeDadosMsg xmlns=\"" +
                                EnderecosMDFe::Wsdl(servico).toUtf8() + "\">" + dados + "</mdfeDadosMsg></soap12:Body></soap12:Envelope>";
    // Only these three settings are carried over to the shared SOAP routine; the other fields keep
    // their defaults. The address is worked out here, so no state is needed.
    TConfigClienteSefaz c;
    c.tpAmb = m_config.tpAmb;
    c.limiteSegundos = m_config.limiteSegundos;
    c.arquivoCAs = m_config.arquivoCAs;
    return PostarSoapSefaz(EnderecosMDFe::Endereco(m_config.tpAmb, servico),
                           EnderecosMDFe::Wsdl(servico) + '/' + EnderecosMDFe::Operacao(servico), envelope, *m_certificado, c);
}

namespace {
// The answer's result element (retMDFe, retConsSitMDFe, ...) with its status read.
xmlNode* LerResultado(const QByteArray& resposta, TDocXml& doc, const char* nome, TRespostaCTe& r) {
    // The returned node points into the tree owned by doc, which is why doc belongs to the caller:
    // it must stay alive for as long as the node is read.
    try {
        doc = LerXmlSeguro(resposta);
    } catch (const ErroXml& e) {
        SemResultado(e.Mensagem());
    }
    xmlNode* raiz = RaizXml(doc.get());
    // A Fault takes the place of the result element, so it is looked for first; otherwise its
    // reason would be lost behind a plain "sem retMDFe".
    if (xmlNode* falha = BuscarXml(raiz, "Fault")) SemResultado(QStringLiteral("SOAP Fault: ") + TextoDe(falha, "Text").trimmed());
    xmlNode* ret = BuscarXml(raiz, nome);
    if (!ret || !FilhoXml(ret, "cStat")) SemResultado(QStringLiteral("sem ") + QLatin1String(nome));
    bool numero = false;
    r.raiz = QLatin1String(nome);
    // This is the status of the request, taken from the direct child only, since a protocol deeper
    // down has a cStat of its own. Text that is not a number raises an error instead of passing
    // for status 0.
    r.cStat = TextoXml(FilhoXml(ret, "cStat")).trimmed().toInt(&numero);
    if (!numero) SemResultado(QStringLiteral("cStat ilegivel em ") + r.raiz);
    r.xMotivo = TextoXml(FilhoXml(ret, "xMotivo"));
    r.tpAmb = TextoXml(FilhoXml(ret, "tpAmb")).trimmed();
    r.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(ret, "dhRecbto")));
    r.xml = XmlDoNo(doc.get(), ret);
    return ret;
}

// Without a protMDFe it leaves temProtocolo false, which is a normal outcome for a refused
// request. The XML kept is that of the whole protMDFe, not just infProt.
void LerProtMDFe(xmlNode* ret, xmlDoc* doc, TRespostaCTe& r) {
    xmlNode* prot = BuscarXml(ret, "protMDFe");
    xmlNode* inf = prot ? FilhoXml(prot, "infProt") : nullptr;
    if (!inf) return;
    r.temProtocolo = true;
    r.protocolo.cStat = TextoXml(FilhoXml(inf, "cStat")).trimmed().toInt();
    r.protocolo.xMotivo = TextoXml(FilhoXml(inf, "xMotivo"));
    r.protocolo.chNFe = TextoXml(FilhoXml(inf, "chMDFe")).trimmed();
    r.protocolo.nProt = TextoXml(FilhoXml(inf, "nProt")).trimmed();
    r.protocolo.digVal = TextoXml(FilhoXml(inf, "digVal")).trimmed();
    r.protocolo.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(inf, "dhRecbto")));
    r.protocolo.xml = XmlDoNo(doc, prot);
}
}  // namespace

// The answer holds two statuses: r.cStat speaks of the request and r.protocolo.cStat of the
// manifest. A caller must look at temProtocolo and the second one before taking the manifest as
// authorised.
TRespostaCTe TClienteMDFe::Autorizar(const QByteArray& xml) {
    TRespostaCTe r;
    TDocXml doc;
    xmlNode* ret = LerResultado(Chamar(TServicoMDFe::RecepcaoSinc, TClienteCTe::Gzip(SemDeclaracao(xml)).toBase64()), doc, "retMDFe", r);
    LerProtMDFe(ret, doc.get(), r);
    return r;
}

TRespostaCTe TClienteMDFe::ConsultarProtocolo(const QString& chave) {
    TRespostaCTe r;
    TDocXml doc;
    xmlNode* ret = LerResultado(Chamar(TServicoMDFe::Consulta, "<consSitMDFe " + kNs + "><tpAmb>" + QByteArray::number(m_config.tpAmb) +
                                                                   "</tpAmb><xServ>CONSULTAR</xServ><chMDFe>" + chave.toLatin1() +
                                                                   "</chMDFe></consSitMDFe>"),
                                doc, "retConsSitMDFe", r);
    LerProtMDFe(ret, doc.get(), r);
    return r;
}

TRespostaCTe TClienteMDFe::StatusServico(const QString& cUF) {
    TRespostaCTe r;
    TDocXml doc;
    LerResultado(Chamar(TServicoMDFe::StatusServico, "<consStatServMDFe " + kNs + "><tpAmb>" + QByteArray::number(m_config.tpAmb) +
                                                         "</tpAmb><xServ>STATUS</xServ></consStatServMDFe>"),
                 doc, "retConsStatServMDFe", r);
    Q_UNUSED(cUF);
    return r;
}

// The list is emptied first, so it holds nothing from an earlier call even when the request
// throws. The document must come as digits only: 11 characters go out as CPF and any other length
// as CNPJ, so a punctuated CPF, with 14 characters, would be sent under the wrong tag.
TRespostaCTe TClienteMDFe::ConsultarNaoEncerrados(const QString& cnpjCpf, std::vector<TNaoEncerrado>& lista) {
    lista.clear();
    const QByteArray doc = cnpjCpf.toLatin1();
    TRespostaCTe r;
    TDocXml d;
    xmlNode* ret = LerResultado(Chamar(TServicoMDFe::ConsNaoEnc, "<consMDFeNaoEnc " + kNs + "><tpAmb>" + QByteArray::number(m_config.tpAmb) +
                                                                     "</tpAmb><xServ>CONSULTAR NÃO ENCERRADOS</xServ>" +
                                                                     (doc.size() == 11 ? "<CPF>" + doc + "</CPF>" : "<CNPJ>" + doc + "</CNPJ>") +
                                                                     "</consMDFeNaoEnc>"),
                                d, "retConsMDFeNaoEnc", r);
    // Only direct children named infMDFe count, and the text nodes between them are passed over.
    // No such child leaves the list empty, which is not an error.
    for (xmlNode* f = ret->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && NomeXml(f) == QLatin1String("infMDFe"))
            lista.push_back({TextoXml(FilhoXml(f, "chMDFe")).trimmed(), TextoXml(FilhoXml(f, "nProt")).trimmed()});
    return r;
}

// LerResultado does not fit here because the status of an event sits in infEvento, one level below
// retEventoMDFe. The XML must already be a signed eventoMDFe.
TRespostaCTe TClienteMDFe::EnviarEvento(const QByteArray& xml) {
    const QByteArray resposta = Chamar(TServicoMDFe::RecepcaoEvento, SemDeclaracao(xml));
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
    // Set for a refused event as well, so cStat, not this flag, tells whether the event was
    // registered. The date comes from dhRegEvento, the field an event uses in place of dhRecbto.
    r.temProtocolo = true;
    r.protocolo.cStat = r.cStat;
    r.protocolo.xMotivo = r.xMotivo;
    r.protocolo.chNFe = TextoXml(FilhoXml(inf, "chMDFe")).trimmed();
    r.protocolo.nProt = TextoXml(FilhoXml(inf, "nProt")).trimmed();
    r.protocolo.dhRecbto = LerDataHoraUTC(TextoXml(FilhoXml(inf, "dhRegEvento")));
    r.protocolo.xml = r.xml;
    return r;
}
