#pragma once
// Which settings columns the change log writes masked.
#include <QString>

// Columns whose values the change log writes as "***": every credential column
// (EhColunaDeSegredo) and the columns whose names say they hold one.
bool EhColunaMascarada(const QString& tabela, const QString& coluna);
