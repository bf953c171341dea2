// The sale's totals against its lines: whatever the till and the other
// writers of the sale do, in any order, the stored SUBTOTAL, DESCONTO, TOTAL
// (with the sale's surcharge) and PERCENTUAL are the sums over every line.
#include "BaseCaixa.h"
#include "platform/base/Excecao.h"

#include <gtest/gtest.h>

namespace {
class TotaisDaVenda : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Sql("update EMPRESA set DESCONTO_MAXIMO = 90, EXCLUI_PDV = 'N', ALTERA_PRECO_ITEM_PDV = 'N' where CODIGO = 1");
        Produto(10, "5.00", "100");
        Produto(11, "3.33", "100");
        Produto(12, "0.07", "100");
        venda->VendaExiste();
        ASSERT_GT(venda->Codigo(), 0);
    }
    QString V() const { return QString::number(venda->Codigo()); }
    // The n-th line of the sale (1 = first by item number).
    int Linha(int n) {
        return Valor(QStringLiteral("select CODIGO from VENDAS_DETALHE where FKVENDA = %1 order by ITEM rows %2 to %2")
                         .arg(V())
                         .arg(n))
            .toInt();
    }
    // Stored totals and the lines' sums, side by side in the same form.
    QString Gravados() {
        return Texto(QStringLiteral("select coalesce(SUBTOTAL, -1) || '/' || coalesce(DESCONTO, -1) || '/' || coalesce(TOTAL, -1) "
                                    "|| '/' || coalesce(PERCENTUAL, -1) from VENDAS_MASTER where CODIGO = %1")
                         .arg(V()));
    }
    QString Somas() {
        return Texto(QStringLiteral(
                         "select cast(S.B as numeric(18,2)) || '/' || cast(S.D as numeric(18,2)) || '/' || cast(S.L + "
                         "coalesce(M.ACRESCIMO, 0) as numeric(18,2)) || '/' || cast(iif(S.B > 0, round(cast(S.D as "
                         "numeric(18,4)) * 100 / cast(S.B as numeric(18,4)), 2), 0) as numeric(18,2)) from VENDAS_MASTER M "
                         "cross join (select coalesce(sum(VALOR_ITEM), 0) B, coalesce(sum(VDESCONTO), 0) D, "
                         "coalesce(sum(TOTAL), 0) L from VENDAS_DETALHE where FKVENDA = %1) S where M.CODIGO = %1")
                         .arg(V()));
    }
    // One step of a sequence: "p10" keys product 10 (joining its line when it
    // may), "p10x3" three of it, "obs10" a line of it with a note; "mais:N",
    // "menos:N", "exclui:N", "desconto:N:preco", "preco:N:preco" act on the
    // N-th line from the item bar; "recalcula" re-sums; and, as other
    // writers of the sale do: "acrescimo:X" and "descontovenda:X" as the
    // payment screen writes them, "alheia:X" a line some other program
    // writes without the totals ("alheiasemnumero:X" with item number 0, as
    // an old program leaves it), "apaga:N" the N-th line removed by some
    // other program, "nulos" the totals of a sale just made.
    void Passo(const QString& passo) {
        const QStringList a = passo.split(QLatin1Char(':'));
        const QString& o = a[0];
        auto num = [&](int i) { return *Decimal::Ler(a[i]); };
        if (o.startsWith(QLatin1String("obs"))) {
            busca->CarregarProdutoPorCodigo(o.mid(3).toInt());
            item->InsereItem(o.mid(3), QStringLiteral("SEM SAL"), busca->Produto()->VirtualPreco, Decimal::DeInteiro(1),
                             busca->Produto()->VirtualPreco);
        } else if (o.size() > 1 && o[0] == QLatin1Char('p') && o[1].isDigit()) {
            const QStringList pq = o.mid(1).split(QLatin1Char('x'));
            const auto r = Passar(pq[0], pq.size() > 1 ? pq[1] : QStringLiteral("1"));
            ASSERT_TRUE(r.Desfecho == TItemPDV::TDesfecho::Lancado || r.Desfecho == TItemPDV::TDesfecho::Somado) << passo.toStdString();
        } else if (o == QLatin1String("mais")) {
            ASSERT_TRUE(item->SomarUmNaLinha(Linha(a[1].toInt()))) << passo.toStdString();
        } else if (o == QLatin1String("menos")) {
            ASSERT_TRUE(item->TirarUmDaLinha(Linha(a[1].toInt()))) << passo.toStdString();
        } else if (o == QLatin1String("exclui")) {
            ASSERT_TRUE(item->ExcluirItem(Linha(a[1].toInt()), TAutorizacao(), QStringLiteral("teste"))) << passo.toStdString();
        } else if (o == QLatin1String("desconto")) {
            item->AplicarPrecoNoItem(Linha(a[1].toInt()), num(2));
        } else if (o == QLatin1String("preco")) {
            item->AlterarPrecoDaLinha(Linha(a[1].toInt()), num(2));
        } else if (o == QLatin1String("recalcula")) {
            item->RecalcularTotaisDaVenda(venda->Codigo());
        } else if (o == QLatin1String("acrescimo")) {
            Sql(QStringLiteral("update VENDAS_MASTER set ACRESCIMO = %1, TOTAL = SUBTOTAL - DESCONTO + %1 where CODIGO = %2")
                    .arg(a[1], V()));
        } else if (o == QLatin1String("descontovenda")) {
            Sql(QStringLiteral("update VENDAS_MASTER set DESCONTO = %1, TOTAL = SUBTOTAL - %1 + coalesce(ACRESCIMO, 0) where "
                               "CODIGO = %2")
                    .arg(a[1], V()));
        } else if (o == QLatin1String("alheia")) {
            Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, TOTAL, "
                               "SITUACAO) values (%1, 11, (select coalesce(max(ITEM), 0) + 1 from VENDAS_DETALHE where "
                               "FKVENDA = %1), 1, %2, %2, 0, %2, 'X')")
                    .arg(V(), a[1]));
        } else if (o == QLatin1String("alheiasemnumero")) {
            Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, TOTAL, "
                               "SITUACAO) values (%1, 11, 0, 1, %2, %2, 0, %2, 'X')")
                    .arg(V(), a[1]));
        } else if (o == QLatin1String("apaga")) {
            Sql(QStringLiteral("delete from VENDAS_DETALHE where CODIGO = %1").arg(Linha(a[1].toInt())));
        } else if (o == QLatin1String("nulos")) {
            Sql(QStringLiteral("update VENDAS_MASTER set SUBTOTAL = null, DESCONTO = null, TOTAL = null, PERCENTUAL = null "
                               "where CODIGO = %1")
                    .arg(V()));
        } else {
            FAIL() << "passo desconhecido " << passo.toStdString();
        }
    }
};

struct TSequencia {
    const char* nome;
    const char* passos;
    // Steps after which the totals are not the lines' own (another writer's
    // figure, not yet followed by a step of the till).
    const char* alheios = "";
};

const TSequencia kSequencias[] = {
    {"linhas novas e somadas", "p10 p11 p10 p10x3 p12 p11 obs10 p12"},
    {"venda recem-criada sem totais", "nulos p10 p10 p11", "nulos"},
    {"mais e menos pela barra", "p10 p11 mais:1 mais:2 menos:2 p10 menos:1 p11"},
    {"exclusoes no meio", "p10 p11 p12 exclui:2 p11 p10 exclui:1 exclui:1 p12 exclui:1 p10"},
    {"descontos e precos", "p10x4 desconto:1:4.10 p10 p11 mais:1 preco:2:2.50 p11 p10 desconto:3:3.01 p12"},
    {"acrescimo da venda", "p10 acrescimo:1.50 p10 p11 acrescimo:0 p12 p10", "acrescimo:1.50 acrescimo:0"},
    {"desconto da venda na tela de pagamento", "p10 p11 descontovenda:2.00 p10 p11 p12", "descontovenda:2.00"},
    {"linha de outro programa", "p10 p11 alheia:7.77 p12 alheia:1.00 p10", "alheia:7.77 alheia:1.00"},
    {"recalculo e de novo", "p10 recalcula p10 p11 recalcula p11"},
    // The till's first line is numbered 1 beside a line of another program
    // that has no number: the sale is not the first line's alone.
    {"primeira linha ao lado de uma sem numero", "alheiasemnumero:2.00 p10 p11", "alheiasemnumero:2.00"},
    {"primeira linha com desconto e acrescimo", "acrescimo:0.75 p10x3 desconto:1:4.10 p11", "acrescimo:0.75"},
};

TEST_F(TotaisDaVenda, DepoisDeCadaPassoSaoAsSomasDasLinhas) {
    for (const TSequencia& s : kSequencias) {
        SCOPED_TRACE(s.nome);
        Sql(QStringLiteral("delete from VENDAS_DETALHE where FKVENDA = %1").arg(V()));
        Sql(QStringLiteral("update VENDAS_MASTER set SUBTOTAL = 0, DESCONTO = 0, TOTAL = 0, PERCENTUAL = 0, ACRESCIMO = 0 "
                           "where CODIGO = %1")
                .arg(V()));
        const QStringList alheios = QString::fromLatin1(s.alheios).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& passo : QString::fromLatin1(s.passos).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            ASSERT_NO_FATAL_FAILURE(Passo(passo));
            if (alheios.contains(passo)) continue;
            EXPECT_EQ(Gravados().toStdString(), Somas().toStdString()) << "depois de " << passo.toStdString();
        }
    }
}

// A sale brought from a quote keeps the quote's discount when a line leaves
// it; the next line keyed puts the totals back on the lines' sums, as the
// till always did.
TEST_F(TotaisDaVenda, DescontoDoOrcamentoFicaNaExclusaoEOItemSeguinteVoltaAsSomas) {
    Passo("p10x2");
    Passo("p11");
    Sql(QStringLiteral("update VENDAS_MASTER set FKORCAMENTO = 1, DESCONTO = 1.00, TOTAL = SUBTOTAL - 1.00, PERCENTUAL = 7.51 "
                       "where CODIGO = %1")
            .arg(V()));
    Passo("exclui:2");
    EXPECT_EQ(Gravados().toStdString(), "10.00/1.00/9.00/10.00");
    Passo("p10");
    EXPECT_EQ(Gravados().toStdString(), Somas().toStdString());
    EXPECT_EQ(Gravados().toStdString(), "15.00/0.00/15.00/0.00");
}

// A new line's number is the greatest of the sale's lines plus one, however
// the lines got there or left: the till's own, another program's, removed by
// the till or behind its back (the last one it knew among them).
TEST_F(TotaisDaVenda, LinhaNovaLevaOMaiorNumeroDaVendaMaisUm) {
    const struct {
        const char* nome;
        const char* passos;
        const char* numeros;
    } casos[] = {
        {"so do caixa", "p10 p11 p12 p10x2", "1 2 3"},
        {"de outro programa no meio", "p10 alheia:1.00 p11 alheia:2.00 alheia:3.00 p12", "1 2 3 4 5 6"},
        {"a ultima excluida pelo caixa", "p10 p11 p12 exclui:3 p12", "1 2 3"},
        {"a ultima apagada por outro programa", "p10 p11 p12 apaga:3 p12", "1 2 3"},
        {"as ultimas apagadas por outro programa", "p10 p11 p12 apaga:3 apaga:2 p11", "1 2"},
        {"todas apagadas por outro programa", "p10 p11 apaga:1 apaga:1 p12", "1"},
        {"do meio apagada", "p10 p11 p12 apaga:2 p11", "1 3 4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(QStringLiteral("delete from VENDAS_DETALHE where FKVENDA = %1").arg(V()));
        item->RecalcularTotaisDaVenda(venda->Codigo());
        for (const QString& passo : QString::fromLatin1(c.passos).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ASSERT_NO_FATAL_FAILURE(Passo(passo));
        EXPECT_EQ(Texto(QStringLiteral("select list(ITEM, ' ') from (select ITEM from VENDAS_DETALHE where FKVENDA = %1 "
                                       "order by ITEM)")
                            .arg(V()))
                      .toStdString(),
                  c.numeros);
    }
}
}
