#pragma once
// The payment the NF-e states: the means of payment (TPPAG, a position in
// the list below) and, for a card, the card group of the "Pagamento" tab:
// integration, acquirer, brand, authorisation, terminal and the payment's
// beneficiary. Read, checked and written here; the XML build reads them.
#include <QString>
#include <QStringList>
#include <vector>

class TConexao;
class TDados;

// TPPAG 0..17 and TPBANDEIRA 0..9, as the editor lists them.
extern const QStringList kMeiosPagamentoNFe;
extern const QStringList kBandeirasNFe;

struct TPagamentoNFe {
    int TPPAG = 0, TPINTEGRA = 2, TPBANDEIRA = -1;   // -1: no brand chosen
    QString CNPJ_CARTAO, NUMERO_AUTORIZACAO, ID_TERM_PAG, CNPJ_PAG;
    // Credit or debit card: the card group goes in the XML.
    bool Cartao() const { return TPPAG == 2 || TPPAG == 3; }
};
TPagamentoNFe LerPagamentoNFe(TConexao& c, int nota);
// Refuses what does not fit (a Portuguese message raised, nothing written),
// then writes in a write of its own.
void GravarPagamentoNFe(TDados& dados, int nota, const TPagamentoNFe& pagamento);

// The acquirers offered by "CNPJ da credenciadora": name and CNPJ (digits).
struct TCredenciadoraNFe {
    QString nome, cnpj;
};
std::vector<TCredenciadoraNFe> CredenciadorasNFe();
