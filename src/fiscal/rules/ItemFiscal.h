#pragma once
// The records the item tax builder works on: one sold item's values as stored
// with the sale or note (TItemFiscalEntrada), the document's context
// (TContextoEmissao), what the builder reports back per item
// (TItemFiscalSaida), the product's fiscal data (TProdutoFiscalInfo) and the
// accumulator of the amounts the caller writes into the document totals.
#include "platform/base/Decimal.h"
#include "platform/fiscal/CFe.h"

#include <QString>
#include <memory>

class TConexao;
class TLeiturasFiscais;

enum class TModeloItem { miNFe55, miNFCe65, miCFe59 };

struct TItemFiscalEntrada {
    int Item = 0;
    int IdProduto = 0;
    QString Descricao;
    int FkGrade = 0;
    QString CodBarra, NCM, CEST, CFOP, Unidade;
    Decimal Qtd, Preco, ValorItem;
    Decimal Desconto, Outros, Frete, Seguro;
    int FkLote = 0;
    Decimal TotalItem;
    QString CST, CSOSN;
    Decimal BaseICMS, AliqICMS, ValorICMS;
    Decimal BaseICMSST, ValorICMSST;
    Decimal PstRet, VIcmsSubstituto;
    bool MVAInformado = false;
    Decimal MVA, MVAVirtual;
    Decimal ReducaoBase;
    Decimal PIcmsDeferido;
    int ModBCST = 4;
    Decimal PRedBCST;
    Decimal VBCFCP, PFCP, VFCPProprio;
    Decimal VBCFCPST, PFCPST, VFCPST;
    Decimal VBCFCPSTRet, PFCPSTRet, VFCPSTRet;
    // Interstate sale to a final consumer; VFCP holds the destination's FCP rate.
    Decimal VBCUFDest, VFCP, PIcmsUFDest, PIcmsInter, PIcmsInterPart, VFCPUFDest, VIcmsUFDest, VIcmsUFRemet;
    QString CST_IPI;
    Decimal AliqIPI, BaseIPI, ValorIPI;
    QString CST_PIS, CST_COFINS;
    Decimal BasePIS, AliqPIS, ValorPIS, BaseCOFINS, AliqCOFINS, ValorCOFINS;
    Decimal TribFed, TribImp, TribEst, TribMun;
    QString NItemPed;
    Decimal PDevol, VIPIDevol;
    QString InfoAdicionais;
    QString NumeroSerie;
    Decimal VICMSDeson;
    int MotDesOrdinal = -1;
    bool DeduzDeson = false;
};

struct TContextoEmissao {
    TModeloItem Modelo = TModeloItem::miNFCe65;
    TConexao* Conexao = nullptr;
    int CRT = 3;
    bool InformarGTIN = false;
    QString UFEmitente, UFDestino, UFClienteST;
    bool DestNaoContribuinte = false;
    bool AtivarReforma = false;
    QString AliqIBSTexto, AliqCBSTexto;
    QString Finalidade;
    QString XPed;
    bool InfAdProdAtivo = false;
    bool CompraGovernamental = false;
    int TipoEnteGov = 0;
    Decimal RedutorGov;
    int AnoEmissao = 0;
    // The SAT coupon's regime, as set on the device's configuration.
    TRegTribSAT RegTribSAT = TRegTribSAT::SimplesNacional;
    // What the document's items read of their products, kept for this one
    // document (see LeiturasFiscais.h); none reads every item's own.
    std::shared_ptr<TLeiturasFiscais> Leituras;
};

struct TItemFiscalSaida {
    bool Combustivel = false;
    bool CombMono = false;
    QString CSTComb;
    Decimal QBaseMono;
    Decimal AdRemICMSRet;
    QString MsgCST20;
};

// The product's tax fields. ANP, PBio, GLP, GNN, GNI, PesoLiq, Descricao,
// AdRemICMSRet, FatorConvTributavel, UnidadeTributavel and PercDifMono serve
// only a fuel product's group: a document's reads of many products
// (TLeiturasFiscais) fill them only for the fuel ones.
struct TProdutoFiscalInfo {
    bool Achou = false;
    QString CodBeneficio;
    int Origem = 0;
    int MotivoDesoneracao = 0;
    bool Combustivel = false;
    int ANP = 0;
    Decimal PBio, GLP, GNN, GNI;
    Decimal PesoLiq;
    QString Descricao;
    Decimal AdRemICMSRet;
    QString CSTICMS;
    bool Servico = false;
    Decimal FatorConvTributavel;
    QString UnidadeTributavel;
    Decimal PercDifMono;
    QString Medidas;  // what the product's name carries on the note when it has no grid
};

// The amounts added by every item, in the order the caller writes them.
struct TTotaisItemFiscal {
    Decimal QBCMono;            // 1 monophasic ICMS taxed quantity (CST 02, 15, 53)
    Decimal VICMSMono;          // 2
    Decimal QBCMonoReten;       // 3 (CST 15)
    Decimal VICMSMonoReten;     // 4
    Decimal QBCMonoRet;         // 5 (CST 61)
    Decimal VICMSMonoRet;       // 6
    Decimal QTributavelMono;    // 7 taxable quantity of every monophasic item, not rounded
    Decimal VICMSDeson;         // 8
    Decimal VICMSDesonDeduzido; // 9 (NF-e)
    Decimal VTotTrib;           // 10 (NF-e)
    Decimal VBCIBSCBS;          // 11
    Decimal VIBS;               // 12
    Decimal VIBSUF;             // 13
    Decimal VIBSMun;            // 14
    Decimal VCBS;               // 15
    Decimal VIBSMono;           // 16
    Decimal VCBSMono;           // 17
    Decimal VIBSMonoRet;        // 18
    Decimal VCBSMonoRet;        // 19
    Decimal VIBSDif;            // 20
    Decimal VCBSDif;            // 21
    Decimal VIPIDevol;          // 22
    Decimal VFCPSTRet;          // 23 (NFC-e path)
};

void LimparItemFiscalEntrada(TItemFiscalEntrada& entrada);
void LimparTotaisItemFiscal(TTotaisItemFiscal& totais);
// "NFe" for the NF-e, "NFCe" for every other document (the class look-up's model text).
QString TextoModeloReforma(TModeloItem modelo);
