// The shop's own codes and scale labels never go to a fiscal document as a
// GTIN; real products go, whatever country their prefix belongs to.
#include "core/data/Validacao.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"

#include <gtest/gtest.h>

TEST(CodigoBarras, CodigoInternoNuncaVaiComoGTINDoXML) {
    const QString interno = GerarCodigoBarrasInterno(7);
    for (TModeloItem m : {TModeloItem::miNFCe65, TModeloItem::miNFe55})
        EXPECT_EQ(GTINDoItem(m, interno, true), QStringLiteral("SEM GTIN"));
    EXPECT_EQ(GTINParaXML(interno, true), QStringLiteral("SEM GTIN"));
    EXPECT_EQ(GTINDoItem(TModeloItem::miNFe55, QStringLiteral("2012300000000"), true), QStringLiteral("SEM GTIN"));
    // A real product whose GS1 prefix is 777 goes as its GTIN.
    EXPECT_EQ(GTINDoItem(TModeloItem::miNFe55, QStringLiteral("7770000000012"), true), QStringLiteral("7770000000012"));
    EXPECT_EQ(GTINDoItem(TModeloItem::miNFCe65, QStringLiteral("7770000000012"), true), QStringLiteral("7770000000012"));
}
