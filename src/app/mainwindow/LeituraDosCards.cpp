/*
 * Reads the figures of the home cards away from the window's thread. LerCards runs the loaders and
 * gathers their lines, while TLeituraAoLado takes readings from a locked queue and runs them one
 * by one on its own thread, over a connection that thread alone holds. Each reading it runs ends
 * in a call to its `entregar`, whether it worked or not.
 */
#include "app/mainwindow/LeituraDosCards.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"

#include <QElapsedTimer>

QList<TValorCard> LerCards(TConexao& conexao, int empresa, const QDate& hoje, const QList<TCardRegistrado>& cards) {
    QList<TValorCard> valores;
    for (const TCardRegistrado& card : cards) {
        // Lines gather here first and join the result only once the loader returns, so a card that
        // fails halfway adds nothing. The callbacks hold this list by reference and are valid only
        // during carregar.
        QList<TValorCard> doCard;
        const QString painel = card.painel;
        const TContextoCard contexto{conexao, empresa, hoje,
                                     [&doCard, painel](const QString& rotulo, const QString& texto, const QString& dica) {
                                         doCard.append({painel, rotulo, texto, dica});
                                     },
                                     [&doCard, painel](const QString& rotulo, int quantos, const QString& dica) {
                                         doCard.append({painel, rotulo, {}, dica, quantos});
                                     }};
        QElapsedTimer t;
        t.start();
        try {
            card.carregar(contexto);
            valores += doCard;
        } catch (const std::exception& e) {
            LogErro(QStringLiteral("Principal"), QStringLiteral("card ") + card.nome, QString::fromUtf8(e.what()));
        }
        if (t.elapsed() >= 1000)
            LogAviso(QStringLiteral("Principal"), QStringLiteral("card lento"), card.nome + QStringLiteral(" | %1 ms").arg(t.elapsed()));
    }
    return valores;
}

TLeituraAoLado::TLeituraAoLado() : m_fio([this](std::stop_token parar) { Trabalhar(parar); }) {}

TLeituraAoLado::~TLeituraAoLado() {
    m_fio.request_stop();
    m_chegou.notify_all();
}

// Both functions run later on the worker thread, so whatever they capture must still exist by
// then. The lock covers only the push.
void TLeituraAoLado::Iniciar(const TParametrosConexao& params, const QString& evento, std::function<void(TConexao&)> ler,
                            std::function<void(bool)> entregar) {
    {
        std::lock_guard trava(m_trava);
        m_fila.push_back({params, evento, std::move(ler), std::move(entregar)});
    }
    m_chegou.notify_one();
}

namespace {
// The object is released even when Desconectar throws, so the caller ends up with a null pointer.
void Soltar(std::unique_ptr<TConexao>& conexao) {
    if (!conexao) return;
    try {
        conexao->Desconectar();
    } catch (...) {
        // A link already gone has nothing left to end.
    }
    conexao.reset();
}
}  // namespace

void TLeituraAoLado::Trabalhar(std::stop_token parar) {
    std::unique_ptr<TConexao> conexao;
    while (true) {
        TLeitura leitura;
        {
            std::unique_lock trava(m_trava);
            if (!m_chegou.wait(trava, parar, [this] { return !m_fila.empty(); })) break;
            leitura = std::move(m_fila.front());
            m_fila.pop_front();
        }
        bool lido = false;
        try {
            if (conexao && !(conexao->Params == leitura.params)) Soltar(conexao);
            if (!conexao) {
                // Kept in a local until the session is prepared: if any step throws, `conexao`
                // stays null and the next reading starts afresh.
                auto nova = std::make_unique<TConexao>();
                nova->Params = leitura.params;
                nova->Conectar();
                PrepararSessaoFirebird(*nova);
                conexao = std::move(nova);
            }
            leitura.ler(*conexao);
            // Reached only when `ler` returns. Card errors that LerCards catches and logs itself
            // do not make a reading count as failed.
            lido = true;
        } catch (const std::exception& e) {
            LogAviso(QStringLiteral("Principal"), leitura.evento,
                     QStringLiteral("lidos na conexao da janela | ") + QString::fromUtf8(e.what()));
        } catch (...) {
            LogAviso(QStringLiteral("Principal"), leitura.evento, QStringLiteral("lidos na conexao da janela"));
        }
        // A reading that failed may have left the link broken: the next one attaches anew.
        if (!lido) Soltar(conexao);
        // Called without the lock, so it may queue another reading, but outside the try, so it
        // must not throw.
        leitura.entregar(lido);
    }
    Soltar(conexao);
}
