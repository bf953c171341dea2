#include "pos/telas/FrmEscolhaGrade.h"

#include "pos/telas/KitPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Painel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TFrmEscolhaGrade::TFrmEscolhaGrade(TDados& dados, int produto, const QString& qtdDoCaixa, QWidget* dono)
    : QDialog(dono), m_qtd(qtdDoCaixa) {
    setObjectName(QStringLiteral("frmEscolhaGrade"));
    setModal(true);
    m_linhas = CarregarVariacoes(dados, produto);
    const QFontMetrics fm(FonteDoTexto(14, true));
    const TLayoutGrade layout = MontarLayoutGrade(m_linhas, [&fm](const QString& t) { return fm.horizontalAdvance(t); });
    setWindowTitle(layout.Titulo);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 12);
    v->addWidget(CriarCabecalho(this, layout.Titulo, layout.Subtitulo));
    Modelo = new TModeloConsulta(this);
    std::vector<QVariantList> linhas;
    for (const TVariacaoGrade& l : m_linhas)
        linhas.push_back({l.Codigo, l.Descricao, l.Tamanho, l.Cor, l.Qtd ? QVariant::fromValue(*l.Qtd) : QVariant(),
                          QVariant::fromValue(l.Preco)});
    Modelo->Definir({"CODIGO", "DESCRICAO", "TAMANHO", "COR", "QTD", "PRECO"},
                    {TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Decimal,
                     TTipoCampo::Decimal},
                    std::move(linhas));
    Grade = new TGradeBS(this);
    Grade->setObjectName(QStringLiteral("gradeVariacoes"));
    Grade->setModel(Modelo);
    Grade->SetSomenteLeitura(true);
    Grade->SetAlturaLinha(34);
    Grade->SetTextoVazio(layout.MensagemVazia);
    Grade->setItemDelegate(CriarDesenhoDaGradePDV(Grade));
    const QStringList titulos = {QString::fromUtf8("Código"), QString::fromUtf8("Variação"), "Tamanho", "Cor", "Estoque",
                                 QString::fromUtf8("Preço")};
    const QList<bool> visiveis = {false, layout.ColunaVariacao, layout.ColunaTamanho, layout.ColunaCor, layout.ColunaEstoque, true};
    const QList<int> larguras = {60, 240, layout.LarguraTamanho, 160, layout.LarguraEstoque, layout.LarguraPreco};
    for (int i = 0; i < Grade->QtdColunas(); ++i) {
        Grade->Coluna(i)->SetTitulo(titulos[i]);
        Grade->Coluna(i)->SetVisivel(visiveis[i]);
        Grade->Coluna(i)->SetLargura(larguras[i]);
    }
    v->addWidget(Grade, 1);
    rotPreco = new QLabel(this);
    rotPreco->setObjectName(QStringLiteral("rotPrecoGrade"));
    rotPreco->setFont(FonteDoTexto(16, true));
    rotPreco->setContentsMargins(16, 0, 16, 0);
    v->addWidget(rotPreco);
    connect(Grade, &QAbstractItemView::doubleClicked, this, &TFrmEscolhaGrade::Confirmar);
    if (Modelo->rowCount() > 0) Grade->setCurrentIndex(Modelo->index(0, 1));
    connect(Grade->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AtualizarPreco(); });
    AtualizarPreco();
    resize(720, AlturaJanelaGrade(layout.Variacoes, 34, 900));
    Escolha.Aberta(produto, layout);
}

void TFrmEscolhaGrade::AtualizarPreco() {
    const QModelIndex i = Grade->currentIndex();
    if (!i.isValid() || i.row() >= m_linhas.size()) {
        rotPreco->clear();
        return;
    }
    const TPrecoDaVariacao p = PrecoDaVariacao(m_linhas[i.row()].Preco, m_qtd);
    rotPreco->setText(QStringLiteral("R$ %1  ·  total R$ %2").arg(p.Preco, p.Total));
}

void TFrmEscolhaGrade::Confirmar() {
    const QModelIndex i = Grade->currentIndex();
    Escolha.Escolher(i.isValid() && i.row() < m_linhas.size() ? &m_linhas[i.row()] : nullptr);
    if (Escolha.idGrade > 0) accept();
}

void TFrmEscolhaGrade::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Confirmar();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Escolha.Sair();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

int TFrmEscolhaGrade::Escolher(TDados& dados, int produto, const QString& qtdDoCaixa, QWidget* dono) {
    TFrmEscolhaGrade janela(dados, produto, qtdDoCaixa, dono);
    janela.exec();
    return janela.Escolha.idGrade;
}
