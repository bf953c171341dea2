#include "app/mainwindow/LeituraDosCards.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"

#include <QElapsedTimer>

QList<TValorCard> LerCards(TConexao& conexao, int empresa, const QDate& hoje, const QList<TCardRegistrado>& cards) {
    QList<TValorCard> valores;
    for (const TCardRegistrado& card : cards) {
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

void TLeituraAoLado::Iniciar(const TParametrosConexao& params, const QString& evento, std::function<void(TConexao&)> ler,
                            std::function<void(bool)> entregar) {
    // A reading under way ends before the next starts (the thread's assignment joins it).
    m_fio = std::jthread([params, evento, ler = std::move(ler), entregar = std::move(entregar)] {
        bool lido = false;
        try {
            TConexao conexao;
            conexao.Params = params;
            conexao.Conectar();
            PrepararSessaoFirebird(conexao);
            ler(conexao);
            conexao.Desconectar();
            lido = true;
        } catch (const std::exception& e) {
            LogAviso(QStringLiteral("Principal"), evento, QStringLiteral("lidos na conexao da janela | ") + QString::fromUtf8(e.what()));
        } catch (...) {
            LogAviso(QStringLiteral("Principal"), evento, QStringLiteral("lidos na conexao da janela"));
        }
        entregar(lido);
    });
}
