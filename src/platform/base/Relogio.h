#pragma once
// The one clock that rules depend on. Tests set it so that no test sleeps to
// see a timer, an age or a back-off.
#include <QDateTime>
#include <cstdint>

namespace Relogio {
// Local date and time now.
QDateTime Agora();
// Local wall-clock date and time now, for lines written many times a second
// (the operation log): the zone's offset from UTC is asked once per UTC
// minute instead of at every call, since zones change their offset only at
// whole minutes; a zone changed on the machine is seen within a minute.
// Frozen, it is the frozen Agora.
struct THoraLocal {
    QDate dia;
    int msDoDia = 0;
};
THoraLocal HoraLocal();
// Today's local date, as cheap as HoraLocal: for rules that ask it at every
// item (a promotion's days, a price in force). Frozen, the frozen Agora's.
QDate Hoje();
// Milliseconds of a monotonic counter (for intervals and time-outs).
int64_t Ticks();

// Test control: while frozen, Agora and Ticks return the set values and only
// move through Avancar.
void Congelar(const QDateTime& agora, int64_t ticks = 1'000'000);
void Avancar(int64_t ms);
// Soltar also forgets the zone's offset HoraLocal remembers.
void Soltar();
bool Congelado();
}
