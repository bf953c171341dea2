// Two computers saving settings of the same company at once, on a real
// server on loopback: each changes its own column of the same rows, and
// neither loses the other's change.
#include "access/config/ConfiguracoesController.h"
#include "access/config/DmConfiguracoes.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "support/LojaNoServidor.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
constexpr int kGravacoes = 25;

FILHO_DE_TESTE(ComputadorQueGravaConfiguracoes) {
    const QString coluna = qEnvironmentVariable("ARERAV_COLUNA");
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CONFIG_BANCO"));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.nometerminal = coluna;
    ConsultasDe(dados).Segredos.Proteger = [](const QString& t) { return t; };
    TDmConfiguracoes dm(dados);
    dm.Abrir(1);
    TConfiguracoesController ctl(dm, dados);
    for (const char* c : {"EMAILHOST", "EMAILUSER"}) ctl.RegistrarRotulo("VENDAS_PARAMETROS", c, c);
    ctl.RegistrarRotulo("EMPRESA", "FANTASIA", "Fantasia");
    int recusas = 0, falhas = 0;
    for (int i = 1; i <= kGravacoes; ++i) {
        bool gravou = false;
        for (int tentativa = 0; tentativa < 20 && !gravou; ++tentativa) {
            try {
                dm.Reabrir();
                ctl.TirarRetrato();
                dm.FParametros.Editar();
                dm.FParametros.Definir(coluna, QStringLiteral("%1-%2").arg(coluna).arg(i));
                dm.FEmpresa.Editar();
                dm.FEmpresa.Definir(QStringLiteral("FANTASIA"), QStringLiteral("%1-%2").arg(coluna).arg(i));
                QString problema;
                if (!ctl.Conferir({}, problema)) ++recusas;
                gravou = ctl.Gravar() == 2;
            } catch (const std::exception&) {
                ++falhas;   // nothing was written: the save is tried again, as the user would
            }
        }
        if (!gravou) {
            std::printf("PERDIDA %d\n", i);
            return 1;
        }
    }
    std::printf("GRAVADAS %d RECUSAS %d FALHAS %d\n", kGravacoes, recusas, falhas);
    std::fflush(stdout);
    return 0;
}

TEST(ConfiguracoesDoisComputadores, CadaUmGuardaASuaColunaNaMesmaLinha) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    TConexao con;
    con.Params = p;
    con.Conectar();
    TConsulta(con, QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')")).Executar();
    TConsulta(con, QStringLiteral("insert into VENDAS_PARAMETROS (EMPRESA) values (1)")).Executar();
    TConsulta(con, QStringLiteral("insert into CONFIG (VERSAO) values (500)")).Executar();
    TConsulta(con, QStringLiteral("insert into SPED_CONFIG (FK_EMPRESA) values (1)")).Executar();

    QProcess computadores[2];
    const QStringList colunas = {QStringLiteral("EMAILHOST"), QStringLiteral("EMAILUSER")};
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARERAV_CONFIG_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_COLUNA"), colunas[i]);
        env.insert(VariavelDoFilho(), QStringLiteral("ComputadorQueGravaConfiguracoes"));
        computadores[i].setProcessEnvironment(env);
        computadores[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        computadores[i].start(QCoreApplication::applicationFilePath(), {});
    }
    for (QProcess& c : computadores) {
        ASSERT_TRUE(c.waitForFinished(280000));
        const QString saida = QString::fromUtf8(c.readAllStandardOutput());
        EXPECT_EQ(c.exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("GRAVADAS %1 RECUSAS 0").arg(kGravacoes))) << saida.toStdString();
    }
    TConsulta q(con, QStringLiteral("select EMAILHOST || '|' || EMAILUSER from VENDAS_PARAMETROS where EMPRESA = 1"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), QStringLiteral("EMAILHOST-%1|EMAILUSER-%1").arg(kGravacoes));
    TConsulta f(con, QStringLiteral("select FANTASIA from EMPRESA where CODIGO = 1"));
    f.Abrir();
    EXPECT_TRUE(f.Campo(0).ComoTexto().endsWith(QStringLiteral("-%1").arg(kGravacoes)));
    con.Desconectar();
}
}
