#pragma once
// Pieces the order and quote screens share: a named text field, its box at
// one line's height, money shown the Brazilian way, and an action whose error
// reaches the user in Portuguese, never as a crash.
#include "core/dialogs/Dialogo.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"

#include <QLineEdit>
#include <functional>
#include <QString>
#include <QStringList>
#include <vector>

class QGridLayout;
class QToolButton;
class QPlainTextEdit;
class QStackedWidget;
class TAbasBS;

namespace PecasVendas {
QLineEdit* Campo(QWidget* dono, const char* nome, int maximo = 40);
// The grids of a screen would otherwise squeeze a field to nothing.
QWidget* Caixa(QLineEdit* e);
QString Dinheiro(double v);
QString Dinheiro(const Decimal& v);

// Runs the action; its error is shown ("Erro" and the message); true when it ran through.
template <typename F>
bool Tentar(F&& f) {
    try {
        f();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Erro"), MensagemDaExcecao(e));
    }
    return false;
}

// The editors' pages "Itens" (the item grid) and "Observações" (a memo),
// chosen by the tabs above them; `aoSairDasObservacoes` runs when the notes
// page is left for the items.
struct TPaginasDoEditor {
    TAbasBS* abas = nullptr;
    QStackedWidget* paginas = nullptr;
    QPlainTextEdit* memo = nullptr;
};
TPaginasDoEditor CriarPaginasDoEditor(QWidget* dono, QWidget* itens, const char* nomeDasAbas, const char* nomeDoMemo,
                                      std::function<void()> aoSairDasObservacoes);
// The totals card: each caption over its field, side by side.
QGridLayout* CriarCartaoDeTotais(const QStringList& rotulos, const std::vector<QWidget*>& campos, QWidget* dono);
// The magnifier beside a list's search box: it only puts the focus in the box.
QToolButton* CriarLupa(QWidget* dono, QLineEdit* busca);
}  // namespace PecasVendas
