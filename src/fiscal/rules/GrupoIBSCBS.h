#pragma once
// The IBS/CBS item values of the tax-reform transition: the classification
// resolved by the database routine RESOLVE_CCLASSTRIB, the base net of the
// other taxes, the state/municipal IBS and CBS amounts with reductions,
// deferral, regular taxation, government purchases and the monophasic fuel
// taxation. The item builder writes them into the document item.
#include "fiscal/rules/ItemFiscal.h"

#include <QString>
#include <memory>

class TCampo;
class TConsulta;

struct TReformaInfo {
    QString cClassTrib;
    QString CST;  // "000" ... "830"
    Decimal RedIBS, RedCBS;
    bool ExigeTribRegular = false;
};

// A query on the connection given; on the central data module's connection it
// runs in the module's read-only transaction (started when needed).
std::unique_ptr<TConsulta> NovaConsultaFiscal(TConexao& conexao, const QString& sql);

// The class, CST and reductions of the product for the document, by the
// database's resolution for today. A product without a valid class gets
// "000001" / 000.
void ResolverReforma(TConexao& conexao, int produto, TModeloItem modelo, TReformaInfo& info);
// What ResolverReforma selects (the routine's row and the official class's
// regular-taxation mark) and where from, with %1 for the product: the
// routine's row joined with the official class; and the record from the
// current row of such a query (none: the defaults above).
const QString& ColunasDaReforma();
const QString& OrigemDaReforma();
void ReformaDaLinha(const TConsulta* linha, TReformaInfo& info);
// The record from the routine's answer for a product: its class, CST and
// reductions and the official class's regular-taxation mark (all null when
// no class was accepted: the defaults above).
void ReformaDaResposta(const TCampo& classe, const TCampo& cst, const TCampo& redIBS, const TCampo& redCBS,
                       const TCampo& regular, TReformaInfo& info);

// The amounts of an item that the IBS/CBS base and the item value are made of.
struct TParcelasItem {
    Decimal vProd, vFrete, vSeg, vOutro, vII, vIS, vDesc;
    Decimal vPIS, vCOFINS, vICMS, vICMSUFDest, vFCP, vFCPUFDest, vICMSMono, vISSQN;
    Decimal vIPI, vICMSST, vFCPST, vICMSMonoReten, vICMSDeson;
    bool DeduzDeson = false;
};
Decimal BaseIBSCBS(const TParcelasItem& p);
Decimal ValorTotalDoItem(const TParcelasItem& p);

struct TRedAliq {
    bool Presente = false;
    Decimal pRedAliq, pAliqEfet;
};
struct TDifIBSCBS {
    bool Presente = false;
    Decimal pDif, vDif;
};

struct TMonoIBSCBS {
    bool Presente = false;  // the group goes into the document (after 2026)
    bool Retido = false;    // IND_GMONO_RET of the class: withheld earlier
    bool IBSAdValorem = false, CBSAdValorem = false;
    Decimal Quantidade, AdRemIBS, AdRemCBS;
    Decimal Base, AliqUF, AliqMun, AliqCBS;
    Decimal VIBSMonoUF, VIBSMonoMun;
    Decimal VIBSMono, VCBSMono;
};

struct TCalculoIBSCBS {
    QString CST, cClassTrib;
    bool ComBase = false;  // vBC and the amounts are written
    Decimal vBC;
    Decimal pIBSUF, vIBSUF, pIBSMun, vIBSMun, pCBS, vCBS, vIBS;
    TRedAliq RedIBSUF, RedIBSMun, RedCBS;
    TDifIBSCBS DifIBSUF, DifIBSMun, DifCBS;
    bool TribRegular = false;
    Decimal pAliqEfetRegIBSUF, vTribRegIBSUF, pAliqEfetRegIBSMun, vTribRegIBSMun, pAliqEfetRegCBS, vTribRegCBS;
    bool CompraGov = false;
    Decimal pAliqCompraGovIBSUF, vTribCompraGovIBSUF, pAliqCompraGovIBSMun, vTribCompraGovIBSMun,
        pAliqCompraGovCBS, vTribCompraGovCBS;
    TMonoIBSCBS Mono;
    bool SomaNosTotais = false;
};

// What the computation needs from the database besides the resolved class.
struct TDadosProdutoIBSCBS {
    Decimal DifIBSPerc;  // 0 or less counts as 100
    Decimal QtdBCMono, AdRemIBSUF, AdRemIBSMun, AdRemCBS;
    bool MonoRetido = false;
};

// Everything but the monophasic part (CST 620), which CalcularMonoIBSCBS does.
TCalculoIBSCBS CalcularIBSCBS(const TReformaInfo& info, const TContextoEmissao& C, const Decimal& base,
                              const Decimal& pIBS, const Decimal& pCBS, const TDadosProdutoIBSCBS& produto,
                              int idProduto);
TMonoIBSCBS CalcularMonoIBSCBS(int ano, const Decimal& base, const Decimal& qtd, const TDadosProdutoIBSCBS& produto);
void SomarTotaisIBSCBS(const TCalculoIBSCBS& c, TTotaisItemFiscal& totais);

// Reads the deferral percentage (a failing read counts as 0).
Decimal LerDiferimentoIBS(TConexao& conexao, int produto);
// Reads the monophasic quantity and ad rem rates of the product and IND_GMONO_RET of the class.
TDadosProdutoIBSCBS LerMonoIBSCBS(TConexao& conexao, int produto, const QString& classe);

// The whole computation for one item: resolution, rates of the company, the
// product reads each CST needs. Nothing when the reform is off.
bool CalcularIBSCBSDoItem(const TContextoEmissao& C, int idProduto, const Decimal& qtd, const Decimal& base,
                          TCalculoIBSCBS& calculo);
