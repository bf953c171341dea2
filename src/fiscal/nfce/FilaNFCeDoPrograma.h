#pragma once
// The running program's retransmission queue: one per start-up, for the
// logged company, sending each due note under that company's certificate
// on this computer (configuration read again at every dispatch, so a
// certificate changed while the program runs is picked up).
#include <QString>

class TDados;

namespace FilaNFCeDoPrograma {
// The queue's callback: set-up of the company's NFC-e client, then the
// service's retransmission; true when the note ended authorised.
bool Retransmitir(TDados& dados, int fkVenda, int fkNfce, const QString& pastaCertificados,
                  const QString& arquivoCAs = {});
// The end of a scan: the company's pending numbers, when there are any,
// resolved under its certificate; how many were settled.
int ResolverPendentes(TDados& dados, const QString& pastaCertificados, const QString& arquivoCAs = {});
// One scan of the logged company's queue (the main window's 5-minute timer).
void Varrer(TDados& dados);
}
