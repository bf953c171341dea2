#include "purchases/telas/FrmCadCompra.h"

#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "registers/telas/FrmCadPessoa.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "purchases/entrada/LancamentoCompra.h"
#include "purchases/entrada/ListaCompras.h"
#include "purchases/entrada/TextosCompras.h"
#include "pos/DeliveryPDV.h"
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
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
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
    if (m_compra <= 0) {
        m_compra = -1;
        m_cabecalho = LancamentoCompra::CabecalhoNovo();
    }
    // A new purchase shows the choices its row will take: payables yes, sale price no, stock yes.
    const TLinha c = m_compra > 0 ? LancamentoCompra::Compra(dados, m_compra)
                                  : TLinha{{QStringLiteral("GERA_CP"), QStringLiteral("S")}, {QStringLiteral("AJUSTA_PV"), QStringLiteral("N")},
                                           {QStringLiteral("GERA_ES"), QStringLiteral("S")}, {QStringLiteral("LEUXML"), QStringLiteral("N")}};
    m_xml = Txt(c, "LEUXML") == QLatin1String("S");
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    m_titulo = CriarCabecalho(this, windowTitle(), Subtitulo());
    caixa->addWidget(m_titulo);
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
    MontarCabecalho(m_painelCabecalho);
    m_painelCabecalho->setVisible(!m_xml);
    m_painelCabecalho->setEnabled(!somenteLeitura);
    caixa->addWidget(m_painelCabecalho);
    m_painelTotais = new QWidget(this);
    MontarTotais(m_painelTotais);
    caixa->addWidget(m_painelTotais);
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
    grade->installEventFilter(this);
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
    // A product typed brings its cost as the unit price.
    connect(edProduto, &QLineEdit::editingFinished, this, [this] {
        const TItemCompra p = LancamentoCompra::ItemDoProduto(m_dados, edProduto->text().trimmed().toInt());
        if (p.Produto > 0) edUnitario->setText(FormatarValorDigitado(p.VlUnitario.Arredondado(4)));
    });
    CampoRotulado(li, QString::fromUtf8("Produto (código)"), edProduto);
    CampoRotulado(li, QStringLiteral("Quantidade"), edQtd);
    CampoRotulado(li, QString::fromUtf8("Valor unitário"), edUnitario);
    CampoRotulado(li, QStringLiteral("Pr.Venda"), edVenda);
    m_lbEdicao = Nomeado(new QLabel(m_painelItem), "lbEdicao");
    m_lbEdicao->setFont(FonteDoTexto(11, true));
    li->addWidget(m_lbEdicao);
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
    LogPasso(QStringLiteral("Compras"), QStringLiteral("abrindo o lancamento manual"), QStringLiteral("compra=%1").arg(m_compra));
}

// Two lines: who and which note, then the key and the note's expenses.
void TfrmCadCompra::MontarCabecalho(QWidget* painel) {
    auto* linhas = new QVBoxLayout(painel);
    linhas->setContentsMargins(20, 0, 20, 4);
    linhas->setSpacing(2);
    auto* nota = new QHBoxLayout;
    auto* valores = new QHBoxLayout;
    linhas->addLayout(nota);
    linhas->addLayout(valores);
    cbFornecedor = Nomeado(new QComboBox(painel), "cbFornecedor");
    cbFornecedor->setEditable(true);
    cbFornecedor->setInsertPolicy(QComboBox::NoInsert);
    cbFornecedor->setMinimumWidth(360);
    CarregarFornecedores();
    cbFornecedor->completer()->setFilterMode(Qt::MatchContains);
    cbFornecedor->completer()->setCompletionMode(QCompleter::PopupCompletion);
    connect(cbFornecedor, &QComboBox::activated, this, [this] { GravarParte(TParte::Fornecedor); });
    // A name typed and left (Tab, a click elsewhere) counts as chosen too.
    connect(cbFornecedor->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const int vigente = FornecedorEmVigor();
        if (FornecedorDigitado() != vigente || cbFornecedor->currentText() != cbFornecedor->itemText(cbFornecedor->findData(vigente)))
            GravarParte(TParte::Fornecedor);
    });
    CampoRotulado(nota, QStringLiteral("Fornecedor"), cbFornecedor);
    edNumero = Nomeado(new QLineEdit(painel), "edNumero");
    edNumero->setMaxLength(15);
    edNumero->setFixedWidth(120);
    edSerie = Nomeado(new QLineEdit(painel), "edSerie");
    edSerie->setMaxLength(5);
    edSerie->setFixedWidth(60);
    edModelo = Nomeado(new QLineEdit(painel), "edModelo");
    edModelo->setMaxLength(5);
    edModelo->setFixedWidth(60);
    for (QLineEdit* e : {edNumero, edSerie, edModelo}) connect(e, &QLineEdit::editingFinished, this, [this] { GravarNota(); });
    CampoRotulado(nota, QString::fromUtf8("Nº da Nota"), edNumero);
    CampoRotulado(nota, QString::fromUtf8("Série"), edSerie);
    CampoRotulado(nota, QStringLiteral("Modelo"), edModelo);
    edEmissao = Nomeado(new QDateEdit(painel), "edEmissao");
    edEntrada = Nomeado(new QDateEdit(painel), "edEntrada");
    for (QDateEdit* e : {edEmissao, edEntrada}) {
        PrepararData(e);
        connect(e, &QDateEdit::editingFinished, this, [this] { GravarDatas(); });
    }
    CampoRotulado(nota, QString::fromUtf8("Dt.Emissão"), edEmissao);
    CampoRotulado(nota, QStringLiteral("Dt.Entrada"), edEntrada);
    nota->addStretch();
    edChave = Nomeado(new QLineEdit(painel), "edChave");
    edChave->setMaxLength(60);
    edChave->setMinimumWidth(360);
    connect(edChave, &QLineEdit::editingFinished, this, [this] { GravarChave(); });
    CampoRotulado(valores, QStringLiteral("Chave de acesso"), edChave);
    edFrete = Nomeado(new QLineEdit(painel), "edFrete");
    edSeguro = Nomeado(new QLineEdit(painel), "edSeguro");
    edDespesas = Nomeado(new QLineEdit(painel), "edDespesas");
    edDesconto = Nomeado(new QLineEdit(painel), "edDesconto");
    for (QLineEdit* e : {edFrete, edSeguro, edDespesas, edDesconto}) {
        AceitarSoValor(e);
        connect(e, &QLineEdit::editingFinished, this, [this] { GravarDespesas(); });
    }
    CampoRotulado(valores, QStringLiteral("Frete"), edFrete);
    CampoRotulado(valores, QStringLiteral("Seguro"), edSeguro);
    CampoRotulado(valores, QStringLiteral("Outras"), edDespesas);
    CampoRotulado(valores, QStringLiteral("Desconto"), edDesconto);
    valores->addStretch();
    MostrarCabecalho();
}

// Bases on one line, amounts under them; subtotal and total at the end, worked out.
void TfrmCadCompra::MontarTotais(QWidget* painel) {
    auto* linhas = new QVBoxLayout(painel);
    linhas->setContentsMargins(20, 0, 20, 4);
    linhas->setSpacing(2);
    QHBoxLayout* fileiras[2] = {new QHBoxLayout, new QHBoxLayout};
    for (QHBoxLayout* f : fileiras) linhas->addLayout(f);
    static const char* const kNomes[10] = {"edBaseIcms", "edValorIcms", "edBaseSt",  "edValorSt",  "edBaseIpi",
                                           "edValorIpi", "edBasePis",   "edValorPis", "edBaseCofins", "edValorCofins"};
    for (int i = 0; i < 10; ++i) {
        auto* e = Nomeado(new QLineEdit(painel), kNomes[i]);
        e->setFixedWidth(130);
        AceitarSoValor(e);
        connect(e, &QLineEdit::editingFinished, this, [this] { GravarTotais(); });
        CampoRotulado(fileiras[i % 2], QString::fromUtf8(LancamentoCompra::kColunasDosTotais[i].Rotulo), e);
        edTotais.append(e);
    }
    edSubtotal = Nomeado(new QLineEdit(painel), "edSubtotal");
    edTotalNota = Nomeado(new QLineEdit(painel), "edTotalNota");
    for (QLineEdit* e : {edSubtotal, edTotalNota}) {
        e->setFixedWidth(130);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    CampoRotulado(fileiras[0], QStringLiteral("Subtotal"), edSubtotal);
    CampoRotulado(fileiras[1], QStringLiteral("Total da nota"), edTotalNota);
    for (QHBoxLayout* f : fileiras) f->addStretch();
}

TTotaisDaCompra TfrmCadCompra::TotaisDigitados() const {
    TTotaisDaCompra t;
    for (int i = 0; i < edTotais.size(); ++i) t.*LancamentoCompra::kColunasDosTotais[i].Membro = ValorDoCampo(edTotais[i]);
    return t;
}

// The totals as stored; typed only on a typed purchase already stored and still open.
void TfrmCadCompra::MostrarTotais(const TLinha& c) {
    const TTotaisDaCompra t = c.isEmpty() ? TTotaisDaCompra() : LancamentoCompra::TotaisDaCompra(c);
    const QString status = Txt(c, "STATUS");
    const bool digita = m_compra > 0 && !m_xml && !m_somenteLeitura && status != QLatin1String("F") && status != QLatin1String("C");
    for (int i = 0; i < edTotais.size(); ++i) {
        edTotais[i]->setText(FormatarValorDigitado((t.*LancamentoCompra::kColunasDosTotais[i].Membro).Arredondado(2)));
        edTotais[i]->setReadOnly(!digita);
        edTotais[i]->setFocusPolicy(digita ? Qt::StrongFocus : Qt::NoFocus);
    }
    MostrarValor(edSubtotal, Dec(c, "SUBTOTAL"));
    MostrarValor(edTotalNota, Dec(c, "TOTAL"));
}

// The seal's colour by state: closed green, cancelled red, new blue, any other amber.
void TfrmCadCompra::PintarSelo(const QString& status) {
    const QString s = status.trimmed().toUpper();
    QColor fundo(185, 137, 0);
    if (s == QLatin1String("F")) fundo = QColor(25, 135, 84);
    else if (s == QLatin1String("C")) fundo = QColor(220, 53, 69);
    else if (s == QLatin1String("N")) fundo = QColor(13, 110, 253);
    // Dark text on a light seal, white on a dark one.
    const int brilho = (fundo.red() * 299 + fundo.green() * 587 + fundo.blue() * 114) / 1000;
    const QColor letra = brilho >= 128 ? QColor(33, 37, 41) : QColor(255, 255, 255);
    lbSituacao->setText(LancamentoCompra::TextoDoSelo(s));
    lbSituacao->setAlignment(Qt::AlignCenter);
    lbSituacao->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 2px 12px;")
                                  .arg(fundo.name(), letra.name()));
}

// The suppliers again (one may have just been registered), keeping the chosen one.
int TfrmCadCompra::FornecedorEmVigor() const {
    return m_compra > 0 ? Int(LancamentoCompra::Compra(m_dados, m_compra), "FORNECEDOR") : m_cabecalho.Fornecedor;
}

void TfrmCadCompra::CarregarFornecedores() {
    const int atual = FornecedorEmVigor();
    const QSignalBlocker bloqueio(cbFornecedor);
    cbFornecedor->clear();
    for (const auto& [codigo, nome] : PessoasParaEscolha(m_dados, QStringLiteral("FORN = 'S'"))) cbFornecedor->addItem(nome, codigo);
    cbFornecedor->setCurrentIndex(cbFornecedor->findData(atual));
}

// The supplier the combo's text names: an item's whole text, or the one item
// holding the typed part of the name or of the CNPJ (its digits, typed with
// or without the dots); 0 when it names none or several.
int TfrmCadCompra::FornecedorDigitado() const {
    const QString texto = cbFornecedor->currentText().trimmed();
    if (texto.isEmpty()) return 0;
    if (const int i = cbFornecedor->findText(texto, Qt::MatchFixedString); i >= 0) return cbFornecedor->itemData(i).toInt();
    const QString digitos = SoDigitosDoTexto(texto);
    const bool peloCnpj = digitos.size() >= 3 && !texto.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
    int achado = 0;
    for (int i = 0; i < cbFornecedor->count(); ++i) {
        const QString item = cbFornecedor->itemText(i);
        const bool cnpj = peloCnpj && item.contains(QStringLiteral(" | ")) &&
                          SoDigitosDoTexto(item.section(QStringLiteral(" | "), -1)).contains(digitos);
        if (!cnpj && !item.contains(texto, Qt::CaseInsensitive)) continue;
        if (achado) return 0;
        achado = cbFornecedor->itemData(i).toInt();
    }
    return achado;
}

QString TfrmCadCompra::Subtitulo() const {
    if (m_compra <= 0) return QString::fromUtf8("Compra nova, digitada · é gravada com o primeiro item");
    const TLinha c = LancamentoCompra::Compra(m_dados, m_compra);
    return QStringLiteral("Compra %1 · nota %2 · %3").arg(m_compra).arg(Txt(c, "NR_NOTA"), Txt(c, "NOME_FORNECEDOR"));
}

// The header's fields from the stored row, or from the new purchase's header.
void TfrmCadCompra::MostrarCabecalho() {
    TCabecalhoCompra h = m_cabecalho;
    if (m_compra > 0) {
        const TLinha c = LancamentoCompra::Compra(m_dados, m_compra);
        h.Fornecedor = Int(c, "FORNECEDOR");
        h.NrNota = Txt(c, "NR_NOTA");
        h.Serie = Txt(c, "SERIE");
        h.Modelo = Txt(c, "MODELO");
        h.Chave = Txt(c, "CHAVE");
        h.DtEmissao = c.value(QStringLiteral("DTEMISSAO")).toDate();
        h.DtEntrada = c.value(QStringLiteral("DTENTRADA")).toDate();
        h.Despesas = {Dec(c, "FRETE"), Dec(c, "SEGURO"), Dec(c, "DESPESAS"), Dec(c, "DESCONTO")};
    }
    {
        const QSignalBlocker b(cbFornecedor);
        cbFornecedor->setCurrentIndex(cbFornecedor->findData(h.Fornecedor));
        if (cbFornecedor->currentIndex() < 0) cbFornecedor->setEditText(QString());
    }
    edNumero->setText(h.NrNota);
    edSerie->setText(h.Serie);
    edModelo->setText(h.Modelo);
    edEmissao->setDate(h.DtEmissao);
    edEntrada->setDate(h.DtEntrada);
    edChave->setText(h.Chave);
    const QList<QPair<QLineEdit*, Decimal>> despesas{
        {edFrete, h.Despesas.Frete}, {edSeguro, h.Despesas.Seguro}, {edDespesas, h.Despesas.Despesas}, {edDesconto, h.Despesas.Desconto}};
    for (const auto& [e, v] : despesas) e->setText(FormatarValorDigitado(v.Arredondado(2)));
}

TRecusa TfrmCadCompra::ConferirParte(TParte p, TCabecalhoCompra& h) {
    switch (p) {
    case TParte::Fornecedor: return LancamentoCompra::ConferirFornecedor(m_dados, h, FornecedorDigitado());
    case TParte::Chave: return LancamentoCompra::ConferirChave(h, edChave->text());
    case TParte::Nota: return LancamentoCompra::ConferirNota(h, edNumero->text(), edSerie->text(), edModelo->text());
    case TParte::Datas: return LancamentoCompra::ConferirDatas(h, edEmissao->date(), edEntrada->date());
    case TParte::Despesas:
        return LancamentoCompra::ConferirDespesas(h, {ValorDoCampo(edFrete), ValorDoCampo(edSeguro), ValorDoCampo(edDespesas), ValorDoCampo(edDesconto)});
    case TParte::Totais: return LancamentoCompra::ConferirTotais(h, TotaisDigitados());
    }
    return {};
}

TRecusa TfrmCadCompra::DefinirParte(TParte p) {
    switch (p) {
    case TParte::Fornecedor: return LancamentoCompra::DefinirFornecedor(m_dados, m_compra, FornecedorDigitado());
    case TParte::Chave: return LancamentoCompra::DefinirChave(m_dados, m_compra, edChave->text());
    case TParte::Nota: return LancamentoCompra::DefinirNota(m_dados, m_compra, edNumero->text(), edSerie->text(), edModelo->text());
    case TParte::Datas: return LancamentoCompra::DefinirDatas(m_dados, m_compra, edEmissao->date(), edEntrada->date());
    case TParte::Despesas:
        return LancamentoCompra::DefinirDespesas(
            m_dados, m_compra, {ValorDoCampo(edFrete), ValorDoCampo(edSeguro), ValorDoCampo(edDespesas), ValorDoCampo(edDesconto)});
    case TParte::Totais: return LancamentoCompra::DefinirTotais(m_dados, m_compra, TotaisDigitados());
    }
    return {};
}

QWidget* TfrmCadCompra::CampoDaParte(TParte p, const QString& coluna) const {
    switch (p) {
    case TParte::Fornecedor: return cbFornecedor;
    case TParte::Chave: return edChave;
    case TParte::Nota: return edNumero;
    case TParte::Datas: return edEmissao;
    case TParte::Despesas: return edFrete;
    case TParte::Totais:
        for (int i = 0; i < edTotais.size(); ++i)
            if (coluna == QLatin1String(LancamentoCompra::kColunasDosTotais[i].Coluna)) return edTotais[i];
        return edTotais.value(0);
    }
    return nullptr;
}

void TfrmCadCompra::GravarParte(TParte p) {
    const TRecusa r = m_compra > 0 ? DefinirParte(p) : ConferirParte(p, m_cabecalho);
    if (!r.Vazia()) {
        // The supplier goes back to the one in force; a typed text stays to be mended.
        if (p == TParte::Fornecedor) MostrarCabecalho();
        if (QWidget* campo = CampoDaParte(p, r.Campo)) campo->setFocus();
        return MostrarRecusa(r);
    }
    MostrarCabecalho();
    if (m_compra > 0) m_titulo->SetSubtitulo(Subtitulo());
    Ler();
}

void TfrmCadCompra::GravarFornecedor() { GravarParte(TParte::Fornecedor); }
void TfrmCadCompra::GravarChave() { GravarParte(TParte::Chave); }
void TfrmCadCompra::GravarNota() { GravarParte(TParte::Nota); }
void TfrmCadCompra::GravarDatas() { GravarParte(TParte::Datas); }
void TfrmCadCompra::GravarDespesas() { GravarParte(TParte::Despesas); }
void TfrmCadCompra::GravarTotais() { GravarParte(TParte::Totais); }

void TfrmCadCompra::Ler() {
    if (m_compra <= 0) {
        // Nothing stored yet: no lines, the header's expenses are the whole total.
        const TDespesasDoCabecalho& v = m_cabecalho.Despesas;
        PintarSelo(QStringLiteral("N"));
        MostrarTotais({});
        lbTotal->setText(QStringLiteral("TOTAL  ") + TextosCompras::FormatarReais((v.Frete + v.Despesas + v.Seguro - v.Desconto).Arredondado(2)));
        m_modelo->Carregar({});
        ckGeraEstoque->setChecked(m_cabecalho.GeraEstoque);
        ckGeraEstoque->setEnabled(!m_somenteLeitura);
        MostrarMargem();
        return;
    }
    const TLinha c = LancamentoCompra::Compra(m_dados, m_compra);
    PintarSelo(Txt(c, "STATUS"));
    MostrarTotais(c);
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
    if (m_compra <= 0) {
        m_cabecalho.GeraEstoque = ckGeraEstoque->isChecked();
        return Ler();
    }
    const TRecusa r = LancamentoCompra::DefinirGeraEstoque(m_dados, m_compra, ckGeraEstoque->isChecked());
    if (!r.Vazia()) MostrarRecusa(r);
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

void TfrmCadCompra::Pessoas() {
    AbrirPessoa();
    CarregarFornecedores();
    MostrarCabecalho();
}

void TfrmCadCompra::GravarItem() {
    bool ok = false;
    const int produto = edProduto->text().trimmed().toInt(&ok);
    if (!ok || produto <= 0) return MostrarRecusa(TRecusa::Aviso(QString::fromUtf8("Atenção"), QString::fromUtf8("Informe o código do produto.")));
    // The product's PIS/COFINS and IPI situations and rates go with the line.
    TItemCompra i = LancamentoCompra::ItemDoProduto(m_dados, produto);
    const bool editando = m_itemEmEdicao > 0 && m_compra > 0;
    if (editando) {
        // The line edited keeps its variant, CFOP and, with the same product, its situations and rates.
        const TLinha& a = m_linhaEmEdicao;
        i.Id = m_itemEmEdicao;
        i.Grade = Int(a, "FK_GRADE_PRODUTO");
        i.Cfop = Txt(a, "CFOP") == QLatin1String("....") ? QString() : Txt(a, "CFOP");
        i.CstIcms = Txt(a, "CST_ICM") == QLatin1String("...") ? QString() : Txt(a, "CST_ICM");
        if (Int(a, "FK_PRODUTO") == produto) {
            i.CstPis = Txt(a, "CST_PIS");
            i.CstCof = Txt(a, "CST_COF");
            i.CstIpi = Txt(a, "CST_IPI");
            i.AliqIcms = Dec(a, "ALIQ_ICMS");
            i.AliqPis = Dec(a, "ALIQ_PIS");
            i.AliqCof = Dec(a, "ALIQ_COF");
            i.AliqIpi = Dec(a, "ALIQ_IPI");
            i.AliqSt = Dec(a, "ALIQ_ST");
        }
    }
    i.Produto = produto;
    i.Compra = m_compra;
    i.Qtd = ValorDoCampo(edQtd);
    i.VlUnitario = ValorDoCampo(edUnitario);
    i.PrVenda = ValorDoCampo(edVenda);
    if (m_compra <= 0) {
        // The header goes in with the first line as it stands on screen now.
        for (TParte p : {TParte::Fornecedor, TParte::Chave, TParte::Nota, TParte::Datas, TParte::Despesas})
            if (const TRecusa r = ConferirParte(p, m_cabecalho); !r.Vazia()) {
                if (QWidget* campo = CampoDaParte(p)) campo->setFocus();
                return MostrarRecusa(r);
            }
        m_cabecalho.GeraEstoque = ckGeraEstoque->isChecked();
    }
    const TRecusa r = LancamentoCompra::GravarItem(m_dados, i, m_compra <= 0 ? &m_cabecalho : nullptr);
    if (!r.Vazia()) return MostrarRecusa(r);
    if (m_compra <= 0) {
        m_compra = i.Compra;
        m_titulo->SetSubtitulo(Subtitulo());
        MostrarCabecalho();
    }
    CancelarEdicao();
    Ler();
}

void TfrmCadCompra::EditarItem() {
    const QModelIndex i = grade->currentIndex();
    if (m_somenteLeitura || m_xml || m_compra <= 0 || !i.isValid() || i.row() >= m_modelo->rowCount()) return;
    m_linhaEmEdicao = m_modelo->Linha(i.row());
    m_itemEmEdicao = Int(m_linhaEmEdicao, "ID");
    edProduto->setText(QString::number(Int(m_linhaEmEdicao, "FK_PRODUTO")));
    edQtd->setText(FormatarValorDigitado(Dec(m_linhaEmEdicao, "QTD").Arredondado(4)));
    edUnitario->setText(FormatarValorDigitado(Dec(m_linhaEmEdicao, "VL_UNITARIO").Arredondado(4)));
    edVenda->setText(FormatarValorDigitado(Dec(m_linhaEmEdicao, "PR_VENDA").Arredondado(2)));
    m_lbEdicao->setText(QStringLiteral("Alterando o item %1 · Esc na grade desiste").arg(Int(m_linhaEmEdicao, "ITEM")));
    edQtd->setFocus();
}

void TfrmCadCompra::CancelarEdicao() {
    m_itemEmEdicao = 0;
    m_linhaEmEdicao.clear();
    m_lbEdicao->clear();
    for (QLineEdit* e : {edProduto, edQtd, edUnitario, edVenda}) e->clear();
    edProduto->setFocus();
}

void TfrmCadCompra::ExcluirItem() {
    const QModelIndex i = grade->currentIndex();
    if (m_somenteLeitura || m_xml || m_compra <= 0 || !i.isValid() || i.row() >= m_modelo->rowCount()) return;
    const TLinha l = m_modelo->Linha(i.row());
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QString::fromUtf8("Excluir o item %1 (%2) da compra?").arg(Int(l, "ITEM")).arg(Txt(l, "DESCRICAO_PRODUTO"))))
        return;
    const TRecusa r = LancamentoCompra::ExcluirItem(m_dados, Int(l, "ID"));
    if (!r.Vazia()) MostrarRecusa(r);
    Ler();
}

bool TfrmCadCompra::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == grade && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            ExcluirItem();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            EditarItem();
            return true;
        }
        // Esc on the grid gives the line's edit up and leaves the window open.
        if (k->key() == Qt::Key_Escape) {
            CancelarEdicao();
            grade->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, e);
}

void TfrmCadCompra::Finalizar() {
    cxFinalizar->setEnabled(false);
    auto reabilita = qScopeGuard([this] {
        Ler();
        const QString s = lbSituacao->text();
        if (isVisible() && s != QLatin1String("FECHADA") && s != QLatin1String("CANCELADA")) cxFinalizar->setEnabled(true);
    });
    if (const TRecusa r = LancamentoCompra::PodeFinalizar(m_dados, m_compra); !r.Vazia()) return MostrarRecusa(r);
    const QString area = QStringLiteral("Compras");
    if (const int n = LancamentoCompra::ItensSemPrecoVenda(m_dados, m_compra); n > 0) {
        LogPasso(area, QStringLiteral("Finalizar: itens sem preco de venda"), QStringLiteral("%1 item(ns)").arg(n));
        if (Escolher(TextosCompras::TituloProdutoSemPreco(), TextosCompras::TextoVinculadoSemPreco(n),
                     {QString::fromUtf8("Voltar e informar os preços"), QStringLiteral("Finalizar assim mesmo")}, {},
                     TextosCompras::NotaColunaPrVenda(), 0) != 1) {
            LogInfo(area, QStringLiteral("Finalizar cancelado pelo operador"), QStringLiteral("voltou para informar preço em %1 item(ns)").arg(n));
            return;
        }
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que FINALIZAR COMPRA?"))) return;
    TOpcoesFinalizacao o;
    o.GerarFinanceiro = ckGerarFinanceiro->isChecked();
    o.AtualizaPreco = ckAtualizaPreco->isChecked();
    const Decimal total = Dec(LancamentoCompra::Compra(m_dados, m_compra), "TOTAL").Arredondado(2);
    if (o.GerarFinanceiro && total > Decimal() && !PedirParcelas(m_compra, total.ParaDouble(), o.Plano)) {
        LogInfo(area, QStringLiteral("Finalizar: cancelado pelo operador"), QStringLiteral("compra=%1 segue ABERTA").arg(m_compra));
        return;
    }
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
    // Enter goes to the next field (a button under the focus still takes it).
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QAbstractButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_F3 && cxFinalizar->isEnabled()) return Finalizar();
    if (e->key() == Qt::Key_F4 && m_btProdutos->isVisible()) return Produtos();
    if (e->key() == Qt::Key_F5 && m_btPessoas->isVisible()) return Pessoas();
    QDialog::keyPressEvent(e);
}
