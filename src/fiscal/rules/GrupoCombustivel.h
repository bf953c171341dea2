#pragma once
// Fuels are taxed by monophasic ICMS: a fixed amount per taxable unit, charged
// once in the chain (CST 02), with retention (15), partly deferred (53) or
// already charged earlier (61). The product's own CST, not the sale item's,
// decides the case. This computes the fuel group's values; the item builder
// writes them into the document item.
#include "fiscal/rules/ItemFiscal.h"

#include <QString>

struct TCalculoCombustivel {
    int CProdANP = 0;
    QString DescANP;
    QString UFCons;
    Decimal PGLP, PGNn, PGNi, PBio, VPart;
    // Taxable unit, quantity and unit value of the item.
    QString UTrib;
    Decimal QTrib, VUnTrib;
    Decimal AdRem;
    bool CombMono = false;
    QString CSTComb;  // 02, 15, 53 or 61 when CombMono
    // CST 02, 15 and 53
    Decimal QBCMono, AdRemICMS, VICMSMono;
    // CST 15
    Decimal QBCMonoReten, AdRemICMSReten, VICMSMonoReten;
    // CST 53
    Decimal PDif, VICMSMonoOp, VICMSMonoDif;
    // CST 61
    Decimal QBCMonoRet, AdRemICMSRet, VICMSMonoRet;
    // Origin of the fuel (origComb), when informed.
    bool TemOrigem = false;
    bool Importado = false;
    int CUFOrig = 0;
    Decimal POrig;
    // Item text (only when CombMono) and the ICMS group's origin.
    QString InfAdProd;
    int Orig = 0;
};

// Raises the NFC-e message for CST 02, 15 and 53 on a consumer invoice.
TCalculoCombustivel CalcularGrupoCombustivel(const TProdutoFiscalInfo& P, const TContextoEmissao& C,
                                             int idProduto, const QString& descricaoItem, const QString& uCom,
                                             const Decimal& qCom, const Decimal& vUnCom);
// Adds the fuel item's amounts to totals 1 to 7.
void SomarTotaisCombustivel(const TCalculoCombustivel& c, TTotaisItemFiscal& totais);
// Numbers as the system's regional settings write them.
QString FormatarNumeroBR(const Decimal& v, int casas);
QString FormatarMoedaBR(const Decimal& v);
