#pragma once
// The one clock that rules depend on. Tests set it so that no test sleeps to
// see a timer, an age or a back-off.
#include <QDateTime>
#include <cstdint>

namespace Relogio {
// Local date and time now.
QDateTime Agora();
// Milliseconds of a monotonic counter (for intervals and time-outs).
int64_t Ticks();

// Test control: while frozen, Agora and Ticks return the set values and only
// move through Avancar.
void Congelar(const QDateTime& agora, int64_t ticks = 1'000'000);
void Avancar(int64_t ms);
void Soltar();
bool Congelado();
}
