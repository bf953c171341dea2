// The 80 mm text of a receipt.
#include "core/DadosDeTeste.h"
#include "registers/Recibos.h"

#include <gtest/gtest.h>

namespace {
// Saves one company and one receipt, has LinhasDoReciboBobina lay the receipt out, and compares
// chosen lines by position, so an added or dropped line shows up as well as changed wording.
class Recibos : public TesteComDados {};

TEST_F(Recibos, BobinaDoRecibo) {
    // The padded district ' CENTRO ' has to come out trimmed in l[2].
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE) values "
                       "(1, 'LOJA', 'LOJA DO BAIRRO', 'RUA A', '10', ' CENTRO ', 'CAMPINAS', 'SP', '1933334444')"));
    Sql(QStringLiteral("insert into RECIBO (CODIGO, FKEMPRESA, DATA_EMISSAO, NOMINAL, REFERENTE1, REFERENTE2, SITUACAO, "
                       "VALOR) values (7, 1, '2026-04-05', 'JOAO', 'CONSERTO', ' DA CERCA', 'A', 1234.56)"));
    // The date passed in differs from DATA_EMISSAO on purpose: l[13] must print 06/04/2026, not
    // the stored 5 April.
    const QStringList l = LinhasDoReciboBobina(*dados, 7, QDate(2026, 4, 6));
    // Asserted, not just expected, because indexes up to 18 are read below.
    ASSERT_EQ(l.size(), 19);
    EXPECT_EQ(l[0], QStringLiteral("<N>LOJA DO BAIRRO</n>"));
    EXPECT_EQ(l[1], QStringLiteral("RUA A,10"));
    EXPECT_EQ(l[2], QStringLiteral("CENTRO - CAMPINAS-SP"));
    EXPECT_EQ(l[5], QStringLiteral("<N><ce>*** RECIBO No. 0007 ***</CE></n>"));
    EXPECT_EQ(l[7], QStringLiteral("<N><ad>VALOR R$1.234,56 ***</AD></n>"));
    EXPECT_EQ(l[10], QStringLiteral("A quantia de UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"));
    EXPECT_EQ(l[11], QStringLiteral("Referente a CONSERTO DA CERCA"));
    EXPECT_EQ(l[13], QStringLiteral("CAMPINAS-SP,06/04/2026"));
    EXPECT_EQ(l[18], QStringLiteral("</corte>"));
    // Receipt 8 does not exist, which gives an empty list.
    EXPECT_TRUE(LinhasDoReciboBobina(*dados, 8, QDate(2026, 4, 6)).isEmpty());
}
}  // namespace
