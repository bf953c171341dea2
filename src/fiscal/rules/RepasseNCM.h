#pragma once
// The mass update of products' NCM and tax fields: the products listed by
// the filters, the marked ones changed by the options of a tab, the NCM of
// products without one filled from the IBPT table (by the group's name) or
// from the NCM suggestion service, and the products whose NCM is not in the
// IBPT table with their report.
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TConexao;
class TConsulta;
class TNCMResolverService;

struct TFiltroRepasse {
    int Grupo = 0, Marca = 0;  // 0: all
    QString Descricao, NCM, CFOP;
    QString Estoque = QStringLiteral("ATUAL");  // "ATUAL", "NEGATIVO", "ZERADO", "TODOS"
    bool Ativos = true;
};
// The listed columns of the products (with the name and CST description of
// their IBS/CBS classification), ordered by description.
std::unique_ptr<TConsulta> ListarRepasse(TConexao& conexao, const TFiltroRepasse& f);
// The active products whose NCM is not a code of IBPT (an empty one included).
std::unique_ptr<TConsulta> ListarNCMInvalidos(TConexao& conexao);

// Whether the CEST is required or allowed by the chosen options, and why
// ("o CFOP 5405", "o CST 060", "o CSOSN 500"...).
struct TExigenciaCEST {
    bool Exigido = false, Permitido = false;
    QString Motivo;
};
TExigenciaCEST ExigenciaDoCEST(bool cfopLigado, const QString& cfop, bool cstLigado, const QString& cst, bool csosnLigado,
                               const QString& csosn);
// Exactly 7 digits.
bool CESTValido(const QString& cest);

struct TOpcoesICMS {
    bool Tributacao = false;
    int Situacao = 0;  // 0 'T', 1 'F', 2 'I', 3 'N'
    bool CFOPLigado = false, NCMLigado = false, CSTLigado = false, CSOSNLigado = false;
    QString CFOP, NCM, CST, CSOSN, CEST;
};
struct TResultadoRepasse {
    QString Titulo, Mensagem;  // a refusal (nothing written) when Titulo is not empty
    int Atualizados = 0;
    bool Recusado() const { return !Titulo.isEmpty(); }
};
// "F8 · Ajustar Opções" over the marked products among the listed ones (in
// list order): each applying option is one update by product code.
TResultadoRepasse AjustarOpcoesICMS(TConexao& conexao, const QList<int>& listados, const QSet<int>& marcados, const TOpcoesICMS& o,
                                    const std::function<void(int)>& progresso = {});

struct TOpcoesPisCofins {
    bool CSTELigado = false, CSTSLigado = false;
    QString CSTE, CSTS;
    int Origem = -1;  // -1: none chosen
    QString AliqPIS, AliqCOF;  // as typed, with the decimal comma; empty: not applied
};
TResultadoRepasse AjustarPisCofins(TConexao& conexao, const QList<int>& listados, const QSet<int>& marcados,
                                   const TOpcoesPisCofins& o, const std::function<void(int)>& progresso = {});
// How many listed products are marked (the length of a batch's progress).
int QuantosMarcados(const QList<int>& listados, const QSet<int>& marcados);

// The IBS/CBS classification chosen for one product (empty: none), written
// in a transaction of its own. Raises for a code that is not an official one.
void GravarClassificacaoDoProduto(TConexao& conexao, int produto, const QString& cclasstrib);

// The lowest goods code (TIPO 0) of IBPT whose description contains the
// group's name (upper case, at most 35 characters); empty when none.
QString NCMDoGrupo(TConexao& conexao, const QString& nomeGrupo);
struct TResultadoAutoNCM {
    QString NCM;
    int Gravados = 0, Servicos = 0;
};
// Writes the group's NCM into every listed product whose NCM is empty
// (marked or not), services left out, in one transaction.
TResultadoAutoNCM AutoNCMGrupo(TConexao& conexao, const QList<int>& listados, const QString& nomeGrupo);
// Asks the suggestion service the NCM of every listed product without one
// (services left out); only accepted answers are written. The lines of the
// text log, one per product asked.
QStringList NCMPorSugestao(TConexao& conexao, const QList<int>& listados, TNCMResolverService& servico);

// The HTML page of the products with an invalid NCM (every row of `linhas`:
// code, barcode, description, NCM).
QString HtmlNCMInvalido(const QString& empresa, const QString& quando, const QList<QStringList>& linhas, const QString& rodape);
// Writes it as ncm_invalido.html under Relatorio/ of the program folder (the
// folder is created); returns the path.
QString GravarHtmlNCMInvalido(const QString& html);
