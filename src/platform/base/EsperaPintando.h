#pragma once
// A short wait on the user-interface thread that keeps the windows painted:
// while it sleeps, only the pending repaint requests are delivered (no
// timer, input or network event runs, so nothing re-enters the code that
// waits). On any other thread it is a plain sleep.
void EsperarPintando(int ms);
