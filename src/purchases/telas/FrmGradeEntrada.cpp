#include "purchases/telas/FrmGradeEntrada.h"

#include "purchases/telas/ModeloLinhas.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TFrmGradeEntrada::TFrmGradeEntrada(const QList<TGradeDoProduto>& grades, QWidget* dono) : QDialog(dono), m_grades(grades) {
    setObjectName(QStringLiteral("FrmGradeEntrada"));
    setWindowTitle(QStringLiteral("Grade do Produto"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(520, 420);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(), QStringLiteral("Escolha a grade (tamanho ou cor) deste item: Enter ou duplo clique.")));
    m_modelo = new TModeloLinhas({{QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição")}, {QStringLiteral("PRECO"), QString::fromUtf8("Preço"), 2}},
                                 this);
    QList<TLinha> linhas;
    for (const TGradeDoProduto& g : grades)
        linhas << TLinha{{QStringLiteral("CODIGO"), g.Codigo}, {QStringLiteral("DESCRICAO"), g.Descricao}, {QStringLiteral("PRECO"), LinhaDoBanco::V(g.Preco)}};
    m_modelo->Carregar(linhas);
    grade = Nomeado(new TGradeBS(this), "DBGridEh1");
    grade->setModel(m_modelo);
    if (!linhas.isEmpty()) grade->setCurrentIndex(m_modelo->index(0, 0));
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Escolher(); });
    caixa->addWidget(grade, 1);
}

void TFrmGradeEntrada::Escolher() {
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= m_grades.size()) return;
    idGrade = m_grades[i.row()].Codigo;
    accept();
}

void TFrmGradeEntrada::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Escolher();
    if (e->key() == Qt::Key_Escape) {
        idGrade = 0;
        return reject();
    }
    QDialog::keyPressEvent(e);
}

int TFrmGradeEntrada::EscolherGrade(TDados& dados, int produto, QWidget* dono) {
    const QList<TGradeDoProduto> grades = CadastroDaNota::GradesParaEscolher(dados, produto);
    if (grades.isEmpty()) return 0;
    TFrmGradeEntrada janela(grades, dono);
    janela.exec();
    return janela.idGrade;
}
