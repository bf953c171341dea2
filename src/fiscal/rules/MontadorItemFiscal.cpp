/*
 * Turns the stored entries of a fiscal document into its items and then into its totals.
 * MontarItensFiscais sizes the lists and runs MontarItemFiscal on each entry, which fills the
 * product data, the fuel group, the ICMS, PIS, COFINS and, on model 55, IPI, and last the IBS/CBS
 * group, whose base is read back from the taxes already written. Two records link the steps: the
 * item's saida carries the fuel result to the ICMS routines, and the shared totais gathers sums
 * that the items themselves do not hold. EscreverTotaisDocumento runs after the last item, since
 * it adds up the finished items and then takes the rest from totais.
 */
#include "fiscal/rules/MontadorItemFiscal.h"

#include "core/data/Buscas.h"
#include "core/log/Log.h"
#include "fiscal/rules/GrupoCombustivel.h"
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/LeiturasFiscais.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "platform/base/Excecao.h"

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kMsgCST20 = QStringLiteral("Credito presumido na base de calculo do icms 77,5% de acordo com a "
                                         "resolução nº004 de 17 de janeiro de 2017");

// A zero that is present, with two decimals. Assigned to an optional field it writes 0.00, which
// is different from leaving the field empty.
Decimal Zero2() { return Decimal(0, 2); }

// The item's and the product's numbers, at every item, as QString::number
// writes them: below 1000 (every item number, most product codes) a text of
// a table made by the compiler, shared and never allocated.
struct TNumerosPequenos {
    char16_t texto[1000][4];  // the digits, then a NUL
};
// Right for 0 to 999 only: anything from 100 up counts as three digits, so Numero checks the range
// before it asks.
constexpr int kDigitos(int v) { return v < 10 ? 1 : v < 100 ? 2 : 3; }
// Fills each text from its last digit back, evaluated at compile time. For 407, i=2 gets 7, i=1
// gets 0 and i=0 gets 4. The loop counts positions and does not stop when x reaches zero, so the
// number 0 still gets its one digit.
constexpr TNumerosPequenos NumerosPequenos() {
    TNumerosPequenos t{};
    for (int v = 0; v < 1000; ++v) {
        for (int i = kDigitos(v) - 1, x = v; i >= 0; --i, x /= 10) t.texto[v][i] = char16_t(u'0' + x % 10);
        t.texto[v][kDigitos(v)] = 0;
    }
    return t;
}
constexpr TNumerosPequenos kNumerosPequenos = NumerosPequenos();

// fromRawData points at the table without copying, which holds only because the table lives as
// long as the program. Negative numbers and those from 1000 up have no entry and are formatted
// normally.
QString Numero(int v) {
    if (v < 0 || v >= 1000) return QString::number(v);
    return QString::fromRawData(reinterpret_cast<const QChar*>(kNumerosPequenos.texto[v]), kDigitos(v));
}

// The origin's digit in the ICMS group, shared rather than formatted at every item.
QString DigitoDaOrigem(int origem) {
    static const QString digitos[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                      QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    // The array has nine entries, so OrigemParaEnum must answer 0 to 8 for the index to stay
    // inside it.
    return digitos[OrigemParaEnum(origem)];
}
// Reads an absent amount as zero, so that sums can run over groups that leave fields empty.
Decimal Ou0(const TValor& v) { return v.value_or(Decimal(0, 2)); }

// The group of a two-digit CST, asked at every item: read as its number.
TGrupoICMS GrupoDoCST(const QString& cst) {
    // Answers -1 for anything but the digits 0 to 9. It indexes the text directly, so the size
    // test in the next statement has to come first.
    const auto digito = [&cst](int i) { return cst[i] >= u'0' && cst[i] <= u'9' ? cst[i].unicode() - u'0' : -1; };
    // A text of another length, or with a letter in it, has no group: "20" gives ICMS20, while
    // "020" and "2" give Nenhum.
    if (cst.size() != 2 || digito(0) < 0 || digito(1) < 0) return TGrupoICMS::Nenhum;
    switch (digito(0) * 10 + digito(1)) {
    case 0: return TGrupoICMS::ICMS00;
    case 2: return TGrupoICMS::ICMS02;
    case 10: return TGrupoICMS::ICMS10;
    case 15: return TGrupoICMS::ICMS15;
    case 20: return TGrupoICMS::ICMS20;
    case 30: return TGrupoICMS::ICMS30;
    // Several codes share one group, so the group alone does not tell the CST; the code stays in
    // icms.CST.
    case 40: case 41: case 45: case 50: return TGrupoICMS::ICMS40;
    case 51: return TGrupoICMS::ICMS51;
    case 53: return TGrupoICMS::ICMS53;
    case 60: return TGrupoICMS::ICMS60;
    case 61: return TGrupoICMS::ICMS61;
    case 70: return TGrupoICMS::ICMS70;
    case 80: case 81: case 90: return TGrupoICMS::ICMS90;
    default: return TGrupoICMS::Nenhum;
    }
}

// Codes not listed here, an empty text among them, fall into ICMSSN102. 202 and 203 share a group.
TGrupoICMS GrupoDoCSOSN(const QString& csosn) {
    if (EhCodigo(csosn, QLatin1String("101"))) return TGrupoICMS::ICMSSN101;
    if (EhCodigo(csosn, QLatin1String("201"))) return TGrupoICMS::ICMSSN201;
    if (EhCodigo(csosn, QLatin1String("202")) || EhCodigo(csosn, QLatin1String("203"))) return TGrupoICMS::ICMSSN202;
    if (EhCodigo(csosn, QLatin1String("500"))) return TGrupoICMS::ICMSSN500;
    if (EhCodigo(csosn, QLatin1String("900"))) return TGrupoICMS::ICMSSN900;
    return TGrupoICMS::ICMSSN102;
}

// Sets the code and its group together and drops the CSOSN, so that a group never carries both. It
// leaves the amounts alone, which lets the ICMS routines call it at their end to put a monophasic
// fuel's CST over the code chosen for the tax regime.
void DefinirCST(TICMS& icms, const QString& cst) {
    icms.CST = cst;
    icms.CSOSN.clear();
    icms.grupo = GrupoDoCST(cst);
}

// The base and value of the ST withheld earlier come from the same entry fields, BaseICMSST and
// ValorICMSST, that hold the ST charged now on other items. The item's code decides which of the
// two they mean.
void PreencherSTRetido(TICMS& icms, const TItemFiscalEntrada& E) {
    icms.vBCSTRet = E.BaseICMSST;
    icms.pST = E.PstRet;
    icms.vICMSSubstituto = E.VIcmsSubstituto;
    icms.vICMSSTRet = E.ValorICMSST;
    icms.vBCFCPSTRet = E.VBCFCPSTRet;
    icms.pFCPSTRet = E.PFCPSTRet;
    icms.vFCPSTRet = E.VFCPSTRet;
}

// Monophasic ICMS of a fuel item into its ICMS group.
void EscreverICMSMonofasico(TICMS& icms, const TCalculoCombustivel& c) {
    // CST 61 carries only the amounts withheld earlier, so it returns before the fields of the tax
    // charged now are touched and those stay empty.
    if (EhCodigo(c.CSTComb, QLatin1String("61"))) {
        icms.qBCMonoRet = c.QBCMonoRet;
        icms.adRemICMSRet = c.AdRemICMSRet;
        icms.vICMSMonoRet = c.VICMSMonoRet;
        return;
    }
    icms.qBCMono = c.QBCMono;
    icms.adRemICMS = c.AdRemICMS;
    if (EhCodigo(c.CSTComb, QLatin1String("53"))) {
        icms.vICMSMonoOp = c.VICMSMonoOp;
        icms.pDif = c.PDif;
        icms.vICMSMonoDif = c.VICMSMonoDif;
    }
    // Written for every CST that gets here, that is, all but 61; 53 adds the deferral before it
    // and 15 the withholding after it.
    icms.vICMSMono = c.VICMSMono;
    if (EhCodigo(c.CSTComb, QLatin1String("15"))) {
        icms.qBCMonoReten = c.QBCMonoReten;
        icms.adRemICMSReten = c.AdRemICMSReten;
        icms.vICMSMonoReten = c.VICMSMonoReten;
    }
}

// Replaces any group already there. The CST picks the group, and the group decides which fields
// are filled; base and aliquota are ignored when the tax is by quantity.
void EscreverPISCOFINS(std::optional<TPISCOFINS>& grupo, const QString& cst, const Decimal& base,
                       const Decimal& aliquota, const Decimal& valor) {
    TPISCOFINS& p = grupo.emplace();
    p.CST = cst;
    if (CSTPisCofinsSemTributacao(cst) && !EhCodigo(cst, QLatin1String("09"))) {
        p.grupo = TGrupoPISCOFINS::NT;
    } else if (EhCodigo(cst, QLatin1String("01")) || EhCodigo(cst, QLatin1String("02"))) {
        p.grupo = TGrupoPISCOFINS::Aliq;
    } else if (EhCodigo(cst, QLatin1String("03"))) {
        // Taxed by quantity: no quantity is stored with the item, so the value goes alone.
        p.grupo = TGrupoPISCOFINS::Qtde;
        p.qBCProd = Decimal(0, 4);
        p.vAliqProd = Decimal(0, 4);
    } else {
        p.grupo = TGrupoPISCOFINS::Outr;
    }
    // An untaxed group keeps its CST alone. Its value stays empty, and the readers further down
    // take that as zero through Ou0.
    if (p.grupo != TGrupoPISCOFINS::NT) {
        if (p.grupo != TGrupoPISCOFINS::Qtde) {
            p.vBC = base;
            p.aliquota = aliquota;
        }
        p.valor = valor;
    }
}

// pRedBC: always for CST 20 and 51, for 70 and 90 only when there is a reduction.
bool LevaReducaoDaBase(const QString& cst, const Decimal& reducao) {
    // CST 20 with a reduction of 0 still answers true and writes a zero pRedBC; CST 90 answers
    // true for 10 and false for 0.
    return EhCodigo(cst, QLatin1String("20")) || EhCodigo(cst, QLatin1String("51")) ||
           ((EhCodigo(cst, QLatin1String("70")) || EhCodigo(cst, QLatin1String("90"))) && reducao > Decimal());
}

// Expects saida to hold the fuel result already. CRT 2 and 3 are written by CST and CRT 1 and 4 by
// CSOSN; the monophasic CST, when there is one, replaces either at the end.
void MontarICMSNFCe(TDet& det, const TItemFiscalEntrada& E, const TContextoEmissao& C, const TProdutoFiscalInfo& P,
                    const TItemFiscalSaida& saida, TTotaisItemFiscal& totais) {
    TICMS& icms = det.imposto.ICMS;
    // Not added to totais here: for this model EscreverTotaisDocumento sums the items' own
    // vTotTrib.
    det.imposto.vTotTrib = E.TribFed + E.TribImp + E.TribEst + E.TribMun;
    if (C.CRT == 2 || C.CRT == 3) {
        const QString cst = CSTICMSDoCodigo(E.CST, true);
        if (cst.isEmpty()) throw Excecao(MensagemCSTInvalido(E));
        DefinirCST(icms, cst);
        // The relief is calculated here from the product's benefit code and reason, whereas the
        // NF-e routine copies the amount stored with the item.
        if (!P.CodBeneficio.isEmpty()) {
            const int codigo = MotivoDesoneracao(P.MotivoDesoneracao);
            if (DesoneracaoAplicavel(C.CRT, cst, codigo)) {
                // The emitter's state stands on both sides of the pair, which asks the table for
                // its internal rate.
                const Decimal interna = AliquotaICMSDoItem(C, C.UFEmitente, C.UFEmitente);
                const Decimal deson = CalcularICMSDesonerado(cst, false, E.ReducaoBase, interna, E.TotalItem);
                if (deson > Decimal()) {
                    icms.vICMSDeson = deson;
                    icms.motDesICMS = QString::number(codigo);
                    // Marked as not deducted, and so VICMSDesonDeduzido is not increased: the
                    // relief is shown in the totals without lowering the note's value.
                    icms.indDeduzDeson = QStringLiteral("0");
                    totais.VICMSDeson += deson;
                }
            }
        }
        icms.modBC = QStringLiteral("3");
        icms.vBC = E.BaseICMS;
        icms.pICMS = E.AliqICMS;
        icms.vICMS = E.ValorICMS;
        icms.modBCST = QStringLiteral("4");
        // Zeroes pRedBC along with the ST fields, so it must run before the reduction is written.
        icms.pMVAST = icms.pRedBCST = icms.vBCST = icms.pICMSST = icms.vICMSST = icms.pRedBC = Zero2();
        // A reduced base carries the reduction it was computed with, as the NF-e does.
        if (LevaReducaoDaBase(cst, E.ReducaoBase)) icms.pRedBC = E.ReducaoBase;
        // A monophasic fuel is skipped because its CST is replaced below and its withheld amounts
        // are already in the monophasic fields.
        if (EhCodigo(cst, QLatin1String("60")) && !saida.CombMono) {
            PreencherSTRetido(icms, E);
            totais.VFCPSTRet += E.VFCPSTRet;
        }
    }
    icms.orig = DigitoDaOrigem(P.Origem);
    // These regimes write zero base, rate and value whatever the entry holds. The CST is cleared
    // because a CSOSN takes its place.
    if (C.CRT == 1 || C.CRT == 4) {
        icms.CST.clear();
        icms.CSOSN = CSOSNParaEnum(UltimosDigitos(E.CSOSN, 3));
        icms.grupo = GrupoDoCSOSN(icms.CSOSN);
        icms.modBC = QStringLiteral("3");
        icms.vBC = icms.pICMS = icms.vICMS = Zero2();
        icms.modBCST = QStringLiteral("4");
        icms.pMVAST = icms.pRedBCST = icms.vBCST = icms.pICMSST = icms.vICMSST = icms.pRedBC = Zero2();
        if (EhCodigo(icms.CSOSN, QLatin1String("500")) && !saida.CombMono) {
            PreencherSTRetido(icms, E);
            totais.VFCPSTRet += E.VFCPSTRet;
        }
    }
    // Must follow both regime branches, since each sets a code and a group of its own. The amounts
    // were written earlier by EscreverICMSMonofasico and are not changed here.
    if (saida.CombMono) DefinirCST(icms, saida.CSTComb);
    EscreverPISCOFINS(det.imposto.PIS, CSTPisCofinsNFCe(E.CST_PIS), E.BasePIS, E.AliqPIS, E.ValorPIS);
    EscreverPISCOFINS(det.imposto.COFINS, CSTPisCofinsNFCe(E.CST_COFINS), E.BaseCOFINS, E.AliqCOFINS,
                      E.ValorCOFINS);
}

void MontarICMSNFe(TDet& det, const TItemFiscalEntrada& E, const TContextoEmissao& C, const TProdutoFiscalInfo& P,
                   const TItemFiscalSaida& saida, TTotaisItemFiscal& totais) {
    TICMS& icms = det.imposto.ICMS;
    // The approximate taxes are zero for the CFOPs that the helper singles out and for Finalidade
    // 3; otherwise they are the sum of the four stored parts.
    const Decimal vTotTrib = CFOPSemTributosAproximados(E.CFOP) || EhCodigo(C.Finalidade.trimmed(), QLatin1String("3"))
                                 ? Zero2()
                                 : E.TribImp + E.TribMun + E.TribEst + E.TribFed;
    det.imposto.vTotTrib = vTotTrib;
    // Accumulated here because the total of model 55 is taken from totais, not summed again from
    // the items.
    totais.VTotTrib += vTotTrib;
    icms.modBC = QStringLiteral("3");
    // The starting point for every code: one without ICMS of its own keeps these zeros, and the
    // branches below overwrite them where the tax is due.
    icms.vBC = icms.pICMS = icms.vICMS = Zero2();
    icms.orig = DigitoDaOrigem(P.Origem);
    // Kept outside the branch because the ST test further down asks for it whatever the CRT.
    const QString csosnArmazenado = QString(E.CSOSN).remove('.').trimmed();
    // Stays empty for CRT 1 and 4, so that in the ST test only the CSOSN can rule such an item
    // out.
    QString cst;
    if (C.CRT == 1 || C.CRT == 4) {
        icms.CSOSN = CSOSNParaEnum(csosnArmazenado);
        icms.grupo = GrupoDoCSOSN(icms.CSOSN);
        if (QStringList{"101", "201", "900"}.contains(icms.CSOSN)) {
            icms.pCredSN = E.AliqICMS;
            // The credit is taken on the item's value, not on the ICMS base, and rounded once,
            // after the division: 1.25% of 200.00 gives 2.50.
            icms.vCredICMSSN = ArredondarPar((E.AliqICMS * E.ValorItem).Dividido(Decimal(100, 0), 12), 2);
        }
        if (EhCodigo(icms.CSOSN, QLatin1String("900"))) {
            icms.vBC = E.BaseICMS;
            icms.pICMS = E.AliqICMS;
            icms.vICMS = E.ValorICMS;
            if (E.ReducaoBase > Decimal()) icms.pRedBC = E.ReducaoBase;
        }
        if (EhCodigo(icms.CSOSN, QLatin1String("500"))) PreencherSTRetido(icms, E);
    } else {
        cst = CSTICMSDoCodigo(E.CST, false);
        if (cst.isEmpty()) throw Excecao(MensagemCSTInvalido(E));
        DefinirCST(icms, cst);
        // A positive amount is not enough: without a reason accepted for this CRT and CST the
        // stored relief is left out of both the item and the totals.
        if (E.VICMSDeson > Decimal() && DesoneracaoAplicavel(C.CRT, cst, MotivoDesoneracao(E.MotDesOrdinal))) {
            icms.motDesICMS = QString::number(MotivoDesoneracao(E.MotDesOrdinal));
            icms.vICMSDeson = E.VICMSDeson;
            totais.VICMSDeson += E.VICMSDeson;
            icms.indDeduzDeson = E.DeduzDeson ? QStringLiteral("1") : QStringLiteral("0");
            // VICMSDeson shows the whole relief, while this second sum holds just the part to be
            // taken off the note's value. A relief of 10.00 that is not deducted raises the first
            // and leaves the second as it was.
            if (E.DeduzDeson) totais.VICMSDesonDeduzido += E.VICMSDeson;
        }
        if (CSTComICMSProprio(cst)) {
            icms.vBC = E.BaseICMS;
            icms.pICMS = E.AliqICMS;
            icms.vICMS = E.ValorICMS;
            // Without a positive amount the three FCP fields stay empty rather than zero.
            if (E.VFCPProprio > Decimal()) {
                icms.vBCFCP = E.VBCFCP;
                icms.pFCP = E.PFCP;
                icms.vFCP = E.VFCPProprio;
            }
            if (LevaReducaoDaBase(cst, E.ReducaoBase)) icms.pRedBC = E.ReducaoBase;
            if (EhCodigo(cst, QLatin1String("51"))) {
                // For CST 51 the full tax is worked out again and the deferred part is what the
                // stored value lacks of it. With a base of 1000.00, a rate of 18 and a stored
                // value of 120.00, the operation's tax is 180.00 and the deferred part 60.00. The
                // percentage is copied from the entry and takes no part in the sum.
                const Decimal op = ArredondarAfastando((E.BaseICMS * E.AliqICMS).Dividido(Decimal(100, 0), 12), 2);
                icms.vICMSOp = op;
                icms.pDif = E.PIcmsDeferido;
                icms.vICMSDif = ArredondarAfastando(op - E.ValorICMS, 2);
            }
        }
        if (EhCodigo(cst, QLatin1String("60"))) PreencherSTRetido(icms, E);
    }
    // Changes the written code but not the local cst, so the ST test that follows still goes by
    // the item's stored code.
    if (saida.CombMono) DefinirCST(icms, saida.CSTComb);

    // ST charged now.
    if (E.BaseICMSST > Decimal() && !EhCodigo(cst, QLatin1String("60")) && !EhCodigo(csosnArmazenado, QLatin1String("500"))) {
        // Items under CST 60 or CSOSN 500 do not get here: their BaseICMSST is tax withheld
        // earlier, and writing it as vICMSST would charge it again and raise the note's value.
        const int modalidade = ModalidadeBCST(E.ModBCST);
        icms.modBCST = QString::number(modalidade);
        // The margin is written for modality 4 alone, and the other modalities get zero. The
        // informed margin wins over the virtual one, even when the informed one is zero.
        icms.pMVAST = modalidade == 4 ? (E.MVAInformado ? E.MVA : E.MVAVirtual) : Zero2();
        if (E.PRedBCST > Decimal()) icms.pRedBCST = E.PRedBCST;
        icms.vBCST = E.BaseICMSST;
        // The internal rate of the ST client's state, read from the table and not from the entry.
        icms.pICMSST = AliquotaICMSDoItem(C, C.UFClienteST, C.UFClienteST);
        icms.vICMSST = E.ValorICMSST;
        if (E.VFCPST > Decimal()) {
            icms.vBCFCPST = E.VBCFCPST;
            icms.pFCPST = E.PFCPST;
            icms.vFCPST = E.VFCPST;
        }
    }

    // Interstate sale to a final consumer.
    if (E.VBCUFDest > Decimal() && C.DestNaoContribuinte) {
        // Needs both a positive base and a destination that is not a contributor. The presence of
        // this group is also what makes EscreverTotaisDocumento write the three interstate totals.
        TICMSUFDest d;
        d.vBCUFDest = E.VBCUFDest;
        // Despite its name, the entry's VFCP fills the percentage field; the amount comes from
        // VFCPUFDest.
        d.pFCPUFDest = E.VFCP;
        d.pICMSUFDest = E.PIcmsUFDest;
        d.pICMSInter = E.PIcmsInter.ComEscala(2).ParaTexto();
        d.pICMSInterPart = E.PIcmsInterPart;
        d.vFCPUFDest = E.VFCPUFDest;
        d.vICMSUFDest = E.VIcmsUFDest;
        d.vICMSUFRemet = E.VIcmsUFRemet;
        det.imposto.ICMSUFDest = d;
    }

    // IPI: the stored CST where it is a valid exit CST, else by the rate.
    const QString cstIPI = CSTIPINFe(E.CST_IPI, E.AliqIPI);
    // An empty CST means the item has no IPI group at all.
    if (!cstIPI.isEmpty()) {
        TIPI ipi;
        ipi.cEnq = QStringLiteral("999");
        ipi.CST = cstIPI;
        // Only 50 and 99 carry base, rate and value. With another CST a stored ValorIPI is not
        // written, and so reaches neither the IBS/CBS base nor the note's total.
        ipi.tributado = EhCodigo(cstIPI, QLatin1String("50")) || EhCodigo(cstIPI, QLatin1String("99"));
        if (ipi.tributado) {
            ipi.vBC = E.BaseIPI;
            ipi.pIPI = E.AliqIPI;
            ipi.vIPI = E.ValorIPI;
        }
        det.imposto.IPI = ipi;
    }

    // A stored PIS code shorter than two characters is passed on as empty, as if none had been
    // stored.
    const QString cstPIS = CSTPisCofinsNFe(E.CST_PIS.trimmed().size() >= 2 ? E.CST_PIS : QString(), E.ValorPIS);
    const QString cstCOFINS = CSTPisCofinsNFe(E.CST_COFINS, E.ValorCOFINS);
    // An empty answer becomes 99, so an NF-e item leaves here with both groups present.
    EscreverPISCOFINS(det.imposto.PIS, cstPIS.isEmpty() ? QStringLiteral("99") : cstPIS, E.BasePIS, E.AliqPIS,
                      E.ValorPIS);
    EscreverPISCOFINS(det.imposto.COFINS, cstCOFINS.isEmpty() ? QStringLiteral("99") : cstCOFINS, E.BaseCOFINS,
                      E.AliqCOFINS, E.ValorCOFINS);
}

// Reads the amounts back from the item instead of the entry, so the IBS/CBS base rests on what the
// note shows. It must run after the product, fuel and other tax groups are written; a group still
// absent counts as zero.
TParcelasItem ParcelasDoItem(const TDet& det) {
    const TProd& p = det.prod;
    const TImposto& i = det.imposto;
    TParcelasItem r;
    r.vProd = p.vProd;
    r.vFrete = Ou0(p.vFrete);
    r.vSeg = Ou0(p.vSeg);
    r.vOutro = Ou0(p.vOutro);
    r.vDesc = Ou0(p.vDesc);
    // MontarItemFiscal fills no II, IS or ISSQN, so these three count only when the det came in
    // with them.
    r.vII = i.II ? i.II->vII : Zero2();
    r.vIS = i.IS ? Ou0(i.IS->vIS) : Zero2();
    r.vPIS = i.PIS ? Ou0(i.PIS->valor) : Zero2();
    r.vCOFINS = i.COFINS ? Ou0(i.COFINS->valor) : Zero2();
    r.vICMS = Ou0(i.ICMS.vICMS);
    r.vFCP = Ou0(i.ICMS.vFCP);
    r.vICMSMono = Ou0(i.ICMS.vICMSMono);
    if (i.ICMSUFDest) {
        r.vICMSUFDest = i.ICMSUFDest->vICMSUFDest;
        r.vFCPUFDest = Ou0(i.ICMSUFDest->vFCPUFDest);
    }
    r.vISSQN = i.ISSQN ? i.ISSQN->vISSQN : Zero2();
    r.vIPI = i.IPI ? Ou0(i.IPI->vIPI) : Zero2();
    r.vICMSST = Ou0(i.ICMS.vICMSST);
    r.vFCPST = Ou0(i.ICMS.vFCPST);
    r.vICMSMonoReten = Ou0(i.ICMS.vICMSMonoReten);
    r.vICMSDeson = Ou0(i.ICMS.vICMSDeson);
    // An empty indicator and "0" both mean not deducted.
    r.DeduzDeson = EhCodigo(i.ICMS.indDeduzDeson, QLatin1String("1"));
    return r;
}

// The reduction and deferral groups stay absent unless the calculation marks them present, so a
// zero percentage is not written in their place.
TAliquotaIBSCBS Aliquota(const Decimal& aliquota, const Decimal& valor, const TRedAliq& red, const TDifIBSCBS& dif) {
    TAliquotaIBSCBS a;
    a.aliquota = aliquota;
    a.valor = valor;
    if (red.Presente) a.gRed = TRed{red.pRedAliq, red.pAliqEfet};
    if (dif.Presente) a.gDif = TDif{dif.pDif, dif.vDif};
    return a;
}

// Written in the item's own group, not built beside it and copied in.
void EscreverIBSCBS(TDet& det, const TCalculoIBSCBS& c) {
    // The CST and class go out even when the calculation has no base; the amounts then stay
    // absent.
    TIBSCBS& g = det.imposto.IBSCBS.emplace();
    g.CST = c.CST;
    g.cClassTrib = c.cClassTrib;
    if (c.ComBase) {
        TGIBSCBS& v = g.gIBSCBS.emplace();
        v.vBC = c.vBC;
        v.gIBSUF = Aliquota(c.pIBSUF, c.vIBSUF, c.RedIBSUF, c.DifIBSUF);
        v.gIBSMun = Aliquota(c.pIBSMun, c.vIBSMun, c.RedIBSMun, c.DifIBSMun);
        v.vIBS = c.vIBS;
        v.gCBS = Aliquota(c.pCBS, c.vCBS, c.RedCBS, c.DifCBS);
        // The regular taxation is written under the fixed codes 000 and 000001, whatever the
        // item's own CST and class are.
        if (c.TribRegular)
            v.gTribRegular = TTribRegular{QStringLiteral("000"), QStringLiteral("000001"), c.pAliqEfetRegIBSUF,
                                          c.vTribRegIBSUF, c.pAliqEfetRegIBSMun, c.vTribRegIBSMun,
                                          c.pAliqEfetRegCBS, c.vTribRegCBS};
        if (c.CompraGov)
            v.gTribCompraGov = TTribCompraGov{c.pAliqCompraGovIBSUF, c.vTribCompraGovIBSUF, c.pAliqCompraGovIBSMun,
                                              c.vTribCompraGovIBSMun, c.pAliqCompraGovCBS, c.vTribCompraGovCBS};
    }
    if (c.Mono.Presente) {
        // The layout carries the monophasic amounts per mode in one shape:
        // withheld earlier (gMonoRet) or charged now (gMonoPadrao).
        TMonofasia& m = g.gIBSCBSMono.emplace();
        // The two modes take the same five amounts in different orders: the withheld one has each
        // rate followed by its value, the other has both rates and then both values. The fields
        // are set by position, so keep each list in step with its type.
        if (c.Mono.Retido) {
            m.gMonoRet = TMonoRet{c.Mono.Quantidade, c.Mono.AdRemIBS, c.Mono.VIBSMono, c.Mono.AdRemCBS,
                                  c.Mono.VCBSMono};
        } else {
            m.gMonoPadrao = TMonoPadrao{c.Mono.Quantidade, c.Mono.AdRemIBS, c.Mono.AdRemCBS, c.Mono.VIBSMono,
                                        c.Mono.VCBSMono};
            // The item totals belong to the tax charged now; for an amount withheld earlier they
            // are not set.
            m.vTotIBSMonoItem = c.Mono.VIBSMono;
            m.vTotCBSMonoItem = c.Mono.VCBSMono;
        }
    }
}

void MontarGrupoIBSCBS(TDet& det, const TItemFiscalEntrada& E, const TContextoEmissao& C,
                       TTotaisItemFiscal& totais) {
    const TParcelasItem parcelas = ParcelasDoItem(det);
    const Decimal base = BaseIBSCBS(parcelas);
    TCalculoIBSCBS calculo;
    // When the calculation answers that the item has no such group, nothing is written: vItem
    // stays unset and the document's sums are not changed.
    if (!CalcularIBSCBSDoItem(C, E.IdProduto, E.Qtd, base, calculo)) return;
    det.vItem = ValorTotalDoItem(parcelas);
    EscreverIBSCBS(det, calculo);
    SomarTotaisIBSCBS(calculo, totais);
}

void EscreverCombustivel(TDet& det, const TCalculoCombustivel& c) {
    TComb comb;
    comb.cProdANP = QString::number(c.CProdANP);
    comb.descANP = c.DescANP;
    comb.UFCons = c.UFCons;
    // Each percentage is written only when positive, and vPart only goes along with at least one
    // of these three gas percentages.
    if (c.PGLP > Decimal()) comb.pGLP = c.PGLP;
    if (c.PGNn > Decimal()) comb.pGNn = c.PGNn;
    if (c.PGNi > Decimal()) comb.pGNi = c.PGNi;
    if (comb.pGLP || comb.pGNn || comb.pGNi) comb.vPart = c.VPart;
    if (c.PBio > Decimal()) comb.pBio = c.PBio;
    if (c.TemOrigem)
        comb.origComb.push_back(
            TOrigComb{c.Importado ? QStringLiteral("1") : QStringLiteral("0"), QString::number(c.CUFOrig), c.POrig});
    // Replaces the taxable unit, quantity and price that MontarItemFiscal had copied from the
    // commercial ones, so it must run after that copy.
    det.prod.comb = comb;
    det.prod.uTrib = c.UTrib;
    det.prod.qTrib = c.QTrib;
    det.prod.vUnTrib = c.VUnTrib;
}
} // namespace

// Adds to totais without clearing it. An exception can come after part of the item's sums has been
// added, for instance when a fuel product has an invalid CST, so after a failure both det and
// totais are incomplete and must not be used.
void MontarItemFiscal(TDet& det, const TItemFiscalEntrada& E, const TContextoEmissao& C, TItemFiscalSaida& saida,
                      TTotaisItemFiscal& totais) {
    if (!C.Conexao) throw Excecao(QStringLiteral("Conexao do documento fiscal nao informada."));
    // Clears what an earlier item may have left, since the ICMS routines read CombMono even when
    // the product is not a fuel.
    saida = TItemFiscalSaida{};
    TProd& prod = det.prod;
    det.nItem = Numero(E.Item);
    prod.cProd = Numero(E.IdProduto);
    prod.cEAN = GTINDoItem(C.Modelo, E.CodBarra, C.InformarGTIN);
    // One read of the product serves its name's measures and its tax fields.
    TProdutoFiscalInfo lido;
    const TProdutoFiscalInfo& P = ProdutoFiscalDoItem(C, E.IdProduto, lido);
    // An item with a grade takes the grade's suffix instead of the product's measures, not both.
    const QString sufixo = E.FkGrade > 0 ? SufixoGrade(*C.Conexao, 0, E.FkGrade) : SufixoDasMedidas(P.Medidas);
    // The limit covers the joined text, so a long description costs the suffix: 118 characters
    // plus a suffix of 5 lose the last 3.
    prod.xProd = (E.Descricao + sufixo).left(120);
    prod.NCM = ApenasDigitos(E.NCM);
    prod.EXTIPI.clear();
    prod.CFOP = ApenasDigitos(E.CFOP);
    prod.uCom = E.Unidade;
    prod.qCom = E.Qtd;
    CalcularValoresDoItem(4, E.ValorItem, E.Preco, E.Qtd, prod.vProd, prod.vUnCom);
    prod.indTot = QStringLiteral("1");
    const TRastroLote lote = LerRastroDoLote(*C.Conexao, E.IdProduto, E.FkLote);
    // The lot is given the item's whole quantity, and so prod.qCom must be set by now.
    if (lote.Presente) prod.rastro.push_back(TRastro{lote.nLote, prod.qCom, lote.dFab, lote.dVal, QString()});
    // The taxable side starts as a copy of the commercial one. For a fuel, unit, quantity and
    // price are replaced later, while the barcode copied here stays.
    prod.cEANTrib = prod.cEAN;
    prod.uTrib = E.Unidade;
    prod.qTrib = E.Qtd;
    prod.vUnTrib = prod.vUnCom;
    // A zero becomes an empty field, which leaves it out of the item instead of writing 0.00.
    auto opcional = [](const Decimal& v) { return v > Decimal() ? TValor(v) : TValor(); };
    prod.vOutro = opcional(ValorNaoNegativo(QStringLiteral("vOutro (Outras despesas) do item"), E.IdProduto, E.Outros));
    prod.vFrete = opcional(ValorNaoNegativo(QStringLiteral("vFrete (Frete) do item"), E.IdProduto, E.Frete));
    prod.vSeg = opcional(ValorNaoNegativo(QStringLiteral("vSeg (Seguro) do item"), E.IdProduto, E.Seguro));
    prod.vDesc = opcional(ValorNaoNegativo(QStringLiteral("vDesc (Desconto) do item"), E.IdProduto, E.Desconto));
    prod.CEST = ApenasDigitos(E.CEST);
    if (C.Modelo == TModeloItem::miNFe55) {
        prod.xPed = C.XPed;
        prod.nItemPed = E.NItemPed;
        if (C.CompraGovernamental && C.AtivarReforma) prod.indBemMovelUsado.clear();
    }

    prod.cBenef = P.CodBeneficio;
    // The NCM has been reduced to its digits, so a stored text without any digit counts as empty
    // too.
    if (prod.NCM.isEmpty() && P.Servico) {
        prod.NCM = QStringLiteral("00");
        LogAviso(kFiscal, QStringLiteral("NCM vazio de item marcado como servico saiu como 00"),
                 QStringLiteral("produto %1 (%2) item %3").arg(E.IdProduto).arg(E.Descricao).arg(E.Item));
    }

    // Has to come before the ICMS routines, which read CombMono and CSTComb from saida. It works
    // on the commercial quantity and price set above.
    if (P.Combustivel) {
        const TCalculoCombustivel comb =
            CalcularGrupoCombustivel(P, C, E.IdProduto, E.Descricao, prod.uCom, prod.qCom, prod.vUnCom);
        EscreverCombustivel(det, comb);
        saida.Combustivel = true;
        saida.CombMono = comb.CombMono;
        saida.CSTComb = comb.CSTComb;
        saida.QBaseMono = comb.QTrib;
        saida.AdRemICMSRet = comb.AdRem;
        if (comb.CombMono) {
            EscreverICMSMonofasico(det.imposto.ICMS, comb);
            // Assigns the text rather than appending to it; the additions further down rely on
            // coming later.
            det.infAdProd = comb.InfAdProd;
        }
        SomarTotaisCombustivel(comb, totais);
    }

    if (C.Modelo == TModeloItem::miNFe55)
        MontarICMSNFe(det, E, C, P, saida, totais);
    else
        MontarICMSNFCe(det, E, C, P, saida, totais);
    // Tests the code finally written, after a monophasic CST may have replaced the regime's own.
    // The message goes back in saida and is not put in the item.
    if (C.Modelo != TModeloItem::miNFe55 && C.CRT != 1 && C.CRT != 4 && EhCodigo(det.imposto.ICMS.CST, QLatin1String("20")))
        saida.MsgCST20 = kMsgCST20;

    // Waits for every other tax of the item, because its base is made of their amounts, and
    // precedes the class check and the tax summary, which read its result.
    MontarGrupoIBSCBS(det, E, C, totais);

    const QString classe = det.imposto.IBSCBS ? det.imposto.IBSCBS->cClassTrib : QString();
    // Without a fuel group, or with a code that is not a number, this is 0 and fails the test
    // below.
    const int anp = prod.comb ? prod.comb->cProdANP.toInt() : 0;
    if (CClassTribDeCombustivel(classe) && anp < 1) {
        // The log keeps the product's fuel flag and ANP code, to show whether the group was
        // missing or merely had no code.
        LogErro(kFiscal, QStringLiteral("cClassTrib de combustivel sem o grupo comb (LA01-30)"),
                QStringLiteral("produto %1, cClassTrib %2, COMBUSTIVEL=%3, ANP=%4")
                    .arg(E.IdProduto)
                    .arg(classe, P.Combustivel ? QStringLiteral("S") : QStringLiteral("N"))
                    .arg(anp));
        throw Excecao(MensagemClasseDeCombustivel(E.IdProduto, E.Descricao, classe));
    }

    if (C.Modelo == TModeloItem::miNFe55 && EhCodigo(C.Finalidade.trimmed(), QLatin1String("3")) && E.VIPIDevol > Decimal()) {
        // The returned percentage must be above 0 and at most 100; 100 itself is accepted.
        if (!(E.PDevol > Decimal()) || E.PDevol > Decimal(100, 0)) throw Excecao(MensagemPercentualDevolvido(E));
        // Rounded before it is added, so the document's total equals the sum of the values shown
        // in the items.
        const Decimal vIPIDevol = ArredondarAfastando(E.VIPIDevol, 2);
        det.impostoDevol = TImpostoDevol{ArredondarAfastando(E.PDevol, 2), vIPIDevol};
        totais.VIPIDevol += vIPIDevol;
        const QString texto = E.InfoAdicionais.trimmed().isEmpty() ? QStringLiteral("DEVOLUCAO DE MERCADORIA")
                                                                   : E.InfoAdicionais.trimmed();
        // The return's text goes before whatever the fuel group left there.
        det.infAdProd = det.infAdProd.trimmed().isEmpty() ? texto : texto + ' ' + det.infAdProd;
    }

    if (C.Modelo == TModeloItem::miNFe55 && C.InfAdProdAtivo) {
        const TImposto& i = det.imposto;
        // These start at zero and keep it for each group the item does not have, so the summary
        // receives a number in every place.
        Decimal vIBS, vCBS, vIS, vIBSMono, vCBSMono;
        if (i.IBSCBS && i.IBSCBS->gIBSCBS) {
            vIBS = i.IBSCBS->gIBSCBS->vIBS;
            vCBS = i.IBSCBS->gIBSCBS->gCBS.valor;
        }
        if (i.IBSCBS && i.IBSCBS->gIBSCBSMono) {
            vIBSMono = i.IBSCBS->gIBSCBSMono->vTotIBSMonoItem;
            vCBSMono = i.IBSCBS->gIBSCBSMono->vTotCBSMonoItem;
        }
        if (i.IS) vIS = Ou0(i.IS->vIS);
        det.infAdProd = Anexar(det.infAdProd, ResumoTributos(C, UltimosDigitos(E.CST, 2), classe, vIBS, vCBS, vIS,
                                                             vIBSMono, vCBSMono, Ou0(i.vTotTrib)));
    }
    // Comes last, so that the serial number is joined to the finished text, and applies to every
    // model.
    det.infAdProd = TextoAdicionalComSerie(E.NumeroSerie, det.infAdProd);
}

// Entry, det and saida share one index. The two lists are emptied first but totais is not, so the
// caller must pass it fresh for each document. An exception from any item ends the loop and leaves
// the later ones blank.
void MontarItensFiscais(std::vector<TDet>& dets, const std::vector<TItemFiscalEntrada>& entradas,
                        const TContextoEmissao& C, std::vector<TItemFiscalSaida>& saidas, TTotaisItemFiscal& totais) {
    // Built where they stay: a det is large, and growing the list one at a
    // time would move every one built so far.
    dets.clear();
    dets.resize(entradas.size());
    saidas.clear();
    saidas.resize(entradas.size());
    for (size_t i = 0; i < entradas.size(); ++i) MontarItemFiscal(dets[i], entradas[i], C, saidas[i], totais);
}

// Needs the same totais the items were built with, after the last of them. Amounts found in the
// items are summed here; relief, withheld FCP, monophasic tax, returned IPI and IBS/CBS come from
// totais.
void EscreverTotaisDocumento(TInfNFe& nfe, const TTotaisItemFiscal& t, const TContextoEmissao& C) {
    TICMSTot tot;
    Decimal zero = Zero2();
    tot.vBC = tot.vICMS = tot.vFCP = tot.vBCST = tot.vST = tot.vFCPST = tot.vProd = tot.vFrete = tot.vSeg =
        tot.vDesc = tot.vII = tot.vIPI = tot.vPIS = tot.vCOFINS = tot.vOutro = zero;
    Decimal vFCPUFDest = zero, vICMSUFDest = zero, vICMSUFRemet = zero;
    // Tells an interstate group whose amounts are zero from no group at all: the first writes zero
    // totals, the second leaves the fields empty.
    bool temDifal = false;
    for (const TDet& d : nfe.det) {
        const TICMS& icms = d.imposto.ICMS;
        tot.vBC += Ou0(icms.vBC);
        tot.vICMS += Ou0(icms.vICMS);
        tot.vFCP += Ou0(icms.vFCP);
        tot.vBCST += Ou0(icms.vBCST);
        tot.vST += Ou0(icms.vICMSST);
        tot.vFCPST += Ou0(icms.vFCPST);
        // Only the product's value depends on indTot; freight, discount and taxes are summed for
        // every item.
        if (EhCodigo(d.prod.indTot, QLatin1String("1"))) tot.vProd += d.prod.vProd;
        tot.vFrete += Ou0(d.prod.vFrete);
        tot.vSeg += Ou0(d.prod.vSeg);
        tot.vDesc += Ou0(d.prod.vDesc);
        tot.vOutro += Ou0(d.prod.vOutro);
        if (d.imposto.II) tot.vII += d.imposto.II->vII;
        if (d.imposto.IPI) tot.vIPI += Ou0(d.imposto.IPI->vIPI);
        if (d.imposto.PIS) tot.vPIS += Ou0(d.imposto.PIS->valor);
        if (d.imposto.COFINS) tot.vCOFINS += Ou0(d.imposto.COFINS->valor);
        if (d.imposto.ICMSUFDest) {
            temDifal = true;
            vFCPUFDest += Ou0(d.imposto.ICMSUFDest->vFCPUFDest);
            vICMSUFDest += d.imposto.ICMSUFDest->vICMSUFDest;
            vICMSUFRemet += d.imposto.ICMSUFDest->vICMSUFRemet;
        }
    }
    if (temDifal) {
        tot.vFCPUFDest = vFCPUFDest;
        tot.vICMSUFDest = vICMSUFDest;
        tot.vICMSUFRemet = vICMSUFRemet;
    }
    tot.vICMSDeson = t.VICMSDeson.ComEscala(2);
    tot.vFCPSTRet = t.VFCPSTRet.ComEscala(2);
    // Leaves a field empty when its sum is zero, unlike vICMSDeson and vFCPSTRet above, which are
    // written even as 0.00.
    auto seHouver = [](const Decimal& v) { return v.EhZero() ? TValor() : TValor(v.ComEscala(2)); };
    tot.qBCMono = seHouver(t.QBCMono);
    tot.vICMSMono = seHouver(t.VICMSMono);
    tot.qBCMonoReten = seHouver(t.QBCMonoReten);
    tot.vICMSMonoReten = seHouver(t.VICMSMonoReten);
    tot.qBCMonoRet = seHouver(t.QBCMonoRet);
    tot.vICMSMonoRet = seHouver(t.VICMSMonoRet);
    tot.vIPIDevol = t.VIPIDevol.ComEscala(2);
    Decimal vTotTrib = t.VTotTrib;
    // The NFC-e routine does not feed VTotTrib, so for models other than 55 the sum is made from
    // the items.
    if (C.Modelo != TModeloItem::miNFe55) {
        vTotTrib = zero;
        for (const TDet& d : nfe.det) vTotTrib += Ou0(d.imposto.vTotTrib);
    }
    tot.vTotTrib = seHouver(vTotTrib);
    // The relieved ICMS leaves the note's value only where it was deducted.
    tot.vNF = tot.vProd - tot.vDesc - t.VICMSDesonDeduzido + tot.vST + tot.vFCPST + tot.vFrete + tot.vSeg +
              tot.vOutro + tot.vII + tot.vIPI + tot.vIPIDevol + t.VICMSMonoReten;
    // For products of 100.00, a discount of 10.00, a deducted relief of 5.00 and IPI of 4.00 the
    // result is 89.00. The own ICMS, PIS, COFINS, IBS and CBS take no part in the sum.
    tot.vNF = tot.vNF.ComEscala(2);
    nfe.total.ICMSTot = tot;

    // Returns early, clearing the group, so anything that must be written for every document has
    // to go above this test.
    if (!C.AtivarReforma) {
        nfe.total.IBSCBSTot.reset();
        return;
    }
    TIBSCBSTot r;
    r.vBCIBSCBS = t.VBCIBSCBS.ComEscala(2);
    TTotIBS ibs;
    ibs.gIBSUF = TTotIBSUF{t.VIBSDif.ComEscala(2), zero, t.VIBSUF.ComEscala(2)};
    ibs.gIBSMun = TTotIBSUF{zero, zero, t.VIBSMun.ComEscala(2)};
    ibs.vIBS = t.VIBS.ComEscala(2);
    ibs.vCredPres = ibs.vCredPresCondSus = zero;
    r.gIBS = ibs;
    r.gCBS = TTotCBS{t.VCBSDif.ComEscala(2), zero, t.VCBS.ComEscala(2), zero, zero};
    // The monophasic totals are written when at least one of the four sums counts; the charged
    // amounts fill the first places and the withheld ones the last.
    if (!(t.VIBSMono + t.VCBSMono + t.VIBSMonoRet + t.VCBSMonoRet).EhZero())
        r.gMono = TTotMono{t.VIBSMono.ComEscala(2), t.VCBSMono.ComEscala(2), zero, zero,
                           t.VIBSMonoRet.ComEscala(2), t.VCBSMonoRet.ComEscala(2)};
    nfe.total.IBSCBSTot = r;
}
