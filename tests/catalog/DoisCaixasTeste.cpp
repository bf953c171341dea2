// Two tills on one real server (loopback) sell the same product at the same
// time, each sale one atomic write: the sale, its item and the stock movement.
#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "support/LojaNoServidor.h"
#include "support/Ambiente.h"
#include "support/Filho.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// The totals checked at the end depend on this: two tills make 2000 sales, and the opening stock
// of 5000 must cover them.
constexpr int kVendasPorCaixa = 1000;
constexpr int kProduto = 7001;

// One till, run as a child process by the test below: sells the product
// kVendasPorCaixa times and prints how many sales failed.
FILHO_DE_TESTE(CaixaQueVendeMilVezes) {
    // The parent hands over the connection settings in the environment, and each child opens a
    // connection of its own.
    const QString parametros = qEnvironmentVariable("ARERAV_CAIXA_BANCO");
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(parametros);
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    TDMEstoque estoque(dados);
    int falhas = 0;
    QString primeira;
    for (int i = 0; i < kVendasPorCaixa; ++i) {
        try {
            dados.GravarAtomico(QStringLiteral("venda %1").arg(i), [&] {
                // The sale's number is drawn first because the item row below refers to it through
                // FKVENDA.
                const int venda = dados.Numerador(QStringLiteral("VENDAS_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                TConsulta m(dados.Conexao, QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) "
                                                          "values (:C, 'F', 1)"));
                m.Param(QStringLiteral("C")) = venda;
                m.Executar();
                TConsulta item(dados.Conexao, QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, "
                                                             "ITEM, QTD) values (:C, :V, :P, 1, 1)"));
                item.Param(QStringLiteral("C")) =
                    dados.Numerador(QStringLiteral("VENDAS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                item.Param(QStringLiteral("V")) = venda;
                item.Param(QStringLiteral("P")) = kProduto;
                item.Executar();
                estoque.AtualizaEstoque(kProduto, Decimal::DeInteiro(1), Decimal(), QStringLiteral("S"),
                                        QStringLiteral("R"), true);
            });
        } catch (const std::exception& e) {
            // Only the first failure keeps its message. The loop goes on, so the count covers all
            // the attempts.
            if (falhas++ == 0) primeira = MensagemDaExcecao(e);
        }
    }
    // The parent looks for "FALHAS 0 " in this output, so the wording and the space after the
    // number must stay in step with it. The exit code is 0 even when sales failed.
    std::printf("FALHAS %d %s\n", falhas, primeira.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

TEST(DoisCaixas, MilVendasCadaNoMesmoProdutoSemFalhaNemChaveRepetida) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    TConexao con;
    con.Params = p;
    con.Conectar();
    TConsulta(con, QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)")).Executar();
    TConsulta(con, QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL) "
                                  "values (%1, 1, 'ARROZ 5KG', 1, '2020-01-01', 5000)")
                       .arg(kProduto))
        .Executar();

    // Both processes are started before either is waited for, so that their sales overlap.
    QProcess caixas[2];
    for (QProcess& c : caixas) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARERAV_CAIXA_BANCO"), p.ComoTexto());
        // The child is this same test program, and this variable names the body it has to run.
        env.insert(VariavelDoFilho(), QStringLiteral("CaixaQueVendeMilVezes"));
        c.setProcessEnvironment(env);
        // The child's errors go straight to the console, while its standard output stays captured
        // for the check below.
        c.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        c.start(QCoreApplication::applicationFilePath(), {});
    }
    for (QProcess& c : caixas) {
        // Waits at most 280 seconds for each till.
        ASSERT_TRUE(c.waitForFinished(280000));
        const QString saida = QString::fromUtf8(c.readAllStandardOutput());
        EXPECT_TRUE(saida.contains(QStringLiteral("FALHAS 0 "))) << saida.toStdString();
    }
    auto valor = [&](const QString& sql) {
        TConsulta q(con, sql);
        q.Abrir();
        return q.Campo(0).ComoTexto();
    };
    // 5000 less 2 x 1000 is 3000. If one till overwrote the other's movement, more would be left.
    EXPECT_EQ(valor(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = %1").arg(kProduto)), "3000");
    // The first number shows that no sale is missing, the second that no code was given out twice.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || '/' || count(distinct CODIGO) from VENDAS_MASTER")), "2000/2000");
    EXPECT_EQ(valor(QStringLiteral("select count(*) || '/' || count(distinct CODIGO) from VENDAS_DETALHE")), "2000/2000");
    con.Desconectar();
}
}  // namespace
