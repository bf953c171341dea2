#pragma once
// The listening side shared by the simulated outside services: a socket on
// loopback at a port the system picks, and the loop that takes one client at
// a time until told to stop.
#include <atomic>
#include <functional>

// Listens on 127.0.0.1 with a free port; `porta` receives the port chosen.
int AbrirEscutaLocal(int fila, int& porta);

// Accepts clients one at a time and hands each to `atender`, closing it after;
// checks `parar` every 100 ms.
void AtenderAteParar(int escuta, const std::atomic<bool>& parar, const std::function<void(int)>& atender);
