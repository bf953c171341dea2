#pragma once
// The lock keys of the till's keyboard, read from the lights the system
// keeps for every keyboard attached (Linux: /sys/class/leds/<device>::capslock
// and ::numlock). A computer whose keyboards expose no lights tells nothing.
#include <QString>

struct TEstadoTeclado {
    bool Conhecido = false;  // some keyboard exposes its lights
    bool CapsLigado = false;
    bool NumLigado = true;
};

TEstadoTeclado LerEstadoTeclado(const QString& pastaDasLuzes = QStringLiteral("/sys/class/leds"));
// "CAPS LIGADO" and/or "NUM DESLIGADO" (joined by "   ·   "); empty when
// there is nothing to warn about or nothing is known.
QString TextoDoAvisoTeclado(const TEstadoTeclado& estado);
