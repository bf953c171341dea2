#include "purchases/CardContasPagar.h"

TSomasDeContas LerCardContasPagar(TConexao& c, int empresa, const QDate& hoje) {
    return SomasDeContasDoMes(c, QStringLiteral("CPAGAR"), QStringLiteral("SITUACAO = 'A'"), empresa, hoje);
}
