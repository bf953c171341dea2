#pragma once
// The period presets of the income statement panel and its comparison
// period: as many days, ending the day before the start.
#include <QDate>
#include <QString>

struct TPeriodoDRE {
    QString Preset;
    QDate Ini, Fim, IniAnt, FimAnt;
};

// "mes", "mesant", "trim", "ano", "anoant", "livre" (with both dates); any
// other preset, or "livre" without both dates, is "mes".
TPeriodoDRE DefinirPeriodoDRE(const QString& preset, const QDate& ini, const QDate& fim, const QDate& hoje);
// A "yyyy-mm-dd" text (at least 10 characters) as a date; invalid otherwise.
QDate LerDataIso(const QString& texto);
