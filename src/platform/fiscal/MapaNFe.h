/*
 * Walks the fields of an NF-e in document order through templates over a walker type M, so a
 * single body serves both directions. TNFe is the entry point, and each g call descends into the
 * struct it is given, through that struct's Mapear overload or the function passed with the call.
 * The order of the calls is the order of the elements, so moving one changes the document. Structs
 * are taken by non-const reference because a reading walker fills them. For families such as ICMS,
 * IPI and PIS, an index picks the element on writing, and the lambda turns that index back into
 * the struct's own selector on reading.
 */
#pragma once
// The order and the number format of every field of the NF-e layout, written
// once and walked both by the writer and by the reader (EscritorXml /
// LeitorXml implement the walker `m`). A walker offers:
//   t(tag, text)            text element, left out when empty
//   v(tag, value, casas)    decimal element (a TValor is left out when empty)
//   dh(tag, date-time), d(tag, date)
//   g(tag, group[, f])      sub-element mapped by Mapear (or by f)
//   l(tag, list)            repeated element; lg(tag, texts, inner) a repeated
//                           group holding one text element
//   a(name, text)           attribute
//   escolha(names, which, f) one element out of a family (ICMS00, ICMS10, ...)
#include "platform/fiscal/NFe.h"

#include <QByteArray>
#include <array>

// Decimal places a field is written with: at least `min`, at most `max`
// (zeros beyond `min` are dropped).
struct TCasas {
    // With {2, 4}, 12.5 becomes 12.50, 12.3400 becomes 12.34 and 12.3456 keeps its four places.
    // Equal bounds give a fixed number of places, and min must not exceed max.
    int min, max;
};
// C2 serves amounts of money, C3 weights and lot quantities, C4 quantities such as qCom, C2a4
// percentages and C2a10 unit prices such as vUnCom. Changing one of these constants changes the
// output of all the fields that use it.
inline constexpr TCasas C2{2, 2}, C3{3, 3}, C4{4, 4}, C2a4{2, 4}, C2a10{2, 10};

// ---------------------------------------------------------------- ide
template <class M> void Mapear(M& m, TRefNF& x) {
    m.t("cUF", x.cUF); m.t("AAMM", x.AAMM); m.t("CNPJ", x.CNPJ); m.t("mod", x.mod);
    m.t("serie", x.serie); m.t("nNF", x.nNF);
}
template <class M> void Mapear(M& m, TRefNFP& x) {
    m.t("cUF", x.cUF); m.t("AAMM", x.AAMM); m.t("CNPJ", x.CNPJ); m.t("CPF", x.CPF);
    m.t("IE", x.IE); m.t("mod", x.mod); m.t("serie", x.serie); m.t("nNF", x.nNF);
}
template <class M> void Mapear(M& m, TRefECF& x) {
    m.t("mod", x.mod); m.t("nECF", x.nECF); m.t("nCOO", x.nCOO);
}
// The different kinds of reference are all offered to the walker in turn. The map does not check
// that one entry carries a single kind; that is up to whoever fills the struct.
template <class M> void Mapear(M& m, TNFref& x) {
    m.t("refNFe", x.refNFe); m.t("refNFeSig", x.refNFeSig); m.g("refNF", x.refNF);
    m.g("refNFP", x.refNFP); m.t("refCTe", x.refCTe); m.g("refECF", x.refECF);
}
template <class M> void Mapear(M& m, TCompraGov& x) {
    m.t("tpEnteGov", x.tpEnteGov); m.v("pRedutor", x.pRedutor, C2a4); m.t("tpOperGov", x.tpOperGov);
}
template <class M> void Mapear(M& m, TPagAntecipado& x) { m.l("refNFe", x.refNFe); }
// Two kinds of date are mixed here: dhEmi, dhSaiEnt and dhCont carry a time, while dPrevEntrega is
// a date alone. Swapping dh and d would change the text that is written and expected. NFref may
// repeat, whereas the two groups after it occur once.
template <class M> void Mapear(M& m, TIde& x) {
    m.t("cUF", x.cUF); m.t("cNF", x.cNF); m.t("natOp", x.natOp); m.t("mod", x.mod);
    m.t("serie", x.serie); m.t("nNF", x.nNF); m.dh("dhEmi", x.dhEmi); m.dh("dhSaiEnt", x.dhSaiEnt);
    m.d("dPrevEntrega", x.dPrevEntrega); m.t("tpNF", x.tpNF); m.t("idDest", x.idDest);
    m.t("cMunFG", x.cMunFG); m.t("cMunFGIBS", x.cMunFGIBS); m.t("tpImp", x.tpImp);
    m.t("tpEmis", x.tpEmis); m.t("cDV", x.cDV); m.t("tpAmb", x.tpAmb); m.t("finNFe", x.finNFe);
    m.t("tpNFDebito", x.tpNFDebito); m.t("tpNFCredito", x.tpNFCredito);
    m.t("indFinal", x.indFinal); m.t("indPres", x.indPres); m.t("indIntermed", x.indIntermed);
    m.t("procEmi", x.procEmi); m.t("verProc", x.verProc); m.dh("dhCont", x.dhCont);
    m.t("xJust", x.xJust); m.l("NFref", x.NFref); m.g("gCompraGov", x.gCompraGov);
    m.g("gPagAntecipado", x.gPagAntecipado);
}

// ---------------------------------------------------------------- parties
template <class M> void Mapear(M& m, TEndereco& x) {
    m.t("xLgr", x.xLgr); m.t("nro", x.nro); m.t("xCpl", x.xCpl); m.t("xBairro", x.xBairro);
    m.t("cMun", x.cMun); m.t("xMun", x.xMun); m.t("UF", x.UF); m.t("CEP", x.CEP);
    m.t("cPais", x.cPais); m.t("xPais", x.xPais); m.t("fone", x.fone);
}
template <class M> void Mapear(M& m, TEmit& x) {
    m.t("CNPJ", x.CNPJ); m.t("CPF", x.CPF); m.t("xNome", x.xNome); m.t("xFant", x.xFant);
    m.g("enderEmit", x.enderEmit); m.t("IE", x.IE); m.t("IEST", x.IEST); m.t("IM", x.IM);
    m.t("CNAE", x.CNAE); m.t("CRT", x.CRT);
}
template <class M> void Mapear(M& m, TAvulsa& x) {
    m.t("CNPJ", x.CNPJ); m.t("xOrgao", x.xOrgao); m.t("matr", x.matr); m.t("xAgente", x.xAgente);
    m.t("fone", x.fone); m.t("UF", x.UF); m.t("nDAR", x.nDAR); m.d("dEmi", x.dEmi);
    m.v("vDAR", x.vDAR, C2); m.t("repEmi", x.repEmi); m.d("dPag", x.dPag);
}
// Close to TEmit but not the same order: indIEDest stands between the address and IE, and ISUF
// between IE and IM, so the two cannot share one map.
template <class M> void Mapear(M& m, TDest& x) {
    m.t("CNPJ", x.CNPJ); m.t("CPF", x.CPF); m.t("idEstrangeiro", x.idEstrangeiro);
    m.t("xNome", x.xNome); m.g("enderDest", x.enderDest); m.t("indIEDest", x.indIEDest);
    m.t("IE", x.IE); m.t("ISUF", x.ISUF); m.t("IM", x.IM); m.t("email", x.email);
}
// The address fields sit directly in the element instead of in a nested TEndereco, with the name
// in front of them and email and IE after fone.
template <class M> void Mapear(M& m, TLocal& x) {
    m.t("CNPJ", x.CNPJ); m.t("CPF", x.CPF); m.t("xNome", x.xNome); m.t("xLgr", x.xLgr);
    m.t("nro", x.nro); m.t("xCpl", x.xCpl); m.t("xBairro", x.xBairro); m.t("cMun", x.cMun);
    m.t("xMun", x.xMun); m.t("UF", x.UF); m.t("CEP", x.CEP); m.t("cPais", x.cPais);
    m.t("xPais", x.xPais); m.t("fone", x.fone); m.t("email", x.email); m.t("IE", x.IE);
}
template <class M> void Mapear(M& m, TAutXML& x) { m.t("CNPJ", x.CNPJ); m.t("CPF", x.CPF); }

// ---------------------------------------------------------------- prod
template <class M> void Mapear(M& m, TCredPresumido& x) {
    m.t("cCredPresumido", x.cCredPresumido); m.v("pCredPresumido", x.pCredPresumido, C2a4);
    m.v("vCredPresumido", x.vCredPresumido, C2);
}
template <class M> void Mapear(M& m, TAdi& x) {
    m.t("nAdicao", x.nAdicao); m.t("nSeqAdic", x.nSeqAdic); m.t("cFabricante", x.cFabricante);
    m.v("vDescDI", x.vDescDI, C2); m.t("nDraw", x.nDraw);
}
// Lists nest here: DI repeats inside prod, and each DI closes with its own list of adi.
template <class M> void Mapear(M& m, TDI& x) {
    m.t("nDI", x.nDI); m.d("dDI", x.dDI); m.t("xLocDesemb", x.xLocDesemb);
    m.t("UFDesemb", x.UFDesemb); m.d("dDesemb", x.dDesemb); m.t("tpViaTransp", x.tpViaTransp);
    m.v("vAFRMM", x.vAFRMM, C2); m.t("tpIntermedio", x.tpIntermedio); m.t("CNPJ", x.CNPJ);
    m.t("CPF", x.CPF); m.t("UFTerceiro", x.UFTerceiro); m.t("cExportador", x.cExportador);
    m.l("adi", x.adi);
}
template <class M> void Mapear(M& m, TExportInd& x) {
    m.t("nRE", x.nRE); m.t("chNFe", x.chNFe); m.v("qExport", x.qExport, C4);
}
template <class M> void Mapear(M& m, TDetExport& x) {
    m.t("nDraw", x.nDraw); m.g("exportInd", x.exportInd);
}
template <class M> void Mapear(M& m, TRastro& x) {
    m.t("nLote", x.nLote); m.v("qLote", x.qLote, C3); m.d("dFab", x.dFab); m.d("dVal", x.dVal);
    m.t("cAgreg", x.cAgreg);
}
template <class M> void Mapear(M& m, TInfProdNFF& x) {
    m.t("cProdFisco", x.cProdFisco); m.t("cOperNFF", x.cOperNFF);
}
template <class M> void Mapear(M& m, TInfProdEmb& x) {
    m.t("xEmb", x.xEmb); m.v("qVolEmb", x.qVolEmb, C3); m.t("uEmb", x.uEmb);
}
// All of these are text, even the weights pesoL and pesoB, which are decimals with three places in
// TVol. No number format is applied, so the strings must already have the form the document needs.
template <class M> void Mapear(M& m, TVeicProd& x) {
    m.t("tpOp", x.tpOp); m.t("chassi", x.chassi); m.t("cCor", x.cCor); m.t("xCor", x.xCor);
    m.t("pot", x.pot); m.t("cilin", x.cilin); m.t("pesoL", x.pesoL); m.t("pesoB", x.pesoB);
    m.t("nSerie", x.nSerie); m.t("tpComb", x.tpComb); m.t("nMotor", x.nMotor); m.t("CMT", x.CMT);
    m.t("dist", x.dist); m.t("anoMod", x.anoMod); m.t("anoFab", x.anoFab); m.t("tpPint", x.tpPint);
    m.t("tpVeic", x.tpVeic); m.t("espVeic", x.espVeic); m.t("VIN", x.VIN);
    m.t("condVeic", x.condVeic); m.t("cMod", x.cMod); m.t("cCorDENATRAN", x.cCorDENATRAN);
    m.t("lota", x.lota); m.t("tpRest", x.tpRest);
}
template <class M> void Mapear(M& m, TMed& x) {
    m.t("cProdANVISA", x.cProdANVISA); m.t("xMotivoIsencao", x.xMotivoIsencao);
    m.v("vPMC", x.vPMC, C2);
}
template <class M> void Mapear(M& m, TArma& x) {
    m.t("tpArma", x.tpArma); m.t("nSerie", x.nSerie); m.t("nCano", x.nCano); m.t("descr", x.descr);
}
// vAliqProd starts with v like an amount but is a rate per unit, hence four places, where the
// resulting vCIDE has two.
template <class M> void Mapear(M& m, TCIDE& x) {
    m.v("qBCProd", x.qBCProd, C4); m.v("vAliqProd", x.vAliqProd, C4); m.v("vCIDE", x.vCIDE, C2);
}
template <class M> void Mapear(M& m, TEncerrante& x) {
    m.t("nBico", x.nBico); m.t("nBomba", x.nBomba); m.t("nTanque", x.nTanque);
    m.v("vEncIni", x.vEncIni, C3); m.v("vEncFin", x.vEncFin, C3);
}
template <class M> void Mapear(M& m, TOrigComb& x) {
    m.t("indImport", x.indImport); m.t("cUFOrig", x.cUFOrig); m.v("pOrig", x.pOrig, C2a4);
}
// The CIDE and encerrante groups stand in the middle of the fields: pBio and the origComb list
// come after them, so a new scalar field cannot simply be added next to the other scalars without
// checking its place.
template <class M> void Mapear(M& m, TComb& x) {
    m.t("cProdANP", x.cProdANP); m.t("descANP", x.descANP); m.v("pGLP", x.pGLP, C2a4);
    m.v("pGNn", x.pGNn, C2a4); m.v("pGNi", x.pGNi, C2a4); m.v("vPart", x.vPart, C2);
    m.t("CODIF", x.CODIF); m.v("qTemp", x.qTemp, C4); m.t("UFCons", x.UFCons);
    m.g("CIDE", x.CIDE); m.g("encerrante", x.encerrante); m.v("pBio", x.pBio, C2a4);
    m.l("origComb", x.origComb);
}
// Quantity, unit and price appear twice, once as sold (uCom, qCom, vUnCom) and once as taxed
// (uTrib, qTrib, vUnTrib). A unit price of 1.5 goes out as 1.50 and one of 0.12345 keeps its five
// places. Nothing is calculated: vProd is mapped as stored and is not derived from qCom and
// vUnCom.
template <class M> void Mapear(M& m, TProd& x) {
    m.t("cProd", x.cProd); m.t("cEAN", x.cEAN); m.t("cBarra", x.cBarra); m.t("xProd", x.xProd);
    m.t("NCM", x.NCM); m.l("NVE", x.NVE); m.t("CEST", x.CEST); m.t("indEscala", x.indEscala);
    m.t("CNPJFab", x.CNPJFab); m.t("cBenef", x.cBenef); m.l("gCred", x.gCred);
    m.t("tpCredPresIBSZFM", x.tpCredPresIBSZFM); m.t("EXTIPI", x.EXTIPI); m.t("CFOP", x.CFOP);
    m.t("uCom", x.uCom); m.v("qCom", x.qCom, C4); m.v("vUnCom", x.vUnCom, C2a10);
    m.v("vProd", x.vProd, C2); m.t("cEANTrib", x.cEANTrib); m.t("cBarraTrib", x.cBarraTrib);
    m.t("uTrib", x.uTrib); m.v("qTrib", x.qTrib, C4); m.v("vUnTrib", x.vUnTrib, C2a10);
    m.v("vFrete", x.vFrete, C2); m.v("vSeg", x.vSeg, C2); m.v("vDesc", x.vDesc, C2);
    m.v("vOutro", x.vOutro, C2); m.t("indTot", x.indTot);
    m.t("indBemMovelUsado", x.indBemMovelUsado); m.l("DI", x.DI); m.l("detExport", x.detExport);
    m.t("xPed", x.xPed); m.t("nItemPed", x.nItemPed); m.t("nFCI", x.nFCI);
    m.l("rastro", x.rastro); m.g("infProdNFF", x.infProdNFF); m.g("infProdEmb", x.infProdEmb);
    // These groups belong to particular kinds of product and close the element together with
    // nRECOPI. The map offers them all, so choosing the one that suits the product happens before
    // the walk.
    m.g("veicProd", x.veicProd); m.g("med", x.med); m.l("arma", x.arma); m.g("comb", x.comb);
    m.t("nRECOPI", x.nRECOPI);
}

// ---------------------------------------------------------------- ICMS
// Every field of the ICMS family with its format, and the fields of each
// group in the layout's order (MapaNFe.cpp).
struct TCampoTextoICMS {
    // The row keeps the bare pointer, so the tag's characters must live as long as the table does.
    const char* tag;
    // A pointer to member names a field without naming an object, so one shared row serves any
    // TICMS: x.*campo is the string inside that particular x.
    QString TICMS::*campo;
};
struct TCampoValorICMS {
    const char* tag;
    TValor TICMS::*campo;
    // The format travels with the row because the ICMS map handles its fields in a loop and has no
    // call per field where a constant could be written.
    TCasas casas;
};
const std::vector<TCampoTextoICMS>& CamposTextoICMS();
const std::vector<TCampoValorICMS>& CamposValorICMS();
// The tags of a group, in order (empty for Nenhum).
const std::vector<QByteArray>& OrdemDoGrupoICMS(TGrupoICMS g);
// The subtraction leaves Nenhum without a name: group value 1 is index 0. A group added to the
// enum needs its name at the matching position, or the groups after it are written and read under
// the wrong element.
const QStringList& NomesGruposICMS();   // index = (int)TGrupoICMS - 1
// A group's tags resolved to their fields once: each has either a text or a value field.
struct TCampoICMS {
    // Both pointers own nothing, so the rows they refer to must stay in place while the entry is
    // in use. The ICMS map tests texto and otherwise dereferences valor unchecked, so an entry
    // with both null must not occur.
    const TCampoTextoICMS* texto = nullptr;
    const TCampoValorICMS* valor = nullptr;
};
// The ICMS map visits the entries in the order of this vector, which therefore decides the order
// of the elements in the group.
const std::vector<TCampoICMS>& CamposDoGrupoICMS(TGrupoICMS g);

// One wide TICMS holds the fields of all groups, and grupo decides which of them are visited.
// Writing turns the enum into an index. Reading relies on escolha storing the index of the element
// it found in qual before it calls the lambda, which sees the change because it captures qual by
// reference. Index 2, for example, becomes group value 3.
template <class M> void Mapear(M& m, TICMS& x) {
    int qual = static_cast<int>(x.grupo) - 1;
    m.escolha(NomesGruposICMS(), qual, [&](auto& s) {
        // This has to come before the loop: CamposDoGrupoICMS would otherwise return the fields of
        // whatever group x held before the reading.
        if (s.Lendo()) x.grupo = static_cast<TGrupoICMS>(qual + 1);
        for (const TCampoICMS& c : CamposDoGrupoICMS(x.grupo)) {
            if (c.texto) s.t(c.texto->tag, x.*(c.texto->campo));
            else s.v(c.valor->tag, x.*(c.valor->campo), c.valor->casas);
        }
    });
}

// ---------------------------------------------------------------- other taxes
template <class M> void Mapear(M& m, TIPI& x) {
    // These fields belong to IPI itself and precede the chosen group, so they go through m. Inside
    // the lambda the fields go through s, the walker handed over for the chosen element.
    m.t("CNPJProd", x.CNPJProd); m.t("cSelo", x.cSelo); m.t("qSelo", x.qSelo); m.t("cEnq", x.cEnq);
    static const QStringList nomes{QStringLiteral("IPITrib"), QStringLiteral("IPINT")};
    // IPITrib is index 0 and IPINT index 1, so the order of nomes, this line and the test in the
    // lambda must agree. When reading, this is only a starting value, and the index found by
    // escolha is what counts.
    int qual = x.tributado ? 0 : 1;
    m.escolha(nomes, qual, [&](auto& s) {
        if (s.Lendo()) x.tributado = qual == 0;
        s.t("CST", x.CST);
        // IPINT carries the CST and nothing more. The return leaves the lambda, not the map, and
        // the test works in both directions because tributado has already been set when reading.
        if (!x.tributado) return;
        // Both ways of calculating are offered: a percentage (vBC, pIPI) and an amount per unit
        // (qUnid, vUnid). The tax itself, vIPI, follows either one.
        s.v("vBC", x.vBC, C2); s.v("pIPI", x.pIPI, C2a4); s.v("qUnid", x.qUnid, C4);
        s.v("vUnid", x.vUnid, C4); s.v("vIPI", x.vIPI, C2);
    });
}
template <class M> void Mapear(M& m, TII& x) {
    m.v("vBC", x.vBC, C2); m.v("vDespAdu", x.vDespAdu, C2); m.v("vII", x.vII, C2);
    m.v("vIOF", x.vIOF, C2);
}
// vAliq is a percentage in spite of its v, so it takes C2a4 like the p fields of the other taxes.
// Its neighbours vBC and vISSQN are amounts with two places.
template <class M> void Mapear(M& m, TISSQN& x) {
    m.v("vBC", x.vBC, C2); m.v("vAliq", x.vAliq, C2a4); m.v("vISSQN", x.vISSQN, C2);
    m.t("cMunFG", x.cMunFG); m.t("cListServ", x.cListServ); m.v("vDeducao", x.vDeducao, C2);
    m.v("vOutro", x.vOutro, C2); m.v("vDescIncond", x.vDescIncond, C2);
    m.v("vDescCond", x.vDescCond, C2); m.v("vISSRet", x.vISSRet, C2); m.t("indISS", x.indISS);
    m.t("cServico", x.cServico); m.t("cMun", x.cMun); m.t("cPais", x.cPais);
    m.t("nProcesso", x.nProcesso); m.t("indIncentivo", x.indIncentivo);
}
// The tags a tax's name makes (PIS, COFINS, IBSUF, IBSMun, CBS), made once:
// the groups (PISAliq, PISQtde, PISNT, PISOutr), the rate (pPIS), the value
// (vPIS) and the ST flag (indSomaPISST).
struct TNomesTributo {
    // The position in this list is the number of the TGrupoPISCOFINS value, so the list and the
    // enum must keep the same order.
    QStringList grupos;
    QByteArray p, v, indSomaST;
};
// Callers keep references into the result and pass its bytes on as tags, so the object returned
// must outlive the walk and stay unchanged during it.
const TNomesTributo& NomesDoTributo(const char* tributo);

// PIS ("PIS") and COFINS ("COFINS"): the tax's name prefixes its groups and
// names its rate and value.
template <class M> void MapearPISCOFINS(M& m, TPISCOFINS& x, const char* tributo) {
    const TNomesTributo& nomes = NomesDoTributo(tributo);
    const QByteArray &p = nomes.p, &v = nomes.v;
    // The enum is the index itself here, without the offset of one that ICMS needs, because no
    // value stands for the absence of a group.
    int qual = static_cast<int>(x.grupo);
    m.escolha(nomes.grupos, qual, [&](auto& s) {
        // When reading, the group must be known before the tests below, since they decide which
        // fields are looked for.
        if (s.Lendo()) x.grupo = static_cast<TGrupoPISCOFINS>(qual);
        s.t("CST", x.CST);
        // For PIS the tests give these fields: Aliq has CST, vBC, pPIS and vPIS; Qtde has CST,
        // qBCProd, vAliqProd and vPIS; NT stops after CST; Outr passes both tests and gets both
        // pairs before vPIS.
        if (x.grupo == TGrupoPISCOFINS::NT) return;
        if (x.grupo != TGrupoPISCOFINS::Qtde) {
            s.v("vBC", x.vBC, C2); s.v(p.constData(), x.aliquota, C2a4);
        }
        if (x.grupo != TGrupoPISCOFINS::Aliq) {
            s.v("qBCProd", x.qBCProd, C4); s.v("vAliqProd", x.vAliqProd, C4);
        }
        s.v(v.constData(), x.valor, C2);
    });
}
// Unlike the plain tax there is no group to choose and no CST: both ways of calculating, the value
// and the flag lie directly in the element. Called with PIS, the built tags are pPIS, vPIS and
// indSomaPISST.
template <class M> void MapearPISCOFINSST(M& m, TPISCOFINSST& x, const char* tributo) {
    const TNomesTributo& nomes = NomesDoTributo(tributo);
    const QByteArray &p = nomes.p, &v = nomes.v, &ind = nomes.indSomaST;
    m.v("vBC", x.vBC, C2); m.v(p.constData(), x.aliquota, C2a4); m.v("qBCProd", x.qBCProd, C4);
    m.v("vAliqProd", x.vAliqProd, C4); m.v(v.constData(), x.valor, C2);
    m.t(ind.constData(), x.indSoma);
}
// pICMSInter is text while the other rates are decimals, so it is written as stored: no places are
// added or dropped, and the caller must supply the exact form.
template <class M> void Mapear(M& m, TICMSUFDest& x) {
    m.v("vBCUFDest", x.vBCUFDest, C2); m.v("vBCFCPUFDest", x.vBCFCPUFDest, C2);
    m.v("pFCPUFDest", x.pFCPUFDest, C2a4); m.v("pICMSUFDest", x.pICMSUFDest, C2a4);
    m.t("pICMSInter", x.pICMSInter); m.v("pICMSInterPart", x.pICMSInterPart, C2a4);
    m.v("vFCPUFDest", x.vFCPUFDest, C2); m.v("vICMSUFDest", x.vICMSUFDest, C2);
    m.v("vICMSUFRemet", x.vICMSUFRemet, C2);
}
template <class M> void Mapear(M& m, TIS& x) {
    m.t("CSTIS", x.CSTIS); m.t("cClassTribIS", x.cClassTribIS); m.v("vBCIS", x.vBCIS, C2);
    m.v("pIS", x.pIS, C2a4); m.v("pISEspec", x.pISEspec, C2a4); m.t("uTrib", x.uTrib);
    m.v("qTrib", x.qTrib, C4); m.v("vIS", x.vIS, C2);
}

// ---------------------------------------------------------------- IBS/CBS
template <class M> void Mapear(M& m, TDif& x) { m.v("pDif", x.pDif, C2a4); m.v("vDif", x.vDif, C2); }
template <class M> void Mapear(M& m, TDevTrib& x) { m.v("vDevTrib", x.vDevTrib, C2); }
template <class M> void Mapear(M& m, TRed& x) {
    m.v("pRedAliq", x.pRedAliq, C2a4); m.v("pAliqEfet", x.pAliqEfet, C2a4);
}
// gIBSUF (pIBSUF/vIBSUF), gIBSMun (pIBSMun/vIBSMun), gCBS (pCBS/vCBS).
template <class M> void MapearAliquota(M& m, TAliquotaIBSCBS& x, const char* tributo) {
    const TNomesTributo& nomes = NomesDoTributo(tributo);
    const QByteArray &p = nomes.p, &v = nomes.v;
    // The rate opens the element and the value closes it, with the three adjustment groups between
    // them, so p and v cannot be mapped side by side.
    m.v(p.constData(), x.aliquota, C2a4); m.g("gDif", x.gDif); m.g("gDevTrib", x.gDevTrib);
    m.g("gRed", x.gRed); m.v(v.constData(), x.valor, C2);
}
// Rate and amount alternate for each tax: state IBS, municipal IBS, then CBS. TTribCompraGov
// follows the same pattern under shorter tags.
template <class M> void Mapear(M& m, TTribRegular& x) {
    m.t("CSTReg", x.CSTReg); m.t("cClassTribReg", x.cClassTribReg);
    m.v("pAliqEfetRegIBSUF", x.pAliqEfetRegIBSUF, C2a4); m.v("vTribRegIBSUF", x.vTribRegIBSUF, C2);
    m.v("pAliqEfetRegIBSMun", x.pAliqEfetRegIBSMun, C2a4);
    m.v("vTribRegIBSMun", x.vTribRegIBSMun, C2); m.v("pAliqEfetRegCBS", x.pAliqEfetRegCBS, C2a4);
    m.v("vTribRegCBS", x.vTribRegCBS, C2);
}
template <class M> void Mapear(M& m, TTribCompraGov& x) {
    m.v("pAliqIBSUF", x.pAliqIBSUF, C2a4); m.v("vTribIBSUF", x.vTribIBSUF, C2);
    m.v("pAliqIBSMun", x.pAliqIBSMun, C2a4); m.v("vTribIBSMun", x.vTribIBSMun, C2);
    m.v("pAliqCBS", x.pAliqCBS, C2a4); m.v("vTribCBS", x.vTribCBS, C2);
}
// gIBSUF, gIBSMun and gCBS share one struct whose rate and value tags depend on the tax, so each
// call passes a lambda that supplies the tax's name. vIBS covers both parts of the IBS and
// therefore stands after them and before gCBS.
template <class M> void Mapear(M& m, TGIBSCBS& x) {
    m.v("vBC", x.vBC, C2);
    m.g("gIBSUF", x.gIBSUF, [](auto& s, TAliquotaIBSCBS& a) { MapearAliquota(s, a, "IBSUF"); });
    m.g("gIBSMun", x.gIBSMun, [](auto& s, TAliquotaIBSCBS& a) { MapearAliquota(s, a, "IBSMun"); });
    m.v("vIBS", x.vIBS, C2);
    m.g("gCBS", x.gCBS, [](auto& s, TAliquotaIBSCBS& a) { MapearAliquota(s, a, "CBS"); });
    m.g("gTribRegular", x.gTribRegular); m.g("gTribCompraGov", x.gTribCompraGov);
}
// Here both rates come before both values, whereas TMonoReten and TMonoRet give rate and value of
// the IBS first and then those of the CBS. Copying the order from one to another would misplace
// two fields.
template <class M> void Mapear(M& m, TMonoPadrao& x) {
    m.v("qBCMono", x.qBCMono, C4); m.v("adRemIBS", x.adRemIBS, C2a4);
    m.v("adRemCBS", x.adRemCBS, C2a4); m.v("vIBSMono", x.vIBSMono, C2);
    m.v("vCBSMono", x.vCBSMono, C2);
}
template <class M> void Mapear(M& m, TMonoReten& x) {
    m.v("qBCMonoReten", x.qBCMonoReten, C4); m.v("adRemIBSReten", x.adRemIBSReten, C2a4);
    m.v("vIBSMonoReten", x.vIBSMonoReten, C2); m.v("adRemCBSReten", x.adRemCBSReten, C2a4);
    m.v("vCBSMonoReten", x.vCBSMonoReten, C2);
}
template <class M> void Mapear(M& m, TMonoRet& x) {
    m.v("qBCMonoRet", x.qBCMonoRet, C4); m.v("adRemIBSRet", x.adRemIBSRet, C2a4);
    m.v("vIBSMonoRet", x.vIBSMonoRet, C2); m.v("adRemCBSRet", x.adRemCBSRet, C2a4);
    m.v("vCBSMonoRet", x.vCBSMonoRet, C2);
}
// No quantity appears here: the deferral is a percentage and an amount per tax, so the percentages
// take C2a4.
template <class M> void Mapear(M& m, TMonoDif& x) {
    m.v("pDifIBS", x.pDifIBS, C2a4); m.v("vIBSMonoDif", x.vIBSMonoDif, C2);
    m.v("pDifCBS", x.pDifCBS, C2a4); m.v("vCBSMonoDif", x.vCBSMonoDif, C2);
}
template <class M> void Mapear(M& m, TMonofasia& x) {
    m.g("gMonoPadrao", x.gMonoPadrao); m.g("gMonoReten", x.gMonoReten);
    m.g("gMonoRet", x.gMonoRet); m.g("gMonoDif", x.gMonoDif);
    m.v("vTotIBSMonoItem", x.vTotIBSMonoItem, C2); m.v("vTotCBSMonoItem", x.vTotCBSMonoItem, C2);
}
template <class M> void Mapear(M& m, TTransfCred& x) { m.v("vIBS", x.vIBS, C2); m.v("vCBS", x.vCBS, C2); }
template <class M> void Mapear(M& m, TAjusteCompet& x) {
    m.t("competApur", x.competApur); m.v("vIBS", x.vIBS, C2); m.v("vCBS", x.vCBS, C2);
}
template <class M> void Mapear(M& m, TEstornoCred& x) {
    m.v("vIBSEstCred", x.vIBSEstCred, C2); m.v("vCBSEstCred", x.vCBSEstCred, C2);
}
// gIBSCredPres and gCBSCredPres use the same tags inside, so a plain overload is enough and no tax
// name has to be passed, unlike in MapearAliquota.
template <class M> void Mapear(M& m, TCredPres& x) {
    m.v("pCredPres", x.pCredPres, C2a4); m.v("vCredPres", x.vCredPres, C2);
    m.v("vCredPresCondSus", x.vCredPresCondSus, C2);
}
template <class M> void Mapear(M& m, TCredPresOper& x) {
    m.v("vBCCredPres", x.vBCCredPres, C2); m.t("cCredPres", x.cCredPres);
    m.g("gIBSCredPres", x.gIBSCredPres); m.g("gCBSCredPres", x.gCBSCredPres);
}
template <class M> void Mapear(M& m, TCredPresIBSZFM& x) {
    m.t("competApur", x.competApur); m.t("tpCredPresIBSZFM", x.tpCredPresIBSZFM);
    m.v("vCredPresIBSZFM", x.vCredPresIBSZFM, C2);
}
// The CST and classification come first, followed by the groups they may call for. The map does
// not compare the two: it offers the groups in their fixed order, and the caller decides which are
// filled.
template <class M> void Mapear(M& m, TIBSCBS& x) {
    m.t("CST", x.CST); m.t("cClassTrib", x.cClassTrib); m.t("indDoacao", x.indDoacao);
    m.g("gIBSCBS", x.gIBSCBS); m.g("gIBSCBSMono", x.gIBSCBSMono);
    m.g("gTransfCred", x.gTransfCred); m.g("gAjusteCompet", x.gAjusteCompet);
    m.g("gEstornoCred", x.gEstornoCred); m.g("gCredPresOper", x.gCredPresOper);
    m.g("gCredPresIBSZFM", x.gCredPresIBSZFM);
}

template <class M> void Mapear(M& m, TImposto& x) {
    m.v("vTotTrib", x.vTotTrib, C2);
    // When writing, an item without an ICMS group must skip the element, because Nenhum has no
    // name for escolha to use. When reading, grupo is not known until the element has been
    // visited, so the test must not hold the reader back.
    if (m.Lendo() || x.ICMS.grupo != TGrupoICMS::Nenhum) m.g("ICMS", x.ICMS);
    m.g("IPI", x.IPI); m.g("II", x.II); m.g("ISSQN", x.ISSQN);
    m.g("PIS", x.PIS, [](auto& s, TPISCOFINS& p) { MapearPISCOFINS(s, p, "PIS"); });
    // The tax name is PIS here too, not PISST: it builds the inner tags pPIS and vPIS, while the
    // element's own name is the first argument.
    m.g("PISST", x.PISST, [](auto& s, TPISCOFINSST& p) { MapearPISCOFINSST(s, p, "PIS"); });
    m.g("COFINS", x.COFINS, [](auto& s, TPISCOFINS& p) { MapearPISCOFINS(s, p, "COFINS"); });
    m.g("COFINSST", x.COFINSST, [](auto& s, TPISCOFINSST& p) { MapearPISCOFINSST(s, p, "COFINS"); });
    m.g("ICMSUFDest", x.ICMSUFDest); m.g("IS", x.IS); m.g("IBSCBS", x.IBSCBS);
}
template <class M> void Mapear(M& m, TImpostoDevol& x) {
    m.v("pDevol", x.pDevol, C2);
    // The layout wraps this single amount in an IPI element, but the struct holds just the number.
    // The lambda supplies the inner tag, so no extra struct is needed.
    m.g("IPI", x.vIPIDevol, [](auto& s, Decimal& v) { s.v("vIPIDevol", v, C2); });
}
// xCampo is an attribute and is mapped before the child element, so a writer that emits as it goes
// can still place it in the start tag. The other maps with attributes keep the same order.
template <class M> void Mapear(M& m, TObs& x) { m.a("xCampo", x.xCampo); m.t("xTexto", x.xTexto); }
template <class M> void Mapear(M& m, TObsItem& x) { m.g("obsCont", x.obsCont); m.g("obsFisco", x.obsFisco); }
template <class M> void Mapear(M& m, TDFeReferenciado& x) {
    m.t("chaveAcesso", x.chaveAcesso); m.t("nItem", x.nItem);
}
// The item number is an attribute and comes first. vItem and DFeReferenciado close the element,
// after the free text and the observations, so they are not next to the other values in prod and
// imposto.
template <class M> void Mapear(M& m, TDet& x) {
    m.a("nItem", x.nItem); m.g("prod", x.prod); m.g("imposto", x.imposto);
    m.g("impostoDevol", x.impostoDevol); m.t("infAdProd", x.infAdProd); m.g("obsItem", x.obsItem);
    m.v("vItem", x.vItem, C2); m.g("DFeReferenciado", x.DFeReferenciado);
}

// ---------------------------------------------------------------- total
template <class M> void Mapear(M& m, TICMSTot& x) {
    m.v("vBC", x.vBC, C2); m.v("vICMS", x.vICMS, C2); m.v("vICMSDeson", x.vICMSDeson, C2);
    m.v("vFCPUFDest", x.vFCPUFDest, C2); m.v("vICMSUFDest", x.vICMSUFDest, C2);
    m.v("vICMSUFRemet", x.vICMSUFRemet, C2); m.v("vFCP", x.vFCP, C2); m.v("vBCST", x.vBCST, C2);
    m.v("vST", x.vST, C2); m.v("vFCPST", x.vFCPST, C2); m.v("vFCPSTRet", x.vFCPSTRet, C2);
    // The quantities in the totals take two places, although the item's own qBCMono in TMonoPadrao
    // takes four. The formats must not be made equal by analogy with the item.
    m.v("qBCMono", x.qBCMono, C2); m.v("vICMSMono", x.vICMSMono, C2);
    m.v("qBCMonoReten", x.qBCMonoReten, C2); m.v("vICMSMonoReten", x.vICMSMonoReten, C2);
    m.v("qBCMonoRet", x.qBCMonoRet, C2); m.v("vICMSMonoRet", x.vICMSMonoRet, C2);
    m.v("vProd", x.vProd, C2); m.v("vFrete", x.vFrete, C2); m.v("vSeg", x.vSeg, C2);
    m.v("vDesc", x.vDesc, C2); m.v("vII", x.vII, C2); m.v("vIPI", x.vIPI, C2);
    m.v("vIPIDevol", x.vIPIDevol, C2); m.v("vPIS", x.vPIS, C2); m.v("vCOFINS", x.vCOFINS, C2);
    m.v("vOutro", x.vOutro, C2); m.v("vNF", x.vNF, C2); m.v("vTotTrib", x.vTotTrib, C2);
}
// dCompet is a date in the middle of the amounts, between vCOFINS and vDeducao, and goes through d
// instead of v.
template <class M> void Mapear(M& m, TISSQNtot& x) {
    m.v("vServ", x.vServ, C2); m.v("vBC", x.vBC, C2); m.v("vISS", x.vISS, C2);
    m.v("vPIS", x.vPIS, C2); m.v("vCOFINS", x.vCOFINS, C2); m.d("dCompet", x.dCompet);
    m.v("vDeducao", x.vDeducao, C2); m.v("vOutro", x.vOutro, C2);
    m.v("vDescIncond", x.vDescIncond, C2); m.v("vDescCond", x.vDescCond, C2);
    m.v("vISSRet", x.vISSRet, C2); m.t("cRegTrib", x.cRegTrib);
}
template <class M> void Mapear(M& m, TRetTrib& x) {
    m.v("vRetPIS", x.vRetPIS, C2); m.v("vRetCOFINS", x.vRetCOFINS, C2);
    m.v("vRetCSLL", x.vRetCSLL, C2); m.v("vBCIRRF", x.vBCIRRF, C2); m.v("vIRRF", x.vIRRF, C2);
    m.v("vBCRetPrev", x.vBCRetPrev, C2); m.v("vRetPrev", x.vRetPrev, C2);
}
template <class M> void Mapear(M& m, TISTot& x) { m.v("vIS", x.vIS, C2); }
// State and municipal totals differ only in the tag of their last field, so that tag is a
// parameter. It is passed on as a bare pointer, and the callers use string literals, which stay
// valid throughout.
template <class M> void MapearTotIBSUF(M& m, TTotIBSUF& x, const char* valor) {
    m.v("vDif", x.vDif, C2); m.v("vDevTrib", x.vDevTrib, C2); m.v(valor, x.valor, C2);
}
template <class M> void Mapear(M& m, TTotIBS& x) {
    m.g("gIBSUF", x.gIBSUF, [](auto& s, TTotIBSUF& u) { MapearTotIBSUF(s, u, "vIBSUF"); });
    m.g("gIBSMun", x.gIBSMun, [](auto& s, TTotIBSUF& u) { MapearTotIBSUF(s, u, "vIBSMun"); });
    m.v("vIBS", x.vIBS, C2); m.v("vCredPres", x.vCredPres, C2);
    m.v("vCredPresCondSus", x.vCredPresCondSus, C2);
}
// The CBS has no state and municipal parts, so vDif, vDevTrib and the value lie directly in the
// group, followed by the credits that TTotIBS places after its two parts.
template <class M> void Mapear(M& m, TTotCBS& x) {
    m.v("vDif", x.vDif, C2); m.v("vDevTrib", x.vDevTrib, C2); m.v("vCBS", x.vCBS, C2);
    m.v("vCredPres", x.vCredPres, C2); m.v("vCredPresCondSus", x.vCredPresCondSus, C2);
}
template <class M> void Mapear(M& m, TTotMono& x) {
    m.v("vIBSMono", x.vIBSMono, C2); m.v("vCBSMono", x.vCBSMono, C2);
    m.v("vIBSMonoReten", x.vIBSMonoReten, C2); m.v("vCBSMonoReten", x.vCBSMonoReten, C2);
    m.v("vIBSMonoRet", x.vIBSMonoRet, C2); m.v("vCBSMonoRet", x.vCBSMonoRet, C2);
}
template <class M> void Mapear(M& m, TIBSCBSTot& x) {
    m.v("vBCIBSCBS", x.vBCIBSCBS, C2); m.g("gIBS", x.gIBS); m.g("gCBS", x.gCBS);
    m.g("gMono", x.gMono); m.g("gEstornoCred", x.gEstornoCred);
}
// vNFTot stands outside the groups and after them. It is a different field from vNF, which belongs
// to ICMSTot.
template <class M> void Mapear(M& m, TTotal& x) {
    m.g("ICMSTot", x.ICMSTot); m.g("ISSQNtot", x.ISSQNtot); m.g("retTrib", x.retTrib);
    m.g("ISTot", x.ISTot); m.g("IBSCBSTot", x.IBSCBSTot); m.v("vNFTot", x.vNFTot, C2);
}

// ---------------------------------------------------------------- transp, cobr, pag
template <class M> void Mapear(M& m, TTransporta& x) {
    m.t("CNPJ", x.CNPJ); m.t("CPF", x.CPF); m.t("xNome", x.xNome); m.t("IE", x.IE);
    m.t("xEnder", x.xEnder); m.t("xMun", x.xMun); m.t("UF", x.UF);
}
template <class M> void Mapear(M& m, TRetTransp& x) {
    m.v("vServ", x.vServ, C2); m.v("vBCRet", x.vBCRet, C2); m.v("pICMSRet", x.pICMSRet, C2a4);
    m.v("vICMSRet", x.vICMSRet, C2); m.t("CFOP", x.CFOP); m.t("cMunFG", x.cMunFG);
}
template <class M> void Mapear(M& m, TVeiculo& x) { m.t("placa", x.placa); m.t("UF", x.UF); m.t("RNTC", x.RNTC); }
template <class M> void Mapear(M& m, TVol& x) {
    m.t("qVol", x.qVol); m.t("esp", x.esp); m.t("marca", x.marca); m.t("nVol", x.nVol);
    m.v("pesoL", x.pesoL, C3); m.v("pesoB", x.pesoB, C3);
    // Each seal number gets a lacres element of its own with one nLacre inside, so two seals give
    // two lacres elements and not one with two numbers.
    m.lg("lacres", x.lacres, "nLacre");
}
template <class M> void Mapear(M& m, TTransp& x) {
    m.t("modFrete", x.modFrete); m.g("transporta", x.transporta); m.g("retTransp", x.retTransp);
    m.g("veicTransp", x.veicTransp); m.l("reboque", x.reboque); m.t("vagao", x.vagao);
    m.t("balsa", x.balsa); m.l("vol", x.vol);
}
template <class M> void Mapear(M& m, TFat& x) {
    m.t("nFat", x.nFat); m.v("vOrig", x.vOrig, C2); m.v("vDesc", x.vDesc, C2); m.v("vLiq", x.vLiq, C2);
}
template <class M> void Mapear(M& m, TDup& x) { m.t("nDup", x.nDup); m.d("dVenc", x.dVenc); m.v("vDup", x.vDup, C2); }
template <class M> void Mapear(M& m, TCobr& x) { m.g("fat", x.fat); m.l("dup", x.dup); }
template <class M> void Mapear(M& m, TCard& x) {
    m.t("tpIntegra", x.tpIntegra); m.t("CNPJ", x.CNPJ); m.t("tBand", x.tBand); m.t("cAut", x.cAut);
    m.t("CNPJReceb", x.CNPJReceb); m.t("idTermPag", x.idTermPag);
}
// card is part of the single payment, so a note paid with two cards has two detPag entries, each
// with its own card data.
template <class M> void Mapear(M& m, TDetPag& x) {
    m.t("indPag", x.indPag); m.t("tPag", x.tPag); m.t("xPag", x.xPag); m.v("vPag", x.vPag, C2);
    m.d("dPag", x.dPag); m.t("CNPJPag", x.CNPJPag); m.t("UFPag", x.UFPag); m.g("card", x.card);
}
// The payments repeat, but the change is given once, after the last of them.
template <class M> void Mapear(M& m, TPag& x) { m.l("detPag", x.detPag); m.v("vTroco", x.vTroco, C2); }

// ---------------------------------------------------------------- the rest
template <class M> void Mapear(M& m, TInfIntermed& x) { m.t("CNPJ", x.CNPJ); m.t("idCadIntTran", x.idCadIntTran); }
template <class M> void Mapear(M& m, TProcRef& x) { m.t("nProc", x.nProc); m.t("indProc", x.indProc); m.t("tpAto", x.tpAto); }
// obsCont and obsFisco are lists here, whereas an item's TObsItem holds one of each and maps them
// with g.
template <class M> void Mapear(M& m, TInfAdic& x) {
    m.t("infAdFisco", x.infAdFisco); m.t("infCpl", x.infCpl); m.l("obsCont", x.obsCont);
    m.l("obsFisco", x.obsFisco); m.l("procRef", x.procRef);
}
template <class M> void Mapear(M& m, TExporta& x) {
    m.t("UFSaidaPais", x.UFSaidaPais); m.t("xLocExporta", x.xLocExporta); m.t("xLocDespacho", x.xLocDespacho);
}
template <class M> void Mapear(M& m, TCompra& x) { m.t("xNEmp", x.xNEmp); m.t("xPed", x.xPed); m.t("xCont", x.xCont); }
template <class M> void Mapear(M& m, TForDia& x) { m.a("dia", x.dia); m.v("qtde", x.qtde, C2a10); }
template <class M> void Mapear(M& m, TDeduc& x) { m.t("xDed", x.xDed); m.v("vDed", x.vDed, C2); }
// The daily deliveries come before the totals and the deductions before the final values. The
// totals are mapped as stored and are not summed from forDia or deduc. Quantities may keep up to
// ten places, so 12.5 becomes 12.50 and 12.34567 stays whole.
template <class M> void Mapear(M& m, TCana& x) {
    m.t("safra", x.safra); m.t("ref", x.ref); m.l("forDia", x.forDia); m.v("qTotMes", x.qTotMes, C2a10);
    m.v("qTotAnt", x.qTotAnt, C2a10); m.v("qTotGer", x.qTotGer, C2a10); m.l("deduc", x.deduc);
    m.v("vFor", x.vFor, C2); m.v("vTotDed", x.vTotDed, C2); m.v("vLiqFor", x.vLiqFor, C2);
}
template <class M> void Mapear(M& m, TInfRespTec& x) {
    m.t("CNPJ", x.CNPJ); m.t("xContato", x.xContato); m.t("email", x.email); m.t("fone", x.fone);
    m.t("idCSRT", x.idCSRT); m.t("hashCSRT", x.hashCSRT);
}
template <class M> void Mapear(M& m, TInfSolicNFF& x) { m.t("xSolic", x.xSolic); }
template <class M> void Mapear(M& m, TDefensivo& x) { m.t("nReceituario", x.nReceituario); m.t("CPFRespTec", x.CPFRespTec); }
template <class M> void Mapear(M& m, TGuiaTransito& x) {
    m.t("tpGuia", x.tpGuia); m.t("UFGuia", x.UFGuia); m.t("serieGuia", x.serieGuia); m.t("nGuia", x.nGuia);
}
template <class M> void Mapear(M& m, TAgropecuario& x) { m.l("defensivo", x.defensivo); m.g("guiaTransito", x.guiaTransito); }
template <class M> void Mapear(M& m, TRSAKeyValue& x) { m.t("Modulus", x.Modulus); m.t("Exponent", x.Exponent); }
// The value of the signature and the public key that goes with it are carried as text. The map
// does not compute or verify either.
template <class M> void Mapear(M& m, TPAASignature& x) {
    m.t("SignatureValue", x.SignatureValue); m.g("RSAKeyValue", x.RSAKeyValue);
}
template <class M> void Mapear(M& m, TInfPAA& x) { m.t("CNPJPAA", x.CNPJPAA); m.g("PAASignature", x.PAASignature); }
template <class M> void Mapear(M& m, TInfNFeSupl& x) { m.t("qrCode", x.qrCode); m.t("urlChave", x.urlChave); }

template <class M> void Mapear(M& m, TInfNFe& x) {
    m.a("versao", x.versao); m.a("Id", x.Id);
    // The emit element is held in a member called emitente because Qt normally defines emit as a
    // macro, which would erase a member of that name. The tag is a string literal and is not
    // affected.
    m.g("ide", x.ide); m.g("emit", x.emitente); m.g("avulsa", x.avulsa); m.g("dest", x.dest); m.g("retirada", x.retirada);
    m.g("entrega", x.entrega); m.l("autXML", x.autXML); m.l("det", x.det); m.g("total", x.total);
    m.g("transp", x.transp); m.g("cobr", x.cobr); m.g("pag", x.pag); m.g("infIntermed", x.infIntermed);
    m.g("infAdic", x.infAdic); m.g("exporta", x.exporta); m.g("compra", x.compra); m.g("cana", x.cana);
    m.g("infRespTec", x.infRespTec); m.g("infSolicNFF", x.infSolicNFF);
    m.g("agropecuario", x.agropecuario); m.g("infPAA", x.infPAA);
}
// infNFeSupl is a sibling of infNFe, so the QR code text stays outside the element that carries
// the Id.
template <class M> void Mapear(M& m, TNFe& x) { m.g("infNFe", x.infNFe); m.g("infNFeSupl", x.infNFeSupl); }
