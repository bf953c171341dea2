// The back-office order without its window: opening and resuming, totals,
// lines with their stock in one write, and the checks before the payment.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/pedido/PedidoVenda.h"

#include "platform/base/Excecao.h"

#include <gtest/gtest.h>

using namespace PedidoVenda;

namespace {
// Fixture of the order tests: Abrir gets an order, Lancar enters products as the screen would, and
// Linhas shows what was stored.
class Pedido : public TesteLojaDoPedido {
protected:
    // Creates an order or resumes the open one of the user in dados->idUsuario, so calling it
    // twice need not give two orders.
    int Abrir() { return VendaExiste(*dados, 1); }
    // "qtd*termo" typed in the product field and entered at the price shown.
    TConferenciaLancamento Lancar(int venda, const QString& campo, const char* preco = nullptr) {
        // "3*7890000000001" splits into quantity 3 and the barcode as the term.
        const TTextoLancamento t = LerTextoLancamento(campo);
        const TProdutoBuscaNFe p = Achar(t.Termo);
        // Without a given price, the one for customer 5 at this quantity is used: 3 units reach
        // the wholesale range and cost 8.00, fewer cost 10.00.
        const Decimal unitario = preco ? D(preco) : PrecoParaQuantidade(*dados, p, 5, t.Quantidade);
        return LancarItem(*dados, venda, p, t.Quantidade, unitario);
    }
    // One text per order, as quantity x price = gross - discount = total, the lines in ITEM order
    // and parted by ";". An order without lines gives an empty text, which the refusal tests rely
    // on.
    QString Linhas(int venda) {
        return Texto(QStringLiteral("select list(QTD || 'x' || PRECO || '=' || VALOR_ITEM || '-' || VDESCONTO || '=' || "
                                    "TOTAL, ';') from (select * from VENDAS_DETALHE where FKVENDA = %1 order by ITEM)")
                         .arg(venda));
    }
};
}  // namespace

TEST_F(Pedido, PrimeiraAberturaCriaXComConsumidorEVendedorPadrao) {
    dados->TerminalCaixa = false;
    const int v = Abrir();
    // TIPO is null outside the till, and in SQL one null would empty the whole joined text, hence
    // the coalesce.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || TELA || '|' || ID_CLIENTE || '|' || FK_VENDEDOR || '|' || "
                                   "coalesce(TIPO, '-') || '|' || TOTAL from VENDAS_MASTER where CODIGO = %1").arg(v)),
              "X|PVENDA|5|2|-|0.00");
    EXPECT_TRUE(FecharPedido(*dados, v, false)) << "fechar logo depois de abrir apaga o pedido vazio";
    EXPECT_EQ(Texto("select count(*) from VENDAS_MASTER"), "0");

    // The user's own seller, 7, now comes before the default 2, and the till marks the order with
    // TIPO 'V'.
    Sql("update USUARIOS set FK_VENDEDOR = 7 where CODIGO = 1");
    dados->TerminalCaixa = true;
    const int w = Abrir();
    EXPECT_EQ(Texto(QStringLiteral("select FK_VENDEDOR || '|' || TIPO from VENDAS_MASTER where CODIGO = %1").arg(w)), "7|V");
    // The last argument tells that the order is being edited: false above deleted the empty order
    // and returned true, while true keeps it and returns false.
    EXPECT_FALSE(FecharPedido(*dados, w, true)) << "em edicao o pedido vazio fica e e retomado";
}

TEST_F(Pedido, RetomaOMaiorPedidoAbertoDoUsuario) {
    const int a = InserirPedido(*dados, 1);
    const int b = InserirPedido(*dados, 1);
    // The higher order gets the older date, so resuming it shows that the code decides and not the
    // date.
    Sql(QStringLiteral("update VENDAS_MASTER set DATA_EMISSAO = '2020-01-01' where CODIGO = %1").arg(b));
    ASSERT_GT(b, a);
    EXPECT_EQ(Abrir(), b);
    EXPECT_NE(Texto(QStringLiteral("select DATA_EMISSAO from VENDAS_MASTER where CODIGO = %1").arg(b)), "2020-01-01")
        << "retomar traz a data para hoje";
    dados->idUsuario = 2;
    EXPECT_NE(Abrir(), b) << "outro usuario nao retoma o pedido de outro";
}

// Runs the screen's exit handlers on an order in memory; nothing is written to the database.
TEST_F(Pedido, DescontoEAcrescimoDaTela) {
    struct Caso {
        const char* nome;
        void (*sair)(TPedido&);
        int orcamento;
        const char *subtotal, *perc, *desc, *pacr, *acr;
        const char *espDesc, *espAcr, *espPacr, *espTotal;
    };
    // First case: 10% of 99.99 is 9.999, rounded to 10.00, leaving 89.99 and clearing the
    // surcharge. Second: an order from a quote keeps its discount of 3, so 99.99 - 3 = 96.99.
    // Third: with a subtotal of 0 the percentage stays 0 instead of being divided by it, and the
    // total is 0 - 2 + 5 = 3.
    for (const Caso& c : {
             Caso{"desconto 10% limpa acrescimo", SairDescontoPercentual, 0, "99.99", "10", "0", "5", "5", "10.00", "0", "0",
                  "89.99"},
             Caso{"de orcamento o desconto nao muda", SairDescontoPercentual, 9, "99.99", "10", "3", "0", "0", "3", "0", "0",
                  "96.99"},
             Caso{"acrescimo R$ 5 sem subtotal", SairAcrescimoValor, 0, "0", "0", "2", "0", "5", "2", "5", "0", "3"},
         }) {
        TPedido p;
        p.Orcamento = c.orcamento;
        p.Subtotal = D(c.subtotal);
        p.Percentual = D(c.perc);
        p.Desconto = D(c.desc);
        p.PercentualAcrescimo = D(c.pacr);
        p.Acrescimo = D(c.acr);
        c.sair(p);
        EXPECT_EQ(p.Desconto, D(c.espDesc)) << c.nome;
        EXPECT_EQ(p.Acrescimo, D(c.espAcr)) << c.nome;
        EXPECT_EQ(p.PercentualAcrescimo, D(c.espPacr)) << c.nome;
        EXPECT_EQ(p.Total, D(c.espTotal)) << c.nome;
    }
    TPedido ruim;
    ruim.Desconto = D("-1");
    EXPECT_EQ(ConferirTotaisDigitados(ruim), QString::fromUtf8("Valor inválido!"));
    // Back to a valid discount, so that the percentage is the only thing left to refuse.
    ruim.Desconto = D("0");
    ruim.Percentual = D("101");
    EXPECT_EQ(ConferirTotaisDigitados(ruim), QString::fromUtf8("Percentual inválido!"));
}

TEST_F(Pedido, QuantidadeAsteriscoCodigoEntraNaFaixaDeAtacadoSemDescontoAutomatico) {
    // The product's DESCONTO is its largest discount in percent, never an
    // amount taken off each unit.
    Sql("update PRODUTO set DESCONTO = 25 where CODIGO = 1");
    const int v = Abrir();
    const TConferenciaLancamento c = Lancar(v, "3*7890000000001");
    ASSERT_TRUE(c.Aceito) << c.Texto.toStdString();
    EXPECT_EQ(Linhas(v), "3.000x8.00=24.00-0.00=24.00");
    EXPECT_EQ(RealD(1), 97);
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL || '|' || TOTAL from VENDAS_MASTER where CODIGO = %1").arg(v)),
              "24.00|24.00");
}

TEST_F(Pedido, RecusasAntesDaLinhaNadaGravam) {
    // Wholesale is switched off so the price stays 100, and a largest discount of 10% puts the
    // lowest accepted price at 90.
    Sql("update PRODUTO set PR_VENDA = 100, PRECO_ATACADO = 0, QTD_ATACADO = 0, DESCONTO = 10 where CODIGO = 1");
    const int v = Abrir();
    struct Caso {
        const char *qtd, *preco, *estoque, *bloqueia, *esperado;
    };
    const QString aceito = QStringLiteral("aceito");
    // The cases stand on both sides of each limit: 9999 passes and 9999.5 doesn't; 2 of 2 in stock
    // pass and 3 don't; 90 is exactly 10% off and passes, 89.99 is just beyond. A stock already
    // below zero has a message of its own.
    for (const Caso& c : {Caso{"9999", "100", "100000", "N", "aceito"},
                          Caso{"9999.5", "100", "100000", "N", "Produto está com a quantidade inválida"},
                          Caso{"0", "100", "100", "N", "Produto está com a quantidade inválida"},
                          Caso{"1", "0", "100", "N", "Produto está com o preço inválido"},
                          Caso{"2", "100", "2", "S", "aceito"},
                          Caso{"3", "100", "2", "S", "Estoque insuficiente!"},
                          Caso{"1", "100", "-1", "S", "Estoque Negativo!"},
                          Caso{"1", "90", "100", "N", "aceito"},
                          Caso{"1", "89.99", "100", "N", "Desconto máximo para este produto é de10%"}}) {
        // Stock, blocking and lines are set again in each round, because an accepted case changes
        // the stock and leaves a line behind.
        Sql(QStringLiteral("update PRODUTO set QTD_ATUAL = %1 where CODIGO = 1").arg(QLatin1String(c.estoque)));
        Sql(QStringLiteral("update EMPRESA set BLOQUEAR_ESTOQUE_NEGATIVO = '%1' where CODIGO = 1").arg(QLatin1String(c.bloqueia)));
        Sql(QStringLiteral("delete from VENDAS_DETALHE"));
        // Looked up after the updates, so the product handed over was read in this round's state.
        const TConferenciaLancamento r = LancarItem(*dados, v, Achar("1"), D(c.qtd), D(c.preco));
        const QString obtido = r.Aceito ? aceito : r.Texto;
        EXPECT_EQ(obtido, QString::fromUtf8(c.esperado)) << c.qtd << " a " << c.preco;
        if (!r.Aceito) EXPECT_EQ(Linhas(v), "") << "recusa nao grava linha";
    }
    Sql("update PRODUTO set SERVICO = 'S', QTD_ATUAL = -5 where CODIGO = 1");
    Sql("update EMPRESA set BLOQUEAR_ESTOQUE_NEGATIVO = 'S' where CODIGO = 1");
    EXPECT_TRUE(LancarItem(*dados, v, Achar("1"), D("1"), D("100")).Aceito) << "servico nunca e recusado por estoque";
}

// Stock goes 100, 98, 97 with the two entries, stays at 97 when the service order line is removed
// and rises to 99 with the other: the single unit is not given back.
TEST_F(Pedido, ExcluirDevolveOEstoqueEZeraOsTotais) {
    const int v = Abrir();
    ASSERT_TRUE(Lancar(v, "2*7890000000001").Aceito);
    ASSERT_TRUE(Lancar(v, "1").Aceito);
    EXPECT_EQ(RealD(1), 97);
    // Given values first, so that the zeros at the end prove that removing the last line clears
    // discount and surcharge too.
    Sql(QStringLiteral("update VENDAS_MASTER set DESCONTO = 1, ACRESCIMO = 2 where CODIGO = %1").arg(v));
    const auto itens = ItensDoPedido(*dados, v);
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens.front().Item, 2) << "mais novo primeiro";
    Sql(QStringLiteral("update VENDAS_DETALHE set OS = 'S' where CODIGO = %1").arg(itens.front().Codigo));
    ExcluirItem(*dados, v, itens.front().Codigo);
    EXPECT_EQ(RealD(1), 97) << "linha de ordem de servico nao devolve estoque";
    ExcluirItem(*dados, v, itens.back().Codigo);
    EXPECT_EQ(RealD(1), 99);
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL || '|' || TOTAL || '|' || ACRESCIMO || '|' || DESCONTO from "
                                   "VENDAS_MASTER where CODIGO = %1").arg(v)),
              "0.00|0.00|0.00|0.00");
}

// The line and its stock are one write: when the stock update fails, neither remains.
TEST_F(Pedido, FalhaNaBaixaDesfazALinha) {
    const int v = Abrir();
    Sql("create exception EX_TESTE_ESTOQUE 'estoque fora do ar'");
    // Fires just when the quantity changes, so other updates of PRODUTO still pass.
    Sql("create trigger TRG_TESTE_ESTOQUE for PRODUTO before update as begin if (new.QTD_ATUAL <> old.QTD_ATUAL) then "
        "exception EX_TESTE_ESTOQUE; end");
    EXPECT_THROW(Lancar(v, "7890000000001"), Excecao);
    EXPECT_EQ(Linhas(v), "") << "a linha sai junto com a baixa que falhou";
    EXPECT_EQ(RealD(1), 100);
}

// Raises the obstacles to payment one at a time on the same order, starting from one that has
// none.
TEST_F(Pedido, ChecagensDoF3) {
    const int v = Abrir();
    ASSERT_TRUE(Lancar(v, "1").Aceito);
    EXPECT_TRUE(ConferirFinalizacao(*dados, v).Vazia());
    EXPECT_EQ(Texto(QStringLiteral("select NOME from VENDAS_MASTER where CODIGO = %1").arg(v)), "CONSUMIDOR FINAL");
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, SITUACAO, FK_VENDA) values (1, 321, '2', "
                       "'T', %1)").arg(v));
    TRecusaPedido r = ConferirFinalizacao(*dados, v);
    EXPECT_EQ(r.Titulo, "Pedido com nota fiscal");
    EXPECT_TRUE(r.Texto.contains(QString::fromUtf8("NFC-e nº 321, série 2"))) << r.Texto.toStdString();
    // The invoice has to go, or its refusal would be the answer to the next check as well.
    Sql("delete from NFCE_MASTER");
    Sql("update VENDAS_PARAMETROS set CLIENTE_PADRAO = null");
    EXPECT_EQ(ConferirFinalizacao(*dados, v).Texto,
              QString::fromUtf8("Vá em configurações e informe o código do cliente Consumidor Final!"));
    // The default customer is still missing here, yet the answer is about the finished sale: that
    // check comes before the customer's.
    Sql(QStringLiteral("update VENDAS_MASTER set SITUACAO = 'F' where CODIGO = %1").arg(v));
    r = ConferirFinalizacao(*dados, v);
    EXPECT_TRUE(r.Erro);
    EXPECT_TRUE(r.Texto.startsWith(QString::fromUtf8("Venda foi finalizada em outra instância do sistema!")));
}

// After payment at the till the order becomes 'F' and an empty one, 'X', is ready. That one can't
// be saved until it has a line, and saving it makes it 'G'.
TEST_F(Pedido, DepoisDoPagamentoNoCaixaFechaEAbreOProximo) {
    dados->TerminalCaixa = true;
    const int v = Abrir();
    ASSERT_TRUE(Lancar(v, "1").Aceito);
    const int proximo = ProximoPedidoAposPagamento(*dados, v, 1);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(v)), "F");
    EXPECT_NE(proximo, v);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(proximo)), "X");
    EXPECT_EQ(ConferirGravacao(*dados, proximo), "Digite os itens!");
    ASSERT_TRUE(Lancar(proximo, "1").Aceito);
    GravarPedido(*dados, proximo);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(proximo)), "G");
}
