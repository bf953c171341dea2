#pragma once
// The program's answer to a test that drives it with real input events: when
// the environment variable QUINTAVERA_SONDA names a local socket, the program
// listens on it and tells where each widget or menu item is on the screen and
// what it shows, and keeps a picture of the screen when asked. It never acts:
// the test moves the mouse and types through the X server like a person.
// It also tells how long the last login's password comparison took (a
// duration only), for the start-up bench.
// Without the variable nothing listens.
class QObject;

void InstalarSondaDeTeste(QObject* dono);
