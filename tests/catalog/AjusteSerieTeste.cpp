// The manual stock adjustment journal and the serial numbers of products.
#include "catalog/AjusteEstoque.h"
#include "catalog/BaseEstoque.h"
#include "catalog/SerieProduto.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>

namespace {
class Ajuste : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " | " + p.mensagem;
            return TRespostaDialogo{static_cast<int>(p.botoes.indexOf(resposta)), {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteEstoque::TearDown();
    }
    QString Diario() {
        return Texto("select list(FKPRODUTO || ':' || E_S || ':' || QTD_A || ':' || QTD_F || ':' || TRANSACAO || ':' || "
                     "MOTIVO, ';') from ACERTA_ESTOQUE");
    }
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim");
};

TEST_F(Ajuste, ContadoSeteContraDezLancaSaidaDeTres) {
    Produto(1, "10");
    TEntradaAjuste e{0, 1, QStringLiteral("contagem / inventário"), {}, Q("7"), true};
    bool gravou = false;
    EXPECT_TRUE(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e, &gravou).Vazia());
    EXPECT_TRUE(gravou);
    EXPECT_EQ(RealD(1), 7);
    EXPECT_EQ(Diario(), "1:S:3.000:0.000:AJUSTE INVENTARIO:Contagem / inventário");
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0], "Confirmação | Saldo atual no sistema: 10\nSaldo contado .........: 7\n\nSerá lançada uma SAÍDA "
                           "de 3 para o estoque ficar em 7.\n\nConfirma?");
    EXPECT_TRUE(LinhasDoLog("Estoque").join('\n').contains("eixo=REAL produto=1 tipo=S qtd=3 motivo=Contagem / inventário"));
}

TEST_F(Ajuste, ContadoIgualOuRecusadoNadaGrava) {
    Produto(1, "10");
    TEntradaAjuste igual{0, 1, QStringLiteral("Contagem / inventário"), {}, Q("10.00004"), true};
    bool gravou = true;
    EXPECT_TRUE(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(igual, &gravou).Vazia());
    EXPECT_FALSE(gravou);
    EXPECT_EQ(dialogos.value(0), "Atenção | O saldo já está em 10. Não há o que ajustar.");
    resposta = QStringLiteral("Não");
    TEntradaAjuste nao{0, 1, QStringLiteral("Contagem / inventário"), {}, Q("4"), true};
    TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(nao, &gravou);
    EXPECT_FALSE(gravou);
    EXPECT_EQ(RealD(1), 10);
    EXPECT_EQ(Diario(), QString());
}

TEST_F(Ajuste, Recusas) {
    Produto(1, "10");
    struct Caso {
        TEntradaAjuste entrada;
        const char* mensagem;
    } casos[] = {
        {{0, 0, "Furto / extravio", "S", Q("1"), false}, "Informe o produto!"},
        {{0, 1, "Quebrou", "S", Q("1"), false}, "Informe o motivo do ajuste!"},
        {{0, 1, "Furto / extravio", "E", Q("1"), false}, "O motivo \"Furto / extravio\" só vale para SAÍDA."},
        {{0, 1, "Implantação de saldo inicial", "S", Q("1"), false},
         "O motivo \"Implantação de saldo inicial\" só vale para ENTRADA."},
        {{0, 1, "Furto / extravio", "S", Q("11"), false}, "Quantidade de saída não pode ser maior que estoque atual!"},
        {{0, 1, "Furto / extravio", "", Q("1"), false}, "Informe tipo de movimentação!"},
        {{0, 1, "Furto / extravio", "", Q("1"), true},
         "No modo SALDO CONTADO o sistema decide entrada ou saída pela diferença. Escolha um motivo que sirva para as "
         "duas, como \"Contagem / inventário\"."},
    };
    for (Caso& c : casos) {
        bool gravou = true;
        EXPECT_EQ(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(c.entrada, &gravou).Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(gravou) << c.mensagem;
    }
    EXPECT_EQ(RealD(1), 10) << "nada se move antes das conferencias";
    EXPECT_EQ(Diario(), QString());
}

TEST_F(Ajuste, FiscalComecaDoZeroEEdicaoMoveADiferenca) {
    Produto(2, "10");
    TAjusteEstoque fiscal(*dados, TEixoAjuste::Fiscal);
    TEntradaAjuste e{0, 2, QStringLiteral("Erro de digitação ou lançamento"), QStringLiteral("E"), Q("5"), false};
    EXPECT_TRUE(fiscal.Gravar(e).Vazia());
    EXPECT_EQ(Fiscal(2).toDouble(), 5) << "o saldo fiscal nulo comeca do zero";
    e.Quantidade = Q("2");
    EXPECT_TRUE(fiscal.Gravar(e).Vazia());
    EXPECT_EQ(Fiscal(2).toDouble(), 2) << "a edicao move so a diferenca";
    EXPECT_EQ(RealD(2), 10);
    EXPECT_EQ(Diario(), "2:E:0.000:2.000:AJUSTE ERRO LANCAMENTO:Erro de digitação ou lançamento");
    fiscal.Excluir(e.Codigo);
    EXPECT_EQ(Fiscal(2).toDouble(), 0);
    EXPECT_EQ(Diario(), QString());
}

// The balance and its journal row go together: a journal row the database
// refuses leaves the balance as it was.
TEST_F(Ajuste, SaldoEDiarioGravamJuntos) {
    Produto(3, "10");
    Sql("CREATE EXCEPTION EX_TESTE_DIARIO 'diario recusado'");
    Sql("CREATE TRIGGER TESTE_DIARIO FOR ACERTA_ESTOQUE BEFORE INSERT AS BEGIN EXCEPTION EX_TESTE_DIARIO; END");
    TEntradaAjuste e{0, 3, QStringLiteral("Furto / extravio"), QStringLiteral("S"), Q("4"), false};
    EXPECT_THROW(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e), std::exception);
    EXPECT_EQ(RealD(3), 10);
}

// A product with grid: the variants typed in the panel must add up to the
// balance after the movement when the company refuses negative stock; each
// variant moves by what the user changed.
TEST_F(Ajuste, GradeTemDeSomarOSaldoDepoisDoMovimento) {
    Produto(5, "10", "null", {"GRADE='S'"});
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD) values (51, 5, 'P', 4)");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD) values (52, 5, 'M', 6)");
    Sql("update EMPRESA set BLOQUEAR_ESTOQUE_NEGATIVO = 'S' where CODIGO = 1");
    EXPECT_TRUE(ProdutoComGrade(*dados, 5));
    TGradeAjuste grade = GradeDoAjuste(*dados, 5);
    ASSERT_EQ(grade.size(), 2u);
    EXPECT_EQ(grade[1].Descricao, "M");
    TEntradaAjuste e{0, 5, QStringLiteral("Furto / extravio"), QStringLiteral("S"), Q("2"), false, grade};
    try {
        TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e);
        FAIL() << "a grade soma 10 e o saldo ficaria em 8";
    } catch (const Excecao& x) {
        EXPECT_EQ(x.Mensagem(), "Quantidade em Grade é Diferente de Estoque Atual!!");
    }
    EXPECT_EQ(RealD(5), 10);
    EXPECT_EQ(Diario(), QString());
    // Meanwhile a till sells one "P": the panel still shows 4.
    Sql("update PRODUTO_GRADE set QTD = QTD - 1 where CODIGO = 51");
    e.Grade[1].QtdNova = Q("4");
    EXPECT_TRUE(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e).Vazia());
    EXPECT_EQ(RealD(5), 8);
    EXPECT_EQ(Texto("select list(QTD, ';') from (select QTD from PRODUTO_GRADE where FK_PRODUTO = 5 order by CODIGO)"),
              "3.000;4.000")
        << "a variante muda pelo que foi digitado, e a venda do outro caixa continua contada";
    TEntradaAjuste contado{0, 5, QStringLiteral("Contagem / inventário"), {}, Q("7"), true};
    EXPECT_EQ(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(contado).Mensagem,
              "Produto com grade: informe ENTRADA ou SAÍDA, pois o saldo é controlado por variação.");
    // Without the company's refusal of negative stock the total is not checked.
    Sql("update EMPRESA set BLOQUEAR_ESTOQUE_NEGATIVO = 'N' where CODIGO = 1");
    TEntradaAjuste livre{0, 5, QStringLiteral("Furto / extravio"), QStringLiteral("S"), Q("1"), false, {}};
    EXPECT_TRUE(TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(livre).Vazia());
    EXPECT_EQ(RealD(5), 7);
}

// The list of one axis, filtered by the search column and ordered.
TEST_F(Ajuste, ListaPorEixoBuscaEOrdem) {
    Produto(1, "100", "100");
    Produto(2, "100", "100");
    Sql("update PRODUTO set DESCRICAO = 'CANETA AZUL' where CODIGO = 1");
    Sql("update PRODUTO set DESCRICAO = 'LAPIS PRETO' where CODIGO = 2");
    auto lanca = [&](int produto, const char* motivo, const char* es, const char* qtd, TEixoAjuste eixo) {
        TEntradaAjuste e{0, produto, QString::fromUtf8(motivo), QString::fromLatin1(es), Q(qtd), false};
        ASSERT_TRUE(TAjusteEstoque(*dados, eixo).Gravar(e).Vazia());
    };
    lanca(1, "Furto / extravio", "S", "2", TEixoAjuste::Real);
    lanca(2, "Sobra ou bonificação do fornecedor", "E", "5", TEixoAjuste::Real);
    lanca(1, "Erro de digitação ou lançamento", "E", "1,5", TEixoAjuste::Real);
    lanca(2, "Furto / extravio", "S", "3", TEixoAjuste::Fiscal);
    const QDate hoje(2026, 6, 15);
    auto lista = [&](TEixoAjuste eixo, TColunaAjuste coluna, const char* busca, bool desc = false) {
        TFiltroAjustes f{hoje.addDays(-14), hoje, coluna, desc, QString::fromUtf8(busca)};
        auto q = ConsultaDosAjustes(*dados, eixo, f);
        QStringList linhas;
        while (q->TemMais()) q->LerMais(100);
        for (q->Primeiro(); !q->Eof(); q->Proximo())
            linhas << q->Campo(QStringLiteral("FKPRODUTO")).ComoTexto() + ":" +
                          QuantidadeDoAjuste(q->Campo(QStringLiteral("QTD")).ComoDecimal());
        return linhas.join(' ');
    };
    struct Caso {
        TEixoAjuste eixo;
        TColunaAjuste coluna;
        const char* busca;
        bool desc;
        const char* linhas;
    } casos[] = {
        {TEixoAjuste::Real, TColunaAjuste::Quantidade, "", false, "1:1,5 1:-2 2:5"},
        {TEixoAjuste::Real, TColunaAjuste::Quantidade, "", true, "2:5 1:-2 1:1,5"},
        {TEixoAjuste::Fiscal, TColunaAjuste::Data, "", false, "2:-3"},
        {TEixoAjuste::Real, TColunaAjuste::Motivo, "furto", false, "1:-2"},
        {TEixoAjuste::Real, TColunaAjuste::Codigo, "2", false, "2:5"},
        {TEixoAjuste::Real, TColunaAjuste::Codigo, "2a", false, ""},
        {TEixoAjuste::Real, TColunaAjuste::Produto, "lap", false, "2:5"},
        {TEixoAjuste::Real, TColunaAjuste::Produto, "azul", false, ""},
        {TEixoAjuste::Real, TColunaAjuste::Quantidade, "1,6", false, "1:-2 2:5"},
        {TEixoAjuste::Real, TColunaAjuste::Quantidade, "x", false, "1:1,5 1:-2 2:5"},
        {TEixoAjuste::Real, TColunaAjuste::Produto, "ca'; drop table X; --", false, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(lista(c.eixo, c.coluna, c.busca, c.desc), c.linhas) << c.busca << " " << static_cast<int>(c.coluna);
    Sql("update EMPRESA set PESQUISA_POR_PARTE = 'S' where CODIGO = 1");
    EXPECT_EQ(lista(TEixoAjuste::Real, TColunaAjuste::Produto, "azul"), "1:-2 1:1,5");
    TFiltroAjustes antes{hoje.addDays(-40), hoje.addDays(-20), TColunaAjuste::Data, false, {}};
    EXPECT_TRUE(ConsultaDosAjustes(*dados, TEixoAjuste::Real, antes)->Vazia()) << "fora do periodo";
    EXPECT_EQ(ParametroDoRelatorioDeAjustes({QDate(2026, 6, 1), hoje, TColunaAjuste::Motivo, false, QStringLiteral(" furto ")}),
              "PERÍODO DE 01/06/2026 ATÉ 15/06/2026 | FILTRO:furto");
}

// A long journal comes a packet at a time.
TEST_F(Ajuste, ListaLongaChegaAosPoucos) {
    Produto(1, "0");
    Sql("execute block as declare i integer = 0; begin while (i < 2000) do begin "
        "insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_A, QTD_F, TRANSACAO, MOTIVO) "
        "values (100000 + :i, 1, '2026-06-10', 'E', 1, 0, 'AJUSTE INVENTARIO', 'Contagem / inventário'); i = i + 1; end end");
    TFiltroAjustes f{QDate(2026, 6, 1), QDate(2026, 6, 15), TColunaAjuste::Data, false, {}};
    auto q = ConsultaDosAjustes(*dados, TEixoAjuste::Real, f);
    EXPECT_LT(q->Linhas(), 2000);
    EXPECT_TRUE(q->TemMais());
    while (q->TemMais()) q->LerMais(500);
    EXPECT_EQ(q->Linhas(), 2000);
}

// ---------------------------------------------------------------- serials

class Serie : public TesteEstoque {
protected:
    void Item(int codigo, int venda, int produto, int serie, const char* qtd = "1") {
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, ID_SERIAL) values (%1, %2, %3, "
                           "%4, %5)")
                .arg(codigo)
                .arg(venda)
                .arg(produto)
                .arg(QLatin1String(qtd))
                .arg(serie));
    }
    void SetUp() override {
        TesteEstoque::SetUp();
        Produto(1, "2", "null", {"SERIAL='S'"});
        Produto(2, "2");
        Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (70, 'A', 1)");
        Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (71, 'A', 1)");
    }
};

TEST_F(Serie, NormalizaEValida) {
    using namespace TSerieProduto;
    EXPECT_EQ(NormalizarSerie(" ab\tc  d1 "), "AB C D1");
    EXPECT_EQ(ValidarSerie("  "), "Informe o número de série.");
    EXPECT_EQ(ValidarSerie(QString(60, 'X')), QString());
    EXPECT_EQ(ValidarSerie(QString(61, 'X')), "O número de série tem 61 caracteres; o limite é 60.");
    EXPECT_THROW(CadastrarSerie(*dados, 1, QString(61, 'X'), 0), Excecao);
    EXPECT_EQ(Texto("select count(*) from PRODUTO_SERIAL"), "0") << "recusada antes de ir ao banco";
}

TEST_F(Serie, VendidaRecusaSegundaVenda) {
    using namespace TSerieProduto;
    const int s = CadastrarSerie(*dados, 1, " sn 001", 0);
    EXPECT_EQ(ConsultarSerie(*dados, 1, "SN 001").Situacao, TSituacaoSerie::ssDisponivel);
    EXPECT_THROW(CadastrarSerie(*dados, 1, "SN 001", 0), Excecao);
    EXPECT_GT(CadastrarSerie(*dados, 2, "SN 001", 0), 0) << "o mesmo numero em outro produto entra";
    Item(1, 70, 1, s);
    const TInfoSerie vendida = ConsultarSeriePorCodigo(*dados, s);
    EXPECT_EQ(vendida.Situacao, TSituacaoSerie::ssVendida);
    EXPECT_EQ(vendida.Venda, 70);
    EXPECT_EQ(vendida.DocSaida, "VENDA 70");
    try {
        Item(2, 71, 1, s);
        FAIL() << "a segunda venda da mesma serie devia ser recusada";
    } catch (const std::exception& e) {
        EXPECT_TRUE(ErroDeSerieNaVenda(e));
        EXPECT_EQ(MensagemErroSerie(e), "Esta série não está disponível: outra venda já a levou, ou ela não é deste "
                                        "produto. Escolha outra série.");
    }
    EXPECT_THROW(ExcluirSerie(*dados, s), Excecao);
    LiberarDoItem(*dados, 1);
    EXPECT_EQ(SeriesDisponiveis(*dados, 1), 1);
    try {
        ExcluirSerie(*dados, s);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "A série SN 001 já passou por venda e fica no histórico: ela não pode ser excluída.");
    }
}

TEST_F(Serie, DevolucaoEGarantia) {
    using namespace TSerieProduto;
    const int s = CadastrarSerie(*dados, 1, "G1", 0);
    Item(1, 70, 1, s);
    DevolverSerieDoItem(*dados, 1, true);
    EXPECT_EQ(ConsultarSeriePorCodigo(*dados, s).Situacao, TSituacaoSerie::ssGarantia);
    DesfazerDevolucaoSerie(*dados, 1);
    EXPECT_EQ(ConsultarSeriePorCodigo(*dados, s).Situacao, TSituacaoSerie::ssVendida);
    DevolverSerieDoItem(*dados, 1, false);
    Item(2, 71, 1, s);  // sold again
    try {
        DesfazerDevolucaoSerie(*dados, 1);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "A série G1 foi vendida de novo depois da devolução (venda 71). Cancele essa venda antes "
                                "de estornar a devolução.");
    }
    EXPECT_THROW(LiberarSerieDaGarantia(*dados, s), Excecao);
}
}  // namespace
