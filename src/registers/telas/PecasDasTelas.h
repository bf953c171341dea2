#pragma once
// Pieces the finance screens share: the user's button rights on a screen, a
// captioned field in the kit's box, money typed and shown, and a rule's
// refusal shown the way the rules ask (a warning, or the global error hook).
#include "platform/base/Decimal.h"

#include <QString>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QWidget;
class TDados;
struct TRecusa;

struct TDireitosTela {
    bool Incluir = false, Editar = false, Excluir = false;
};
// The logged user's rights on the screen (permission key, form name); a
// supervisor has them all. A failed read grants nothing.
TDireitosTela DireitosDaTela(TDados& dados, const QString& chave, const QString& form);

// A caption over a control, in the kit's field box, added to the layout.
QWidget* CampoRotulado(QLayout* layout, const QString& legenda, QWidget* controle);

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
