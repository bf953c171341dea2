#pragma once
// The program folder: where Banco.ini, Conexao.dat, logs and the other local
// files live. It is the executable's folder unless QUINTAVERA_PASTA names
// another (tests always use a temporary one).
#include <QString>

namespace PastaDoPrograma {
// Absolute path ending in "/".
QString Caminho();
// Joins a relative name (with "/" separators) to the program folder.
QString Arquivo(const QString& nome);
// Overrides the folder for the rest of the process (tests, hand-off checks).
void Definir(const QString& pasta);
// Full path of the running executable.
QString Executavel();
}

// The running program's version ("1.0.0" when the application sets none).
QString VersaoDoExecutavel();
