/*
 * Lets the operator pick one grade of a product and leaves the choice in idGrade and Preco. The
 * caller fills the list with AbreGrade before running the dialog, and reads the two fields after
 * it is accepted. A double click and Enter both go through Escolher, which uses the row number as
 * an index into m_grades, so the model's rows must keep that list's order.
 */
#include "services/telas/FrmGradeOS.h"

#include "registers/Moeda.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Painel.h"

#include <QKeyEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

TFrmGradeOS::TFrmGradeOS(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("FrmGradeOS"));
    setWindowTitle(QStringLiteral("Grade de Produto"));
    setModal(true);
    setFixedSize(560, 380);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 12);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Grade de Produto"),
                                    QString::fromUtf8("Escolha a grade do produto para o item da ordem de serviço.")));
    m_modelo = new QStandardItemModel(0, 3, this);
    m_modelo->setHorizontalHeaderLabels({QString::fromUtf8("Descrição"), QStringLiteral("Qtd."), QString::fromUtf8("Preço")});
    dgGrade = new TGradeBS(this);
    dgGrade->setObjectName(QStringLiteral("dgGrade"));
    dgGrade->SetSomenteLeitura(true);
    dgGrade->SetBotaoIncluir(false);
    dgGrade->SetTextoVazio(QStringLiteral("Nenhuma grade neste produto"));
    dgGrade->setModel(m_modelo);
    connect(dgGrade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Escolher(i.row()); });
    auto* margem = new QVBoxLayout;
    margem->setContentsMargins(12, 0, 12, 0);
    margem->addWidget(dgGrade);
    caixa->addLayout(margem, 1);
}

// Replaces whatever list was shown before, then highlights the first grade and gives the grid the
// focus, so that Enter can choose at once.
void TFrmGradeOS::AbreGrade(TDados& dados, int produto) {
    m_grades = GradesDaLinhaOS(dados, produto);
    m_modelo->setRowCount(0);
    for (const TGradeDaLinhaOS& g : m_grades) {
        // The quantity is rounded to two places for display only; m_grades keeps the value as it
        // was read.
        QList<QStandardItem*> itens{new QStandardItem(g.Descricao), new QStandardItem(MoedaComMilhar(g.Qtd.Arredondado(2))),
                                    new QStandardItem(MoedaComMilhar(g.Preco))};
        for (int c = 1; c < 3; ++c) itens[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modelo->appendRow(itens);
    }
    dgGrade->Coluna(0)->SetLargura(320);
    if (!m_grades.isEmpty()) dgGrade->setCurrentIndex(m_modelo->index(0, 0));
    dgGrade->setFocus();
}

// A row outside the list, such as the -1 of an empty grid, is ignored and the dialog stays open.
// The two results are set before accept, so they are ready when exec returns to the caller.
void TFrmGradeOS::Escolher(int linha) {
    if (linha < 0 || linha >= m_grades.size()) return;
    idGrade = m_grades[linha].Codigo;
    Preco = m_grades[linha].Preco;
    accept();
}

void TFrmGradeOS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Escolher(dgGrade->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(e);  // Esc leaves with no choice
}
