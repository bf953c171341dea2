/*
 * Holds a whole note as one tree of plain values, from TNFe through TInfNFe down to the items,
 * taxes, totals and payments. Members are held by value, in std::optional or in std::vector, so
 * copying a TNFe copies the tree and nothing in it has an owner to track. TValor separates a value
 * left out from a value of zero, while a bare Decimal cannot say that it was left out. Nothing
 * here computes, checks or clears anything: sums, choices between groups and repeated data agree
 * only if the code filling the structs makes them agree.
 */
#pragma once
// The one model of an NF-e (model 55) or NFC-e (model 65), layout 4.00 with
// the IBS/CBS groups of the tax reform. Each struct is a group of the layout
// and each member carries the layout's own tag name, so the writer, the reader
// and the people filling it speak of the same thing. Codes are kept as the
// text the layout expects ("00", "1", "0102"); values as Decimal. An empty
// text, an empty optional or an empty list is a group or field left out.
// The order of the fields in the XML is given by MapaNFe.h, not here.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

using TValor = std::optional<Decimal>;

// ---------------------------------------------------------------- ide
struct TRefNF {            // model 1/1A paper note
    QString cUF, AAMM, CNPJ, mod, serie, nNF;
};
struct TRefNFP {           // producer's note
    QString cUF, AAMM, CNPJ, CPF, IE, mod, serie, nNF;
};
struct TRefECF {           // fiscal coupon
    QString mod, nECF, nCOO;
};
struct TNFref {            // one of these is filled
    QString refNFe, refNFeSig, refCTe;
    // Each reference is a member of its own, so setting one does not clear the others. Code that
    // changes the kind of reference has to reset the previous one.
    std::optional<TRefNF> refNF;
    std::optional<TRefNFP> refNFP;
    std::optional<TRefECF> refECF;
};
struct TCompraGov {
    QString tpEnteGov;
    Decimal pRedutor;
    QString tpOperGov;
};
struct TPagAntecipado {
    QStringList refNFe;
};
struct TIde {
    // Numbers that identify something stay as text so that leading zeros survive: a cNF of
    // "00001234" passed through an integer would come back as "1234".
    QString cUF, cNF, natOp, mod, serie, nNF;
    // A QDateTime starts null, and with no optional around it that null is the state that stands
    // for a date not given. The layout writes these with their offset from UTC, so the zone is
    // part of the value: 10:00 at -03:00 and 10:00 at -04:00 are different instants.
    QDateTime dhEmi, dhSaiEnt;
    QDate dPrevEntrega;
    // cDV repeats the last digit of the access key in TInfNFe::Id, and tpEmis is also part of that
    // key. Changing either here does not update Id.
    QString tpNF, idDest, cMunFG, cMunFGIBS, tpImp, tpEmis, cDV, tpAmb, finNFe;
    QString tpNFDebito, tpNFCredito, indFinal, indPres, indIntermed, procEmi, verProc;
    QDateTime dhCont;        // contingency entry, with xJust
    QString xJust;
    std::vector<TNFref> NFref;
    std::optional<TCompraGov> gCompraGov;
    std::optional<TPagAntecipado> gPagAntecipado;
};

// ---------------------------------------------------------------- parties
struct TEndereco {         // enderEmit and enderDest
    QString xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP, cPais, xPais, fone;
};
struct TEmit {
    QString CNPJ, CPF, xNome, xFant;
    TEndereco enderEmit;
    QString IE, IEST, IM, CNAE, CRT;
};
struct TAvulsa {           // note issued by the tax office for someone without a register
    QString CNPJ, xOrgao, matr, xAgente, fone, UF, nDAR;
    QDate dEmi;
    TValor vDAR;
    QString repEmi;
    QDate dPag;
};
struct TDest {
    QString CNPJ, CPF;
    // The optional is needed because an empty QString elsewhere means the field is left out. Here
    // there are three states: no value, a value that is the empty text, and a value with text in
    // it. Testing only isEmpty would merge the first two.
    std::optional<QString> idEstrangeiro;   // may be present and empty
    QString xNome;
    // Optional, unlike TEmit::enderEmit, so a recipient can be identified without giving an
    // address.
    std::optional<TEndereco> enderDest;
    QString indIEDest, IE, ISUF, IM, email;
};
// The address fields sit directly in this struct instead of in a TEndereco because the layout has
// no nested address element in these groups.
struct TLocal {            // retirada and entrega
    QString CNPJ, CPF, xNome, xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP, cPais, xPais,
        fone, email, IE;
};
struct TAutXML {
    QString CNPJ, CPF;
};

// ---------------------------------------------------------------- prod
struct TCredPresumido {
    QString cCredPresumido;
    Decimal pCredPresumido, vCredPresumido;
};
struct TAdi {
    QString nAdicao, nSeqAdic, cFabricante;
    TValor vDescDI;
    QString nDraw;
};
struct TDI {
    QString nDI;
    QDate dDI;
    QString xLocDesemb, UFDesemb;
    QDate dDesemb;
    QString tpViaTransp;
    TValor vAFRMM;
    QString tpIntermedio, CNPJ, CPF, UFTerceiro, cExportador;
    std::vector<TAdi> adi;
};
struct TExportInd {
    // Once the enclosing optional is set, qExport has no absent state, so the three members are
    // meant to be filled together.
    QString nRE, chNFe;
    Decimal qExport;
};
struct TDetExport {
    QString nDraw;
    std::optional<TExportInd> exportInd;
};
struct TRastro {
    QString nLote;
    Decimal qLote;
    QDate dFab, dVal;
    QString cAgreg;
};
struct TInfProdNFF {
    QString cProdFisco, cOperNFF;
};
struct TInfProdEmb {
    QString xEmb;
    Decimal qVolEmb;
    QString uEmb;
};
struct TVeicProd {
    QString tpOp, chassi, cCor, xCor, pot, cilin, pesoL, pesoB, nSerie, tpComb, nMotor, CMT,
        dist, anoMod, anoFab, tpPint, tpVeic, espVeic, VIN, condVeic, cMod, cCorDENATRAN, lota,
        tpRest;
};
struct TMed {
    QString cProdANVISA, xMotivoIsencao;
    Decimal vPMC;
};
struct TArma {
    QString tpArma, nSerie, nCano, descr;
};
struct TCIDE {
    Decimal qBCProd, vAliqProd, vCIDE;
};
struct TEncerrante {
    QString nBico, nBomba, nTanque;
    Decimal vEncIni, vEncFin;
};
struct TOrigComb {
    QString indImport, cUFOrig;
    Decimal pOrig;
};
struct TComb {
    QString cProdANP, descANP;
    TValor pGLP, pGNn, pGNi, vPart;
    QString CODIF;
    TValor qTemp;
    QString UFCons;
    std::optional<TCIDE> CIDE;
    std::optional<TEncerrante> encerrante;
    TValor pBio;
    std::vector<TOrigComb> origComb;
};
struct TProd {
    QString cProd, cEAN, cBarra, xProd, NCM;
    QStringList NVE;
    QString CEST, indEscala, CNPJFab, cBenef;
    std::vector<TCredPresumido> gCred;
    QString tpCredPresIBSZFM, EXTIPI, CFOP, uCom;
    Decimal qCom, vUnCom, vProd;
    QString cEANTrib, cBarraTrib, uTrib;
    // The same goods are measured twice, in the unit sold and in the unit taxed, and both have to
    // lead to the same vProd. Two boxes of 12 at 24.00 are qCom 2 and vUnCom 24.00; by the piece
    // they are qTrib 24 and vUnTrib 2.00; either way vProd is 48.00.
    Decimal qTrib, vUnTrib;
    TValor vFrete, vSeg, vDesc, vOutro;
    // Starts as "1", which in the layout makes the item's vProd count in the note's total, so an
    // item filled without touching this field is counted. "0" keeps it out of the total.
    QString indTot = QStringLiteral("1");
    QString indBemMovelUsado;
    std::vector<TDI> DI;
    std::vector<TDetExport> detExport;
    QString xPed, nItemPed, nFCI;
    std::vector<TRastro> rastro;
    std::optional<TInfProdNFF> infProdNFF;
    std::optional<TInfProdEmb> infProdEmb;
    // At most one of the specific-product groups below.
    std::optional<TVeicProd> veicProd;
    // Finding out which specific group an item has takes three kinds of test: has_value for
    // veicProd, med and comb, an empty list for arma and an empty text for nRECOPI.
    std::optional<TMed> med;
    std::vector<TArma> arma;
    std::optional<TComb> comb;
    QString nRECOPI;
};

// ---------------------------------------------------------------- imposto
// The ICMS of an item is one group of a family; `grupo` names it and the
// writer takes, in the group's own order, the fields that group has.
enum class TGrupoICMS {
    // An enumerator names a group, not a tax code, and some groups serve several codes: ICMS40
    // takes CST 40, 41 or 50, and ICMSSN102 takes CSOSN 102, 103, 300 or 400. That is why CST or
    // CSOSN has to be set besides grupo.
    Nenhum, ICMS00, ICMS02, ICMS10, ICMS15, ICMS20, ICMS30, ICMS40, ICMS51, ICMS53, ICMS60,
    ICMS61, ICMS70, ICMS90, ICMSPart, ICMSST, ICMSSN101, ICMSSN102, ICMSSN201, ICMSSN202,
    ICMSSN500, ICMSSN900
};
QString NomeGrupoICMS(TGrupoICMS g);

// One flat struct carries the fields of all the groups, so a field can hold a value that the
// chosen group does not have; pCredSN set under ICMS00 is an example. Changing grupo clears
// nothing, and a value from the earlier group shows up again if the new group shares that field.
struct TICMS {
    TGrupoICMS grupo = TGrupoICMS::Nenhum;
    // The ICMSSN groups identify the taxation by CSOSN and the other groups by CST, so one of the
    // two stays empty.
    QString orig, CST, CSOSN, modBC, cBenefRBC, modBCST, motDesICMS, indDeduzDeson,
        motDesICMSST, motRedAdRem, UFST;
    TValor vBC, pRedBC, pICMS, vICMS, vICMSOp, pDif, vICMSDif;
    TValor vBCFCP, pFCP, vFCP, pFCPDif, vFCPDif, vFCPEfet;
    TValor pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST;
    TValor vICMSDeson, vICMSSTDeson;
    TValor qBCMono, adRemICMS, vICMSMono, vICMSMonoOp, vICMSMonoDif, qBCMonoDif, adRemICMSDif;
    // The Reten fields and the Ret fields on the next line differ by a few letters but belong to
    // different groups, ICMS15 and ICMS61. Filling the wrong set leaves the chosen group without
    // its values.
    TValor qBCMonoReten, adRemICMSReten, vICMSMonoReten, pRedAdRem;
    TValor qBCMonoRet, adRemICMSRet, vICMSMonoRet;
    TValor vBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet;
    TValor pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet;
    TValor vBCSTDest, vICMSSTDest, pBCOp;
    TValor pCredSN, vCredICMSSN;
};

struct TIPI {
    QString CNPJProd, cSelo, qSelo, cEnq;
    // Selects the group by itself, whatever CST says, so the two must be set to match. IPINT has
    // CST alone; the values below belong to IPITrib.
    bool tributado = true;   // IPITrib; false: IPINT
    QString CST;
    // The tax comes either from a base and a percentage or from a quantity and an amount per unit.
    // A vBC of 100.00 at pIPI 5 gives vIPI 5.00, and so does a qUnid of 10 at vUnid 0.50. Only one
    // pair is filled.
    TValor vBC, pIPI, qUnid, vUnid, vIPI;
};
struct TII {
    Decimal vBC, vDespAdu, vII, vIOF;
};
struct TISSQN {
    Decimal vBC, vAliq, vISSQN;
    QString cMunFG, cListServ;
    TValor vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    QString indISS, cServico, cMun, cPais, nProcesso, indIncentivo;
};
// PIS and COFINS have the same shape; the writer names the rate and the
// value after the tax (pPIS/vPIS, pCOFINS/vCOFINS).
enum class TGrupoPISCOFINS { Aliq, Qtde, NT, Outr };
struct TPISCOFINS {
    TGrupoPISCOFINS grupo = TGrupoPISCOFINS::Aliq;
    QString CST;
    // The group decides which of these count: Aliq uses vBC and aliquota, Qtde uses qBCProd and
    // vAliqProd, Outr takes either pair, and NT has none of them, just the CST.
    TValor vBC, aliquota, qBCProd, vAliqProd, valor;
};
struct TPISCOFINSST {
    TValor vBC, aliquota, qBCProd, vAliqProd;
    // Not optional, unlike the same member of TPISCOFINS: when this group exists it has a value.
    Decimal valor;
    QString indSoma;   // indSomaPISST / indSomaCOFINSST
};
struct TICMSUFDest {
    Decimal vBCUFDest;
    TValor vBCFCPUFDest, pFCPUFDest;
    Decimal pICMSUFDest;
    // Text instead of Decimal because the layout accepts just these literal forms, two decimals
    // included; a number written as "4" would not match.
    QString pICMSInter;   // "4.00", "7.00" or "12.00"
    Decimal pICMSInterPart;
    TValor vFCPUFDest;
    Decimal vICMSUFDest, vICMSUFRemet;
};
struct TIS {               // imposto seletivo
    QString CSTIS, cClassTribIS;
    TValor vBCIS, pIS, pISEspec;
    QString uTrib;
    TValor qTrib, vIS;
};

// IBS/CBS (tax reform)
struct TDif {
    Decimal pDif, vDif;
};
struct TDevTrib {
    Decimal vDevTrib;
};
struct TRed {
    // Holds both the cut and its result, and nothing here derives one from the other. With no
    // other reduction in play, an aliquota of 10 and a pRedAliq of 60 leave a pAliqEfet of 4.
    Decimal pRedAliq, pAliqEfet;
};
// gIBSUF, gIBSMun and gCBS: the rate and value tags are named after the group.
struct TAliquotaIBSCBS {
    Decimal aliquota;
    std::optional<TDif> gDif;
    std::optional<TDevTrib> gDevTrib;
    std::optional<TRed> gRed;
    Decimal valor;
};
struct TTribRegular {
    QString CSTReg, cClassTribReg;
    Decimal pAliqEfetRegIBSUF, vTribRegIBSUF, pAliqEfetRegIBSMun, vTribRegIBSMun,
        pAliqEfetRegCBS, vTribRegCBS;
};
struct TTribCompraGov {
    Decimal pAliqIBSUF, vTribIBSUF, pAliqIBSMun, vTribIBSMun, pAliqCBS, vTribCBS;
};
struct TGIBSCBS {
    Decimal vBC;
    TAliquotaIBSCBS gIBSUF, gIBSMun;
    // The sum of gIBSUF.valor and gIBSMun.valor: 1.00 and 0.50 make 1.50. The CBS amount is not
    // part of it and stays in gCBS.valor.
    Decimal vIBS;
    TAliquotaIBSCBS gCBS;
    std::optional<TTribRegular> gTribRegular;
    std::optional<TTribCompraGov> gTribCompraGov;
};
struct TMonoPadrao {
    Decimal qBCMono, adRemIBS, adRemCBS, vIBSMono, vCBSMono;
};
struct TMonoReten {
    Decimal qBCMonoReten, adRemIBSReten, vIBSMonoReten, adRemCBSReten, vCBSMonoReten;
};
struct TMonoRet {
    Decimal qBCMonoRet, adRemIBSRet, vIBSMonoRet, adRemCBSRet, vCBSMonoRet;
};
struct TMonoDif {
    Decimal pDifIBS, vIBSMonoDif, pDifCBS, vCBSMonoDif;
};
struct TMonofasia {
    std::optional<TMonoPadrao> gMonoPadrao;
    std::optional<TMonoReten> gMonoReten;
    std::optional<TMonoRet> gMonoRet;
    std::optional<TMonoDif> gMonoDif;
    Decimal vTotIBSMonoItem, vTotCBSMonoItem;
};
struct TTransfCred {
    Decimal vIBS, vCBS;
};
struct TAjusteCompet {
    QString competApur;    // "AAAA-MM"
    Decimal vIBS, vCBS;
};
struct TEstornoCred {
    Decimal vIBSEstCred, vCBSEstCred;
};
struct TCredPres {
    Decimal pCredPres;
    TValor vCredPres, vCredPresCondSus;   // one of them
};
struct TCredPresOper {
    Decimal vBCCredPres;
    QString cCredPres;
    std::optional<TCredPres> gIBSCredPres, gCBSCredPres;
};
struct TCredPresIBSZFM {
    QString competApur, tpCredPresIBSZFM;
    Decimal vCredPresIBSZFM;
};
struct TIBSCBS {
    QString CST, cClassTrib, indDoacao;
    // At most one of the four below.
    std::optional<TGIBSCBS> gIBSCBS;
    // Setting one of these optionals does not reset the others, so code that switches an item from
    // one form to another must clear the old one itself.
    std::optional<TMonofasia> gIBSCBSMono;
    std::optional<TTransfCred> gTransfCred;
    std::optional<TAjusteCompet> gAjusteCompet;
    // Belongs to neither choice, so it can accompany a member of either one.
    std::optional<TEstornoCred> gEstornoCred;
    // At most one of these two.
    std::optional<TCredPresOper> gCredPresOper;
    std::optional<TCredPresIBSZFM> gCredPresIBSZFM;
};

struct TImposto {
    TValor vTotTrib;
    // The one tax held without an optional: its presence is told by grupo, so test grupo against
    // Nenhum where the other taxes are tested with has_value.
    TICMS ICMS;                     // grupo Nenhum: no ICMS (an ISSQN item)
    std::optional<TIPI> IPI;
    std::optional<TII> II;
    std::optional<TISSQN> ISSQN;
    std::optional<TPISCOFINS> PIS;
    std::optional<TPISCOFINSST> PISST;
    std::optional<TPISCOFINS> COFINS;
    std::optional<TPISCOFINSST> COFINSST;
    std::optional<TICMSUFDest> ICMSUFDest;
    std::optional<TIS> IS;
    std::optional<TIBSCBS> IBSCBS;
};
struct TImpostoDevol {
    Decimal pDevol, vIPIDevol;
};
struct TObs {              // obsCont / obsFisco
    QString xCampo, xTexto;
};
struct TObsItem {
    std::optional<TObs> obsCont, obsFisco;
};
struct TDFeReferenciado {
    QString chaveAcesso, nItem;
};
struct TDet {
    // Kept apart from the item's position in TInfNFe::det, so inserting, removing or sorting items
    // does not renumber them.
    QString nItem;
    TProd prod;
    TImposto imposto;
    std::optional<TImpostoDevol> impostoDevol;
    QString infAdProd;
    std::optional<TObsItem> obsItem;
    TValor vItem;
    std::optional<TDFeReferenciado> DFeReferenciado;
};

// ---------------------------------------------------------------- total
struct TICMSTot {
    // These totals are stored, not computed from TInfNFe::det, and have to be brought up to date
    // when an item changes. Two items with vProd 10.00 and 5.50 need a total vProd of 15.50,
    // provided both have indTot "1".
    Decimal vBC, vICMS, vICMSDeson;
    TValor vFCPUFDest, vICMSUFDest, vICMSUFRemet;
    Decimal vFCP, vBCST, vST, vFCPST, vFCPSTRet;
    TValor qBCMono, vICMSMono, qBCMonoReten, vICMSMonoReten, qBCMonoRet, vICMSMonoRet;
    Decimal vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF;
    TValor vTotTrib;
};
struct TISSQNtot {
    TValor vServ, vBC, vISS, vPIS, vCOFINS;
    QDate dCompet;
    TValor vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    QString cRegTrib;
};
struct TRetTrib {
    TValor vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};
struct TISTot {
    Decimal vIS;
};
struct TTotIBSUF {         // gIBSUF / gIBSMun of the totals
    // One shape serves both groups, so valor is vIBSUF in gIBSUF and vIBSMun in gIBSMun.
    // TTotIBS::vIBS is the sum of the two.
    Decimal vDif, vDevTrib, valor;
};
struct TTotIBS {
    TTotIBSUF gIBSUF, gIBSMun;
    Decimal vIBS, vCredPres, vCredPresCondSus;
};
struct TTotCBS {
    Decimal vDif, vDevTrib, vCBS, vCredPres, vCredPresCondSus;
};
struct TTotMono {
    Decimal vIBSMono, vCBSMono, vIBSMonoReten, vCBSMonoReten, vIBSMonoRet, vCBSMonoRet;
};
struct TIBSCBSTot {
    Decimal vBCIBSCBS;
    std::optional<TTotIBS> gIBS;
    std::optional<TTotCBS> gCBS;
    std::optional<TTotMono> gMono;
    // The same struct as in TIBSCBS, holding here the total over the items instead of one item's
    // amounts.
    std::optional<TEstornoCred> gEstornoCred;
};
struct TTotal {
    TICMSTot ICMSTot;
    std::optional<TISSQNtot> ISSQNtot;
    std::optional<TRetTrib> retTrib;
    std::optional<TISTot> ISTot;
    std::optional<TIBSCBSTot> IBSCBSTot;
    TValor vNFTot;
};

// ---------------------------------------------------------------- transp, cobr, pag
struct TTransporta {
    QString CNPJ, CPF, xNome, IE, xEnder, xMun, UF;
};
struct TRetTransp {
    Decimal vServ, vBCRet, pICMSRet, vICMSRet;
    QString CFOP, cMunFG;
};
struct TVeiculo {
    QString placa, UF, RNTC;
};
struct TVol {
    QString qVol, esp, marca, nVol;
    TValor pesoL, pesoB;
    QStringList lacres;    // nLacre of each
};
struct TTransp {
    // Starts as "9", the layout's code for no transport, so a note filled without any transport
    // data already has a valid code. It has to be changed when a carrier or freight is given.
    QString modFrete = QStringLiteral("9");
    std::optional<TTransporta> transporta;
    std::optional<TRetTransp> retTransp;
    // The layout offers a choice here: a vehicle with its trailers, or vagao, or balsa. The
    // members are independent, so the filling code keeps to one of the three.
    std::optional<TVeiculo> veicTransp;
    std::vector<TVeiculo> reboque;
    QString vagao, balsa;
    std::vector<TVol> vol;
};
struct TFat {
    QString nFat;
    TValor vOrig, vDesc, vLiq;
};
struct TDup {
    QString nDup;
    QDate dVenc;
    Decimal vDup;
};
struct TCobr {
    std::optional<TFat> fat;
    std::vector<TDup> dup;
};
struct TCard {
    QString tpIntegra, CNPJ, tBand, cAut, CNPJReceb, idTermPag;
};
struct TDetPag {
    QString indPag, tPag, xPag;
    Decimal vPag;
    QDate dPag;
    QString CNPJPag, UFPag;
    std::optional<TCard> card;
};
struct TPag {
    std::vector<TDetPag> detPag;
    // Change handed back, which closes the gap between the payments and the note. For a vNF of
    // 80.00 paid with 100.00 in cash, vPag is 100.00 and vTroco 20.00; the vPag values less vTroco
    // come to vNF.
    TValor vTroco;
};

// ---------------------------------------------------------------- the rest
struct TInfIntermed {
    QString CNPJ, idCadIntTran;
};
struct TProcRef {
    QString nProc, indProc, tpAto;
};
struct TInfAdic {
    QString infAdFisco, infCpl;
    std::vector<TObs> obsCont, obsFisco;
    std::vector<TProcRef> procRef;
};
struct TExporta {
    QString UFSaidaPais, xLocExporta, xLocDespacho;
};
struct TCompra {
    QString xNEmp, xPed, xCont;
};
struct TForDia {           // sugar cane supplied on one day
    QString dia;
    Decimal qtde;
};
struct TDeduc {
    QString xDed;
    Decimal vDed;
};
struct TCana {
    QString safra, ref;               // "2025/2026", "MM/AAAA"
    std::vector<TForDia> forDia;
    Decimal qTotMes, qTotAnt, qTotGer;
    std::vector<TDeduc> deduc;
    // vLiqFor is what remains of vFor after the deductions: 1000.00 less a vTotDed of 50.00 is
    // 950.00. vTotDed in turn is the sum of vDed over deduc.
    Decimal vFor, vTotDed, vLiqFor;
};
struct TInfRespTec {
    QString CNPJ, xContato, email, fone, idCSRT, hashCSRT;
};
struct TInfSolicNFF {
    QString xSolic;
};
struct TDefensivo {
    QString nReceituario, CPFRespTec;
};
struct TGuiaTransito {
    QString tpGuia, UFGuia, serieGuia, nGuia;
};
struct TAgropecuario {
    std::vector<TDefensivo> defensivo;          // or
    std::optional<TGuiaTransito> guiaTransito;
};
struct TRSAKeyValue {
    QString Modulus, Exponent;        // base64
};
struct TPAASignature {
    QString SignatureValue;           // base64
    TRSAKeyValue RSAKeyValue;
};
struct TInfPAA {           // the payment application that signed the sale
    QString CNPJPAA;
    TPAASignature PAASignature;
};
struct TInfNFeSupl {       // NFC-e only
    QString qrCode, urlChave;
};

struct TInfNFe {
    QString versao = QStringLiteral("4.00");
    // The key is built from data held elsewhere in this tree: cUF (2 digits), year and month of
    // dhEmi (4), the issuer's CNPJ (14), mod (2), serie (3), nNF (9), tpEmis (1), cNF (8) and cDV
    // (1), 44 in all. Serie and nNF are padded with zeros there, so serie "1" appears as 001.
    // Changing one of these after Id is set makes the two disagree.
    QString Id;            // "NFe" + the 44-digit access key
    TIde ide;
    TEmit emitente;      // <emit> ("emit" is a Qt keyword)
    std::optional<TAvulsa> avulsa;
    std::optional<TDest> dest;
    std::optional<TLocal> retirada, entrega;
    std::vector<TAutXML> autXML;
    std::vector<TDet> det;
    // total, transp and pag are held without an optional, like ide and emitente, so these groups
    // exist in each note even before anything is filled in.
    TTotal total;
    TTransp transp;
    std::optional<TCobr> cobr;
    TPag pag;
    std::optional<TInfIntermed> infIntermed;
    std::optional<TInfAdic> infAdic;
    std::optional<TExporta> exporta;
    std::optional<TCompra> compra;
    std::optional<TCana> cana;
    std::optional<TInfRespTec> infRespTec;
    std::optional<TInfSolicNFF> infSolicNFF;
    std::optional<TAgropecuario> agropecuario;
    std::optional<TInfPAA> infPAA;
};

struct TNFe {
    TInfNFe infNFe;
    // Kept beside infNFe and not inside it because the XML signature refers to infNFe by its Id.
    // Filling this group therefore leaves the signed content as it was.
    std::optional<TInfNFeSupl> infNFeSupl;
};
