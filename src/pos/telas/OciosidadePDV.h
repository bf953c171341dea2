#pragma once
// How long the till has gone untouched: the program watches every key and
// mouse input it receives (the till runs full screen, so that is the
// computer's input too).

// Starts watching (once per program); every later call does nothing.
void VigiarEntradaDoUsuario();
// Seconds since the last key or mouse input (since the watch began when none).
int SegundosOcioso();
// The till's own restart of the count (after the operator logged back in).
void NotarEntradaDoUsuario();
