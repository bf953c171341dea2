#pragma once
// "Fechar o mês" of the purchase list: a ZIP with the XML of the period's
// finalised purchases that came from a supplier's XML, named after the
// period's month and made anew each time (nothing of an earlier run).
// Nothing about a purchase is changed or locked.
#include <QDate>
#include <QString>
#include <functional>

class TDados;

struct TPacoteCompras {
    QString pasta;     // <base>/<m>_<yyyy>-XXXXXX: this run's XML files, gone once packed
    QString arquivo;   // <base>/<m>_<yyyy>.zip
    int xmls = 0;
};

namespace PacoteCompras {
// "<base>" = the program folder's Xml_Compra/Remessa.
QString PastaDasRemessas();
// "Período Inválido" when the two dates are not of the same (year, month);
// empty when the period can be packed.
QString Recusa(const QDate& inicio, const QDate& fim);
// The package's path for the period of `inicio` (nothing written); `pasta`
// is the prefix of each run's own folder.
TPacoteCompras Caminhos(const QDate& inicio, const QString& base = PastaDasRemessas());
// Writes the files and the package; raises with the message for the user.
// `antesDeCompactar` runs between the two, told how many files were written
// (they are in the returned `pasta` until the package is in place).
TPacoteCompras Gerar(TDados& d, const QDate& inicio, const QDate& fim, const QString& base = PastaDasRemessas(),
                     const std::function<void(int xmls)>& antesDeCompactar = {});
// "mm/yyyy" of the period, for the subject and the messages.
QString Mes(const QDate& inicio);
}
