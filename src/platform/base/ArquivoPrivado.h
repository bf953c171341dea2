#pragma once
// Files that carry customers' documents and amounts (fiscal XML, DANFE, the
// month's package) are the program user's alone: 0600, in folders 0700 when
// the program creates them. A folder the shop chose and made keeps its mode.
#include <QString>

namespace ArquivoPrivado {
// Creates the folder and any missing parent, each new one 0700. False when it
// cannot be made.
bool CriarPasta(const QString& pasta);
// The file's mode set to 0600 (nothing happens when it does not exist).
void Proteger(const QString& arquivo);
}
