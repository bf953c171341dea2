#pragma once
// The billing flow of one order, run by the editor's F8 and the list's F9:
// the parts' NF-e, the services' NFS-e, the receipt of what is pending and
// the closing as billed, each step asked of the user.
#include <QString>

class QWidget;
class TDados;

void FaturarOSInterativo(TDados& dados, int os, QWidget* dono = nullptr);
// True when the user is a supervisor or a supervisor authorised `motivo`.
bool SupervisorAutorizouOS(TDados& dados, const QString& motivo);
