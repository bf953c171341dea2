#pragma once
// Our own check of an EFD file before it leaves the shop (the authority's
// validation program does not run here): every line delimited and of the
// layout's field count, blocks in order and opened by x001, each x990, the
// 9900 count of every register type, 9990 and 9999 equal to what the file
// really holds, and no amount written with a decimal point. Reads the file
// line by line, so a large month is checked in flat memory.
#include "platform/fiscal/sped/LayoutEfd.h"

#include <QString>
#include <QStringList>

namespace ConferenciaEfd {
// The faults found, in Portuguese, one per line ("Linha 12: ..."); empty when
// the file passes. Stops listing after `limite` faults.
QStringList Conferir(TLayoutEfd layout, const QString& caminho, int limite = 50);
}
