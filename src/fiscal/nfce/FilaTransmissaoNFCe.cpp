/*
 * Runs one scan of the queue in two phases: it first copies the candidate notes out of the
 * database, then passes those whose wait is over to the callback, one at a time. A running mark
 * covers both phases and the end hook, so a call made from inside either is logged and turned
 * away. Failures of a single note, of the query and of the hook are caught at separate levels,
 * each with its own log event.
 */
#include "fiscal/nfce/FilaTransmissaoNFCe.h"

#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <vector>

TFilaTransmissaoNFCe::TFilaTransmissaoNFCe(TConexao& AConexao, int empresa, TCallbackRetransmissao ACallback)
    : m_conexao(AConexao), m_empresa(empresa), m_callback(std::move(ACallback)), m_log(AConexao) {}

int TFilaTransmissaoNFCe::Espera(int t) {
    // Indexed by attempt count: 0 and 1 wait nothing, 3 waits 5 minutes, 8 waits 240. From 9 on,
    // the wait stays at 1440 minutes, one day, so the index never passes the table's end.
    static const int minutos[] = {0, 0, 1, 5, 15, 30, 60, 120, 240};
    if (t < 0) return 0;
    return t >= 9 ? 1440 : minutos[t];
}

bool TFilaTransmissaoNFCe::Vencida(int tentativas, const QDateTime& ultima, const QDateTime& agora) {
    if (!ultima.isValid()) return true;
    // The division drops the seconds: with 3 attempts the wait is 5 minutes, so 299 seconds count
    // as 4 and the note stays back, while 300 make it due.
    return ultima.secsTo(agora) / 60 >= Espera(tentativas);
}

void TFilaTransmissaoNFCe::Registrar(const QString& evento, const QString& texto, int fkNfce, int fkVenda) {
    m_log.Rastro(QStringLiteral("FILA"), fkNfce, fkVenda, evento, texto);
}

// The installation's switch; on when CONFIG has no row or cannot be read.
bool TFilaTransmissaoNFCe::Ligada() {
    try {
        TTransacao tr(m_conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(m_conexao, QStringLiteral("SELECT COALESCE(AUTO_RETRY_NFCE, 'S') AS FLAG FROM CONFIG"), &tr);
        q.Abrir();
        // A null flag counts as 'S' through the COALESCE; a value other than S, after trimming and
        // upper-casing, turns the queue off.
        const bool ligada = q.Vazia() || q.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S");
        tr.Commit();
        return ligada;
    } catch (const std::exception&) {
        return true;
    }
}

void TFilaTransmissaoNFCe::ProcessarAgora() {
    Registrar(QStringLiteral("TICK_INI"), QStringLiteral("Inicio da varredura da fila"));
    if (m_processando) return Registrar(QStringLiteral("TICK_SKIP"), QStringLiteral("Ja existe rodada em andamento"));
    if (!m_callback) return Registrar(QStringLiteral("TICK_SKIP"), QStringLiteral("Callback de retransmissao nao registrado"));
    if (!Ligada()) return Registrar(QStringLiteral("TICK_SKIP"), QStringLiteral("CONFIG.AUTO_RETRY_NFCE=N"));
    // Set only after the three refusals above, which return without touching the mark; a refused
    // nested call therefore leaves the outer scan's mark in place.
    m_processando = true;
    struct TCandidata {
        int codigo, venda, tentativas;
        QDateTime ultima;
    };
    std::vector<TCandidata> candidatas;
    QDateTime agora;
    int despachadas = 0, aguardando = 0;
    try {
        {
            // The inner block ends the read transaction before any note is dispatched, so the
            // callbacks do not run inside it and the loop works on copied rows.
            TTransacao tr(m_conexao, TOpcoesTransacao::Leitura());
            tr.Iniciar();
            // Only this company's notes: the callback sends them under its
            // certificate. A SAT coupon (model 59) shares the table but goes
            // to its device from the SAT console, never to the authority.
            TConsulta q(m_conexao,
                        QStringLiteral("SELECT CODIGO, FK_VENDA, COALESCE(TENTATIVAS_TRANSMISSAO, 0) AS TENT, "
                                       "ULTIMA_TENTATIVA, CURRENT_TIMESTAMP AS AGORA FROM NFCE_MASTER "
                                       "WHERE SITUACAO IN ('G', 'R', 'O') AND COALESCE(ABERTO, 'S') <> 'N' "
                                       "AND COALESCE(MODELO, '65') <> '59' AND FKEMPRESA = :E ORDER BY DATA_EMISSAO, NUMERO"),
                        &tr);
            q.Param("E").ComoInteiro(m_empresa);
            q.Abrir();
            for (; !q.Eof(); q.Proximo()) {
                // A null last attempt becomes an invalid date, which Vencida takes as due at once.
                candidatas.push_back({q.Campo("CODIGO").ComoInteiro(), q.Campo("FK_VENDA").ComoInteiro(),
                                      q.Campo("TENT").ComoInteiro(),
                                      q.Campo("ULTIMA_TENTATIVA").EhNulo() ? QDateTime() : q.Campo("ULTIMA_TENTATIVA").ComoDataHora()});
                // The same for every row, being one statement's timestamp; with no rows it stays
                // invalid, but then nothing is compared with it.
                agora = q.Campo("AGORA").ComoDataHora();
            }
            tr.Commit();
        }
        for (const TCandidata& c : candidatas) {
            // The server's clock, like ULTIMA_TENTATIVA itself.
            if (!Vencida(c.tentativas, c.ultima, agora)) {
                ++aguardando;
                continue;
            }
            ++despachadas;
            // The stored count covers past attempts, so a note with 3 is logged as attempt 4.
            const QString tentativa = QString::number(c.tentativas + 1);
            // Caught per note, so that one failing callback does not keep the remaining candidates
            // from their turn.
            try {
                if (m_callback(c.venda, c.codigo))
                    Registrar(QStringLiteral("RETRY_OK"), QStringLiteral("Callback retornou True (tentativa=%1)").arg(tentativa), c.codigo, c.venda);
                else
                    Registrar(QStringLiteral("RETRY_FAIL"), QStringLiteral("Callback retornou False (tentativa=%1)").arg(tentativa), c.codigo, c.venda);
            } catch (const std::exception& e) {
                Registrar(QStringLiteral("RETRY_FAIL"), QStringLiteral("Excecao no callback: %1").arg(MensagemDaExcecao(e)),
                          c.codigo, c.venda);
            }
        }
    } catch (const std::exception& e) {
        Registrar(QStringLiteral("TICK_FIM"), QStringLiteral("Excecao na consulta: %1").arg(MensagemDaExcecao(e)));
        // Cleared on this path too, or every later scan would be skipped; the return also leaves
        // the end hook uncalled.
        m_processando = false;
        return;
    }
    Registrar(QStringLiteral("TICK_FIM"), QStringLiteral("cand=%1 disp=%2 aguard=%3")
                                               .arg(candidatas.size()).arg(despachadas).arg(aguardando));
    // Runs even when no note was due, and with the mark still set, so the hook cannot start
    // another scan on this queue. Its failure is logged and goes no further, which lets the mark
    // be cleared below.
    if (AoFimDoTick) {
        try {
            AoFimDoTick();
        } catch (const std::exception& e) {
            Registrar(QStringLiteral("TICK_POS_FAIL"), QStringLiteral("Excecao depois da varredura: %1").arg(MensagemDaExcecao(e)));
        }
    }
    m_processando = false;
}
