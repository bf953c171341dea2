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
void PrepararGradeDeLista(TGradeBS* grade, TModeloConsulta* modelo, const QStringList& titulos, std::initializer_list<int> larguras);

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
