/*
 * Builds the payment window of a sale and connects it to the rest of the checkout. The window is a
 * stack of two pages, one for taking payment and one for the outcome, over a single TFechaVenda
 * object that holds the rules and settings. The caller constructs it, calls PrepararTela to set
 * what shows and what can be edited, runs exec() and then reads vFinalizou(). The last part wraps
 * this and other windows in interface objects and callbacks, which RegistrarTelasFechamento hands
 * to the checkout code.
 */
#include "checkout/telas/FrmFechaVenda.h"
#include "checkout/telas/FrmImportarNFe.h"
#include "checkout/telas/FrmSat.h"
#include "checkout/telas/FrmConcFinanceira.h"

#include "access/FrmSupervisor.h"
#include "checkout/CobrancaCartoes.h"
#include "checkout/CobrancaPix.h"
#include "checkout/TerminalCartaoTef.h"
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/DesfechosVenda.h"
#include "checkout/LancamentoFinanceiro.h"
#include "checkout/PedidoNoFechamento.h"
#include "checkout/telas/ArranjoFechaVenda.h"
#include "checkout/telas/FrmAguardarGeracaoPix.h"
#include "checkout/telas/FrmCRParcela.h"
#include "checkout/telas/FrmContaDeposito.h"
#include "checkout/telas/FrmEstoque_FI_Insuficiente.h"
#include "checkout/telas/FrmFechaVendaApoio.h"
#include "checkout/telas/FrmMaquinaCartao.h"
#include "checkout/SuperTEF.h"
#include "checkout/telas/FrmPixConciliacao.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "checkout/telas/FrmSuperTEF.h"
#include "checkout/telas/FrmSuprimento_Sangria.h"
#include "checkout/telas/FrmVinculaPagamento.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "pos/ConsultasPDV.h"
#include "pos/FinalizacaoPDV.h"
#include "pos/SangriaSuprimentoPDV.h"
#include "pos/telas/KitPDV.h"
#include "ui/kit/Espera.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/shell/RegistroShell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace ApoioFechaVenda;

namespace {
// The object name lets style rules and findChild reach the label. The background is transparent so
// that the same helper works on the white cards, the green total card and the blue header.
QLabel* Rotulo(QWidget* pai, const QString& nome, const QString& texto, int px, bool negrito, TCor cor) {
    auto* r = new QLabel(texto, pai);
    r->setObjectName(nome);
    r->setFont(FonteDoTexto(px, negrito));
    r->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(cor)));
    return r;
}

TPainelBS* Cartao(QWidget* pai, const QString& nome, TCor fundo = clBranco) {
    auto* p = new TPainelBS(pai);
    p->setObjectName(nome);
    p->SetRaio(8);
    p->SetCorFundo(fundo);
    p->SetCorBorda(0xDEE2E6);
    return p;
}

// The validator takes digits and dots, then at most one comma with up to two decimals: "1.234,56"
// can be typed, while the third decimal of "12,345" is refused. Empty text passes too, so code
// that reads the field must cope with it. A width of 0 leaves the field free to stretch, as
// edtValorPgto does.
QLineEdit* CampoValor(QWidget* pai, const QString& nome, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*,?[0-9]{0,2}")), e));
    e->setAlignment(Qt::AlignRight);
    if (largura > 0) e->setFixedWidth(largura);
    return e;
}
}  // namespace

// ---------------------------------------------------------------- creation

TfrmFechaVenda::TfrmFechaVenda(TDados& dados, int venda, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmFechaVenda"));
    setWindowTitle(QStringLiteral("Forma de Pagamento"));
    setModal(true);
    try {
        // The rules object comes first because it can fail on its own, before a widget exists, and
        // because AplicarModoDaTela later reads its settings. A failure in any of these steps is
        // logged and thrown again, so the caller never gets a half-built window.
        m_regras = std::make_unique<TFechaVenda>(dados, venda);
        // The callback holds a plain pointer to this window. That works because the window owns
        // the rules object, which therefore does not outlive it.
        m_regras->Progresso = [this](const QString& t, int p) { MostrarProgresso(t, p); };
        m_regras->Espera = JanelaDeStatusPorTexto();
        MontarVisual();
        MontarMenu();
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("montagem da tela de pagamento"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
        throw;
    }
}

TfrmFechaVenda::~TfrmFechaVenda() = default;

// PopupMenu1: the order and the finish, also from the right button.
void TfrmFechaVenda::MontarMenu() {
    // With this policy Qt builds the right-button menu from the window's own action list, so
    // addActions below is enough and no QMenu is created.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* imprimir = new QAction(QStringLiteral("Imprimir Pedido"), this);
    imprimir->setObjectName(QStringLiteral("Pedido1"));
    connect(imprimir, &QAction::triggered, this, &TfrmFechaVenda::Pedido1Click);
    auto* finalizar = new QAction(QStringLiteral("Finalizar Pedido"), this);
    finalizar->setObjectName(QStringLiteral("FinalizarPedido1"));
    connect(finalizar, &QAction::triggered, this, &TfrmFechaVenda::cxFinalizarClick);
    addActions({imprimir, finalizar});
}

void TfrmFechaVenda::MontarVisual() {
    LogPasso(kArea, QStringLiteral("vestindo a tela de pagamento no padrao visual"));
    // The selector names this dialog, so the background colour does not spread to the child
    // widgets.
    setStyleSheet(QStringLiteral("QDialog#frmFechaVenda { background: %1; }").arg(CssCor(kFundo)));
    setFont(FonteDoTexto(12));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(MontarCabecalho());
    PageControl1 = new QStackedWidget(this);
    TabPrecoNormal = MontarPaginaPagamento();
    TabFinaliza = MontarPaginaDesfecho();
    // The payment page is added first, and a QStackedWidget shows its first page by default, so
    // the window opens on the payment forms.
    PageControl1->addWidget(TabPrecoNormal);
    PageControl1->addWidget(TabFinaliza);
    raiz->addWidget(PageControl1, 1);
    resize(1024, 680);
    InstalarFocoSublinhado(this);
}

// The blue header of the till's style: the screen's icon, its title, the
// sale and its customer, and the close icon 14 pixels from the right edge.
QWidget* TfrmFechaVenda::MontarCabecalho() {
    FCabecalho = new TPainelBS(this);
    FCabecalho->setObjectName(QStringLiteral("pnlCabecalhoFPG"));
    FCabecalho->SetCorFundo(kAzulCabecalho);
    FCabecalho->SetCorBorda(AjustarTomDaCor(kAzulCabecalho, 25));
    FCabecalho->SetLinhaBase(true);
    FCabecalho->setFixedHeight(56);
    auto* h = new QHBoxLayout(FCabecalho);
    h->setContentsMargins(16, 0, 14, 0);
    h->setSpacing(12);
    // Without the icon font the label stays empty instead of showing a missing-character box. Its
    // width is fixed at 28 either way, so the title does not shift.
    auto* icone = Rotulo(FCabecalho, QStringLiteral("rotIconeFPG"), TemFonteDeIcones() ? QString(QChar(0xE8EF)) : QString(), 22,
                         false, clBranco);
    if (TemFonteDeIcones()) icone->setFont(FonteDeIcones(22));
    icone->setFixedWidth(28);
    icone->setAlignment(Qt::AlignCenter);
    h->addWidget(icone);
    auto* textos = new QVBoxLayout;
    textos->setContentsMargins(0, 7, 0, 7);
    textos->setSpacing(0);
    FCabTitulo = Rotulo(FCabecalho, QStringLiteral("FCabTitulo"), QStringLiteral("Forma de Pagamento"), 17, true, clBranco);
    FCabSub = Rotulo(FCabecalho, QStringLiteral("FCabSub"), QString(), 12, false, AjustarTomDaCor(kAzulCabecalho, -72));
    textos->addWidget(FCabTitulo);
    textos->addWidget(FCabSub);
    h->addLayout(textos, 1);
    FBtFecharFPG = new TBotaoIcone(FCabecalho);
    FBtFecharFPG->setObjectName(QStringLiteral("FBtFecharFPG"));
    FBtFecharFPG->SetCorFundo(kAzulCabecalho);
    FBtFecharFPG->SetGlifo(QString(QChar(0xE711)));
    FBtFecharFPG->SetGlifoAlt(QStringLiteral("X"));
    FBtFecharFPG->setToolTip(QStringLiteral("Sair sem fechar a venda (ESC)"));
    FBtFecharFPG->setFixedSize(32, 32);
    connect(FBtFecharFPG, &TBotaoIcone::clicked, this, &TfrmFechaVenda::reject);
    h->addWidget(FBtFecharFPG);
    return FCabecalho;
}

// Stacks the customer card, the amount, the banknote buttons and the grid of payment forms on the
// left, puts the side column on the right and the key buttons below. The customer card and the
// banknote bar start hidden; the customer card is opened through MostrarLinhaCliente from the F2
// button.
QWidget* TfrmFechaVenda::MontarPaginaPagamento() {
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TabPrecoNormal"));
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(14, 14, 14, 14);
    corpo->setSpacing(14);
    auto* principal = new QVBoxLayout;
    principal->setSpacing(12);

    pnlClienteFPG = Cartao(pagina, QStringLiteral("pnlClienteFPG"));
    auto* cv = new QVBoxLayout(pnlClienteFPG);
    cv->setContentsMargins(14, 8, 14, 8);
    cv->addWidget(Rotulo(pnlClienteFPG, QStringLiteral("Label11"), QString::fromUtf8("F2 · Cliente"), 12, true, kApagado));
    DBEdit27 = new QLineEdit(pnlClienteFPG);
    DBEdit27->setObjectName(QStringLiteral("DBEdit27"));
    DBEdit27->setMaximumWidth(380);
    cv->addWidget(DBEdit27);
    DBGridPes = new QListWidget(pnlClienteFPG);
    DBGridPes->setObjectName(QStringLiteral("DBGridPes"));
    DBGridPes->hide();
    cv->addWidget(DBGridPes);
    FRotSemCliente = Rotulo(pnlClienteFPG, QStringLiteral("rotSemCliente"), QStringLiteral("nenhum cliente com esse nome"), 12,
                            false, kApagado);
    FRotSemCliente->hide();
    cv->addWidget(FRotSemCliente);
    pnlClienteFPG->hide();
    principal->addWidget(pnlClienteFPG);

    FCampoValor = Cartao(pagina, QStringLiteral("pnlValorPgto"));
    auto* h = new QHBoxLayout(FCampoValor);
    h->setContentsMargins(14, 6, 14, 6);
    FRotValor = Rotulo(FCampoValor, QStringLiteral("rotValorPgto"), QStringLiteral("A RECEBER"), 16, true, kAzul);
    edtValorPgto = CampoValor(FCampoValor, QStringLiteral("edtValorPgto"), 0);
    edtValorPgto->setFont(FonteDoTexto(24, true));
    h->addWidget(FRotValor);
    h->addWidget(edtValorPgto, 1);
    FCampoValor->setFixedHeight(58);
    principal->addWidget(FCampoValor);

    FBarraCedulas = Cartao(pagina, QStringLiteral("pnlCedulasFPG"));
    auto* hc = new QHBoxLayout(FBarraCedulas);
    hc->setContentsMargins(10, 6, 10, 6);
    hc->setSpacing(6);
    hc->addWidget(Rotulo(FBarraCedulas, QStringLiteral("rotCedulas"), QStringLiteral("Recebeu"), 12, true, kApagado));
    for (int i = 0; i < 5; ++i) {
        auto* b = new TBotaoPDV(FBarraCedulas);
        b->setObjectName(QStringLiteral("btnCedula%1").arg(i));
        b->SetEstilo(ebSucesso);
        b->SetTom(tmContorno);
        // Without a focus policy a click on a banknote leaves the keyboard focus where it was,
        // normally in the amount field, so the user can go on typing. The button's index is
        // captured by value because the loop variable is gone by the time of the click.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(40);
        connect(b, &TBotaoBS::clicked, this, [this, i] { Rodar([&] { CedulaClicada(i); }); });
        FCedulas << b;
        hc->addWidget(b);
    }
    hc->addStretch();
    FBarraCedulas->hide();
    principal->addWidget(FBarraCedulas);
    principal->addWidget(Rotulo(pagina, QStringLiteral("rotGradeFPG"), QString::fromUtf8("FORMA DE PAGAMENTO  ·  aperte a letra"),
                                12, true, kApagado));
    // The cards are placed by ArrumarCartoes at every size of the area; only
    // the vertical scroll bar ever shows.
    FRolagemGrade = new QScrollArea(pagina);
    FRolagemGrade->setObjectName(QStringLiteral("rolagemGradeFPG"));
    // The scroll area must not resize the inner panel itself, as that would compete with the size
    // and positions set by ArrumarCartoes.
    FRolagemGrade->setWidgetResizable(false);
    FRolagemGrade->setFrameShape(QFrame::NoFrame);
    FRolagemGrade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRolagemGrade->setStyleSheet(QStringLiteral("QScrollArea, QWidget#rolagemGradeViewport, QWidget#pnlGradeFPG { background: "
                                                "transparent; }"));
    // The viewport needs this name for the transparent rule above to match it; otherwise it could
    // paint its own background over the window's colour.
    FRolagemGrade->viewport()->setObjectName(QStringLiteral("rolagemGradeViewport"));
    FPainelGrade = new QWidget(FRolagemGrade);
    FPainelGrade->setObjectName(QStringLiteral("pnlGradeFPG"));
    FRolagemGrade->setWidget(FPainelGrade);
    FRolagemGrade->installEventFilter(this);
    principal->addWidget(FRolagemGrade, 1);
    corpo->addLayout(principal, 1);
    // MontarLateral creates the discount, surcharge, tax number and notes fields. It has to run
    // before the event filters are installed at the end of this method, or those pointers would
    // not be set yet.
    corpo->addWidget(MontarLateral(pagina));
    v->addLayout(corpo, 1);

    auto* rodape = new TRodapeBS(pagina);
    rodape->setObjectName(QStringLiteral("pnlRodapeFPG"));
    rodape->setFixedHeight(64);
    // The footer keeps every key button: a narrow window shrinks "Concluir"
    // and "Cancelar" instead (ArrumarRodapeFormas).
    rodape->SetResponsivo(false);
    auto* cliente = BotaoRodape(rodape, QStringLiteral("btnClienteFPG"), QStringLiteral("F2"), 1, fnNovo,
                                QStringLiteral("Escolher o cliente desta venda"), QStringLiteral("Cliente"));
    FBtDesconto = BotaoRodape(rodape, QStringLiteral("btnDescontoFPG"), QStringLiteral("F4"), 2, fnNeutro,
                              QStringLiteral("Desconto no total da venda"), QStringLiteral("Desconto"));
    FBtDesconto->SetEstilo(ebRoxo);
    FBtAcrescimo = BotaoRodape(rodape, QStringLiteral("btnAcrescimoFPG"), QStringLiteral("F5"), 2, fnNeutro,
                               QString::fromUtf8("Acréscimo no total da venda"), QString::fromUtf8("Acréscimo"));
    FBtAcrescimo->SetEstilo(ebInfo);
    auto* cpf = BotaoRodape(rodape, QStringLiteral("btnCpfFPG"), QStringLiteral("F6"), 3, fnNeutro,
                            QStringLiteral("Informar o CPF ou CNPJ do consumidor"), QStringLiteral("CPF na nota"));
    btnConcluir = BotaoRodape(rodape, QStringLiteral("btnConcluir"), QStringLiteral("F10"), 100, fnGravar,
                              QStringLiteral("Fechar a venda com as formas lançadas"), QStringLiteral("Concluir"));
    btnCancelar = BotaoRodape(rodape, QStringLiteral("btnCancelar"), QStringLiteral("ESC"), 100, fnCancelar,
                              QStringLiteral("Sair sem fechar a venda"), QStringLiteral("Cancelar"));
    for (TBotaoPDV* b : {btnConcluir, btnCancelar}) {
        b->SetLarguraAutomatica(false);
        b->setFixedWidth(131);
    }
    m_rodapeFormas = rodape;
    rodape->installEventFilter(this);
    connect(cliente, &TBotaoBS::clicked, this, [this] { MostrarLinhaCliente(true); });
    // The discount and surcharge buttons change no value. They only move the focus to the
    // percentage field in the side column, and only if Pode allows that field.
    connect(FBtDesconto, &TBotaoBS::clicked, this, [this] { if (Pode(edtPercenutal)) edtPercenutal->setFocus(); });
    connect(FBtAcrescimo, &TBotaoBS::clicked, this, [this] { if (Pode(edtPercentualAcrescimo)) edtPercentualAcrescimo->setFocus(); });
    connect(cpf, &TBotaoBS::clicked, this, [this] { DBEdit5->setFocus(); });
    connect(btnConcluir, &TBotaoBS::clicked, this, &TfrmFechaVenda::btnConcluirClick);
    connect(btnCancelar, &TBotaoBS::clicked, this, &TfrmFechaVenda::reject);
    v->addWidget(rodape);

    // These fields send their events through the window's eventFilter first, so keys can be
    // handled there before the field uses them. A new input that should take part has to be added
    // to this list.
    for (QWidget* w : std::initializer_list<QWidget*>{edtValorPgto, DBEdit27, edtPercenutal, edtDesconto, edtPercentualAcrescimo,
                                                      edtAcrescimo, DBEdit5, DBMemo1})
        w->installEventFilter(this);
    // textEdited fires only when the user types, unlike textChanged, so filling the name from code
    // does not start a new search.
    connect(DBEdit27, &QLineEdit::textEdited, this, [this](const QString& t) { BuscarCliente(t); });
    connect(DBGridPes, &QListWidget::itemDoubleClicked, this, [this] { Rodar([&] { EscolherClienteDaBusca(); }); });
    return pagina;
}

// Builds the fixed 282 pixel column with three cards: the summary, the tax number with the notes,
// and the total. The notes card has the stretch, so it takes the height that the summary gives up
// or claims when panels are hidden or shown.
QWidget* TfrmFechaVenda::MontarLateral(QWidget* pai) {
    auto* lateral = new QWidget(pai);
    lateral->setObjectName(QStringLiteral("pnlLateralFPG"));
    lateral->setFixedWidth(282);
    auto* v = new QVBoxLayout(lateral);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // The summary card is placed by ArrumarResumo: the subtotal, then the
    // panels that show, each 50 pixels high and 240 wide.
    auto* resumo = Cartao(lateral, QStringLiteral("pnlResumoFPG"));
    FCartaoResumo = resumo;
    resumo->installEventFilter(this);
    // The dividing lines are painted rather than made as widgets. ArrumarResumo stores their
    // heights in m_reguasResumo, and each runs from 14 pixels off the left edge to 14 off the
    // right, so a card 282 wide gets lines of 254.
    connect(resumo, &TPainelBS::OnPintar, this, [this](TPainelBS* c, QPainter& p) {
        for (const int y : m_reguasResumo) p.fillRect(QRect(14, y, c->width() - 28, 1), QCor(0xDEE2E6));
    });
    Rotulo(resumo, QStringLiteral("rotSubtotalTit"), QStringLiteral("Subtotal"), 12, false, kApagado)->setGeometry(14, 10, 120, 20);
    FRotSubtotal = Rotulo(resumo, QStringLiteral("rotSubtotal"), QString(), 14, true, Neutro::TextoEscuro);
    FRotSubtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The card has no layout, so a panel only gets its size and its title here; ArrumarResumo
    // moves it into place later.
    auto painel = [&](const QString& nome, const QString& titulo) {
        auto* p = new QWidget(resumo);
        p->setObjectName(nome);
        p->resize(240, 50);
        Rotulo(p, nome + QStringLiteral("Tit"), titulo, 11, true, kApagado)->setGeometry(0, 0, 240, 16);
        return p;
    };
    // The two field pointers are taken by reference so that the helper can fill in the window's
    // members. The percentage field covers 0 to 60, a gap of 6 follows, and the amount field
    // covers 66 to 228, inside the panel's 240. Both end at height 48 of 50.
    auto painelDePar = [&](const QString& nome, const QString& titulo, QLineEdit*& pct, QLineEdit*& valor, const QString& np,
                           const QString& nv) {
        QWidget* p = painel(nome, titulo);
        pct = CampoValor(p, np, 60);
        pct->setGeometry(0, 20, 60, 28);
        valor = CampoValor(p, nv, 162);
        valor->setGeometry(66, 20, 162, 28);
        return p;
    };
    PnDesconto = painelDePar(QStringLiteral("PnDesconto"), QString::fromUtf8("F4 · Desconto (% e R$)"), edtPercenutal, edtDesconto,
                             QStringLiteral("edtPercenutal"), QStringLiteral("edtDesconto"));
    pnACrescimo = painelDePar(QStringLiteral("pnACrescimo"), QString::fromUtf8("F5 · Acréscimo (% e R$)"), edtPercentualAcrescimo,
                              edtAcrescimo, QStringLiteral("edtPercentualAcrescimo"), QStringLiteral("edtAcrescimo"));
    PnDivisao = painel(QStringLiteral("PnDivisao"), QStringLiteral("Dividir a conta entre"));
    JvSpinEdit1 = new QSpinBox(PnDivisao);
    JvSpinEdit1->setObjectName(QStringLiteral("JvSpinEdit1"));
    // Starting at 1 keeps the number of people from being zero, so the bill can be divided by it.
    JvSpinEdit1->setRange(1, 20);
    JvSpinEdit1->setGeometry(0, 20, 56, 28);
    Rotulo(PnDivisao, QStringLiteral("rotCadaUm"), QStringLiteral("cada um paga"), 11, false, kApagado)->setGeometry(62, 20, 80, 28);
    cxMaskEditPorPessoa = Rotulo(PnDivisao, QStringLiteral("cxMaskEditPorPessoa"), QString(), 12, true, Neutro::TextoEscuro);
    cxMaskEditPorPessoa->setGeometry(144, 20, 84, 28);
    cxMaskEditPorPessoa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This is connected after setRange on purpose. A new spin box holds 0, so setting the range
    // moves it to 1 and emits valueChanged; with the connection already made, AtualizarTela would
    // run while labels such as FRotTotal do not exist yet.
    connect(JvSpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this, [this] { AtualizarTela(); });
    v->addWidget(resumo);
    auto* extra = Cartao(lateral, QStringLiteral("pnlExtraFPG"));
    auto* ev = new QVBoxLayout(extra);
    ev->setContentsMargins(14, 10, 14, 10);
    ev->addWidget(Rotulo(extra, QStringLiteral("rotCpf"), QString::fromUtf8("F6 · CPF/CNPJ na nota"), 11, true, kApagado));
    DBEdit5 = new QLineEdit(extra);
    DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
    // Fourteen digits fit a CNPJ, and the eleven of a CPF fit as well. Only digits are accepted,
    // without dots or dashes, but a number that is too short is not stopped at this point.
    DBEdit5->setMaxLength(14);
    DBEdit5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,14}")), DBEdit5));
    ev->addWidget(DBEdit5);
    ev->addWidget(Rotulo(extra, QStringLiteral("rotObs"), QString::fromUtf8("Observações da venda"), 11, true, kApagado));
    DBMemo1 = new QPlainTextEdit(extra);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    ev->addWidget(DBMemo1, 1);
    v->addWidget(extra, 1);
    // The total card: the amount to pay, and near its bottom what was
    // received, over a thin bar whose white part is the received share.
    auto* total = Cartao(lateral, QStringLiteral("pnlTotalFPG"), kVerde);
    total->SetCorBorda(kVerde);
    total->setFixedHeight(122);
    FCartaoTotal = total;
    auto* tv = new QVBoxLayout(total);
    // The bottom margin of 30 keeps the labels clear of the strip where PintarBarraRecebida draws
    // the bar.
    tv->setContentsMargins(14, 10, 14, 30);
    tv->setSpacing(0);
    tv->addWidget(Rotulo(total, QStringLiteral("rotTotalTit"), QStringLiteral("TOTAL A PAGAR"), 12, true, clBranco));
    auto* linhaTotal = new QHBoxLayout;
    linhaTotal->addWidget(Rotulo(total, QStringLiteral("rotTotalRS"), QStringLiteral("R$"), 14, true, clBranco), 0, Qt::AlignBottom);
    FRotTotal = Rotulo(total, QStringLiteral("rotTotal"), QString(), 30, true, clBranco);
    FRotTotal->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    linhaTotal->addWidget(FRotTotal, 1);
    tv->addLayout(linhaTotal);
    tv->addStretch();
    FRotRecebido = Rotulo(total, QStringLiteral("rotRecebido"), QString(), 12, true, clBranco);
    tv->addWidget(FRotRecebido);
    connect(total, &TPainelBS::OnPintar, this, &TfrmFechaVenda::PintarBarraRecebida);
    v->addWidget(total);
    return lateral;
}

// Builds the page shown once the payment is done: the progress strip on top, the outcome card
// beside the receipt preview, and a footer with the documents that can be issued. The two cards
// have no layout of their own, so the labels made here have no useful position until the arranging
// methods run.
QWidget* TfrmFechaVenda::MontarPaginaDesfecho() {
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TabFinaliza"));
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    FFaixaProg = Cartao(pagina, QStringLiteral("faixaProgressoFPG"));
    auto* fh = new QHBoxLayout(FFaixaProg);
    FProgTexto = Rotulo(FFaixaProg, QStringLiteral("rotProgresso"), QString(), 12, true, Neutro::TextoEscuro);
    FProgPct = new QProgressBar(FFaixaProg);
    FProgPct->setRange(0, 100);
    fh->addWidget(FProgTexto);
    fh->addWidget(FProgPct, 1);
    FFaixaProg->setFixedHeight(46);
    FFaixaProg->hide();
    v->addWidget(FFaixaProg);
    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(14, 14, 14, 14);
    corpo->setSpacing(14);
    // The outcome card's blocks and the receipt preview are placed by
    // ArrumarDesfecho and ArrumarCupom at every size.
    FCartaoDesfecho = Cartao(pagina, QStringLiteral("pnlDesfechoFPG"), 0xD1E7DD);
    FCartaoDesfecho->installEventFilter(this);
    auto* desfecho = FCartaoDesfecho;
    FRotFecharTit = Rotulo(desfecho, QStringLiteral("rotFecharTit"), QStringLiteral("Fechar a venda"), 28, true, Neutro::TextoEscuro);
    FRotNumeroTit = Rotulo(desfecho, QStringLiteral("rotNumeroTit"), QString::fromUtf8("Número da venda"), 12, false, kApagado);
    FLbNumero = Rotulo(desfecho, QStringLiteral("rotNumero"), QString(), 26, true, Neutro::TextoEscuro);
    FLbTrocoTit = Rotulo(desfecho, QStringLiteral("rotTrocoTit"), QStringLiteral("TROCO A DEVOLVER"), 12, true, kApagado);
    FLbTrocoValor = Rotulo(desfecho, QStringLiteral("rotTroco"), QStringLiteral("0,00"), 44, true, kVerde);
    FLbGavetaTit = Rotulo(desfecho, QStringLiteral("rotGavetaTit"), QStringLiteral("Pegue na gaveta"), 12, true, kApagado);
    // Six empty lines are made up front, so showing the change only has to fill in or clear
    // existing labels.
    for (int i = 0; i < 6; ++i)
        FLbGaveta << Rotulo(desfecho, QStringLiteral("rotGaveta%1FPG").arg(i), QString(), 14, false, Neutro::TextoEscuro);
    chkEntrega = new QCheckBox(QString::fromUtf8("Imprimir Endereço do Cliente"), desfecho);
    chkEntrega->setObjectName(QStringLiteral("chkEntrega"));
    corpo->addWidget(desfecho, 1);
    FCartaoCupom = Cartao(pagina, QStringLiteral("pnlCupomFPG"));
    FCartaoCupom->installEventFilter(this);
    auto* cupom = FCartaoCupom;
    FRotCupomTit = Rotulo(cupom, QStringLiteral("rotCupomTit"), QStringLiteral("Cupom da venda"), 12, true, kApagado);
    FMemoCupom = new QPlainTextEdit(cupom);
    FMemoCupom->setObjectName(QStringLiteral("memoCupomFPG"));
    FMemoCupom->setReadOnly(true);
    // Receipt lines are aligned by character columns, so they need the monospaced font and must
    // not wrap. The scroll bar is kept visible so that the text area has the same width for short
    // and long receipts.
    FMemoCupom->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemoCupom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemoCupom->setFont(FonteMonoDoCupom(11));
    FRotDestino = Rotulo(cupom, QStringLiteral("rotDestinoFPG"), QString(), 11, false, 0x6C757D);
    FRotDestino->setWordWrap(true);
    corpo->addWidget(cupom);
    pagina->installEventFilter(this);
    v->addLayout(corpo, 1);
    auto* rodape = new TRodapeBS(pagina);
    rodape->setObjectName(QStringLiteral("pnlRodapeDesfecho"));
    rodape->setFixedHeight(64);
    // F4, F5 and ESC also appear on the payment page with other meanings: there F4 is the
    // discount, here it transmits the NFC-e. Key handling therefore has to look at which page is
    // showing.
    cxTransmitir = BotaoRodape(rodape, QStringLiteral("cxTransmitir"), QStringLiteral("F4"), 1, fnProcessar,
                               QStringLiteral("Transmitir a NFC-e desta venda"), QStringLiteral("NFC-e Online"));
    cxPedido = BotaoRodape(rodape, QStringLiteral("cxPedido"), QStringLiteral("F5"), 1, fnImprimir,
                           QStringLiteral("Imprimir o pedido"), QStringLiteral("Pedido"));
    cxNFe = BotaoRodape(rodape, QStringLiteral("cxNFe"), QStringLiteral("F7"), 1, fnProcessar,
                        QStringLiteral("Emitir NF-e 55 para esta venda"), QStringLiteral("NF-e Online"));
    btnVoltarPagamento = BotaoRodape(rodape, QStringLiteral("btnVoltarPagamento"), QStringLiteral("ESC"), 100, fnSair,
                                     QString::fromUtf8("Voltar às formas de pagamento desta venda"), QStringLiteral("Voltar"));
    cxFinalizar = BotaoRodape(rodape, QStringLiteral("cxFinalizar"), QStringLiteral("F6"), 100, fnGravar,
                              QStringLiteral("Encerrar e voltar ao caixa"), QStringLiteral("Finalizar"));
    connect(cxTransmitir, &TBotaoBS::clicked, this, &TfrmFechaVenda::cxTransmitirClick);
    connect(cxPedido, &TBotaoBS::clicked, this, &TfrmFechaVenda::cxPedidoClick);
    connect(cxNFe, &TBotaoBS::clicked, this, &TfrmFechaVenda::cxNFeClick);
    connect(cxFinalizar, &TBotaoBS::clicked, this, &TfrmFechaVenda::cxFinalizarClick);
    // Going back returns to the payment page and keeps the window open, whereas the cancel button
    // of the other page rejects the dialog.
    connect(btnVoltarPagamento, &TBotaoBS::clicked, this, &TfrmFechaVenda::VoltarParaFormas);
    v->addWidget(rodape);
    return pagina;
}

// Call this before exec(). The first flag says whether amounts and payment forms are shown, the
// second whether the sale can be changed. Both are stored so that AplicarModoDaTela can be run
// again without the caller.
void TfrmFechaVenda::PrepararTela(bool comPagamento, bool podeEditar) {
    m_comPagamento = comPagamento;
    m_podeEditar = podeEditar;
    AplicarModoDaTela();
}

// Combines the two stored flags with the settings in Config(): the settings decide which summary
// panels exist for the user, and m_podeEditar decides whether they respond.
void TfrmFechaVenda::AplicarModoDaTela() {
    const TConfigFechamento& c = m_regras->Config();
    FCampoValor->setVisible(m_comPagamento);
    FRolagemGrade->setVisible(m_comPagamento);
    // The banknote bar is only ever hidden here. Showing the payment area does not bring it back,
    // so that is left to the code that fills the buttons.
    if (!m_comPagamento) FBarraCedulas->hide();
    PnDesconto->setVisible(c.HabilitaDesconto);
    PnDivisao->setVisible(c.MostraRateio);
    pnACrescimo->setVisible(c.HabilitaAcrescimo);
    // Disabling a container also disables the fields inside it. For the grid it is the inner panel
    // that is disabled, not the scroll area, so a long list of forms can still be scrolled when
    // the sale is locked.
    for (QWidget* w : std::initializer_list<QWidget*>{FCampoValor, FPainelGrade, PnDesconto, pnACrescimo, DBEdit5, DBMemo1})
        w->setEnabled(m_podeEditar);
    // A button goes away when its setting is off or the sale is locked. In the locked case the
    // matching panel stays visible but disabled, so the amounts can still be read.
    FBtDesconto->setVisible(c.HabilitaDesconto && m_podeEditar);
    FBtAcrescimo->setVisible(c.HabilitaAcrescimo && m_podeEditar);
    // Must come after the setVisible calls above, because it works out the positions from which
    // panels are hidden.
    ArrumarResumo();
    // A zero timer waits for the event loop, so the footer is measured after the visibility
    // changes have reached its layout. Passing this as context drops the call if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { ArrumarRodapeFormas(); });
}

void TfrmFechaVenda::ArrumarResumo() {
    const QList<QWidget*> paineis{PnDesconto, pnACrescimo, PnDivisao};
    QList<bool> visiveis;
    // isHidden is used because isVisible is false for every child until the window itself is on
    // screen, and this runs before exec(). With isVisible all three panels would count as absent
    // on the first pass.
    for (QWidget* p : paineis) visiveis << !p->isHidden();
    const TArranjoResumo a = ArranjoDoResumo(visiveis);
    for (int i = 0; i < paineis.size(); ++i)
        if (a.Topos[i] >= 0) paineis[i]->move(14, a.Topos[i]);
    m_reguasResumo = a.Reguas;
    FCartaoResumo->setFixedHeight(a.Altura);
    FRotSubtotal->setGeometry(14, 8, FCartaoResumo->width() - 28, 24);
    // The lines are drawn in the paint handler, so a repaint has to be requested: the card's
    // height may be unchanged while the lines have moved.
    FCartaoResumo->update();
}

// ---------------------------------------------------------------- the till's seam

namespace {
class TTelaPagamentoFechaVenda : public ITelaPagamento {
public:
    // A new window is built for each payment, so nothing carries over from the previous sale. Only
    // modo 1 shows the payment forms, and podeEmitir is what decides whether the fields can be
    // edited. The answer comes from vFinalizou() and not from exec(), so how the window was closed
    // does not decide it.
    bool Pagar(TDados& dados, int venda, int modo, bool podeEmitir) override {
        TfrmFechaVenda tela(dados, venda);
        tela.PrepararTela(modo == 1, podeEmitir);
        tela.exec();
        return tela.vFinalizou();
    }
};

// The posting's windows: the installments of a term line and the account of a deposit.
class TJanelasLancamentoTelas : public IJanelasLancamento {
public:
    bool AbrirParcelas(TDados& dados, int venda, int forma, const QString& opcao, const Decimal& valor, int cliente,
                       int vendedor, int parcelas, int intervalo) override {
        // The values are given by position and in another order than the parameters: amount and
        // option first, then sale and form. Several of them are plain integers, so a swapped pair
        // would still compile.
        TfrmCRParcela janela(dados, TPedidoParcelas{valor, opcao, venda, forma, cliente, vendedor, parcelas, intervalo},
                             QApplication::activeWindow());
        return janela.exec() == QDialog::Accepted;
    }
    int ContaDoDeposito(TDados& dados, int, int, const QString& descricao, const Decimal& valor) override {
        TFrmContaDeposito janela(dados, descricao, valor, QApplication::activeWindow());
        // A cancelled window gives 0. An accepted one gives a code above 0, because the window
        // refuses anything lower, so the caller can read 0 as "no account chosen".
        return janela.exec() == QDialog::Accepted ? janela.Conta() : 0;
    }
};

class TTelaSangriaSuprimentoFPG : public ITelaSangriaSuprimento {
public:
    void Abrir(TDados& dados, int tipo) override {
        TFrmSuprimento_Sangria janela(dados, tipo, QApplication::activeWindow());
        janela.exec();
    }
};
}

// Opens the payment window for an order and tells whether the sale was finished. An order that
// PedidoPodeIrAoPagamento refuses returns false before any shared state is touched.
bool PagarPedido(TDados& dados, int venda) {
    if (!PedidoPodeIrAoPagamento(dados, venda)) return false;
    // These fields belong to the shared TDados, so they are set before the window is built and its
    // code can already read them. The tela field has to be put back on each way out.
    dados.tela = QStringLiteral("FPG");
    dados.vEnviarSefa = QStringLiteral("N");
    bool finalizou = false;
    try {
        TfrmFechaVenda tela(dados, venda, QApplication::activeWindow());
        // Set before PrepararTela and exec(), so the rules already know that the sale came from
        // the order screen when the user starts to act.
        tela.Regras().vTelaPEDIDO = QStringLiteral("S");
        // Payment forms show only when dados.TerminalCaixa is true. On other terminals the same
        // window opens without the amount and the grid, but the order can still be edited.
        tela.PrepararTela(dados.TerminalCaixa, true);
        tela.exec();
        finalizou = tela.vFinalizou();
    } catch (...) {
        dados.tela = QStringLiteral("PVENDA");
        throw;
    }
    dados.tela = QStringLiteral("PVENDA");
    return finalizou;
}

// Connects the checkout's windows to the program in one call: some become tabs opened from menu
// items, the others are handed over as objects or functions that the checkout code calls without
// knowing the window classes.
void RegistrarTelasFechamento(TRegistroShell& registro) {
    registro.Aba(ItemMenu::MnMaquinaCartao, ItemMenu::MnMaquinaCartao,
                 [](const TContextoTela& c) { return new TfrmMaquinaCartao(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::MnConcFinanceira, ItemMenu::MnConcFinanceira,
                 [](const TContextoTela& c) { return new TfrmConcFinanceira(c.dados, c.dono); });
    RegistrarConsoleSat();
    RegistrarImportacaoNFe();
    registro.Aba(ItemMenu::MnPixConciliacao, ItemMenu::MnPixConciliacao,
                 [](const TContextoTela& c) { return new TfrmPixConciliacao(c.dados, c.dono); });
    // The objects registered here hold no data of their own and build their windows inside each
    // call, so one shared instance serves every sale.
    DefinirTelaPagamento(std::make_shared<TTelaPagamentoFechaVenda>());
    DefinirJanelasLancamento(std::make_shared<TJanelasLancamentoTelas>());
    DefinirTelaSangriaSuprimento(std::make_shared<TTelaSangriaSuprimentoFPG>());
    InstalarJanelaEstoqueFiscalInsuficiente();
    // TCobrancaPix receives its two ways of charging as functions, which keeps the windows out of
    // it. The first unpacks the request for a static Pix. The second runs the dynamic charge and
    // passes ReceberPixDinamicoNaTela along as the step that deals with the user.
    DefinirPixNoFechamento(std::make_shared<TCobrancaPix>(
        [](TDados& dados, const TPedidoPixEstatico& p) { return ReceberPixEstaticoNaTela(dados, p.CodVenda, p.NVenda, p.Valor); },
        [](TDados& dados, int venda, const Decimal& total) {
            return ReceberPixDinamicoDaVenda(dados, venda, total, &ReceberPixDinamicoNaTela);
        }));
    DefinirCapturaPagamento(&TfrmVinculaPagamento::Capturar);
    DefinirCartoesNoFechamento(std::make_shared<TCobrancaCartoes>());
    InstalarSuperTEFNoFechamento();
    InstalarConsultaSuperTEF();
    InstalarTerminalCartaoTef();
}
