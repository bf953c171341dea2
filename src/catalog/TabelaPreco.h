#pragma once
// The price tables of the active company and the products of one table with
// their own prices: what the price-table window and its per-product window
// list, check and write. Every write is a unit of work of its own and ends by
// forgetting the price tables kept in memory, so the next sale item is priced
// from the new data.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>

class TDados;

// ---------------------------------------------------------------- the tables

struct TTabelaPreco {
    int Codigo = 0;  // 0 until a new table is saved
    QString Descricao;
    QString Modo = QStringLiteral("P");  // 'P' a rate on everything, 'F' per-product prices
    Decimal Acrescimo;
    bool Ativo = true;
    int QtdProdutos = 0;  // rows of the table (read only)
    bool PorProduto() const { return Modo == QLatin1String("F"); }
};

// The active company's tables, with the count of their product rows; only
// those whose name holds `busca` (trimmed, any case) when it is not blank;
// ordered by name.
QList<TTabelaPreco> ListarTabelasPreco(TDados& dados, const QString& busca);

// Texts of the list's columns and its footer.
QString TextoDoModo(const TTabelaPreco& t);         // "preços por produto" / "% em tudo"
QString TextoDoAcrescimo(const TTabelaPreco& t);    // "—" in mode 'F'
QString TextoDoAtivo(const TTabelaPreco& t);        // "Sim" / "Não"
QString TextoDaQtdProdutos(const TTabelaPreco& t);  // "—" for none
QString RodapeDasTabelas(int quantas);

// The line under the rate in the editor: what the rate typed does to a
// product of R$ 100,00.
enum class TCorDoEfeito { Cinza, Verde, Marrom };
struct TEfeitoDaTaxa {
    QString Texto;
    TCorDoEfeito Cor = TCorDoEfeito::Cinza;
};
TEfeitoDaTaxa EfeitoDaTaxa(const QString& modo, const Decimal& taxa);

struct TRecusaTabelaPreco {
    QString Titulo, Mensagem;
    QString Campo;  // "nome", "taxa"; empty when nothing was refused
    bool Vazia() const { return Mensagem.isEmpty(); }
};
// Checks and saves the table (a new one of the active company is numbered
// here). Database errors are raised.
TRecusaTabelaPreco GravarTabelaPreco(TDados& dados, TTabelaPreco& tabela);

// ---------------------------------------------------------------- the products of a table

struct TProdutoParaTabela {
    int Codigo = 0;
    QString Descricao;
    Decimal PrVenda;
};
// The product search of the per-product window. False (and `produtos` as it
// was) when the text runs no search: not all digits and shorter than 3.
// `dica` is the hint beside the list.
bool PesquisarProdutosParaTabela(TDados& dados, const QString& texto, QList<TProdutoParaTabela>& produtos, QString& dica);

struct TItemTabelaPreco {
    int Codigo = 0;  // the TABELA_PRECO_PROD_DETALHE row
    int Produto = 0;
    QString Descricao;
    Decimal PrVenda;
    Decimal Valor;
    Decimal Fator;
};
// The table's products, ordered by description.
QList<TItemTabelaPreco> ItensDaTabelaPreco(TDados& dados, int tabela);
QString ResumoDosItens(const QList<TItemTabelaPreco>& itens);

// Puts the product in the table at its list price; refused when it is there
// already (also when another computer put it there a moment ago). `item` is
// the new row's code.
TRecusaTabelaPreco IncluirProdutoNaTabela(TDados& dados, int tabela, const TProdutoParaTabela& produto, int& item);
// Saves the row's price and factor: refused when both are 0 or less; a
// positive price clears the factor. `item` is read back from the database.
TRecusaTabelaPreco GravarItemDaTabela(TDados& dados, TItemTabelaPreco& item);
void RetirarProdutoDaTabela(TDados& dados, int item);

// The refusal of a fill percentage that would give products away (empty when
// it is accepted), and the confirmation asked before filling.
QString RecusaDoPreenchimento(const Decimal& percentual);
QString PerguntaDoPreenchimento(int quantos, const Decimal& percentual);
// Every row of the table priced at its product's current list price changed
// by `percentual`, factors cleared; the rows changed.
int PreencherPrecosDaTabela(TDados& dados, int tabela, const Decimal& percentual);
