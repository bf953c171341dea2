#pragma once
// Ends the program in order when the system asks it to (SIGTERM, SIGINT,
// SIGHUP: logout, shutdown, a service manager).
//
// The embedded database engine reacts to these signals on its own and, once
// one has interrupted its threads, can no longer detach. So the signals are
// blocked in every thread from the very start and received by one waiting
// thread, which hands them to the event loop.
#include <functional>

class QObject;

// Call first thing in main, before any other thread exists.
void BloquearSinaisDeTermino();

// The handler runs on the thread of `dono`'s event loop (a signal received
// before this call is handled as soon as the loop runs).
void InstalarTerminoPorSinal(QObject* dono, std::function<void()> aoReceber);

// Whether the system asked the program to end: waits of their own (outside an
// event loop that quit() ends) look at it to stop.
bool TerminoPedido();
