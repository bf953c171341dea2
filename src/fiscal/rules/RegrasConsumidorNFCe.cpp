/*
 * Compares a total with its state's limit; a total equal to it needs no identification.
 */
#include "fiscal/rules/RegrasConsumidorNFCe.h"

Decimal LimiteNFCeSemIdentificacao(const QString& uf) {
    return uf.trimmed().toUpper() == QLatin1String("PE") ? Decimal(500000, 2) : Decimal(1000000, 2);
}

bool ExigeIdentificacaoConsumidor(const QString& uf, const Decimal& total) {
    return total > LimiteNFCeSemIdentificacao(uf);
}
