#pragma once
// A note's items as its XML holds them, written into the item rows of the
// NFC-e (or their tax columns into the NF-e's): what the repair of a note
// and the XML batch imports share.
#include "platform/fiscal/NFe.h"

#include <functional>

class TConsulta;
class TDados;

namespace ItensDoXml {
// The item's ICMS, PIS and COFINS columns bound to the parameters :CST,
// :CSOSN, :BI, :AI, :VIC, :CP, :BP, :AP, :VP, :CC, :BCO, :AC, :VC. CST is the
// origin digit followed by the CST (the origin alone under a CSOSN).
void LigarImpostos(TConsulta& q, const TDet& det);
// One NFCE_DETALHE row per item of the note, in the caller's write; each
// item's TOTAL is its vProd less its vDesc. `produto` gives the product code
// of an item.
void InserirItensNFCe(TDados& dados, int nota, const TNFe& nfe, const std::function<int(const TProd&)>& produto, bool bloqueado);
}  // namespace ItensDoXml
