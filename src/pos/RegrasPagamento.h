#pragma once
// The one rule table that turns a payment line of a sale into the payment entry
// of a fiscal note (the tPag kind, card and PIX flags, description), or into
// the reason it cannot go into a note; and the sale-level helpers built on it.
// Plain functions without state; only the helpers that take a connection read
// the database.
#include "platform/base/Decimal.h"

#include <QChar>
#include <QString>

class TConexao;

struct TRegraPagamento {
    QChar Letra;            // effective payment letter; null when the type is empty
    int TPag = 99;          // tPag of the NF-e/NFC-e layout 4.00
    bool Cartao = false;    // the caller fills the note's card group
    bool Pix = false;
    bool PixDinamico = false;
    QString XPag;           // payment description, where the table sets one
    QString Bloqueio;       // empty when the line may go into a note
};

// "D" 1 (debit), "C" 2 (credit), anything else 0; trimmed, any case.
int TipoCartaoTEF(const QString& modalidade);
// "C" when credit (credit wins), "D" when debit, else empty.
QString LetraModalidadeTEF(bool debito, bool credito);
// First letter of the trimmed, upper-cased type; a terminal that reported the
// modality overrides it (1 → E, 2 → C).
QChar LetraDoPagamento(const QString& tipo, bool fezTEF, int modalidade);
TRegraPagamento RegraDoPagamento(const QString& tipo, bool fezTEF, int modalidade, bool usaCreditoCliente,
                                 bool temCodigoPix);
int TPagDoPagamento(const QString& tipo, bool fezTEF, int modalidade, bool usaCreditoCliente, bool temCodigoPix);
// Paid later: one letter B, F or V of a method that does not use customer credit.
bool PagamentoAPrazo(const QString& tipo, bool usaCreditoCliente);

// Empty when every payment line of the sale may go into a note; otherwise the
// first blocking line's method description, ": " and its reason.
QString ValidarPagamentosDaNota(TConexao& conexao, int venda);
// Sum of the sale's positive payment lines that are not paid later.
Decimal ValorPagoNoAto(TConexao& conexao, int venda);

// CNPJ of the institution behind a PIX provider name; empty when unknown.
QString CNPJDoPSP(const QString& psp);
// CNPJ for the payment group of a dynamic PIX; empty (and logged) when none is
// known or it fails the check.
QString CNPJInstituicaoPix(TConexao& conexao, const QString& referencia, const QString& cnpjInformado, bool fezTEF);

// Search-box helpers of the list screens.
QString BuscaComoDecimal(const QString& texto);
QString BuscaComoInteiro(const QString& texto);
