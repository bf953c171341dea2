#pragma once
// Rows typed in a kit grid, each stored as its cells are left (or, where the
// window says so, when the row is left): Insert, Down
// on the last row or the "+" corner opens a row at the end (one at a time),
// Esc gives up the row not stored yet, CTRL + Delete (or Delete, where the
// window says so) removes the current row. What storing, removing and
// showing again mean is the window's: it hands them in.
#include <QObject>
#include <QVariant>
#include <functional>
#include <vector>

class QKeyEvent;
class TGradeBS;
class TModeloConsulta;
struct TColunaDeLista;

class TLinhasDigitadas : public QObject {
    Q_OBJECT
public:
    // `campoInicial`: the cell a new row opens on. The grid is made here, child of `pai`.
    TLinhasDigitadas(QWidget* pai, const char* nome, const QString& vazio, const QString& campoInicial);
    TGradeBS* Grade() const { return m_grade; }
    TModeloConsulta* Modelo() const { return m_modelo; }

    // A row may be opened (a refusal is said by the window).
    std::function<bool()> PodeComecar = [] { return true; };
    // A cell of `linha` was left with a new value (after its editor has closed); with GravarAoSairDaLinha, the
    // row `linha` was left (another row, or the focus out of the grid) with something typed in it.
    std::function<void(int linha)> Gravar;
    // The stored row `linha` is to be removed.
    std::function<void(int linha)> Excluir;
    // Everything shown again from what is stored (gives up the row not stored yet).
    std::function<void()> Recarregar;

    // Shows `linhas` without taking them for typing.
    void Mostrar(const std::vector<TColunaDeLista>& colunas, std::vector<QVariantList> linhas);
    // Writes into a cell without taking it for typing (what the rules stored).
    void Escrever(int linha, const char* campo, const QVariant& valor);
    QString Texto(int linha, const char* campo) const;
    int Codigo(int linha) const { return Texto(linha, "CODIGO").toInt(); }
    // The row not stored yet (-1 none): the one without CODIGO.
    int LinhaNova() const;
    void NovaLinha();
    // Esc: gives up the row not stored yet; false when there is none.
    bool Desistir();
    // Removes the current row (a new one is given up).
    void ExcluirAtual();
    // The focus is in the grid or its cell editor.
    bool TemFoco() const;
    void SetAberto(bool aberto);
    // Rows whose cells only make sense together: a row is stored when it is left, not cell by cell.
    void GravarAoSairDaLinha();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TGradeBS* m_grade = nullptr;
    TModeloConsulta* m_modelo = nullptr;
    QString m_campoInicial;
    void SaiuDaLinha(int linha);
    bool m_preenchendo = false;
    bool m_porLinha = false;
    int m_linhaDigitada = -1;   // the row typed in since it was stored or shown
};

// The grid among `grades` that has the focus (nullptr none).
TLinhasDigitadas* LinhasComFoco(std::initializer_list<TLinhasDigitadas*> grades);
