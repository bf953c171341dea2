#pragma once
// Two rules of the product catalogue: the duplicate check the register runs
// before a save, and the deletion of a product, which only goes through while
// nothing else in the database holds the product.
#include <QString>

class TConexao;
class TTransacao;

// Another product with the same barcode or description.
struct TProdutoConflito {
    bool Existe = false;
    QString Codigo;  // the other product's code, as text; empty when none
    QString Descricao;
};

struct TResultadoExclusao {
    // 0 deleted; 1 the product no longer existed; 2 it exists but its
    // description is no longer the one the user saw.
    int Situacao = 0;
    int HistoricoPrecos = 0;  // PROD_ULTIMOS_PRECOS rows deleted
    int AjustesEstoque = 0;   // ACERTA_ESTOQUE rows deleted
};

// Exact comparison (no trimming, no case folding); the product's own code is
// never a conflict. The column is one of the two fixed names of the callers.
// The barcode is looked up in `transacao` when given (a save that holds the
// register's turn looks there).
void ConflitoCodBarra(TConexao& conexao, const QString& codBarra, const QString& codigoProprio,
                      TProdutoConflito& conflito, TTransacao* transacao = nullptr);
void ConflitoDescricao(TConexao& conexao, const QString& descricao, const QString& codigoProprio,
                       TProdutoConflito& conflito);

// Deletes the product with its price history and stock adjustments in one
// transaction of its own, which never waits on a row another computer holds.
// The description must be the one shown to the user: a product renamed
// meanwhile stays. Database errors pass to the caller after the rollback; a
// product still held by a document raises the same foreign-key refusal the
// database gives for the tables that declare the key.
void ApagarProduto(TConexao& conexao, int codigo, const QString& descricao, TResultadoExclusao& resultado);

// The table named in a database refusal ("... on table \"X\" ..."), empty when none.
QString TabelaDaViolacao(const QString& mensagem);
// Why a product held by that table cannot go, completing
// "O produto N não pode ser excluído: ".
QString MotivoDaRecusa(const QString& tabela);

// The product list's deletion after the user confirmed (and a supervisor
// authorised): deletes, logs, and tells what the user must read. Nothing is
// shown here; the list shows `Aviso` with "Atenção", or `Erro` as the detail
// of the failure dialog.
struct TDesfechoExclusao {
    bool Apagado = false;
    QString Aviso;
    QString Erro;
};
TDesfechoExclusao ExcluirProdutoDoCadastro(TConexao& conexao, int codigo, const QString& descricao);
