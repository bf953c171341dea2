/*
 * Fills one coupon item in a fixed order: the barcode, the product group, then the tax codes and
 * rates. Fiscal codes pass through Codigo, which compares them with the sets below and raises
 * Excecao on a mismatch. The regime in the context decides whether the ICMS goes out as CSOSN or
 * as CST with its rate, and Contribuicao applies one rule to both PIS and COFINS. Checks run while
 * the item is being filled, so a refusal leaves det partly written.
 */
#include "fiscal/rules/MontadorItemSAT.h"

#include "core/data/Buscas.h"
#include "core/data/Validacao.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "platform/base/Excecao.h"

#include <QSet>

namespace {
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// The codes the device accepts; an empty text is "no code" and passes.
const QSet<QString>& Origens() {
    static const QSet<QString> s{"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return s;
}
const QSet<QString>& CSTsICMS() {
    static const QSet<QString> s{"", "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90",
                                 "02", "15", "53", "61"};
    return s;
}
const QSet<QString>& CSOSNs() {
    static const QSet<QString> s{"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
    return s;
}
// Unlike the other sets this one has no empty text, so a missing PIS or COFINS CST is refused
// unless Contribuicao replaces it with 49.
const QSet<QString>& CSTsPisCofins() {
    static const QSet<QString> s{"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
                                 "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
    return s;
}

// Returns the code unchanged when it is in the set. The message must keep %1, %2 and %3 in that
// order for the code, the product id and the description, and is read as Latin-1.
QString Codigo(const QSet<QString>& validos, const QString& codigo, const char* mensagem, const TItemFiscalEntrada& E) {
    if (!validos.contains(codigo))
        throw Excecao(QString::fromLatin1(mensagem).arg(codigo).arg(E.IdProduto).arg(E.Descricao));
    return codigo;
}

// The GTIN check of the barcode; empty when it is a valid code.
QString ErroGTIN(const QString& gtin) {
    static const QSet<int> tamanhos{8, 12, 13, 14};
    if (!tamanhos.contains(static_cast<int>(gtin.size())))
        return QStringLiteral("tamanho %1 (o GTIN tem 8, 12, 13 ou 14 digitos)").arg(gtin.size());
    if (!ValidaGTIN(gtin)) return QStringLiteral("digito verificador de \"%1\" nao confere").arg(gtin);
    return {};
}

void Contribuicao(const TItemFiscalEntrada& E, const TContextoEmissao& C, const QString& cstArmazenado, const Decimal& base,
                  const Decimal& aliquota, const char* mensagem, QString& cst, Decimal& vBC, Decimal& p) {
    // CSOSN 500 leads to CST 49 in any regime; in both cases the stored CST is neither used nor
    // checked.
    const bool simples = C.RegTribSAT == TRegTribSAT::SimplesNacional || E.CSOSN.trimmed() == QLatin1String("500");
    cst = simples ? QStringLiteral("49") : Codigo(CSTsPisCofins(), cstArmazenado.trimmed(), mensagem, E);
    // The coupon carries the rate as a fraction.
    vBC = aliquota > Decimal() ? base : Decimal();
    // A rate of 1.65 becomes 0.0165 and 0.65 becomes 0.0065. A rate of zero or less sends both
    // base and rate as zero, even when a base is stored.
    p = aliquota > Decimal() ? aliquota.Dividido(Decimal::DeInteiro(100), 4) : Decimal();
}
}  // namespace

void MontarItemSAT(TDetCFe& det, const TItemFiscalEntrada& E, const TContextoEmissao& C) {
    // Only the digits count: a barcode made of letters alone ends up empty and the item goes
    // without GTIN instead of being refused.
    const QString gtin = Digitos(E.CodBarra).trimmed();
    if (!gtin.isEmpty())
        if (const QString erro = ErroGTIN(gtin); !erro.isEmpty())
            throw Excecao(QStringLiteral("GTIN invalido: ") + erro);
    det.nItem = E.Item;
    TProdCFe& p = det.prod;
    p.cProd = QString::number(E.IdProduto);
    p.cEAN = gtin;
    QString sufixo;
    if (C.Conexao && E.FkGrade > 0) sufixo = SufixoGrade(*C.Conexao, E.IdProduto, E.FkGrade);
    // The cut comes after the suffix is joined, so a long description loses the suffix first: with
    // 118 characters only two of the suffix remain.
    p.xProd = (E.Descricao + sufixo).left(120);
    p.NCM = E.NCM;
    p.CFOP = E.CFOP;
    p.CEST.clear();
    p.uCom = E.Unidade;
    p.indRegra = QStringLiteral("T");
    p.qCom = E.Qtd;
    Decimal vProd;
    // vProd only receives the call's other result; the coupon takes just the unit price.
    CalcularValoresDoItem(2, E.ValorItem, E.Preco, E.Qtd, vProd, p.vUnCom);
    p.vDesc = ValorNaoNegativo(QStringLiteral("vDesc (Desconto) do item"), E.IdProduto, E.Desconto);
    p.vOutro = ValorNaoNegativo(QStringLiteral("vOutro (Outras despesas) do item"), E.IdProduto, E.Outros);
    det.infAdProd = TextoAdicionalComSerie(E.NumeroSerie, QString());

    TImpostoCFe& i = det.imposto;
    // The stored CST is the origin followed by the two-digit code: "060" gives origin "0" and CST
    // "60". In the Simples branch only the origin part is read.
    const QString cst = E.CST.trimmed();
    i.Orig = Codigo(Origens(), cst.left(1), "Codigo origem \"%1\" invalida para o item \"%2 - %3\"", E);
    if (C.RegTribSAT == TRegTribSAT::SimplesNacional) {
        i.CSOSN = Codigo(CSOSNs(), E.CSOSN.trimmed(), "Codigo do CSOSN \"%1\" invalido para o item \"%2 - %3\"", E);
    } else {
        i.CST = Codigo(CSTsICMS(), cst.mid(1, 2), "Codigo do CST \"%1\" invalido para o item \"%2 - %3\"", E);
        i.pICMS = E.AliqICMS;
    }
    Contribuicao(E, C, E.CST_PIS, E.BasePIS, E.AliqPIS, "Codigo CST do Pis \"%1\" invalido para o item \"%2 - %3\"", i.CSTPIS,
                 i.vBCPIS, i.pPIS);
    Contribuicao(E, C, E.CST_COFINS, E.BaseCOFINS, E.AliqCOFINS, "Codigo CST do Cofins \"%1\" invalido para o item \"%2 - %3\"",
                 i.CSTCOFINS, i.vBCCOFINS, i.pCOFINS);
    i.vItem12741 = E.TribFed + E.TribImp + E.TribEst + E.TribMun;
}
