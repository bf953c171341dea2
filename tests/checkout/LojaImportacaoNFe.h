/*
 * Two fixtures write rows straight into the database with SQL and read a stored note back as one
 * text to compare. TesteImportacaoNFe supplies sales and an open note without items;
 * TesteDevolucaoNFe builds on it and lays out a sale and its return in SetUp. NFeDaVenda is a
 * separate step because it ties an authorised note to that sale. The readers query the tables, so
 * they show what was saved and not what a TNotaNFe object still holds in memory.
 */
#pragma once
// A shop whose NF-e can be filled from what it already holds: closed sales
// (lines given as product, quantity, price, situation), the complementary
// CFOPs, and a finished sale return of sale 201's items 3 and 5, whose
// authorised NF-e the tests lay out.
#include "fiscal/nfe/LojaNFe.h"
#include "fiscal/nfe/NotaNFe.h"

#include <QList>
#include <tuple>

class TesteImportacaoNFe : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        for (const char* c : {"(5929, 'LANC. COMPLEMENTAR', 'S', 'I', 'S')", "(6929, 'LANC. COMPLEMENTAR', 'S', 'E', 'S')"})
            Sql(QStringLiteral("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values %1 matching (CODIGO)")
                    .arg(QLatin1String(c)));
    }
    // A closed sale of the company to customer 5: lines (product, qty, price, situation).
    void Venda(int codigo, const char* desconto, const QList<std::tuple<int, int, int, const char*>>& linhas,
               const char* situacao = "F") {
        // DESCONTO goes in without quotes, so desconto must be a numeric SQL literal such as "0".
        // TOTAL is 100 whatever the lines add up to.
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, DESCONTO, TOTAL, ID_CLIENTE, FK_VENDEDOR, "
                           "DATA_EMISSAO) values (%1, 1, '%2', %3, 100, 5, 3, '2026-12-10')")
                .arg(codigo)
                .arg(QLatin1String(situacao), QLatin1String(desconto)));
        int item = 0;
        // Items are numbered from 1 in list order. A third entry {1, 2, 10, "F"} becomes ITEM 3
        // with VALOR_ITEM and TOTAL both 20.
        for (const auto& [produto, qtd, preco, sit] : linhas)
            Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
                               "values (%1, %2, %3, %4, %5, %6, %6, '%7')")
                    .arg(codigo)
                    .arg(produto)
                    .arg(++item)
                    .arg(qtd)
                    .arg(preco)
                    .arg(qtd * preco)
                    .arg(QLatin1String(sit)));
    }
    TNotaNFe NotaAberta() {
        TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
        nota.Cabecalho().ID_CLIENTE = 5;
        nota.Cabecalho().CFOP = 5102;
        nota.GravarCabecalho();
        // The header must be saved first: the caller gets a second object built from the saved
        // code, not the one that wrote the row.
        return TNotaNFe(*dados, nota.Cabecalho().CODIGO);
    }
    // expr is pasted in as SQL before the code is filled in, so it must not hold a mark such as %1
    // itself.
    QString Nota(const TNotaNFe& n, const QString& expr) {
        return Texto(QStringLiteral("select %1 from NFE_MASTER where CODIGO = %2").arg(expr).arg(n.Cabecalho().CODIGO));
    }
    // The inner query fixes the item order before list joins the rows, giving for example
    // "2x1,1x2"; the cast keeps decimals out of the text.
    QString Itens(const TNotaNFe& n) {
        return Texto(QStringLiteral("select list(ID_PRODUTO || 'x' || cast(QTD as integer), ',') from (select ID_PRODUTO, QTD from "
                                    "NFE_DETALHE where FKNFE = %1 order by ITEM)").arg(n.Cabecalho().CODIGO));
    }
};

inline const QString kChaveNFe = QStringLiteral("35261211222333000181550010000000771000000771");
inline const QString kChaveNFCe = QStringLiteral("35261211222333000181650010000000881000000881");

class TesteDevolucaoNFe : public TesteImportacaoNFe {
protected:
    // Sale 201 of five lines, products 2,2,1,2,1 (items 1..5), and a finished
    // return 301 of the lines at items 3 and 5 (2 and 1 units of product 1).
    void SetUp() override {
        TesteImportacaoNFe::SetUp();
        // Products repeat, so a product alone does not identify a line: product 1 is at items 3
        // and 5, product 2 at items 1, 2 and 4.
        Venda(201, "0", {{2, 1, 10, "F"}, {2, 1, 10, "F"}, {1, 2, 10, "F"}, {2, 1, 10, "F"}, {1, 1, 10, "F"}});
        Sql("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA) values (301, 201, 5, 'F', 1)");
        int codigo = 3010;
        // Rows get codes 3011, 3012 and 3013 for items 3, 5 and 4, so code order differs from item
        // order. Product, price and the link to the sold line come from the sale, which must
        // therefore exist already.
        for (int item : {3, 5, 4})
            Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD, PRECO) "
                               "select %1, 301, %2, ID_PRODUTO, CODIGO, %3, PRECO from VENDAS_DETALHE where FKVENDA = 201 and "
                               "ITEM = %2")
                    .arg(++codigo)
                    .arg(item)
                    .arg(item == 4 ? 0 : item == 3 ? 2 : 1));   // item 4: nothing to return
    }
    // The sale's authorised NF-e, its items' products in order.
    void NFeDaVenda(const QList<int>& produtos, const char* situacao = "2") {
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, SITUACAO, CHAVE, FKEMPRESA) values (77, '%1', '%2', 1)")
                .arg(QLatin1String(situacao), kChaveNFe));
        int item = 0;
        // Codes follow the items, 771 for item 1 and 772 for item 2. Quantity 2 and price 10 are
        // the same on each row, whatever the sale holds.
        for (int p : produtos)
            Sql(QStringLiteral("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, QTD, PRECO) values (%1, 77, %2, %3, 2, 10)")
                    .arg(770 + ++item)
                    .arg(item)
                    .arg(p));
        // Sale 201 has no note until this link is set. The codes are fixed, so a test calls this
        // once.
        Sql("update VENDAS_MASTER set FK_NFE = 77 where CODIGO = 201");
    }
    // list skips nulls, so an item without a reference is turned into 0 to keep its position, as
    // in "0,3".
    QString Refs(const TNotaNFe& n) {
        return Texto(QStringLiteral("select list(ITEM_REF, ',') from (select coalesce(ITEM_REF, 0) ITEM_REF from NFE_DETALHE where "
                                    "FKNFE = %1 order by ITEM)").arg(n.Cabecalho().CODIGO));
    }
    QString Referencias(const TNotaNFe& n) {
        return Texto(QStringLiteral("select list(REFERENCIA, ',') from NFE_REFERENCIA where FK_NFE = %1").arg(n.Cabecalho().CODIGO));
    }
    TNotaNFe NotaComReferencia() {
        TNotaNFe nota = NotaAberta();
        // With no reference stored, max gives null and the code becomes 1000; the aggregate still
        // yields one row, so the insert happens.
        Sql(QStringLiteral("insert into NFE_REFERENCIA (CODIGO, FK_NFE, REFERENCIA) select coalesce(max(CODIGO), 0) + 1000, %1, "
                           "'ANTIGA' from NFE_REFERENCIA")
                .arg(nota.Cabecalho().CODIGO));
        return nota;
    }
};
