#pragma once
// Who this computer is on the network: its name, hardware address, local IP
// address and whether it has a way out to the internet.
#include <QString>

// The operating system's computer name.
QString Getcomputer();
// Hardware address of the first adapter that is up and has one, as "AA-BB-...";
// raises "Nenhuma conexão ativa encontrada!" when none qualifies.
QString GetMacAddress();
// The first IPv4 address of the computer's adapters that are up (loopback
// last), dotted; empty when there is none.
QString GetLocalIP();
// Whether the system has a default route (a way to reach the internet).
bool IsConnectedToInternet();
