#pragma once
// The supplier's note staged for review: one slot per user (XML_MASTER row
// whose CODIGO is the user's id, its XML_DETAIL lines and XML_DUPLICATA).
// Importing a note that passed the reader replaces the slot in one write,
// finding or registering the supplier, matching every item to a shop product,
// applying units per package and computing cost and price; then the
// operator's edits, links and product registrations, each its own write.
#include "catalog/CadastroProduto.h"
#include "purchases/entrada/LeitorNFeCompra.h"
#include "purchases/entrada/LinhaDoBanco.h"
#include "registers/Recusa.h"

#include <QPair>
#include <QSet>
#include <QStringList>
#include <functional>

class TDados;

struct TResultadoImportacao {
    int Itens = 0;
    int Exatos = 0, Sugeridos = 0, SemFator = 0;
    int PorBarra = 0, PorDescricao = 0;
    QStringList ListaFator, ListaVinculos;
    // Lines whose description equals a product's: (line CODIGO, product), to confirm.
    QList<QPair<int, int>> Pendentes;
    int BonificacaoItens = 0;
    Decimal BonificacaoValor;
    int Fornecedor = 0;
};

// How a grid row is drawn: a background that flags the line and the text
// colour of a linked line (empty: the grid's own).
struct TCorDaLinha {
    QString Fundo, Texto;
};

namespace ConferenciaXml {
// The entry CFOP for the supplier's one ("" when the table has none).
QString CfopDeEntrada(const QString& cfopFornecedor, bool mesmaUF);
// The shop's reading rules for this company (CNPJ, schema folder, size).
TRegrasDaLeitura RegrasDaEmpresa(TDados& dados);

// The user's slot replaced by the note; the note's file kept in the XML
// folder. Raises on a database failure (nothing staged then).
TResultadoImportacao Importar(TDados& dados, const TNotaDoFornecedor& nota);
// Asks, through the dialog routines, how to treat the description matches
// and links the accepted ones; gives how many were linked.
int ConfirmarVinculosPorDescricao(TDados& dados, const TResultadoImportacao& r);
void EsvaziarSlot(TDados& dados);

// The staged note held for the caller's write (its XML_MASTER row locked
// until the write ends), so a review write and the finalising never
// interleave. Raises ERecusa, nothing written, once the note's purchase is
// finalised; does nothing when no note is staged.
void TravarNotaEmConferencia(TDados& dados);
// A review write in one transaction with the note held; the refusal of a
// finalised purchase's note given back, nothing written then.
TRecusa GravarNaConferencia(TDados& dados, const QString& assunto, const std::function<void()>& gravar);

// The company's product groups (code, description) for the line's group.
QList<QPair<int, QString>> GruposDaEmpresa(TDados& dados);
TLinha Master(TDados& dados);                 // empty when nothing is staged
QList<TLinha> Linhas(TDados& dados);          // by CODIGO
void RecalcularTodasAsLinhas(TDados& dados);
// Pale yellow for a package line without factor, pale green for a line whose
// batch is costed by the bonus rateio, pale cyan for a suggested factor; a
// linked line's text red when its product agrees with it neither in
// description nor in barcode (CHECAR 'S'), blue otherwise.
QList<TCorDaLinha> CoresDasLinhas(const QList<TLinha>& linhas, const QSet<QString>& lotesDoRateio = {});
// The same for the staged note, with its batches of this company's bonus costing.
QList<TCorDaLinha> CoresDasLinhas(TDados& dados, const QList<TLinha>& linhas);

// A grid edit: PR_VENDA, PR_SUGESTAO, PR_MARGEM, PRECO_S, QUANT_S, DESCRICAO_LOCAL,
// FK_GRUPO, UND_S or CFOP of one line, refused with a Portuguese message.
TRecusa AlterarLinha(TDados& dados, int linha, const QString& coluna, const QVariant& valor);
// The same value (PR_SUGESTAO or PR_MARGEM) in every line.
TRecusa AplicarEmTodasAsLinhas(TDados& dados, const QString& coluna, const Decimal& valor);
TRecusa AlterarMaster(TDados& dados, const QString& coluna, const QVariant& valor);  // CFOP, DATA_ENTRADA
int CopiarCfopParaItens(TDados& dados);
// Lines whose units per package changed since their cost and price were
// last computed, and lines with units per package over 1 still in the
// package unit, are recomputed as units; runs inside the caller's write.
// Gives how many.
int AplicarFatoresInformados(TDados& dados);

TRecusa VincularLinhaAoProduto(TDados& dados, int linha, int produto);
TRecusa DesvincularLinha(TDados& dados, int linha);
// Every line of the note unlinked, the supplier's links to their products
// forgotten; gives how many lines were linked (0 when refused, the refusal in `recusa`).
int DesvincularTodas(TDados& dados, TRecusa* recusa = nullptr);
// Staged lines (of any user) naming a product since deleted are unlinked;
// gives how many. A failure is logged and ignored: the window still opens.
int SoltarVinculosOrfaos(TDados& dados);
// The product register's sale price brought to the line when it differs by
// 0.005 or more, and the line recomputed from it; true when it changed.
bool TrazerPrecoDoCadastro(TDados& dados, int linha, int produto);
// The product a line's barcode or description names (0 when none).
int ProdutoJaCadastrado(TDados& dados, int linha, bool* porBarra = nullptr);
// Whether a new product may be registered from the line: refused for a
// linked line or one without group.
TRecusa PodeCadastrar(TDados& dados, int linha);
// The new product the line proposes (description, barcode, group, unit,
// NCM, cost and price, ST taxation), for the product register to complete.
TProdutoEmEdicao ProdutoDaLinha(TDados& dados, int linha);
// The product saved by the register's own rules, and the line linked to it.
TRecusa CadastrarProdutoDaLinha(TDados& dados, int linha, int* produto = nullptr);
}
