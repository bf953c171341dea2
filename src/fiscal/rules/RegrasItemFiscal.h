#pragma once
// The parts of the item tax builder that do not touch the document: the
// product's fiscal data, the entry record from an NFC-e item row, the
// barcode by document, the guards and messages that stop a document, the
// choice of the PIS, COFINS and IPI CST, the batch trace and the item's
// tax summary text.
#include "fiscal/rules/ItemFiscal.h"

#include <QDate>
#include <QString>

class TCampo;
class TConsulta;
class TConsultaCompartilhada;

// Every tax field of the product, those of its fuel group too.
TProdutoFiscalInfo LerProdutoFiscal(TConexao& conexao, int produto);
// The product's tax columns as LerProdutoFiscal reads them (those of every
// item, then those of the fuel group), and the whole record from the current
// row of a query that selects them together, in that order.
const QString& ColunasProdutoFiscal();
TProdutoFiscalInfo ProdutoFiscalDaLinha(const TConsulta& linha);
// The columns every item uses, in their order, and the record's fields of
// them (the fuel group's left empty) with the place of the first found
// beforehand (PrimeiraColunaProdutoFiscal), once for every row of the query.
const QString& ColunasDoItemFiscal();
int PrimeiraColunaProdutoFiscal(const TConsulta& consulta);
TProdutoFiscalInfo ProdutoFiscalDaLinha(const TConsulta& linha, int primeira);
// The columns only a fuel product's group uses (ANP to PERC_DIF_MONO), in
// their order, and those fields of the record, likewise: a reader of many
// products reads them only for the fuel ones.
const QString& ColunasDoCombustivelFiscal();
int PrimeiraColunaCombustivelFiscal(const TConsulta& consulta);
void CombustivelFiscalDaLinha(const TConsulta& linha, int primeira, TProdutoFiscalInfo& P);
// Fills the record from the current row of an NFC-e item query (the columns of
// NFCE_DETALHE); freight, insurance, IPI, DIFAL and relief stay empty.
void ItemFiscalDaNFCe(const TConsultaCompartilhada& qry, TItemFiscalEntrada& entrada);
// The central data module's NFC-e item query, positioned by the caller.
void ItemFiscalDaNFCe(TItemFiscalEntrada& entrada);

QString GTINDoItem(TModeloItem modelo, const QString& codBarra, bool informarGTIN);
// The value when not negative; a negative one is logged and stops the document.
Decimal ValorNaoNegativo(const QString& rotulo, int produto, const Decimal& valor);

QString MensagemCSTInvalido(const TItemFiscalEntrada& E);
QString MensagemPercentualDevolvido(const TItemFiscalEntrada& E);
QString MensagemClasseDeCombustivel(int produto, const QString& descricao, const QString& classe);

// NF-e PIS/COFINS: a stored CST the document accepts is kept; any other
// stored code becomes 01 with a value, else 07. An empty stored code gives
// empty (the component's default).
QString CSTPisCofinsNFe(const QString& armazenado, const Decimal& valor);
// NFC-e PIS/COFINS: the accepted CSTs, anything else the default 99.
QString CSTPisCofinsNFCe(const QString& armazenado);
// NF-e IPI, only when a CST was stored: a valid exit CST is kept; any other
// gives 50 with a rate, else 53.
QString CSTIPINFe(const QString& armazenado, const Decimal& aliquota);

struct TRastroLote {
    bool Presente = false;
    QString nLote;
    QDate dFab, dVal;
};
// The batch of the product (a batch of another product loses only the trace).
TRastroLote LerRastroDoLote(TConexao& conexao, int produto, int lote);

// "CST:xx cTrib:... IBS:... CBS:... Trib.Aprox:..." of an NF-e item.
QString ResumoTributos(const TContextoEmissao& C, const QString& cst, const QString& cClassTrib, const Decimal& vIBS,
                       const Decimal& vCBS, const Decimal& vIS, const Decimal& vIBSMono, const Decimal& vCBSMono,
                       const Decimal& vTotTrib);
// Appends a text after one blank (or makes it the text when blank).
QString Anexar(const QString& texto, const QString& mais);
