#include "pos/telas/FrmPDV.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "pos/AuditoriaPDV.h"
#include "pos/BalancaPDV.h"
#include "pos/FechamentoSemServidor.h"
#include "pos/CaixaPDV.h"
#include "pos/CancelamentoPDV.h"
#include "pos/FinalizacaoPDV.h"
#include "pos/ItemPDV.h"
#include "pos/MesasPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/RegrasGrade.h"
#include "pos/SangriaSuprimentoPDV.h"
#include "pos/VendaPDV.h"
#include "pos/telas/FrmAbreCaixa.h"
#include "pos/telas/FrmEscolhaGrade.h"
#include "pos/telas/FrmPDVApoio.h"
#include "pos/telas/FrmRemoveProduto.h"
#include "pos/telas/KitPDV.h"
#include "pos/telas/OciosidadePDV.h"
#include "pos/telas/TecladoPDV.h"
#include "pos/telas/frmAlteraPrecoItem.h"
#include "pos/telas/frmImportarPDV.h"
#include "pos/telas/frmPedirSerie.h"
#include "pos/telas/frmdesconhecido.h"
#include "schema/localcopy/ModoLocal.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Campos.h"
#include "pos/telas/CartoesMesas.h"
#include "ui/kit/Abas.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/MenuBS.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QApplication>
#include <QTabWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace ApoioPDV;

namespace {
constexpr TCor kFundo = 0xF4F6F9;
constexpr TCor kAzulCabecalho = 0x2C5AA0;
constexpr TCor kVerde = 0x198754;
constexpr TCor kEscuro = 0x212529;
constexpr TCor kApagado = 0x6C757D;

QLineEdit* CampoDaLinha(QWidget* dono, const QString& nome, int altura, Qt::Alignment alinhamento) {
    auto* e = new QLineEdit(dono);
    e->setObjectName(nome);
    e->setFrame(false);
    e->setFont(FonteDoTexto(altura));
    e->setAlignment(alinhamento);
    e->setStyleSheet(QStringLiteral("color: #212529; background: white;"));
    e->setMinimumHeight(altura + 10);
    return e;
}

// A cell of the entry row: its caption on top, the field under it.
QWidget* Celula(QWidget* dono, const QString& nome, const QString& legenda, QWidget* campo, int largura, QLabel** rotulo = nullptr) {
    auto* c = new QWidget(dono);
    c->setObjectName(nome);
    auto* v = new QVBoxLayout(c);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto* r = new QLabel(legenda, c);
    r->setObjectName(QStringLiteral("rot") + nome);
    r->setFont(FonteDoTexto(12, true));
    r->setStyleSheet(QStringLiteral("color: #6C757D;"));
    r->setFixedHeight(20);
    r->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    v->addWidget(r);
    if (qobject_cast<QLineEdit*>(campo)) {
        auto* caixa = new TCaixaCampo(c);
        caixa->setObjectName(QStringLiteral("caixa") + campo->objectName());
        caixa->Hospedar(campo);
        caixa->setMinimumHeight(campo->minimumHeight() + 8);
        v->addWidget(caixa);
    } else {
        v->addWidget(campo);
    }
    v->addStretch();
    if (largura > 0) c->setFixedWidth(largura);
    if (rotulo) *rotulo = r;
    return c;
}

// The green value viewer of the entry row.
TPainelBS* VisorValor(QWidget* dono, const QString& sufixo, QLabel*& valor, int altura) {
    auto* p = new TPainelBS(dono);
    p->setObjectName(QStringLiteral("pnlVisor") + sufixo);
    p->SetRaio(5);
    p->SetCorFundo(0xD1E7DD);
    p->SetCorBorda(AjustarTomDaCor(kVerde, -45));
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(10, 4, 10, 4);
    auto* rs = new QLabel(QStringLiteral("R$"), p);
    rs->setObjectName(QStringLiteral("rotRS") + sufixo);
    rs->setFont(FonteDoTexto(14, true));
    rs->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(AjustarTomDaCor(kVerde, 40))));
    rs->setFixedWidth(26);
    valor->setParent(p);
    valor->setFont(FonteDoTexto(altura, true));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(AjustarTomDaCor(kVerde, 25))));
    h->addWidget(rs);
    h->addWidget(valor, 1);
    p->setMinimumHeight(altura + 22);
    return p;
}

TBotaoPDV* BotaoDaBarra(QWidget* dono, const QString& nome, const QString& dica, TEstiloBotao estilo, const QString& glifo,
                        const QString& simples) {
    auto* b = new TBotaoPDV(dono);
    b->setObjectName(nome);
    b->SetLegenda(GlifoOuAlternativa(glifo, simples));
    if (TemFonteDeIcones()) b->setFont(FonteDeIcones(15));
    b->SetEstilo(estilo);
    b->SetTom(tmContorno);
    b->SetCorFundo(0xFFF8E1);
    b->setToolTip(dica);
    b->setFixedSize(40, 40);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void Neutralizar(TBotaoPDV* b) {
    b->SetEstilo(ebNeutro);
    b->SetTom(tmClaro);
}
}  // namespace

// ---------------------------------------------------------------- creation

TFrmPDV::TFrmPDV(TDados& dados, QWidget* dono) : QDialog(dono), d(dados) {
    LogPasso(kPDV, QStringLiteral("abrindo a tela do caixa"));
    setObjectName(QStringLiteral("FrmPDV"));
    setWindowTitle(kPDV);
    setModal(true);
    FAcoesDoCaixaLiberadas = true;
    FFecharNaVoltaPendente = CaixaAbertoSoParaFechar();
    FAba = d.FTIpoPDV == QLatin1String("RESTAURANTE") ? TAbaPDV::Mesas
           : d.FTIpoPDV == QLatin1String("DELIVERY")  ? TAbaPDV::Delivery
                                                      : TAbaPDV::Caixa;
    m_venda = std::make_unique<TVendaPDV>(d, FAba);
    // The showing of the till connects the scale itself, once, after its sale.
    m_venda->AoAbrirVenda = [this] {
        if (!m_mostrando) ConfigurarBalanca();
    };
    m_busca = std::make_unique<TBuscaProdutoPDV>(d, d.idEmpresa);
    m_item = std::make_unique<TItemPDV>(*m_venda, *m_busca);
    m_mesas = std::make_unique<TMesasPDV>(*m_venda, *m_item);
    FTimerBusca = new QTimer(this);
    FTimerBusca->setSingleShot(true);
    FTimerBusca->setInterval(300);
    connect(FTimerBusca, &QTimer::timeout, this, &TFrmPDV::ExecutarPesquisaPendente);
    Config = LerConfigPDV(d);
    Terminal = LerTerminalPDV(d);
    if (Terminal.Cadastrado)
        LogInfo(kPDV, QStringLiteral("terminal"),
                QStringLiteral("%1 | tipo=%2 | tef=%3 | peso=%4 | imprime=%5")
                    .arg(NomeDoTerminal(d), d.FTIpoPDV, Terminal.UsaTef ? "S" : "N", Terminal.LerPeso ? "S" : "N",
                         Terminal.Imprime ? "S" : "N"));
    else
        LogAviso(kPDV, QStringLiteral("terminal nao cadastrado"), NomeDoTerminal(d));
    VestirCaixa();
    LigarAtualizacaoDasMesas();
    // The till takes the whole screen it opens on, its frame and title bar
    // included: maximised where a window manager does it, never larger than
    // the screen where none does.
    if (QScreen* tela = QGuiApplication::primaryScreen()) resize(tela->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
    ehCaixaRapido = Config.CaixaRapido ? QStringLiteral("S") : QStringLiteral("N");
    AplicarCaixaRapido();
    m_relogio = new QTimer(this);
    m_relogio->setInterval(1000);
    connect(m_relogio, &QTimer::timeout, this, &TFrmPDV::Relogio);
    m_relogio->start();
    TSentinelaConexao::Assinar(this, [this](const TLeituraServidor& l) { ServidorMudou(l); });
    VigiarEntradaDoUsuario();
    TimerInatividade = new QTimer(this);
    TimerInatividade->setInterval(1000);
    connect(TimerInatividade, &QTimer::timeout, this, &TFrmPDV::TimerInatividadeTimer);
    FTimerServidor = new QTimer(this);
    FTimerServidor->setInterval(1000);
    connect(FTimerServidor, &QTimer::timeout, this, &TFrmPDV::AcompanharServidor);
    FTimerServidor->start();
    ServidorMudou(TSentinelaConexao::Ler());
}

TFrmPDV::~TFrmPDV() {
    m_fechando = true;
    TSentinelaConexao::Cancelar(this);
}

void TFrmPDV::VestirCaixa() {
    LogPasso(kPDV, QStringLiteral("vestindo o caixa no padrao visual"));
    setStyleSheet(QStringLiteral("TFrmPDV { background: #F4F6F9; }"));
    setFont(FonteDoTexto(12));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(MontarCabecalho());
    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    corpo->addWidget(MontarCentro(), 1);
    corpo->addWidget(MontarLateral());
    raiz->addLayout(corpo, 1);
    raiz->addWidget(MontarRodape());
    auto* faixa = new TPainelBS(this);
    faixa->setObjectName(QStringLiteral("pnlFaixaBase"));
    faixa->SetCorFundo(kAzulCabecalho);
    faixa->setFixedHeight(6);
    raiz->addWidget(faixa);
    InstalarFocoSublinhado(this);
}

QWidget* TFrmPDV::MontarCabecalho() {
    auto* cab = new TPainelBS(this);
    cab->setObjectName(QStringLiteral("pnlCabecalho"));
    cab->SetCorFundo(kAzulCabecalho);
    cab->SetCorBorda(AjustarTomDaCor(kAzulCabecalho, 25));
    cab->SetLinhaBase(true);
    cab->setFixedHeight(62);
    m_cabecalho = cab;
    auto* glifo = CriarRotulo(cab, QStringLiteral("rotGlifoCaixa"), 16, Qt::AlignLeft, false, clBranco, 26,
                              GlifoOuAlternativa(QString(QChar(0xE719)), QStringLiteral("$")), 34, 14);
    if (TemFonteDeIcones()) glifo->setFont(FonteDeIcones(26));
    FCabTitulo = CriarRotulo(cab, QStringLiteral("rotTituloCaixa"), 56, Qt::AlignLeft, true, clBranco, 19,
                             QStringLiteral("Caixa"), 400, 10);
    FCabSub = CriarRotulo(cab, QStringLiteral("rotSubtituloCaixa"), 56, Qt::AlignLeft, false,
                          AjustarTomDaCor(kAzulCabecalho, -72), 12, QString(), 600, 35);
    lbl_StatusCaixa = new TPilulaPDV(cab);
    lbl_StatusCaixa->setObjectName(QStringLiteral("lbl_StatusCaixa"));
    lbl_StatusCaixa->resize(240, 32);
    lbl_StatusCaixa->move(0, 15);
    lbl_StatusCaixa->SetTexto(QStringLiteral("CAIXA FECHADO"));
    FPilulaServidor = CriarRotulo(cab, QStringLiteral("pnlServidor"), 120, Qt::AlignCenter, true, clBranco, 12, QString(), 180, 12);
    FPilulaServidor->hide();
    FPilulaServidor->installEventFilter(this);
    FRelogio = CriarRotulo(cab, QStringLiteral("rotRelogio"), 0, Qt::AlignRight, true, clBranco, 24, QString(), 130, 5);
    lb_dth = CriarRotulo(cab, QStringLiteral("lb_dth"), 0, Qt::AlignRight, false, AjustarTomDaCor(kAzulCabecalho, -72), 11,
                         QString(), 220, 36);
    FAvisoTeclado = CriarRotulo(cab, QStringLiteral("rotAvisoTeclado"), 0, Qt::AlignRight, true, 0xB98900, 12, QString(), 240, 8);
    FAvisoTeclado->hide();
    lblTempoOcioso = CriarRotulo(cab, QStringLiteral("lblTempoOcioso"), 0, Qt::AlignRight | Qt::AlignVCenter, false,
                                 AjustarTomDaCor(kAzulCabecalho, -72), 12, QString(), 240, 30);
    lblTempoOcioso->hide();
    auto* minimizar = new TBotaoIcone(cab);
    minimizar->setObjectName(QStringLiteral("btnMinimizar"));
    minimizar->SetCorFundo(kAzulCabecalho);
    minimizar->SetGlifo(QString(QChar(0xE921)));
    minimizar->SetGlifoAlt(QStringLiteral("_"));
    minimizar->setToolTip(QStringLiteral("Minimizar o caixa"));
    connect(minimizar, &TBotaoIcone::clicked, this, [this] { showMinimized(); });
    auto* fechar = new TBotaoIcone(cab);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->SetCorFundo(kAzulCabecalho);
    fechar->SetGlifo(QString(QChar(0xE711)));
    fechar->SetGlifoAlt(QStringLiteral("X"));
    fechar->setToolTip(QStringLiteral("Sair do caixa (ESC)"));
    connect(fechar, &TBotaoIcone::clicked, this, [this] { Fechar(); });
    Relogio();
    return cab;
}

void TFrmPDV::ArrumarCabecalho() {
    if (!m_cabecalho) return;
    const int W = m_cabecalho->width();
    auto* fechar = m_cabecalho->findChild<QWidget*>(QStringLiteral("btnFechar"));
    auto* minimizar = m_cabecalho->findChild<QWidget*>(QStringLiteral("btnMinimizar"));
    fechar->setGeometry(W - 48, 13, 36, 36);
    minimizar->setGeometry(W - 90, 13, 36, 36);
    FRelogio->setGeometry(minimizar->x() - 146, 5, 130, 30);
    lb_dth->setGeometry(minimizar->x() - 236, 36, 220, 16);
    lbl_StatusCaixa->move((W - lbl_StatusCaixa->width()) / 2, 15);
    FCabSub->setFixedWidth(qMax(180, lbl_StatusCaixa->x() - FCabSub->x() - 16));
    FAvisoTeclado->setGeometry(FRelogio->x() - 256, 8, 240, 20);
    lblTempoOcioso->setGeometry(FRelogio->x() - 256, 32, 240, 20);
    const int larguraTitulo = QFontMetrics(FCabTitulo->font()).horizontalAdvance(FCabTitulo->text());
    FPilulaServidor->setGeometry(FCabTitulo->x() + larguraTitulo + 14, 12,
                                 QFontMetrics(FonteDoTexto(12, true)).horizontalAdvance(FPilulaServidor->text()) + 36, 22);
}

QWidget* TFrmPDV::MontarLateral() {
    auto* lateral = new QWidget(this);
    lateral->setObjectName(QStringLiteral("pnlLateral"));
    lateral->setFixedWidth(416);
    auto* v = new QVBoxLayout(lateral);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(12);
    auto* venda = new TPainelBS(lateral);
    venda->setObjectName(QStringLiteral("pnlCartaoVenda"));
    venda->ComoCartao(kFundo);
    venda->SetCorFundo(clBranco);
    venda->setFixedHeight(96);
    connect(venda, &TPainelBS::OnPintar, this, [](TPainelBS* p, QPainter& pintor) {
        pintor.fillRect(QRect(10, 1, p->width() - 20, 4), QCor(0x0D6EFD));
    });
    lb_CodVenda = CriarRotulo(venda, QStringLiteral("lb_CodVenda"), 14, Qt::AlignLeft, true, kEscuro, 19,
                              QStringLiteral("Sem venda aberta"), 364, 12);
    CriarRotulo(venda, QStringLiteral("rotCliente"), 14, Qt::AlignLeft, false, kApagado, 11, QStringLiteral("Cliente"), 100, 46);
    FVendedor = CriarRotulo(venda, QStringLiteral("rotVendedor"), 196, Qt::AlignRight, false, kApagado, 13, QString(), 182, 15);
    lb_cliente = CriarRotulo(venda, QStringLiteral("lb_cliente"), 14, Qt::AlignLeft, true, kEscuro, 15,
                             QStringLiteral("Consumidor Final"), 296, 62);
    btnConsCliFor = BotaoDaBarra(venda, QStringLiteral("btnConsCliFor"), QStringLiteral("Identificar o cliente desta venda (Ctrl+C)"),
                                 ebPrimario, QString(QChar(0xE77B)), QStringLiteral("@"));
    btnConsCliFor->SetCorFundo(clBranco);
    btnConsCliFor->move(378 - 40, 48);
    connect(btnConsCliFor, &TBotaoBS::clicked, this, [this] {
        try {
            btnConsCliForClick();
        } catch (std::exception& e) {
            TratarNaAplicacao(this, e);
        }
    });
    v->addWidget(venda);
    auto* foto = new TPainelBS(lateral);
    foto->setObjectName(QStringLiteral("pnlCartaoFoto"));
    foto->ComoCartao(kFundo);
    foto->SetCorFundo(clBranco);
    auto* imagem = new QLabel(foto);
    Image2 = imagem;
    imagem->setObjectName(QStringLiteral("Image2"));
    imagem->setAlignment(Qt::AlignCenter);
    imagem->setMinimumSize(1, 1);
    imagem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imagem->setStyleSheet(QStringLiteral("color: #DEE5E6;"));
    imagem->setToolTip(QString::fromUtf8("Duplo clique: trocar a imagem do caixa"));
    imagem->installEventFilter(this);
    MostrarFotoProduto();
    auto* fv = new QVBoxLayout(foto);
    fv->setContentsMargins(10, 10, 10, 10);
    fv->addWidget(imagem);
    v->addWidget(foto, 1);
    FCartaoTotais = new TPainelBS(lateral);
    FCartaoTotais->setObjectName(QStringLiteral("pnlCartaoTotais"));
    FCartaoTotais->ComoCartao(kFundo);
    FCartaoTotais->SetCorFundo(kVerde);
    FCartaoTotais->SetCorBorda(AjustarTomDaCor(kVerde, 15));
    FCartaoTotais->setFixedHeight(196);
    connect(FCartaoTotais, &TPainelBS::OnPintar, this, [](TPainelBS* p, QPainter& pintor) {
        const int linha = p->property("divisor").toInt();
        if (linha > 0) pintor.fillRect(QRect(14, linha, p->width() - 28, 1), QCor(AjustarTomDaCor(kVerde, -35)));
    });
    const TCor c = AjustarTomDaCor(kVerde, -78);
    CriarRotulo(FCartaoTotais, QStringLiteral("rotSubtotal"), 14, Qt::AlignLeft, false, c, 14, QStringLiteral("Subtotal"), 150, 8);
    CriarRotulo(FCartaoTotais, QStringLiteral("rotDesconto"), 14, Qt::AlignLeft, false, c, 14, QStringLiteral("Desconto"), 150, 34);
    CriarRotulo(FCartaoTotais, QStringLiteral("rotAcrescimo"), 14, Qt::AlignLeft, false, c, 14, QString::fromUtf8("Acréscimo"),
                150, 60);
    lb_subtt = CriarRotulo(FCartaoTotais, QStringLiteral("lb_subtt"), 170, Qt::AlignRight, false, clBranco, 16, "0,00", 208, 8);
    lb_dec = CriarRotulo(FCartaoTotais, QStringLiteral("lb_dec"), 170, Qt::AlignRight, false, clBranco, 16, "0,00", 208, 34);
    lb_adc = CriarRotulo(FCartaoTotais, QStringLiteral("lb_adc"), 170, Qt::AlignRight, false, clBranco, 16, "0,00", 208, 60);
    CriarRotulo(FCartaoTotais, QStringLiteral("rotTotalAPagar"), 14, Qt::AlignLeft, true, c, 11, QStringLiteral("TOTAL A PAGAR"),
                200, 92);
    FItensVenda = CriarRotulo(FCartaoTotais, QStringLiteral("rotItensVenda"), 178, Qt::AlignRight, true, c, 11, QString(), 200, 92);
    CriarRotulo(FCartaoTotais, QStringLiteral("rotRS"), 14, Qt::AlignLeft, true, clBranco, 22, QStringLiteral("R$"), 44, 132);
    DBText1 = CriarRotulo(FCartaoTotais, QStringLiteral("DBText1"), 56, Qt::AlignRight, true, clBranco, 54, "0,00", 322, 110);
    DBText1->setFixedHeight(74);
    v->addWidget(FCartaoTotais);
    return lateral;
}

QWidget* TFrmPDV::MontarCentro() {
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("pnlCartaoCaixa"));
    auto* v = new QVBoxLayout(centro);
    v->setContentsMargins(12, 12, 0, 12);
    v->setSpacing(6);
    MontarAbasModo();
    FAbas->setParent(centro);
    FAbas->setVisible(FAbaPaginas.size() > 1);
    v->addWidget(FAbas);
    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(6);
    MontarMesas(centro);
    v->addWidget(Panel5);
    corpo->addWidget(pnRestaurante);
    auto* cartao = new TPainelBS(centro);
    cartao->setObjectName(QStringLiteral("PanelPDV"));
    cartao->ComoCartao(kFundo);
    cartao->SetCorFundo(clBranco);
    auto* c = new QVBoxLayout(cartao);
    c->setContentsMargins(9, 9, 9, 9);
    c->setSpacing(0);
    c->addWidget(MontarClienteDelivery(cartao));
    m_linhaProduto = MontarLinhaProduto();
    c->addWidget(m_linhaProduto);
    // The item's note: what the kitchen reads under the line (tables and delivery).
    // The tables and delivery pages take a second row: the item's note (what
    // the kitchen reads under the line), then quantity, price and total.
    FCampoObs = new QWidget(cartao);
    FCampoObs->setObjectName(QStringLiteral("pnlLinhaItem"));
    auto* segunda = new QHBoxLayout(FCampoObs);
    segunda->setContentsMargins(8, 0, 8, 6);
    segunda->setSpacing(12);
    edtObsItem = CampoDaLinha(FCampoObs, QStringLiteral("edtObsItem"), 18, Qt::AlignLeft | Qt::AlignVCenter);
    edtObsItem->setMaxLength(150);
    QLabel* rotuloObs = nullptr;
    segunda->addWidget(
        Celula(FCampoObs, QStringLiteral("pnlCelObs"), QString::fromUtf8("Observação do item"), edtObsItem, 0, &rotuloObs), 1);
    rotuloObs->setMinimumWidth(1);
    rotuloObs->setSizePolicy(QSizePolicy::Ignored, rotuloObs->sizePolicy().verticalPolicy());
    edtObsItem->installEventFilter(this);
    c->addWidget(FCampoObs);
    ArrumarLinhasDeEntrada();
    FItens = new TModeloConsulta(this);
    DBGridP = new TGradeBS(cartao);
    DBGridP->setObjectName(QStringLiteral("DBGridP"));
    DBGridP->setModel(FItens);
    DBGridP->SetSomenteLeitura(true);
    DBGridP->SetAlturaLinha(32);
    DBGridP->SetTextoVazio(QStringLiteral("Nenhum item na venda"));
    DBGridP->setFocusPolicy(Qt::ClickFocus);
    DBGridP->installEventFilter(this);
    connect(DBGridP, &QAbstractItemView::doubleClicked, this, [this] { RodarComando([this] { DBGridPDblClick(); }); });
    DBGridP->setItemDelegate(CriarDesenhoDaGradePDV(DBGridP));
    c->addWidget(DBGridP, 1);
    c->addSpacing(8);
    c->addWidget(MontarBarraItem());
    c->addWidget(MontarObservacoesDelivery(cartao));
    corpo->addWidget(cartao, 1);
    v->addLayout(corpo, 1);
    // The search list floats over the lines, under the entry row.
    FBusca = new TModeloConsulta(this);
    DBGridBuscaP = new TGradeBS(cartao);
    DBGridBuscaP->setObjectName(QStringLiteral("DBGridBuscaP"));
    DBGridBuscaP->setModel(FBusca);
    DBGridBuscaP->SetSomenteLeitura(true);
    DBGridBuscaP->SetAlturaLinha(30);
    DBGridBuscaP->setFocusPolicy(Qt::NoFocus);
    DBGridBuscaP->setItemDelegate(CriarDesenhoDaGradePDV(DBGridBuscaP));
    DBGridBuscaP->hide();
    connect(DBGridBuscaP, &QAbstractItemView::doubleClicked, this, [this] { EdtProdutoPEnter(); });
    connect(FItens, &QAbstractItemModel::modelReset, this, [this] { AtualizarBarraItem(); });
    return centro;
}

QWidget* TFrmPDV::MontarLinhaProduto() {
    auto* linha = new QWidget(this);
    linha->setObjectName(QStringLiteral("pn_prod"));
    linha->setFixedHeight(116);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(8, 10, 8, 10);
    h->setSpacing(12);
    EdtProdutoP = CampoDaLinha(linha, QStringLiteral("EdtProdutoP"), 28, Qt::AlignLeft | Qt::AlignVCenter);
    edtQtdP = CampoDaLinha(linha, QStringLiteral("edtQtdP"), 26, Qt::AlignRight | Qt::AlignVCenter);
    edtQtdP->setText(QStringLiteral("1"));
    // Digits and the decimal comma: a point never reaches the field.
    edtQtdP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edtQtdP));
    edtPrecoP = CampoDaLinha(linha, QStringLiteral("edtPrecoP"), 26, Qt::AlignRight | Qt::AlignVCenter);
    edtPrecoP->setText(QStringLiteral("0,00"));
    edtPrecoP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edtPrecoP));
    lblTotalP = new QLabel(QStringLiteral("0,00"), linha);
    lblTotalP->setObjectName(QStringLiteral("lblTotalP"));
    h->addWidget(Celula(linha, QStringLiteral("pnlCelProduto"),
                        QString::fromUtf8("Produto  ·  código, código de barras ou descrição"), EdtProdutoP, 0, &FRotProduto),
                 1);
    // A narrow page (the tables' cards beside it) clips the caption rather than widening the till.
    FRotProduto->setMinimumWidth(1);
    FRotProduto->setSizePolicy(QSizePolicy::Ignored, FRotProduto->sizePolicy().verticalPolicy());
    FCampoQtd = Celula(linha, QStringLiteral("pnlCelQtd"), QStringLiteral("Quantidade"), edtQtdP, 116);
    FCampoPreco = Celula(linha, QStringLiteral("pnlCelPreco"), QString::fromUtf8("Preço unitário"), edtPrecoP, 148);
    FCampoTotalItem = Celula(linha, QStringLiteral("pnlCelTotalItem"), QStringLiteral("Total do item"),
                             VisorValor(linha, QStringLiteral("TotalItem"), lblTotalP, 28), 176);
    auto* candidato = new TPainelBS(linha);
    candidato->setObjectName(QStringLiteral("pnlVisorCandidato"));
    candidato->SetRaio(5);
    candidato->SetCorFundo(kFundo);
    candidato->SetCorBorda(0xDEE5E6);
    auto* ch = new QHBoxLayout(candidato);
    ch->setContentsMargins(12, 4, 12, 4);
    FCandidatoInfo = new QLabel(candidato);
    FCandidatoInfo->setObjectName(QStringLiteral("rotCandidatoInfo"));
    FCandidatoInfo->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    FCandidatoPreco = new QLabel(QString::fromUtf8("—"), candidato);
    FCandidatoPreco->setObjectName(QStringLiteral("rotCandidatoPreco"));
    FCandidatoPreco->setFont(FonteDoTexto(24, true));
    FCandidatoPreco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FCandidatoPreco->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    ch->addWidget(FCandidatoInfo);
    ch->addWidget(FCandidatoPreco, 1);
    candidato->setMinimumHeight(50);
    FCampoCandidato = Celula(linha, QStringLiteral("pnlCelCandidato"), QStringLiteral("Antes de entrar"), candidato, 300);
    h->addWidget(FCampoQtd);
    h->addWidget(FCampoPreco);
    h->addWidget(FCampoTotalItem);
    h->addWidget(FCampoCandidato);
    for (QLineEdit* e : {EdtProdutoP, edtQtdP, edtPrecoP}) e->installEventFilter(this);
    connect(EdtProdutoP, &QLineEdit::textEdited, this, &TFrmPDV::EdtProdutoPChange);
    return linha;
}

QWidget* TFrmPDV::MontarBarraItem() {
    FBarraItem = new TPainelBS(this);
    FBarraItem->setObjectName(QStringLiteral("pnlBarraItem"));
    FBarraItem->SetRaio(6);
    FBarraItem->SetCorFundo(0xFFF8E1);
    FBarraItem->SetCorBorda(AjustarTomDaCor(0xB98900, -55));
    FBarraItem->setFixedHeight(64);
    FItemNumero = CriarRotulo(FBarraItem, QStringLiteral("rotItemNumero"), 16, Qt::AlignLeft, true, kApagado, 12,
                              QStringLiteral("ITEM"), 160, 8);
    FItemDescricao = CriarRotulo(FBarraItem, QStringLiteral("rotItemDescricao"), 16, Qt::AlignLeft, true, kEscuro, 20,
                                 QStringLiteral("Nenhum item na venda"), 600, 26);
    FItemConta = CriarRotulo(FBarraItem, QStringLiteral("rotItemConta"), 0, Qt::AlignRight, false, kApagado, 13, QString(), 300, 10);
    FItemTotal = CriarRotulo(FBarraItem, QStringLiteral("rotItemTotal"), 0, Qt::AlignRight, true, AjustarTomDaCor(kVerde, 10), 24,
                             QString(), 300, 26);
    FBtMaisItem = BotaoDaBarra(FBarraItem, QStringLiteral("btnMaisItem"),
                               QStringLiteral("Mais uma unidade deste item (segure para somar)"), ebSucesso,
                               QString(QChar(0xE710)), QStringLiteral("+"));
    FBtMenosItem = BotaoDaBarra(FBarraItem, QStringLiteral("btnMenosItem"),
                                QStringLiteral("Menos uma unidade deste item (segure para tirar)"), ebSecundario,
                                QString(QChar(0xE738)), QStringLiteral("-"));
    FBtExcluirItem = BotaoDaBarra(FBarraItem, QStringLiteral("btnExcluirItem"), QStringLiteral("Excluir este item da venda (DEL)"),
                                  ebPerigo, QString(QChar(0xE74D)), QStringLiteral("X"));
    FBtDescontoItem = BotaoDaBarra(FBarraItem, QStringLiteral("btnDescontoItem"), QStringLiteral("Desconto neste item (Ctrl+D)"),
                                   ebRoxo, QString(QChar(0xE8EC)), QStringLiteral("%"));
    FBtMaisItem->SetRepetir(true);
    FBtMenosItem->SetRepetir(true);
    connect(FBtMaisItem, &TBotaoBS::clicked, this, &TFrmPDV::SomarUmNoItem);
    connect(FBtMenosItem, &TBotaoBS::clicked, this, &TFrmPDV::TirarUmDoItem);
    connect(FBtExcluirItem, &TBotaoBS::clicked, this, &TFrmPDV::btnDelItemClick);
    connect(FBtDescontoItem, &TBotaoBS::clicked, this, [this] { RodarComando([this] { btnDescontoClick(); }); });
    return FBarraItem;
}

QWidget* TFrmPDV::MontarRodape() {
    auto* rodape = new TRodapeBS(this);
    rodape->setObjectName(QStringLiteral("pnlRodape"));
    rodape->setFixedHeight(64);
    btnOpcoes = BotaoRodape(rodape, QStringLiteral("btnOpcoes"), QStringLiteral("F1"), 1, fnNeutro,
                            QStringLiteral("Todas as teclas do caixa"), QString::fromUtf8("Opções"));
    btnCaixa = BotaoRodape(rodape, QStringLiteral("btnCaixa"), QStringLiteral("F2"), 1, fnNovo,
                           QStringLiteral("Abre ou fecha o caixa desta estação"), QStringLiteral("Abrir caixa"));
    btnVendedor = BotaoRodape(rodape, QStringLiteral("btnVendedor"), QStringLiteral("F3"), 1, fnNeutro,
                              QStringLiteral("Escolhe o vendedor desta venda"), QStringLiteral("Vendedor"));
    btnAvancada = BotaoRodape(rodape, QStringLiteral("btnAvancada"), QStringLiteral("F4"), 2, fnConsultar,
                              QString::fromUtf8("Busca avançada de produto"), QStringLiteral("Buscar"));
    btnImportar = BotaoRodape(rodape, QStringLiteral("btnImportar"), QStringLiteral("F5"), 2, fnProcessar,
                              QString::fromUtf8("Importa um orçamento, pedido ou venda em espera"), QStringLiteral("Importar"));
    btnDesconto = BotaoRodape(rodape, QStringLiteral("btnDesconto"), QStringLiteral("Ctrl+D"), 2, fnEditar,
                              QStringLiteral("Desconto no item selecionado"), QStringLiteral("Desconto"));
    btnResumo = BotaoRodape(rodape, QStringLiteral("btnResumo"), QStringLiteral("F8"), 3, fnNeutro,
                            QStringLiteral("Resumo do caixa: vendas, recebimentos e saldo"), QStringLiteral("Resumo"));
    btnSangria = BotaoRodape(rodape, QStringLiteral("btnSangria"), QStringLiteral("F9"), 3, fnNeutro,
                             QStringLiteral("Retirada de dinheiro do caixa"), QStringLiteral("Sangria"));
    BtnSuprimento = BotaoRodape(rodape, QStringLiteral("BtnSuprimento"), QStringLiteral("F10"), 3, fnNeutro,
                                QStringLiteral("Entrada de dinheiro no caixa (troco)"), QStringLiteral("Suprimento"));
    btnEspera = BotaoRodape(rodape, QStringLiteral("btnEspera"), QStringLiteral("F12"), 100, fnProcessar,
                            QStringLiteral("Coloca a venda em espera para atender outro cliente"), QStringLiteral("Espera"));
    btnCancVenda = BotaoRodape(rodape, QStringLiteral("btnCancVenda"), QStringLiteral("F6"), 100, fnExcluir,
                               QStringLiteral("Cancela a venda em andamento"), QStringLiteral("Cancelar venda"));
    btnFinaliza = BotaoRodape(rodape, QStringLiteral("btnFinaliza"), QStringLiteral("F7"), 100, fnGravar,
                              QStringLiteral("Fecha a venda: formas de pagamento e NFC-e"), QStringLiteral("Finalizar"));
    btnEspera->SetEstilo(ebRoxo);
    btnEspera->SetTom(tmCheio);
    for (TBotaoPDV* b : {btnOpcoes, btnCaixa, btnVendedor, btnAvancada, btnImportar, btnDesconto, btnResumo, btnSangria,
                         BtnSuprimento})
        Neutralizar(b);
    for (TBotaoPDV* b : {btnEspera, btnFinaliza}) b->setMinimumWidth(133);
    btnCancVenda->setMinimumWidth(134);
    connect(btnOpcoes, &TBotaoBS::clicked, this, &TFrmPDV::OpcoesClick);
    connect(btnCaixa, &TBotaoBS::clicked, this, &TFrmPDV::btnCaixaClick);
    connect(btnVendedor, &TBotaoBS::clicked, this, [this] { RodarComando([this] { btnVendedorClick(); }); });
    connect(btnAvancada, &TBotaoBS::clicked, this, [this] { RodarComando([this] { btnAvancadaClick(); }); });
    connect(btnImportar, &TBotaoBS::clicked, this, &TFrmPDV::btnImportarClick);
    connect(btnDesconto, &TBotaoBS::clicked, this, [this] { RodarComando([this] { btnDescontoClick(); }); });
    connect(btnResumo, &TBotaoBS::clicked, this, [this] { RodarComando([this] { btnResumoClick(); }); });
    connect(btnSangria, &TBotaoBS::clicked, this, [this] { RodarComando([this] { btnSangriaClick(); }); });
    connect(BtnSuprimento, &TBotaoBS::clicked, this, [this] { RodarComando([this] { BtnSuprimentoClick(); }); });
    connect(btnEspera, &TBotaoBS::clicked, this, &TFrmPDV::btnEsperaClick);
    connect(btnCancVenda, &TBotaoBS::clicked, this, &TFrmPDV::btnCancVendaClick);
    connect(btnFinaliza, &TBotaoBS::clicked, this, &TFrmPDV::btnFinalizaClick);
    rodape->Arrumar();
    return rodape;
}

// ---------------------------------------------------------------- showing

void TFrmPDV::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_primeiraVez) {
        m_primeiraVez = false;
        FormShow();
    }
}

void TFrmPDV::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    ArrumarCabecalho();
    PosicionarBusca();
    AtualizarBarraItem();
}

void TFrmPDV::FormShow() {
    m_mostrando = true;
    const QDateTime inicio = LogInicio(kPDV, QStringLiteral("montando a tela do caixa"));
    d.tela = kPDV;
    Config = LerConfigPDV(d);
    Terminal = LerTerminalPDV(d);
    Ligar(btnDesconto, Config.DescontoItemPDV);
    Ligar(btnResumo, Config.ExibeResumoCaixa);
    if (!Terminal.Cadastrado) {
        m_mostrando = false;
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Terminal não cadastrado!"));
        QTimer::singleShot(0, this, [this] { Fechar(); });
        LogFim(kPDV, QStringLiteral("montando a tela do caixa"), QString(), inicio);
        return;
    }
    d.TerminalCaixa = Terminal.EhCaixa;
    // Closings made on this computer's copy are completed now that the till
    // opens on the server, with the server's whole shift.
    if (d.TerminalCaixa) ConcluirPendentesSemServidor(d);
    try {
        if (!d.TerminalCaixa) {
            // A computer that is not a cash register takes orders (pre-sales).
            setWindowTitle(QStringLiteral("PV - Pedido de Venda"));
            FCabTitulo->setText(QString::fromUtf8("Pré-venda"));
            lbl_StatusCaixa->SetTexto(QString::fromUtf8("PRÉ-VENDA"));
            habilitacampos(true);
            for (TBotaoPDV* b : {btnCaixa, btnImportar, btnResumo, btnSangria, BtnSuprimento}) b->setEnabled(false);
            Ligar(btnEspera, false);
        } else {
            const std::optional<TContaCaixa> conta = TemContaAberta(d, d.idUsuario);
            CaixaAberto = conta.has_value();
            if (CaixaAberto) {
                d.idCaixa = conta->Codigo;
                d.Lote = conta->Lote;
                habilitacampos(true);
                lbl_StatusCaixa->SetTexto(QStringLiteral("CAIXA ABERTO"));
                btnCaixa->SetLegenda(QStringLiteral("Fechar caixa"));
                btnCaixa->setProperty("tag", 2);
                LogInfo(kPDV, QStringLiteral("caixa aberto"), QStringLiteral("caixa %1 | lote %2").arg(d.idCaixa).arg(d.Lote));
                if (Config.TravarCaixaDeOntem && CaixaDeOutroDia(*conta, ::Relogio::Agora().date())) {
                    habilitacampos(false);
                    Ligar(btnCaixa, true);
                    lbl_StatusCaixa->SetTexto(QString::fromUtf8("CAIXA INDISPONÍVEL"));
                    Informar(QString::fromUtf8("Informação"),
                             QString::fromUtf8("Caixa não é de hoje! Feche o caixa em Aberto e Abra um Novo! "));
                }
            } else {
                d.idCaixa = 0;
                d.Lote = 0;
                btnCaixa->SetLegenda(QStringLiteral("Abrir caixa"));
                btnCaixa->setProperty("tag", 1);
                habilitacampos(false);
                lbl_StatusCaixa->SetTexto(QStringLiteral("CAIXA FECHADO"));
                LogAviso(kPDV, QStringLiteral("caixa fechado"),
                         QStringLiteral("os campos de venda ficam desabilitados ate abrir o caixa (F2)"));
            }
            Ligar(btnEspera, FAba == TAbaPDV::Caixa);
        }
        if (FAba == TAbaPDV::Mesas) {
            // The tables page takes up the current table's sale, if it has one.
            AtualizarMesas();
            m_mesas->CarregarMesa(DBCtrlGrid1->Atual());
            AtualizarPainelDaMesa();
        } else {
            m_venda->VendaExiste();
        }
    } catch (const std::exception& e) {
        MostraCaixa();
        LogFim(kPDV, QStringLiteral("montando a tela do caixa"), QString(), inicio);
        m_mostrando = false;
        throw;
    }
    MostraCaixa();
    AtualizarVenda();
    FocarProduto();
    ConfigurarBalanca();
    // Showing the till counts as use: the idle count starts here.
    NotarEntradaDoUsuario();
    if (CaixaAberto)
        TimerInatividade->start();
    else
        TimerInatividade->stop();
    lblTempoOcioso->setVisible(Config.BloqueioInatividade);
    LogFim(kPDV, QStringLiteral("montando a tela do caixa"), QString(), inicio);
    m_mostrando = false;
    CarregarImagemDeFundo();
}

void TFrmPDV::TimerInatividadeTimer() {
    const int segundos = SegundosOcioso();
    lblTempoOcioso->setText(QStringLiteral("Tempo inativo :  %1 segundos").arg(segundos));
    if (!Config.BloqueioInatividade || Config.MinutosInatividade <= 0 || segundos < Config.MinutosInatividade * 60) return;
    TimerInatividade->stop();
    LogAviso(kPDV, QStringLiteral("caixa bloqueado por inatividade"), QStringLiteral("%1 segundos sem uso").arg(segundos));
    Avisar(QString::fromUtf8("Atenção"), QStringLiteral("PDV bloqueado por inatividade. Informe login e senha do operador para liberar"));
    {
        TfrmLoginOperador login(this);
        login.exec();
    }
    NotarEntradaDoUsuario();
    if (CaixaAberto && !m_fechando) TimerInatividade->start();
}

void TFrmPDV::habilitacampos(bool Campos) {
    for (QWidget* w : std::initializer_list<QWidget*>{btnAvancada, BtnSuprimento, btnSangria, btnImportar, btnResumo, btnCancVenda,
                                                      btnFinaliza})
        Ligar(w, Campos);
    Ligar(btnDesconto, Campos && Config.DescontoItemPDV);
    FLinkReceber = Campos;
    Ligar(btnResumo, Campos);
    for (QWidget* w : std::initializer_list<QWidget*>{m_linhaProduto, DBGridP, FBarraItem, FCampoObs}) w->setEnabled(Campos);
    if (pnRestaurante) pnRestaurante->setEnabled(Campos);
    // The counter's own commands leave the tables and delivery pages.
    if (FAba != TAbaPDV::Caixa)
        for (QWidget* w : std::initializer_list<QWidget*>{btnImportar, btnAvancada}) Ligar(w, false);
    if (FAba == TAbaPDV::Mesas) AtualizarPainelDaMesa();
    if (auto* r = findChild<TRodapeBS*>(QStringLiteral("pnlRodape"))) r->Arrumar();
}

void TFrmPDV::MostraCaixa() {
    const std::optional<TContaCaixa> conta = d.TerminalCaixa ? TemContaAberta(d, d.idUsuario) : std::nullopt;
    d.vConta = conta ? conta->Descricao : QString();
    if (conta) setWindowTitle(QString::fromUtf8(" PDV - Venda de Balcão"));
    MostrarNumeroDaVenda(m_venda->Codigo());
    AtualizarSubtituloDoCaixa();
}

// The counter keeps quantity, price and total beside the product; the tables
// and delivery pages put them on the second row, after the item's note.
void TFrmPDV::ArrumarLinhasDeEntrada() {
    auto* primeira = static_cast<QHBoxLayout*>(m_linhaProduto->layout());
    auto* segunda = static_cast<QHBoxLayout*>(FCampoObs->layout());
    for (QWidget* w : {FCampoQtd, FCampoPreco, FCampoTotalItem, FCampoCandidato}) (FAba == TAbaPDV::Caixa ? primeira : segunda)->addWidget(w);
    FCampoObs->setVisible(FAba != TAbaPDV::Caixa);
    m_linhaProduto->setFixedHeight(FAba == TAbaPDV::Caixa ? 116 : 92);
    AplicarCaixaRapido();
}

void TFrmPDV::AtualizarSubtituloDoCaixa() {
    QString t = QStringLiteral("Terminal ") + NomeDoTerminal(d);
    if (!d.vUsuario.trimmed().isEmpty()) t += QString::fromUtf8("  ·  Operador ") + d.vUsuario.trimmed();
    if (!d.vConta.trimmed().isEmpty()) t += QString::fromUtf8("  ·  Conta ") + d.vConta.trimmed();
    FCabSub->setText(t);
}

void TFrmPDV::MostrarNumeroDaVenda(int codigo) {
    lb_CodVenda->setText(codigo < 1 ? QStringLiteral("Sem venda aberta") : QString::fromUtf8("Venda nº ") + QString::number(codigo));
}

void TFrmPDV::Relogio() {
    const QString aviso = TextoDoAvisoTeclado(LerEstadoTeclado());
    FAvisoTeclado->setText(aviso);
    FAvisoTeclado->setVisible(!aviso.isEmpty());
    const QDateTime agora = ::Relogio::Agora();
    FRelogio->setText(agora.toString(QStringLiteral("HH:mm")));
    lb_dth->setText(Brasil().toString(agora.date(), QStringLiteral("dddd, dd 'de' MMMM")));
}

void TFrmPDV::ServidorMudou(const TLeituraServidor& leitura) {
    if (m_fechando || !FPilulaServidor) return;
    FLeituraServidor = leitura;
    if (leitura.Estado == TEstadoServidor::esConectado) FOfertaCopiaFeita = false;
    if (d.NaCopia()) return;  // the copy's pill, painted every second
    if (leitura.Estado == TEstadoServidor::esSemServidor && !FOfertaCopiaFeita && TModoLocal::EhCaixaSemServidor())
        FOfertaCopiaPendente = true;
    const QString titulo = leitura.Titulo();
    FPilulaServidor->setText(titulo);
    FPilulaServidor->setToolTip(leitura.Dica());
    const TCor cor = leitura.Estado == TEstadoServidor::esConectado     ? kVerde
                     : leitura.Estado == TEstadoServidor::esSemServidor ? 0xDC3545
                                                                         : 0xB98900;
    FPilulaServidor->setStyleSheet(
        QStringLiteral("color: %1; background: white; border-radius: 11px;").arg(CssCor(AjustarTomDaCor(cor, 20))));
    FPilulaServidor->setVisible(!titulo.isEmpty());
    ArrumarCabecalho();
}
// ---------------------------------------------------------------- leaving

bool TFrmPDV::Fechar() {
    if (!FSairSemPerguntar &&
        !Confirmar(QStringLiteral("Sair do PDV"),
                   QString::fromUtf8("O caixa será fechado nesta estação. Confira se não há venda em andamento na tela."), {}, {},
                   QStringLiteral("Sair do PDV"), QStringLiteral("Continuar no PDV")))
        return false;
    if (Config.PedirLoginOperador) d.vPDVFechado = true;
    if (d.Transacao.Ativa()) d.Transacao.Commit();
    LogInfo(kPDV, QStringLiteral("tela do caixa fechada"));
    DefinirReferenciaLog(QString());
    FSairSemPerguntar = true;
    QDialog::reject();
    return true;
}

void TFrmPDV::reject() {
    if (FSairSemPerguntar) {
        QDialog::reject();
        return;
    }
    Fechar();
}
