#pragma once
// The list page of a register window: the "F6 | Localizar <<field>>" line,
// the search field (Up and Down move the list's row), the read-only list
// ordered by a click on its first two titles (the same one again turns the
// order) and the footer "F2 · Novo", "F3 · Alterar", "ESC · Sair". The window
// fills the list and answers the buttons.
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class TBotaoBS;
class TConsulta;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TPaginaDeLista : public QWidget {
    Q_OBJECT
public:
    // `tituloDoCodigo`: how the code is called ("Código"); `dicaNovo`,
    // `dicaAlterar`: the hints of the two buttons; `busca`: the longest text
    // searched; `maiusculas`: the search is typed in upper case.
    TPaginaDeLista(QWidget* pai, const QString& tituloDoCodigo, const QString& dicaNovo, const QString& dicaAlterar, int busca,
                   bool maiusculas);

    QLabel* lblLoc = nullptr;
    QLineEdit* edtLoc = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* modelo = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr;

    // What the window does: list again (the search or the order changed),
    // open a new record, open the record of the row, close.
    std::function<void()> AoListar, AoNovo, AoAlterar, AoSair;
    // Whether the search takes digits only now (ordered by a numeric code).
    std::function<bool()> BuscaSoDeDigitos;

    // A strip of the window's own between the search and the list.
    void InserirAntesDaLista(QWidget* w);
    // The buttons the logged user's rights allow.
    void AplicarDireitos(bool incluir, bool editar);
    // Loads the logged user's rights on the window's screen (menu item
    // `chave`, form `tela`) and shows "F2 · Novo" and "F3 · Alterar" by them;
    // rights that cannot be read hide both (logged under `area`).
    void CarregarDireitos(TDados& dados, const QString& chave, const QString& tela, const QString& area);
    bool PodeIncluir() const;
    bool PodeEditar() const;
    bool PorCodigo() const { return m_porCodigo; }
    bool Decrescente() const { return m_decrescente; }
    // Orders by the code (or the description): the same order again turns
    // it; the search is emptied and the list read again.
    void Ordenar(bool porCodigo);
    // Shows the rows with the titles and widths of the first columns, the
    // ordered one marked ">>", on the row of `codigo` (else the first).
    void Mostrar(TConsulta& q, const QStringList& titulos, const QList<int>& larguras, const QString& codigo);
    // The code (first column) of the current row; invalid when none.
    QVariant CodigoAtual() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QVBoxLayout* m_corpo = nullptr;
    QString m_tituloDoCodigo;
    bool m_porCodigo = true, m_decrescente = false;
};
