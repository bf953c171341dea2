/*
 * Four lookup tables tie each database column name to the struct member that holds its value:
 * decimals, texts and integers of TLinhaNFe, and the decimal totals of TCabecalhoNFe. Code that
 * walks a table can read or fill a row through the member pointer without naming the fields one by
 * one. Each table is a function-local static, built on the first call and shared through a const
 * reference that stays valid afterwards.
 */
#include "fiscal/nfe/ItemNFe.h"

// The macro takes the column name and the member pointer from one token, so the two cannot drift
// apart: DEC(QTD, 3) becomes {"QTD", &TLinhaNFe::QTD, 3}. Renaming a struct member therefore
// renames the column too. The last number is the entry's casas.
#define DEC(c, n) {#c, &TLinhaNFe::c, n}
const std::vector<TColunaDecimalNFe>& ColunasDecimaisNFe() {
    static const std::vector<TColunaDecimalNFe> colunas{
        DEC(QTD, 3), DEC(PRECO, 3), DEC(TOTAL, 3), DEC(DESCONTO, 2), DEC(FRETE, 2), DEC(SEGURO, 2), DEC(OUTROS, 2),
        DEC(BASE_ICMS, 2), DEC(ALIQ_ICMS, 2), DEC(VALOR_ICMS, 2), DEC(PICMSDEFERIDO, 4), DEC(VICMSDEFERIDO, 4),
        DEC(VICMSDESON, 2), DEC(ALIQ_DESONERACAO, 2), DEC(BASE_DESONERACAO, 4), DEC(P_RED_BC_ST, 2),
        DEC(BASE_ICMS_ST, 2), DEC(VALOR_ICMS_ST, 2), DEC(PST_RET, 2), DEC(VICMS_SUBSTITUTO, 2), DEC(VBCFCP, 2),
        DEC(P_FCP, 2), DEC(VALOR_FCP, 2), DEC(VBCFCPST, 2), DEC(P_FCP_ST, 2), DEC(VALOR_FCP_ST, 2),
        DEC(VBCFCPSTRET, 2), DEC(P_FCP_ST_RET, 2), DEC(VALOR_FCP_ST_RET, 2), DEC(VALOR_ICMS_MONO_RETEN, 2),
        DEC(VBCUFDEST, 2), DEC(VFCP, 2), DEC(PICMSUFDEST, 2), DEC(PICMSINTER, 2), DEC(PICMSINTERPART, 2),
        DEC(VFCPUFDEST, 2), DEC(VICMSUFDEST, 2), DEC(VICMSUFREMET, 2), DEC(BASE_IPI, 2), DEC(ALIQ_IPI, 2),
        DEC(VALOR_IPI, 2), DEC(BASE_PIS_ICMS, 2), DEC(ALIQ_PIS_ICMS, 2), DEC(VALOR_PIS_ICMS, 2),
        DEC(BASE_COFINS_ICMS, 2), DEC(ALIQ_COFINS_ICMS, 2), DEC(VALOR_COFINS_ICMS, 2), DEC(TRIB_FED, 2),
        DEC(TRIB_IMP, 2), DEC(TRIB_EST, 2), DEC(TRIB_MUN, 2), DEC(VIPIDEVOL, 2), DEC(E_MEDIO, 3)};
    return colunas;
}
#undef DEC

#define TXT(c) {#c, &TLinhaNFe::c}
const std::vector<TColunaTextoNFe>& ColunasTextoNFe() {
    static const std::vector<TColunaTextoNFe> colunas{
        TXT(DESCRICAO), TXT(CST), TXT(CSOSN), TXT(CFOP), TXT(NCM), TXT(CEST), TXT(UNIDADE), TXT(TIPO), TXT(COD_BARRA),
        TXT(CST_PIS), TXT(CST_COFINS), TXT(CST_IPI), TXT(DEDUZ_DESON), TXT(EVENDA), TXT(GERA_ES), TXT(NUMERO_SERIE),
        TXT(INFO_ADICIONAIS), TXT(COD_PROD_ANP_COMB), TXT(DESC_ANP_COMB), TXT(UF_CON_COMB)};
    return colunas;
}
#undef TXT

// CODIGO is a TLinhaNFe integer but has no entry here, and the std::optional members MOTDESICMS,
// MODBCST and MVA are in none of the tables, since their types do not fit these member pointers.
// Code that walks the tables must handle them separately.
const std::vector<TColunaInteiroNFe>& ColunasInteirasNFe() {
    static const std::vector<TColunaInteiroNFe> colunas{{"FKNFE", &TLinhaNFe::FKNFE},
                                                         {"ITEM", &TLinhaNFe::ITEM},
                                                         {"ID_PRODUTO", &TLinhaNFe::ID_PRODUTO},
                                                         {"FK_GRADE", &TLinhaNFe::FK_GRADE},
                                                         {"FK_LOTE", &TLinhaNFe::FK_LOTE}};
    return colunas;
}

// DESCONTO is listed among the totals, while the header's FRETE, SEGURO and OUTROS are not.
#define TOT(c) {#c, &TCabecalhoNFe::c}
const std::vector<TColunaCabecalhoNFe>& ColunasTotaisNFe() {
    static const std::vector<TColunaCabecalhoNFe> colunas{
        TOT(DESCONTO), TOT(SUBTOTAL), TOT(BASE_IPI), TOT(BASEICMS), TOT(BASE_ICMS_ST), TOT(BASEICMSPIS),
        TOT(BASEICMSCOF), TOT(TOTAL_IPI), TOT(TOTALICMS), TOT(VALOR_ICMS_ST), TOT(VALOR_ICMS_MONO_RETEN),
        TOT(VALOR_FCP), TOT(VALOR_FCP_ST), TOT(VALOR_FCP_ST_RET), TOT(TOTALICMSPIS), TOT(TOTALICMSCOFINS),
        TOT(TOTAL_DESONERACAO), TOT(VIPIDEVOL), TOT(TOTAL), TOT(VFCPUFDEST), TOT(VICMSUFDEST), TOT(VICMSUFREMET),
        TOT(TRIB_MUN), TOT(TRIB_IMP), TOT(TRIB_EST), TOT(TRIB_FED)};
    return colunas;
}
#undef TOT
