#pragma once
// One line of an NF-e as the editor works on it (an NFE_DETALHE row), the
// header and company data its taxes depend on, and the product data they
// read. Plain values: the tax rules run over them without a screen or SQL,
// and the data layer reads and writes them through the column tables below.
#include "platform/base/Decimal.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct TLinhaNFe {
    int CODIGO = 0, FKNFE = 0, ITEM = 0, ID_PRODUTO = 0, FK_GRADE = 0, FK_LOTE = 0;
    QString DESCRICAO, CST, CSOSN, CFOP, NCM, CEST, UNIDADE, TIPO, COD_BARRA, CST_PIS, CST_COFINS, CST_IPI;
    QString DEDUZ_DESON = QStringLiteral("N"), EVENDA, GERA_ES, NUMERO_SERIE;
    QString INFO_ADICIONAIS, COD_PROD_ANP_COMB, DESC_ANP_COMB, UF_CON_COMB;
    std::optional<int> MOTDESICMS, MODBCST;
    std::optional<Decimal> MVA;
    Decimal QTD, PRECO, TOTAL, DESCONTO, FRETE, SEGURO, OUTROS;
    Decimal BASE_ICMS, ALIQ_ICMS, VALOR_ICMS, PICMSDEFERIDO, VICMSDEFERIDO;
    Decimal VICMSDESON, ALIQ_DESONERACAO, BASE_DESONERACAO;
    Decimal P_RED_BC_ST, BASE_ICMS_ST, VALOR_ICMS_ST, PST_RET, VICMS_SUBSTITUTO;
    Decimal VBCFCP, P_FCP, VALOR_FCP, VBCFCPST, P_FCP_ST, VALOR_FCP_ST, VBCFCPSTRET, P_FCP_ST_RET, VALOR_FCP_ST_RET;
    Decimal VALOR_ICMS_MONO_RETEN;
    Decimal VBCUFDEST, VFCP, PICMSUFDEST, PICMSINTER, PICMSINTERPART, VFCPUFDEST, VICMSUFDEST, VICMSUFREMET;
    Decimal BASE_IPI, ALIQ_IPI, VALOR_IPI, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS;
    Decimal BASE_COFINS_ICMS, ALIQ_COFINS_ICMS, VALOR_COFINS_ICMS;
    Decimal TRIB_FED, TRIB_IMP, TRIB_EST, TRIB_MUN, VIPIDEVOL;
    Decimal E_MEDIO;        // the product's average cost when the line went in
    bool EMPROMO = false;   // entered at a promotion price
};

// The columns of NFE_DETALHE that the editor reads and writes, by kind; the
// data layer builds its statements from these (names come only from here).
struct TColunaDecimalNFe { const char* nome; Decimal TLinhaNFe::*campo; int casas; };
struct TColunaTextoNFe { const char* nome; QString TLinhaNFe::*campo; };
struct TColunaInteiroNFe { const char* nome; int TLinhaNFe::*campo; };
const std::vector<TColunaDecimalNFe>& ColunasDecimaisNFe();
const std::vector<TColunaTextoNFe>& ColunasTextoNFe();
const std::vector<TColunaInteiroNFe>& ColunasInteirasNFe();

// The line's values at the start of its edit (the "before" values).
struct TEdicaoLinhaNFe {
    bool Inserindo = true;
    // The line had moved its stock (GERA_ES 'S') when the edit began.
    bool MoveuEstoque = true;
    int ProdutoAnterior = 0, LoteAnterior = 0;
    Decimal QuantidadeAnterior, TotalAnterior, BasePisAnterior, BaseCofinsAnterior;
};

// Header and company values the line's taxes read.
struct TContextoNFe {
    int CRT = 1;
    QString UFEmpresa, UFCliente;
    QString IsentoCliente;       // PESSOA.ISENTO: '0' contributor, '1' exempt, '2' not a contributor
    bool ConsumidorFinal = false;
    QString Finalidade = QStringLiteral("0");
    bool RecolheFCP = false;
    Decimal DifalOrigem, DifalDestino;
    QString CFOPCabecalho;
    bool PuxaCFOPProduto = false;
    // The ICMS table rate from one state to another (itself: the internal rate).
    std::function<Decimal(const QString& origem, const QString& destino)> AliquotaICMS;

    bool Devolucao() const { return Finalidade == QLatin1String("3"); }
    bool Interestadual() const { return !UFCliente.isEmpty() && UFCliente != UFEmpresa; }
    bool SimplesNacional() const { return CRT == 1 || CRT == 4; }
    Decimal Aliquota(const QString& de, const QString& para) const { return AliquotaICMS ? AliquotaICMS(de, para) : Decimal(); }
};

// The product register's values a line copies or its taxes read.
struct TProdutoNFe {
    bool Existe = false;
    int CODIGO = 0;
    QString DESCRICAO, CODBARRA, UNIDADE, TIPO, CSTICMS, CST_EXTERNO, CFOP, CFOP_EXTERNO, CSOSN, CSOSN_EXTERNO;
    QString CSTIPI, CSTS, NCM, CEST, COD_BENEFICIO, COMBUSTIVEL, ANP, DEDUZ_DESONERACAO;
    std::optional<int> MOTIVO_DESONERACAO, MODBCST;
    std::optional<Decimal> MVA;
    Decimal PR_VENDA, ALIQ_ICM, ALIQ_ICMS_EXTERNO, ALIQ_IPI, ALIQ_PIS, ALIQ_COF, ICMS_DIFERIDO, REDUCAO_BASE, FCP;
    Decimal RED_BC_ST, PAUTA_ST, FCP_ST, PST_RET, VICMS_SUBSTITUTO, VBCSTRET, VICMSSTRET, P_FCP_ST_RET, VBCFCPSTRET,
        VFCPSTRET, adRemICMSRet, FATOR_CONV_TRIBUTAVEL;
    // The IBPT row of its NCM (texts as the table keeps them); TemIBPT false: no row.
    bool TemIBPT = false;
    QString IBPTNacional, IBPTImportado, IBPTEstadual, IBPTMunicipal;
};

// The header of an NF-e (an NFE_MASTER row): what the editor's rules read
// and the totals they write.
struct TCabecalhoNFe {
    int CODIGO = 0, NUMERO = 0, FKEMPRESA = 0, ID_CLIENTE = 0, CFOP = 0, FKVENDA = 0, INDPAG = 0;
    QString SERIE, SITUACAO = QStringLiteral("1"), FINALIDADE = QStringLiteral("0"), MOVIMENTO = QStringLiteral("S");
    QString CONSUMIDOR_FINAL = QStringLiteral("N"), GERA_ES;
    // Written by the transmission, only shown by the editor.
    QString CHAVE, PROTOCOLO;
    Decimal DESCONTO, FRETE, SEGURO, OUTROS;
    // Totals (TotalizarNota).
    Decimal SUBTOTAL, BASE_IPI, BASEICMS, BASE_ICMS_ST, BASEICMSPIS, BASEICMSCOF, TOTAL_IPI, TOTALICMS, VALOR_ICMS_ST,
        VALOR_ICMS_MONO_RETEN, VALOR_FCP, VALOR_FCP_ST, VALOR_FCP_ST_RET, TOTALICMSPIS, TOTALICMSCOFINS,
        TOTAL_DESONERACAO, VIPIDEVOL, TOTAL, VFCPUFDEST, VICMSUFDEST, VICMSUFREMET, TRIB_MUN, TRIB_IMP, TRIB_EST,
        TRIB_FED;
    bool Devolucao() const { return FINALIDADE == QLatin1String("3"); }
};
struct TColunaCabecalhoNFe { const char* nome; Decimal TCabecalhoNFe::*campo; };
// The header's total columns that TotalizarNota writes.
const std::vector<TColunaCabecalhoNFe>& ColunasTotaisNFe();
