#pragma once
// Plain, stateless rules on fiscal codes that every fiscal feature shares:
// codes as users store them, the ICMS substitution, relief and monophasic
// fuel rules, the built-in fuel table and the year rules of the IBS/CBS
// transition. No database access here; results must be exactly the ones the
// documents expect, so every rounding says which tie rule it uses.
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <vector>

// Whether a code is exactly that one (what `==` says), compared where it
// lies: the item builder asks it many times at every item.
inline bool EhCodigo(QStringView texto, QLatin1String codigo) noexcept {
    if (texto.size() != codigo.size()) return false;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto[i].unicode() != codigo.at(i).unicode()) return false;
    return true;
}

// ---------------------------------------------------------------- rounding
// Ties away from zero (the default rounding of Decimal).
Decimal ArredondarAfastando(const Decimal& v, int casas);
// Ties to the even neighbour.
Decimal ArredondarPar(const Decimal& v, int casas);
// The larger of the value and zero.
Decimal NaoNegativo(const Decimal& v);
// A decimal from a whole number or an exact literal (tests and tables).
Decimal Dec(const char* texto);

// ---------------------------------------------------------------- code texts
QString UltimosDigitos(const QString& codigo, int n);
bool CSTICMSValido(const QString& codigo);
bool CSOSNValido(const QString& codigo);
QString OrigemDoCST(const QString& codigo);
QString CSTSemOrigem(const QString& codigo);
bool CSTPisCofinsSemTributacao(const QString& codigo);
bool CSTMonofasico(const QString& cst);
bool CSTComICMSProprio(const QString& cst);
bool TemICMSST(const QString& cst, const QString& csosn, bool incluir90);
bool STRetidoAnteriormente(const QString& cst, const QString& csosn);
bool EnvolveST(const QString& cst, const QString& csosn, bool incluir90);
bool OrigemEstrangeira(int origem);
bool CFOPSemTributosAproximados(const QString& cfop);
bool CClassTribDeCombustivel(const QString& classe);

// ---------------------------------------------------------------- code lists of the documents
// The two-digit ICMS CST of the document, or empty (callers treat empty as
// invalid). `estendido` also accepts 45, 61, 80 and 81 (NFC-e).
QString CSTICMSParaEnum(const QString& cst, bool estendido);
// The same of a stored code (CSTICMSParaEnum of its UltimosDigitos(, 2)): the
// document's own text of it, shared, not a copy of the code's digits.
QString CSTICMSDoCodigo(const QString& codigo, bool estendido);
// The CSOSN of the code; anything else gives "102".
QString CSOSNParaEnum(const QString& csosn);
// Goods origin 1 to 8, anything else 0 (national).
int OrigemParaEnum(int origem);

// Which stored CSTs a document accepts for a tax that is not ICMS. A stored
// CST in this table is written as stored; only one outside it is derived from
// the values. One table serves both documents so they cannot drift apart.
enum class TImpostoCST { PIS, COFINS, IPI };
const QStringList& CSTsAceitos(TImpostoCST imposto);
// The stored code trimmed and, when it is in the table, its two digits; empty otherwise.
QString CSTAceito(TImpostoCST imposto, const QString& armazenado);

// ---------------------------------------------------------------- numbers from texts
// Reads "12.5" or "12,5" (no thousands separator); raises Excecao naming the
// text when it is not a number.
Decimal TextoParaDecimal(const QString& texto);
void LerAliquotasIBSCBS(const QString& textoIBS, const QString& textoCBS, Decimal& aliqIBS, Decimal& aliqCBS);

// ---------------------------------------------------------------- item values
void CalcularValoresDoItem(int casas, const Decimal& valorItem, const Decimal& preco, const Decimal& qtd,
                           Decimal& vProd, Decimal& vUnitario);
QString GTINParaXML(const QString& codigo, bool informar);
QString TextoAdicionalComSerie(const QString& serie, const QString& texto);

// ---------------------------------------------------------------- ICMS substitution
int ModalidadeBCST(int m);
Decimal CalcularBaseST(int modalidade, const Decimal& qtd, const Decimal& valorPauta, const Decimal& reducaoST,
                       const Decimal& mva, const Decimal& baseOperacao);
Decimal ValorICMSST(const Decimal& icmsProprio, const Decimal& aliqST, const Decimal& baseST);
Decimal ValorPorAliquota(const Decimal& aliquota, const Decimal& base);

// ---------------------------------------------------------------- ICMS relief
int MotivoDesoneracao(int posicao);
bool MotivoDesoneracaoPermitido(const QString& cst, int codigo);
bool DesoneracaoAplicavel(int crt, const QString& cst, int codigo);
Decimal CalcularICMSDesonerado(const QString& cst, bool deduzido, const Decimal& reducao, const Decimal& aliquota,
                               const Decimal& valor);

// ---------------------------------------------------------------- monophasic fuel ICMS
struct TCombustivelMonofasico {
    int ANP = 0;
    bool PBio = false;
    bool OrigComb = false;
    QString UTrib;
};
constexpr int kAnpGLP = 210203001;
const std::vector<TCombustivelMonofasico>& TabelaCombustiveisMonofasicos();
bool BuscarCombustivelMonofasico(int anp, TCombustivelMonofasico& linha);
QString UnidadeTributavelCombustivel(int anp);
bool CombustivelComOrigem(int anp);
Decimal QuantidadeTributavel(const Decimal& fator, const Decimal& qtd);
Decimal AdRemICMSPadrao(int anp, const Decimal& aliquota);
Decimal ValorICMSMonofasico(const Decimal& adRem, const Decimal& qtd);

// ---------------------------------------------------------------- IBS/CBS transition by year
bool RedutorCompraGov(int ano, Decimal& redutor);
Decimal AliquotaEfetivaCompraGov(const Decimal& redutorGov, const Decimal& reducao, const Decimal& aliquota);
void ZerarAliquotaEnteGov(int ano, int tipoEnte, bool& zerarIBSUF, bool& zerarIBSMun);
void AnosMonofasicoAdValorem(int ano, bool& ibsAdValorem, bool& cbsAdValorem);
void AliquotasMonoAdValorem(int ano, Decimal& aliqUF, Decimal& aliqMun, Decimal& aliqCBS);
bool GrupoMonoIBSCBSExigido(int ano);
Decimal ValorMonoAdValorem(const Decimal& aliquota, const Decimal& base);

// IBGE code of a state (0 when not a known state).
int CodigoIBGEDaUF(const QString& uf);
// The digits of a text, in order.
QString ApenasDigitos(const QString& texto);
