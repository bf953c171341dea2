#pragma once
// The number-voiding panel both CT-e consoles open (road CT-e, model 57, and
// CT-e OS, model 67): year, model, series, first and last number and the
// reason; "Enviar" hands them to the console, which asks the authority.
#include <QString>
#include <functional>

class QWidget;

// (two-digit year, series, first, last, reason)
using TInutilizarCTe = std::function<void(int ano, int serie, int inicio, int fim, const QString& justificativa)>;

// `anoEditavel`: the year can be changed (the road CT-e) or is this year's.
void AbrirPainelInutilizacaoCTe(QWidget* dono, const QString& modelo, int serie, bool anoEditavel, const TInutilizarCTe& inutilizar);
