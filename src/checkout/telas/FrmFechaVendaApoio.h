#pragma once
// What the payment window's files share: the log area, its colours, money
// texts, whether a control takes a command, and the receipt's font. Only the
// files of TfrmFechaVenda include it.
#include "platform/base/Decimal.h"
#include "ui/kit/Tema.h"

#include <QFont>
#include <QLocale>
#include <QString>
#include <QWidget>

namespace ApoioFechaVenda {
inline const QString kArea = QStringLiteral("Fechamento");
constexpr TCor kFundo = 0xF4F6F9;
constexpr TCor kVerde = 0x198754;
constexpr TCor kAzul = 0x0D6EFD;
constexpr TCor kVermelho = 0xDC3545;
constexpr TCor kApagado = 0x6C757D;
constexpr TCor kAzulCabecalho = 0x2C5AA0;

inline QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }

inline bool Pode(QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

inline QFont FonteMonoDoCupom(int pixels) {
    QFont mono(FamiliaMonoespacada());
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(pixels);
    return mono;
}
}  // namespace ApoioFechaVenda
