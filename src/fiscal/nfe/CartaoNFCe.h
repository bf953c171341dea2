#pragma once
// Card brand (tBand) and acquirer of a card payment, deduced from the free
// texts the till knows (the brand typed on the payment form or returned by
// the card terminal, the acquirer's network name).
#include "platform/fiscal/NFe.h"

#include <QString>
#include <utility>
#include <vector>

class TConexao;

// The card terminal's answer as far as the fiscal card group needs it.
struct TRespostaTEFCartao {
    QString CNPJCredenciadora, CodCredenciadora, Rede;
};

namespace CartaoNFCe {
// tBand codes of the brands with a name of their own; "99" is any other.
inline const QString bcVisa = QStringLiteral("01"), bcMasterCard = QStringLiteral("02"),
                     bcAmericanExpress = QStringLiteral("03"), bcSorocred = QStringLiteral("04"),
                     bcDinersClub = QStringLiteral("05"), bcElo = QStringLiteral("06"),
                     bcHipercard = QStringLiteral("07"), bcAura = QStringLiteral("08"), bcCabal = QStringLiteral("09"),
                     bcAlelo = QStringLiteral("10"), bcBanesCard = QStringLiteral("11"), bcOutros = QStringLiteral("99");

QString DeduzirBandeiraNFCe(const QString& sBandeira);
// The brand fixed on the payment form (FORMA_PAGAMENTO.BANDEIRA_PADRAO) wins
// over the typed name.
QString BandeiraNFCeResolvida(TConexao& conexao, int AIdForma, const QString& ANome);
QString DeduzirCNPJPorBandeiraNFCe(const QString& sBandeira);
// The acquirers whose CNPJ the brand or network names give: the name as the
// deduction matches it ("*" first: contained anywhere) and the CNPJ.
const std::vector<std::pair<const char*, const char*>>& CredenciadorasConhecidas();
// Fills tpIntegra and CNPJ of the card group of a payment line.
void DeduzirCredenciadoraNFCe(TDetPag& APag, const TRespostaTEFCartao& ATEFResp);
// cAdmC of a SAT card line.
int DeduzirCredenciadoraSAT(const TRespostaTEFCartao& ATEFResp);
}
