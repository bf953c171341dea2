#include "fiscal/nfce/TransmissorNFCe.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteSefaz.h"

#include <QRegularExpression>

TTransmissorNFCe::TTransmissorNFCe(std::shared_ptr<TClienteSefaz> cliente) : m_cliente(std::move(cliente)) {}

QString TTransmissorNFCe::ExtrairChaveDeTexto(const QString& ATexto) {
    static const QRegularExpression digitos(QStringLiteral("\\d{44,}"));
    const auto m = digitos.match(ATexto);
    return m.hasMatch() ? m.captured(0).left(44) : QString();
}

QString TTransmissorNFCe::ChaveDoXml(const QString& xml) {
    static const QRegularExpression id(QStringLiteral("<infNFe[^>]*\\sId=\"NFe(\\d{44})\""));
    const auto m = id.match(xml);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace {
// The note's own protocol when the answer carries one, else the batch status.
void Preencher(TResultadoTransmissaoNFCe& r, const TRespostaSefaz& resp) {
    r.cStat = resp.temProtocolo ? resp.protocolo.cStat : resp.cStat;
    r.xMotivo = resp.temProtocolo ? resp.protocolo.xMotivo : resp.xMotivo;
    r.Protocolo = resp.temProtocolo ? resp.protocolo.nProt.trimmed() : QString();
    if (resp.temProtocolo && resp.protocolo.chNFe.size() == 44) r.Chave = resp.protocolo.chNFe;
    r.Mensagem = TraduzirCStat(r.cStat, r.xMotivo);
    r.Sucesso = CStatAutorizado(r.cStat);
}
}  // namespace

TResultadoTransmissaoNFCe TTransmissorNFCe::Enviar(const QString& xmlAssinado, const QString& ANumeroLote) {
    TResultadoTransmissaoNFCe r;
    bool ok = false;
    qint64 lote = ANumeroLote.trimmed().toLongLong(&ok);
    if (!ok) lote = 1;
    r.XMLAssinado = xmlAssinado;
    try {
        Preencher(r, m_cliente->Autorizar(xmlAssinado.toUtf8(), lote));
    } catch (const std::exception& e) {
        r.Sucesso = false;
        r.cStat = 0;
        r.xMotivo = MensagemDaExcecao(e);
        r.Mensagem = TraduzirErroSEFAZ(r.xMotivo);
    }
    if (r.Chave.size() != 44) r.Chave = ChaveDoXml(xmlAssinado);
    if (r.Chave.size() != 44) r.Chave = ExtrairChaveDeTexto(r.xMotivo);
    return r;
}

TResultadoTransmissaoNFCe TTransmissorNFCe::Consultar(const QString& AChave) {
    TResultadoTransmissaoNFCe r;
    r.Chave = AChave;
    try {
        Preencher(r, m_cliente->ConsultarProtocolo(AChave));
    } catch (const std::exception& e) {
        r.Sucesso = false;
        r.cStat = 0;
        r.xMotivo = MensagemDaExcecao(e);
        r.Mensagem = TraduzirErroSEFAZ(r.xMotivo);
    }
    return r;
}
