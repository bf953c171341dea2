#pragma once
// Which settings columns the change log writes masked.
#include <QString>

// Columns whose values the change log writes as "***": every credential column
// (EhColunaDeSegredo) and the columns whose names say they hold one.
bool EhColunaMascarada(const QString& tabela, const QString& coluna);

class TDados;
// A secret as this installation protects it, and a stored value read back,
// through the data module's hooks (ProtegerSegredo and LerSegredo by default).
QString ProtegerNaCentral(TDados& dados, const QString& aTexto);
QString LerNaCentral(TDados& dados, const QString& aValor, const QString& aCampo);
