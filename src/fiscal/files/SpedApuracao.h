#pragma once
// The month's ICMS assessment of block E (register E110): from the debits,
// credits, adjustments and the credit balance the previous month carried.
#include "platform/base/Decimal.h"

class TDados;

struct TE110Totais {
    Decimal Debitos, Creditos, AjusteDocDeb, AjusteDocCred, AjusteOutrosDeb, AjusteOutrosCred, EstornoCred,
        EstornoDeb, TotDeducoes, DebitoEspecial, SaldoCredorAnt;
};

struct TE110Saldos {
    Decimal VlTotDebitos, VlAjDebitos, VlTotAjDebitos, VlEstornosCred, VlTotCreditos, VlAjCreditos,
        VlTotAjCreditos, VlEstornosDeb, VlSldCredorAnt, VlSldApurado, VlTotDed, VlIcmsRecolher,
        VlSldCredorTransportar, DebEsp;
};

class TSpedApuracao {
public:
    TSpedApuracao() = delete;
    static TE110Saldos CalcularE110(const TE110Totais& totais);
    // Sums an E111 adjustment into its total by the fourth character of its
    // code ("0" other debits ... "5" special debit); other characters count nothing.
    static void SomarAjusteE111(TE110Totais& totais, const QString& codAjApur, const Decimal& valor);
    // The E110 totals from the C190 rows: debits from exits (5, 6, 7 but 5605),
    // credits from entries (1, 2, 3 but 1605) plus 5605.
    // Debits, credits and the E111 adjustments of a run's header: documents
    // cancelled, denied or voided (02, 03, 04, 05) count for nothing.
    static TE110Totais ObterTotaisICMS(TDados& dados, int spedId);
    static void SomarC190(TE110Totais& totais, const QString& cfop, const Decimal& vlIcms);
};
