#pragma once
// The month's ICMS assessment of block E (register E110): from the debits,
// credits, adjustments and the credit balance the previous month carried.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>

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

// The ICMS-ST of one state (registers E200/E210).
struct TE210Totais {
    QString Uf;
    Decimal VlRetencaoST, VlOutCredST, VlBcIcmsSt, SaldoCredorAnt;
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
    // The ST of the counted documents by state: the company's state first
    // (even with nothing on it), then each state in the order it is met. An
    // interstate CFOP (2xxx, 6xxx) falls on the participant's state, read
    // from its IBGE municipality code; a row without a state is left out.
    static QList<TE210Totais> ObterTotaisIcmsST_PorUF(TDados& dados, int spedId, const QString& ufEmpresa);
    // The state of an IBGE municipality code by its first two digits, empty when none.
    static QString UfDoMunicipio(qint64 codMun);
};
