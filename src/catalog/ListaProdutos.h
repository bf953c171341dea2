#pragma once
// The product list's search, without a screen: which kind of value each
// column searches, the condition a typed text makes (always a parameter, never
// spliced into the statement), the statement of the list with its 500-row
// limit while nothing is typed, and the active, inactive and total counters.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TConsulta;
class TDados;

enum class TTipoBusca { Codigo, Numero, Data, TextoInicio, Texto };

TTipoBusca TipoDaBusca(const QString& campo);
// "código exato", "a partir do valor digitado", …
QString DescricaoDaBusca(TTipoBusca tipo, bool porParte);
// The column's expression in the list's statement; empty when the list
// cannot sort or search by it (icon columns, unknown fields).
QString ExpressaoDaColuna(const QString& campo);
// A key the search box accepts for that kind (control keys always pass).
bool CaractereAceito(TTipoBusca tipo, QChar c);

struct TCondicaoBusca {
    bool Entendida = true;  // false: the text does not read as the column's kind
    QString Sql;            // " and <expr> <op> :BUSCA", empty when nothing typed
    QVariant Valor;
};
TCondicaoBusca CondicaoDaBusca(const QString& campo, const QString& texto, bool porParte);

// Situation: 0 active, 1 inactive, 2 all.
struct TFiltroProdutos {
    int Empresa = 0;
    QString CampoOrdem = QStringLiteral("DESCRICAO");
    bool Decrescente = false;
    QString Texto;
    int Situacao = 0;
    bool PorParte = false;
};
constexpr int kLimiteSemBusca = 500;

// The company's PESQUISA_POR_PARTE.
bool PesquisaPorParte(TDados& dados, int empresa);

// The list's statement, opened on demand; `limitado` tells whether it was cut
// to kLimiteSemBusca rows because nothing was typed. Raises when the text
// does not fit the column (callers check CondicaoDaBusca first).
std::unique_ptr<TConsulta> ConsultaDaLista(TDados& dados, const TFiltroProdutos& filtro, bool& limitado);

struct TContagemProdutos {
    qint64 Total = 0, Ativos = 0, Inativos = 0;
    qint64 DaSituacao(int situacao) const { return situacao == 0 ? Ativos : situacao == 1 ? Inativos : Total; }
};
// Counts over the company and the search, whatever the situation.
TContagemProdutos ContarProdutos(TDados& dados, const TFiltroProdutos& filtro);
// "1 produto na lista", "N produtos ativos na lista", "mostrando os 500 primeiros de …".
QString LinhaDaContagem(qint64 n, int situacao, bool limitado);

// Whether the company shows the fiscal stock (EMPRESA.EXIBE_ESTOQUE_FISCAL 'S').
bool ExibeEstoqueFiscal(TDados& dados);

// The printed list (F4): how many products the last load's conditions give,
// and their stock at cost and at sale price.
struct TSomasDaLista {
    qint64 Produtos = 0;
    double TotalCusto = 0;
    double TotalVenda = 0;
};
TSomasDaLista SomasDaLista(TDados& dados, const TFiltroProdutos& filtro);
// Its rows (CODIGO, CODBARRA, REFERENCIA, DESCRICAO, UNIDADE, QTD_ATUAL,
// PR_CUSTO, PR_VENDA, GRUPO_SL, SITUACAO "Ativo"/"Inativo") with the list's
// joins, conditions and order, without its row limit.
std::unique_ptr<TConsulta> ConsultaDaListaImpressa(TDados& dados, const TFiltroProdutos& filtro);
// "Ativos", "Inativos" or "Todos".
QString TituloDaSituacao(int situacao);

// The values of the touch order: empty, "A" to "Z" without "W", "1" to "100".
QStringList OpcoesDeOrdemTouch();
// Writes a product's touch order at once, in a transaction of its own.
void GravarOrdemTouch(TDados& dados, int produto, const QString& ordem);

// The "Seriais" page: every serial number of every product (FK_PRODUTO,
// DESCRICAO, NUMERO_SERIE, SITUACAO as "Vendida", "Garantia ou avaria" or
// "Disponível", DATA_BAIXA, DOC_SAIDA), searched and sorted by the serial
// (`porSerie`) or by the product's description; the typed text goes in as a
// parameter, at the start (anywhere with PESQUISA_POR_PARTE).
struct TFiltroSeriais {
    bool PorSerie = false;
    bool Decrescente = false;
    QString Texto;
    bool PorParte = false;
};
std::unique_ptr<TConsulta> ConsultaDosSeriais(TDados& dados, const TFiltroSeriais& filtro);
qint64 ContarSeriais(TDados& dados, const TFiltroSeriais& filtro);
// "1 número de série na lista", "N números de série na lista".
QString LinhaDaContagemDeSeriais(qint64 n);
// The "Empresas" page: CODIGO, CNPJ, RAZAO and FANTASIA of every company.
std::unique_ptr<TConsulta> ConsultaDasEmpresas(TDados& dados);
// "1 empresa cadastrada", "N empresas cadastradas".
QString LinhaDaContagemDeEmpresas(qint64 n);
