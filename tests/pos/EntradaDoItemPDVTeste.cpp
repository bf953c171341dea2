// What an entry at the till sells: a scale label what it says, a package at
// its own price, the sale customer's price table at item entry; and what the
// till refuses of a line: a quantity that rounds to nothing, a note longer
// than its column (cut, the cashier told), deleting a line of a sale with an
// NFC-e. A service order's line gives no stock back; the line's text carries
// its size/colour and its note.
#include "BaseCaixa.h"
#include "catalog/PrecoVenda.h"
#include "pos/ConsultasPDV.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* v) { return *Decimal::Ler(QString::fromLatin1(v)); }

class EntradaDoItem : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        LimparCacheTabelaPreco();
        Produto(10, "5.00", "100", {"CODBARRA='7891000100103'"});
        venda->VendaExiste();
        ASSERT_GT(venda->Codigo(), 0);
    }
    void TearDown() override {
        LimparCacheTabelaPreco();
        TesteCaixa::TearDown();
    }
    // The entry as the till's product field takes it: the look-up, the values
    // the fields show for it, then the insertion with those fields.
    TItemPDV::TResultado Entrar(const QString& texto, const QString& qtdCampo = QStringLiteral("1")) {
        const int estrela = texto.indexOf('*');
        const QString entrada = estrela >= 0 ? texto.mid(estrela + 1) : texto;
        QString ajustado;
        bool viaEmbalagem = false;
        if (!busca->LocalizarProdutoPorEntrada(entrada, texto, ajustado, viaEmbalagem)) return {};
        const std::optional<TValoresItem> v = busca->ValoresDaEntrada(ajustado, D(qtdCampo.toLatin1().constData()), true);
        if (!v) return {};
        item->FTotalEtiquetaPreco = v->TotalEtiquetaPreco;
        venda->Campos.Produto = ajustado;
        venda->Campos.Qtd = v->Qtd.ParaTexto();
        venda->Campos.Preco = v->Preco.ParaTexto();
        venda->Campos.Total = v->Total.ParaTexto();
        return item->InsereItemDosCampos();
    }
    QString Linhas() {
        return Texto(QStringLiteral("select list(ID_PRODUTO || ' ' || QTD || ' ' || PRECO || ' ' || VALOR_ITEM, ' ; ') from "
                                    "(select * from VENDAS_DETALHE where FKVENDA = %1 order by ITEM)")
                         .arg(venda->Codigo()));
    }
    void TabelaDoCliente(int cliente, const char* modo, const char* acrescimo) {
        Sql("update EMPRESA set TABELA_PRECO = 'S' where CODIGO = 1");
        Sql(QStringLiteral("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (1, "
                           "'CLIENTES', 1, 'S', %1, '%2')")
                .arg(QLatin1String(acrescimo), QLatin1String(modo)));
        Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, "
                           "CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, "
                           "TABELA_PRECO_PESSOA) values (1, %1, 'FISICA', '', '', 'CLIENTE COM TABELA', 'CLIENTE', 'RUA A', "
                           "'1', 'CENTRO', 3550308, 'SAO PAULO', 'SP', '01001000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', "
                           "'N', 'S', 1)")
                .arg(cliente));
        LimparCacheTabelaPreco();
    }
};
}

// Weight labels (models 1, 2, 4) sell the weight at the price in force, a
// price label (model 3) its printed total; the prefix of 7 characters puts the
// value right after it.
TEST_F(EntradaDoItem, EtiquetaDaBalancaVendeOQueDiz) {
    Produto(40, "39.90", "50", {"PREFIXO_BALANCA='2000400'", "UNIDADE='KG'"});
    Produto(41, "4.00", "50", {"PREFIXO_BALANCA='2000410'", "UNIDADE='UN'"});
    const struct {
        int modelo;
        const char* etiqueta;
        const char* linha;
    } casos[] = {
        {1, "2000400007505", "40 0.750 39.90 29.92"},   // 29.925: NBR 5891 keeps the even cent
        {4, "2000400012504", "40 1.250 39.90 49.88"},   // 49.875 → 49.88
        {2, "2000410000037", "41 3.000 4.00 12.00"},    // a unit product: the label counts units
        {3, "2000400015007", "40 0.376 39.90 15.00"},   // 15.00 ÷ 39.90 = 0.3759…: the label's total stays
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("update VENDAS_PARAMETROS set MODELO_BALANCA = %1 where EMPRESA = 1").arg(c.modelo));
        busca = std::make_unique<TBuscaProdutoPDV>(*dados, 1);  // the scale settings are read once per till
        item = std::make_unique<TItemPDV>(*venda, *busca);
        Sql(QStringLiteral("delete from VENDAS_DETALHE where FKVENDA = %1").arg(venda->Codigo()));
        EXPECT_EQ(Entrar(QLatin1String(c.etiqueta)).Desfecho, TItemPDV::TDesfecho::Lancado) << c.etiqueta;
        EXPECT_EQ(Linhas(), QLatin1String(c.linha)) << "modelo " << c.modelo;
    }
    // Model 0 (no scale configured): the fields stay as they are.
    Sql("update VENDAS_PARAMETROS set MODELO_BALANCA = 0 where EMPRESA = 1");
    busca = std::make_unique<TBuscaProdutoPDV>(*dados, 1);
    item = std::make_unique<TItemPDV>(*venda, *busca);
    QString ajustado;
    bool via = false;
    ASSERT_TRUE(busca->LocalizarProdutoPorEntrada("2000400007505", "2000400007505", ajustado, via));
    EXPECT_FALSE(busca->ValoresDaEntrada(ajustado, D("1"), true).has_value());
}

// A package sells at its own price per unit, and the line's unit price agrees
// with its value, whatever the product's own price.
TEST_F(EntradaDoItem, EmbalagemGravaOPrecoUnitarioDaEmbalagem) {
    Produto(55, "3.00", "500");
    Sql("insert into EMBALAGEM (CODIGO, AUXILIAR, FK_CODPRO, QUANTIDADE, EAN_TRIBUTAVEL, ATIVO, PRECO) values (1, 'CX8', 55, "
        "8, 'N', 'S', 20.00)");
    EXPECT_EQ(Entrar("2*CX8").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Linhas(), "55 16.000 2.50 40.00");
    // Even when the price field still shows the product's own price.
    bool viaEmbalagem = false;
    ASSERT_TRUE(busca->LocalizarProdutoPorEntrada("CX8", "CX8", venda->Campos.Produto, viaEmbalagem));
    venda->Campos.Qtd = "8";
    venda->Campos.Preco = "3,00";
    EXPECT_EQ(item->InsereItemDosCampos().Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Linhas(), "55 16.000 2.50 40.00 ; 55 8.000 2.50 20.00");
}

// The customer's table prices the next item at entry, wins over the wholesale
// band when the band is re-checked, and leaves products it does not price
// (and a scale product's band) alone. The line keeps the list price it was
// entered at, so re-pricing again changes nothing.
TEST_F(EntradaDoItem, TabelaDoClienteValeNaEntradaENaFaixaDeAtacado) {
    TabelaDoCliente(50, "F", "0");
    Produto(20, "10.00", "100", {"PRECO_ATACADO=8", "QTD_ATACADO=3"});
    Produto(21, "10.00", "100", {"PRECO_ATACADO=1", "QTD_ATACADO=1", "PREFIXO_BALANCA='2000210'", "UNIDADE='KG'"});
    Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) values (1, 1, "
        "10, 4.00, 0, 1)");
    Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) values (2, 1, "
        "20, 9.50, 0, 1)");
    EXPECT_EQ(Entrar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(venda->VincularCliente(50, "CLIENTE COM TABELA"), 1);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / 1 item foi reprecificado pela tabela de preco do cliente."));
    EXPECT_EQ(Entrar("7891000100103").Desfecho, TItemPDV::TDesfecho::Somado) << "the table's price: sums into the line";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Entrar("20").Desfecho, i == 0 ? TItemPDV::TDesfecho::Lancado : TItemPDV::TDesfecho::Somado);
    EXPECT_EQ(Entrar("2000210012504").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Linhas(), "10 2.000 4.00 8.00 ; 20 3.000 9.50 28.50 ; 21 1.250 10.00 12.50");
    EXPECT_EQ(Texto(QStringLiteral("select list(PR_VENDA, ' ') from (select * from VENDAS_DETALHE where FKVENDA = %1 order "
                                   "by ITEM)")
                        .arg(venda->Codigo())),
              "5.00 10.00 10.00");
    dialogos.clear();
    EXPECT_EQ(venda->VincularCliente(50, "CLIENTE COM TABELA"), 0);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL from VENDAS_MASTER where CODIGO = %1").arg(venda->Codigo())), "49.00");
}

// The line keeps three decimals: a quantity that rounds to nothing is refused
// like 0, and stock moves by exactly what the line stores.
TEST_F(EntradaDoItem, QuantidadeQueArredondaAZeroERecusadaEOEstoqueSegueALinha) {
    EXPECT_EQ(Entrar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    for (const char* q : {"0,0001", "0,0004"}) {
        EXPECT_EQ(Entrar("10", QLatin1String(q)).Desfecho, TItemPDV::TDesfecho::Abortado) << q;
        EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Produto está com a quantidade inválida"));
    }
    EXPECT_EQ(Entrar("10", "0,0006").Desfecho, TItemPDV::TDesfecho::Somado);
    EXPECT_EQ(Linhas(), "10 1.001 5.00 5.00");
    EXPECT_EQ(Texto("select cast(P.QTD_ATUAL + D.QTD as numeric(18, 4)) from PRODUTO P join VENDAS_DETALHE D on "
                    "D.ID_PRODUTO = P.CODIGO where P.CODIGO = 10"),
              "100.0000");
}

// A note longer than the line's column goes in cut to it, and the cashier is
// told what was left out.
TEST_F(EntradaDoItem, ObservacaoLongaEntraCortadaEOCaixaESabe) {
    venda = std::make_unique<TVendaPDV>(*dados, TAbaPDV::Mesas);
    item = std::make_unique<TItemPDV>(*venda, *busca);
    venda->VendaExiste();
    const QString nota = QString(140, QLatin1Char('A')) + QStringLiteral("BBBBBBBBBB") + QStringLiteral("CORTADO");
    ASSERT_TRUE(busca->CarregarProdutoPorCodigo(10));
    venda->Campos.Qtd = "1";
    venda->Campos.Preco = "5,00";
    EXPECT_EQ(item->InsereItem("10", nota, D("5.00"), D("1"), D("5.00")).Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Texto(QStringLiteral("select OBSERVACAO from VENDAS_DETALHE where FKVENDA = %1").arg(venda->Codigo())),
              nota.left(150));
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Observação do item / A observação tem 157 caracteres e o item guarda até "
                                                 "150: ela entrou cortada, sem o final \"CORTADO\"."));
}

// Deleting a line: refused, with the line and stock as they were, once the
// sale has an NFC-e; a service order's line gives no stock back.
TEST_F(EntradaDoItem, ExcluirItemRecusadoComNFCeEItemDaOSNaoDevolveEstoque) {
    ASSERT_EQ(Entrar("10", "2").Desfecho, TItemPDV::TDesfecho::Lancado);
    const int linha = Valor(QStringLiteral("select CODIGO from VENDAS_DETALHE where FKVENDA = %1").arg(venda->Codigo())).toInt();
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, NUMERO, SERIE, SITUACAO, FKEMPRESA) values (1, %1, 321, "
                       "'1', 'T', 1)")
            .arg(venda->Codigo()));
    try {
        item->ExcluirItem(linha, TAutorizacao(), "engano");
        ADD_FAILURE() << "a venda tem NFC-e";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Operação não permitida, Já existe NFC-e gerada para esta venda!\r\nNFC-e "
                                                  "número321"));
    }
    EXPECT_EQ(LinhasDaVenda(), 1);
    EXPECT_DOUBLE_EQ(Saldo(10), 98);
    // A note that never went out (rejected) does not hold the line.
    Sql("update NFCE_MASTER set SITUACAO = 'R' where CODIGO = 1");
    Sql(QStringLiteral("update VENDAS_DETALHE set OS = 'S' where CODIGO = %1").arg(linha));
    EXPECT_TRUE(item->ExcluirItem(linha, TAutorizacao(), "veio da OS"));
    EXPECT_EQ(LinhasDaVenda(), 0);
    EXPECT_DOUBLE_EQ(Saldo(10), 98) << "a OS ja tinha baixado o estoque";
}

// The item grid's text: the description, the size/colour row and the note.
TEST_F(EntradaDoItem, TextoDaLinhaTrazGradeEObservacao) {
    Produto(60, "40", "10", {"GRADE='S'"});
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD, PRECO) values (601, 60, 'M', 'AZUL', 4, 40)");
    const QString longa = QString(130, QLatin1Char('X'));
    const QString linha = QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, "
                                         "VALOR_ITEM, TOTAL, FK_GRADE, OBSERVACAO, SITUACAO) values (%1, %2, %3, %4, 1, 1, 1, "
                                         "1, %5, %6, 'X')");
    const int v = venda->Codigo();
    Sql(linha.arg(9001).arg(v).arg(60).arg(1).arg(601).arg("'SEM BARRA'"));
    Sql(linha.arg(9002).arg(v).arg(60).arg(2).arg(601).arg("null"));
    Sql(linha.arg(9003).arg(v).arg(10).arg(3).arg(0).arg("'" + longa + "'"));
    TConsulta q(dados->Conexao);
    PrepararItensDaVenda(*dados, venda->Codigo(), q);
    q.Abrir();
    QStringList textos;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) textos << q.Campo(QStringLiteral("DESCRICAO_OBS")).ComoTexto();
    EXPECT_EQ(textos, (QStringList{QString::fromUtf8("PRODUTO 60 - M AZUL  ·  SEM BARRA"), "PRODUTO 60 - M AZUL",
                                   QString::fromUtf8("PRODUTO 10  ·  ") + longa.left(120)}));
}

// The parser's summary beside the look-up says which kind of label the scale
// settings make of an entry: the weight, or the price with model 3.
TEST_F(EntradaDoItem, LeituraDoParserDizOTipoDeEtiquetaDaBalanca) {
    for (const int modelo : {1, 3}) {
        Sql(QStringLiteral("update VENDAS_PARAMETROS set MODELO_BALANCA = %1 where EMPRESA = 1").arg(modelo));
        TBuscaProdutoPDV b(*dados, 1);
        const QString leitura = b.LeituraSombra("2000400007505", "2000400007505");
        EXPECT_TRUE(leitura.contains(modelo == 3 ? "modo=PRECO" : "modo=PESO")) << leitura.toStdString();
        EXPECT_TRUE(leitura.contains(modelo == 3 ? "valor=7.50 (R$)" : "valor=0.750 kg")) << leitura.toStdString();
    }
}

// Identifying a customer whose table prices two lines already keyed says so
// in the plural.
TEST_F(EntradaDoItem, ClienteQueReprecificaDuasLinhasDizQuantas) {
    TabelaDoCliente(50, "F", "0");
    Produto(20, "10.00", "100");
    Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) values (1, 1, "
        "10, 4.00, 0, 1)");
    Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) values (2, 1, "
        "20, 9.50, 0, 1)");
    ASSERT_EQ(Entrar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    ASSERT_EQ(Entrar("20").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(venda->VincularCliente(50, "CLIENTE COM TABELA"), 2);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / 2 itens foram reprecificados pela tabela de preco do cliente."));
}

// A line holds up to 999999: a price typed with too many digits, units
// summed past it or a new price of the line are refused with the line's
// message, and neither the sale nor the stock move.
TEST_F(EntradaDoItem, ValorDaLinhaAcimaDoPermitidoERecusadoSemGravar) {
    Sql("update EMPRESA set ALTERA_PRECO_ITEM_PDV = 'N' where CODIGO = 1");
    Produto(30, "500.00", "5000");
    auto recusa = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return QString();
    };
    auto novaLinha = [&](const char* preco, const char* qtd) {
        return recusa([&] {
            ASSERT_TRUE(busca->CarregarProdutoPorCodigo(10));
            venda->Campos.Qtd = QLatin1String(qtd);
            item->InsereItem("10", QString(), D(preco), D(qtd), Decimal());
        });
    };
    const QString mensagem = QStringLiteral("Valor maior que o permitido!!");
    EXPECT_EQ(novaLinha("1000000.00", "1"), mensagem);
    EXPECT_EQ(novaLinha("900000000000000", "9999"), mensagem) << "sem o texto do estouro";
    EXPECT_EQ(novaLinha("999999.00", "1"), QString());
    const QString depois = Linhas();
    EXPECT_EQ(depois, "10 1.000 999999.00 999999.00");
    // Units summed into a line: 1000 and 1000 more at 500.00.
    EXPECT_EQ(Entrar("30", "1000").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(recusa([&] { Entrar("30", "1000"); }), mensagem);
    const int linha =
        Valor(QStringLiteral("select CODIGO from VENDAS_DETALHE where FKVENDA = %1 and ID_PRODUTO = 30").arg(venda->Codigo())).toInt();
    EXPECT_EQ(recusa([&] { item->AlterarPrecoDaLinha(linha, D("1000.01"), TAutorizacao()); }), mensagem);
    EXPECT_EQ(Linhas(), depois + " ; 30 1000.000 500.00 500000.00");
    EXPECT_EQ(Texto("select list(QTD_ATUAL, ' ') from (select QTD_ATUAL from PRODUTO where CODIGO in (10, 30) order by CODIGO)"),
              "99.000000 4000.000000");
    EXPECT_EQ(Texto(QStringLiteral("select TOTAL from VENDAS_MASTER where CODIGO = %1").arg(venda->Codigo())), "1499999.00");
}
