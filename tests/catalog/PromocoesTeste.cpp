// Promotions: the products' promotion columns written with the promotion and
// its links in one write, and products that leave handed to the running
// promotion of highest code that still holds them.
#include "catalog/BaseEstoque.h"
#include "catalog/Promocoes.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>

namespace {
// Saves, edits, switches off and deletes promotions and checks what each step leaves in the
// product rows. A product carries the prices of one promotion at a time, so each write has to
// settle which promotion holds it now and copy that one's prices and end date. Product 1 costs 50
// and has no wholesale quantity, product 2 costs 100 with a quantity of 12, and the expected
// values follow from these. Dialogs are collected in a list that the tests read.
class Promocoes : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        // The presenter is global and refers to this fixture, so TearDown has to remove it before
        // the object goes away.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " | " + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        hoje = QDate::currentDate();  // the database's current_date decides which promotions still run
        Produto(1, "0", "null", {"PR_VENDA=50", "QTD_ATACADO=0"});
        Produto(2, "0", "null", {"PR_VENDA=100", "QTD_ATACADO=12"});
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteEstoque::TearDown();
    }
    // Leaves the wholesale discount and quantity without a value, which is not the same as 0.
    // Atacado fills them in for the tests that need them.
    TPromocao Nova(const char* nome, const char* pct, QDate inicio, QDate fim) {
        TPromocao p;
        p.Descricao = QLatin1String(nome);
        p.Percentual = Q(pct);
        p.Inicio = inicio;
        p.Fim = fim;
        return p;
    }
    // Reads retail price, wholesale price, wholesale quantity and end date as one text. Each
    // column needs its coalesce because joining a NULL would turn the whole text into NULL.
    QString Colunas(int produto) {
        return Texto(QStringLiteral("select coalesce(PRECO_PROMO_VAREJO, 'nulo') || '/' || coalesce(PRECO_PROMO_ATACADO, 'nulo') || "
                                    "'/' || coalesce(QTD_ATACADO, 'nulo') || '/' || coalesce(FIM_PROMOCAO, 'nulo') from PRODUTO "
                                    "where CODIGO = %1")
                         .arg(produto));
    }
    static TPromocao Atacado(TPromocao p, const char* pct, int qtd) {
        p.PercentualAtacado = Q(pct);
        p.QtdAtacado = qtd;
        return p;
    }
    // Matches the way the database writes a date as text, so it can be joined to the expected
    // columns.
    static QString Fim(const QDate& d) { return d.toString("yyyy-MM-dd"); }
    QStringList dialogos;
    QDate hoje;
};

TEST_F(Promocoes, DezPorCentoSemAtacadoEQuantidadeDoProdutoFica) {
    const TResultadoPromocao r = GravarPromocao(*dados, Nova("NATAL", "10", hoje, hoje.addDays(10)), std::map<int, bool>{{1, true}, {2, true}});
    EXPECT_EQ(r.Produtos, 2);
    // 50 less 10 % is 45.00. Without a wholesale discount the wholesale price is the full 50.00,
    // and a product quantity of 0 is raised to 1.
    EXPECT_EQ(Colunas(1).toStdString(), ("45.00/50.00/1.000/" + Fim(hoje.addDays(10))).toStdString());
    // The quantity of 12 belongs to the product and is kept, because the promotion brings none of
    // its own.
    EXPECT_EQ(Colunas(2).toStdString(), ("90.00/100.00/12.000/" + Fim(hoje.addDays(10))).toStdString());
    EXPECT_EQ(Texto("select count(*) from PROMOCAO_PRODUTOS"), "2");
}

TEST_F(Promocoes, DesmarcarPassaParaAOutraDeMaiorCodigoQueAindaCorre) {
    // Ended yesterday, so it must not take the product back. It would show as a price of 25.00.
    TPromocao ontem = Nova("ACABOU ONTEM", "50", hoje.addDays(-10), hoje.addDays(-1));
    GravarPromocao(*dados, ontem, std::map<int, bool>{{1, true}});
    TPromocao menor = Nova("MENOR", "20", hoje, hoje.addDays(5));
    GravarPromocao(*dados, menor, std::map<int, bool>{{1, true}});
    TPromocao maior = Nova("MAIOR", "30", hoje.addDays(3), hoje.addDays(9));  // starts in the future: still counts
    maior.PercentualAtacado = Q("10");
    GravarPromocao(*dados, maior, std::map<int, bool>{{1, true}});
    TPromocao atual = Nova("ATUAL", "10", hoje, hoje.addDays(2));
    const int codigo = GravarPromocao(*dados, atual, std::map<int, bool>{{1, true}, {2, true}}).Codigo;
    // The promotion saved last takes the product even though the others still hold it as well.
    EXPECT_EQ(Colunas(1).toStdString(), ("45.00/50.00/1.000/" + Fim(hoje.addDays(2))).toStdString());
    // With its code set, the next save changes this promotion instead of adding another one.
    atual.Codigo = codigo;
    // A false entry unlinks the product; the map says what to change for each product it names.
    GravarPromocao(*dados, atual, std::map<int, bool>{{1, false}, {2, false}});
    // MAIOR takes over with its own discounts: 50 less 30 % is 35.00 and less 10 % is 45.00, and
    // the end date is its own too.
    EXPECT_EQ(Colunas(1).toStdString(), ("35.00/45.00/1.000/" + Fim(hoje.addDays(9))).toStdString())
        << "a de maior codigo que ainda corre, nao a que acabou ontem";
    // With no promotion left, prices and end date return to NULL, while the product's own quantity
    // stays.
    EXPECT_EQ(Colunas(2).toStdString(), "nulo/nulo/12.000/nulo") << "ninguem mais segura o produto 2";
}

TEST_F(Promocoes, InativaTiraOsPrecosEContaOsVinculados) {
    TPromocao p = Nova("VERAO", "10", hoje, hoje.addDays(3));
    p.Codigo = GravarPromocao(*dados, p, std::map<int, bool>{{1, true}, {2, true}}).Codigo;
    p.Status = false;
    // Without a map the links are left as they are, and the count returned is of the products
    // already linked. Because the links stay, the promotion still knows its products after being
    // switched off.
    EXPECT_EQ(GravarPromocao(*dados, p, std::nullopt).Produtos, 2);
    EXPECT_EQ(Colunas(1).toStdString(), "nulo/nulo/1.000/nulo");
    EXPECT_EQ(Texto("select count(*) from PROMOCAO_PRODUTOS"), "2") << "os vinculos ficam";
}

TEST_F(Promocoes, SemProdutoGuardaAPromocaoEAvisa) {
    TPromocao p = Nova("SEM BUSCA", "10", hoje, hoje);
    // False here does not mean that nothing was stored. The promotion is kept and p receives its
    // code, so the second save below updates the same row and the table still has one promotion at
    // the end.
    EXPECT_FALSE(SalvarPromocao(*dados, p, std::nullopt));
    EXPECT_GT(p.Codigo, 0);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falha | Nenhum produto vinculado a esta promoção.")});
    EXPECT_EQ(Texto("select DESCRICAO from PROMOCOES"), "SEM BUSCA");
    dialogos.clear();
    EXPECT_TRUE(SalvarPromocao(*dados, p, std::map<int, bool>{{1, true}}));
    EXPECT_EQ(dialogos, (QStringList{QString::fromUtf8("Atenção | Promoção salva e 1 produtos atualizados."),
                                     QString::fromUtf8("Promoções | Promoção salva com sucesso!")}));
    EXPECT_EQ(Texto("select count(*) from PROMOCOES"), "1");
}

TEST_F(Promocoes, RecusasAntesDeGravar) {
    struct Caso {
        // Not const, because SalvarPromocao writes the new code into the promotion it saves.
        TPromocao p;
        const char* msg;
    } casos[] = {
        {Nova("  ", "10", hoje, hoje), "A descrição da promoção é obrigatória."},
        {Nova("X", "0", hoje, hoje), "O percentual de desconto deve ser maior que zero."},
        {Nova("X", "-5", hoje, hoje), "O percentual de desconto deve ser maior que zero."},
        {Nova("X", "10", hoje.addDays(1), hoje), "A data de início não pode ser maior que a data de fim."},
        {Nova("X", "101", hoje, hoje), "O percentual de desconto vai até 100%."},
        {Atacado(Nova("X", "10", hoje, hoje), "150", 1), "O desconto do atacado vai de 0 a 100%."},
        {Atacado(Nova("X", "10", hoje, hoje), "-1", 1), "O desconto do atacado vai de 0 a 100%."},
        {Atacado(Nova("X", "10", hoje, hoje), "5", -3), "A quantidade do atacado vai de 0 a 999.999."},
    };
    for (Caso& c : casos) {
        dialogos.clear();
        EXPECT_FALSE(SalvarPromocao(*dados, c.p, std::map<int, bool>{{1, true}}));
        // Only the first dialog is compared. The description is checked after trimming, since two
        // blanks count as empty.
        EXPECT_EQ(dialogos.value(0).toStdString(), std::string("Atenção | ") + c.msg);
    }
    EXPECT_EQ(Texto("select count(*) from PROMOCOES"), "0");
    // The quantity is still 0.000 and not 1.000, which shows that the refusals came before any
    // write to the product.
    EXPECT_EQ(Colunas(1).toStdString(), "nulo/nulo/0.000/nulo");
}

// The editor's wholesale fields: empty is no value, anything else must read.
TEST_F(Promocoes, CamposDoAtacadoPrecisamSerNumeros) {
    struct Caso {
        // The campo value names the field at fault and is empty when both texts are accepted.
        const char *pct, *qtd, *msg, *campo;
    } casos[] = {
        {"", "", "", ""},
        {"7,5", "12", "", ""},
        {"abc", "1", "O desconto do atacado deve ser um número.", "PERCENTUAL_DESCONTO_ATACADO"},
        {"5", "doze", "A quantidade do atacado deve ser um número inteiro.", "QTD_ATACADO"},
        {"5", "2,5", "A quantidade do atacado deve ser um número inteiro.", "QTD_ATACADO"},
    };
    // A decimal comma is accepted in the discount but not in the quantity, which has to be a whole
    // number.
    for (const Caso& c : casos) {
        TPromocao p;
        const TRecusaPromocao r = LerAtacado(QLatin1String(c.pct), QLatin1String(c.qtd), p);
        EXPECT_EQ(r.Mensagem.toStdString(), c.msg) << c.pct << " " << c.qtd;
        EXPECT_EQ(r.Campo.toStdString(), c.campo);
    }
    TPromocao p;
    ASSERT_TRUE(LerAtacado(QStringLiteral("7,5"), QStringLiteral("12"), p).Vazia());
    EXPECT_EQ(*p.PercentualAtacado, Q("7.5"));
    EXPECT_EQ(*p.QtdAtacado, 12);
    // The same p still holds 7.5 and 12 from the call above, so empty texts must clear the values
    // and not merely skip them.
    ASSERT_TRUE(LerAtacado(QString(), QString(), p).Vazia());
    EXPECT_FALSE(p.PercentualAtacado.has_value());
    EXPECT_FALSE(p.QtdAtacado.has_value());
}

TEST_F(Promocoes, ExcluirTiraOsProdutosEOsVinculos) {
    TPromocao outra = Nova("OUTRA", "20", hoje, hoje.addDays(5));
    GravarPromocao(*dados, outra, std::map<int, bool>{{1, true}});
    TPromocao p = Nova("APAGAR", "10", hoje, hoje.addDays(1));
    const int codigo = GravarPromocao(*dados, p, std::map<int, bool>{{1, true}, {2, true}}).Codigo;
    ExcluirPromocao(*dados, codigo);
    // Product 1 passes to OUTRA, which still holds it: 50 less 20 % is 40.00, with OUTRA's end
    // date.
    EXPECT_EQ(Colunas(1).toStdString(), ("40.00/50.00/1.000/" + Fim(hoje.addDays(5))).toStdString());
    EXPECT_EQ(Colunas(2).toStdString(), "nulo/nulo/12.000/nulo");
    EXPECT_EQ(Texto("select count(*) from PROMOCOES"), "1");
    // Deleting a promotion that is already gone throws instead of passing silently, so a caller
    // has to be ready for it.
    EXPECT_THROW(ExcluirPromocao(*dados, codigo), std::exception);
    auto q = ProdutosDaPromocao(*dados, 1, 0, 0, "P1");
    q->Abrir();
    ASSERT_EQ(q->Linhas(), 1);
    EXPECT_EQ(q->Campo("CHECKBOX").ComoTexto(), "S");
}
}  // namespace
