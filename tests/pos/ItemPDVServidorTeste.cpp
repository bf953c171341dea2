// Items entered against a real server on loopback: the link cut while the
// item's commit is being answered, and two tills (two processes) opening sales
// and adding items at the same time.
#include "support/LojaNoServidor.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "pos/ItemPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/VendaPDV.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"
#include "support/Proxy.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace {
constexpr int kVendasPorCaixa = 40;

// A shop database on the test server, with a product the tests sell.
TParametrosConexao LojaNoServidor(TServidorFirebird& servidor) {
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    TConexao c;
    c.Params = p;
    c.Conectar();
    for (const char* sql :
         {"update or insert into EMPRESA (CODIGO, RAZAO, BLOQUEAR_ESTOQUE_NEGATIVO) values (1, 'LOJA', 'N') matching (CODIGO)",
          "update or insert into VENDAS_PARAMETROS (EMPRESA, PREFIXO_BALANCA, MODELO_BALANCA, CLIENTE_PADRAO) values (1, '2', "
          "1, 1) matching (EMPRESA)",
          "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, CODBARRA) values (10, 1, "
          "'CAFE 500G', 1, '2020-01-01', 10000, 5, '7891000100103')",
          "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) values (11, 1, "
          "'ACUCAR 1KG', 1, '2020-01-01', 10000, 4)"})
        TConsulta(c, QString::fromLatin1(sql)).Executar();
    c.Desconectar();
    return p;
}

void PrepararCaixa(TDados& dados, int caixa) {
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.idCaixa = caixa;
    dados.Lote = 100 + caixa;
    dados.TerminalCaixa = true;
    dados.tela = QStringLiteral("PDV");
}

TItemPDV::TResultado Passar(TVendaPDV& venda, TBuscaProdutoPDV& busca, TItemPDV& item, const QString& codigo) {
    QString ajustado;
    bool viaEmbalagem = false;
    if (!busca.LocalizarProdutoPorEntrada(codigo, codigo, ajustado, viaEmbalagem)) return {};
    venda.Campos.Produto = ajustado;
    venda.Campos.Qtd = QStringLiteral("1");
    venda.Campos.Preco = busca.Produto()->VirtualPreco.ParaTexto();
    return item.InsereItemDosCampos();
}

}

// ---------------------------------------------------------------- the link cut as the commit is answered

namespace {
// The database finishes the item's commit slowly (a commit trigger that waits
// while the line's transaction commits) and tells, through an autonomous
// write, when it started: the test cuts the line right then, so the commit
// really is on the server while its answer is lost. With FALHAR 'S' the commit
// then fails on the server: it did not keep the item.
const char* kGatilhos = R"(
create table TESTE_CORTE (ARMADO integer, FALHAR char(1), SINAL integer);
insert into TESTE_CORTE values (0, 'N', 0);
create exception TESTE_COMMIT_RECUSADO 'o servidor recusou o commit';
set term ^ ;
create trigger TESTE_MARCA_LINHA for VENDAS_DETALHE after insert as
begin
  rdb$set_context('USER_TRANSACTION', 'TESTE_LINHA', '1');
end^
create trigger TESTE_COMMIT_LENTO on transaction commit as
  declare variable armado integer;
  declare variable falhar char(1);
  declare variable t0 timestamp;
begin
  if (rdb$get_context('USER_TRANSACTION', 'TESTE_LINHA') is null) then exit;
  in autonomous transaction do
  begin
    select ARMADO, FALHAR from TESTE_CORTE into :armado, :falhar;
    if (armado > 0) then update TESTE_CORTE set ARMADO = ARMADO - 1, SINAL = SINAL + 1;
  end
  if (armado <= 0) then exit;
  t0 = cast('NOW' as timestamp);
  while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 1000) do
    armado = armado;
  if (falhar = 'S') then exception TESTE_COMMIT_RECUSADO;
end^
set term ; ^
commit;
)";

class CorteNoCommitDoItem : public TesteComPasta, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        direto = LojaNoServidor(servidor);
        {
            TConexao c;
            c.Params = direto;
            c.Conectar();
            ExecutarScript(c, kGatilhos);
            c.Desconectar();
        }
        proxy = std::make_unique<TProxyTcp>(servidor.Porta());
        TParametrosConexao viaProxy = direto;
        viaProxy.Definir(QStringLiteral("Port"), QString::number(proxy->Porta()));
        InstalarRecuperacaoESentinela(dados);
        dados.Ganchos.CriarRecuperacao(dados);
        dados.Conexao.EsperaEntreTentativasMs = 20;
        dados.Conexao.Params = viaProxy;
        dados.Conexao.Conectar();
        PrepararCaixa(dados, 1);
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        dados.Conexao.Desconectar();
        proxy.reset();
        TesteComPasta::TearDown();
    }
    TServidorFirebird servidor;
    TParametrosConexao direto;
    std::unique_ptr<TProxyTcp> proxy;
    TDados dados;
    QStringList dialogos;
};
}

TEST_P(CorteNoCommitDoItem, ItemEntraUmaVezComSeuEstoqueOuNaoEntraEDizQueNao) {
    const bool servidorRecusa = GetParam();
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    ASSERT_GT(venda.Codigo(), 0);
    TConexao vigia;
    vigia.Params = direto;
    vigia.Conectar();
    TConsulta(vigia, QStringLiteral("update TESTE_CORTE set ARMADO = %1, FALHAR = '%2'")
                         .arg(servidorRecusa ? 2 : 1)
                         .arg(servidorRecusa ? 'S' : 'N'))
        .Executar();
    vigia.Desconectar();
    std::atomic<bool> fim{false};
    std::atomic<int> cortes{0};
    std::thread cortador([&] {
        TConexao c;
        c.Params = direto;
        c.Conectar();
        int visto = 0;
        while (!fim) {
            TConsulta q(c, QStringLiteral("select SINAL from TESTE_CORTE"));
            q.Abrir();
            const int sinal = q.Campo(0).ComoInteiro();
            if (sinal > visto) {
                visto = sinal;
                if (servidorRecusa) {
                    // The server notices the cut and its commit fails.
                    proxy->Cortar();
                } else {
                    // The line goes quiet while the server finishes the
                    // commit; its answer never reaches the till.
                    proxy->Silenciar(true);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                    proxy->Cortar();
                    proxy->Silenciar(false);
                }
                ++cortes;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        c.Desconectar();
    });
    const TItemPDV::TResultado r = Passar(venda, busca, item, QStringLiteral("7891000100103"));
    fim = true;
    cortador.join();
    EXPECT_GE(cortes.load(), 1);
    const int linhas = Valor(direto, QStringLiteral("select count(*) from VENDAS_DETALHE where FKVENDA = %1").arg(venda.Codigo())).toInt();
    const double saldo = Valor(direto, QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = 10")).toDouble();
    // Never a doubled line, never a line without its stock movement.
    EXPECT_LE(linhas, 1);
    EXPECT_DOUBLE_EQ(saldo, 10000 - linhas);
    if (servidorRecusa) {
        EXPECT_EQ(r.Desfecho, TItemPDV::TDesfecho::NaoLancado);
        EXPECT_EQ(linhas, 0);
        ASSERT_FALSE(dialogos.isEmpty());
        EXPECT_EQ(dialogos.last(), QString::fromUtf8("Item não lançado / A conexão com o servidor caiu na hora de gravar o "
                                                     "item, e ele NÃO entrou na venda.\r\nPasse o produto de novo."));
        EXPECT_EQ(LinhasDoLog("PDV").filter("item nao lancado: a conexao caiu no commit").size(), 1);
    } else {
        EXPECT_EQ(r.Desfecho, TItemPDV::TDesfecho::Lancado);
        EXPECT_EQ(linhas, 1);
        EXPECT_EQ(r.Linha, Valor(direto, QStringLiteral("select CODIGO from VENDAS_DETALHE where FKVENDA = %1").arg(venda.Codigo())).toInt());
        EXPECT_EQ(LinhasDoLog("Banco").filter("commit sem resposta: o servidor ficou com a gravacao").size(), 1);
    }
    // The totals follow the lines that stayed.
    EXPECT_EQ(Valor(direto, QStringLiteral("select TOTAL from VENDAS_MASTER where CODIGO = %1").arg(venda.Codigo())),
              servidorRecusa ? "0.00" : "5.00");
}

INSTANTIATE_TEST_SUITE_P(Casos, CorteNoCommitDoItem, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ServidorNaoFicou" : "ServidorFicou"; });

// ---------------------------------------------------------------- what one item costs the server

// A scanned item reads its guards on the read-only transaction and writes the
// line, the stock and the sale's totals in one transaction: each item starts
// exactly one transaction on the server (each one a commit written to disk),
// in a bounded number of round trips.
TEST(ItemPDVNoServidor, CadaItemAbreUmaSoTransacaoEmPoucasIdasEVoltas) {
    TServidorFirebird servidor;
    const TParametrosConexao direto = LojaNoServidor(servidor);
    // Warmed up until every statement of an item is prepared: the product's
    // read has a form with the sale's facts (a sale's first item) and one
    // without, for a scanned and for a typed entry.
    constexpr int kItens = 14, kAquecimento = 4;
    Valor(direto, "execute block returns (N integer) as declare i integer = 0; begin while (i < 14) do begin "
                  "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, CODBARRA) "
                  "values (100 + :i, 1, 'ITEM ' || :i, 1, '2020-01-01', 50, 3, '78910002000' || lpad(:i, 2, '0')); "
                  "i = i + 1; end N = i; suspend; end");
    TProxyTcp proxy(servidor.Porta());
    TParametrosConexao viaProxy = direto;
    viaProxy.Definir(QStringLiteral("Port"), QString::number(proxy.Porta()));
    TDados dados;
    dados.Conexao.Params = viaProxy;
    dados.Conexao.Conectar();
    PrepararCaixa(dados, 1);
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    TConexao vigia;  // each reading in a transaction of its own
    vigia.Params = direto;
    vigia.Conectar();
    const auto proxima = [&] {
        TConsulta q(vigia, QStringLiteral("select MON$NEXT_TRANSACTION from MON$DATABASE"));
        q.Abrir();
        return q.Campo(0).ComoInt64();
    };
    // Scanned barcodes and product codes typed by hand take turns: neither
    // way of entering an item may cost more round trips than the other's bound.
    long idas[2] = {0, 0};
    qint64 transacoes = 0;
    for (int i = 0; i < kItens; ++i) {
        const qint64 antes = proxima();
        const long idas0 = proxy.IdasEVoltas();
        const bool digitado = i % 2 == 1;
        const QString codigo = digitado ? QString::number(100 + i) : QStringLiteral("78910002000%1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(Passar(venda, busca, item, codigo).Desfecho, TItemPDV::TDesfecho::Lancado) << codigo.toStdString();
        if (i < kAquecimento) continue;  // statements prepared, read-only transaction open
        idas[digitado] += proxy.IdasEVoltas() - idas0;
        transacoes += proxima() - antes - 1;  // the second reading starts one of its own
    }
    const int medidos = kItens - kAquecimento;
    std::printf("por item: %.2f idas e voltas lido, %.2f digitado, %.2f transacoes\n", double(idas[0]) / (medidos / 2),
                double(idas[1]) / (medidos / 2), double(transacoes) / medidos);
    EXPECT_EQ(transacoes, medidos);
    EXPECT_LE(idas[0], 6 * medidos / 2);
    EXPECT_LE(idas[1], 6 * medidos / 2);
    EXPECT_EQ(Valor(direto, "select count(*) from VENDAS_DETALHE where ID_PRODUTO >= 100"), QString::number(kItens));
    EXPECT_EQ(Valor(direto, "select cast(sum(QTD_ATUAL) as integer) from PRODUTO where CODIGO >= 100"),
              QString::number(kItens * 49));
    // The first item of a sale costs what any other does: what the item asks
    // once per sale (the customer's price table, the company's stock block,
    // a note holding the sale) comes with the product's read, and the first
    // line's totals are its own values.
    // The first round prepares the typed entry's read with the facts.
    for (int volta = 0; volta < 2; ++volta) {
        for (const char* codigo : {"7891000200000", "101"}) {
            venda.ConcluirEAbrirProximaVenda();
            const long idas0 = proxy.IdasEVoltas();
            ASSERT_EQ(Passar(venda, busca, item, QString::fromLatin1(codigo)).Desfecho, TItemPDV::TDesfecho::Lancado)
                << codigo;
            if (volta == 1) EXPECT_LE(proxy.IdasEVoltas() - idas0, 6) << codigo;
            EXPECT_EQ(Valor(direto, QStringLiteral("select SUBTOTAL || '/' || TOTAL from VENDAS_MASTER where CODIGO = %1")
                                        .arg(venda.Codigo())),
                      "3.00/3.00")
                << codigo;
        }
    }
    dados.Conexao.Desconectar();
}

// ---------------------------------------------------------------- two tills at once

// One till, run as a second process: opens kVendasPorCaixa sales, each with the
// shared product twice (summed into one line) and another product, and
// finishes each; prints how many steps failed.
FILHO_DE_TESTE(CaixaQueVende) {
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CAIXA_BANCO"));
    dados.Conexao.Conectar();
    PrepararCaixa(dados, qEnvironmentVariableIntValue("ARERAV_CAIXA_NUMERO"));
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    int falhas = 0;
    QString primeira;
    for (int i = 0; i < kVendasPorCaixa; ++i) {
        try {
            venda.VendaExiste();
            const bool ok = Passar(venda, busca, item, QStringLiteral("7891000100103")).Desfecho == TItemPDV::TDesfecho::Lancado &&
                            Passar(venda, busca, item, QStringLiteral("10")).Desfecho == TItemPDV::TDesfecho::Somado &&
                            Passar(venda, busca, item, QStringLiteral("11")).Desfecho == TItemPDV::TDesfecho::Lancado;
            if (!ok && falhas++ == 0) primeira = QStringLiteral("desfecho inesperado na venda %1").arg(i);
            venda.ConcluirEAbrirProximaVenda();
        } catch (const std::exception& e) {
            if (falhas++ == 0) primeira = MensagemDaExcecao(e);
        }
    }
    std::printf("FALHAS %d %s\n", falhas, primeira.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

TEST(DoisCaixasNoPDV, AbremVendasELancamItensJuntosComChavesDistintasESemTrava) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    QProcess caixas[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(VariavelDoFilho(), QStringLiteral("CaixaQueVende"));
        env.insert(QStringLiteral("ARERAV_CAIXA_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_CAIXA_NUMERO"), QString::number(i + 1));
        caixas[i].setProcessEnvironment(env);
        caixas[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        caixas[i].start(QCoreApplication::applicationFilePath(), {});
    }
    for (QProcess& c : caixas) {
        ASSERT_TRUE(c.waitForFinished(240000));
        const QString saida = QString::fromUtf8(c.readAllStandardOutput());
        EXPECT_TRUE(saida.contains(QStringLiteral("FALHAS 0 "))) << saida.toStdString();
    }
    const int vendas = 2 * kVendasPorCaixa;
    EXPECT_EQ(Valor(p, "select count(*) || '/' || count(distinct CODIGO) from VENDAS_MASTER where SITUACAO = 'F'"),
              QStringLiteral("%1/%1").arg(vendas));
    EXPECT_EQ(Valor(p, "select count(*) || '/' || count(distinct CODIGO) from VENDAS_DETALHE"),
              QStringLiteral("%1/%1").arg(2 * vendas));
    EXPECT_EQ(Valor(p, "select count(*) from VENDAS_DETALHE where ID_PRODUTO = 10 and QTD = 2"), QString::number(vendas));
    EXPECT_EQ(Valor(p, "select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 10"), QString::number(10000 - 2 * vendas));
    EXPECT_EQ(Valor(p, "select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 11"), QString::number(10000 - vendas));
    EXPECT_EQ(Valor(p, "select count(*) from VENDAS_MASTER where TOTAL <> 14"), "2") << "so as duas vendas ainda abertas";
}

// ---------------------------------------------------------------- a line's price while another till sums into it

namespace {
constexpr int kSomasDoOutroCaixa = 120;

// Two tills on one sale (two terminals on the same register, or two waiters
// on the same table): this one, run as a second process, passes the shared
// product kSomasDoOutroCaixa times; each pass sums into the line while the
// line keeps the product's price and no discount. Prints how many units it
// added and how many passes were refused (a conflict with the other till's
// write is refused whole).
FILHO_DE_TESTE(CaixaQueSomaNaLinha) {
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CAIXA_BANCO"));
    dados.Conexao.Conectar();
    PrepararCaixa(dados, 1);
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    int unidades = 0, recusas = 0;
    for (int i = 0; i < kSomasDoOutroCaixa; ++i) {
        try {
            const TItemPDV::TDesfecho r = Passar(venda, busca, item, QStringLiteral("10")).Desfecho;
            if (r == TItemPDV::TDesfecho::Lancado || r == TItemPDV::TDesfecho::Somado) ++unidades;
            else ++recusas;
        } catch (const std::exception&) {
            ++recusas;
        }
    }
    std::printf("VENDA %d UNIDADES %d RECUSAS %d\n", venda.Codigo(), unidades, recusas);
    std::fflush(stdout);
    return 0;
}
}

// While another till sums units into a line, this till gives the line a
// discount (Ctrl+D) and changes its price (Ctrl+U), both to the product's own
// price so the other till keeps summing into it. However the writes
// interleave, the line's value is its quantity times its price, the sale's
// total is its lines', and the stock left is what was sold.
TEST(DoisCaixasNaMesmaLinha, DescontoEPrecoNovoSeguemAQuantidadeQueOOutroCaixaSomou) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    {
        // A price write (the quantity stays) takes 30 ms before it touches the
        // row, so the other till's sums land inside it.
        TConexao c;
        c.Params = p;
        c.Conectar();
        ExecutarScript(c, R"(
set term ^ ;
create trigger TESTE_PRECO_LENTO for VENDAS_DETALHE before update as
  declare variable t0 timestamp;
begin
  if (new.QTD <> old.QTD) then exit;
  t0 = cast('NOW' as timestamp);
  while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 30) do t0 = t0;
end^
set term ; ^
commit;
)");
        c.Desconectar();
    }
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TDados dados;
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    PrepararCaixa(dados, 1);
    dados.eSupervisor = true;
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    const TItemPDV::TResultado primeiro = Passar(venda, busca, item, QStringLiteral("10"));
    ASSERT_EQ(primeiro.Desfecho, TItemPDV::TDesfecho::Lancado);
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("CaixaQueSomaNaLinha"), {{QStringLiteral("ARERAV_CAIXA_BANCO"), p.ComoTexto()}});
    ASSERT_TRUE(outro.waitForStarted());
    const Decimal preco = Decimal::DeInteiro(5);
    int escritas = 0;
    for (int i = 0; outro.state() != QProcess::NotRunning; ++i) {
        try {
            if (i % 2 == 0) item.AplicarPrecoNoItem(primeiro.Linha, preco);
            else item.AlterarPrecoDaLinha(primeiro.Linha, preco);
            ++escritas;
        } catch (const std::exception&) {
            // A conflict with the other till's sum: refused whole.
        }
        outro.waitForFinished(3);
    }
    ASSERT_EQ(outro.exitStatus(), QProcess::NormalExit);
    const QString saida = QString::fromUtf8(outro.readAllStandardOutput());
    ASSERT_TRUE(saida.contains(QStringLiteral("VENDA %1 ").arg(venda.Codigo()))) << saida.toStdString();
    const int unidades = saida.section(QStringLiteral("UNIDADES "), 1).section(' ', 0, 0).toInt();
    EXPECT_GT(escritas, 0);
    EXPECT_GT(unidades, 0) << saida.toStdString();
    const QString v = QString::number(venda.Codigo());
    EXPECT_EQ(Valor(p, "select count(*) from VENDAS_DETALHE where FKVENDA = " + v +
                           " and (VALOR_ITEM <> QTD * PRECO or TOTAL <> VALOR_ITEM - coalesce(VDESCONTO, 0))"),
              "0")
        << Valor(p, "select list(QTD || 'x' || PRECO || '=' || VALOR_ITEM || '/' || TOTAL, ' ') from VENDAS_DETALHE where "
                    "FKVENDA = " + v)
               .toStdString();
    EXPECT_EQ(Valor(p, "select cast(sum(QTD) as integer) from VENDAS_DETALHE where FKVENDA = " + v), QString::number(1 + unidades));
    EXPECT_EQ(Valor(p, "select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 10"), QString::number(10000 - 1 - unidades));
    EXPECT_EQ(Valor(p, "select count(*) from VENDAS_MASTER M where CODIGO = " + v +
                           " and TOTAL <> (select sum(TOTAL) from VENDAS_DETALHE where FKVENDA = M.CODIGO)"),
              "0");
    DefinirApresentadorDialogo({});
    dados.Conexao.Desconectar();
}
