#pragma once
// PCRE2 regular expressions over QString (UTF-8, compiled once per pattern
// and thread). Patterns are the program's own, never typed by a user.
#include <QString>

namespace Expressao {
// Whether `texto` matches; `grupo1`, when given, receives the first group.
bool Casa(const char* padrao, const QString& texto, bool semCaixa = false, QString* grupo1 = nullptr);
// Every match replaced by `troca` ($1 names the first group).
QString Trocar(const char* padrao, const QString& texto, const char* troca, bool semCaixa = false);
}
