#pragma once
// Text for files whose format fixes the Windows ANSI code page (label-printer
// commands, scale load files): one byte per character, so fixed-width fields
// keep their width; a character the code page lacks becomes "?".
#include <QByteArray>
#include <QString>

QByteArray ParaWindows1252(const QString& texto);

// The text with its accents and cedillas removed ("Belém" gives "Belem"):
// names compared or written where accents may be missing or not allowed.
QString TextoSemAcentos(const QString& texto);

// True when the text holds a control character (line breaks, tabs, escape,
// the C1 range, the Unicode line and paragraph separators).
bool TemCaracterDeControle(const QString& texto);
// The text with each control character turned into a space: a value carried
// by a printer language or a load file can never start a command or a record.
QString SemCaracteresDeControle(const QString& texto);
