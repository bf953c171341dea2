#pragma once
// Which settings columns hold credentials, and which are written masked in the
// change log.
#include <QString>
#include <QStringList>

// Credential columns of a settings table (stored through the protected form).
const QStringList& ColunasSecretas(const QString& tabela);
bool EhColunaSecreta(const QString& tabela, const QString& coluna);
// Columns whose values the change log writes as "***".
bool EhColunaMascarada(const QString& tabela, const QString& coluna);
