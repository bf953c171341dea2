#include "sales/telas/FrmTrocaPDV.h"

#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "sales/devolucao/TrocaPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmTrocaPDV::TfrmTrocaPDV(TDados& dados, std::function<void(int)> aoEscolher, QWidget* dono)
    : QDialog(dono), d(dados), m_aoEscolher(std::move(aoEscolher)) {
    setObjectName(QStringLiteral("frmTrocaPDV"));
    setWindowTitle(QStringLiteral("Troca"));
    resize(1100, 640);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Troca"),
                                QString::fromUtf8("Localize o produto que entra na troca e veja o histórico de vendas dele.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 6, 24, 6);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QString::fromUtf8("F12  Código | Código de Barras | Descrição | Referência"), this));
    edtProdutoP = new QLineEdit(this);
    edtProdutoP->setObjectName(QStringLiteral("edtProdutoP"));
    edtProdutoP->setMaxLength(40);
    busca->addWidget(EnvolverEmCaixa(edtProdutoP), 1);
    busca->addWidget(new QLabel(QStringLiteral("Data"), this));
    cpDataInicial = new TCampoData(this);
    cpDataInicial->setMinimumSize(150, 42);
    busca->addWidget(cpDataInicial);
    busca->addWidget(new QLabel(QString::fromUtf8("Até"), this));
    cpDataFinal = new TCampoData(this);
    cpDataFinal->setMinimumSize(150, 42);
    busca->addWidget(cpDataFinal);
    const QDate hoje = Relogio::Agora().date();
    cpDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    cpDataFinal->SetData(hoje);
    corpo->addLayout(busca);
    m_produtos = new TModeloConsulta(this);
    grdProdutos = new TGradeBS(this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutosTroca"));
    grdProdutos->SetSomenteLeitura(true);
    grdProdutos->SetTextoVazio(QString::fromUtf8("Digite o código, o código de barras, a descrição ou a referência"));
    grdProdutos->setModel(m_produtos);
    // The history follows the product list's current row.
    connect(grdProdutos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmTrocaPDV::MostrarHistorico);
    corpo->addWidget(grdProdutos, 1);
    corpo->addWidget(new QLabel(QString::fromUtf8("Vendas do produto no período (duplo clique ou Enter importa a venda)"), this));
    m_historico = new TModeloConsulta(this);
    grdHistorico = new TGradeBS(this);
    grdHistorico->setObjectName(QStringLiteral("grdHistoricoTroca"));
    grdHistorico->SetSomenteLeitura(true);
    grdHistorico->SetTextoVazio(QString::fromUtf8("Nenhuma venda finalizada deste produto no período"));
    grdHistorico->setModel(m_historico);
    grdHistorico->installEventFilter(this);
    corpo->addWidget(grdHistorico, 1);
    v->addLayout(corpo, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    v->addWidget(barra);
    connect(edtProdutoP, &QLineEdit::textEdited, edtProdutoP, [this](const QString& t) {
        const int p = edtProdutoP->cursorPosition();
        edtProdutoP->setText(t.toUpper());
        edtProdutoP->setCursorPosition(p);
    });
    connect(edtProdutoP, &QLineEdit::textChanged, this, &TfrmTrocaPDV::PesquisarProduto);
    connect(grdHistorico, &QAbstractItemView::doubleClicked, this, &TfrmTrocaPDV::EscolherVenda);
    InstalarFocoSublinhado(this);
    PesquisarProduto();
}

void TfrmTrocaPDV::PesquisarProduto() {
    std::vector<QVariantList> linhas;
    try {
        for (const TrocaPDV::TProduto& p : TrocaPDV::PesquisarProdutos(d, edtProdutoP->text()))
            linhas.push_back({p.Codigo, p.Descricao, p.CodBarra, p.Referencia, QVariant::fromValue(p.Preco)});
    } catch (const std::exception& e) {
        linhas.clear();
        MostrarErro(QStringLiteral("Troca"), QString::fromUtf8("Falha na consulta de produto: ") + MensagemDaExcecao(e));
    }
    MostrarLinhas(grdProdutos, m_produtos,
                  {{"CODIGO", TTipoCampo::Inteiro, "Código", 80},
                   {"DESCRICAO", TTipoCampo::Texto, "Descrição", 480},
                   {"CODBARRA", TTipoCampo::Texto, "Cód. Barras", 160},
                   {"REFERENCIA", TTipoCampo::Texto, "Refêrencia", 140},
                   {"PR_VENDA", TTipoCampo::Decimal, "Preço", 100}},
                  std::move(linhas));
    if (m_produtos->rowCount() > 0) grdProdutos->selectRow(0);
    else MostrarHistorico();
}

void TfrmTrocaPDV::MostrarHistorico() {
    const int linha = grdProdutos->currentIndex().row();
    const int produto = m_produtos->rowCount() > 0 && linha >= 0 ? m_produtos->Valor(linha, 0).toInt() : 0;
    std::vector<QVariantList> linhas;
    try {
        for (const TrocaPDV::TVendaDoProduto& h : TrocaPDV::Historico(d, produto, cpDataInicial->Data(), cpDataFinal->Data()))
            linhas.push_back({h.Venda, h.Data, QVariant::fromValue(h.Qtd), QVariant::fromValue(h.Preco), QVariant::fromValue(h.Total),
                              h.Cliente, h.NomeCliente});
    } catch (const std::exception& e) {
        linhas.clear();
        MostrarErro(QStringLiteral("Troca"), MensagemDaExcecao(e));
    }
    MostrarLinhas(grdHistorico, m_historico,
                  {{"CODIGO", TTipoCampo::Inteiro, "Cód. Venda", 90},
                   {"DATA_SAIDA", TTipoCampo::Data, "Data Venda", 100},
                   {"QTD", TTipoCampo::Decimal, "Qtde", 90},
                   {"PRECO", TTipoCampo::Decimal, "Valor", 100},
                   {"TOTAL", TTipoCampo::Decimal, "Total", 100},
                   {"ID_CLIENTE", TTipoCampo::Inteiro, "Cód. Cliente", 100},
                   {"RAZAO", TTipoCampo::Texto, "Nome Cliente", 380}},
                  std::move(linhas));
    if (m_historico->rowCount() > 0) grdHistorico->selectRow(0);
}

void TfrmTrocaPDV::EscolherVenda() {
    const int linha = grdHistorico->currentIndex().row();
    if (m_historico->rowCount() == 0 || linha < 0) return;
    const int venda = m_historico->Valor(linha, 0).toInt();
    if (venda <= 0) return;
    if (m_aoEscolher) m_aoEscolher(venda);
    accept();
}

bool TfrmTrocaPDV::eventFilter(QObject* o, QEvent* e) {
    if (o == grdHistorico && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EscolherVenda();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmTrocaPDV::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F12:
        edtProdutoP->setFocus();
        edtProdutoP->selectAll();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A double click or Enter on the product list does nothing; Enter elsewhere moves on.
        if (!grdProdutos->hasFocus()) focusNextChild();
        return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
