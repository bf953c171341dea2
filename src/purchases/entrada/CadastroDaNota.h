#pragma once
// Products registered from the supplier's note and kept tidy: the groups the
// unlinked lines lack, "Cad. Todos" (every unlinked line registered without
// the register window, or linked to the product that already exists), the
// packaging vocabulary of the description cleaner, the supplier's package
// marker taken out of the descriptions, the grade of a linked product, and the
// unit of the products created in the note aligned at finalisation.
#include "catalog/CadastroProduto.h"
#include "purchases/entrada/LinhaDoBanco.h"

#include <QList>
#include <QStringList>
#include <functional>

class TDados;

// The answer to "Produto já cadastrado" while registering all lines.
enum class TEscolhaExistente { CadastrarNovos, DecidirItemAItem, VincularTodos };

struct TPerguntasDoCadastro {
    // Asked at the first line whose product exists, and again while the answer is item by item.
    std::function<TEscolhaExistente()> QuandoJaExiste;
    // Item by item: link this line (its DESCRICAO_LOCAL) to the product that exists?
    std::function<bool(const QString& descricao)> VincularEste;
    // A product the register's rules refuse (a brand it requires, say) is
    // handed to the register window to be completed: the saved code, 0 to stop.
    std::function<int(const TProdutoEmEdicao& proposto)> CompletarNoCadastro;
};

struct TResumoCadastro {
    int Cadastrados = 0, Vinculados = 0, SemPreco = 0, SemGrupo = 0;
    QStringList Lista;    // lines registered without price or left without group
    QList<int> Criados;   // products registered
    bool Parou = false;   // the register refused a product: the later lines were not walked
};

struct TSugestaoDescricao {
    int Linha = 0, Produto = 0;
    QString Antes, Depois;
    bool JaCadastrado = false;  // linked to a product that existed before this note
};

struct TGradeDoProduto {
    int Codigo = 0;
    QString Descricao;
    Decimal Preco;
};

namespace CadastroDaNota {
// The active EMBALAGEM_TERMO words handed to the description cleaner ('P'
// product packaging, kept; the others transport packaging, removed); the
// built-in lists when no transport word is active or the table cannot be read.
void CarregarVocabularioEmbalagem(TDados& dados);

// Unlinked lines without group get the supplier's last group for the code,
// else the group of the newest product with the same NCM. Gives how many;
// `restantes` the unlinked lines still without group.
int ResolverGruposFaltantes(TDados& dados, int* restantes);
int AplicarGrupoEmTodosSemGrupo(TDados& dados, int grupo);
QString DescricaoDoGrupo(TDados& dados, int grupo);
bool EmpresaTemLucroPadrao(TDados& dados);

// Every unlinked line, in order: linked to the product its barcode or
// description names (as the questions decide) or registered by the
// register's own rules; a line without group is listed and skipped. Each
// line is its own write; a product the register refuses and the operator
// does not complete stops the walk, the earlier lines kept.
TResumoCadastro CadastrarTodos(TDados& dados, const TPerguntasDoCadastro& perguntas);

// Lines sold by unit whose description still carries the supplier's package
// marker: unlinked, linked to a product created in this note, or still named
// word by word as the supplier sent it.
QList<TSugestaoDescricao> SugestoesDeDescricao(TDados& dados, const QList<int>& criados);
QStringList ListaDasSugestoes(const QList<TSugestaoDescricao>& sugestoes);
// The new descriptions written in the lines and their products, in one write.
void AjustarDescricoes(TDados& dados, const QList<TSugestaoDescricao>& sugestoes, bool segundaRodada);

// Products created in this note take the unit their line ends with; gives how many changed.
int AlinharUnidadeDosProdutosCriados(TDados& dados, const QList<int>& criados);

// The product's grade rows by description; empty when the product has no grade
// or the company does not keep grades up to date in purchases.
QList<TGradeDoProduto> GradesParaEscolher(TDados& dados, int produto);
void DefinirGradeDaLinha(TDados& dados, int linha, int grade);
}  // namespace CadastroDaNota
