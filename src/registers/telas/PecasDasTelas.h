#pragma once
// Pieces the finance screens share: the user's button rights on a screen, a
// captioned field in the kit's box, money typed and shown, and a rule's
// refusal shown the way the rules ask (a warning, or the global error hook).
#include "platform/base/Decimal.h"

#include <QString>

class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLayout;
class QLineEdit;
class QWidget;
class TDados;
class TGradeBS;
class TModeloConsulta;
struct TRecusa;

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

template <class T>
T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

struct TDireitosTela {
    bool Incluir = false, Editar = false, Excluir = false;
};
// The logged user's rights on the screen (permission key, form name); a
// supervisor has them all. A failed read grants nothing.
TDireitosTela DireitosDaTela(TDados& dados, const QString& chave, const QString& form);

// A caption over a control, in the kit's field box, added to the layout.
QWidget* CampoRotulado(QLayout* layout, const QString& legenda, QWidget* controle);
// The same, as a cell of a form's grid (spanning `colunas` columns).
void CampoNaGrade(QGridLayout* grade, int linha, int coluna, const QString& legenda, QWidget* controle, int colunas = 1);

// A read-only list grid over the model: titles, widths (0 shares the spare
// width), no "+" corner, sorted only by the screen.
void PrepararGradeDeLista(TGradeBS* grade, TModeloConsulta* modelo, const QStringList& titulos, const std::vector<int>& larguras);

// The keys of a one-record form: F5 saves, Esc leaves, Enter moves to the
// next control. True when the key was one of them.
bool TeclaDoFormulario(QWidget* formulario, QKeyEvent* e, const std::function<void()>& gravar,
                       const std::function<void()>& sair);

// Money as typed ("1.234,56" or "1234,56"): 0 when empty or unreadable.
Decimal ValorDoCampo(const QLineEdit* campo);
void MostrarValor(QLineEdit* campo, const Decimal& valor);
// Only digits, the point and the comma can be typed.
void AceitarSoValor(QLineEdit* campo);

// Shows a refusal: the global error hook for errors, else a warning.
void MostrarRecusa(const TRecusa& recusa);

// The code behind the chosen item of a picker filled with codes as item data (0 none).
int CodigoEscolhido(const QComboBox* lista);
void EscolherCodigo(QComboBox* lista, int codigo);

class QDateEdit;
class QHBoxLayout;
// A small caption of a list's filter or footer line.
QLabel* RotuloDeLista(QWidget* pai, const QString& texto, const char* nome = nullptr, bool negrito = false);
// "TITULO |" and its value in a footer line; the value's label.
QLabel* ValorNoRodape(QHBoxLayout* linha, QWidget* pai, const QString& titulo, const char* nome);
// The search column's title bold and blue (#0D6EFD), the others plain dark
// (`todasEmNegrito`: every title bold), redrawn at once.
void DestacarColunaDaBusca(TGradeBS* grade, int escolhida, bool todasEmNegrito = false);
// The keys of a back-office list: F2 new, F3 alter, F4 print, F5 refresh, F6
// the search box, Esc closes, Enter moves to the next control. True when the
// key was one of them.
struct TTeclasDaLista {
    std::function<void()> Novo, Alterar, Imprimir, Atualizar;
    QWidget* Busca = nullptr;
};
bool TeclaDaLista(QWidget* lista, QKeyEvent* e, const TTeclasDaLista& teclas);
// Up and down in a search box move the list's current row; true when the
// key was one of them.
bool SetaMoveNaGrade(QKeyEvent* tecla, TGradeBS* grade, int coluna);
// A date box of the finance screens: calendar and "dd/MM/yyyy".
void PrepararData(QDateEdit* data);
// What is typed goes in upper case.
void EmMaiusculas(QLineEdit* campo);
// Asks the postal-code service for `cep` and reads the first address; its
// failure ("Falha") and an empty answer ("Nada encontrado") are shown, and
// nothing comes back then.
struct TEnderecoPreenchido;
struct TEnderecoCep;
std::optional<TEnderecoPreenchido> EnderecoPeloCep(TDados& dados, const std::function<QList<TEnderecoCep>(const QString&)>& consultar,
                                                   const QString& cep, bool pelaTabela);
// The cities of a state (IBGE code as item data), keeping the chosen one.
void EncherCidades(QComboBox* lista, TDados& dados, const QString& uf);
// The 27 state codes, "AC" to "TO" in alphabetical order.
const QStringList& UfsDoBrasil();
// An address found by its postal code into the form's street, district, state
// and city (the state's cities are loaded by the state box's own signal).
void MostrarEndereco(const TEnderecoPreenchido& endereco, QLineEdit* rua, QLineEdit* bairro, QComboBox* uf, QComboBox* cidade);
// Makes the row whose `coluna` holds `codigo` the list's current one (none: as it was).
void PosicionarNaGrade(TGradeBS* grade, TModeloConsulta* modelo, int coluna, int codigo);

// The print panel of a list ("Impressão | Carnê"): a card laid over the
// window with its title, an optional control above the buttons and
// "Visualizar", "Bobina" and "Sair" (which hides it); made hidden.
// `MostrarPainelNoCentro` shows it centred over its window.
QWidget* PainelDeImpressao(QWidget* janela, const QString& titulo, const char* nome, const std::function<void()>& visualizar,
                           const std::function<void()>& bobina, QWidget* extra = nullptr);
void MostrarPainelNoCentro(QWidget* painel);
