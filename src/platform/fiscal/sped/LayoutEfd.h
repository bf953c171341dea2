#pragma once
// What the published EFD layouts fix that the writer and the checker both
// need: the order of the blocks and the number of fields of each register
// the program writes (REG included). The file is ISO-8859-1 in both layouts.
#include <QString>
#include <QStringView>

enum class TLayoutEfd { IcmsIpi, Contribuicoes };

namespace LayoutEfd {
// Blocks in file order ("0C...9").
QString OrdemDosBlocos(TLayoutEfd layout);
// Fields of the register, REG included; 0 when the layout has no such register
// (or the program never writes it).
int CamposDoRegistro(TLayoutEfd layout, QStringView reg);
QString Nome(TLayoutEfd layout);
}
