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
