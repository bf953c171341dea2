#pragma once
// Two computers on one real server in a test: the child process that plays
// the other computer, started while the parent holds its lock, and the
// child's data module on the same copy of the shop.
#include "core/data/Dados.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

// The child's data module on the copy its parent named (company 1, user 2).
inline void ConectarOutroComputador(TDados& d) {
    d.Conexao.Params = CopiaNoServidorDoAmbiente("ARERAV_OUTRO_BANCO", "ARERAV_OUTRO_PORTA");
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 2;
}

// Starts the child routine `rotina` on the copy `p` (once: later calls do
// nothing) and gives it 3 s to reach the lock the caller holds.
inline void IniciarOutroComputador(QProcess& outro, const QString& rotina, const TParametrosConexao& p) {
    if (outro.state() != QProcess::NotRunning) return;
    IniciarFilho(outro, rotina,
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}});
    ASSERT_TRUE(outro.waitForStarted(30000));
    outro.waitForFinished(3000);
}

// What the child printed, once it ended (a minute at most).
inline QString SaidaDoOutroComputador(QProcess& outro) {
    EXPECT_TRUE(outro.waitForFinished(60000));
    return QString::fromUtf8(outro.readAllStandardOutput());
}

// The child's answer on its output: "RESULTADO " and the text.
inline void ImprimirResultado(const QString& texto) {
    std::printf("RESULTADO %s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}
