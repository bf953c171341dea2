#pragma once
// Dialogs answered by a script, for runs of the whole program under test:
// when QUINTAVERA_ROTEIRO_DIALOGOS names a file, every dialog is appended to
// it as one JSON line (kind, title, message, buttons, answer) and answered
// from QUINTAVERA_RESPOSTAS_DIALOGOS (indices separated by commas, in order),
// or with its default button when the list is used up. A window named in
// QUINTAVERA_ROTEIRO_JANELAS (object names separated by commas) is closed as
// soon as it shows, as the operator's Esc would, and appended as a line of kind
// "janela" with its title.
#include <QString>

// Installs the scripted presenter when the environment asks for it.
bool InstalarRoteiroDoAmbiente();
// Whether the run is answered by a script: a window that waits for a key of
// its own asks through the dialog routines instead, so the script answers it.
bool RoteiroInstalado();
