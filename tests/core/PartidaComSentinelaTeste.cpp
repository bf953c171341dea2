// The data module's start-up with recovery, watch and identity installed,
// on a real loopback server named by Banco.ini.
#include "core/connection/ConfigConexao.h"
#include "core/connection/IdentidadeComputador.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {
class PartidaComSentinela : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        DefinirLeitorDeAncoras([] { return TAncorasMaquina{{"aa:bb:cc:00:11:22"}, "BRD-1", "DSK-1"}; });
        const TParametrosConexao p = servidor.CriarBanco();
        GravarTexto(NaPasta("Banco.ini"), QStringLiteral("[BD]\r\nIP=127.0.0.1\r\nPORT=%1\r\nPath=%2\r\nUSER=SYSDBA\r\nPASS=%3\r\n")
                                              .arg(servidor.Porta())
                                              .arg(p.Valor("Database"), SenhaDeTeste()));
    }
    void TearDown() override {
        TSentinelaConexao::Encerrar();
        TConexao::GuardaDeAnexo = {};
        DefinirLeitorDeAncoras({});
        EsquecerIdentidadeComputador();
        EsquecerConfigVigente();
        TesteComPasta::TearDown();
    }
    TServidorFirebird servidor;
};
}

TEST_F(PartidaComSentinela, ConectaComIdentidadeNaSessaoELigaASentinela) {
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.DataModuleCreate();
    ASSERT_FALSE(dados.vFechaPrograma);
    ASSERT_TRUE(dados.Conexao.Conectado());
    EXPECT_TRUE(dados.Conexao.ReconexaoAutomatica);  // off only during the first connection
    const QString id = IdDoNoDesteComputador();
    EXPECT_EQ(id.size(), 38);
    TConsulta q(dados.Conexao, "select rdb$get_context('USER_SESSION', 'SYNC_NO_ID') from RDB$DATABASE");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), id);
    EXPECT_TRUE(TSentinelaConexao::Rodando());
    QElapsedTimer t;
    t.start();
    while (TSentinelaConexao::Ler().Estado != TEstadoServidor::esConectado && t.elapsed() < 30000) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    EXPECT_EQ(TSentinelaConexao::Ler().Estado, TEstadoServidor::esConectado);
    EXPECT_EQ(LinhasDoLog("Conexao").filter(QStringLiteral("conferindo 127.0.0.1:%1 a cada 2000 ms").arg(servidor.Porta())).size(), 1);
}
