#pragma once
// What this computer offers to print and weigh with: the printers the print
// system (CUPS) knows and the serial ports present under /dev.
#include <QFile>
#include <QString>
#include <QStringList>

// Names of the installed printers, the default first; empty when the print
// system does not answer.
QStringList ImpressorasInstaladas();
// Serial devices present in `pastaDev` ("/dev" by default): ttyS*, ttyUSB*,
// ttyACM*, as full paths in natural order (ttyS2 before ttyS10).
QStringList PortasSeriais(const QString& pastaDev = QStringLiteral("/dev"));

// The file a printer port names. The names the Windows register kept (COM2,
// LPT1) and bare device names (ttyUSB0, lp0, usb/lp0) are this computer's
// devices under /dev: taken as a file name, the receipt would land in a file
// of the working folder and never be printed. Anything else is a path as it
// was typed.
QString CaminhoDaPorta(const QString& porta);
// Opens the port's file to append to it. A device under /dev is only opened,
// never created: a missing one is a port that is not there.
bool AbrirPortaParaEscrever(QFile& arquivo, QIODevice::OpenMode extra = {});
