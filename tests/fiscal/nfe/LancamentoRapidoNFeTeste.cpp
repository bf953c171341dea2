// The NF-e editor's quick entry without its window: the box's syntax, the
// searches, the price for a quantity and every refusal before a line goes in.
#include "fiscal/nfe/LojaNFe.h"
#include "fiscal/nfe/LancamentoRapidoNFe.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>

namespace {
class LancamentoRapido : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        Sql("update PRODUTO set DESCRICAO = 'COLA LATA', REFERENCIA = 'REF-COLA', ATIVO = 'S' where CODIGO = 1");
        Sql("update PRODUTO set DESCRICAO = 'AGUA MINERAL', ATIVO = 'S' where CODIGO = 2");
        Sql("update EMPRESA set PESQUISA_POR_PARTE = 'N', CHECA_ESTOQUE_FISCAL = 'S', BLOQUEAR_ESTOQUE_NEGATIVO = 'N', "
            "DESCONTO_PROD_PROMO = 'N' where CODIGO = 1");
    }
    TConfigLancamentoNFe Config() { return LerConfigLancamentoNFe(*dados, 1); }
    TProdutoBuscaNFe Achar(const QString& codigo) {
        const auto achados = PesquisarPorCodigo(*dados, 1, Config(), codigo);
        EXPECT_EQ(achados.size(), 1u) << codigo.toStdString();
        return achados.empty() ? TProdutoBuscaNFe{} : achados.front();
    }
    QString Conferir(const QString& codigo, const char* qtd, const char* preco) {
        const TConferenciaLancamento c =
            ConferirLancamentoRapido(*dados, Config(), Achar(codigo), 5, Dec(qtd), Dec(preco), false);
        if (c.Aceito) return QStringLiteral("aceito");
        return (c.Limpar ? QStringLiteral("limpa: ") : QString()) + c.Texto;
    }
};
} // namespace

TEST(TextoLancamento, QuantidadeAntesDoAsterisco) {
    struct Caso {
        const char* caixa;
        const char* termo;
        const char* qtd;
        bool comQuantidade;
    };
    for (const Caso& c : {Caso{"3*cola", "cola", "3", true}, Caso{"cola", "cola", "1", false},
                          Caso{"*cola", "cola", "1", true}, Caso{" 2,5 * agua ", "agua", "2.5", true},
                          Caso{"x*cola", "cola", "1", true}, Caso{"7890000000001", "7890000000001", "1", false}}) {
        const TTextoLancamento t = LerTextoLancamento(QString::fromUtf8(c.caixa));
        EXPECT_EQ(t.Termo, QString::fromUtf8(c.termo)) << c.caixa;
        EXPECT_EQ(t.Quantidade, Dec(c.qtd)) << c.caixa;
        EXPECT_EQ(t.ComQuantidade, c.comQuantidade) << c.caixa;
    }
}

TEST_F(LancamentoRapido, BuscaPorDescricaoSegueAPesquisaPorParteESoAtivos) {
    auto descricoes = [&](const QString& termo) {
        QStringList r;
        for (const TProdutoBuscaNFe& p : PesquisarPorDescricao(*dados, 1, Config(), termo)) r << p.DESCRICAO;
        return r.join(',');
    };
    EXPECT_EQ(descricoes("COLA"), "COLA LATA");
    EXPECT_EQ(descricoes("OLA"), "");
    EXPECT_EQ(descricoes("REF-CO"), "COLA LATA") << "o inicio da referencia tambem acha";
    Sql("update EMPRESA set PESQUISA_POR_PARTE = 'S' where CODIGO = 1");
    EXPECT_EQ(descricoes("OLA"), "COLA LATA");
    EXPECT_EQ(descricoes("A"), "AGUA MINERAL,COLA LATA") << "em ordem de descricao";
    Sql("update PRODUTO set ATIVO = 'N' where CODIGO = 1");
    EXPECT_EQ(descricoes("OLA"), "") << "produto inativo nunca aparece";
    Sql("update EMPRESA set CHECA_ESTOQUE_FISCAL = 'N' where CODIGO = 1");
    Sql("update PRODUTO set QTD_ATUAL = 0 where CODIGO = 2");
    EXPECT_EQ(descricoes("AGUA"), "") << "sem conferir o estoque fiscal, so produtos com estoque";
}

TEST_F(LancamentoRapido, BuscaPorCodigoBarraReferenciaOuCodigo) {
    for (const char* termo : {"7890000000001", "1", "REF-COLA"})
        EXPECT_EQ(Achar(QString::fromLatin1(termo)).CODIGO, 1) << termo;
    EXPECT_TRUE(PesquisarPorCodigo(*dados, 1, Config(), "999999").empty());
    EXPECT_TRUE(PesquisarPorCodigo(*dados, 2, Config(), "1").empty()) << "so os produtos da empresa da nota";
}

TEST_F(LancamentoRapido, PrecoDoAtacadoPelaQuantidadeEDaTabelaDoCliente) {
    Sql("update PRODUTO set PRECO_ATACADO = 8, QTD_ATACADO = 2 where CODIGO = 1");
    const TProdutoBuscaNFe p = Achar("1");
    EXPECT_EQ(PrecoParaQuantidade(*dados, p, 0, Dec("1")), Dec("10"));
    EXPECT_EQ(PrecoParaQuantidade(*dados, p, 0, Dec("2")), Dec("8"));
    std::vector<TProdutoBuscaNFe> linhas{p};
    CalcularPrecoVirtual(*dados, linhas, 0, Dec("3"));
    EXPECT_EQ(linhas[0].VIRTUAL_PRECO, Dec("8"));
    EXPECT_EQ(TotalDoLancamento(Dec("3"), Dec("3.335")), Dec("10.00")) << "10.005 arredonda para o par";
}

TEST_F(LancamentoRapido, RecusasAntesDaLinha) {
    Sql("update PRODUTO set PR_VENDA = 100, DESCONTO = 10 where CODIGO = 1");
    EXPECT_EQ(Conferir("1", "1", "0"), "Produto está com o preço inválido");
    EXPECT_EQ(Conferir("1", "0", "100"), "Produto está com a quantidade inválida");
    EXPECT_EQ(Conferir("1", "10000", "100"), "limpa: Produto está com a quantidade inválida");
    EXPECT_EQ(Conferir("1", "1", "10000000"), "Produto está com o preço inválido") << "a linha guarda ate 9.999.999";
    EXPECT_EQ(Conferir("1", "1", "89"), "Desconto máximo para este produto é de10%");
    EXPECT_EQ(Conferir("1", "1", "90"), "aceito");

    // In promotion at 8.00: no discount unless the company allows it.
    const QString hoje = Relogio::Agora().date().toString(Qt::ISODate);
    Sql(QStringLiteral("update PRODUTO set PR_VENDA = 10, DESCONTO = 0, PRECO_PROMO_VAREJO = 8, INICIO_PROMOCAO = '%1', "
                       "FIM_PROMOCAO = '%1' where CODIGO = 2")
            .arg(hoje));
    EXPECT_EQ(Conferir("2", "1", "7.50"), "Não é permitido descontos para produtos em promoção!");
    EXPECT_EQ(Conferir("2", "1", "8.50"), "aceito");
    Sql("update EMPRESA set DESCONTO_PROD_PROMO = 'S' where CODIGO = 1");
    EXPECT_EQ(Conferir("2", "1", "7.50"), "aceito");

    Sql("update EMPRESA set BLOQUEAR_ESTOQUE_NEGATIVO = 'S' where CODIGO = 1");
    EXPECT_EQ(Conferir("2", "101", "10"), "limpa: Estoque insuficiente!");
    Sql("update PRODUTO set QTD_ATUAL = -1 where CODIGO = 2");
    EXPECT_EQ(Conferir("2", "1", "10"), "limpa: Estoque Negativo!");
    Sql("update PRODUTO set SERVICO = 'S' where CODIGO = 2");
    EXPECT_EQ(Conferir("2", "1", "10"), "aceito") << "servico nao tem estoque";
}

TEST_F(LancamentoRapido, LoteSoVencidoRecusaEValidoEntraNaLinha) {
    Sql("update PRODUTO set CONTROLA_LOTE = 'S' where CODIGO = 1");
    Sql("insert into ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE, ATIVO) values (71, 1, 5, '2001-01-01', 'S')");
    const QString recusa = Conferir("1", "1", "10");
    EXPECT_TRUE(recusa.startsWith("Atenção!\r\nO produto \"COLA LATA\" controla lote, mas não há\r\n")) << recusa.toStdString();
    EXPECT_TRUE(recusa.endsWith("Confira o cadastro de lotes do produto (validade e quantidade).")) << recusa.toStdString();

    Sql("insert into ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE, ATIVO) values (72, 1, 5, '2999-01-01', 'S')");
    EXPECT_EQ(Conferir("1", "2", "9"), "aceito");
    TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
    nota.Cabecalho().ID_CLIENTE = 5;
    nota.Cabecalho().CFOP = 5102;
    const TLinhaNFe l = LancarItemRapido(*dados, nota, Achar("1"), Dec("2"), Dec("9"));
    EXPECT_EQ(Texto(QStringLiteral("select FK_LOTE || '|' || QTD || '|' || PRECO || '|' || TOTAL || '|' || COD_BARRA "
                                   "|| '|' || iif(EMPROMO, 'S', 'N') from NFE_DETALHE where CODIGO = %1")
                        .arg(l.CODIGO)),
              "72|2.000|9.000|18.000|7890000000001|N");
}

// The line keeps three decimals of the quantity and its total is that
// quantity times the price: never a total of digits the line dropped.
TEST_F(LancamentoRapido, QuantidadeComMaisCasasEntraComoALinhaGuarda) {
    TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
    nota.Cabecalho().ID_CLIENTE = 5;
    nota.Cabecalho().CFOP = 5102;
    const TLinhaNFe l = LancarItemRapido(*dados, nota, Achar("1"), Dec("1.2345"), Dec("10"));
    EXPECT_EQ(Texto(QStringLiteral("select QTD || '|' || TOTAL from NFE_DETALHE where CODIGO = %1").arg(l.CODIGO)),
              "1.235|12.350");
}
