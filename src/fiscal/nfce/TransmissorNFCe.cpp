/*
 * Puts the tax authority client behind calls that return a result instead of throwing. Each call
 * hands the reply's code, reason and protocol to a TResultadoTransmissaoNFCe, and a std::exception
 * becomes cStat 0 with its text, so callers test the code. Sending and querying share Preencher;
 * events and service status fill the result themselves because other codes mean success there. The
 * key helpers need no client.
 */
#include "fiscal/nfce/TransmissorNFCe.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteSefaz.h"

#include <QRegularExpression>

TTransmissorNFCe::TTransmissorNFCe(std::shared_ptr<TClienteSefaz> cliente) : m_cliente(std::move(cliente)) {}

// Takes the first 44 digits of the first run that is long enough: a run of 46 loses its last two.
// Keys with letters are not found.
QString TTransmissorNFCe::ExtrairChaveDeTexto(const QString& ATexto) {
    static const QRegularExpression digitos(QStringLiteral("\\d{44,}"));
    const auto m = digitos.match(ATexto);
    return m.hasMatch() ? m.captured(0).left(44) : QString();
}

QString TTransmissorNFCe::ChaveDoXml(const QString& xml) {
    // The match stays inside the opening infNFe tag and needs the NFe prefix, which is left out of
    // the captured key.
    static const QRegularExpression id(QStringLiteral("<infNFe[^>]*\\sId=\"NFe(\\d{44})\""));
    const auto m = id.match(xml);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The note's own XML is the best source; the reasons are searched only when it has no key. The
// result may still be empty.
QString TTransmissorNFCe::ExtrairChave(const QString& xmlNota, const QString& motivoConsulta,
                                      const QString& motivoEnvio) {
    QString chave = ChaveDoXml(xmlNota);
    if (chave.size() != 44) chave = ExtrairChaveDeTexto(motivoConsulta);
    if (chave.size() != 44) chave = ExtrairChaveDeTexto(motivoEnvio);
    return chave;
}

// Called inside the try blocks below, so a missing client also comes back as cStat 0.
TClienteSefaz& TTransmissorNFCe::Cliente() const {
    if (!m_cliente) throw Excecao(QStringLiteral("Componente fiscal nao configurado para a NFC-e"));
    return *m_cliente;
}

namespace {
// No answer: the failure's text, translated as a free error.
void Falhou(TResultadoTransmissaoNFCe& r, const std::exception& e) {
    // Chave and XMLAssinado are not touched, so a failed query still names the key it asked for.
    r.Sucesso = false;
    r.cStat = 0;
    r.xMotivo = MensagemDaExcecao(e);
    r.Mensagem = TraduzirErroSEFAZ(r.xMotivo);
}

// The note's own protocol when the answer carries one, else the batch status.
void Preencher(TResultadoTransmissaoNFCe& r, const TRespostaSefaz& resp) {
    // A batch answered 104 whose protocol says 100 gives 100; without a protocol the result is
    // 104.
    r.cStat = resp.temProtocolo ? resp.protocolo.cStat : resp.cStat;
    r.xMotivo = resp.temProtocolo ? resp.protocolo.xMotivo : resp.xMotivo;
    r.Protocolo = resp.temProtocolo ? resp.protocolo.nProt.trimmed() : QString();
    // An incomplete key in the protocol does not overwrite the one already set.
    if (resp.temProtocolo && resp.protocolo.chNFe.size() == 44) r.Chave = resp.protocolo.chNFe;
    r.Mensagem = TraduzirCStat(r.cStat, r.xMotivo);
    r.Sucesso = CStatAutorizado(r.cStat);
}
}  // namespace

TResultadoTransmissaoNFCe TTransmissorNFCe::Enviar(const QString& xmlAssinado, const QString& ANumeroLote) {
    TResultadoTransmissaoNFCe r;
    bool ok = false;
    qint64 lote = ANumeroLote.trimmed().toLongLong(&ok);
    // Text that is not a number, or is empty, becomes batch 1; " 12 " is trimmed and gives 12.
    if (!ok) lote = 1;
    r.XMLAssinado = xmlAssinado;
    try {
        Preencher(r, Cliente().Autorizar(xmlAssinado.toUtf8(), lote));
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    // Runs after both paths, because a failure's text may be the only place left to find the key.
    if (r.Chave.size() != 44) r.Chave = ExtrairChave(xmlAssinado, {}, r.xMotivo);
    return r;
}

TResultadoTransmissaoNFCe TTransmissorNFCe::Consultar(const QString& AChave) {
    TResultadoTransmissaoNFCe r;
    // Set before the call so that the result has a key even if the answer brings none.
    r.Chave = AChave;
    try {
        Preencher(r, Cliente().ConsultarProtocolo(AChave));
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    return r;
}

TResultadoTransmissaoNFCe TTransmissorNFCe::EnviarEvento(const QByteArray& xmlEnvEvento) {
    TResultadoTransmissaoNFCe r;
    try {
        const TRespostaSefaz resp = Cliente().EnviarEvento(xmlEnvEvento);
        // The event's own answer when there is one (a batch 128 alone says
        // only that the batch was read).
        r.cStat = resp.temProtocolo && resp.protocolo.cStat ? resp.protocolo.cStat : resp.cStat;
        r.xMotivo = resp.temProtocolo && resp.protocolo.cStat ? resp.protocolo.xMotivo : resp.xMotivo;
        // The protocol number is kept even when the code had to come from the batch.
        r.Protocolo = resp.temProtocolo ? resp.protocolo.nProt.trimmed() : QString();
        if (resp.temProtocolo) r.Chave = resp.protocolo.chNFe;
        r.Mensagem = TraduzirCStat(r.cStat, r.xMotivo);
        r.Sucesso = r.cStat == 128 || r.cStat == 135 || r.cStat == 136 || r.cStat == 155;
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    return r;
}

// Only 107 counts as success; a failed call gives cStat 0 and so reads as service not available.
TResultadoTransmissaoNFCe TTransmissorNFCe::StatusServico() {
    TResultadoTransmissaoNFCe r;
    try {
        const TRespostaSefaz resp = Cliente().StatusServico();
        r.cStat = resp.cStat;
        r.xMotivo = resp.xMotivo;
        r.Mensagem = TraduzirCStat(r.cStat, r.xMotivo);
        r.Sucesso = r.cStat == 107;
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    return r;
}
