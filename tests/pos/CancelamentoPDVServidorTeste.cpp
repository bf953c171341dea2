// Cancelling a sale against a real server on loopback, the link cut while the
// cancellation's commit is being answered: the sale ends cancelled with its
// stock, money and audit done, or still open with all of them intact, never
// half of each.
#include "support/LojaNoServidor.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Script.h"
#include "pos/CancelamentoPDV.h"
#include "pos/ItemPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/VendaPDV.h"
#include "support/Proxy.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
// The cancellation's transaction marks itself when it writes the 'C'; its
// commit then runs slowly and signals through an autonomous write, so the
// test cuts the line right then. With FALHAR 'S' the commit fails on the
// server.
const char* kGatilhos = R"(
create table TESTE_CORTE (ARMADO integer, FALHAR char(1), SINAL integer);
insert into TESTE_CORTE values (0, 'N', 0);
create exception TESTE_COMMIT_RECUSADO 'o servidor recusou o commit';
set term ^ ;
create trigger TESTE_MARCA_CANCELAMENTO for VENDAS_MASTER after update as
begin
  if (new.SITUACAO = 'C') then rdb$set_context('USER_TRANSACTION', 'TESTE_CANCELA', '1');
end^
create trigger TESTE_COMMIT_LENTO on transaction commit as
  declare variable armado integer;
  declare variable falhar char(1);
  declare variable t0 timestamp;
begin
  if (rdb$get_context('USER_TRANSACTION', 'TESTE_CANCELA') is null) then exit;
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

// The parameter says how the commit ends on the server: true makes the server refuse it, false
// lets it go through while its answer is lost.
class CorteNoCommitDoCancelamento : public TesteComPasta, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        // The straight route to the server is kept for the set-up, the watching thread and the
        // final checks, so that a cut hits only the till's own connection.
        direto = CopiaMigradaNoServidor(servidor);
        {
            TConexao c;
            c.Params = direto;
            c.Conectar();
            for (const char* sql :
                 {"update or insert into EMPRESA (CODIGO, RAZAO, BLOQUEAR_ESTOQUE_NEGATIVO) values (1, 'LOJA', 'N') matching (CODIGO)",
                  "update or insert into VENDAS_PARAMETROS (EMPRESA, PREFIXO_BALANCA, MODELO_BALANCA, CLIENTE_PADRAO) values (1, "
                  "'2', 1, 1) matching (EMPRESA)",
                  "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) values (10, 1, "
                  "'CAFE 500G', 1, '2020-01-01', 100, 5)"})
                TConsulta(c, QString::fromLatin1(sql)).Executar();
            // The script leaves ARMADO at 0, so nothing is slowed until the test arms it.
            ExecutarScript(c, kGatilhos);
            c.Desconectar();
        }
        proxy = std::make_unique<TProxyTcp>(servidor.Porta());
        TParametrosConexao viaProxy = direto;
        // The till uses the same parameters with only the port changed, which sends all its
        // traffic through the proxy.
        viaProxy.Definir(QStringLiteral("Port"), QString::number(proxy->Porta()));
        // The recovery is put in place before connecting, and the short wait between attempts
        // keeps the reconnection from slowing the test.
        InstalarRecuperacaoESentinela(dados);
        dados.Ganchos.CriarRecuperacao(dados);
        dados.Conexao.EsperaEntreTentativasMs = 20;
        dados.Conexao.Params = viaProxy;
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        dados.idCaixa = 3;
        dados.Lote = 41;
        dados.TerminalCaixa = true;
        dados.tela = QStringLiteral("PDV");
        DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
        ServicosVizinhos().OferecerDevolucaoPix = [this](int) { ++ofertas; };
    }
    void TearDown() override {
        // The handler set in SetUp holds a pointer to this fixture, so it is replaced before the
        // fixture goes away.
        ServicosVizinhos().OferecerDevolucaoPix = [](int) {};
        DefinirApresentadorDialogo({});
        // The connection runs through the proxy and is closed while the proxy still exists.
        dados.Conexao.Desconectar();
        proxy.reset();
        TesteComPasta::TearDown();
    }
    // Members are destroyed in reverse order, so dados goes before the proxy it uses, and both go
    // before the server.
    TServidorFirebird servidor;
    TParametrosConexao direto;
    std::unique_ptr<TProxyTcp> proxy;
    TDados dados;
    int ofertas = 0;
};
}

TEST_P(CorteNoCommitDoCancelamento, VendaCanceladaComTudoOuAbertaComTudoIntacto) {
    const bool servidorRecusa = GetParam();
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    QString ajustado;
    bool viaEmbalagem = false;
    ASSERT_TRUE(busca.LocalizarProdutoPorEntrada(QStringLiteral("10"), QStringLiteral("10"), ajustado, viaEmbalagem));
    venda.Campos.Produto = ajustado;
    // Two units leave a stock of 98 out of 100, the figure an untouched sale must still show at
    // the end.
    venda.Campos.Qtd = QStringLiteral("2");
    venda.Campos.Preco = QStringLiteral("5");
    ASSERT_EQ(item.InsereItemDosCampos().Desfecho, TItemPDV::TDesfecho::Lancado);
    const int codigo = venda.Codigo();
    ExecutarNoServidor(direto, QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, FKCONTA, EMISSAO, ENTRADA, SAIDA, FKVENDA) values "
                                              "(901, 1, 3, current_date, 10, 0, %1)").arg(codigo));
    // Each marked commit uses up one unit of ARMADO, and the autonomous write keeps that even when
    // the commit fails. With 2, a second attempt would be refused as well; with 1, a repeated
    // commit would run at normal speed.
    ExecutarNoServidor(direto, QStringLiteral("update TESTE_CORTE set ARMADO = %1, FALHAR = '%2'")
                                   .arg(servidorRecusa ? 2 : 1)
                                   .arg(servidorRecusa ? 'S' : 'N'));
    std::atomic<bool> fim{false};
    std::atomic<int> cortes{0};
    std::thread cortador([&] {
        // The watcher has its own direct connection, so it can read the signal while the till's
        // commit is still running and is not hit by its own cut.
        TConexao c;
        c.Params = direto;
        c.Conectar();
        int visto = 0;
        while (!fim) {
            TConsulta q(c, QStringLiteral("select SINAL from TESTE_CORTE"));
            q.Abrir();
            const int sinal = q.Campo(0).ComoInteiro();
            // Remembering the last signal seen gives one cut for each slowed commit, however often
            // the row is polled.
            if (sinal > visto) {
                visto = sinal;
                if (servidorRecusa) {
                    // The commit waits 1000 ms before it is refused, so cutting at once means the
                    // till loses the line before the refusal is raised.
                    proxy->Cortar();
                } else {
                    proxy->Silenciar(true);
                    // 2500 ms is longer than the trigger's 1000 ms: the commit has time to finish
                    // on the server before the line drops, and the till is left without knowing
                    // the outcome.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                    proxy->Cortar();
                    proxy->Silenciar(false);
                }
                ++cortes;
            }
            // Polling every 10 ms is fine enough to land well inside the one-second commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        c.Desconectar();
    });
    bool falhou = false;
    // The exception is held here because the thread must still be joined: destroying a std::thread
    // that is still joinable ends the whole program.
    try {
        CancelarVendaPDV(venda, TAutorizacao(), QStringLiteral("desistiu"));
    } catch (const std::exception&) {
        falhou = true;
    }
    // The flag is read only between rounds, so a cut already under way is completed before join
    // returns.
    fim = true;
    cortador.join();
    // Without at least one cut the checks below would prove nothing about a lost connection.
    EXPECT_GE(cortes.load(), 1);
    // Situation | stock | cash-book rows | audit events | audit copies of lines.
    const QString estado = Valor(direto, QStringLiteral("select V.SITUACAO || '|' || cast(P.QTD_ATUAL as integer) || '|' || (select "
                                                        "count(*) from CAIXA where FKVENDA = V.CODIGO) || '|' || (select count(*) "
                                                        "from AUDITORIA_PDV where EVENTO = 'CANCELA_CUPOM') || '|' || (select "
                                                        "count(*) from AUDITORIA_PDV_ITEM) from VENDAS_MASTER V, PRODUTO P where "
                                                        "V.CODIGO = %1 and P.CODIGO = 10").arg(codigo));
    if (servidorRecusa) {
        EXPECT_TRUE(falhou);
        // Still open, stock at 98, the cash-book row in place and no audit. An offer here would
        // refund a sale that still stands.
        EXPECT_EQ(estado, "X|98|1|0|0");
        EXPECT_EQ(ofertas, 0);
    } else {
        EXPECT_FALSE(falhou);
        // Cancelled, the two units back in stock (98 + 2 = 100), the cash-book row gone, and one
        // audit event with one copied line. A cancellation applied twice would show in the stock
        // or in the audit counts.
        EXPECT_EQ(estado, "C|100|0|1|1");
        EXPECT_EQ(ofertas, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, CorteNoCommitDoCancelamento, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ServidorNaoFicou" : "ServidorFicou"; });
