#pragma once
// The NFC-e total above which the consumer must be identified.
#include "platform/base/Decimal.h"

#include <QString>

// 5,000.00 in PE, 10,000.00 in every other state.
Decimal LimiteNFCeSemIdentificacao(const QString& uf);
// The total is above the state's limit.
bool ExigeIdentificacaoConsumidor(const QString& uf, const Decimal& total);
