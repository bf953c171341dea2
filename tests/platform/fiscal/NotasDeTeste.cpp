/*
 * Builds electronic invoices from fixed values and turns them into signed XML for the fiscal
 * tests. The three builders follow one path: a shared header, the items, the totals summed from
 * those items, and the access key last. Signing works on a copy of the finished note: the QR code
 * goes in first, then the XML tree is built, signed and written out as bytes. The authorised form
 * signs the note and joins to it a protocol carrying the same key and digest. The closing
 * functions give the tests their output and schema folders and a schema compiled by libxml2.
 */
#include "NotasDeTeste.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/XmlNFe.h"
#include "platform/fiscal/MapaNFe.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/QrCodeNFCe.h"
#include "platform/fiscal/Xml.h"

#include <map>

#include <QDir>
#include <libxml/xmlschemas.h>
#include <QTimeZone>

namespace NotasDeTeste {
namespace {
// The result of Ler is dereferenced without a check, so the text has to be a valid decimal. Meant
// for the literals in this file, not for input.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

// Leaves the items, totals, payment and key empty; the caller adds the items, then runs Totalizar,
// then ChaveAcesso::Preencher.
TNFe Cabecalho(const QString& modelo, int numero) {
    TNFe n;
    TIde& i = n.infNFe.ide;
    i.cUF = "35";
    i.natOp = "VENDA";
    i.mod = modelo;
    i.serie = "1";
    i.nNF = QString::number(numero);
    // A fixed instant with a fixed offset of -03:00, so the note depends neither on the clock nor
    // on the machine's time zone. The protocol written by Autorizada is dated one minute later;
    // keep the two in step.
    i.dhEmi = QDateTime(QDate(2026, 12, 17), QTime(10, 30, 0), QTimeZone(-3 * 3600));
    i.tpNF = "1";
    i.idDest = "1";
    i.cMunFG = "3550308";
    i.tpImp = modelo == "65" ? "4" : "1";
    i.tpEmis = "1";
    i.tpAmb = "2";
    i.finNFe = "1";
    i.indFinal = "1";
    i.indPres = "1";
    i.procEmi = "0";
    i.verProc = "Quintavera 1.0";
    TEmit& e = n.infNFe.emitente;
    e.CNPJ = CnpjEmitente;
    e.xNome = "LOJA DE TESTE LTDA";
    e.xFant = "LOJA TESTE";
    e.enderEmit = {"RUA DAS FLORES", "100", "", "CENTRO", "3550308", "SAO PAULO", "SP",
                   "01001000", "1058", "BRASIL", "1133334444"};
    // A registration whose check digits are right for SP, as the authority checks.
    e.IE = IeEmitente;
    e.CRT = "3";
    return n;
}

// One unit per item, so unit price, product value and tax base are all the same `valor`. The
// number also goes into the product's code and name, which keeps the items of a note distinct.
TDet Item(int n, const char* valor) {
    TDet d;
    d.nItem = QString::number(n);
    TProd& p = d.prod;
    p.cProd = QStringLiteral("P%1").arg(n);
    p.cEAN = "SEM GTIN";
    p.xProd = QStringLiteral("PRODUTO DE TESTE %1").arg(n);
    p.NCM = "22030000";
    p.CFOP = "5102";
    p.uCom = "UN";
    p.qCom = D("1");
    p.vUnCom = D(valor);
    p.vProd = D(valor);
    p.cEANTrib = "SEM GTIN";
    p.uTrib = "UN";
    p.qTrib = D("1");
    p.vUnTrib = D(valor);
    TICMS& icms = d.imposto.ICMS;
    icms.grupo = TGrupoICMS::ICMS00;
    icms.orig = "0";
    icms.CST = "00";
    icms.modBC = "3";
    icms.vBC = D(valor);
    icms.pICMS = D("18");
    // The rate is written twice, as 18 in pICMS and as 0.18 here, so a change must touch both. For
    // 10.50 the tax is 1.89. PIS and COFINS below follow the same pattern: 0.17325 becomes 0.17,
    // and 0.798 becomes 0.80.
    icms.vICMS = (D(valor) * D("0.18")).Arredondado(2);
    TPISCOFINS pis;
    pis.grupo = TGrupoPISCOFINS::Aliq;
    pis.CST = "01";
    pis.vBC = D(valor);
    pis.aliquota = D("1.65");
    pis.valor = (D(valor) * D("0.0165")).Arredondado(2);
    d.imposto.PIS = pis;
    // Starts as a copy of the PIS figures, so group, CST and base stay equal and only the rate and
    // the value are replaced.
    TPISCOFINS cofins = pis;
    cofins.aliquota = D("7.6");
    cofins.valor = (D(valor) * D("0.076")).Arredondado(2);
    d.imposto.COFINS = cofins;
    return d;
}

// Derives the totals and the payment from the items. It resets ICMSTot first, so it can run again
// after the items change, but any total set by hand has to be set after the call. Two items of
// 10.50 and 4.25 give vProd and vNF of 14.75.
void Totalizar(TNFe& n) {
    TICMSTot& t = n.infNFe.total.ICMSTot;
    t = TICMSTot{};
    for (const TDet& d : n.infNFe.det) {
        t.vProd += d.prod.vProd;
        // The tax fields are optional: an item without one adds nothing to that sum, which is how
        // service and untaxed items pass through here.
        if (d.imposto.ICMS.vBC) t.vBC += *d.imposto.ICMS.vBC;
        if (d.imposto.ICMS.vICMS) t.vICMS += *d.imposto.ICMS.vICMS;
        if (d.imposto.PIS && d.imposto.PIS->valor) t.vPIS += *d.imposto.PIS->valor;
        if (d.imposto.COFINS && d.imposto.COFINS->valor) t.vCOFINS += *d.imposto.COFINS->valor;
        if (d.imposto.IPI && d.imposto.IPI->vIPI) t.vIPI += *d.imposto.IPI->vIPI;
    }
    t.vNF = t.vProd + t.vIPI;
    // Replaces whatever payments there were with a single one for the whole vNF, so payment and
    // total agree. NFeCompleta relies on this entry being there when it edits detPag[0].
    n.infNFe.pag.detPag.clear();
    TDetPag p;
    p.indPag = "0";
    p.tPag = "01";
    p.vPag = t.vNF;
    n.infNFe.pag.detPag.push_back(p);
}
}  // namespace

TNFe NFCeSimples(int numero) {
    TNFe n = Cabecalho("65", numero);
    n.infNFe.det.push_back(Item(1, "10.50"));
    n.infNFe.det.push_back(Item(2, "4.25"));
    Totalizar(n);
    ChaveAcesso::Preencher(n);
    return n;
}

TNFe NFCeDeItens(int itens, int numero) {
    TNFe n = Cabecalho("65", numero);
    // Items are numbered from 1; odd ones cost 3.99 and even ones 12.00. Three items add up to
    // 19.98, fifty to 399.75.
    for (int i = 1; i <= itens; ++i) n.infNFe.det.push_back(Item(i, i % 2 ? "3.99" : "12.00"));
    Totalizar(n);
    ChaveAcesso::Preencher(n);
    return n;
}

namespace {
// Every field of the item's ICMS group filled with a value its format accepts.
void PreencherICMS(TICMS& icms, TGrupoICMS grupo) {
    // Each group that NFeCompleta walks through needs an entry here, since cst.at throws for a
    // missing one. The codes are not unique: ICMSPart shares 10 with ICMS10.
    static const std::map<TGrupoICMS, const char*> cst{
        {TGrupoICMS::ICMS00, "00"}, {TGrupoICMS::ICMS02, "02"}, {TGrupoICMS::ICMS10, "10"},
        {TGrupoICMS::ICMS15, "15"}, {TGrupoICMS::ICMS20, "20"}, {TGrupoICMS::ICMS30, "30"},
        {TGrupoICMS::ICMS40, "40"}, {TGrupoICMS::ICMS51, "51"}, {TGrupoICMS::ICMS53, "53"},
        {TGrupoICMS::ICMS60, "60"}, {TGrupoICMS::ICMS61, "61"}, {TGrupoICMS::ICMS70, "70"},
        {TGrupoICMS::ICMS90, "90"}, {TGrupoICMS::ICMSPart, "10"}, {TGrupoICMS::ICMSST, "41"},
        {TGrupoICMS::ICMSSN101, "101"}, {TGrupoICMS::ICMSSN102, "102"},
        {TGrupoICMS::ICMSSN201, "201"}, {TGrupoICMS::ICMSSN202, "202"},
        {TGrupoICMS::ICMSSN500, "500"}, {TGrupoICMS::ICMSSN900, "900"}};
    // Drops the values Item had put in, so that only fields belonging to the new group carry
    // amounts.
    icms = TICMS{};
    icms.grupo = grupo;
    const QString codigo = QString::fromLatin1(cst.at(grupo));
    // OrdemDoGrupoICMS gives the tags of the group, and CamposValorICMS pairs a tag with a member
    // pointer. A value field gets 1.00 only when its tag is in the group's list; the others stay
    // as the reset left them.
    for (const QByteArray& tag : OrdemDoGrupoICMS(grupo)) {
        for (const auto& c : CamposValorICMS())
            if (tag == c.tag) icms.*(c.campo) = D("1.00");
    }
    // The code goes to CSOSN for ICMSSN101 and the groups declared after it, and to CST for those
    // before, so the choice depends on the order of the enum.
    icms.orig = "0";
    (grupo >= TGrupoICMS::ICMSSN101 ? icms.CSOSN : icms.CST) = codigo;
    // From here on the text fields are set for whichever group was asked for, without looking at
    // its tag list.
    icms.modBC = "3";
    icms.modBCST = "4";
    icms.cBenefRBC = "SP123456";
    icms.motDesICMS = "9";
    icms.indDeduzDeson = "0";
    icms.motDesICMSST = "9";
    icms.motRedAdRem = "1";
    icms.UFST = "RJ";
}

// Only the rate and the value come from the caller. The deferral figures are constants, not worked
// out from them, and the zero reduction leaves the rate after reduction equal to `p`.
TAliquotaIBSCBS Aliquota(const char* p, const char* v) {
    TAliquotaIBSCBS a;
    a.aliquota = D(p);
    a.gDif = TDif{D("10.00"), D("0.01")};
    a.gDevTrib = TDevTrib{D("0.00")};
    a.gRed = TRed{D("0.00"), D(p)};
    a.valor = D(v);
    return a;
}
}  // namespace

// Places in det matter here: det[0] to det[5] receive the extra groups, so the loop over the ICMS
// groups has to run first. The totals come after the last item, and the hand-set totals after
// Totalizar.
TNFe NFeCompleta(int numero) {
    TNFe n = Cabecalho("55", numero);
    TInfNFe& inf = n.infNFe;
    inf.ide.indFinal = "0";
    inf.ide.indPres = "9";
    inf.ide.indIntermed = "1";
    inf.ide.dhSaiEnt = inf.ide.dhEmi;
    inf.ide.cMunFGIBS = "3550308";
    TNFref ref;
    // Laid out like a real key: state 35, year and month 2612, the digits of CnpjEmitente, model
    // 55, then series, number and the rest, 44 digits in all.
    ref.refNFe = "35261211222333000181550010000000011000000014";
    inf.ide.NFref.push_back(ref);
    TDest dest;
    dest.CNPJ = "99888777000161";
    dest.xNome = "CLIENTE DE TESTE SA";
    dest.enderDest = TEndereco{"AV BRASIL", "2000", "SALA 1", "JARDIM", "3304557", "RIO DE JANEIRO",
                               "RJ", "20040002", "1058", "BRASIL", ""};
    dest.indIEDest = "1";
    dest.IE = "12345678";
    dest.email = "compras@cliente.com.br";
    inf.dest = dest;
    inf.entrega = TLocal{"99888777000161", "", "CLIENTE DE TESTE SA", "RUA B", "10", "", "CENTRO",
                         "3304557", "RIO DE JANEIRO", "RJ", "20040002", "1058", "BRASIL", "", "", ""};
    inf.autXML.push_back(TAutXML{"55444333000122", ""});

    // One item per ICMS group; the other taxes spread over them.
    int nItem = 0;
    // Walks the enum by its integer values, so the groups between ICMS00 and ICMSSN900 must be
    // contiguous. Since nItem is raised before use, item 1 sits in det[0].
    for (int g = static_cast<int>(TGrupoICMS::ICMS00); g <= static_cast<int>(TGrupoICMS::ICMSSN900); ++g) {
        TDet d = Item(++nItem, "100.00");
        PreencherICMS(d.imposto.ICMS, static_cast<TGrupoICMS>(g));
        inf.det.push_back(d);
    }
    // Item 1: IPI taxed, II, PIS/COFINS ST, ICMS of the destination state, IS and
    // the full IBS/CBS group; the product with import, export and lot groups.
    {
        // A reference into the list: no item may be added to det while it is in use, as growth
        // could move the items.
        TDet& d = inf.det[0];
        d.imposto.vTotTrib = D("30.00");
        TIPI ipi;
        ipi.cEnq = "999";
        ipi.CST = "50";
        ipi.vBC = D("100.00");
        ipi.pIPI = D("5.00");
        ipi.vIPI = D("5.00");
        d.imposto.IPI = ipi;
        d.imposto.II = TII{D("100.00"), D("1.00"), D("2.00"), D("0.50")};
        TPISCOFINSST st;
        st.vBC = D("100.00");
        st.aliquota = D("1.65");
        st.valor = D("1.65");
        st.indSoma = "0";
        d.imposto.PISST = st;
        // PISST already holds its own copy, so `st` is reused for COFINS with just the rate and
        // the value changed.
        st.aliquota = D("7.60");
        st.valor = D("7.60");
        d.imposto.COFINSST = st;
        TICMSUFDest uf;
        uf.vBCUFDest = D("100.00");
        uf.vBCFCPUFDest = D("100.00");
        uf.pFCPUFDest = D("2.00");
        uf.pICMSUFDest = D("20.00");
        // Text, unlike the decimal rates around it.
        uf.pICMSInter = "12.00";
        uf.pICMSInterPart = D("100.00");
        uf.vFCPUFDest = D("2.00");
        // The destination rate of 20 less the interstate rate of 12 leaves 8% of 100.00. The share
        // of 100 gives all of it to the destination state, hence 0.00 for the sender's.
        uf.vICMSUFDest = D("8.00");
        uf.vICMSUFRemet = D("0.00");
        d.imposto.ICMSUFDest = uf;
        TIS is;
        is.CSTIS = "000";
        is.cClassTribIS = "000001";
        is.vBCIS = D("100.00");
        is.pIS = D("1.00");
        is.vIS = D("1.00");
        d.imposto.IS = is;
        TIBSCBS ib;
        ib.CST = "000";
        ib.cClassTrib = "000001";
        TGIBSCBS g;
        g.vBC = D("100.00");
        g.gIBSUF = Aliquota("0.10", "0.10");
        g.gIBSMun = Aliquota("0.00", "0.00");
        // The sum of the state part, 0.10, and the municipal part, 0.00.
        g.vIBS = D("0.10");
        g.gCBS = Aliquota("0.90", "0.90");
        g.gTribRegular = TTribRegular{"000", "000001", D("0.10"), D("0.10"), D("0.00"), D("0.00"),
                                      D("0.90"), D("0.90")};
        ib.gIBSCBS = g;
        ib.gEstornoCred = TEstornoCred{D("0.00"), D("0.00")};
        TCredPresOper cp;
        cp.vBCCredPres = D("100.00");
        cp.cCredPres = "01";
        // The last two members are alternatives: IBS fills the second and CBS the third, so both
        // forms appear in one note.
        cp.gIBSCredPres = TCredPres{D("1.00"), D("1.00"), std::nullopt};
        cp.gCBSCredPres = TCredPres{D("1.00"), std::nullopt, D("1.00")};
        ib.gCredPresOper = cp;
        d.imposto.IBSCBS = ib;
        TDI di;
        di.nDI = "2612345678";
        di.dDI = QDate(2026, 12, 1);
        di.xLocDesemb = "SANTOS";
        di.UFDesemb = "SP";
        di.dDesemb = QDate(2026, 12, 2);
        di.tpViaTransp = "1";
        di.vAFRMM = D("10.00");
        di.tpIntermedio = "1";
        di.cExportador = "EXP01";
        di.adi.push_back(TAdi{"1", "1", "FAB01", D("1.00"), ""});
        d.prod.DI.push_back(di);
        d.prod.rastro.push_back(TRastro{"L001", D("1"), QDate(2026, 1, 1), QDate(2027, 1, 1), ""});
        d.prod.med = TMed{"12345678901", "", D("120.00")};
        d.infAdProd = "ITEM COM TODOS OS GRUPOS";
        d.obsItem = TObsItem{TObs{"campo", "texto"}, std::nullopt};
        d.vItem = D("100.00");
    }
    // The other IBS/CBS shapes, the other PIS/COFINS groups and IPI not taxed.
    auto ibs = [](TDet& d) -> TIBSCBS& {
        // Replaces any earlier group with a fresh one and returns a reference into the item, so
        // each call below sets just the one shape it names.
        d.imposto.IBSCBS = TIBSCBS{};
        d.imposto.IBSCBS->CST = "620";
        d.imposto.IBSCBS->cClassTrib = "620001";
        return *d.imposto.IBSCBS;
    };
    {
        TMonofasia m;
        m.gMonoPadrao = TMonoPadrao{D("1.0000"), D("1.00"), D("1.00"), D("1.00"), D("1.00")};
        m.gMonoReten = TMonoReten{D("1"), D("1"), D("1"), D("1"), D("1")};
        m.gMonoRet = TMonoRet{D("1"), D("1"), D("1"), D("1"), D("1")};
        m.gMonoDif = TMonoDif{D("1"), D("1"), D("1"), D("1")};
        m.vTotIBSMonoItem = D("1.00");
        m.vTotCBSMonoItem = D("1.00");
        ibs(inf.det[1]).gIBSCBSMono = m;
        TComb c;
        c.cProdANP = "320101001";
        c.descANP = "GASOLINA C COMUM";
        c.UFCons = "SP";
        inf.det[1].prod.comb = c;
    }
    ibs(inf.det[2]).gTransfCred = TTransfCred{D("1.00"), D("1.00")};
    ibs(inf.det[3]).gAjusteCompet = TAjusteCompet{"2026-11", D("1.00"), D("1.00")};
    ibs(inf.det[4]).gCredPresIBSZFM = TCredPresIBSZFM{"2026-11", "1", D("1.00")};
    inf.det[5].prod.arma.push_back(TArma{"0", "123", "456", "PISTOLA"});
    // Items 3 to 5 swap the PIS/COFINS group Item gave them for the enum values 1, 2 and 3, with
    // CST 03, 04 and 99 in turn. The cast ties this loop to the order of TGrupoPISCOFINS.
    for (int i = 2; i <= 4; ++i) {
        TPISCOFINS p;
        p.grupo = static_cast<TGrupoPISCOFINS>(i - 1);
        p.CST = i == 2 ? "03" : i == 3 ? "04" : "99";
        // The NT group carries no quantity, rate or value, and Totalizar then skips it.
        if (p.grupo != TGrupoPISCOFINS::NT) {
            p.qBCProd = D("1.0000");
            p.vAliqProd = D("1.0000");
            p.valor = D("1.00");
        }
        inf.det[i].imposto.PIS = p;
        inf.det[i].imposto.COFINS = p;
        TIPI nt;
        nt.cEnq = "999";
        nt.tributado = false;
        nt.CST = "53";
        inf.det[i].imposto.IPI = nt;
    }
    // A service item: ISSQN in place of ICMS.
    {
        TDet d = Item(++nItem, "50.00");
        // Clears the ICMS that Item filled in, as the service is taxed by ISSQN instead: 5% of
        // 50.00 is 2.50. The 50.00 still counts in vProd.
        d.imposto.ICMS = TICMS{};
        TISSQN iss;
        iss.vBC = D("50.00");
        iss.vAliq = D("5.00");
        iss.vISSQN = D("2.50");
        iss.cMunFG = "3550308";
        iss.cListServ = "14.01";
        iss.indISS = "1";
        iss.indIncentivo = "2";
        d.imposto.ISSQN = iss;
        inf.det.push_back(d);
    }
    // Has to come after the last item and before the lines below: it wipes ICMSTot, creates the
    // payment edited further down, and gives the vNF that the bill uses.
    Totalizar(n);
    TTotal& t = inf.total;
    // These totals are not summed by Totalizar. They repeat item 1's figures, 2.00, 8.00 and 0.00,
    // and its vTotTrib of 30.00, so a change there must be made here too.
    t.ICMSTot.vFCPUFDest = D("2.00");
    t.ICMSTot.vICMSUFDest = D("8.00");
    t.ICMSTot.vICMSUFRemet = D("0.00");
    t.ICMSTot.qBCMono = D("1.00");
    t.ICMSTot.vICMSMono = D("1.00");
    t.ICMSTot.vTotTrib = D("30.00");
    // Repeats the figures of the single service item, with the issue date as its period.
    TISSQNtot iss;
    iss.vServ = D("50.00");
    iss.vBC = D("50.00");
    iss.vISS = D("2.50");
    iss.dCompet = QDate(2026, 12, 17);
    t.ISSQNtot = iss;
    t.retTrib = TRetTrib{D("1.00"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                         std::nullopt, std::nullopt};
    t.ISTot = TISTot{D("1.00")};
    TIBSCBSTot tot;
    tot.vBCIBSCBS = D("100.00");
    // The IBS and CBS totals restate item 1: 0.10 and 0.90 of tax, the deferral of 0.01 from
    // Aliquota and the presumed credits of 1.00.
    tot.gIBS = TTotIBS{TTotIBSUF{D("0.01"), D("0.00"), D("0.10")}, TTotIBSUF{D("0"), D("0"), D("0")},
                       D("0.10"), D("1.00"), D("0.00")};
    tot.gCBS = TTotCBS{D("0.01"), D("0.00"), D("0.90"), D("0.00"), D("1.00")};
    tot.gMono = TTotMono{D("1"), D("1"), D("1"), D("1"), D("1"), D("1")};
    tot.gEstornoCred = TEstornoCred{D("0"), D("0")};
    t.IBSCBSTot = tot;
    t.vNFTot = t.ICMSTot.vNF;

    TTransp& tr = inf.transp;
    tr.modFrete = "0";
    tr.transporta = TTransporta{"55444333000122", "", "TRANSPORTES TESTE", "ISENTO", "RUA C 1",
                                "SAO PAULO", "SP"};
    tr.retTransp = TRetTransp{D("10"), D("10"), D("12"), D("1.20"), "5352", "3550308"};
    tr.veicTransp = TVeiculo{"ABC1D23", "SP", ""};
    tr.reboque.push_back(TVeiculo{"XYZ9876", "SP", ""});
    tr.vol.push_back(TVol{"2", "CAIXA", "MARCA", "1", D("10.5"), D("11"), {"L1", "L2"}});
    TCobr cobr;
    // No discount, so original and net amounts both equal vNF, and one instalment covers it all, a
    // month after issue.
    cobr.fat = TFat{"001", t.ICMSTot.vNF, D("0"), t.ICMSTot.vNF};
    cobr.dup.push_back(TDup{"001", QDate(2027, 1, 17), t.ICMSTot.vNF});
    inf.cobr = cobr;
    inf.pag.detPag[0].tPag = "03";
    inf.pag.detPag[0].card = TCard{"2", "01425787000104", "01", "123456", "", ""};
    inf.infIntermed = TInfIntermed{"55444333000122", "LOJA-VIRTUAL"};
    TInfAdic ad;
    ad.infAdFisco = "INFORMACAO AO FISCO";
    ad.infCpl = "INFORMACAO COMPLEMENTAR";
    ad.obsCont.push_back(TObs{"pedido", "123"});
    ad.obsFisco.push_back(TObs{"regime", "especial"});
    ad.procRef.push_back(TProcRef{"PROC123", "0", ""});
    inf.infAdic = ad;
    inf.compra = TCompra{"", "PED-1", ""};
    TAvulsa avulsa;
    avulsa.CNPJ = "46377222000129";
    avulsa.xOrgao = "POSTO FISCAL CENTRO";
    avulsa.matr = "12345";
    avulsa.xAgente = "AGENTE FISCAL";
    avulsa.fone = "1133330000";
    avulsa.UF = "SP";
    avulsa.nDAR = "DAR-9";
    avulsa.dEmi = QDate(2026, 12, 16);
    avulsa.vDAR = Decimal::Ler("12.34");
    avulsa.repEmi = "REPARTICAO 1";
    avulsa.dPag = QDate(2026, 12, 16);
    inf.avulsa = avulsa;
    TCana cana;
    cana.safra = "2026/2027";
    cana.ref = "12/2026";
    cana.forDia = {TForDia{"1", *Decimal::Ler("10.5")}, TForDia{"2", *Decimal::Ler("7")}};
    // The cane figures agree with each other: 10.5 + 7 is 17.5 for the month, 100 + 17.5 is 117.5
    // overall, and 1750 less the deduction of 5 is 1745.
    cana.qTotMes = *Decimal::Ler("17.5");
    cana.qTotAnt = *Decimal::Ler("100");
    cana.qTotGer = *Decimal::Ler("117.5");
    cana.deduc = {TDeduc{"TAXA DE TRANSPORTE", *Decimal::Ler("5")}};
    cana.vFor = *Decimal::Ler("1750");
    cana.vTotDed = *Decimal::Ler("5");
    cana.vLiqFor = *Decimal::Ler("1745");
    inf.cana = cana;
    inf.infPAA = TInfPAA{"55444333000122", TPAASignature{"c2lnbmF0dXJl", TRSAKeyValue{"bW9kdWx1cw==", "AQAB"}}};
    inf.infRespTec = TInfRespTec{"11222333000181", "SUPORTE", "suporte@empresa.com.br",
                                 "1133334444", "", ""};
    ChaveAcesso::Preencher(n);
    return n;
}

// Takes the note by value, so the QR code does not reach the caller's copy. The Id must already be
// filled in, because the signature is made for it.
QByteArray Assinada(TNFe n, const TCertificadoA1& certificado, const QString& csc) {
    // An NFC-e goes with its QR code, hashed with the shop's CSC.
    if (n.infNFe.ide.mod == QLatin1String("65") && !csc.isNull()) {
        // Only a null text skips this step; an empty one is not null to Qt and still gets a QR
        // code.
        QrCodeNFCe::TDados qr;
        qr.idCSC = QString::fromLatin1(IdCSC);
        qr.CSC = csc;
        qr.urlConsulta = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode");
        QrCodeNFCe::Preencher(n, qr, QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"));
    }
    // Built after the QR code so that the XML includes it. Signing comes last, since a later
    // change to the signed content would no longer match its digest.
    TDocXml doc = MontarXmlNFe(n);
    AssinaturaXml::Assinar(doc.get(), n.infNFe.Id, certificado);
    return XmlDoDocumento(doc.get());
}

std::pair<QString, QByteArray> NFCeAssinada(int numero, const TCertificadoA1& certificado) {
    TNFe n = NFCeSimples(numero);
    n.infNFe.Id.clear();
    ChaveAcesso::Preencher(n);
    // mid(3) drops the "NFe" prefix of the Id and leaves the bare key. Assinada works on a copy,
    // so the key returned is the one in the XML.
    return {n.infNFe.Id.mid(3), Assinada(n, certificado)};
}

QByteArray Autorizada(TNFe n, const TCertificadoA1& certificado, bool comProtocolo) {
    // The key is made anew, so a test may alter a finished note, its number for instance, and pass
    // it here without the old key staying on.
    n.infNFe.Id.clear();
    ChaveAcesso::Preencher(n);
    const QByteArray xml = Assinada(n, certificado);
    if (!comProtocolo) return xml;
    // Reads back the very bytes that were signed, so the digest in the protocol is the one inside
    // the note it is joined to.
    TDocXml doc = LerXmlSeguro(xml);
    const QByteArray prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" +
                            n.infNFe.Id.mid(3).toLatin1() + "</chNFe><dhRecbto>2026-12-17T10:31:00-03:00</dhRecbto><nProt>"
                            "135260000000123</nProt><digVal>" + AssinaturaXml::DigestValue(doc.get()).toLatin1() +
                            "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    return ProcNFe::Montar(xml, prot);
}

// mkpath creates missing parent folders too and accepts a folder that already exists, so repeated
// calls do no harm. The macro must be a string literal, as it is joined to "/fiscal" at compile
// time.
QString Artefato(const QString& nome) {
    const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/fiscal");
    QDir().mkpath(pasta);
    return pasta + '/' + nome;
}

QString PastaEsquemas() { return QStringLiteral(ARERAV_ESQUEMAS_DIR); }

namespace {
// Has the variadic signature libxml2 expects of an error callback and discards what it is told.
void SemMensagens(void*, const char*, ...) {}
}  // namespace

// With the messages silenced, a null result is the only sign of failure, so callers should test
// for it.
xmlSchema* EsquemaInteiro(const QString& xsd) {
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(xsd.toUtf8().constData());
    // Set before the parse, because that is when libxml2 reports schema errors.
    xmlSchemaSetParserErrors(p, SemMensagens, SemMensagens, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(p);
    // The compiled schema does not depend on the parser context, which can go as soon as the parse
    // ends, whether it succeeded or not.
    xmlSchemaFreeParserCtxt(p);
    return s;
}
}  // namespace NotasDeTeste
