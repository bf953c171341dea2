#pragma once
// The printout of a remittance batch: the company and the batch in the
// header, one line per title sent, the payer's CPF/CNPJ in its mask.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDados;

struct TTituloImpresso {
    qint64 Titulo = 0;
    Decimal Valor;
    QDate Vencimento;
    QString Cliente, PagamentoLoja, AlteracaoLoja, CancelamentoLoja, Documento;
};

struct TImpressaoRemessa {
    QString Empresa, Arquivo, ContaCedente;
    qint64 Numero = 0;
    QDateTime Geracao;
    QList<TTituloImpresso> Titulos;
    // The header lines as printed ("Remessa Número.: 7", …).
    QStringList Cabecalho() const;
};

// A payer's CPF or CNPJ as printed: its letters and digits in the mask its
// length chooses (11, 14, 15, else fourteen places), cut or padded with blanks.
QString CpfCnpjImpresso(const QString& documento);

// The batch `id` of the current company (not cancelled); raises when there is none.
TImpressaoRemessa LerImpressaoRemessa(TDados& dados, qint64 id);
