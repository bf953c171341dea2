#pragma once
// What the back-office lists do with a receipt text (a quote's or an
// order's): kept beside the program under its file name, replacing the last
// one, and sent to this computer's receipt printer with the company's logo.
#include <QString>
#include <QStringList>

class TDados;

namespace TextoDaBobina {
// Writes the lines (CR LF) to `arquivo` in the program folder; its path.
QString Gravar(const QString& arquivo, const QStringList& linhas);
// Keeps the text as `arquivo`, then prints it on this terminal's receipt
// printer (ESC/POS to its device, TCP port or CUPS raw queue). Raises when
// the printer is not configured or does not take the bytes; the file is
// written first either way.
QString GravarEImprimir(TDados& dados, const QString& arquivo, const QStringList& linhas);
}  // namespace TextoDaBobina
