#pragma once
// The report-template loader. Printed reports were templates in Relatorio/ of
// the program folder, which this program cannot read: each template name maps
// instead to a layout of the program's own, registered under that name. The
// loader keeps the rules that repair two known defects of templates in the
// field (a script that refers to controls the report lacks, and the subtotal
// of the sale voucher). Qt Core only; the caller owns the report object.
#include <QList>
#include <QString>
#include <functional>

// One named object of a report; memos carry a text expression.
struct TObjetoRelatorio {
    QString Nome;
    bool Memo = false;
    QString Texto;
};

// What a layout puts in a report object when it is loaded.
struct TDefinicaoLayout {
    QString Script;
    QList<TObjetoRelatorio> Objetos;
};
using TFabricaLayout = std::function<TDefinicaoLayout()>;

// The report object: the layout chosen by a template name, its script text and
// its named objects.
class TRelatorioLayout {
public:
    // Loads the layout registered under the file name of `caminho`; false
    // (and the object unchanged) when there is none.
    bool CarregarDoArquivo(const QString& caminho);
    bool Carregado() const { return !FModelo.isEmpty(); }
    const QString& Modelo() const { return FModelo; }
    // A named object (names without case), or null.
    TObjetoRelatorio* Objeto(const QString& nome);
    QString Script;
    QList<TObjetoRelatorio> Objetos;

private:
    QString FModelo;
};

// The registry of layouts by template name ("RelMarca.fr3"), names without case.
void RegistrarLayout(const QString& aModelo, TFabricaLayout aFabrica);
void RemoverLayout(const QString& aModelo);
bool ExisteLayout(const QString& aModelo);

// Loads a template by file name; true when loaded (the script may have been
// emptied). A template with no layout gives false and a warning line; never raises.
bool CarregarFr3(TRelatorioLayout& aRelatorio, const QString& aArquivo);
// Repairs the sale voucher's subtotal when it sums unit prices.
void CorrigirSubtotalPV(TRelatorioLayout& aRelatorio);
