#include "fiscal/transport/telas/mdfe/LinhasDigitadas.h"

#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

TLinhasDigitadas::TLinhasDigitadas(QWidget* pai, const char* nome, const QString& vazio, const QString& campoInicial)
    : QObject(pai), m_campoInicial(campoInicial) {
    m_grade = new TGradeBS(pai);
    m_grade->setObjectName(QString::fromLatin1(nome));
    m_grade->SetModelo(gmCadastro);
    m_grade->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    m_grade->SetEnterComoTab(true);
    m_grade->SetTextoVazio(vazio);
    m_modelo = new TModeloConsulta(this);
    m_grade->setModel(m_modelo);
    m_grade->installEventFilter(this);
    if (m_grade->CantoIncluir()) m_grade->CantoIncluir()->installEventFilter(this);
    // A cell is stored once its editor has closed (not inside the model's own signal).
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (m_preenchendo) return;
        if (m_porLinha) {
            m_linhaDigitada = i.row();
            return;
        }
        if (Gravar) QTimer::singleShot(0, this, [this, linha = i.row()] {
            if (linha < m_modelo->rowCount()) Gravar(linha);
        });
    });
}

void TLinhasDigitadas::GravarAoSairDaLinha() {
    m_porLinha = true;
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex&, const QModelIndex& antes) {
        if (!m_preenchendo && antes.isValid()) SaiuDaLinha(antes.row());
    });
    // Out of the grid and its cell editor, to somewhere else in this window (a message box is not leaving).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* de, QWidget* para) {
        const auto naGrade = [this](const QWidget* w) { return w && (w == m_grade || m_grade->isAncestorOf(w)); };
        if (naGrade(de) && para && !naGrade(para) && para->window() == m_grade->window()) SaiuDaLinha(m_grade->currentIndex().row());
    });
}

void TLinhasDigitadas::SaiuDaLinha(int linha) {
    // After the cell editor has handed in what it holds; a row only looked at is not stored again.
    QTimer::singleShot(0, this, [this, linha] {
        if (linha < 0 || linha != m_linhaDigitada || linha >= m_modelo->rowCount()) return;
        m_linhaDigitada = -1;
        if (Gravar) Gravar(linha);
    });
}

void TLinhasDigitadas::Mostrar(const std::vector<TColunaDeLista>& colunas, std::vector<QVariantList> linhas) {
    m_preenchendo = true;
    m_linhaDigitada = -1;
    MostrarLinhas(m_grade, m_modelo, colunas, std::move(linhas));
    m_preenchendo = false;
    if (TColunaBS* c = m_grade->ColunaDoCampo(QStringLiteral("CODIGO"))) c->SetVisivel(false);
}

void TLinhasDigitadas::Escrever(int linha, const char* campo, const QVariant& valor) {
    m_preenchendo = true;
    m_modelo->setData(m_modelo->index(linha, ColunaDoCampo(m_modelo, QLatin1String(campo))), valor);
    m_preenchendo = false;
}

QString TLinhasDigitadas::Texto(int linha, const char* campo) const {
    return m_modelo->Valor(linha, ColunaDoCampo(m_modelo, QLatin1String(campo))).toString().trimmed();
}

int TLinhasDigitadas::LinhaNova() const {
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (Texto(r, "CODIGO").isEmpty()) return r;
    return -1;
}

void TLinhasDigitadas::NovaLinha() {
    if (!m_grade->PodeInserir()) return;
    if (const int nova = LinhaNova(); nova >= 0) {
        m_grade->setFocus();
        m_grade->setCurrentIndex(m_modelo->index(nova, ColunaDoCampo(m_modelo, m_campoInicial)));
        return;
    }
    if (!PodeComecar()) return;
    m_grade->Inserir();
}

bool TLinhasDigitadas::Desistir() {
    if (LinhaNova() < 0) return false;
    if (Recarregar) Recarregar();
    return true;
}

void TLinhasDigitadas::ExcluirAtual() {
    const int linha = m_grade->currentIndex().row();
    if (linha < 0 || !m_grade->PodeInserir()) return;
    if (linha == LinhaNova()) {
        if (Recarregar) Recarregar();
        return;
    }
    if (Excluir) Excluir(linha);
}

bool TLinhasDigitadas::TemFoco() const {
    const QWidget* f = QApplication::focusWidget();
    return m_grade->hasFocus() || (f && m_grade->isAncestorOf(f));
}

void TLinhasDigitadas::SetAberto(bool aberto) {
    m_grade->SetSomenteLeitura(!aberto);
    m_grade->SetInclusao(aberto);
}

bool TLinhasDigitadas::eventFilter(QObject* o, QEvent* e) {
    if (o == m_grade->CantoIncluir() && e->type() == QEvent::MouseButtonPress) {
        NovaLinha();
        return true;
    }
    if (o != m_grade || e->type() != QEvent::KeyPress || m_grade->Editando()) return QObject::eventFilter(o, e);
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    const int linha = m_grade->currentIndex().row();
    const bool ultima = linha < 0 || linha == m_modelo->rowCount() - 1;
    if (tecla == Qt::Key_Insert || (tecla == Qt::Key_Down && ultima && LinhaNova() < 0)) {
        NovaLinha();
        return true;
    }
    return QObject::eventFilter(o, e);
}

TLinhasDigitadas* LinhasComFoco(std::initializer_list<TLinhasDigitadas*> grades) {
    for (TLinhasDigitadas* g : grades)
        if (g && g->TemFoco()) return g;
    return nullptr;
}
