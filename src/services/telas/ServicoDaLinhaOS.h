#pragma once
// Starting (F6) and finishing (F7) the service of one order line as the user
// does it: the questions and warnings, then the execution rules (each step
// committed and on the order's timeline), then the result shown. The order
// editor's line grid and the execution window both act through here.
class TDados;

namespace ServicoDaLinhaOS {
// True when the line was started (or restarted).
bool Iniciar(TDados& d, int linha);
// True when the line was finished.
bool Finalizar(TDados& d, int linha);
// Asks the technician's code for a service line (empty takes it off); true when stored.
bool EscolherTecnico(TDados& d, int linha);
}  // namespace ServicoDaLinhaOS
