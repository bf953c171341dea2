/*
 * Works out the monophasic ICMS of one fuel item, adds it to the running totals and writes numbers
 * in Brazilian format for the item's text. CalcularGrupoCombustivel settles the taxable unit,
 * quantity and rate first, because the amounts of each CST case come from that quantity and rate.
 * The CST it leaves in the result then tells SomarTotaisCombustivel which totals to feed, so the
 * totals step must receive a finished calculation. An item outside the monophasic cases still
 * returns its fuel data, but adds nothing to the totals.
 */
#include "fiscal/rules/GrupoCombustivel.h"

#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"

#include <QLocale>

QString FormatarNumeroBR(const Decimal& v, int casas) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Through the decimal's own text so no binary rounding reaches the document.
    const Decimal r = v.ComEscala(casas);
    const QString texto = r.ParaTexto();
    // The sign is taken off before grouping because the loop counts characters: "-123" has four,
    // and would come out as "-.123".
    const bool neg = texto.startsWith('-');
    const QString semSinal = neg ? texto.mid(1) : texto;
    const int ponto = semSinal.indexOf('.');
    const QString inteiro = ponto < 0 ? semSinal : semSinal.left(ponto);
    const QString fracao = ponto < 0 ? QString() : semSinal.mid(ponto + 1);
    QString agrupado;
    for (int i = 0; i < inteiro.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three. For 1234567.50
        // that is before the 2 and before the 5, giving 1.234.567,50.
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += br.groupSeparator();
        agrupado += inteiro.at(i);
    }
    QString s = agrupado;
    if (!fracao.isEmpty()) s += br.decimalPoint() + fracao;
    return neg ? '-' + s : s;
}

QString FormatarMoedaBR(const Decimal& v) { return QStringLiteral("R$ ") + FormatarNumeroBR(v, 2); }

TCalculoCombustivel CalcularGrupoCombustivel(const TProdutoFiscalInfo& P, const TContextoEmissao& C,
                                             int idProduto, const QString& descricaoItem, const QString& uCom,
                                             const Decimal& qCom, const Decimal& vUnCom) {
    TCalculoCombustivel r;
    r.CProdANP = P.ANP;
    r.DescANP = P.ANP == kAnpGLP ? QStringLiteral("GLP") : P.Descricao;
    r.UFCons = C.UFDestino;
    r.PGLP = P.GLP;
    r.PGNn = P.GNN;
    r.PGNi = P.GNI;
    r.PBio = P.PBio;
    r.VPart = P.PesoLiq;

    // The unit comes from the product, then from the ANP code, and last from the commercial unit
    // of the sale.
    r.UTrib = P.UnidadeTributavel.trimmed();
    if (r.UTrib.isEmpty()) r.UTrib = UnidadeTributavelCombustivel(P.ANP);
    if (r.UTrib.isEmpty()) r.UTrib = uCom;
    const Decimal q = QuantidadeTributavel(P.FatorConvTributavel, qCom);
    r.QTrib = q;
    // The unit value is recomputed so that taxable quantity times unit value stays close to the
    // commercial total. With 2 sold at 100.00 and a taxable quantity of 26, 200 / 26 gives 7.6923.
    // A quantity of zero keeps the commercial value and avoids the division.
    r.VUnTrib = q > Decimal() ? ArredondarPar((vUnCom * qCom).Dividido(q, 12), 4) : vUnCom;
    r.AdRem = AdRemICMSPadrao(P.ANP, P.AdRemICMSRet);

    const QString cst = CSTSemOrigem(P.CSTICMS);
    if (C.Modelo == TModeloItem::miNFCe65 && CSTMonofasico(cst))
        throw Excecao(QStringLiteral("NFC-e nao aceita o CST %1 (ICMS monofasico proprio, com retencao ou diferido) "
                                     "do produto \"%2 - %3\". A NT 2023.001 (regra N12-30) so permite o CST 61 na "
                                     "NFC-e: emita NF-e (modelo 55) ou corrija o CST em Estoque > Produtos > aba "
                                     "Tributario.")
                          .arg(cst)
                          .arg(idProduto)
                          .arg(descricaoItem));

    // One amount serves all the cases below; the CST decides only which fields receive it.
    const Decimal valor = ValorICMSMonofasico(r.AdRem, q);
    // Assumed true here and withdrawn in the last branch, so a new CST case needs its own branch
    // before that one.
    r.CombMono = true;
    if (cst == QLatin1String("02") || cst == QLatin1String("15")) {
        r.CSTComb = cst;
        r.QBCMono = q;
        r.AdRemICMS = r.AdRem;
        r.VICMSMono = valor;
        // CST 15 fills the own and the retention fields with the same quantity, rate and amount.
        if (cst == QLatin1String("15")) {
            r.QBCMonoReten = q;
            r.AdRemICMSReten = r.AdRem;
            r.VICMSMonoReten = valor;
        }
    } else if (cst == QLatin1String("53")) {
        r.CSTComb = cst;
        r.PDif = P.PercDifMono;
        r.QBCMono = q;
        r.AdRemICMS = r.AdRem;
        r.VICMSMonoOp = valor;
        // The due part is found by subtraction, so deferred plus due equals the full amount. With
        // 100.00 and 30 percent deferred, 30.00 is deferred and 70.00 is due.
        r.VICMSMonoDif = ArredondarPar((valor * P.PercDifMono).Dividido(Decimal(100, 0), 12), 2);
        r.VICMSMono = ArredondarPar(r.VICMSMonoOp - r.VICMSMonoDif, 2);
    } else if (cst == QLatin1String("61") || P.ANP == kAnpGLP) {
        // GLP lands here under any CST other than 02, 15 and 53, and is then written as 61.
        r.CSTComb = QStringLiteral("61");
        r.QBCMonoRet = q;
        r.AdRemICMSRet = r.AdRem;
        r.VICMSMonoRet = valor;
    } else {
        r.CombMono = false;
    }

    // A natural gas share above zero asks for the origin on either model; without one, only an
    // NF-e with a listed ANP code does.
    if (P.GNN > Decimal() || P.GNI > Decimal() ||
        (C.Modelo == TModeloItem::miNFe55 && CombustivelComOrigem(P.ANP))) {
        r.TemOrigem = true;
        r.Importado = P.GNI > Decimal() || OrigemEstrangeira(P.Origem);
        r.CUFOrig = CodigoIBGEDaUF(C.UFEmitente);
        // The whole origin, 100.00 percent, is assigned to the issuer's state.
        r.POrig = Decimal(10000, 2);
    }

    if (r.CombMono) {
        r.InfAdProd = QStringLiteral("ICMS monofasico sobre combustiveis (Convenio ICMS 199/2022). Qtd tributada "
                                     "(kg/L): ") +
                      FormatarNumeroBR(q, 4) + QStringLiteral(", adRem (R$/kg): ") + FormatarNumeroBR(r.AdRem, 4);
        // Only the CST 61 branch fills VICMSMonoRet, so an amount there selects the "retido
        // anteriormente" wording. For CST 53 the text shows the amount left after deferral.
        r.InfAdProd += r.VICMSMonoRet.EhZero()
                           ? QStringLiteral(", ICMS monofasico: ") + FormatarMoedaBR(r.VICMSMono)
                           : QStringLiteral(", ICMS retido anteriormente: ") + FormatarMoedaBR(r.VICMSMonoRet);
    }
    r.Orig = OrigemParaEnum(P.Origem);
    return r;
}

// Expects the result of CalcularGrupoCombustivel. CST 61 goes to the previously retained totals
// and the others to the own ones, where CST 53 counts net of its deferral. CST 15 feeds the
// retention totals as well.
void SomarTotaisCombustivel(const TCalculoCombustivel& c, TTotaisItemFiscal& t) {
    if (!c.CombMono) return;
    if (c.CSTComb == QLatin1String("61")) {
        t.QBCMonoRet += c.QBCMonoRet;
        t.VICMSMonoRet += c.VICMSMonoRet;
    } else {
        t.QBCMono += c.QBCMono;
        t.VICMSMono += c.VICMSMono;
        if (c.CSTComb == QLatin1String("15")) {
            t.QBCMonoReten += c.QBCMonoReten;
            t.VICMSMonoReten += c.VICMSMonoReten;
        }
    }
    t.QTributavelMono += c.QTrib;
}
