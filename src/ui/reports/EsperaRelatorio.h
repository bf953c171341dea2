#pragma once
// The report builder's wait window on the screen: the "Aguarde" status window
// of the control kit, non-modal, while a report is assembled.
// Installed once at start-up (the builder itself needs no screen).
void InstalarEsperaDoRelatorio();
