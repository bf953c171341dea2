/*
 * Supplies the updater with its address from CONFIG and records each terminal's running version in
 * VENDAS_TERMINAIS. InstalarAtualizadorConfig hands LerUrlAtualizacao and GravarVersao to the
 * updater as hooks, and RemoverAtualizadorConfig takes them back. A version is written at once on
 * the main connection or, when the program works from the local copy, by a pool task that waits
 * for the server in TGravacaoVersaoServidor. Both routes end in GravarVersaoNaConexao. The flag
 * g_desinstalado links the install and remove pair with that waiting task, which gives up once it
 * is set.
 */
#include "schema/update/AtualizadorConfig.h"

#include "core/data/ComandosDaAbertura.h"
#include "core/connection/ConfigConexao.h"
#include "core/data/Dados.h"
#include "core/data/Rede.h"
#include "core/log/Log.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "schema/update/Atualizador.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {
const QString kArea = QStringLiteral("Atualizacao");
// Set when the program takes its update wiring down: a version still waiting
// for the server gives up, as it does when the program closes.
std::atomic<bool> g_desinstalado{false};

// closingDown turns true only while the application object is being destroyed; the flag lets the
// wait end earlier, as soon as the wiring is removed.
bool DeveDesistir() { return QCoreApplication::closingDown() || g_desinstalado.load(); }
}

void InstalarAtualizadorConfig() {
    // Cleared first, because a flag left from an earlier removal would make a new recording give
    // up instead of waiting for the server.
    g_desinstalado = false;
    DefinirProvedorEnderecoAtualizacao(LerUrlAtualizacao);
    DefinirGravadorVersao(GravarVersao);
}

void RemoverAtualizadorConfig() {
    g_desinstalado = true;
    DefinirProvedorEnderecoAtualizacao({});
    DefinirGravadorVersao({});
}

QString LerUrlAtualizacao() {
    TDados* dados = TDados::Atual();
    if (!dados || !dados->Conexao.Conectado()) return {};
    try {
        // A connection of its own: the address may be read from a pool task
        // while the user-interface thread uses the main one.
        TConexao c;
        c.Params = dados->Conexao.Params;
        AtualizarCredenciaisDaConexao(&c.Params);
        c.Conectar();
        TConsulta q(c, QStringLiteral("select first 1 FTP_SERVIDOR from CONFIG"));
        q.Abrir();
        // An empty CONFIG gives an empty address, the same answer as no connection or a failed
        // read.
        const QString url = q.Eof() ? QString() : q.Campo(0).ComoTexto().trimmed();
        c.Desconectar();
        return url;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("ler url"), MensagemDaExcecao(e));
        return {};
    }
}

namespace {
const TComandoDaAbertura kVersaoNoTerminal{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("update VENDAS_TERMINAIS set VERSAO_EXE = :V, DATA_VERSAO_EXE = :D where upper(NOME) = upper(:N)")};
}

void GravarVersaoNaConexao(TConexao& conexao, const QString& texto, const QString& computador) {
    EmTransacaoPropria(conexao, [&](TTransacao& tx) {
        TConsulta q(conexao, kVersaoNoTerminal.Texto(), &tx);
        // Cut to 40 characters. A computer without a row in VENDAS_TERMINAIS matches nothing, so
        // the UPDATE then changes no row and none is created.
        q.Param(QStringLiteral("V")).ComoTexto(texto.left(40));
        q.Param(QStringLiteral("D")).ComoDataHora(Relogio::Agora());
        q.Param(QStringLiteral("N")).ComoTexto(computador);
        q.Executar();
    });
}

void GravarVersao(const QString& texto) {
    TDados* dados = TDados::Atual();
    if (!dados || !dados->Conexao.Conectado()) return;
    if (dados->Ganchos.SempreNaCopia()) {
        GravarVersaoNoServidor(texto);
        return;
    }
    GravarVersaoNaConexao(dados->Conexao, texto, Getcomputer());
}

void GravarVersaoNoServidor(const QString& texto) {
    const QString computador = Getcomputer();
    // Text and computer name are captured by value because the task may run after this method has
    // returned.
    QThreadPool::globalInstance()->start([texto, computador] { TGravacaoVersaoServidor().Executar(texto, computador); });
}

TGravacaoVersaoServidor::TGravacaoVersaoServidor() {
    ServidorResponde = [] {
        const TEstadoServidor e = TSentinelaConexao::Ler().Estado;
        return e == TEstadoServidor::esConectado || e == TEstadoServidor::esLento;
    };
    Configuracao = [](TConfigConexao& c) { return ConfigConexaoVigente(c); };
    // In short slices, so a program that is closing is not held by the wait.
    Esperar = [](int ms) {
        // A wait of 2,000 ms is 20 sleeps of 100 ms, with the closing test before each.
        for (int feito = 0; feito < ms && !DeveDesistir(); feito += 100) QThread::msleep(100);
    };
    Encerrando = [] { return DeveDesistir(); };
}

void TGravacaoVersaoServidor::Executar(const QString& texto, const QString& computador) {
    const qint64 inicio = Relogio::Ticks();
    try {
        for (;;) {
            // The server is checked before the closing and time tests, so one that answers just as
            // the limit passes still gets the version. Only one write is attempted: a missing
            // configuration or an exception ends the task without another round.
            if (ServidorResponde()) {
                TConfigConexao config;
                if (Configuracao(config)) {
                    TConexao c;
                    config.AplicarEm(c.Params);
                    c.Conectar();
                    GravarVersaoNaConexao(c, texto, computador);
                    c.Desconectar();
                    LogInfo(kArea, QStringLiteral("versao no servidor"), texto);
                }
                return;
            }
            // The program's end waits for this task: closing gives up the wait at once.
            if (Encerrando()) {
                LogAviso(kArea, QStringLiteral("versao no servidor"),
                         QStringLiteral("o programa foi fechado antes de o servidor responder: fica para a proxima abertura"));
                return;
            }
            if (Relogio::Ticks() - inicio >= LimiteMs) {
                LogAviso(kArea, QStringLiteral("versao no servidor"),
                         QStringLiteral("o servidor nao respondeu em 2 min: fica para a proxima abertura"));
                return;
            }
            Esperar(IntervaloMs);
        }
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("versao no servidor"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
}
