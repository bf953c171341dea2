#pragma once
// The lists' search by a clicked column: a click on a grid title makes that
// column the one the search box looks in and the list is ordered by (the
// same title again while ascending: descending), empties the box without a
// load, says the column in the box's hint and shows the title bold in blue.
// In the box Up and Down move the list, and a number or total column takes
// only the characters such a search reads.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;
class TGradeBS;

class TBuscaPorColuna : public QObject {
    Q_OBJECT
public:
    enum TTipo { Texto, Numero, Valor };   // Valor: digits and the comma
    struct TColuna {
        QString Campo;
        QString Dica;            // the box's hint while this column is chosen
        TTipo Tipo = Texto;
        bool FocoNaData = false; // searched by the period: the start date takes the focus
    };
    TBuscaPorColuna(TGradeBS* grade, QLineEdit* busca, QWidget* dataInicial, std::vector<TColuna> colunas,
                    std::function<void()> carregar, QObject* dono);
    int Indice() const { return m_indice; }
    const QString& Campo() const { return m_colunas[m_indice].Campo; }
    bool Descendente() const { return m_descendente; }
    void Clicar(int coluna);
    // A column already chosen, ascending, before any click (its next click
    // turns it descending); without it the first click is ascending.
    void PartirDe(int coluna) {
        m_indice = coluna;
        m_clicou = true;
    }
    // After a load that rebuilt the grid's columns: the chosen one marked again.
    void MarcarOrdem();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TGradeBS* m_grade;
    QLineEdit* m_busca;
    QWidget* m_dataInicial;
    std::vector<TColuna> m_colunas;
    std::function<void()> m_carregar;
    int m_indice = 0;
    bool m_descendente = false, m_clicou = false;
};
