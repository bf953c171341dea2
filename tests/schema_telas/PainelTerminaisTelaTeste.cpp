// The terminals panel as the manager uses it: the pages load when it shows,
// the cards count, F7 on a pending write asks the supervisor when the user is
// not one, F9 refuses what is not a warning, and a silent server keeps the
// last rows and says since when.
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "schema/telas/FormPainelTerminais.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/Roteiro.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class PainelTela : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        con = banco.Conectar();
        Sql("insert into SYNC_TERMINAL (COMPUTADOR, PROGRAMA, SESSAO, USUARIO, ULTIMO_CONTATO, LATENCIA_MS) values "
            "('CAIXA-1', 'Quintavera.exe', 1, 'ANA', cast(current_timestamp as timestamp), 8)");
        Sql("insert into SYNC_TERMINAL (COMPUTADOR, PROGRAMA, SESSAO, USUARIO, ULTIMO_CONTATO) values "
            "('CAIXA-2', 'Quintavera.exe', 1, 'BIA', dateadd(-300 second to cast(current_timestamp as timestamp)))");
        Sql("insert into SYNC_PENDENCIA (CODIGO, COMPUTADOR, TIPO, REFERENCIA, DETALHE, CRIADA_EM, SITUACAO) values "
            "(1, 'CAIXA-2', 'E', 'VENDA 10', 'chave duplicada', cast(current_timestamp as timestamp), 'A')");
    }
    void TearDown() override {
        con.reset();
        TesteComPasta::TearDown();
    }
    void Sql(const QString& sql) {
        TConsulta(*con, sql).Executar();
        if (con->Transacao().Ativa()) con->Transacao().Commit();
    }
    QString Valor(const QString& sql) {
        TConsulta q(*con, sql);
        q.Abrir();
        const QString r = q.Vazia() ? QString() : q.Campo(0).ComoTexto();
        if (con->Transacao().Ativa()) con->Transacao().Commit();
        return r;
    }
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con;
};
}

TEST_F(PainelTela, PaginasCartoesEResolucaoComSupervisor) {
    Roteiro roteiro;
    QStringList motivos;
    int autorizador = 0;
    TfrmPainelTerminais::TSessao sessao;
    sessao.usuario = 3;
    sessao.autorizarSupervisor = [&](const QString& motivo) { return motivos << motivo, autorizador; };
    TfrmPainelTerminais painel(*con, sessao);
    painel.ServidorFora = [] { return QString(); };
    painel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painel));
    EXPECT_TRUE(painel.tmAtualizar.isActive());
    EXPECT_EQ(painel.Modelo(0)->rowCount(), 2);
    EXPECT_EQ(painel.Modelo(0)->Valor(0, 0).toString(), "SEM CONTATO");
    EXPECT_EQ(painel.ValorDoCartao(1), "1");
    EXPECT_EQ(painel.ValorDoCartao(2), "1");
    EXPECT_TRUE(painel.CartaoSeries()->isHidden()) << "nenhuma serie dividida";
    EXPECT_EQ(painel.Resumo(0)->text(), "2 programas em 2 computadores nos últimos 7 dias");
    EXPECT_TRUE(painel.Status(0)->text().startsWith("Atualizado às "));
    EXPECT_TRUE(painel.btAplicarCaixa->isHidden()) << "F7, F8 e F9 so na pagina das pendencias";

    painel.MostrarPagina(TfrmPainelTerminais::pgPendencias);
    EXPECT_FALSE(painel.btAplicarCaixa->isHidden());
    ASSERT_EQ(painel.Modelo(3)->rowCount(), 1);
    painel.Grade(3)->setCurrentIndex(painel.Modelo(3)->index(0, 0));
    EXPECT_TRUE(painel.btAplicarCaixa->isEnabled());

    // F9 is only for warnings.
    QTest::keyClick(&painel, Qt::Key_F9);
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_TRUE(roteiro.pedidos[0].mensagem.startsWith("F9 marca como ciente só o aviso"));

    // Not a supervisor: refused authorisation resolves nothing.
    roteiro.Responde(1);   // "Sim"
    QTest::keyClick(&painel, Qt::Key_F7);
    EXPECT_EQ(motivos, QStringList{"Aplicar no servidor o que o caixa CAIXA-2 gravou sem ele."});
    EXPECT_EQ(Valor("select SITUACAO from SYNC_PENDENCIA where CODIGO = 1"), "A");

    // Authorised by supervisor 5: resolved in his name, and the row now waits for the till.
    autorizador = 5;
    roteiro.Responde(1);
    painel.Grade(3)->setCurrentIndex(painel.Modelo(3)->index(0, 0));
    QTest::keyClick(&painel, Qt::Key_F8);
    EXPECT_EQ(Valor("select SITUACAO || RESOLUCAO || RESOLVIDA_POR from SYNC_PENDENCIA where CODIGO = 1"), "RD5");
    ASSERT_EQ(painel.Modelo(3)->rowCount(), 1);
    EXPECT_EQ(painel.Modelo(3)->Valor(0, 0).toString(), "ESPERANDO O CAIXA");

    // The server goes silent: the rows stay and the status says since when.
    painel.ServidorFora = [] { return QStringLiteral("Sem servidor"); };
    painel.MostrarPagina(TfrmPainelTerminais::pgComputadores);
    painel.Atualizar(true);
    EXPECT_EQ(painel.Modelo(0)->rowCount(), 2);
    EXPECT_TRUE(painel.Status(0)->text().startsWith("Sem servidor: mostrando o que havia às ")) << painel.Status(0)->text().toStdString();
    painel.close();
    EXPECT_FALSE(painel.tmAtualizar.isActive());
}
