#include "purchases/telas/FrmCadCompra.h"

#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "registers/telas/FrmCadPessoa.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "purchases/entrada/LancamentoCompra.h"
#include "purchases/entrada/ListaCompras.h"
#include "purchases/entrada/TextosCompras.h"
#include "registers/ListaReceber.h"
#include "purchases/telas/FrmCPParcela.h"
#include "purchases/telas/ModeloLinhas.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace LinhaDoBanco;

TfrmCadCompra::TfrmCadCompra(TDados& dados, int compra, bool somenteLeitura, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_compra(compra), m_somenteLeitura(somenteLeitura) {
    setObjectName(QStringLiteral("frmCadCompra"));
    setWindowTitle(QString::fromUtf8("Lançamento de Compras"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1100, 700);
    AbrirProduto = [this](int produto) {
        TFrmCadProduto cadastro(m_dados, produto, this);
        cadastro.exec();
    };
    AbrirPessoa = [this] {
        TfrmCadPessoa cadastro(m_dados, 0, this);
        cadastro.exec();
    };
    PedirParcelas = [this](int c, double total, TPlanoParcelas& plano) {
        TfrmCPParcela p(m_dados, c, Decimal::DeDouble(total, 2), this);
        if (p.exec() != QDialog::Accepted) return false;
        plano = p.Plano();
        return true;
    };
    const TLinha c = LancamentoCompra::Compra(dados, compra);
    m_xml = Txt(c, "LEUXML") == QLatin1String("S");
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QStringLiteral("Compra %1 · nota %2 · %3").arg(compra).arg(Txt(c, "NR_NOTA"), Txt(c, "NOME_FORNECEDOR"))));
    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(20, 8, 20, 4);
    lbSituacao = Nomeado(new QLabel(this), "lbSituacao");
    lbSituacao->setFont(FonteDoTexto(13, true));
    lbTotal = Nomeado(new QLabel(this), "lbTotal");
    lbTotal->setFont(FonteDoTexto(13, true));
    ckGerarFinanceiro = Nomeado(new QCheckBox(QStringLiteral("Gerar Financeiro"), this), "ckGerarFinanceiro");
    ckGerarFinanceiro->setChecked(Txt(c, "GERA_CP") != QLatin1String("N"));
    ckAtualizaPreco = Nomeado(new QCheckBox(QString::fromUtf8("Atualiza Preço de Venda"), this), "ckAtualizaPreco");
    ckAtualizaPreco->setChecked(Txt(c, "AJUSTA_PV") != QLatin1String("N"));
    topo->addWidget(lbSituacao);
    topo->addSpacing(24);
    topo->addWidget(lbTotal);
    topo->addStretch();
    topo->addWidget(ckGerarFinanceiro);
    topo->addWidget(ckAtualizaPreco);
    caixa->addLayout(topo);
    m_painelCabecalho = new QWidget(this);
    auto* lc = new QHBoxLayout(m_painelCabecalho);
    lc->setContentsMargins(20, 0, 20, 4);
    cbFornecedor = Nomeado(new QComboBox(m_painelCabecalho), "cbFornecedor");
    cbFornecedor->setEditable(true);
    cbFornecedor->setInsertPolicy(QComboBox::NoInsert);
    cbFornecedor->setMinimumWidth(300);
    for (const auto& [codigo, nome] : PessoasParaEscolha(dados, QStringLiteral("FORN = 'S'"))) cbFornecedor->addItem(nome, codigo);
    cbFornecedor->completer()->setFilterMode(Qt::MatchContains);
    cbFornecedor->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cbFornecedor->setCurrentIndex(cbFornecedor->findData(Int(c, "FORNECEDOR")));
    connect(cbFornecedor, &QComboBox::activated, this, [this] { GravarFornecedor(); });
    CampoRotulado(lc, QStringLiteral("Fornecedor"), cbFornecedor);
    edChave = Nomeado(new QLineEdit(m_painelCabecalho), "edChave");
    edChave->setMaxLength(60);
    edChave->setMinimumWidth(330);
    edChave->setText(Txt(c, "CHAVE"));
    connect(edChave, &QLineEdit::editingFinished, this, [this] { GravarChave(); });
    CampoRotulado(lc, QStringLiteral("Chave de acesso"), edChave);
    edFrete = Nomeado(new QLineEdit(m_painelCabecalho), "edFrete");
    edSeguro = Nomeado(new QLineEdit(m_painelCabecalho), "edSeguro");
    edDespesas = Nomeado(new QLineEdit(m_painelCabecalho), "edDespesas");
    edDesconto = Nomeado(new QLineEdit(m_painelCabecalho), "edDesconto");
    const QList<QPair<QLineEdit*, const char*>> despesas{{edFrete, "FRETE"}, {edSeguro, "SEGURO"}, {edDespesas, "DESPESAS"}, {edDesconto, "DESCONTO"}};
    for (const auto& [e, coluna] : despesas) {
        AceitarSoValor(e);
        e->setText(FormatarValorDigitado(Dec(c, coluna).Arredondado(2)));
        connect(e, &QLineEdit::editingFinished, this, [this] { GravarDespesas(); });
    }
    CampoRotulado(lc, QStringLiteral("Frete"), edFrete);
    CampoRotulado(lc, QStringLiteral("Seguro"), edSeguro);
    CampoRotulado(lc, QStringLiteral("Outras"), edDespesas);
    CampoRotulado(lc, QStringLiteral("Desconto"), edDesconto);
    lc->addStretch();
    m_painelCabecalho->setVisible(!m_xml);
    m_painelCabecalho->setEnabled(!somenteLeitura);
    caixa->addWidget(m_painelCabecalho);
    m_modelo = new TModeloLinhas({{QStringLiteral("ITEM"), QStringLiteral("Item")},
                                  {QStringLiteral("FK_PRODUTO"), QString::fromUtf8("Código")},
                                  {QStringLiteral("DESCRICAO_PRODUTO"), QString::fromUtf8("Descrição")},
                                  {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
                                  {QStringLiteral("QTD"), QStringLiteral("Qtd"), 3},
                                  {QStringLiteral("VL_UNITARIO"), QString::fromUtf8("Unitário"), 4},
                                  {QStringLiteral("VL_ITEM"), QStringLiteral("Total"), 2},
                                  {QStringLiteral("PR_VENDA"), QStringLiteral("Pr.Venda"), 2}},
                                 this);
    grade = Nomeado(new TGradeBS(this), "grade");
    grade->setModel(m_modelo);
    caixa->addWidget(grade, 1);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid() || i.row() >= m_modelo->rowCount()) return;
        if (!m_dados.vLiberaProduto)
            return (void)Avisar(QString::fromUtf8("Permissão negada"), QString::fromUtf8("Seu usuário não tem permissão para alterar o cadastro de produtos."));
        AbrirProduto(Int(m_modelo->Linha(i.row()), "FK_PRODUTO"));
        Ler();
    });
    auto* margem = new QHBoxLayout;
    margem->setContentsMargins(20, 2, 20, 2);
    edMargem = Nomeado(new QLineEdit(this), "edMargem");
    edMargem->setFixedWidth(80);
    AceitarSoValor(edMargem);
    rbItemSelecionado = Nomeado(new QRadioButton(QStringLiteral("Item selecionado"), this), "rbItemSelecionado");
    rbTodos = Nomeado(new QRadioButton(QStringLiteral("Todos"), this), "rbTodos");
    lbValorCompra = Nomeado(new QLabel(this), "lbValorCompra");
    lbValorMargem = Nomeado(new QLabel(this), "lbValorMargem");
    lbValorVenda = Nomeado(new QLabel(this), "lbValorVenda");
    auto* btMargem = Nomeado(new QPushButton(QStringLiteral("Aplicar Margem"), this), "btAplicarMargem");
    connect(btMargem, &QPushButton::clicked, this, [this] { AplicarMargem(); });
    connect(edMargem, &QLineEdit::textChanged, this, [this] { MostrarMargem(); });
    margem->addWidget(new QLabel(QStringLiteral("Margem %"), this));
    margem->addWidget(edMargem);
    margem->addWidget(rbItemSelecionado);
    margem->addWidget(rbTodos);
    margem->addWidget(btMargem);
    margem->addSpacing(16);
    for (QLabel* l : {lbValorCompra, lbValorMargem, lbValorVenda}) {
        margem->addWidget(l);
        margem->addSpacing(12);
    }
    ckGeraEstoque = Nomeado(new QCheckBox(QStringLiteral("Gera Estoque"), this), "ckGeraEstoque");
    ckGeraEstoque->setChecked(Txt(c, "GERA_ES") != QLatin1String("N"));
    connect(ckGeraEstoque, &QCheckBox::clicked, this, [this] { GravarGeraEstoque(); });
    margem->addWidget(ckGeraEstoque);
    margem->addStretch();
    caixa->addLayout(margem);
    m_painelItem = new QWidget(this);
    auto* li = new QHBoxLayout(m_painelItem);
    li->setContentsMargins(20, 4, 20, 4);
    edProduto = Nomeado(new QLineEdit(m_painelItem), "edProduto");
    edQtd = Nomeado(new QLineEdit(m_painelItem), "edQtd");
    edUnitario = Nomeado(new QLineEdit(m_painelItem), "edUnitario");
    edVenda = Nomeado(new QLineEdit(m_painelItem), "edVenda");
    for (QLineEdit* e : {edQtd, edUnitario, edVenda}) AceitarSoValor(e);
    CampoRotulado(li, QString::fromUtf8("Produto (código)"), edProduto);
    CampoRotulado(li, QStringLiteral("Quantidade"), edQtd);
    CampoRotulado(li, QString::fromUtf8("Valor unitário"), edUnitario);
    CampoRotulado(li, QStringLiteral("Pr.Venda"), edVenda);
    li->addStretch();
    m_painelItem->setVisible(!m_xml && !somenteLeitura);
    caixa->addWidget(m_painelItem);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    auto* btItem = CriarBotaoDaFuncao(barra, QStringLiteral("Gravar item"), QStringLiteral("Grava a linha digitada acima"),
                                      [this] { GravarItem(); }, fnNovo);
    btItem->setObjectName(QStringLiteral("btGravarItem"));
    btItem->setVisible(!m_xml && !somenteLeitura);
    cxFinalizar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F3 · Finalizar"), QString::fromUtf8("Finaliza a compra: parcelas, custo e preço"),
                                     [this] { Finalizar(); }, fnGravar);
    cxFinalizar->setObjectName(QStringLiteral("cxFinalizar"));
    cxFinalizar->setEnabled(!somenteLeitura);
    m_btProdutos = CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Produtos"), QStringLiteral("Cadastra um produto novo"), [this] { Produtos(); },
                                      fnNovo);
    m_btProdutos->setObjectName(QStringLiteral("cxProdutos"));
    m_btProdutos->setVisible(dados.vLiberaProduto);
    m_btPessoas = CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Pessoas"), QStringLiteral("Cadastra um fornecedor novo"), [this] { Pessoas(); },
                                     fnNovo);
    m_btPessoas->setObjectName(QStringLiteral("cxPessoas"));
    m_btPessoas->setVisible(dados.vLiberaPessoa);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela; a compra fica como está"), [this] { reject(); }, fnSair);
    caixa->addWidget(barra);
    Ler();
}

void TfrmCadCompra::Ler() {
    const TLinha c = LancamentoCompra::Compra(m_dados, m_compra);
    lbSituacao->setText(TextoDaSituacao(Txt(c, "STATUS")));
    lbTotal->setText(QStringLiteral("TOTAL  ") + TextosCompras::FormatarReais(Dec(c, "TOTAL").Arredondado(2)));
    m_modelo->Carregar(LancamentoCompra::Itens(m_dados, m_compra));
    const bool fechada = Txt(c, "STATUS") == QLatin1String("F") || Txt(c, "STATUS") == QLatin1String("C");
    if (fechada) cxFinalizar->setEnabled(false);
    if (m_painelCabecalho) m_painelCabecalho->setEnabled(!m_somenteLeitura && !fechada);
    ckGeraEstoque->setChecked(Txt(c, "GERA_ES") != QLatin1String("N"));
    ckGeraEstoque->setEnabled(!m_somenteLeitura && !m_xml && !fechada && m_modelo->rowCount() == 0);
    MostrarMargem();
}

void TfrmCadCompra::GravarGeraEstoque() {
    const TRecusa r = LancamentoCompra::DefinirGeraEstoque(m_dados, m_compra, ckGeraEstoque->isChecked());
    if (!r.Vazia()) MostrarRecusa(r);
    Ler();
}

void TfrmCadCompra::GravarFornecedor() {
    const TRecusa r = LancamentoCompra::DefinirFornecedor(m_dados, m_compra, cbFornecedor->currentData().toInt());
    if (!r.Vazia()) {
        cbFornecedor->setCurrentIndex(cbFornecedor->findData(Int(LancamentoCompra::Compra(m_dados, m_compra), "FORNECEDOR")));
        return MostrarRecusa(r);
    }
    Ler();
}

void TfrmCadCompra::GravarChave() {
    const TRecusa r = LancamentoCompra::DefinirChave(m_dados, m_compra, edChave->text());
    if (!r.Vazia()) {
        edChave->setFocus();
        return MostrarRecusa(r);
    }
    edChave->setText(Txt(LancamentoCompra::Compra(m_dados, m_compra), "CHAVE"));
    Ler();
}

void TfrmCadCompra::GravarDespesas() {
    const TRecusa r = LancamentoCompra::DefinirDespesas(
        m_dados, m_compra, {ValorDoCampo(edFrete), ValorDoCampo(edSeguro), ValorDoCampo(edDespesas), ValorDoCampo(edDesconto)});
    if (!r.Vazia()) return MostrarRecusa(r);
    Ler();
}

// "Valor Compra", "Valor Margem" and "Valor Venda" of the current line at the typed margin.
void TfrmCadCompra::MostrarMargem() {
    const QModelIndex i = grade->currentIndex();
    const bool temLinha = m_modelo->rowCount() > 0;
    const Decimal unitario = temLinha ? Dec(m_modelo->Linha(i.isValid() ? i.row() : 0), "VL_UNITARIO") : Decimal();
    const Decimal valorMargem = (unitario * ValorDoCampo(edMargem)).Dividido(Decimal::DeInteiro(100), 4);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    auto f = [&br](const Decimal& v) { return br.toString(v.ParaDouble(), 'f', 4); };
    lbValorCompra->setText(QStringLiteral("Valor Compra ") + f(unitario));
    lbValorMargem->setText(QStringLiteral("Valor Margem ") + f(valorMargem));
    lbValorVenda->setText(QStringLiteral("Valor Venda ") + f(unitario + valorMargem));
}

void TfrmCadCompra::AplicarMargem() {
    if (!rbItemSelecionado->isChecked() && !rbTodos->isChecked())
        return (void)Avisar(QStringLiteral("Margem em lote"), QStringLiteral("Escolha como deseja aplicar a margem."));
    int item = 0;
    if (rbItemSelecionado->isChecked()) {
        const QModelIndex i = grade->currentIndex();
        if (m_modelo->rowCount() > 0) item = Int(m_modelo->Linha(i.isValid() ? i.row() : 0), "ID");
    }
    const TRecusa r = LancamentoCompra::AplicarMargem(m_dados, m_compra, item, ValorDoCampo(edMargem));
    if (!r.Vazia()) return MostrarRecusa(r);
    Ler();
}

void TfrmCadCompra::Produtos() {
    AbrirProduto(0);
    Ler();
}

void TfrmCadCompra::Pessoas() { AbrirPessoa(); }

void TfrmCadCompra::GravarItem() {
    TItemCompra i;
    i.Compra = m_compra;
    bool ok = false;
    i.Produto = edProduto->text().trimmed().toInt(&ok);
    if (!ok) return MostrarRecusa(TRecusa::Aviso(QString::fromUtf8("Atenção"), QString::fromUtf8("Informe o código do produto.")));
    i.Qtd = ValorDoCampo(edQtd);
    i.VlUnitario = ValorDoCampo(edUnitario);
    i.PrVenda = ValorDoCampo(edVenda);
    const TRecusa r = LancamentoCompra::GravarItem(m_dados, i);
    if (!r.Vazia()) return MostrarRecusa(r);
    for (QLineEdit* e : {edProduto, edQtd, edUnitario, edVenda}) e->clear();
    edProduto->setFocus();
    Ler();
}

void TfrmCadCompra::Finalizar() {
    cxFinalizar->setEnabled(false);
    auto reabilita = qScopeGuard([this] { Ler(); if (isVisible() && lbSituacao->text() == QLatin1String("ABERTA")) cxFinalizar->setEnabled(true); });
    if (const int n = LancamentoCompra::ItensSemPrecoVenda(m_dados, m_compra); n > 0) {
        if (Escolher(TextosCompras::TituloProdutoSemPreco(), TextosCompras::TextoVinculadoSemPreco(n),
                     {QString::fromUtf8("Voltar e informar os preços"), QStringLiteral("Finalizar assim mesmo")}, {},
                     TextosCompras::NotaColunaPrVenda(), 0) != 1)
            return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que FINALIZAR COMPRA?"))) return;
    TOpcoesFinalizacao o;
    o.GerarFinanceiro = ckGerarFinanceiro->isChecked();
    o.AtualizaPreco = ckAtualizaPreco->isChecked();
    const Decimal total = Dec(LancamentoCompra::Compra(m_dados, m_compra), "TOTAL").Arredondado(2);
    if (o.GerarFinanceiro && total > Decimal() && !PedirParcelas(m_compra, total.ParaDouble(), o.Plano)) return;
    TResultadoFinalizacao r;
    const TRecusa recusa = LancamentoCompra::Finalizar(m_dados, m_compra, o, &r);
    if (!recusa.Vazia()) return MostrarRecusa(recusa);
    if (!r.Series.isEmpty()) {
        Informar(QString::fromUtf8("Número de série"),
                 QString::fromUtf8("Esta compra tem %1 produto(s) que controlam número de série. Na tela seguinte, bipe a série de "
                                   "cada unidade que entrou.").arg(r.Series.size()));
        for (const auto& [produto, esperadas] : r.Series) TfrmSeriesProduto::Abrir(m_dados, produto, m_compra, esperadas, this);
    }
    accept();
}

void TfrmCadCompra::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3 && cxFinalizar->isEnabled()) return Finalizar();
    if (e->key() == Qt::Key_F4 && m_btProdutos->isVisible()) return Produtos();
    if (e->key() == Qt::Key_F5 && m_btPessoas->isVisible()) return Pessoas();
    QDialog::keyPressEvent(e);
}
