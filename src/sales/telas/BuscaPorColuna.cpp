#include "sales/telas/BuscaPorColuna.h"

#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

TBuscaPorColuna::TBuscaPorColuna(TGradeBS* grade, QLineEdit* busca, QWidget* dataInicial, std::vector<TColuna> colunas,
                                 std::function<void()> carregar, QObject* dono)
    : QObject(dono), m_grade(grade), m_busca(busca), m_dataInicial(dataInicial), m_colunas(std::move(colunas)),
      m_carregar(std::move(carregar)) {
    m_grade->SetDestacarOrdenada(true);
    m_grade->SetSoAOrdenadaEmNegrito(true);
    m_grade->horizontalHeader()->setSortIndicatorShown(true);
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TBuscaPorColuna::Clicar);
    m_busca->installEventFilter(this);
}

void TBuscaPorColuna::Clicar(int coluna) {
    if (coluna < 0 || coluna >= static_cast<int>(m_colunas.size())) return;
    {
        const QSignalBlocker semCarga(m_busca);
        m_busca->clear();
    }
    // Before the first click nothing is chosen: the first click is ascending.
    m_descendente = m_clicou && coluna == m_indice && !m_descendente;
    m_clicou = true;
    m_indice = coluna;
    const TColuna& c = m_colunas[m_indice];
    m_busca->setPlaceholderText(c.Dica);
    m_busca->setToolTip(c.Dica);
    if (c.FocoNaData && m_dataInicial) m_dataInicial->setFocus();
    else m_busca->setFocus();
    m_carregar();
}

void TBuscaPorColuna::MarcarOrdem() {
    m_grade->horizontalHeader()->setSortIndicator(m_indice, m_descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool TBuscaPorColuna::eventFilter(QObject* o, QEvent* e) {
    if (o != m_busca || e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (m_grade->model() && SetaMoveNaGrade(k, m_grade, 0)) return true;
    const TTipo tipo = m_colunas[m_indice].Tipo;
    const QString t = k->text();
    if (tipo != Texto && !t.isEmpty() && t[0].isPrint()) {
        const bool aceita = (t[0] >= '0' && t[0] <= '9') || (tipo == Valor && t[0] == ',');
        if (!aceita) return true;
    }
    return QObject::eventFilter(o, e);
}
