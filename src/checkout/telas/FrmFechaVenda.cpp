#include "checkout/telas/FrmFechaVenda.h"

#include "checkout/LancamentoFinanceiro.h"
#include "checkout/telas/FrmCRParcela.h"
#include "checkout/telas/FrmContaDeposito.h"
#include "checkout/telas/FrmEstoque_FI_Insuficiente.h"
#include "checkout/telas/FrmSuprimento_Sangria.h"
#include "pos/SangriaSuprimentoPDV.h"

#include "access/FrmSupervisor.h"
#include "checkout/DesfechosVenda.h"
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/PedidoNoFechamento.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "pos/ConsultasPDV.h"
#include "pos/FinalizacaoPDV.h"
#include "checkout/telas/ArranjoFechaVenda.h"
#include "pos/telas/CartaoFormaPgto.h"
#include "pos/telas/KitPDV.h"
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
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("Fechamento");
constexpr TCor kFundo = 0xF4F6F9;
constexpr TCor kVerde = 0x198754;
constexpr TCor kAzul = 0x0D6EFD;
constexpr TCor kVermelho = 0xDC3545;
constexpr TCor kApagado = 0x6C757D;
constexpr TCor kAzulCabecalho = 0x2C5AA0;

QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }
Decimal Lido(const QLineEdit* e) { return LerValorDigitado(e->text()).value_or(Decimal(0, 2)); }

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

QLineEdit* CampoValor(QWidget* pai, const QString& nome, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*,?[0-9]{0,2}")), e));
    e->setAlignment(Qt::AlignRight);
    if (largura > 0) e->setFixedWidth(largura);
    return e;
}

bool Pode(QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

QFont FonteMonoDoCupom(int pixels) {
    QFont mono(FamiliaMonoespacada());
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(pixels);
    return mono;
}
}

// ---------------------------------------------------------------- creation

TfrmFechaVenda::TfrmFechaVenda(TDados& dados, int venda, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmFechaVenda"));
    setWindowTitle(QStringLiteral("Forma de Pagamento"));
    setModal(true);
    try {
        m_regras = std::make_unique<TFechaVenda>(dados, venda);
        m_regras->Progresso = [this](const QString& t, int p) { MostrarProgresso(t, p); };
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
    setStyleSheet(QStringLiteral("QDialog#frmFechaVenda { background: %1; }").arg(CssCor(kFundo)));
    setFont(FonteDoTexto(12));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(MontarCabecalho());
    PageControl1 = new QStackedWidget(this);
    TabPrecoNormal = MontarPaginaPagamento();
    TabFinaliza = MontarPaginaDesfecho();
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
    FRolagemGrade->setWidgetResizable(false);
    FRolagemGrade->setFrameShape(QFrame::NoFrame);
    FRolagemGrade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRolagemGrade->setStyleSheet(QStringLiteral("QScrollArea, QWidget#rolagemGradeViewport, QWidget#pnlGradeFPG { background: "
                                                "transparent; }"));
    FRolagemGrade->viewport()->setObjectName(QStringLiteral("rolagemGradeViewport"));
    FPainelGrade = new QWidget(FRolagemGrade);
    FPainelGrade->setObjectName(QStringLiteral("pnlGradeFPG"));
    FRolagemGrade->setWidget(FPainelGrade);
    FRolagemGrade->installEventFilter(this);
    principal->addWidget(FRolagemGrade, 1);
    corpo->addLayout(principal, 1);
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
    connect(FBtDesconto, &TBotaoBS::clicked, this, [this] { if (Pode(edtPercenutal)) edtPercenutal->setFocus(); });
    connect(FBtAcrescimo, &TBotaoBS::clicked, this, [this] { if (Pode(edtPercentualAcrescimo)) edtPercentualAcrescimo->setFocus(); });
    connect(cpf, &TBotaoBS::clicked, this, [this] { DBEdit5->setFocus(); });
    connect(btnConcluir, &TBotaoBS::clicked, this, &TfrmFechaVenda::btnConcluirClick);
    connect(btnCancelar, &TBotaoBS::clicked, this, &TfrmFechaVenda::reject);
    v->addWidget(rodape);

    for (QWidget* w : std::initializer_list<QWidget*>{edtValorPgto, DBEdit27, edtPercenutal, edtDesconto, edtPercentualAcrescimo,
                                                      edtAcrescimo, DBEdit5, DBMemo1})
        w->installEventFilter(this);
    connect(DBEdit27, &QLineEdit::textEdited, this, [this](const QString& t) { BuscarCliente(t); });
    connect(DBGridPes, &QListWidget::itemDoubleClicked, this, [this] { Rodar([&] { EscolherClienteDaBusca(); }); });
    return pagina;
}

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
    connect(resumo, &TPainelBS::OnPintar, this, [this](TPainelBS* c, QPainter& p) {
        for (const int y : m_reguasResumo) p.fillRect(QRect(14, y, c->width() - 28, 1), QCor(0xDEE2E6));
    });
    Rotulo(resumo, QStringLiteral("rotSubtotalTit"), QStringLiteral("Subtotal"), 12, false, kApagado)->setGeometry(14, 10, 120, 20);
    FRotSubtotal = Rotulo(resumo, QStringLiteral("rotSubtotal"), QString(), 14, true, Neutro::TextoEscuro);
    FRotSubtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto painel = [&](const QString& nome, const QString& titulo) {
        auto* p = new QWidget(resumo);
        p->setObjectName(nome);
        p->resize(240, 50);
        Rotulo(p, nome + QStringLiteral("Tit"), titulo, 11, true, kApagado)->setGeometry(0, 0, 240, 16);
        return p;
    };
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
    JvSpinEdit1->setRange(1, 20);
    JvSpinEdit1->setGeometry(0, 20, 56, 28);
    Rotulo(PnDivisao, QStringLiteral("rotCadaUm"), QStringLiteral("cada um paga"), 11, false, kApagado)->setGeometry(62, 20, 80, 28);
    cxMaskEditPorPessoa = Rotulo(PnDivisao, QStringLiteral("cxMaskEditPorPessoa"), QString(), 12, true, Neutro::TextoEscuro);
    cxMaskEditPorPessoa->setGeometry(144, 20, 84, 28);
    cxMaskEditPorPessoa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(JvSpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this, [this] { AtualizarTela(); });
    v->addWidget(resumo);
    auto* extra = Cartao(lateral, QStringLiteral("pnlExtraFPG"));
    auto* ev = new QVBoxLayout(extra);
    ev->setContentsMargins(14, 10, 14, 10);
    ev->addWidget(Rotulo(extra, QStringLiteral("rotCpf"), QString::fromUtf8("F6 · CPF/CNPJ na nota"), 11, true, kApagado));
    DBEdit5 = new QLineEdit(extra);
    DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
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
    connect(cxNFe, &TBotaoBS::clicked, this, [] { Informar(QStringLiteral("NF-e"), QString::fromUtf8("Disponível em breve")); });
    connect(cxFinalizar, &TBotaoBS::clicked, this, &TfrmFechaVenda::cxFinalizarClick);
    connect(btnVoltarPagamento, &TBotaoBS::clicked, this, &TfrmFechaVenda::VoltarParaFormas);
    v->addWidget(rodape);
    return pagina;
}

void TfrmFechaVenda::PrepararTela(bool comPagamento, bool podeEditar) {
    m_comPagamento = comPagamento;
    m_podeEditar = podeEditar;
    AplicarModoDaTela();
}

void TfrmFechaVenda::AplicarModoDaTela() {
    const TConfigFechamento& c = m_regras->Config();
    FCampoValor->setVisible(m_comPagamento);
    FRolagemGrade->setVisible(m_comPagamento);
    if (!m_comPagamento) FBarraCedulas->hide();
    PnDesconto->setVisible(c.HabilitaDesconto);
    PnDivisao->setVisible(c.MostraRateio);
    pnACrescimo->setVisible(c.HabilitaAcrescimo);
    for (QWidget* w : std::initializer_list<QWidget*>{FCampoValor, FPainelGrade, PnDesconto, pnACrescimo, DBEdit5, DBMemo1})
        w->setEnabled(m_podeEditar);
    FBtDesconto->setVisible(c.HabilitaDesconto && m_podeEditar);
    FBtAcrescimo->setVisible(c.HabilitaAcrescimo && m_podeEditar);
    ArrumarResumo();
    QTimer::singleShot(0, this, [this] { ArrumarRodapeFormas(); });
}

void TfrmFechaVenda::ArrumarResumo() {
    const QList<QWidget*> paineis{PnDesconto, pnACrescimo, PnDivisao};
    QList<bool> visiveis;
    for (QWidget* p : paineis) visiveis << !p->isHidden();
    const TArranjoResumo a = ArranjoDoResumo(visiveis);
    for (int i = 0; i < paineis.size(); ++i)
        if (a.Topos[i] >= 0) paineis[i]->move(14, a.Topos[i]);
    m_reguasResumo = a.Reguas;
    FCartaoResumo->setFixedHeight(a.Altura);
    FRotSubtotal->setGeometry(14, 8, FCartaoResumo->width() - 28, 24);
    FCartaoResumo->update();
}

// ---------------------------------------------------------------- show

void TfrmFechaVenda::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_abrindo || PageControl1->currentWidget() != TabPrecoNormal || !m_regras->Linhas().isEmpty()) return;
    m_abrindo = true;
    try {
        m_regras->Abrir();
        // A sale brought from a quote or a service order keeps that document's discount.
        PnDesconto->setEnabled(m_podeEditar && !m_regras->Venda().DeDocumento());
        MontarCartoes();
        AtualizarTela();
        DBEdit5->setText(m_regras->Venda().CpfNota);
        DBMemo1->setPlainText(m_regras->Venda().Observacoes);
        AplicarModoDaTela();
        PnDesconto->setEnabled(m_podeEditar && !m_regras->Venda().DeDocumento());
        FocarPagamento();
    } catch (std::exception& ex) {
        m_abrindo = false;
        TratarNaAplicacao(this, ex);
        FSairSemPerguntar = true;
        QDialog::reject();
        return;
    }
    m_abrindo = false;
}

void TfrmFechaVenda::MontarCartoes() {
    qDeleteAll(FLinhas);
    FLinhas.clear();
    QString teclas;
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaFPG& l = linhas[i];
        auto* c = new TCartaoFormaPgto(FPainelGrade);
        c->setObjectName(QStringLiteral("cartaoFpg%1").arg(l.Forma));
        c->IdForma = l.Forma;
        c->Tipo = l.Tipo.trimmed();
        c->SetTecla(l.Tecla.isNull() ? QString() : QString(l.Tecla));
        c->SetGlifo(GlifoDoTipo(l.Tipo));
        c->SetCaption(l.Nome);
        connect(c, &TCartaoFormaPgto::OnClick, this, [this, i] {
            if (!m_podeEditar) return;
            TornarCorrente(i);
            Rodar([&] { LancarValorDigitado(); });
        });
        connect(c, &TCartaoFormaPgto::OnDesfazer, this, [this, i] { Rodar([&] { TirarPagamentoDoCartao(i); }); });
        c->show();
        FLinhas << c;
        if (!l.Tecla.isNull()) teclas += l.Tecla;
    }
    LogInfo(kArea, QStringLiteral("grade de formas montada"), QStringLiteral("%1 formas | teclas %2").arg(linhas.size()).arg(teclas));
    const int dinheiro = m_regras->IndiceDoDinheiro();
    FCorrente = dinheiro >= 0 ? dinheiro : 0;
    ArrumarCartoes();
}

void TfrmFechaVenda::ArrumarCartoes() {
    if (!FRolagemGrade) return;
    const QSize area = FRolagemGrade->size();
    const int barra = FRolagemGrade->verticalScrollBar()->sizeHint().width();
    const TArranjoCartoes a = ArranjoDosCartoes(FLinhas.size(), area.width(), area.height(), barra);
    FPainelGrade->resize(a.Rolagem ? area.width() - barra - 2 : area.width(), a.Rolagem ? a.Altura : area.height());
    for (int i = 0; i < FLinhas.size() && i < a.Cartoes.size(); ++i) FLinhas[i]->setGeometry(a.Cartoes[i]);
}

// "Concluir" and "Cancelar" keep 131 pixels while the footer has room for
// them right of its left group, and share what is left otherwise.
void TfrmFechaVenda::ArrumarRodapeFormas() {
    if (m_arrumandoRodape || !m_rodapeFormas) return;
    m_arrumandoRodape = true;
    int direita = 0;
    for (auto* b : m_rodapeFormas->findChildren<TBotaoBS*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible() && b->Grupo() < 100) direita = std::max(direita, b->geometry().right() + 1);
    const int largura = LarguraConcluirCancelar(m_rodapeFormas->width(), direita);
    if (btnConcluir->width() != largura || btnCancelar->width() != largura) {
        for (TBotaoPDV* b : {btnConcluir, btnCancelar}) b->setFixedWidth(largura);
        ArrumarBotoes(m_rodapeFormas);
    }
    m_arrumandoRodape = false;
}

void TfrmFechaVenda::PintarBarraRecebida(TPainelBS* cartao, QPainter& p) {
    const QRect trilho(14, cartao->height() - 22 - 3, cartao->width() - 28, 6);
    PintarRetanguloArredondado(p, trilho, 3, 1, 70, clNenhuma, clBranco);
    const int cheio = LarguraRecebida(FProgressoFPG, trilho.width());
    if (cheio > 0) PintarRetanguloArredondado(p, QRect(trilho.left(), trilho.top(), cheio, trilho.height()), 3, 1, 255,
                                              clNenhuma, clBranco);
}

// The outcome card: the texts as wide as the card less 42, the check box 14
// pixels above the bottom, the blocks spread by the room left.
void TfrmFechaVenda::ArrumarDesfecho() {
    QWidget* c = FCartaoDesfecho;
    const int largura = std::max(0, c->width() - 42), x = 21;
    chkEntrega->adjustSize();
    chkEntrega->move(14, c->height() - 14 - chkEntrega->height());
    int linhas = 0;
    for (QLabel* l : FLbGaveta) linhas += l->text().isEmpty() ? 0 : 1;
    const bool comGaveta = !FLbGavetaTit->isHidden();
    const TPosicoesDesfecho p = PosicoesDoDesfecho(chkEntrega->y(), linhas, comGaveta);
    const auto por = [&](QLabel* l, int y) { l->setGeometry(x, y, largura, l->sizeHint().height()); };
    por(FRotFecharTit, p.Titulo);
    por(FRotNumeroTit, p.NumeroTit);
    por(FLbNumero, p.Numero);
    por(FLbTrocoTit, p.TrocoTit);
    por(FLbTrocoValor, p.Troco);
    por(FLbGavetaTit, p.GavetaTit);
    int y = p.Gaveta;
    for (QLabel* l : FLbGaveta) {
        l->setVisible(comGaveta && !l->text().isEmpty());
        if (!l->isVisible()) continue;
        por(l, y);
        y += 22;
    }
}

// The receipt preview at the largest font whose 40 columns fit the card.
void TfrmFechaVenda::ArrumarCupom() {
    QWidget* c = FCartaoCupom;
    const int barra = FMemoCupom->verticalScrollBar()->sizeHint().width();
    const auto linha = [](int px) { return QFontMetrics(FonteMonoDoCupom(px)).horizontalAdvance(QString(40, QLatin1Char('M'))); };
    const int px = FonteDoCupom(c->width(), barra, linha);
    FMemoCupom->setFont(FonteMonoDoCupom(px));
    const int largura = std::min(c->width() - 28, linha(px) + barra + 10);
    const int altura = c->height() < 142 ? 60 : c->height() - 82;
    FRotCupomTit->setGeometry(14, 8, c->width() - 28, 18);
    FMemoCupom->setGeometry((c->width() - largura) / 2, 30, largura, altura);
    FRotDestino->setGeometry(14, 30 + altura + 6, c->width() - 28, std::max(0, c->height() - 30 - altura - 12));
}

void TfrmFechaVenda::AtualizarCartoes() {
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    for (int i = 0; i < FLinhas.size() && i < linhas.size(); ++i) {
        FLinhas[i]->SetValor(linhas[i].Valor);
        FLinhas[i]->SetCorrente(i == FCorrente);
    }
}

void TfrmFechaVenda::AtualizarTela() {
    const TVendaFPG& v = m_regras->Venda();
    FRotSubtotal->setText(Moeda(v.Subtotal));
    FRotTotal->setText(Moeda(v.Total));
    const Decimal recebido = m_regras->Soma().Recebido;
    FRotRecebido->setText(QStringLiteral("RECEBIDO  ") + Moeda(recebido));
    FProgressoFPG = v.Total > Decimal() ? std::min(1.0, recebido.ParaDouble() / v.Total.ParaDouble()) : 0;
    FCartaoTotal->update();
    cxMaskEditPorPessoa->setText(Moeda(v.Total.Dividido(Decimal::DeInteiro(JvSpinEdit1->value()), 2)));
    for (auto [campo, valor] : {std::pair{edtPercenutal, v.Percentual}, std::pair{edtDesconto, v.Desconto},
                                std::pair{edtPercentualAcrescimo, v.PercentualAcrescimo}, std::pair{edtAcrescimo, v.Acrescimo}})
        campo->setText(Moeda(valor));
    AtualizarCartoes();
    VestirCampoValor();
    SugerirCedulas();
    AtualizarSubtitulo();
}

void TfrmFechaVenda::AtualizarSubtitulo() {
    const TVendaFPG& v = m_regras->Venda();
    bool credito = false;
    auto* legenda = pnlClienteFPG->findChild<QLabel*>(QStringLiteral("Label11"));
    legenda->setText(m_regras->LegendaDoCliente(&credito));
    legenda->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(credito ? kVerde : kApagado)));
    QString nome = v.NomeCliente.trimmed();
    if (nome.isEmpty()) nome = v.Nome.trimmed();
    if (nome.isEmpty()) nome = QStringLiteral("Consumidor Final");
    FCabSub->setText(QString::fromUtf8("Venda nº %1  ·  %2  ·  F2 troca o cliente").arg(v.Codigo).arg(nome));
}

void TfrmFechaVenda::VestirCampoValor() {
    const TFaixaValor f = m_regras->Faixa();
    const TCor cor = f.Cor == TCorFaixa::Vermelha ? kVermelho : f.Cor == TCorFaixa::Verde ? kVerde : kAzul;
    FRotValor->setText(f.Legenda);
    FRotValor->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(f.Cor == TCorFaixa::AzulCheia ? clBranco : cor)));
    FCampoValor->SetCorFundo(f.Cor == TCorFaixa::AzulCheia ? kAzul : clBranco);
    FCampoValor->SetCorBorda(cor);
    edtValorPgto->setReadOnly(f.SomenteLeitura);
    edtValorPgto->setText(Moeda(f.Valor));
    m_valorVestido = f.Valor;
    m_limparAoDigitar = true;
}

void TfrmFechaVenda::SugerirCedulas() {
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    const bool dinheiro = FCorrente >= 0 && FCorrente < linhas.size() && linhas[FCorrente].Tipo == QLatin1String("D") &&
                          linhas[FCorrente].SugereCedulas;
    const QList<Decimal> notas = m_regras->Cedulas();
    const bool mostrar = m_comPagamento && m_podeEditar && dinheiro && !notas.isEmpty();
    FBarraCedulas->setVisible(mostrar);
    for (int i = 0; i < FCedulas.size(); ++i) {
        FCedulas[i]->setVisible(i < notas.size());
        if (i < notas.size()) FCedulas[i]->SetLegenda(TextoDaCedula(notas[i]));
    }
}

// ---------------------------------------------------------------- payments

void TfrmFechaVenda::FocarPagamento() {
    if (!m_comPagamento) return;
    const int dinheiro = m_regras->IndiceDoDinheiro();
    if (!FLinhas.isEmpty()) TornarCorrente(dinheiro >= 0 ? dinheiro : 0);
    if (edtValorPgto->isEnabled()) {
        edtValorPgto->setFocus();
        edtValorPgto->selectAll();
    }
}

void TfrmFechaVenda::TornarCorrente(int indice) {
    const int n = FLinhas.size();
    if (n == 0) return;
    while (indice < 0) indice += n;
    FCorrente = indice % n;
    AtualizarCartoes();
    SugerirCedulas();
}

void TfrmFechaVenda::LancarValorDigitado() {
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    if (FCorrente < 0 || FCorrente >= linhas.size() || !m_podeEditar) return;
    const TLinhaFPG linha = linhas[FCorrente];
    const Decimal digitado = Lido(edtValorPgto);
    // A negative value goes to the rules, which refuse it and say why.
    if (digitado.EhZero()) {
        edtValorPgto->setFocus();
        return;
    }
    const Decimal falta = m_regras->Falta();
    const bool recebeu = m_regras->Soma().Recebido > Decimal();
    const Decimal dif = digitado - m_valorVestido;
    const bool igualAoVestido = dif < Decimal(5, 3) && -dif < Decimal(5, 3);
    if (igualAoVestido && ((falta.EhZero() && recebeu) || linha.Valor > Decimal())) {
        LogInfo(kArea, QStringLiteral("nada a lancar: o campo mostra o que a tela pos"),
                QStringLiteral("venda %1 | forma %2 %3").arg(m_regras->Venda().Codigo).arg(linha.Forma).arg(linha.Nome));
        edtValorPgto->setFocus();
        return;
    }
    const TResultadoLancamento r = m_regras->Lancar(linha.Forma, digitado);
    AtualizarTela();
    if (r.Desfecho == TLancamentoForma::AcimaDoQueFalta) {
        edtValorPgto->setText(Moeda(r.Cabe));
        m_limparAoDigitar = true;
    }
    edtValorPgto->setFocus();
    edtValorPgto->selectAll();
}

void TfrmFechaVenda::CedulaClicada(int i) {
    if (!m_podeEditar || i < 0 || i >= FCedulas.size()) return;
    const Decimal valor = LerValorDigitado(FCedulas[i]->Legenda().remove(QLatin1Char('.'))).value_or(Decimal(0, 2));
    if (valor <= Decimal()) return;
    const int dinheiro = m_regras->IndiceDoDinheiro();
    if (dinheiro < 0) return;
    TornarCorrente(dinheiro);
    m_regras->Lancar(m_regras->Linhas()[dinheiro].Forma, valor);
    AtualizarTela();
    edtValorPgto->setFocus();
}

void TfrmFechaVenda::TirarPagamentoDoCartao(int indice) {
    if (!m_podeEditar || indice < 0 || indice >= m_regras->Linhas().size()) return;
    m_regras->TirarPagamento(m_regras->Linhas()[indice].Forma);
    TornarCorrente(indice);
    AtualizarTela();
    edtValorPgto->setFocus();
}

// ---------------------------------------------------------------- customer

void TfrmFechaVenda::MostrarLinhaCliente(bool mostrar) {
    if (pnlClienteFPG->isVisible() == mostrar) {
        if (mostrar) DBEdit27->setFocus();
        return;
    }
    if (!mostrar) DBGridPes->hide();
    pnlClienteFPG->setVisible(mostrar);
    LogPasso(kArea, QStringLiteral("linha do cliente"), mostrar ? QStringLiteral("aberta pelo F2") : QStringLiteral("recolhida"));
    if (mostrar) {
        DBEdit27->setText(m_regras->Venda().Nome);
        DBEdit27->setFocus();
        DBEdit27->selectAll();
    }
}

void TfrmFechaVenda::BuscarCliente(const QString& texto) {
    DBGridPes->clear();
    for (const TClienteBusca& c : BuscarClientesDoFechamento(m_dados, texto)) {
        auto* item = new QListWidgetItem(c.Razao + QStringLiteral("   ") + c.Cnpj + QStringLiteral("   ") + c.Municipio, DBGridPes);
        item->setData(Qt::UserRole, c.Codigo);
    }
    DBGridPes->setVisible(true);
    if (DBGridPes->count() > 0) DBGridPes->setCurrentRow(0);
    FRotSemCliente->setVisible(DBGridPes->count() == 0);
    DBGridPes->setFixedHeight(qMin(DBGridPes->count(), 5) * 24 + (DBGridPes->count() > 0 ? 30 : 0));
}

bool TfrmFechaVenda::EscolherClienteDaBusca() {
    if (!DBGridPes->isVisible() || !DBGridPes->currentItem()) {
        MostrarLinhaCliente(false);
        FocarPagamento();
        return false;
    }
    const int cliente = DBGridPes->currentItem()->data(Qt::UserRole).toInt();
    LogInfo(kArea, QStringLiteral("cliente escolhido na busca"), DBGridPes->currentItem()->text().section(QStringLiteral("   "), 0, 0));
    m_regras->EscolherCliente(cliente);
    if (m_dados.TerminalCaixa) m_regras->RefazerPagamentos();
    DBEdit5->setText(m_regras->Venda().CpfNota);
    MostrarLinhaCliente(false);
    AtualizarTela();
    FocarPagamento();
    return true;
}

// ---------------------------------------------------------------- keys

bool TfrmFechaVenda::Rodar(const std::function<void()>& acao) {
    try {
        acao();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    return true;
}

void TfrmFechaVenda::SairDoCampo(QObject* campo) {
    if (m_abrindo || !m_podeEditar) return;
    Rodar([&] {
        bool aceito = true;
        if (campo == edtPercenutal) aceito = m_regras->SairPercentualDesconto(Lido(edtPercenutal));
        else if (campo == edtDesconto) aceito = m_regras->SairValorDesconto(Lido(edtDesconto));
        else if (campo == edtPercentualAcrescimo) aceito = m_regras->SairPercentualAcrescimo(Lido(edtPercentualAcrescimo));
        else if (campo == edtAcrescimo) aceito = m_regras->SairValorAcrescimo(Lido(edtAcrescimo));
        else if (campo == DBEdit5) {
            if (DBEdit5->text().trimmed() != m_regras->Venda().CpfNota) {
                m_regras->GravarCpfNota(DBEdit5->text());
                m_regras->VincularClienteDoCpf();
            }
        } else if (campo == DBMemo1) {
            if (DBMemo1->toPlainText() != m_regras->Venda().Observacoes) m_regras->GravarObservacoes(DBMemo1->toPlainText());
        }
        (void)aceito;  // a refused entry is shown again with the sale's values
        AtualizarTela();
    });
}

bool TfrmFechaVenda::TeclaNoCampoValor(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        const Decimal falta = m_regras->Falta();
        const bool recebeu = m_regras->Soma().Recebido > Decimal();
        const Decimal dif = Lido(edtValorPgto) - m_valorVestido;
        if (falta.EhZero() && recebeu && btnConcluir->isEnabled() && dif < Decimal(5, 3) && -dif < Decimal(5, 3)) {
            btnConcluirClick();
            return true;
        }
        Rodar([&] { LancarValorDigitado(); });
        return true;
    }
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
        TornarCorrente(FCorrente + (k == Qt::Key_Left ? -1 : k == Qt::Key_Right ? 1 : k == Qt::Key_Up ? -2 : 2));
        return true;
    }
    const QString t = e->text();
    if (e->modifiers() == Qt::NoModifier && t.size() == 1 && t.at(0).isLetter()) {
        const int i = m_regras->IndiceDaTecla(t.at(0).toUpper());
        if (i < 0) return false;
        TornarCorrente(i);
        Rodar([&] { LancarValorDigitado(); });
        return true;
    }
    if (m_limparAoDigitar && t.size() == 1 && (t.at(0).isDigit() || t.at(0) == QLatin1Char(','))) {
        m_limparAoDigitar = false;
        if (!edtValorPgto->isReadOnly()) edtValorPgto->clear();
    }
    return false;
}

bool TfrmFechaVenda::eventFilter(QObject* alvo, QEvent* e) {
    if (e->type() == QEvent::Resize) {
        if (alvo == FRolagemGrade) ArrumarCartoes();
        else if (alvo == m_rodapeFormas) QTimer::singleShot(0, this, [this] { ArrumarRodapeFormas(); });
        else if (alvo == TabFinaliza) FCartaoCupom->setFixedWidth(LarguraDoCartaoCupom(TabFinaliza->width()));
        else if (alvo == FCartaoDesfecho) ArrumarDesfecho();
        else if (alvo == FCartaoCupom) ArrumarCupom();
        else if (alvo == FCartaoResumo) FRotSubtotal->setGeometry(14, 8, FCartaoResumo->width() - 28, 24);
    }
    if (e->type() == QEvent::FocusOut && alvo != edtValorPgto && alvo != DBEdit27) {
        SairDoCampo(alvo);
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(alvo, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (alvo == DBMemo1) return false;
    if (alvo == edtValorPgto && PageControl1->currentWidget() == TabPrecoNormal && TeclaNoCampoValor(k)) return true;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (alvo == DBEdit27) {
        if (enter) {
            Rodar([&] { EscolherClienteDaBusca(); });
            return true;
        }
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && DBGridPes->isVisible() && DBGridPes->count() > 0) {
            DBGridPes->setCurrentRow(qBound(0, DBGridPes->currentRow() + (k->key() == Qt::Key_Up ? -1 : 1), DBGridPes->count() - 1));
            return true;
        }
        return false;
    }
    if (!enter) return false;
    // Enter walks the entry fields.
    if (alvo == edtPercenutal) edtDesconto->setFocus();
    else if (alvo == edtDesconto) Pode(pnACrescimo) ? edtPercentualAcrescimo->setFocus() : FocarPagamento();
    else if (alvo == edtPercentualAcrescimo) edtAcrescimo->setFocus();
    else if (alvo == edtAcrescimo) FocarPagamento();
    else if (alvo == DBEdit5) edtValorPgto->setFocus();
    else return false;
    return true;
}

void TfrmFechaVenda::keyPressEvent(QKeyEvent* e) {
    if (focusWidget() == DBMemo1 && e->key() != Qt::Key_Escape) return QDialog::keyPressEvent(e);
    const bool pagamento = PageControl1->currentWidget() == TabPrecoNormal;
    switch (e->key()) {
    case Qt::Key_F2:
        if (pagamento) MostrarLinhaCliente(true);
        return;
    case Qt::Key_F4:
        if (!pagamento) {
            if (Pode(cxTransmitir)) cxTransmitirClick();
        } else if (PnDesconto->isVisible()) {
            if (PnDesconto->isEnabled()) edtPercenutal->setFocus();
            else
                Avisar(QStringLiteral("Desconto"),
                       QString::fromUtf8("Esta venda veio de um orçamento ou de uma O.S., e o desconto dela é o do próprio "
                                         "documento.\nPara dar desconto, ajuste-o no orçamento (ou na O.S.) antes de "
                                         "trazê-lo para o caixa."));
        }
        return;
    case Qt::Key_F5:
        if (!pagamento) {
            if (Pode(cxPedido)) cxPedidoClick();
        } else if (Pode(edtPercentualAcrescimo)) {
            edtPercentualAcrescimo->setFocus();
        }
        return;
    case Qt::Key_F6:
        if (!pagamento) {
            if (Pode(cxFinalizar)) cxFinalizarClick();
        } else {
            DBEdit5->setFocus();
        }
        return;
    case Qt::Key_F7:
        if (!pagamento && Pode(cxNFe)) Informar(QStringLiteral("NF-e"), QString::fromUtf8("Disponível em breve"));
        return;
    case Qt::Key_F8:
        if (pagamento) FocarPagamento();
        return;
    case Qt::Key_F10:
        if (pagamento) btnConcluirClick();
        return;
    case Qt::Key_Escape:
        if (!pagamento) return VoltarParaFormas();
        if (DBGridPes->isVisible()) return DBGridPes->hide();
        if (pnlClienteFPG->isVisible()) {
            MostrarLinhaCliente(false);
            return FocarPagamento();
        }
        if (const int i = m_regras->CartaoParaDesfazer(FCorrente); i >= 0 && m_podeEditar) {
            Rodar([&] { TirarPagamentoDoCartao(i); });
            return;
        }
        reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- conclusion and outcomes

void TfrmFechaVenda::btnConcluirClick() {
    if (!btnConcluir->isEnabled() || m_regras->Concluindo()) return;
    btnConcluir->setEnabled(false);
    TConclusao r = TConclusao::Recusada;
    try {
        r = m_regras->Concluir([](const QString& motivo) { return TFrmSupervisor::Autorizar(motivo); });
    } catch (std::exception& e) {
        LogErro(kArea, QStringLiteral("falha ao concluir o pagamento"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
        // Through the program's handler, which tells a lost server in
        // Portuguese: the engine's own text never reaches the cashier.
        if (TratadorDaAplicacao() || GanchoErroAtual()) TratarNaAplicacao(this, e);
        else MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    btnConcluir->setEnabled(true);
    AtualizarTela();
    if (r == TConclusao::Finalizada) {
        accept();
        return;
    }
    if (r != TConclusao::Desfecho) return;
    const TBotoesDesfecho& b = m_regras->Botoes();
    cxTransmitir->setVisible(b.Transmitir);
    cxPedido->setVisible(b.Pedido);
    cxFinalizar->setVisible(b.Finalizar);
    cxNFe->setVisible(b.NFe);
    chkEntrega->setEnabled(m_dados.FTIpoPDV != QLatin1String("DELIVERY"));
    if (m_dados.FTIpoPDV == QLatin1String("DELIVERY")) chkEntrega->setChecked(true);
    PageControl1->setCurrentWidget(TabFinaliza);
    setWindowTitle(QString::fromUtf8("Tipo de Impressão"));
    MostrarTroco();
}

void TfrmFechaVenda::MostrarTroco() {
    const TVendaFPG& v = m_regras->Venda();
    FLbNumero->setText(QString::number(v.Codigo));
    FLbTrocoValor->setText(Moeda(v.Troco));
    FLbTrocoTit->setText(v.Troco > Decimal() ? QStringLiteral("TROCO A DEVOLVER") : QStringLiteral("SEM TROCO"));
    const QStringList gaveta = LinhasDaGaveta(v.Troco);
    for (int i = 0; i < FLbGaveta.size(); ++i) FLbGaveta[i]->setText(i < gaveta.size() ? gaveta[i] : QString());
    FLbGavetaTit->setVisible(!gaveta.isEmpty());
    ArrumarDesfecho();
    FMemoCupom->setPlainText(m_regras->CupomSimulado().join(QLatin1Char('\n')));
    const TTerminalDesfecho t = LerTerminalDesfecho(m_dados);
    FRotDestino->setText(!t.Cadastrado || t.Imprime
                             ? QStringLiteral("Ao fechar a venda, o caixa pergunta: imprimir, mandar por WhatsApp ou nenhum dos dois.")
                             : QStringLiteral("Ao fechar a venda, o cupom sai na impressora deste caixa."));
}

void TfrmFechaVenda::cxFinalizarClick() {
    cxFinalizar->setEnabled(false);
    try {
        if (m_regras->Finalizar()) {
            cxFinalizar->setEnabled(true);
            accept();
            return;
        }
    } catch (std::exception& e) {
        cxFinalizar->setEnabled(true);
        TratarNaAplicacao(this, e);
        return;
    }
    cxFinalizar->setEnabled(true);
}

void TfrmFechaVenda::cxPedidoClick() { Desfecho([this] { return m_regras->Pedido(); }); }

void TfrmFechaVenda::Pedido1Click() { Desfecho([this] { return m_regras->ImprimirPedidoEFinalizar(); }); }

// An outcome that finished the sale closes the screen; an error reaches the
// application's dialog and the page stays.
void TfrmFechaVenda::Desfecho(const std::function<bool()>& desfecho) {
    try {
        if (desfecho()) accept();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

void TfrmFechaVenda::cxTransmitirClick() {
    cxTransmitir->setEnabled(false);
    bool fechou = false;
    try {
        fechou = m_regras->EmitirNFCe();
    } catch (const std::exception& e) {
        // The emission showed its failure; the sale stays open with its money.
        LogErro(kArea, QStringLiteral("emissao da NFC-e falhou na tela de pagamento"), MensagemDaExcecao(e));
    }
    cxTransmitir->setEnabled(true);
    if (fechou) accept();
}

void TfrmFechaVenda::VoltarParaFormas() {
    if (PageControl1->currentWidget() != TabFinaliza) return;
    LogPasso(kArea, QStringLiteral("voltou do desfecho para as formas"), QStringLiteral("venda %1").arg(m_regras->Venda().Codigo));
    PageControl1->setCurrentWidget(TabPrecoNormal);
    setWindowTitle(QStringLiteral("Forma de Pagamento"));
    EsconderProgresso();
    FocarPagamento();
}

void TfrmFechaVenda::MostrarProgresso(const QString& texto, int pct) {
    FProgTexto->setText(texto);
    FProgPct->setValue(qBound(0, pct, 100));
    FFaixaProg->setVisible(true);
    FFaixaProg->repaint();
}

void TfrmFechaVenda::EsconderProgresso() {
    FFaixaProg->setVisible(false);
    FProgPct->setValue(0);
    FProgTexto->clear();
}

// Leaving without finishing: the sale's posted money is undone first; the
// card transactions are undone only when the operator really leaves.
void TfrmFechaVenda::reject() {
    if (m_regras->vFinalizou || FSairSemPerguntar) return QDialog::reject();
    const int venda = m_regras->Venda().Codigo;
    try {
        m_regras->DesfazerFinanceiro();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QString::fromUtf8("Tem certeza de que deseja sair da tela de forma de pagamento?")))
        return;
    if (ICartoesNoFechamento* cartoes = CartoesNoFechamento()) {
        try {
            cartoes->CancelarVenda(m_dados, venda);
        } catch (std::exception& e) {
            TratarNaAplicacao(this, e);
        }
    }
    QDialog::reject();
}

// ---------------------------------------------------------------- the till's seam

namespace {
class TTelaPagamentoFechaVenda : public ITelaPagamento {
public:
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
        TfrmCRParcela janela(dados, TPedidoParcelas{valor, opcao, venda, forma, cliente, vendedor, parcelas, intervalo},
                             QApplication::activeWindow());
        return janela.exec() == QDialog::Accepted;
    }
    int ContaDoDeposito(TDados& dados, int, int, const QString& descricao, const Decimal& valor) override {
        TFrmContaDeposito janela(dados, descricao, valor, QApplication::activeWindow());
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

bool PagarPedido(TDados& dados, int venda) {
    if (!PedidoPodeIrAoPagamento(dados, venda)) return false;
    dados.tela = QStringLiteral("FPG");
    dados.vEnviarSefa = QStringLiteral("N");
    bool finalizou = false;
    try {
        TfrmFechaVenda tela(dados, venda, QApplication::activeWindow());
        tela.Regras().vTelaPEDIDO = QStringLiteral("S");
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

void RegistrarTelasFechamento(TRegistroShell& registro) {
    (void)registro;
    DefinirTelaPagamento(std::make_shared<TTelaPagamentoFechaVenda>());
    DefinirJanelasLancamento(std::make_shared<TJanelasLancamentoTelas>());
    DefinirTelaSangriaSuprimento(std::make_shared<TTelaSangriaSuprimentoFPG>());
    InstalarJanelaEstoqueFiscalInsuficiente();
}
