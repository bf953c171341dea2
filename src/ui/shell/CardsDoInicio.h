#pragma once
// How the home cards are written, and a card row as a subsystem registers it.
#include "ui/shell/RegistroShell.h"

#include <QList>
#include <QPair>
#include <QString>

class Decimal;

// "0000" (at least four digits) and "####0.00" with a decimal comma.
QString TextoContagemCard(int n);
QString TextoValorCard(const Decimal& v);
// A card hint from its parts (count, text): the counted ones joined by " · ",
// or "Nada pendente no mês".
QString DicaDoCard(const QList<QPair<int, QString>>& partes);

// A value line of a card: its label's name and its caption.
QPair<QString, QString> LinhaDoCard(const char* nome, const char* legenda);

// A card row: its panel, title, name in the log lines, the menu item its
// click opens, its glyph (a code point of the icon font), accent colour,
// value lines and loader (none: the shell fills its lines).
TCardRegistrado CardDoInicio(const char* painel, const char* titulo, const char* nome, const QString& item, char16_t glifo,
                             uint32_t cor, QList<QPair<QString, QString>> valores,
                             std::function<void(const TContextoCard&)> carregar = {});
