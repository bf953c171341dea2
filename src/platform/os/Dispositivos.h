#pragma once
// What this computer offers to print and weigh with: the printers the print
// system (CUPS) knows and the serial ports present under /dev.
#include <QString>
#include <QStringList>

// Names of the installed printers, the default first; empty when the print
// system does not answer.
QStringList ImpressorasInstaladas();
// Serial devices present in `pastaDev` ("/dev" by default): ttyS*, ttyUSB*,
// ttyACM*, as full paths in natural order (ttyS2 before ttyS10).
QStringList PortasSeriais(const QString& pastaDev = QStringLiteral("/dev"));
