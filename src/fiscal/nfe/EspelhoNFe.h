#pragma once
// The DANFE of the NF-e editor: the stored XML of a note sent or issued in
// contingency, or, for a note not yet sent, a mirror built now without fiscal
// value. A mirror of a note without a key stores the key and the XML it
// showed; a key already stored is never replaced here.
#include <QString>

class TDados;

namespace EspelhoNFe {
// The PDF written (empty after a warning shown to the user).
QString Gerar(TDados& dados, int nota, const QString& pastaPdf);
}
