// Two tills on a real server on loopback opening the same free tables at the
// same moment: each table ends with one open sale, and both tills work on it.
#include "support/LojaNoServidor.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "pos/ItemPDV.h"
#include "pos/MesasPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/VendaPDV.h"
#include "support/Filho.h"

#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Both processes open tables 1 to 40, and the MESAS rows are inserted with the same bound, so the
// expected count of open sales at the end is this number too.
constexpr int kMesas = 40;

// The connection is made first, then the session fields are filled. Both tills share company and
// user and differ by caixa, which gives Lote 101 in the test process and 102 in the child.
void PrepararTill(TDados& dados, const TParametrosConexao& p, int caixa) {
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.idCaixa = caixa;
    dados.Lote = 100 + caixa;
    dados.TerminalCaixa = true;
    dados.tela = QStringLiteral("PDV");
}

// Opens every table in order, starting at the agreed moment; prints the sale
// each table gave, or the first failure.
QString AbrirTodas(TDados& dados, qint64 inicio) {
    TVendaPDV venda(dados, TAbaPDV::Mesas);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    TMesasPDV mesas(venda, item);
    while (QDateTime::currentMSecsSinceEpoch() < inicio) QThread::msleep(1);
    QStringList vendas;
    for (int m = 1; m <= kMesas; ++m) {
        try {
            vendas << QString::number(mesas.AbrirMesa(m, QStringLiteral("MESA %1").arg(m)));
        } catch (const std::exception& e) {
            // One failure drops the sales gathered so far, so a half-done run cannot be taken for
            // a list of sales.
            return QStringLiteral("ERRO ") + MensagemDaExcecao(e);
        }
    }
    return vendas.join(QLatin1Char(' '));
}

// Runs in its own process with its own connection, so the two tills meet only in the database. It
// returns 0 even when a table failed; the parent judges by the printed text.
FILHO_DE_TESTE(OutroCaixaAbreAsMesas) {
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TDados dados;
    PrepararTill(dados, TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_LOJA_BANCO")), 2);
    const QString r = AbrirTodas(dados, qEnvironmentVariable("ARERAV_INICIO").toLongLong());
    std::printf("VENDAS %s\n", r.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}
}

TEST(MesasEmDoisCaixas, AbrindoAMesmaMesaLivreJuntosFicamNumaVendaSo) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    // The "matching" form works whether or not the migrated copy already has the row.
    ExecutarNoServidor(p, "update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)");
    ExecutarNoServidor(p, "update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)");
    for (int m = 1; m <= kMesas; ++m)
        ExecutarNoServidor(p, QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO, TOTAL, FK_EMPRESA) values (%1, "
                                             "'MESA %1', 'L', 0, 1)")
                                  .arg(m));
    // Answers each dialog with an empty reply, so that no question can hold the run up waiting for
    // an operator.
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TDados dados;
    PrepararTill(dados, p, 1);
    // The 1.5 seconds give the child time to start and connect before both begin.
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("OutroCaixaAbreAsMesas"),
                 {{QStringLiteral("ARERAV_LOJA_BANCO"), p.ComoTexto()}, {QStringLiteral("ARERAV_INICIO"), QString::number(inicio)}});
    ASSERT_TRUE(outro.waitForStarted());
    // Must run before the wait for the child to finish; the other way round the tills would work
    // one after the other and never compete.
    const QString daqui = AbrirTodas(dados, inicio);
    ASSERT_TRUE(outro.waitForFinished(120000));
    const QString saida = QString::fromUtf8(outro.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(saida.startsWith(QStringLiteral("VENDAS "))) << saida.toStdString();
    // Skips the 7 characters of "VENDAS ", leaving either the list or the child's error text.
    const QString dali = saida.mid(7);
    EXPECT_FALSE(daqui.startsWith(QStringLiteral("ERRO"))) << daqui.toStdString();
    // Sales are joined in table order, so equal strings mean the same sale for each table. An
    // error in the child also breaks the equality.
    EXPECT_EQ(daqui, dali) << "cada mesa numa venda so, a mesma nos dois caixas";
    EXPECT_EQ(Valor(p, "select count(*) from VENDAS_MASTER where SITUACAO = 'X'"), QString::number(kMesas));
    EXPECT_EQ(Valor(p, "select count(*) from (select FK_MESA from VENDAS_MASTER where SITUACAO = 'X' group by FK_MESA having "
                       "count(*) > 1)"),
              "0");
    // "is distinct from" compares nulls as values, so a table whose FK_VENDA stayed null while a
    // sale exists is counted instead of being passed over.
    EXPECT_EQ(Valor(p, "select count(*) from MESAS M where SITUACAO <> 'O' or FK_VENDA is distinct from (select V.CODIGO from "
                       "VENDAS_MASTER V where V.FK_MESA = M.CODIGO)"),
              "0");
    DefinirApresentadorDialogo({});
    dados.Conexao.Desconectar();
}
