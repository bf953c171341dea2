#pragma once
// The printout of a stored return file: the company and the file in the
// header (processed, archived or not yet), one line per occurrence with the
// bank's values, its flags and the customer of the receivable it names.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDados;

struct TOcorrenciaImpressa {
    QString NossoNumero, Ocorrencia, Recusado, SemRegistro, JaLiquidado, LiquidadoLimite, Localizado, Sacado, CnpjCpf;
    Decimal ValorDocumento, Pago, Juros, Desconto, Despesa;
};

struct TImpressaoRetorno {
    QStringList Cabecalho;  // the company's name first, then the "….: " lines
    QList<TOcorrenciaImpressa> Ocorrencias;
};

// The file `id` of the current company; raises when there is none.
TImpressaoRetorno LerImpressaoRetorno(TDados& dados, qint64 id);
// The legend printed below the lines.
QString LegendaDoRetorno();
