// A till and the back office on one real server (loopback), on the same
// product at the same time: the till sells it while the back office zeroes
// its negative balance, rebuilds it from the movements and enters stock by
// hand. Every write takes the product's row lock, so when both are done the
// balance is what the movements say, every sale is counted and every journal
// line moved the balance it explains.
#include "catalog/DMEstoque.h"
#include "catalog/FerramentasEstoque.h"
#include "catalog/MovimentoManual.h"
#include "catalog/SaldoPelaMovimentacao.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <thread>
#include <gtest/gtest.h>

namespace {
// Runs the sale and back-office stock code in separate processes and checks the stored balance
// against the one computed from the movements. Each test prepares a migrated database on its own
// server, then starts this same executable again, with environment variables naming the child body
// to run and the database to use. The children report by printing a line to standard output, which
// the parent searches for fixed words and counts. In the first test a stop file ends the
// back-office loop; in the second a locked row in a helper table holds the rebuild at a chosen
// point while a thread makes the sale.
constexpr int kVendas = 500;
constexpr int kProduto = 7101;

// The children get their database only through the environment, so the parent must set
// ARERAV_ESTOQUE_BANCO before starting them. Company 1 is the row both tests create, and the one
// the sales are written under.
void Conectar(TDados& dados) {
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_ESTOQUE_BANCO"));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
}

// The till: sells the product kVendas times, one unit each.
FILHO_DE_TESTE(CaixaVendeQuinhentasVezes) {
    TDados dados;
    Conectar(dados);
    TDMEstoque estoque(dados);
    int falhas = 0;
    QString primeira;
    for (int i = 0; i < kVendas; ++i) {
        // The catch sits inside the loop, so a failed sale is counted and the next one still runs.
        // Only the first message is kept, enough to show the cause without flooding the output.
        try {
            // Header, item and stock movement form one unit: if the movement fails, the sale rows
            // must go with it, or the sales count and the balance would no longer agree.
            dados.GravarAtomico(QStringLiteral("venda %1").arg(i), [&] {
                // The header's number is drawn first because the item row below refers to it
                // through FKVENDA.
                const int venda = dados.Numerador(QStringLiteral("VENDAS_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                TConsulta m(dados.Conexao, QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (:C, 'F', 1)"));
                m.Param(QStringLiteral("C")) = venda;
                m.Executar();
                TConsulta item(dados.Conexao, QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD) "
                                                             "values (:C, :V, :P, 1, 1)"));
                item.Param(QStringLiteral("C")) =
                    dados.Numerador(QStringLiteral("VENDAS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                item.Param(QStringLiteral("V")) = venda;
                item.Param(QStringLiteral("P")) = kProduto;
                item.Executar();
                // The last argument leaves the commit to GravarAtomico. With false the movement
                // would confirm the transaction itself, in the middle of the sale.
                estoque.AtualizaEstoque(kProduto, Decimal::DeInteiro(1), Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
            });
        } catch (const std::exception& e) {
            if (falhas++ == 0) primeira = MensagemDaExcecao(e);
        }
    }
    // The space after the count matters: the parent searches for "FALHAS 0 ", which a line such as
    // "FALHAS 10 " does not contain.
    std::printf("FALHAS %d %s\n", falhas, primeira.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

// The back office: until told to stop, zeroes negatives, rebuilds the
// balances and enters one unit by hand, again and again.
FILHO_DE_TESTE(RetaguardaAcertaOMesmoProduto) {
    TDados dados;
    Conectar(dados);
    // Nobody can answer a dialog in this process, so each request is answered here at once. The
    // answer is the position of the "Sim" button; when there is none, indexOf gives -1 and the
    // maximum turns it into 0, the first button.
    DefinirApresentadorDialogo([](const TPedidoDialogo& p) {
        return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(QStringLiteral("Sim")))), {}};
    });
    const QString parar = qEnvironmentVariable("ARERAV_ESTOQUE_PARAR");
    int voltas = 0, entradas = 0, falhas = 0;
    QString primeira;
    // The loop ends only when the stop file exists and three rounds are done. If the till finishes
    // during the first round, two more still run, so manual entries are tried even on a slow
    // machine.
    while (!QFile::exists(parar) || voltas < 3) {
        try {
            // The product starts at zero and the till keeps selling it, so its balance goes
            // negative and there is something to zero.
            ZerarNegativos(dados);
            TReconstrucaoSaldo(dados, TEixoSaldo::Real).Reconstruir();
            TMovimentoManual m;
            m.Produto = kProduto;
            m.Operacao = 0;
            m.Quantidade = QStringLiteral("1");
            m.Custo = QStringLiteral("2");
            bool gravou = false;
            // An entry counts only when no message came back and the flag says it was written. The
            // parent compares this count with the journal lines, so counting a refused entry would
            // break the match.
            if (GravarMovimentoManual(dados, m, &gravou).Vazia() && gravou) ++entradas;
        } catch (const std::exception& e) {
            if (falhas++ == 0) primeira = MensagemDaExcecao(e);
        }
        ++voltas;
    }
    // The parent cuts the number after "ENTRADAS " up to the next space, so the words and spaces
    // of this line are a format shared with the test below.
    std::printf("VOLTAS %d ENTRADAS %d FALHAS %d %s\n", voltas, entradas, falhas, primeira.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

TEST(EstoqueDoisProcessos, VendasEAcertosNoMesmoProdutoFechamComAMovimentacao) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    TConexao con;
    con.Params = p;
    con.Conectar();
    TConsulta(con, QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)")).Executar();
    // The product starts with balance 0 and no movements, so the stored balance and the formula
    // agree before the children begin.
    TConsulta(con, QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_CUSTO) "
                                  "values (%1, 1, 'FEIJAO 1KG', 1, '2020-01-01', 0, 2)")
                       .arg(kProduto))
        .Executar();
    QTemporaryDir pasta;
    const QString parar = pasta.filePath(QStringLiteral("parar"));
    // The child inherits the whole environment plus three variables. Its error channel goes
    // straight to the test's own output, while standard output stays captured so that the counts
    // can be read after it ends.
    auto iniciar = [&](QProcess& c, const char* filho) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARERAV_ESTOQUE_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_ESTOQUE_PARAR"), parar);
        env.insert(VariavelDoFilho(), QLatin1String(filho));
        c.setProcessEnvironment(env);
        c.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        c.start(QCoreApplication::applicationFilePath(), {});
    };
    QProcess caixa, retaguarda;
    iniciar(retaguarda, "RetaguardaAcertaOMesmoProduto");
    iniciar(caixa, "CaixaVendeQuinhentasVezes");
    ASSERT_TRUE(caixa.waitForFinished(280000));
    // Creating the empty file is the stop signal. It comes after the till has finished, so the
    // back office keeps working for as long as there are sales.
    QFile(parar).open(QIODevice::WriteOnly);
    ASSERT_TRUE(retaguarda.waitForFinished(280000));
    const QString vendas = QString::fromUtf8(caixa.readAllStandardOutput());
    const QString acertos = QString::fromUtf8(retaguarda.readAllStandardOutput());
    EXPECT_TRUE(vendas.contains(QStringLiteral("FALHAS 0 "))) << vendas.toStdString();
    EXPECT_TRUE(acertos.contains(QStringLiteral("FALHAS 0 "))) << acertos.toStdString();
    auto valor = [&](const QString& sql) {
        TConsulta q(con, sql);
        q.Abrir();
        return q.Campo(0).ComoTexto().trimmed();
    };
    EXPECT_EQ(valor(QStringLiteral("select count(*) from VENDAS_DETALHE where ID_PRODUTO = %1").arg(kProduto)),
              QString::number(kVendas));
    // The final balance depends on how many rounds the back office managed, so no fixed number can
    // be expected. The stored balance is compared with the sum of the product's movements, read
    // after both processes have ended.
    TConsulta formula(con, SqlMovimentosProduto());
    formula.Param(QStringLiteral("produto")).ComoInteiro(kProduto);
    formula.Abrir();
    const QString saldo = valor(QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = %1").arg(kProduto));
    EXPECT_EQ(Decimal::Ler(saldo).value_or(Decimal()), formula.Campo(QStringLiteral("QTDR")).ComoDecimal())
        << "saldo " << saldo.toStdString() << " e movimentacao " << formula.Campo(1).ComoTexto().toStdString() << "; "
        << acertos.toStdString();
    // For "VOLTAS 12 ENTRADAS 12 FALHAS 0 " the first cut leaves "12 FALHAS 0 " and the second
    // leaves "12".
    const int entradas = acertos.section(QStringLiteral("ENTRADAS "), 1).section(QLatin1Char(' '), 0, 0).toInt();
    // With no entries at all the next check would compare zero with zero and prove nothing.
    EXPECT_GT(entradas, 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from ACERTA_ESTOQUE where FKPRODUTO = %1 and TRANSACAO = 'ENTRADA MANUAL "
                                   "CAD.PRODUTO'")
                        .arg(kProduto)),
              QString::number(entradas))
        << "cada entrada gravada tem a sua linha, e nenhuma linha sem a entrada";
    con.Desconectar();
}

// The back office rebuilds the balances, its write of this product held (by
// a test trigger waiting on a gate) between its sum and its write.
FILHO_DE_TESTE(RetaguardaReconstroiDevagar) {
    TDados dados;
    Conectar(dados);
    // The flag lives in this connection's session, and the test's trigger reads it there. Only the
    // rebuild stops at the gate; the sale updates PRODUTO through another connection and passes
    // the trigger freely.
    TConsulta(dados.Conexao, QStringLiteral("select rdb$set_context('USER_SESSION', 'RECONSTRUCAO_LENTA', '1') from RDB$DATABASE"))
        .Abrir();
    try {
        TReconstrucaoSaldo(dados, TEixoSaldo::Real).Reconstruir();
        std::printf("RECONSTRUIU\n");
    } catch (const std::exception& e) {
        std::printf("FALHOU %s\n", MensagemDaExcecao(e).toUtf8().constData());
    }
    std::fflush(stdout);
    return 0;
}

// A sale of the product lands while the rebuild has summed its movements and
// not yet written the balance: the rebuild holds the product's row from
// before its sum, so the sale waits and is kept in the balance.
TEST(EstoqueDoisProcessos, VendaEntreASomaEAGravacaoDaReconstrucaoFicaNoSaldo) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    TConexao con;
    con.Params = p;
    con.Conectar();
    // The balance of 10 is backed by a journal entry of 10, so the rebuild's sum is 10 as well.
    // The trigger makes each flagged update of PRODUTO also update the single row of TESTE_PORTAO,
    // which is where it can be held.
    for (const QString& sql :
         {QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)"),
          QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_CUSTO) "
                         "values (%1, 1, 'FEIJAO 1KG', 1, '2020-01-01', 10, 2)")
              .arg(kProduto),
          QStringLiteral("insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, E_S, QTD_A) values (1, %1, 'E', 10)").arg(kProduto),
          QStringLiteral("create table TESTE_PORTAO (X integer)"), QStringLiteral("insert into TESTE_PORTAO (X) values (0)"),
          QStringLiteral("create trigger TESTE_RECONSTRUCAO_LENTA for PRODUTO before update as begin "
                         "if (rdb$get_context('USER_SESSION', 'RECONSTRUCAO_LENTA') = '1') then "
                         "update TESTE_PORTAO set X = X + 1; end")})
        TConsulta(con, sql).Executar();
    // The gate: held here until the sale is through (or waiting).
    TConexao portao;
    portao.Params = p;
    portao.Conectar();
    portao.Transacao().Iniciar();
    // This update stays uncommitted, so its row lock blocks the trigger's update until the
    // transaction ends.
    TConsulta(portao, QStringLiteral("update TESTE_PORTAO set X = -1"), &portao.Transacao()).Executar();

    QProcess retaguarda;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ARERAV_ESTOQUE_BANCO"), p.ComoTexto());
    env.insert(VariavelDoFilho(), QStringLiteral("RetaguardaReconstroiDevagar"));
    retaguarda.setProcessEnvironment(env);
    retaguarda.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    retaguarda.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(retaguarda.waitForStarted(30000));
    // The wait is expected to run out, since the child is stuck at the gate, so its result is not
    // checked. It only gives the child time to sum the movements and reach its write.
    retaguarda.waitForFinished(3000);  // at the gate by now

    QString falhaDaVenda;
    // The sale runs in a thread with its own TDados, and so its own connection, because it is
    // expected to block on the product's row while this thread goes on to open the gate.
    std::thread caixa([&] {
        try {
            TDados dados;
            dados.Conexao.Params = p;
            dados.Conexao.Conectar();
            dados.idEmpresa = 1;
            dados.idUsuario = 1;
            TDMEstoque estoque(dados);
            dados.GravarAtomico(QStringLiteral("venda"), [&] {
                TConsulta(dados.Conexao, QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (900, 'F', 1)"))
                    .Executar();
                TConsulta(dados.Conexao, QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD) "
                                                        "values (900, 900, %1, 1, 1)")
                                             .arg(kProduto))
                    .Executar();
                estoque.AtualizaEstoque(kProduto, Decimal::DeInteiro(1), Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
            });
        } catch (const std::exception& e) {
            falhaDaVenda = MensagemDaExcecao(e);
        }
    });
    // Gives the sale time to reach the locked product row before the gate opens.
    QThread::msleep(1500);
    // Undoing the gate's update frees the row and lets the rebuild write and finish, which in turn
    // frees the waiting sale.
    portao.Transacao().Rollback();
    ASSERT_TRUE(retaguarda.waitForFinished(60000));
    // The thread writes falhaDaVenda, so it may be read only after the join.
    caixa.join();
    const QString saida = QString::fromUtf8(retaguarda.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QStringLiteral("RECONSTRUIU"))) << saida.toStdString();
    EXPECT_TRUE(falhaDaVenda.isEmpty()) << falhaDaVenda.toStdString();
    TConsulta q(con, QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = %1").arg(kProduto));
    q.Abrir();
    // The rebuild writes 10, then the sale takes 1 and leaves 9. Had the sale slipped in between
    // sum and write, the rebuild would have put 10 back over it.
    EXPECT_EQ(q.Campo(0).ComoDecimal(), Decimal::DeInteiro(9)) << "a venda feita no meio da reconstrucao sumiu do saldo";
    portao.Desconectar();
    con.Desconectar();
}
}  // namespace
