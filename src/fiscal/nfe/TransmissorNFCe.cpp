/*
 * Sends signed notes, key queries, events and the service status request through one shared
 * client, and turns the answer or the failure into a TResultadoTransmissaoNFCe. Sends, queries and
 * events go through JulgamentoSefaz, which sets the answer against what was sent, and then through
 * Julgado, which fills the result; the status request copies its answer directly. A std::exception
 * raised during the exchange ends in Falhou, so callers must look at Desfecho and cStat instead of
 * waiting for a throw. The client pointer is the one member used here, and the public calls need
 * no order among themselves.
 */
#include "fiscal/nfe/TransmissorNFCe.h"

#include "core/log/Log.h"
#include "platform/base/EsperaPintando.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/Xml.h"

#include <QRegularExpression>
#include <libxml/tree.h>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");

// No answer: the failure's text, translated as a free error.
void Falhou(TResultadoTransmissaoNFCe& r, const std::exception& e) {
    // Chave and XMLAssinado stay as the caller filled them, so the note can still be identified
    // and consulted after the failure.
    r.Sucesso = false;
    r.cStat = 0;
    r.xMotivo = MensagemDaExcecao(e);
    r.Mensagem = TraduzirErroSEFAZ(r.xMotivo);
    r.Desfecho = TDesfechoSefaz::SemRespostaValida;
}

// The wait between two receipt queries runs on the program's clock: a test
// that froze it moves it instead of sleeping.
void Esperar(int segundos) {
    // Both branches take milliseconds: 3 seconds becomes 3000.
    if (Relogio::Congelado()) Relogio::Avancar(static_cast<int64_t>(segundos) * 1000);
    else EsperarPintando(segundos * 1000);
}

// The note's identity for the judgement. Blank or unreadable XML is no error here: the assignment
// does not happen when DoXml throws, and the key and environment given by the caller fill the
// gaps. Values read from the XML take precedence.
TNotaEnviada NotaDoXml(const QString& xml, const QString& chave, int tpAmb) {
    TNotaEnviada n;
    if (!xml.trimmed().isEmpty()) {
        try {
            n = TNotaEnviada::DoXml(xml.toUtf8());
        } catch (const std::exception&) {
        }
    }
    if (n.chave.isEmpty()) n.chave = chave;
    if (n.tpAmb <= 0) n.tpAmb = tpAmb;
    return n;
}
}  // namespace

TTransmissorNFCe::TTransmissorNFCe(std::shared_ptr<TClienteSefaz> cliente) : m_cliente(std::move(cliente)) {}

QString TTransmissorNFCe::ExtrairChaveDeTexto(const QString& ATexto) {
    // A run shorter than 44 digits does not match, and a longer one is cut: 50 digits in a row
    // give their first 44.
    static const QRegularExpression digitos(QStringLiteral("\\d{44,}"));
    const auto m = digitos.match(ATexto);
    return m.hasMatch() ? m.captured(0).left(44) : QString();
}

QString TTransmissorNFCe::ChaveDoXml(const QString& xml) {
    // The captured key leaves out the "NFe" prefix. The closing quote right after the digits makes
    // an Id with 43 or 45 digits fail, which gives an empty string.
    static const QRegularExpression id(QStringLiteral("<infNFe[^>]*\\sId=\"NFe(\\d{44})\""));
    const auto m = id.match(xml);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString TTransmissorNFCe::ExtrairChave(const QString& xmlNota, const QString& motivoConsulta,
                                      const QString& motivoEnvio) {
    // The note's own XML comes first; the texts are fallbacks, the query's before the send's. The
    // result is a 44-digit key or empty.
    QString chave = ChaveDoXml(xmlNota);
    if (chave.size() != 44) chave = ExtrairChaveDeTexto(motivoConsulta);
    if (chave.size() != 44) chave = ExtrairChaveDeTexto(motivoEnvio);
    return chave;
}

// Callers use this inside their try blocks, since it throws when no client was given.
TClienteSefaz& TTransmissorNFCe::Cliente() const {
    if (!m_cliente) throw Excecao(QStringLiteral("Componente fiscal nao configurado para a NFC-e"));
    return *m_cliente;
}

// The judgement into the result. An answer that is not this note's (or
// not an answer) leaves no status, so no caller can take it for an outcome.
void TTransmissorNFCe::Julgado(TResultadoTransmissaoNFCe& r, const TJulgamentoSefaz& j, const QString& xmlNota) {
    r.Desfecho = j.desfecho;
    r.Divergencia = j.divergencia;
    // Filled before the outcome is checked, so the refusal branch below has to clear it again.
    r.Protocolo = j.protocolo.nProt.trimmed();
    if (j.desfecho == TDesfechoSefaz::SemRespostaValida) {
        // Logged from the judgement, because the status and reason received are replaced in the
        // result just below.
        LogAviso(kFiscal, QStringLiteral("resposta da Sefaz nao aceita"),
                 QStringLiteral("chave %1 | cStat %2 %3 | %4").arg(r.Chave).arg(j.cStat).arg(j.xMotivo.trimmed(), j.divergencia));
        r.cStat = 0;
        r.xMotivo = QStringLiteral("Resposta da SEFAZ nao confere com a nota enviada (%1)").arg(j.divergencia);
        r.Protocolo.clear();
        r.Mensagem = TraduzirErroSEFAZ(r.xMotivo);
        r.Sucesso = false;
        return;
    }
    r.cStat = j.cStat;
    r.xMotivo = j.xMotivo;
    r.Mensagem = TraduzirCStat(r.cStat, r.xMotivo);
    // False also covers a valid answer that refuses the note. That case keeps its cStat, while an
    // answer not accepted has cStat 0.
    r.Sucesso = j.desfecho == TDesfechoSefaz::Autorizada || j.desfecho == TDesfechoSefaz::EventoRegistrado;
    // Joining note and protocol can fail without undoing the authorisation: Sucesso stays true and
    // XMLAssinado keeps what it had, which after Enviar is the signed note without protocol.
    if (j.desfecho == TDesfechoSefaz::Autorizada && !xmlNota.trimmed().isEmpty()) {
        try {
            r.XMLAssinado = QString::fromUtf8(ProcNFe::Montar(xmlNota.toUtf8(), j.protocolo.xml));
        } catch (const std::exception& e) {
            LogErro(kFiscal, QStringLiteral("nfeProc nao montado"), MensagemDaExcecao(e));
        }
    }
}

TResultadoTransmissaoNFCe TTransmissorNFCe::Enviar(const QString& xmlAssinado, const QString& ANumeroLote) {
    TResultadoTransmissaoNFCe r;
    bool ok = false;
    // " 12 " gives batch 12; empty or non-numeric text gives batch 1.
    qint64 lote = ANumeroLote.trimmed().toLongLong(&ok);
    if (!ok) lote = 1;
    // Set before the try, so a failed send still returns the XML and its key.
    r.XMLAssinado = xmlAssinado;
    r.Chave = ChaveDoXml(xmlAssinado);
    try {
        // With 0 as the fallback, the environment can come from the XML alone.
        const TNotaEnviada nota = NotaDoXml(xmlAssinado, r.Chave, 0);
        // A note kept with its protocol goes as the signed note alone.
        TJulgamentoSefaz j =
            JulgamentoSefaz::Autorizacao(Cliente().Autorizar(ProcNFe::Nota(xmlAssinado.toUtf8()), lote), nota);
        // Batch received or in processing: the same receipt is asked for, at
        // the authority's mean time, before anything else is decided.
        for (int i = 0; j.desfecho == TDesfechoSefaz::EmProcessamento && i < ConsultasDeRecibo; ++i) {
            // Copied because j is replaced by the next answer, which may come without a receipt
            // number.
            const QString nRec = j.nRec;
            LogInfo(kFiscal, QStringLiteral("lote recebido pela Sefaz - consultando o recibo"),
                    QStringLiteral("chave %1 | cStat %2 | recibo %3 | tMed %4").arg(r.Chave).arg(j.cStat).arg(nRec).arg(j.tMed));
            // A tMed of 0 still waits 1 second, and a large one is cut to EsperaMaximaSegundos.
            Esperar(qBound(1, j.tMed, EsperaMaximaSegundos));
            try {
                TJulgamentoSefaz k = JulgamentoSefaz::Autorizacao(Cliente().ConsultarRecibo(nRec), nota);
                if (k.desfecho == TDesfechoSefaz::EmProcessamento && k.nRec.isEmpty()) k.nRec = nRec;
                j = k;
            } catch (const std::exception& e) {
                // A failed query uses up one attempt but leaves j in processing, so the loop asks
                // again for the same receipt.
                LogAviso(kFiscal, QStringLiteral("consulta do recibo sem resposta"), MensagemDaExcecao(e));
                j.nRec = nRec;
            }
        }
        // A batch still in processing after the last query has no result to report. Turning it
        // into SemRespostaValida makes Julgado clear the status, so the caller sees an unanswered
        // send and not a refusal.
        if (j.desfecho == TDesfechoSefaz::EmProcessamento) {
            j.desfecho = TDesfechoSefaz::SemRespostaValida;
            j.divergencia = QStringLiteral("lote %1 sem resultado apos %2 consultas do recibo").arg(j.nRec).arg(ConsultasDeRecibo);
        }
        Julgado(r, j, xmlAssinado);
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    // Last resort when the XML gave no key: the reason text may quote one.
    if (r.Chave.size() != 44) r.Chave = ExtrairChave(xmlAssinado, {}, r.xMotivo);
    return r;
}

TResultadoTransmissaoNFCe TTransmissorNFCe::Consultar(const QString& AChave, const QString& xmlNota) {
    TResultadoTransmissaoNFCe r;
    r.Chave = AChave;
    try {
        TClienteSefaz& c = Cliente();
        // The client's environment stands in when the XML is blank or does not state one.
        const TNotaEnviada nota = NotaDoXml(xmlNota, AChave, c.Ambiente());
        // Without xmlNota the answer is still judged by key, but XMLAssinado is not filled.
        Julgado(r, JulgamentoSefaz::Consulta(c.ConsultarProtocolo(AChave), nota), xmlNota);
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    return r;
}

TResultadoTransmissaoNFCe TTransmissorNFCe::EnviarEvento(const QByteArray& xmlEnvEvento) {
    TResultadoTransmissaoNFCe r;
    try {
        // Key, type, sequence and environment are read back from the request itself, so the answer
        // is compared with exactly what is sent. The document must stay alive while inf is in use,
        // as inf points into its tree.
        TDocXml pedido = LerXmlSeguro(xmlEnvEvento);
        xmlNode* inf = BuscarXml(RaizXml(pedido.get()), "infEvento");
        r.Chave = TextoDe(inf, "chNFe").trimmed();
        const TRespostaSefaz resp = Cliente().EnviarEvento(xmlEnvEvento);
        // The empty note text keeps Julgado from trying to join a protocol to a note.
        Julgado(r, JulgamentoSefaz::Evento(resp, r.Chave, TextoDe(inf, "tpEvento").trimmed(),
                                           TextoDe(inf, "nSeqEvento").toInt(), TextoDe(inf, "tpAmb").toInt()),
                {});
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    return r;
}

TResultadoTransmissaoNFCe TTransmissorNFCe::StatusServico() {
    TResultadoTransmissaoNFCe r;
    try {
        const TRespostaSefaz resp = Cliente().StatusServico();
        // There is no note to compare with, so Julgado is skipped and Desfecho keeps its initial
        // value; read Sucesso or cStat here.
        r.cStat = resp.cStat;
        r.xMotivo = resp.xMotivo;
        r.Mensagem = TraduzirCStat(r.cStat, r.xMotivo);
        r.Sucesso = r.cStat == 107;
    } catch (const std::exception& e) {
        Falhou(r, e);
    }
    return r;
}
