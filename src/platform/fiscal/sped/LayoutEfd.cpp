/*
 * Answers layout questions from constant tables: the registers common to both layouts are merged
 * with those of one layout into a lookup by register code. The block order string and the register
 * tables must agree, since the writer opens and closes even the blocks without data and so needs
 * x001 and x990 for each letter.
 */
#include "platform/fiscal/sped/LayoutEfd.h"

#include <QHash>

namespace {
struct TCampos {
    const char* reg;
    int campos;
};

// Registers common to both layouts: openings, closings and block 9.
constexpr TCampos kComuns[] = {
    {"0001", 2}, {"0100", 14}, {"0150", 13}, {"0190", 3}, {"0990", 2},
    {"C001", 2}, {"C100", 29}, {"C990", 2}, {"D001", 2}, {"D990", 2},
    {"1001", 2}, {"1990", 2},
    {"9001", 2}, {"9900", 3}, {"9990", 2}, {"9999", 2},
};

// A register whose size differs between layouts stays out of `kComuns`: 0200 has 13 fields here
// and 12 in `kContribuicoes`, C170 has 38 and 37.
constexpr TCampos kIcmsIpi[] = {
    {"0000", 15}, {"0005", 10}, {"0200", 13}, {"0220", 4},
    {"B001", 2}, {"B990", 2},
    {"C170", 38}, {"C190", 12},
    {"E001", 2}, {"E100", 3}, {"E110", 15}, {"E111", 4}, {"E113", 10}, {"E115", 4},
    {"E116", 10}, {"E200", 4}, {"E210", 15}, {"E500", 4}, {"E990", 2},
    {"G001", 2}, {"G990", 2},
    {"H001", 2}, {"H005", 4}, {"H010", 11}, {"H020", 4}, {"H990", 2},
    {"K001", 2}, {"K990", 2},
    {"1010", 14}, {"1601", 6},
};

constexpr TCampos kContribuicoes[] = {
    {"0000", 14}, {"0110", 5}, {"0140", 9}, {"0200", 12}, {"0500", 9}, {"0900", 15},
    {"A001", 2}, {"A990", 2},
    {"C010", 3}, {"C170", 37}, {"C175", 18},
    {"F001", 2}, {"F010", 2}, {"F500", 16}, {"F550", 16}, {"F990", 2},
    {"I001", 2}, {"I990", 2},
    {"M001", 2}, {"M100", 15}, {"M105", 10}, {"M200", 13}, {"M205", 4}, {"M210", 16},
    {"M400", 5}, {"M410", 5}, {"M500", 15}, {"M505", 10}, {"M600", 13}, {"M605", 4},
    {"M610", 16}, {"M800", 5}, {"M810", 5}, {"M990", 2},
    {"P001", 2}, {"P990", 2},
    {"1900", 13},
};

QHash<QString, int> Tabela(TLayoutEfd layout)
{
    QHash<QString, int> t;
    // The common rows go in first; `insert` replaces an existing key, so a layout's own row would
    // win over a common one.
    for (const auto& c : kComuns)
        t.insert(QString::fromLatin1(c.reg), c.campos);
    if (layout == TLayoutEfd::IcmsIpi)
        for (const auto& c : kIcmsIpi)
            t.insert(QString::fromLatin1(c.reg), c.campos);
    else
        for (const auto& c : kContribuicoes)
            t.insert(QString::fromLatin1(c.reg), c.campos);
    return t;
}
}

namespace LayoutEfd {
QString OrdemDosBlocos(TLayoutEfd layout)
{
    // A letter's position is the index the writer compares, so reordering the string changes the
    // order of blocks it accepts.
    return layout == TLayoutEfd::IcmsIpi ? QStringLiteral("0BCDEGHK19") : QStringLiteral("0ACDFIMP19");
}

int CamposDoRegistro(TLayoutEfd layout, QStringView reg)
{
    // Both tables are built on the first call and kept for the process; later calls only look up.
    static const QHash<QString, int> icms = Tabela(TLayoutEfd::IcmsIpi);
    static const QHash<QString, int> contrib = Tabela(TLayoutEfd::Contribuicoes);
    const auto& t = layout == TLayoutEfd::IcmsIpi ? icms : contrib;
    return t.value(reg.toString(), 0);
}

QString Nome(TLayoutEfd layout)
{
    return layout == TLayoutEfd::IcmsIpi ? QStringLiteral("EFD ICMS/IPI") : QStringLiteral("EFD-Contribuições");
}
}
