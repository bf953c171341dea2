// Two computers on one real Firebird server on loopback: the last unit put
// into two orders at once, a till taking a quote while the back office
// reopens it, and a quote cancelled while another computer types a line into
// it. Each time one wins and nothing is doubled.
#include "sales/orcamento/ListaOrcamentos.h"
#include "sales/orcamento/Orcamento.h"
#include "sales/pedido/PedidoVenda.h"
#include "support/OutroComputador.h"

#include "fiscal/nfe/LancamentoRapidoNFe.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <gtest/gtest.h>

namespace {
// The shop on the server: negative stock blocked, product 1 with one unit.
TParametrosConexao LojaNoServidor(TServidorFirebird& motor) {
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const char* sql :
         {"update or insert into EMPRESA (CODIGO, RAZAO, BLOQUEAR_ESTOQUE_NEGATIVO, CHECA_ESTOQUE_FISCAL) values (1, 'LOJA', "
          "'S', 'S') matching (CODIGO)",
          "update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 5) matching (EMPRESA)",
          "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, ATIVO) values "
          "(1, 1, 'ULTIMA', 1, '2020-01-01', 1, 10, 'S')",
          "insert into ORCAMENTO (CODIGO, SITUACAO, DATA, TOTAL, FKEMPRESA) values (7, 'F', '2026-06-10', 0, 1)"})
        ExecutarNoServidor(p, QLatin1String(sql));
    return p;
}

TProdutoBuscaNFe Ultima(TDados& d) {
    return PesquisarPorCodigo(d, 1, LerConfigLancamentoNFe(d, 1), QStringLiteral("1")).front();
}
}  // namespace

// The other computer: its own order, the same last unit.
FILHO_DE_TESTE(OutroPedidoUltimaUnidade) {
    TDados d;
    ConectarOutroComputador(d);
    const int venda = PedidoVenda::VendaExiste(d, 1);
    try {
        const TConferenciaLancamento c = PedidoVenda::LancarItem(d, venda, Ultima(d), Decimal(1, 0), Decimal(10, 0));
        ImprimirResultado(c.Aceito ? QStringLiteral("LANCADO") : c.Texto);
    } catch (const std::exception& e) {
        ImprimirResultado(QStringLiteral("ERRO ") + QString::fromUtf8(e.what()));
    }
    return 0;
}

TEST(DoisComputadores, UltimaUnidadeEmDoisPedidosSoUmLeva) {
    TServidorFirebird motor;
    const TParametrosConexao p = LojaNoServidor(motor);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    const int venda = PedidoVenda::VendaExiste(d, 1);
    QProcess outro;
    // With the balance locked by this order, the other computer tries its own.
    const TConferenciaLancamento c = PedidoVenda::LancarItem(d, venda, Ultima(d), Decimal(1, 0), Decimal(10, 0), [&] {
        IniciarOutroComputador(outro, QStringLiteral("OutroPedidoUltimaUnidade"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(c.Aceito) << c.Texto.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Estoque insuficiente!"))) << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1")), "0");
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from VENDAS_DETALHE")), "1");
}

// The till's claim of the quote ('F' to 'I'), as the counter's import makes it.
FILHO_DE_TESTE(CaixaTomaOrcamento) {
    TDados d;
    ConectarOutroComputador(d);
    int linhas = 0;
    try {
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta c(d.Conexao, QStringLiteral("update ORCAMENTO set SITUACAO = 'I' where CODIGO = 7 and SITUACAO = 'F'"),
                        &tr);
            c.Executar();
            linhas = c.RegistrosAfetados();
        });
        ImprimirResultado(linhas > 0 ? QStringLiteral("TOMADO") : QStringLiteral("INDISPONIVEL"));
    } catch (const std::exception& e) {
        ImprimirResultado(QStringLiteral("ERRO ") + QString::fromUtf8(e.what()));
    }
    return 0;
}

TEST(DoisComputadores, CaixaTomaOOrcamentoEnquantoARetaguardaReabreUmVence) {
    TServidorFirebird motor;
    const TParametrosConexao p = LojaNoServidor(motor);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    ListaOrcamentos::TResultado r;
    // The reopen holds the quote's row while the till tries to take it.
    d.GravarAtomico(QStringLiteral("teste"), [&] {
        r = ListaOrcamentos::Reabrir(d, 7, QStringLiteral("F"));
        IniciarOutroComputador(outro, QStringLiteral("CaixaTomaOrcamento"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(r.Feito) << r.Texto.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO INDISPONIVEL"))) << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO from ORCAMENTO where CODIGO = 7")), "A");

    // And the other way round: the till took it first, the reopen is refused.
    ExecutarNoServidor(p, QStringLiteral("update ORCAMENTO set SITUACAO = 'I' where CODIGO = 7"));
    r = ListaOrcamentos::Reabrir(d, 7, QStringLiteral("F"));
    EXPECT_FALSE(r.Feito);
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO from ORCAMENTO where CODIGO = 7")), "I");
}

// The other computer's quote editor: a line typed into quote 7.
FILHO_DE_TESTE(LinhaNoOrcamento) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        Orcamento::TLinhaOrcamento l = Orcamento::LinhaNova();
        l.Produto = 1;
        l.Descricao = QStringLiteral("ULTIMA");
        l.Preco = Decimal(10, 0);
        Orcamento::GravarLinha(d, 7, l);
        ImprimirResultado(QStringLiteral("GRAVADA"));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

TEST(DoisComputadores, OrcamentoCanceladoEnquantoOutroLancaUmaLinhaNadaEntra) {
    TServidorFirebird motor;
    const TParametrosConexao p = LojaNoServidor(motor);
    ExecutarNoServidor(p, QStringLiteral("update ORCAMENTO set SITUACAO = 'A' where CODIGO = 7"));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    ListaOrcamentos::TResultado r;
    // The cancel holds the quote's row while the other editor writes its line.
    d.GravarAtomico(QStringLiteral("teste"), [&] {
        r = ListaOrcamentos::Cancelar(d, 7, QStringLiteral("A"));
        IniciarOutroComputador(outro, QStringLiteral("LinhaNoOrcamento"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(r.Feito) << r.Texto.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO ") + Orcamento::kCancelado)) << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO || '|' || coalesce(SUBTOTAL, 0) from ORCAMENTO where CODIGO = 7")), "C|0.00");
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from ORCAMENTO_ITEM")), "0");

    // And the other way round: the line written first stays, the cancel after it is done.
    ExecutarNoServidor(p, QStringLiteral("update ORCAMENTO set SITUACAO = 'A' where CODIGO = 7"));
    QProcess segundo;
    d.GravarAtomico(QStringLiteral("teste"), [&] {
        Orcamento::TLinhaOrcamento l = Orcamento::LinhaNova();
        l.Produto = 1;
        l.Descricao = QStringLiteral("ULTIMA");
        Orcamento::GravarLinha(d, 7, l);
        IniciarOutroComputador(segundo, QStringLiteral("CancelaOrcamento"), p);
    });
    EXPECT_TRUE(SaidaDoOutroComputador(segundo).contains(QStringLiteral("RESULTADO CANCELADO")));
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO from ORCAMENTO where CODIGO = 7")), "C");
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from ORCAMENTO_ITEM")), "1");
}

// Two computers typing a line into the same quote at once: the second waits
// for the first and its line takes the next number, never the same one.
TEST(DoisComputadores, LinhasDeDuasEstacoesNoMesmoOrcamentoTemNumerosDiferentes) {
    TServidorFirebird motor;
    const TParametrosConexao p = LojaNoServidor(motor);
    ExecutarNoServidor(p, QStringLiteral("update ORCAMENTO set SITUACAO = 'A' where CODIGO = 7"));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    d.GravarAtomico(QStringLiteral("teste"), [&] {
        Orcamento::TLinhaOrcamento l = Orcamento::LinhaNova();
        l.Produto = 1;
        l.Descricao = QStringLiteral("ULTIMA");
        Orcamento::GravarLinha(d, 7, l);
        IniciarOutroComputador(outro, QStringLiteral("LinhaNoOrcamento"), p);
    });
    EXPECT_TRUE(SaidaDoOutroComputador(outro).contains(QStringLiteral("RESULTADO GRAVADA")));
    EXPECT_EQ(Valor(p, QStringLiteral("select list(ITEM, ',') from (select ITEM from ORCAMENTO_ITEM order by ITEM)")), "1,2");
    EXPECT_EQ(Valor(p, QStringLiteral("select SUBTOTAL from ORCAMENTO where CODIGO = 7")), "10.00");
}

// The other computer's quote list: cancel of quote 7, read open.
FILHO_DE_TESTE(CancelaOrcamento) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        const ListaOrcamentos::TResultado r = ListaOrcamentos::Cancelar(d, 7, QStringLiteral("A"));
        ImprimirResultado(r.Feito ? QStringLiteral("CANCELADO") : r.Texto);
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}
