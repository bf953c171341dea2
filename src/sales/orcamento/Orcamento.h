#pragma once
// The quote editor ("Lançamento de Orçamento") without its window: the quote
// row and its lines (ORCAMENTO, ORCAMENTO_ITEM), the price of a line, the
// package lookup by auxiliary code, the barcode field's "qty*code" entry, the
// totals and the header discount spread over the lines, saving, finalising
// and closing. Each write is one unit of work: a line with its number, the
// totals, the whole spread.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class TDados;

namespace Orcamento {
inline const QString kArea = QStringLiteral("Orcamento");
// Every write that would change a cancelled quote is refused with this.
inline const QString kCancelado = QStringLiteral("Orçamento Cancelado não pode ser Alterado!");

// A quote's header as the editor edits it.
struct TOrcamento {
    int Codigo = 0;
    QDate Data;
    int Vendedor = 0;          // FKVENDEDOR, 0 = none
    int Cliente = 0;           // FK_CLIENTE, 0 = typed freely
    QString NomeCliente;       // CLIENTE, empty = none
    QString Telefone, Celular, Endereco, Numero, Bairro, Cidade, UF, CEP, CNPJ, FormaPagamento, Obs;
    int Validade = 0;
    QString Situacao;
    Decimal Subtotal, Desconto, Percentual, Total;
    int Empresa = 0;
};
// The quote, or one with Codigo 0 when it does not exist.
TOrcamento LerOrcamento(TDados& dados, int codigo);
// A new open quote (today, the default seller, TOTAL 0) stored at once; its code.
int NovoOrcamento(TDados& dados, int empresa);
// Refusal of typed header values (too long, negative, not a state), empty when fine.
QString ConferirCabecalho(const TOrcamento& o);
// The customer put on the quote: the registered one (`cliente` > 0) gives its
// code, name, address, document and phones; a name typed freely keeps only
// the name, the rest emptied. Not stored until the header is.
void AplicarCliente(TDados& dados, TOrcamento& o, const QString& nome, int cliente);
// Stores the header (TOTAL := SUBTOTAL − DESCONTO); raises with the refusal.
void GravarCabecalho(TDados& dados, const TOrcamento& o);

// "Desconto %" and "Desconto R$" left: the other one and TOTAL recomputed.
void SairDescontoPercentual(TOrcamento& o);
void SairDescontoValor(TOrcamento& o);

// The package whose auxiliary code is `texto` (trimmed, any case, at most 16
// characters; an inactive one is not found).
struct TEmbalagemAchada {
    int Produto = 0;
    Decimal Quantidade, PrecoEmbalagem;
    QString Auxiliar;
    // The package price per unit (0 when the package has no price).
    Decimal PrecoUnitario() const;
};
bool BuscarEmbalagem(TDados& dados, const QString& texto, TEmbalagemAchada& r);

// Unit price of `q` units of the product (grade ≥ 1: that grade's price).
Decimal PrecoDoItem(TDados& dados, int cliente, int produto, int grade, const Decimal& q);

// One line of the quote.
struct TLinhaOrcamento {
    int Codigo = 0, Item = 0, Produto = 0, Grade = 0;
    QString Descricao;
    Decimal Qtd, Preco, Total, Desconto;
    // Shown beside the line, never written with it.
    QString Unidade, Localizacao, NomeDaGrade;
    // The description as the grid shows it: with the size and colour of its grade.
    QString DescricaoExibida;
};
std::vector<TLinhaOrcamento> LinhasDoOrcamento(TDados& dados, int orcamento);
// Refusal of a line's typed price and quantity, empty when fine.
QString ConferirLinha(const TLinhaOrcamento& l);
// Stores a line typed in the grid (new when Codigo is 0, its number taken in
// the same write), then the quote's totals; raises with the refusal (a
// cancelled quote takes no line, nor loses one).
void GravarLinha(TDados& dados, int orcamento, TLinhaOrcamento& l);
void ExcluirLinha(TDados& dados, int orcamento, int linha);

// A line typed in the grid starts with one unit at no price.
TLinhaOrcamento LinhaNova();

// The grid's description column searches as it is typed: the letters kept
// (`vletras`) are the typed text in upper case without the characters a
// search never takes, at most 100.
QString LetrasDaBusca(const QString& digitado);
struct TProdutoDaBusca {
    int Codigo = 0;
    QString Descricao, Unidade, Localizacao;
    Decimal QtdAtual, PrVenda;
};
// The active products for the letters: all digits, the product of that code;
// otherwise those whose description contains them (`porParte`) or begins
// with them; by description, at most `limite`.
std::vector<TProdutoDaBusca> ProdutosDaBusca(TDados& dados, const QString& letras, bool porParte, int limite = 100);
// The line takes another product (chosen in the list or typed as a code):
// its description, no grade, the price of the line's quantity; stored.
// Raises "Produto não encontrado!" for a code of no active product.
void TrocarProduto(TDados& dados, int orcamento, TLinhaOrcamento& l, int produto);
// The product's size/colour rows (code, description).
std::vector<std::pair<int, QString>> GradesDoProduto(TDados& dados, int produto);
// The line takes one of its product's grade rows (0: none) and that grade's
// price when it has one; stored.
void TrocarGrade(TDados& dados, int orcamento, TLinhaOrcamento& l, int grade);

// The barcode field: "2*CX12" asks for 2 of what the code finds (a package
// code first, then a barcode). Adds the line and returns its code; raises
// "Produto não encontrado!" when nothing matches.
int LancarItemPorCodigo(TDados& dados, int orcamento, const QString& campo);

// SUBTOTAL := the lines' sum, TOTAL := SUBTOTAL − DESCONTO.
void CalculaTotais(TDados& dados, int orcamento);
// The header discount spread over the lines by their share of SUBTOTAL, the
// rounding remainder to the largest line; all lines in one write. With
// SUBTOTAL 0 every line gets 0.
void RatearDesconto(TDados& dados, int orcamento);

// F2 / F3 checks, in the order the editor asks them; empty when it may go on.
QString ConferirGravacao(const TOrcamento& o);
QString ConferirFinalizacao(TDados& dados, const TOrcamento& o);
// F2: the spread. F3: 'F' (only from 'A') and the spread.
void Salvar(TDados& dados, int orcamento);
void Finalizar(TDados& dados, int orcamento);
// Closing: a quote without lines is deleted (unless only viewed); true when deleted.
bool Fechar(TDados& dados, int orcamento, bool somenteLeitura);

// Status pill: name and colour of a situation letter.
QString NomeDaSituacao(const QString& situacao);
unsigned CorDaSituacao(const QString& situacao);
}  // namespace Orcamento
