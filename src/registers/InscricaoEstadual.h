#pragma once
// The state registration (Inscrição Estadual) check of each of the 27 states,
// from the check-digit rules the states publish.
#include <QString>

// Empty when the registration is valid for the state (an empty registration
// and the word ISENTO are accepted); otherwise the message that says why not.
// Blanks, points, hyphens, slashes, commas and parentheses are ignored.
QString ConferirInscricaoEstadual(const QString& ie, const QString& uf);
