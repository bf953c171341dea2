#pragma once
// Writes the Sintegra file one 126-character line at a time into a temporary
// file beside the final one, counting the lines of each type as they go, and
// closes it with the type-90 totals. Only `Concluir` gives the file its final
// name: a generation that stops leaves the previous file of the month intact.
#include "platform/fiscal/sintegra/LinhaSintegra.h"

#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <memory>

class TEscritorSintegra {
public:
    explicit TEscritorSintegra(const QString& caminho);
    ~TEscritorSintegra();
    TEscritorSintegra(const TEscritorSintegra&) = delete;
    TEscritorSintegra& operator=(const TEscritorSintegra&) = delete;

    void Escrever(const TLinhaSintegra& linha);
    // The type-90 lines (company CNPJ and IE) and the final name.
    void Concluir(const QString& cnpj, const QString& ie);

    qint64 Quantidade(const QString& tipo) const { return porTipo_.value(tipo, 0); }
    qint64 LinhasEscritas() const { return total_; }

    // The type-90 lines for these counts (also what the checker expects).
    static QStringList Registros90(const QString& cnpj, const QString& ie, const QHash<QString, qint64>& porTipo,
                                   qint64 linhasAntes);

private:
    void Gravar(const QString& texto);
    QString caminho_;
    std::unique_ptr<QSaveFile> arquivo_;
    QHash<QString, qint64> porTipo_;
    qint64 total_ = 0;
    bool concluido_ = false;
};

namespace ConferenciaSintegra {
// Every line 126 characters of printable ASCII ending in CR LF, and the type-90
// totals equal to the lines the file holds. Empty when the file passes.
QStringList Conferir(const QString& caminho, int limite = 50);
}
