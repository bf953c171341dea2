/*
 * Determines the IBS and CBS of a document item, from the tax classification of its product to the
 * amounts added to the document's totals. CalcularIBSCBSDoItem drives the work: it obtains
 * classification and rates, then sends CST 620 through the monophasic calculation and the other
 * codes through CalcularIBSCBS. The CST chosen there governs which groups are filled, and
 * SomarTotaisIBSCBS relies on the flags left in the result rather than looking at the CST again.
 * Database reads go through NovaConsultaFiscal so that they can share the current read
 * transaction. Missing classification data falls back to class 000001 and CST 000 instead of
 * stopping the sale.
 */
#include "fiscal/rules/GrupoIBSCBS.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/rules/LeiturasFiscais.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
// A CST outside this list is not accepted from the database; ReformaDaResposta keeps 000 in its
// place.
const QStringList kCSTsIBSCBS = {"000", "010", "011", "200", "220", "221", "222", "400", "410",
                                 "510", "515", "550", "620", "800", "810", "811", "820", "830"};

Decimal Cem() { return Decimal(100, 0); }
// rate/100 x base, 2 decimals, ties to even.
Decimal Valor(const Decimal& aliquota, const Decimal& base) {
    // The division keeps 12 decimals so that only the last step rounds to cents. At 1 percent, a
    // base of 12.50 gives 0.125 and becomes 0.12, while 13.50 gives 0.135 and becomes 0.14.
    return ArredondarPar((aliquota * base).Dividido(Cem(), 12), 2);
}
Decimal Fracao(const Decimal& percentual) { return percentual.Dividido(Cem(), 12); }
QString Num2(const Decimal& v) { return v.ComEscala(2).ParaTexto(); }
bool EhNFe(const TContextoEmissao& C) { return C.Modelo == TModeloItem::miNFe55; }
bool Um(const QString& cst, std::initializer_list<const char*> lista) {
    for (const char* c : lista)
        if (EhCodigo(cst, QLatin1String(c))) return true;
    return false;
}
} // namespace

// Compares connections by address. On the current data module's own connection the query joins its
// read transaction, which must be started before the query is built; on another connection the
// query gets no explicit transaction.
std::unique_ptr<TConsulta> NovaConsultaFiscal(TConexao& conexao, const QString& sql) {
    TDados* dados = TDados::Atual();
    if (dados && &dados->Conexao == &conexao) {
        dados->GarantirTransacaoLeitura();
        return std::make_unique<TConsulta>(conexao, sql, &dados->TransacaoLeitura);
    }
    return std::make_unique<TConsulta>(conexao, sql);
}

// ReformaDaLinha finds these columns by name and by offset, so R.* must stay whole. COALESCE
// covers a class with no row in CCLASSTRIB_OFICIAL, where the join yields null.
const QString& ColunasDaReforma() {
    static const QString colunas = QStringLiteral("R.*, COALESCE(O.IND_GTRIB_REGULAR, 0) AS IND_GTRIB_REGULAR");
    return colunas;
}

// %1 takes the product expression, either a parameter or a column of an outer query, while :MODELO
// remains for the caller to bind. The LEFT JOIN keeps the routine's answer even when the official
// table lacks the class.
const QString& OrigemDaReforma() {
    static const QString origem = QStringLiteral(
        "RESOLVE_CCLASSTRIB(1, %1, CURRENT_DATE, :MODELO, 0) R LEFT JOIN CCLASSTRIB_OFICIAL O ON O.CCLASSTRIB = "
        "R.R_CCLASSTRIB");
    return origem;
}

// A null query stands for "no row" and passes empty fields on, so the defaults are kept in one
// place.
void ReformaDaLinha(const TConsulta* q, TReformaInfo& info) {
    if (!q) {
        ReformaDaResposta({}, {}, {}, {}, {}, info);
        return;
    }
    // The routine's columns come in the order it returns them: R_CCLASSTRIB,
    // R_CST, R_FONTE, R_PREDIBS, R_PREDCBS.
    const int r = q->IndiceDoCampo(QStringLiteral("R_CCLASSTRIB"));
    // Offset 2, R_FONTE, is skipped. The offsets depend on the routine's column order, so a column
    // inserted there would shift the reductions.
    ReformaDaResposta(q->Campo(r), q->Campo(r + 1), q->Campo(r + 3), q->Campo(r + 4),
                      q->Campo(QStringLiteral("IND_GTRIB_REGULAR")), info);
}

// Each value falls back on its own: an unknown CST becomes 000 while a class that was read is
// kept. The result is reset first so that nothing from an earlier item remains.
void ReformaDaResposta(const TCampo& classe, const TCampo& cst, const TCampo& redIBS, const TCampo& redCBS,
                       const TCampo& regular, TReformaInfo& info) {
    info = TReformaInfo{};
    info.cClassTrib = QStringLiteral("000001");
    info.CST = QStringLiteral("000");
    info.RedIBS = info.RedCBS = Decimal(0, 2);
    if (!classe.EhNulo() && !classe.ComoTexto().trimmed().isEmpty()) info.cClassTrib = classe.ComoTexto().trimmed();
    const QString texto = cst.ComoTexto().trimmed();
    if (kCSTsIBSCBS.contains(texto)) info.CST = texto;
    if (!redIBS.EhNulo()) info.RedIBS = redIBS.ComoDecimal();
    if (!redCBS.EhNulo()) info.RedCBS = redCBS.ComoDecimal();
    info.ExigeTribRegular = regular.ComoInteiro() == 1;
}

// Resolves a single product with the same columns and source text that ReformaDaLinha expects, and
// an empty answer gives the defaults.
void ResolverReforma(TConexao& conexao, int produto, TModeloItem modelo, TReformaInfo& info) {
    static const QString sql = QStringLiteral("SELECT %1 FROM %2")
                                   .arg(ColunasDaReforma(), OrigemDaReforma().arg(QStringLiteral(":COD_PRODUTO")));
    auto q = NovaConsultaFiscal(conexao, sql);
    q->Param(QStringLiteral("COD_PRODUTO")) = produto;
    q->Param(QStringLiteral("MODELO")) = TextoModeloReforma(modelo);
    q->Abrir();
    ReformaDaLinha(q->Vazia() ? nullptr : q.get(), info);
}

// Charges are added to the product value, while the discount and the other taxes listed are taken
// out. Product 100.00, freight 10.00, discount 5.00, PIS 1.65, COFINS 7.60 and ICMS 18.00 give
// 77.75. A negative result becomes zero.
Decimal BaseIBSCBS(const TParcelasItem& p) {
    const Decimal b = p.vProd + p.vFrete + p.vSeg + p.vOutro + p.vII + p.vIS - p.vDesc - p.vPIS - p.vCOFINS -
                      p.vICMS - p.vICMSUFDest - p.vFCP - p.vFCPUFDest - p.vICMSMono - p.vISSQN;
    return NaoNegativo(ArredondarAfastando(b, 2));
}

// Adds the charges that come on top of the price, such as IPI, ICMS-ST and the monophasic ICMS
// under retention. The relieved ICMS is subtracted only when DeduzDeson says so, and the total
// never falls below zero.
Decimal ValorTotalDoItem(const TParcelasItem& p) {
    Decimal v = p.vProd - p.vDesc + p.vFrete + p.vSeg + p.vOutro + p.vII + p.vIPI + p.vICMSST + p.vFCPST +
                p.vICMSMonoReten;
    if (p.DeduzDeson) v -= p.vICMSDeson;
    return NaoNegativo(ArredondarAfastando(v, 2));
}

namespace {
// Replaces the amounts of an ordinary calculation with those of a government purchase. The rates
// in r must already be set, and the caller must add up vIBS afterwards, since the state and
// municipal amounts change here.
void MontarCompraGovernamental(TCalculoIBSCBS& r, const TContextoEmissao& C, bool comReducoes,
                               const Decimal& redCBS, const Decimal& redIBS, const Decimal& base) {
    bool zeraUF = false, zeraMun = false;
    // The zeroing by year and kind of entity has to come before the effective rates, which are
    // derived from what is left in r.
    ZerarAliquotaEnteGov(C.AnoEmissao, C.TipoEnteGov, zeraUF, zeraMun);
    if (zeraUF) r.pIBSUF = Decimal(0, 4);
    if (zeraMun) r.pIBSMun = Decimal(0, 4);
    // Handles one tax at a time: it writes the amount, returns the effective rate and fills the
    // reduction group only for an item that has reductions.
    auto parte = [&](const Decimal& aliquota, const Decimal& reducao, TRedAliq& red, Decimal& valor) {
        const Decimal efetiva = AliquotaEfetivaCompraGov(C.RedutorGov, reducao, aliquota);
        if (comReducoes) red = {true, reducao, efetiva};
        valor = Valor(efetiva, base);
        return efetiva;
    };
    r.CompraGov = true;
    r.pAliqCompraGovIBSUF = parte(r.pIBSUF, redIBS, r.RedIBSUF, r.vIBSUF);
    r.pAliqCompraGovIBSMun = parte(r.pIBSMun, redIBS, r.RedIBSMun, r.vIBSMun);
    r.pAliqCompraGovCBS = parte(r.pCBS, redCBS, r.RedCBS, r.vCBS);
    r.vTribCompraGovIBSUF = r.vIBSUF;
    r.vTribCompraGovIBSMun = r.vIBSMun;
    r.vTribCompraGovCBS = r.vCBS;
}
} // namespace

// Fills the groups that the CST calls for and leaves the rest at their defaults. The order
// matters: ordinary amounts first, then the government purchase that may replace them, then the
// sum of the IBS.
TCalculoIBSCBS CalcularIBSCBS(const TReformaInfo& info, const TContextoEmissao& C, const Decimal& base,
                              const Decimal& pIBS, const Decimal& pCBS, const TDadosProdutoIBSCBS& produto,
                              int idProduto) {
    TCalculoIBSCBS r;
    r.CST = info.CST;
    r.cClassTrib = info.cClassTrib;
    const QString& cst = info.CST;
    const bool nfe = EhNFe(C);
    const Decimal zero2(0, 2), zero4(0, 4);
    // The IBS rate is carried whole by the state part; the municipal part is stated with zero rate
    // and amount.
    r.pIBSMun = zero4;
    r.vIBSMun = zero2;
    if (Um(cst, {"000", "200", "220"})) {
        r.ComBase = true;
        r.vBC = base;
        r.pIBSUF = pIBS;
        r.pCBS = pCBS;
        Decimal efIBS = pIBS, efCBS = pCBS;
        if (EhCodigo(cst, QLatin1String("200"))) {
            if (info.RedIBS > Decimal()) {
                // The reduction is a percentage of the rate, not of the base. A CBS rate of 0.9
                // reduced by 60 becomes 0.9 x 0.4 = 0.36, and a base of 1000.00 then yields 3.60.
                // The nominal rate stays in pIBSUF and pCBS.
                efIBS = ArredondarPar(pIBS * (Decimal(1, 0) - Fracao(info.RedIBS)), 4);
                r.RedIBSUF = {true, info.RedIBS, efIBS};
                r.RedIBSMun = {true, info.RedIBS, zero4};
            }
            if (info.RedCBS > Decimal()) {
                efCBS = ArredondarPar(pCBS * (Decimal(1, 0) - Fracao(info.RedCBS)), 4);
                r.RedCBS = {true, info.RedCBS, efCBS};
            }
        }
        r.vIBSUF = Valor(efIBS, base);
        r.vCBS = Valor(efCBS, base);
    } else if (EhCodigo(cst, QLatin1String("510")) && nfe) {
        Decimal dif = produto.DifIBSPerc;
        // A deferral that is not above zero counts as total, so a product without a percentage
        // defers the full tax.
        if (!(dif > Decimal())) dif = Decimal(100, 0);
        r.ComBase = true;
        r.vBC = base;
        r.pIBSUF = pIBS;
        r.pCBS = pCBS;
        const Decimal ibs = Valor(pIBS, base), cbs = Valor(pCBS, base);
        // Tax and deferral are each rounded, and the due amount is their difference, so the parts
        // add up exactly. A CBS of 9.00 deferred by 30 percent gives 2.70 deferred and 6.30 due.
        const Decimal ibsDif = ArredondarPar((ibs * dif).Dividido(Cem(), 12), 2);
        const Decimal cbsDif = ArredondarPar((cbs * dif).Dividido(Cem(), 12), 2);
        r.DifIBSUF = {true, dif, ibsDif};
        r.DifIBSMun = {true, dif, zero2};
        r.DifCBS = {true, dif, cbsDif};
        r.vIBSUF = ibs - ibsDif;
        r.vCBS = cbs - cbsDif;
    } else if (nfe && Um(cst, {"515", "550", "830"})) {
        // These codes state a base on the NF-e but no tax, so they still count towards the base
        // total.
        r.ComBase = true;
        r.vBC = base;
    }

    if (nfe && C.CompraGovernamental) {
        if (Um(cst, {"000", "200", "220"})) {
            // Only CST 200 passes its reductions on; for 000 and 220 they go in as zero and no
            // reduction group is filled.
            const bool comReducoes = EhCodigo(cst, QLatin1String("200"));
            MontarCompraGovernamental(r, C, comReducoes, comReducoes ? info.RedCBS : Decimal(),
                                      comReducoes ? info.RedIBS : Decimal(), base);
        } else if (EhCodigo(cst, QLatin1String("510"))) {
            LogAviso(kFiscal, QStringLiteral("compra governamental com item em diferimento (CST 510)"),
                     QStringLiteral("produto %1: gRed/gTribCompraGov nao montados para este CST; a Sefaz pode "
                                    "recusar (UB26-20)")
                         .arg(idProduto));
        }
    }

    // The regular taxation group shows what would be due at the full rates. It is informative
    // beside the other amounts: it enters neither vIBS nor the totals.
    if (info.ExigeTribRegular) {
        r.TribRegular = true;
        r.pAliqEfetRegIBSUF = pIBS;
        r.vTribRegIBSUF = Valor(pIBS, base);
        r.pAliqEfetRegIBSMun = zero4;
        r.vTribRegIBSMun = zero2;
        r.pAliqEfetRegCBS = pCBS;
        r.vTribRegCBS = Valor(pCBS, base);
    }
    r.vIBS = r.vIBSUF + r.vIBSMun;
    // Codes 000, 200 and 220 count on either model, the other four only on the NF-e. A code such
    // as 410 leaves the totals untouched.
    r.SomaNosTotais = Um(cst, {"000", "200", "220"}) || (nfe && Um(cst, {"510", "515", "550", "830"}));
    return r;
}

// Calculates CST 620, where IBS and CBS may each be charged by value or by quantity depending on
// the year. A year below 1 is taken as unknown and replaced by the current one.
TMonoIBSCBS CalcularMonoIBSCBS(int ano, const Decimal& base, const Decimal& qtd, const TDadosProdutoIBSCBS& p) {
    TMonoIBSCBS m;
    if (ano < 1) ano = Relogio::Agora().date().year();
    // QtdBCMono is the taxed quantity in one unit sold: 13 per unit and 2 units give 26. Without
    // it the sold quantity is used as it is.
    m.Quantidade = p.QtdBCMono > Decimal() ? p.QtdBCMono * qtd : qtd;
    m.AdRemIBS = p.AdRemIBSUF + p.AdRemIBSMun;
    m.AdRemCBS = p.AdRemCBS;
    m.Base = base;
    m.Retido = p.MonoRetido;
    AnosMonofasicoAdValorem(ano, m.IBSAdValorem, m.CBSAdValorem);
    AliquotasMonoAdValorem(ano, m.AliqUF, m.AliqMun, m.AliqCBS);
    // By value, state and municipal parts are rounded separately and then added. By quantity, only
    // the combined amount is worked out, from the sum of both fixed rates.
    if (m.IBSAdValorem) {
        m.VIBSMonoUF = ValorMonoAdValorem(m.AliqUF, base);
        m.VIBSMonoMun = ValorMonoAdValorem(m.AliqMun, base);
        m.VIBSMono = m.VIBSMonoUF + m.VIBSMonoMun;
    } else {
        m.VIBSMono = ArredondarPar(m.Quantidade * m.AdRemIBS, 2);
    }
    m.VCBSMono = m.CBSAdValorem ? ValorMonoAdValorem(m.AliqCBS, base) : ArredondarPar(m.Quantidade * m.AdRemCBS, 2);
    auto modo = [](bool adValorem) { return adValorem ? QStringLiteral("ad valorem") : QStringLiteral("ad rem"); };
    LogPasso(kFiscal, QStringLiteral("IBS/CBS monofasico do item"),
             QStringLiteral("ano %1 | IBS %2 %3 | CBS %4 %5 | base %6")
                 .arg(ano)
                 .arg(modo(m.IBSAdValorem), Num2(m.VIBSMono), modo(m.CBSAdValorem), Num2(m.VCBSMono), Num2(base)));
    // Whether the group belongs in the document is decided after the amounts, so they are logged
    // even in a year without it. SomarTotaisIBSCBS skips them when Presente is false.
    m.Presente = GrupoMonoIBSCBSExigido(ano);
    if (!m.Presente) LogPasso(kFiscal, QStringLiteral("ano %1: sem o grupo gIBSCBSMono").arg(ano));
    return m;
}

// The three blocks are independent, each ruled by its own flag. A deferred item feeds both the
// ordinary totals, with what remains due, and the deferral totals.
void SomarTotaisIBSCBS(const TCalculoIBSCBS& c, TTotaisItemFiscal& t) {
    if (c.SomaNosTotais) {
        t.VBCIBSCBS += c.vBC;
        t.VIBS += c.vIBS;
        t.VCBS += c.vCBS;
        t.VIBSUF += c.vIBSUF;
        t.VIBSMun += c.vIBSMun;
    }
    // The IBS flag speaks for the CBS too, because CalcularIBSCBS fills both deferrals together.
    if (c.DifIBSUF.Presente) {
        t.VIBSDif += c.DifIBSUF.vDif;
        t.VCBSDif += c.DifCBS.vDif;
    }
    if (c.Mono.Presente) {
        if (c.Mono.Retido) {
            t.VIBSMonoRet += c.Mono.VIBSMono;
            t.VCBSMonoRet += c.Mono.VCBSMono;
        } else {
            t.VIBSMono += c.Mono.VIBSMono;
            t.VCBSMono += c.Mono.VCBSMono;
        }
    }
}

// No row, a null column and a failed read all give zero, which CalcularIBSCBS takes as full
// deferral.
Decimal LerDiferimentoIBS(TConexao& conexao, int produto) {
    try {
        auto q = NovaConsultaFiscal(conexao, QStringLiteral("SELECT DIF_IBS_PERC FROM PRODUTO WHERE CODIGO = :P"));
        q->Param(QStringLiteral("P")) = produto;
        q->Abrir();
        if (q->Vazia() || q->Campo(0).EhNulo()) return Decimal(0, 2);
        return q->Campo(0).ComoDecimal();
    } catch (const std::exception&) {
        return Decimal(0, 2);
    }
}

// Unlike LerDiferimentoIBS, errors here reach the caller, which has to catch them. The MAX in the
// subquery yields a value even when the class is not found, so the product row is still returned
// with the flag at 0.
TDadosProdutoIBSCBS LerMonoIBSCBS(TConexao& conexao, int produto, const QString& classe) {
    TDadosProdutoIBSCBS d;
    auto q = NovaConsultaFiscal(
        conexao, QStringLiteral("SELECT P.QTD_BC_MONO, P.AD_REM_IBS_UF, P.AD_REM_IBS_MUN, P.AD_REM_CBS, "
                                "(SELECT COALESCE(MAX(O.IND_GMONO_RET), 0) FROM CCLASSTRIB_OFICIAL O "
                                " WHERE O.CCLASSTRIB = :C) AS IND_GMONO_RET "
                                "FROM PRODUTO P WHERE P.CODIGO = :P"));
    q->Param(QStringLiteral("P")) = produto;
    q->Param(QStringLiteral("C")) = classe;
    q->Abrir();
    if (q->Vazia()) return d;
    // Reads by position, so the indexes below must follow the order of the SELECT.
    auto dec = [&q](int i) { return q->Campo(i).EhNulo() ? Decimal(0, 4) : q->Campo(i).ComoDecimal(); };
    d.QtdBCMono = dec(0);
    d.AdRemIBSUF = dec(1);
    d.AdRemIBSMun = dec(2);
    d.AdRemCBS = dec(3);
    d.MonoRetido = q->Campo(4).ComoInteiro() == 1;
    return d;
}

// Returns false when the reform is off or there is no connection, and true once a CST has been
// settled for the item.
bool CalcularIBSCBSDoItem(const TContextoEmissao& C, int idProduto, const Decimal& qtd, const Decimal& base,
                          TCalculoIBSCBS& calculo) {
    // Each answer leaves `calculo` wholly this item's: emptied (here and on
    // the monophasic way) or replaced by the computation at the end.
    if (!C.AtivarReforma || !C.Conexao) {
        calculo = TCalculoIBSCBS{};
        return false;
    }
    TReformaInfo lida;
    // The returned reference may point to lida, so lida has to live as long as info is used.
    const TReformaInfo& info = ReformaDoItem(C, idProduto, lida);
    Decimal pIBS, pCBS;
    AliquotasDoItem(C, pIBS, pCBS);
    TDadosProdutoIBSCBS produto;
    if (EhCodigo(info.CST, QLatin1String("620"))) {
        calculo = TCalculoIBSCBS{};
        // Code and class are set before the database is read, so they survive a failure in the
        // monophasic part and the item is still reported as calculated.
        calculo.CST = info.CST;
        calculo.cClassTrib = info.cClassTrib;
        // The monophasic part never stops the document.
        try {
            produto = LerMonoIBSCBS(*C.Conexao, idProduto, info.cClassTrib);
            calculo.Mono = CalcularMonoIBSCBS(C.AnoEmissao, base, qtd, produto);
        } catch (const std::exception& e) {
            LogAviso(kFiscal, QStringLiteral("IBS/CBS monofasico ignorado no item"), QString::fromUtf8(e.what()));
            calculo.Mono = TMonoIBSCBS{};
        }
        return true;
    }
    // The percentage is read only for CST 510 on an NF-e, the one case in which CalcularIBSCBS
    // uses it; other items avoid the query.
    if (EhCodigo(info.CST, QLatin1String("510")) && EhNFe(C)) produto.DifIBSPerc = LerDiferimentoIBS(*C.Conexao, idProduto);
    calculo = CalcularIBSCBS(info, C, base, pIBS, pCBS, produto, idProduto);
    return true;
}
