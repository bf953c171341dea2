#include "core/connection/ConexaoPerdida.h"

#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Transacao.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
QString ClasseEMensagem(const std::exception& e) { return ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e); }
}

TConexaoPerdida::TConexaoPerdida(TConexao& conexao, std::vector<TTransacao*> transacoes, TRegistroQueda registrar)
    : FConexao(&conexao), FTransacoes(std::move(transacoes)), FRegistrar(std::move(registrar)) {}

TConexaoPerdida::~TConexaoPerdida() = default;

// Queued steps hold a weak reference: destroying the handler cancels them.
void TConexaoPerdida::Enfileirar(int atrasoMs, void (TConexaoPerdida::*passo)(), uint64_t geracao) {
    std::weak_ptr<TConexaoPerdida> fraco = weak_from_this();
    auto rodar = [fraco, passo, geracao] {
        auto eu = fraco.lock();
        if (!eu) return;
        if (passo == &TConexaoPerdida::Liberar && geracao != eu->m_geracaoLiberacao) return;
        (eu.get()->*passo)();
    };
    if (QCoreApplication::instance())
        QTimer::singleShot(atrasoMs, QCoreApplication::instance(), rodar);
    else
        rodar();
}

void TConexaoPerdida::AoPerder() {
    if (FPerdida) return;
    FPerdida = true;
    FLiberada = false;
    FAutoConnect = FConexao->ConectarAoUsar;
    FConexao->ConectarAoUsar = false;
    FRegistrar(1, QStringLiteral("conexao com o servidor perdida"),
               QStringLiteral("o AutoReconnect desistiu; a conexao se refaz na proxima ida ao banco"));
    Enfileirar(0, &TConexaoPerdida::Liberar, ++m_geracaoLiberacao);
}

// Drops the dead server transactions; failures as "name: message; ".
QString TConexaoPerdida::SoltarTransacoes() {
    QString falhas;
    for (TTransacao* t : FTransacoes) {
        try {
            if (t->Ativa() && !FConexao->Conectado()) t->Descartar();
        } catch (const std::exception& e) {
            falhas += QStringLiteral("transacao: ") + MensagemDaExcecao(e) + QStringLiteral("; ");
        }
    }
    return falhas;
}

void TConexaoPerdida::Liberar() {
    if (!FPerdida || FConexao->Conectado()) {
        FConexao->ConectarAoUsar = FAutoConnect || FConexao->ConectarAoUsar;
        return;
    }
    try {
        const QString falhas = SoltarTransacoes();
        FLiberada = falhas.isEmpty();
        if (!FLiberada)
            FRegistrar(1, QStringLiteral("conexao perdida: soltos da morta, com falha em parte"), falhas);
        else
            FRegistrar(0, QStringLiteral("conexao perdida: datasets e transacoes soltos da morta"), QStringLiteral("%1 datasets").arg(0));
        if (AntesDeVoltar && !FConexao->Conectado()) {
            try {
                AntesDeVoltar();
            } catch (const std::exception& e) {
                FRegistrar(1, QStringLiteral("conexao perdida: acertar os parametros da volta"), ClasseEMensagem(e));
            }
        }
    } catch (const std::exception& e) {
        FRegistrar(2, QStringLiteral("falha ao soltar o que a conexao morta deixou"), ClasseEMensagem(e));
    }
    FConexao->ConectarAoUsar = FAutoConnect;
}

void TConexaoPerdida::AoConectar() {
    if (FRefazendo || !FPerdida) return;
    FPerdida = false;
    ++m_geracaoLiberacao;  // a queued release no longer runs
    if (!FLiberada) FConexao->ConectarAoUsar = FAutoConnect;
    FCicloObrigatorio = !FLiberada;
    FConferir = true;
    if (FLiberada)
        FRegistrar(0, QStringLiteral("servidor de volta"), QStringLiteral("conexao nova; o ExecSQL se confere depois desta operacao"));
    else
        FRegistrar(1, QStringLiteral("servidor de volta antes de soltar a conexao morta"),
                   QStringLiteral("esta operacao ainda pode falhar; a conexao se refaz inteira logo depois"));
    Enfileirar(0, &TConexaoPerdida::Conferir, 0);
}

void TConexaoPerdida::Conferir() {
    if (!FConferir) return;
    if (!FConexao->Conectado()) {
        FConferir = false;
        return;
    }
    bool aberta = false;
    for (TTransacao* t : FTransacoes) aberta = aberta || t->Ativa();
    if (FCicloObrigatorio && aberta) {
        try {
            for (TTransacao* t : FTransacoes)
                if (t->Ativa()) {
                    while (t->Nivel() > 1) t->Rollback();
                    t->Rollback();
                }
            FRegistrar(1, QStringLiteral("transacao que sobrou da volta desfeita"),
                       QStringLiteral("aberta por uma operacao que falhou com a conexao ainda presa a morta"));
        } catch (const std::exception& e) {
            FRegistrar(2, QStringLiteral("falha ao desfazer a transacao que sobrou da volta"), ClasseEMensagem(e));
        }
    } else if (aberta) {
        Enfileirar(1000, &TConexaoPerdida::Conferir, 0);  // a user's transaction is never disturbed
        return;
    }
    FConferir = false;
    try {
        bool refazer = FCicloObrigatorio;
        if (!refazer) {
            try {
                FConexao->ExecutarDireto(QStringLiteral("EXECUTE BLOCK AS BEGIN END"));
            } catch (const EBancoDeDados& e) {
                if (e.Tipo() != TTipoErroBanco::ServidorCaiu) throw;
                refazer = true;
            }
        }
        if (refazer) Refazer();
    } catch (const std::exception& e) {
        FRegistrar(2, QStringLiteral("falha ao refazer a conexao depois da volta"), ClasseEMensagem(e));
    }
}

void TConexaoPerdida::Refazer() {
    FRefazendo = true;
    try {
        FRegistrar(0, QStringLiteral("refazendo a conexao inteira"),
                   QStringLiteral("o fechamento que o FireDAC pulou na queda (o comando do ExecSQL da morta)"));
        for (TTransacao* t : FTransacoes) t->Descartar();
        FConexao->DescartarAnexo();
        FConexao->Conectar();
        FRegistrar(0, QStringLiteral("conexao refeita"), QStringLiteral("a conexao da volta substitui a da queda"));
    } catch (...) {
        FRefazendo = false;
        throw;
    }
    FRefazendo = false;
}
