#include "pos/telas/FrmEscolhaGrade.h"

#include "pos/telas/KitPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Veu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
constexpr TCor kFaixa = 0x2C5AA0;
}

TFrmEscolhaGrade::TFrmEscolhaGrade(TDados& dados, int produto, const QString& qtdDoCaixa, TAoDestacar aoDestacar,
                                   QWidget* dono)
    : QDialog(dono), m_qtd(qtdDoCaixa), m_aoDestacar(std::move(aoDestacar)) {
    setObjectName(QStringLiteral("frmEscolhaGrade"));
    setModal(true);
    setWindowFlag(Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("TFrmEscolhaGrade { background: #F4F6F9; }"));
    setFont(FonteDoTexto(12));
    m_linhas = CarregarVariacoes(dados, produto);
    const QFontMetrics fm(FonteDoTexto(14, true));
    const TLayoutGrade layout = MontarLayoutGrade(m_linhas, [&fm](const QString& t) { return fm.horizontalAdvance(t); });
    setWindowTitle(layout.Titulo);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(MontarFaixa(layout));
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
    Grade->setVisible(layout.Variacoes > 0);
    auto* cartao = new QVBoxLayout;
    cartao->setContentsMargins(24, 24, 24, 24);
    cartao->addWidget(Grade, 1);
    if (layout.Variacoes == 0) {
        auto* vazio = new QLabel(layout.MensagemVazia, this);
        vazio->setObjectName(QStringLiteral("FVazio"));
        vazio->setAlignment(Qt::AlignCenter);
        vazio->setWordWrap(true);
        vazio->setFont(FonteDoTexto(14));
        vazio->setStyleSheet(QStringLiteral("color: #6C757D;"));
        cartao->addWidget(vazio, 1);
    }
    v->addLayout(cartao, 1);
    v->addWidget(MontarRodape(layout));
    connect(Grade, &QAbstractItemView::doubleClicked, this, &TFrmEscolhaGrade::Confirmar);
    // The cursor sits on a shown column, so the arrows move it from the start.
    if (Modelo->rowCount() > 0) Grade->setCurrentIndex(Modelo->index(0, qMax(0, Grade->PrimeiraColunaVisivel())));
    connect(Grade->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AtualizarPreco(); });
    AtualizarPreco();
    QScreen* tela = dono && dono->screen() ? dono->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1366, 728);
    resize(780, AlturaJanelaGrade(layout.Variacoes, 0, area.height()));
    move(area.center() - rect().center());
    InstalarFocoSublinhado(this);
    Escolha.Aberta(produto, layout);
    if (Grade->isVisible()) Grade->setFocus();
    else FBtCancelar->setFocus();
}

TFrmEscolhaGrade::~TFrmEscolhaGrade() { ClarearFundo(m_veu); }

QWidget* TFrmEscolhaGrade::MontarFaixa(const TLayoutGrade& layout) {
    auto* faixa = new QFrame(this);
    faixa->setObjectName(QStringLiteral("FFaixa"));
    faixa->setFixedHeight(56);
    faixa->setStyleSheet(QStringLiteral("QFrame#FFaixa { background: %1; border-bottom: 1px solid %2; }")
                             .arg(CssCor(kFaixa), CssCor(AjustarTomDaCor(kFaixa, 25))));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(54, 6, 14, 6);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(0);
    auto* titulo = new QLabel(layout.Titulo, faixa);
    titulo->setObjectName(QStringLiteral("FTitulo"));
    titulo->setFont(FonteDoTexto(17, true));
    titulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* sub = new QLabel(layout.Subtitulo, faixa);
    sub->setObjectName(QStringLiteral("FSub"));
    sub->setFont(FonteDoTexto(12));
    sub->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(AjustarTomDaCor(kFaixa, -72))));
    textos->addWidget(titulo);
    textos->addWidget(sub);
    h->addLayout(textos, 1);
    FBtFechar = new TBotaoIcone(faixa);
    FBtFechar->setObjectName(QStringLiteral("FBtFechar"));
    FBtFechar->SetCorFundo(kFaixa);
    FBtFechar->setToolTip(QString::fromUtf8("Sair sem escolher variação (ESC)"));
    FBtFechar->setFixedSize(32, 32);
    FBtFechar->setFocusPolicy(Qt::NoFocus);
    connect(FBtFechar, &TBotaoIcone::clicked, this, &TFrmEscolhaGrade::Sair);
    h->addWidget(FBtFechar, 0, Qt::AlignTop);
    return faixa;
}

QWidget* TFrmEscolhaGrade::MontarRodape(const TLayoutGrade& layout) {
    auto* rodape = new TRodapeBS(this);
    rodape->setObjectName(QStringLiteral("FRodape"));
    rodape->setFixedHeight(64);
    auto* dica = new QLabel(QString::fromUtf8("Setas para navegar  ·  duplo clique também seleciona"), rodape);
    dica->setFont(FonteDoTexto(12));
    dica->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    dica->setGeometry(12, 27, 420, 18);
    FBtEscolher = BotaoRodape(rodape, QStringLiteral("FBtEscolher"), QStringLiteral("Enter"), 100, fnGravar,
                              QString::fromUtf8("Lança a variação da linha em destaque"), QStringLiteral("Selecionar"));
    FBtCancelar = BotaoRodape(rodape, QStringLiteral("FBtCancelar"), QStringLiteral("ESC"), 101, fnSair,
                              QString::fromUtf8("Sai sem escolher variação"), QStringLiteral("Cancelar"));
    FBtCancelar->SetTom(tmCheio);
    FBtEscolher->setEnabled(layout.PodeSelecionar);
    connect(FBtEscolher, &TBotaoBS::clicked, this, &TFrmEscolhaGrade::Confirmar);
    connect(FBtCancelar, &TBotaoBS::clicked, this, &TFrmEscolhaGrade::Sair);
    rodape->Arrumar();
    return rodape;
}

void TFrmEscolhaGrade::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_veu && parentWidget()) m_veu = EscurecerForm(parentWidget()->window());
}

void TFrmEscolhaGrade::hideEvent(QHideEvent* e) {
    ClarearFundo(m_veu);
    QDialog::hideEvent(e);
}

void TFrmEscolhaGrade::Sair() {
    Escolha.Sair();
    reject();
}

void TFrmEscolhaGrade::AtualizarPreco() {
    const QModelIndex i = Grade->currentIndex();
    if (!i.isValid() || i.row() >= m_linhas.size() || !m_aoDestacar) return;
    m_aoDestacar(PrecoDaVariacao(m_linhas[i.row()].Preco, m_qtd));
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
    if (e->key() == Qt::Key_Escape) return Sair();
    QDialog::keyPressEvent(e);
}

int TFrmEscolhaGrade::Escolher(TDados& dados, int produto, const QString& qtdDoCaixa, TAoDestacar aoDestacar,
                               QWidget* dono) {
    TFrmEscolhaGrade janela(dados, produto, qtdDoCaixa, std::move(aoDestacar), dono);
    janela.exec();
    return janela.Escolha.idGrade;
}
