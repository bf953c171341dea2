/*
 * Writes the items of a parsed note into rows whose values come from the XML, not from the product
 * register. InserirItensNFCe builds each NFC-e row and hands the tax columns to LigarImpostos,
 * which can also be called on its own with another table's statement, provided that it uses the
 * same parameter names. The functions only bind and insert: removing earlier rows is the caller's
 * part.
 */
#include "fiscal/nfce/ItensDoXml.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

namespace ItensDoXml {
namespace {
Decimal V(const TValor& v) { return v.value_or(Decimal()); }
}  // namespace

// PIS and COFINS groups absent from the item become default ones, so their parameters are still
// bound and none keeps the value of an earlier item.
void LigarImpostos(TConsulta& q, const TDet& det) {
    const TICMS& icms = det.imposto.ICMS;
    const TPISCOFINS pis = det.imposto.PIS.value_or(TPISCOFINS()), cof = det.imposto.COFINS.value_or(TPISCOFINS());
    // Origin "0" and CST "60" give "060"; with a CSOSN the CST is empty and "0" alone remains.
    q.Param("CST").ComoTexto((icms.orig + icms.CST).left(3));
    q.Param("CSOSN").ComoTexto(icms.CSOSN.left(4));
    q.Param("BI").ComoDecimal(V(icms.vBC));
    q.Param("AI").ComoDecimal(V(icms.pICMS));
    q.Param("VIC").ComoDecimal(V(icms.vICMS));
    q.Param("CP").ComoTexto(pis.CST.left(2));
    q.Param("BP").ComoDecimal(V(pis.vBC));
    q.Param("AP").ComoDecimal(V(pis.aliquota));
    q.Param("VP").ComoDecimal(V(pis.valor));
    q.Param("CC").ComoTexto(cof.CST.left(2));
    q.Param("BCO").ComoDecimal(V(cof.vBC));
    q.Param("AC").ComoDecimal(V(cof.aliquota));
    q.Param("VC").ComoDecimal(V(cof.valor));
}

void InserirItensNFCe(TDados& d, int nota, const TNFe& nfe, const std::function<int(const TProd&)>& produto, bool bloqueado) {
    int posicao = 0;
    for (const TDet& det : nfe.infNFe.det) {
        const TProd& p = det.prod;
        ++posicao;
        TConsulta i(d.Conexao, QStringLiteral(
                                   "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, NCM, CFOP, PRECO, UNIDADE, QTD, "
                                   "VALOR_ITEM, COD_BARRA, VDESCONTO, OUTROS, TOTAL, BLOQUEADO, CST, CSOSN, BASE_ICMS, ALIQ_ICMS, "
                                   "VALOR_ICMS, CST_PIS, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS, CST_COFINS, BASE_COFINS_ICMS, "
                                   "ALIQ_COFINS_ICMS, VALOR_COFINS_ICMS) VALUES (:C, :N, :P, :I, :NCM, :CFOP, :PR, :U, :Q, :VI, :CB, "
                                   ":VD, :O, :T, :BL, :CST, :CSOSN, :BI, :AI, :VIC, :CP, :BP, :AP, :VP, :CC, :BCO, :AC, :VC)"));
        i.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFCe(QStringLiteral("NFCE_DETALHE"))));
        i.Param("N").ComoInteiro(nota);
        i.Param("P").ComoInteiro(produto(p));
        // The number in the file wins; one that is missing, zero or not a number falls back to the
        // position, counted from 1 for every item.
        i.Param("I").ComoInteiro(det.nItem.toInt() > 0 ? det.nItem.toInt() : posicao);
        i.Param("NCM").ComoTexto(p.NCM.left(10));
        i.Param("CFOP").ComoTexto(p.CFOP.left(4));
        i.Param("PR").ComoDecimal(p.vUnCom);
        i.Param("U").ComoTexto(p.uCom.left(3));
        i.Param("Q").ComoDecimal(p.qCom);
        i.Param("VI").ComoDecimal(p.vProd);
        i.Param("CB").ComoTexto(p.cEAN.left(14));
        i.Param("VD").ComoDecimal(V(p.vDesc));
        i.Param("O").ComoDecimal(V(p.vOutro));
        // The item's own total, so that the items add up to the note.
        i.Param("T").ComoDecimal(p.vProd - V(p.vDesc));
        // An unblocked item gets NULL, not an 'N'.
        if (bloqueado) i.Param("BL").ComoTexto(QStringLiteral("S"));
        else i.Param("BL").Nulo();
        LigarImpostos(i, det);
        i.Executar();
    }
}
}  // namespace ItensDoXml
