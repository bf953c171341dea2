// F5 at the till through the real windows: the import menu, the quote list
// filtered by number, and a closed quote copied into the open sale.
#include "BaseTelaPDV.h"
#include "pos/telas/frmImportar.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
class ImportacaoNaTela : public TesteTelaPDV {};
}

TEST_F(ImportacaoNaTela, F5F3CopiaOOrcamentoFechadoSemOsItensComSerie) {
    // Product 13 is the one controlled by serial number; it is on the quote only to be left out of
    // the import.
    Produto(13, "CELULAR X", "900.00", "7891000100134", "SERIAL|'S'");
    Sql("insert into ORCAMENTO (CODIGO, DATA, SITUACAO, FK_CLIENTE, DESCONTO, TOTAL, OBS) values (120, current_date, 'F', 0, "
        "2, 920, 'RETIRA AMANHA')");
    Sql("insert into ORCAMENTO (CODIGO, DATA, SITUACAO, TOTAL) values (12, current_date, 'F', 5)");
    Sql("insert into ORCAMENTO (CODIGO, DATA, SITUACAO, TOTAL) values (13, current_date, 'F', 5)");
    Sql("insert into ORCAMENTO (CODIGO, DATA, SITUACAO, TOTAL) values (121, current_date, 'I', 5)");
    for (const char* i : {"1, 120, 1, 10, 2, 5, 0", "2, 120, 2, 12, 4, 4.5, 0", "3, 120, 3, 13, 1, 900, 0"})
        Sql(QStringLiteral("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO, DESCONTO) values (%1)")
                .arg(QLatin1String(i)));
    Abrir();
    QList<int> listados;
    QString contagem;
    // Both handlers are registered before the key that opens their window, the inner one from
    // inside the outer. They capture the locals by reference, so the checks can only follow
    // Tecla(F5).
    AoAparecer(QStringLiteral("frmImportarPDV"), [&](QWidget* menu) {
        AoAparecer(QStringLiteral("frmImportar"), [&](QWidget* w) {
            auto* j = static_cast<TfrmImportar*>(w);
            // "12" lists 12 and 120 (121 was already imported), not 13.
            j->edtNumero->setText(QStringLiteral("12"));
            QTest::keyClick(j->edtNumero, Qt::Key_Return);
            for (int i = 0; i < j->Lista->rowCount(); ++i) listados << j->Lista->Valor(i, 0).toInt();
            contagem = j->lblQuantidade->text();
            // The row is looked up from the codes just read: with {12, 120} listed, quote 120 is
            // row 1.
            j->Grade->setCurrentIndex(j->Lista->index(int(listados.indexOf(120)), 0));
            QTest::keyClick(w, Qt::Key_F3);
        });
        QTest::keyClick(menu, Qt::Key_F3);
    });
    Tecla(Qt::Key_F5);
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(listados, (QList<int>{12, 120}));
    EXPECT_EQ(contagem, QString::fromUtf8("2 orçamentos na lista"));
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Número de série / Ficaram de fora da importação os itens que controlam número "
                                                    "de série: CELULAR X. Lance cada unidade no caixa, informando a série.")));
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Pronto / Importação realizada com sucesso!"));
    EXPECT_EQ(Linhas(), "10x2@5.00 12x4@4.50");
    // The imported quote takes 'I', the same status that kept 121 off the list above.
    EXPECT_EQ(Texto("select SITUACAO from ORCAMENTO where CODIGO = 120"), "I");
    // The totals come from the lines that were copied: 2 x 5.00 + 4 x 4.50 = 28.00, less the
    // quote's discount of 2.00, gives 26.00. The quote's own TOTAL of 920 is not carried over.
    EXPECT_EQ(Texto(QStringLiteral("select OBSERVACOES || '|' || SUBTOTAL || '|' || DESCONTO || '|' || TOTAL || '|' || FKORCAMENTO "
                                   "from VENDAS_MASTER where CODIGO = %1")
                        .arg(tela->Venda().Codigo())),
              "RETIRA AMANHA|28.00|2.00|26.00|120");
    // Stock in product code order: 10 drops by 2 and 12 by 4, while 11 was not on the quote and 13
    // was left out.
    EXPECT_EQ(Texto("select list(cast(QTD_ATUAL as integer), ' ') from (select QTD_ATUAL from PRODUTO order by CODIGO)"),
              "98 100 96 100");
}
