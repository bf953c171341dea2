#include "reports/dre/PeriodoDRE.h"

#include <utility>

TPeriodoDRE DefinirPeriodoDRE(const QString& preset, const QDate& ini, const QDate& fim, const QDate& hoje) {
    TPeriodoDRE p;
    p.Preset = preset;
    const QDate inicioMes(hoje.year(), hoje.month(), 1);
    if (preset == QLatin1String("mesant")) {
        p.Ini = inicioMes.addMonths(-1);
        p.Fim = inicioMes.addDays(-1);
    } else if (preset == QLatin1String("trim")) {
        p.Ini = inicioMes.addMonths(-2);
        p.Fim = hoje;
    } else if (preset == QLatin1String("ano")) {
        p.Ini = QDate(hoje.year(), 1, 1);
        p.Fim = hoje;
    } else if (preset == QLatin1String("anoant")) {
        p.Ini = QDate(hoje.year() - 1, 1, 1);
        p.Fim = QDate(hoje.year() - 1, 12, 31);
    } else if (preset == QLatin1String("livre") && ini.isValid() && fim.isValid()) {
        p.Ini = ini;
        p.Fim = fim;
    } else {
        p.Preset = QStringLiteral("mes");
        p.Ini = inicioMes;
        p.Fim = hoje;
    }
    if (p.Ini > p.Fim) std::swap(p.Ini, p.Fim);
    const qint64 dias = p.Ini.daysTo(p.Fim) + 1;
    p.FimAnt = p.Ini.addDays(-1);
    p.IniAnt = p.Ini.addDays(-dias);
    return p;
}

QDate LerDataIso(const QString& texto) {
    if (texto.size() < 10) return {};
    bool a = false, m = false, d = false;
    const int ano = texto.mid(0, 4).toInt(&a), mes = texto.mid(5, 2).toInt(&m), dia = texto.mid(8, 2).toInt(&d);
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (texto[i] < QLatin1Char('0') || texto[i] > QLatin1Char('9')) return {};
    if (!a || !m || !d) return {};
    return QDate(ano, mes, dia);
}
