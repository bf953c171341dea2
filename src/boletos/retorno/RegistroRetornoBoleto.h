#pragma once
// The registration answers of a stored return file recorded on the
// receivables it named: entry confirmed ('R'), refused ('E'), written off at
// the bank ('B'); an older occurrence never overrides a newer registration,
// and a write-off the system asked ('P') waits for the bank's write-off. The
// file becomes processed in the same transaction.
#include <QString>

class TDados;

struct TResumoRegistroRetorno {
    int Titulos = 0, Registrados = 0, Recusados = 0, Baixados = 0, NaoIdentificados = 0, NaoReconhecidas = 0;
    QString Recusas;  // one line per refused title
    QString Texto() const;
};

// The new status for an occurrence of kind `tipo` (empty: none).
QString StatusPeloRetorno(const QString& tipo, const QString& statusAtual, bool registroMaisNovo);

// Processes the file in a transaction of its own; raises with the window's messages.
TResumoRegistroRetorno ProcessarRegistroRetorno(TDados& dados, int idRetorno);
