/*
 * Builds the main window and takes the user from login to a working menu. The window is made in
 * small ordered steps while the login waits, and whatever is left is finished before
 * CarregaSistema uses the widgets. Menu items, header shortcuts and cards are tied together by
 * item name: m_itens holds each item's action, m_comandos what it runs, and Executar is the common
 * way in. Rights, the local-copy filter and the not-yet-built mark change the menu in that order,
 * and shortcuts and cards are then derived from the result. Slow counts are read on a side
 * connection and come back through queued calls.
 */
#include "app/mainwindow/frmPrincipal.h"
#include "core/data/ComandosDaAbertura.h"
#include "ui/notifications/AcaoDoMenu.h"

#include "app/Subsistemas.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/data/Rede.h"
#include "core/data/TerminalDados.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/os/SinaisDeTermino.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Tema.h"
#include "platform/base/Relogio.h"
#include "app/mainwindow/IndicadoresServidor.h"
#include "app/mainwindow/LeituraDosCards.h"
#include "app/mainwindow/PainelCards.h"
#include "app/mainwindow/RegistroTelas.h"
#include "app/mainwindow/TarefasPrincipal.h"
#include "ui/notifications/ConfigVisual.h"
#include "ui/notifications/NotificacaoUI.h"
#include "ui/notifications/Notificacoes.h"
#include "ui/shell/CardsDoInicio.h"
#include "ui/shell/AtalhosCabecalho.h"
#include "ui/shell/BarraStatus.h"
#include "ui/shell/RegistroShell.h"
#include "ui/shell/TDI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <thread>

namespace {
const QString EmBreve = QStringLiteral("Disponível em breve");
constexpr int PausaEntreEtapasMs = 5;
// Preparing one statement is shorter than a building step; while a message
// of the login is up (a wrong password), the preparing waits for the login.
constexpr int PausaEntreComandosMs = 1;
constexpr int PausaComMensagemDoLoginMs = 50;
// Marks the hidden items that only carry a permission key of a settings page.
constexpr const char* kSoPermissao = "soPermissao";
// These texts carry the moment after the login, the same moment for which LoginPelaJanela requests
// the statements to prepare. The code that runs them takes the text from the same object, so an
// edit here reaches both uses.
const TComandoDaAbertura kTituloDoSistema{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT FIRST 1 TITULO_SISTEMA, SUB_TITULO_SISTEMA FROM CONFIG")};
const TComandoDaAbertura kEmpresaDoTitulo{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT FANTASIA, RAZAO, CNPJ FROM EMPRESA WHERE CODIGO = :C")};
const TComandoDaAbertura kUsaPdv{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT USA_PDV FROM EMPRESA WHERE CODIGO = :C")};
const TComandoDaAbertura kTipoAplicativo{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT TIPO_APLICATIVO FROM VENDAS_PARAMETROS WHERE EMPRESA = :C")};
const TComandoDaAbertura kNotificaPrincipal{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT NOTIFICA_PRINCIPAL FROM EMPRESA WHERE CODIGO = :C")};

// Gives the first column of the first row as text. No row and an empty value both come back as an
// empty string, so callers cannot tell them apart. An empty parameter name means the statement
// takes none.
QString Texto(TConexao& c, const QString& sql, const QString& param = {}, const QVariant& valor = {}) {
    TConsulta q(c, sql);
    if (!param.isEmpty()) q.Param(param) = valor;
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
}

// Nothing cancels this timer once started, so it belongs after the decision to leave has been
// taken. _Exit skips destructors and exit handlers, which is what lets it end a process stuck in
// one of them.
void SairComGuarda() {
    // Ends the process 10 s later if it still runs (a stuck finalisation must not keep it alive).
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::_Exit(0);
    }).detach();
}
}

TfrmPrincipal::TfrmPrincipal(TDados& dados, QWidget* pai) : TfrmPrincipal(dados, RegistroDoPrograma(), pai) {}

// Fills the command table and prepares the terminal, but builds no panels yet; those come in the
// steps of EtapasDaMontagem. Code that runs before MontarJanela must therefore cope with null
// widgets, as DefinirStatus and MostrarInternet do.
TfrmPrincipal::TfrmPrincipal(TDados& dados, const TRegistroShell& registro, QWidget* pai)
    : QMainWindow(pai), m_dados(dados), m_registro(registro) {
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Sistema DEZ Arerav"));
    resize(1440, 730);
    // Both functions are members that can be replaced after construction, so closing and logging
    // in can be driven without the process guard or a real login window.
    GarantirSaida = SairComGuarda;
    FazerLoginPasso = [](TfrmPrincipal& p) { return p.LoginPelaJanela(); };

    m_dados.vQuintavera = true;
    m_dados.vFechaPrograma = false;
    CriaTerminal(m_dados);
    ConfiguraSistema();
    ComandosDestaVersao();
    m_registro.InstalarLayouts();
    m_registro.InstalarNotificacoes();
    // A lost connection during the login still offers the copy: the window is built for it first.
    if (m_dados.Recuperacao)
        m_dados.Recuperacao->AoAvisarQueda = [this] {
            // FOfertas comes into being in MontarTarefas, one of the later steps, so all steps
            // must have run before the offer is made. With the window already complete this call
            // does nothing.
            MontarJanela();
            FOfertas->OferecerCopia();
        };
}

// The widgets, the menu and the status bar are built while the login waits
// for the user, in steps short enough that the login stays responsive; a
// login that ends first finds the rest built at once (MontarJanela).
const std::vector<void (TfrmPrincipal::*)()>& TfrmPrincipal::EtapasDaMontagem() {
    // The order matters. MontarAreas creates the panels that the others fill, MontarPadraoVisual
    // creates the status bar that MontarTarefas hands to the server indicator, and the native
    // handle comes last, when the widgets are in place.
    static const std::vector<void (TfrmPrincipal::*)()> etapas = {
        &TfrmPrincipal::MontarAreas, &TfrmPrincipal::MontarPadraoVisual, &TfrmPrincipal::MontarCartoes,
        &TfrmPrincipal::MontarCabecalhoClassico, &TfrmPrincipal::MontarTarefas, &TfrmPrincipal::CriarJanelaNativa};
    return etapas;
}

bool TfrmPrincipal::Montada() const { return FEtapaMontagem >= EtapasDaMontagem().size(); }

// The index moves on before the step runs. A step that throws is not repeated, and a nested call
// continues with the following step instead of entering the same one twice.
void TfrmPrincipal::MontarEtapa() {
    if (Montada()) return;
    (this->*EtapasDaMontagem()[FEtapaMontagem++])();
}

void TfrmPrincipal::MontarJanela() {
    while (!Montada()) MontarEtapa();
}

// A pause between steps lets what the user does in the login (a key, its echo
// on the screen) through before the next step, not after all of them.
void TfrmPrincipal::MontarAosPoucos() {
    // One timer shot per step, each arming the next. With this window as context, a pending shot
    // dies with it. The chain ends when the window is built and PrepararProximoComando answers
    // false.
    QTimer::singleShot(PausaAntesDoPasso(), this, [this] {
        if (!Montada()) MontarEtapa();
        else if (!PrepararProximoComando()) return;
        MontarAosPoucos();
    });
}

// Building steps are 5 ms apart. After them, statements follow at 1 ms while the login waits for
// input, and at 50 ms otherwise, which then is just a slow poll until the login is ready again.
int TfrmPrincipal::PausaAntesDoPasso() const {
    if (!Montada()) return PausaEntreEtapasMs;
    return FLoginEsperando && FLoginEsperando->EsperandoUsuario() ? PausaEntreComandosMs : PausaComMensagemDoLoginMs;
}

// False when nothing is left to prepare (or the login is over).
bool TfrmPrincipal::PrepararProximoComando() {
    if (!FLoginEsperando || !RestaComandoAPreparar()) return false;
    // True without having prepared anything: the answer keeps MontarAosPoucos going, so preparing
    // resumes once the login is waiting for the user again.
    if (!FLoginEsperando->EsperandoUsuario()) return true;
    return PrepararUmComando();
}

bool TfrmPrincipal::RestaComandoAPreparar() const {
    return !ComandosDaAberturaPreparados() && m_dados.Conexao.Conectado();
}

// Prepares the next statement of the list and says whether it worked. The first failure moves the
// index to the end, so the remaining statements are not tried one by one on a connection that may
// be down.
bool TfrmPrincipal::PrepararUmComando() {
    if (!RestaComandoAPreparar()) return false;
    try {
        TConsulta(m_dados.Conexao, FComandosAPreparar[FProximoComando++]).Preparar();
    } catch (const std::exception&) {
        // The statement that needs it prepares it again and reports its own failure.
        FProximoComando = FComandosAPreparar.size();
        return false;
    }
    return true;
}

// While the password's digest is derived on a thread of its own, this thread
// finishes what the login's wait left undone (a user who types at once leaves
// most of it): the window's remaining steps and the opening's statements,
// prepared only. Neither depends on who logs in nor on the password.
void TfrmPrincipal::PrepararDuranteAConferencia() {
    // The widgets come first because CarregaSistema cannot go on without them, while a statement
    // left unprepared costs time later and nothing else.
    MontarJanela();
    while (PrepararUmComando()) {
    }
}

// The window's own handle on the screen is made while the login waits: at
// the first show only its mapping remains.
void TfrmPrincipal::CriarJanelaNativa() { winId(); }

// Creates the nested containers. The central widget holds a row with FAreaSidebar, which stacks
// Panel1 (header) over pnl_formularios (work area); MontarBarraStatus later adds the status bar
// below them. PanelFilho, the home page, sits inside the work area.
void TfrmPrincipal::MontarAreas() {
    pnl_formularios = new QWidget(this);
    pnl_formularios->setObjectName(QStringLiteral("pnl_formularios"));
    auto* caixa = new QVBoxLayout(pnl_formularios);
    caixa->setContentsMargins(0, 0, 0, 0);
    // This page is also the fixed first tab: AbrirEmAba hands it to the tab manager, and it is
    // shown again when no tab is left.
    PanelFilho = new QWidget(pnl_formularios);
    PanelFilho->setObjectName(QStringLiteral("PanelFilho"));
    PanelFilho->setAutoFillBackground(true);
    auto* inicio = new QVBoxLayout(PanelFilho);
    auto* logo = new QLabel(QStringLiteral("Sistema DEZ Arerav"), PanelFilho);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFont(FonteDoTexto(32, true));
    logo->setStyleSheet(QStringLiteral("color: #1F3864;"));
    inicio->addWidget(logo);
    // The cards scroll when the screen is shorter than their rows (1366x768):
    // the window never grows past the screen to hold them.
    auto* rolagemCards = new QScrollArea(PanelFilho);
    rolagemCards->setObjectName(QStringLiteral("rolagemCards"));
    rolagemCards->setFrameShape(QFrame::NoFrame);
    rolagemCards->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    rolagemCards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagemCards->viewport()->setAutoFillBackground(false);
    rolagemCards->setStyleSheet(QStringLiteral("QScrollArea#rolagemCards { background: transparent; }"));
    FAreaCards = new QWidget(rolagemCards);
    FAreaCards->setObjectName(QStringLiteral("FFundoCards"));
    FAreaCards->setStyleSheet(QStringLiteral("#FFundoCards { background: #F4F6F9; }"));
    // The scroll area does not resize its widget by default, so the cards' area keeps the fixed
    // size that AplicarConfigCards gives it.
    rolagemCards->setWidget(FAreaCards);
    inicio->addWidget(rolagemCards, 1);
    caixa->addWidget(PanelFilho);
    // The side bar (or its rail) goes left of the column that holds the
    // header, the tabs and the status bar.
    auto* centro = new QWidget(this);
    auto* linha = new QHBoxLayout(centro);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    FAreaSidebar = new QWidget(centro);
    FAreaSidebar->setObjectName(QStringLiteral("FAreaSidebar"));
    linha->addWidget(FAreaSidebar, 1);
    auto* pilha = new QVBoxLayout(FAreaSidebar);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->setSpacing(0);
    Panel1 = new QWidget(FAreaSidebar);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    pilha->addWidget(Panel1);
    pilha->addWidget(pnl_formularios, 1);
    setCentralWidget(centro);
}

// An exception is logged and the opening goes on. If the menu fails, the status bar is not built
// either, which is one reason the status methods test FStatus for null.
void TfrmPrincipal::MontarPadraoVisual() {
    try {
        MontarMenu();
        MontarBarraStatus();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Principal"), QStringLiteral("padrao visual da tela inicial"), QString::fromUtf8(e.what()));
    }
}

// Makes one button for each row of AtalhosCabecalho. A row with an empty item name is the exit
// button and closes the window; the others run their menu item by name. AtualizarAtalhos later
// finds the buttons again by their object names.
void TfrmPrincipal::MontarCabecalhoClassico() {
    Panel1->setFixedHeight(79);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: white; border-bottom: 1px solid #DEE5E6; }"));
    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(8, 8, 8, 8);
    linha->setSpacing(0);
    const QList<TAtalhoCabecalho>& atalhos = AtalhosCabecalho();
    for (int i = 0; i < atalhos.size(); ++i) {
        const TAtalhoCabecalho& a = atalhos[i];
        if (SeparadorAntes(i)) {
            auto* sep = new QWidget(Panel1);
            sep->setFixedSize(10, 40);
            sep->setStyleSheet(QStringLiteral("border-left: 1px solid #DEE5E6; margin-left: 4px;"));
            linha->addWidget(sep);
        }
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(a.Controle));
        const QString item = QString::fromLatin1(a.Item);
        b->setText(item.isEmpty() ? QStringLiteral("Sair") : QString::fromUtf8(a.Legenda));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(82, 63);
        b->setFont(FonteDoTexto(12, true));
        b->setStyleSheet(QStringLiteral("QToolButton { color: #212529; } QToolButton:disabled { color: #ADB5BD; }"));
        if (TemIconesERP())
            b->setIcon(QIcon(QPixmap::fromImage(BitmapDoIconeERP(QString(QChar(a.Glifo)), QColor::fromRgb(a.Cor), 32, 24))));
        b->setIconSize(QSize(32, 32));
        connect(b, &QToolButton::clicked, this, [this, item] {
            if (item.isEmpty()) {
                close();
                return;
            }
            try {
                // Executar lets exceptions through, and one leaving a slot would escape into Qt's
                // event loop. It is caught here, logged under the item's caption without the "&"
                // mnemonic mark, and shown to the user.
                Executar(item);
            } catch (std::exception& e) {
                QAction* acao = AcharItemMenu(item);
                LogErro(QStringLiteral("Principal"),
                        QStringLiteral("atalho do cabecalho: ") + (acao ? acao->text().remove(QLatin1Char('&')) : item),
                        QString::fromUtf8(e.what()));
                MostrarFalhaDoComando(this, e);
            }
        });
        linha->addWidget(b);
    }
    linha->addStretch(1);
}

// Copies the menu's final state to the header buttons, so it has to run after rights, local filter
// and not-yet-built mark. An item missing from the menu hides its button; one hidden or disabled
// leaves the button visible but disabled.
void TfrmPrincipal::AtualizarAtalhos() {
    for (const TAtalhoCabecalho& a : AtalhosCabecalho()) {
        auto* b = Panel1->findChild<QToolButton*>(QString::fromLatin1(a.Controle));
        const QString item = QString::fromLatin1(a.Item);
        if (!b || item.isEmpty()) continue;
        QAction* acao = AcharItemMenu(item);
        b->setVisible(acao != nullptr);
        b->setEnabled(acao && acao->isEnabled() && acao->isVisible());
        if (!acao) continue;
        // A screen not built yet: the shortcut looks disabled and says so, as its menu item.
        const bool breve = !m_comandos.contains(item);
        b->setToolTip(breve ? EmBreve : acao->text().remove(QLatin1Char('&')));
    }
}

// Creates the cards hidden and without position; AplicarConfigCards decides later which ones show
// and where. Labels addressed below by name exist if some card's registry row declared them, hence
// the null test on each.
void TfrmPrincipal::MontarCartoes() {
    // The cards are the registry's rows, in the order their subsystems added them.
    for (const TCardRegistrado& r : m_registro.Cards()) {
        auto* c = new TCardInicio(r.painel, r.titulo, FAreaCards, r.item, r.glifo, r.cor);
        for (const auto& [nome, legenda] : r.valores) c->Valor(nome, legenda);
        c->AoClicar = [this](const QString& item) { Executar(item); };
        c->hide();
        FCards << c;
    }
    // The certificate's expiry line shows only when there is a date (AplicarTituloEEmpresa).
    for (TCardInicio* c : FCards)
        for (QLabel* l : c->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("CERTIFICADO VENCE")) {
                // The caption has no name of its own when created. It receives one here, by which
                // MostrarValidadeDoCertificado later finds it and shows or hides it together with
                // the date.
                l->setObjectName(c->objectName() == QLatin1String("pnl_nfe") ? QStringLiteral("lblNfeCertCap")
                                                                              : QStringLiteral("lblNfceCertCap"));
                l->hide();
            }
    for (const char* nome : {"Label2", "Label45"})
        for (TCardInicio* c : FCards)
            if (QLabel* l = c->Rotulo(QString::fromLatin1(nome))) {
                l->setText({});
                l->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
                l->hide();
            }
    // Money labels start at zero, which is what stays on screen until the side reading delivers or
    // when a card is not read.
    for (TCardInicio* c : FCards)
        for (const char* nome : {"lblVendasFiscal", "lblVendasNFiscal", "lblVendasDesc", "lblNfseValor", "lblNfseIss",
                                 "lblNfeValor", "lblNfceValor", "lblOSFaturado", "lblOSAberto", "lblTicketMes", "lblTicketAnt", "lblTicketVendido", "Label30",
                                 "Label34", "Label53", "Label27", "Label31", "Label54"})
            if (QLabel* l = c->Rotulo(QString::fromLatin1(nome))) l->setText(QStringLiteral("0,00"));
    if (QLabel* u = FAreaCards->findChild<QLabel*>(QStringLiteral("lbl_usuario"))) u->setStyleSheet(QStringLiteral("color: #9553DB; background: transparent;"));
    for (const char* nome : {"Label53", "Label54"})
        for (TCardInicio* c : FCards)
            if (QLabel* l = c->Rotulo(QString::fromLatin1(nome))) l->setStyleSheet(QStringLiteral("color: #DC3545; background: transparent;"));
}

// An unknown card or label is ignored without notice, so callers may write before the cards exist.
// An empty hint keeps the tooltip already there; the text is replaced even by an empty one.
void TfrmPrincipal::DefinirCard(const QString& card, const QString& rotulo, const QString& texto, const QString& dica) {
    for (TCardInicio* c : FCards) {
        if (c->objectName() != card) continue;
        if (QLabel* l = c->Rotulo(rotulo)) {
            l->setText(texto);
            if (!dica.isEmpty()) l->setToolTip(dica);
        }
    }
}

// The colour is set on every call in both directions: a count of 3 turns the label red, and a
// later 0 brings it back to dark grey.
void TfrmPrincipal::MostrarPendencia(const QString& card, const QString& rotulo, int quantos, const QString& dica) {
    DefinirCard(card, rotulo, TextoContagemCard(quantos), dica);
    for (TCardInicio* c : FCards)
        if (c->objectName() == card)
            if (QLabel* l = c->Rotulo(rotulo))
                l->setStyleSheet(quantos >= 1 ? QStringLiteral("color: #DC3545; background: transparent;")
                                              : QStringLiteral("color: #212529; background: transparent;"));
}

// Tests isHidden and not isVisible because the cards are chosen before the window is shown. At
// that time isVisible is false for every child widget, and no card would be read.
bool TfrmPrincipal::CardVisivel(const QString& card) const {
    for (const TCardInicio* c : FCards)
        if (c->objectName() == card) return !c->isHidden();
    return false;
}

// Decides which cards show, then lays out just those, so a hidden card leaves no gap. It reads the
// menu state and must follow whatever changes it.
void TfrmPrincipal::AplicarConfigCards() {
    try {
        QList<int> alturas;
        QList<TCardInicio*> visiveis;
        const QStringList emBreve = ItensEmBreve();
        // The company's own choice of cards (Configurações Visuais).
        TConfigCards& config = TConfigCards::Instancia();
        config.Recarregar();
        QSet<QString> desligados;
        // The configuration knows cards by id while the widgets carry the panel name, so the
        // disabled ones are translated to panel names first.
        for (const TCardPainel& c : TConfigCards::Catalogo())
            if (!config.Habilitado(c.Id)) desligados.insert(c.Painel);
        for (TCardInicio* c : FCards) {
            if (desligados.contains(c->objectName())) {
                c->hide();
                continue;
            }
            const QAction* item = AcharItemMenu(c->Item());
            // A screen not built yet shows its card faded, as its menu item.
            const bool breve = item && emBreve.contains(c->Item());
            // A card without a menu item shows. One whose item is hidden does not. With a visible
            // but disabled item the reason counts: disabled by rights hides the card, not built
            // yet keeps it, faded.
            const bool ver = !item || (item->isVisible() && (item->isEnabled() || breve));
            c->SetEmBreve(breve);
            c->setVisible(ver);
            if (!ver) continue;
            visiveis << c;
            alturas << c->BaseDosRotulos();
        }
        const TArranjoCards arranjo = ArranjarCards(alturas, 0);
        // Heights and visible cards were appended in pairs, so position i of the arrangement
        // belongs to visiveis[i]. Adding to one list without the other would put cards in the
        // wrong places.
        for (int i = 0; i < visiveis.size(); ++i) visiveis[i]->setGeometry(arranjo.Cards[i]);
        FAreaCards->setFixedSize(arranjo.Area);
        // No card: no empty strip under the logo.
        FAreaCards->setVisible(!visiveis.isEmpty());
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Principal"), QStringLiteral("aplicar config dos cards"), QString::fromUtf8(e.what()));
    }
}

void TfrmPrincipal::carrega_painel() { CarregarCards(); }

// Reads on the window's own connection and returns with the values shown. Raising the generation
// makes a side reading started earlier drop its result: if that one carries 1 and the counter is
// now 2, its older figures are not displayed.
void TfrmPrincipal::CarregarCards() {
    // A reading still under way on its own connection is older than this one.
    ++FGeracaoCards;
    FCardsEmLeitura = false;
    MostrarValoresDosCards(LerCards(m_dados.Conexao, m_dados.idEmpresa, Relogio::Agora().date(), CardsACarregar()));
}

// Cards without a loading function and hidden cards are left out, so no query is spent on figures
// nobody sees. The result depends on AplicarConfigCards having run.
QList<TCardRegistrado> TfrmPrincipal::CardsACarregar() const {
    QList<TCardRegistrado> cards;
    for (const TCardRegistrado& card : m_registro.Cards())
        if (card.carregar && CardVisivel(card.painel)) cards << card;
    return cards;
}

void TfrmPrincipal::MostrarValoresDosCards(const QList<TValorCard>& valores) {
    for (const TValorCard& v : valores) {
        // The sign of pendentes selects the kind of value: 0 or more is a count, with its colour,
        // and a negative number means the ready text is shown as it is.
        if (v.pendentes >= 0) MostrarPendencia(v.painel, v.rotulo, v.pendentes, v.dica);
        else DefinirCard(v.painel, v.rotulo, v.texto, v.dica);
    }
}

// The month's figures (tens of thousands of sales on a shop with years of
// history) are summed while the window paints: until they come, a card shows
// what a card not read shows.
void TfrmPrincipal::CarregarCardsAoLado() {
    // The number is captured by the reading and compared on arrival. Company, date and card list
    // are also captured now, so the side reading touches no member of the window.
    const int geracao = ++FGeracaoCards;
    FCardsEmLeitura = true;
    if (!FLeituraAoLado) FLeituraAoLado = std::make_unique<TLeituraAoLado>();
    // Shared by the reading and its delivery. The reading fills the list, and the window looks at
    // it in the queued call that follows, so the two do not use it at the same time.
    auto valores = std::make_shared<QList<TValorCard>>();
    FLeituraAoLado->Iniciar(
        m_dados.Conexao.Params, QStringLiteral("cards sem conexao propria"),
        [valores, empresa = m_dados.idEmpresa, hoje = Relogio::Agora().date(), cards = CardsACarregar()](TConexao& c) {
            *valores = LerCards(c, empresa, hoje, cards);
        },
        [this, geracao, valores](bool lidos) {
            // Queued to this window, so labels change on the thread that owns them whichever
            // thread reports the end.
            QMetaObject::invokeMethod(
                this,
                [this, geracao, valores, lidos] {
                    if (geracao != FGeracaoCards) return;
                    if (!lidos) {
                        // When the side reading fails, the figures are read on the main connection
                        // instead. That call raises the generation itself and clears
                        // FCardsEmLeitura.
                        CarregarCards();
                        return;
                    }
                    FCardsEmLeitura = false;
                    MostrarValoresDosCards(*valores);
                },
                Qt::QueuedConnection);
        });
}

// The notices' many counts are read apart from the window (on the side
// readings' attachment) while the window paints; the bell shows them when
// they arrive.
void TfrmPrincipal::VerificarSistemaAoLado() {
    FAvisosEmLeitura = true;
    if (!FLeituraAoLado) FLeituraAoLado = std::make_unique<TLeituraAoLado>();
    auto lidas = std::make_shared<TLeiturasNotificacoes>();
    // Remembers how many evaluations had been made at the start. With 4 now and 5 on arrival, the
    // counts are stale, and a null pointer is passed on instead of them.
    const int avaliacoes = TCentralNotificacoes::Instancia().Avaliacoes();
    FLeituraAoLado->Iniciar(
        m_dados.Conexao.Params, QStringLiteral("avisos sem conexao propria"),
        [lidas, empresa = m_dados.idEmpresa](TConexao& c) { *lidas = TCentralNotificacoes::LerAntes(c, empresa); },
        [this, lidas, avaliacoes](bool lidos) {
            QMetaObject::invokeMethod(
                this,
                [this, lidas, lidos, avaliacoes] {
                    FAvisosEmLeitura = false;
                    // Counts that an evaluation made since has left behind are read again.
                    const bool atuais = lidos && avaliacoes == TCentralNotificacoes::Instancia().Avaliacoes();
                    TNotificacaoUI::ApresentarDepois(atuais ? lidas.get() : nullptr);
                },
                Qt::QueuedConnection);
        });
}

TfrmPrincipal::~TfrmPrincipal() {
    // The readings beside the first show deliver to this window: they end first.
    FLeituraAoLado.reset();
    // The watch and the outage notice must not call into a window being destroyed.
    FIndicador.reset();
    if (m_dados.Recuperacao) m_dados.Recuperacao->AoAvisarQueda = nullptr;
    if (FSidebar) TCentralNotificacoes::Instancia().AoMudar = nullptr;
}

// One set of hooks for the whole program, created at first use. MontarTarefas copies the queue,
// program-start and updater hooks, so these must be filled before that step; the others are looked
// up at the moment of use.
TGanchosPrincipal& GanchosPrincipal() {
    static TGanchosPrincipal g;
    return g;
}

// Connects the local-copy offers, the server indicator and the timed tasks to this window. It
// needs FStatus from an earlier step and creates FOfertas first, because the indicator receives a
// pointer to it.
void TfrmPrincipal::MontarTarefas() {
    TGanchosCopia copia = GanchosCopia();
    copia.LimparAvisoDeQueda = [this] {
        if (m_dados.Recuperacao) m_dados.Recuperacao->AoAvisarQueda = nullptr;
    };
    // Asked again at each call, so a later switch to the local copy is noticed.
    copia.NaCopia = [this] { return m_dados.NaCopia(); };
    copia.PapelDaCopia = m_dados.Ganchos.PapelDaCopia;
    copia.SempreNaCopia = m_dados.Ganchos.SempreNaCopia;
    FOfertas = std::make_unique<TOfertasCopia>(copia);
    FOfertas->JanelaLivre = [this] {
        // The window counts as free when it is shown, enabled and not covered by another modal
        // window, so an offer does not open on top of a dialog in use.
        const QWidget* modal = QApplication::activeModalWidget();
        return isVisible() && isEnabled() && (!modal || modal == this);
    };
    FIndicador = std::make_unique<TIndicadorServidor>(FStatus, FOfertas.get(), copia);

    TGanchosTarefas g;
    g.AbertoSemServidor = [this] { return m_dados.IsGlobalOffline; };
    g.SegmentoDaEmpresa = [this] { return SegmentoDaEmpresa(); };
    g.AoSaberInternet = [this](bool tem) { MostrarInternet(tem); };
    g.VarrerFilaNFCe = GanchosPrincipal().VarrerFilaNFCe;
    g.IniciarPrograma = GanchosPrincipal().IniciarPrograma;
    g.VerificarAtualizacao = GanchosPrincipal().VerificarAtualizacao;
    // On the local copy the periodic queue scan is not scheduled. This is settled once, when the
    // step runs; ForcarVarreduraFila is not bound by it.
    FTarefas = new TTarefasPrincipal(std::move(g), !m_dados.NaCopia(), this);
    // One 250 ms timer drives both the tasks and the copy offers, so FTarefas is not given its own
    // pulse. A due time is therefore noticed up to about 250 ms late.
    auto* pulso = new QTimer(this);
    connect(pulso, &QTimer::timeout, this, [this] {
        FTarefas->Pulsar();
        FOfertas->Pulsar();
    });
    pulso->start(250);

    if (GanchosPrincipal().InstalarSino) {
        try {
            GanchosPrincipal().InstalarSino(this, Panel1);
        } catch (const std::exception& e) {
            LogErro(QStringLiteral("Principal"), QStringLiteral("sino"), QString::fromUtf8(e.what()));
        }
    }
}

// Queried each time the companion is about to start, so after a change of user or company the
// current company's segment decides.
QString TfrmPrincipal::SegmentoDaEmpresa() {
    return Texto(m_dados.Conexao, QStringLiteral("SELECT AUTOPECAS FROM EMPRESA WHERE CODIGO = :C"), QStringLiteral("C"),
                 m_dados.idEmpresa);
}

void TfrmPrincipal::ForcarVarreduraFila() {
    if (FTarefas) FTarefas->ForcarVarreduraFila();
}

// May run before the card and the status bar exist. The answer is kept in m_dados, and
// CarregaSistema shows it again once the window is built.
void TfrmPrincipal::MostrarInternet(bool tem) {
    m_dados.tem_internet = tem;
    DefinirCard(QStringLiteral("pnl_pdv"), QStringLiteral("Label22"), tem ? QStringLiteral("ON") : QStringLiteral("OFF"));
    if (FIndicador) FIndicador->MostrarInternet(tem);
}

void TfrmPrincipal::ConfiguraSistema() {
    // CONFIG is read when needed (title, logo); nothing is kept open here.
}

void TfrmPrincipal::MontarMenu() {
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MmPrincipal"));
    // A std::function because the lambda calls itself for submenus. It captures local variables by
    // reference, which is sound just while MontarMenu runs; the click handlers below copy the name
    // instead.
    std::function<void(QMenu*, const TItemMenu&)> item = [&](QMenu* pai, const TItemMenu& i) {
        QAction* a = nullptr;
        if (!i.filhos.isEmpty()) {
            QMenu* sub = pai->addMenu(i.caption);
            sub->setToolTipsVisible(true);
            for (const auto& f : i.filhos) item(sub, f);
            // A submenu is represented by its menu action, so rights and the local filter can hide
            // or disable it through m_itens like a plain item.
            a = sub->menuAction();
        } else if (i.oculto) {
            // A permission key only: an item of the menu that is never shown in
            // it (a hidden action always reads as disabled), so it follows the
            // user's rights and never waits for a screen.
            a = new QAction(i.caption, pai);
            a->setProperty(kSoPermissao, true);
        } else {
            a = pai->addAction(i.caption);
            const QString nome = i.nome;
            // Bound by name and looked up at the click. The menu can thus be built independently
            // of the command table, and an item without a command does nothing.
            connect(a, &QAction::triggered, this, [this, nome] { Executar(nome); });
        }
        a->setObjectName(i.nome);
        if (!i.dica.isEmpty()) a->setToolTip(i.dica);
        m_itens.insert(i.nome, a);
    };
    for (const auto& topo : ArvoreMenuPrincipal()) {
        QMenu* menu = barra->addMenu(topo.caption);
        menu->setToolTipsVisible(true);
        menu->menuAction()->setObjectName(topo.nome);
        m_itens.insert(topo.nome, menu->menuAction());
        for (const auto& f : topo.filhos) item(menu, f);
    }
}

// Fills the bar with fixed ids; DefinirStatus and TextoDoStatus address the panels by them. The
// early return keeps a second call from adding another bar to the layout.
void TfrmPrincipal::MontarBarraStatus() {
    if (FStatus) return;
    FStatus = new TBarraStatus(FAreaSidebar);
    FStatus->setObjectName(QStringLiteral("barraStatus"));
    FAreaSidebar->layout()->addWidget(FStatus);
    FStatus->Adicionar(QStringLiteral("empresa"), QStringLiteral("Empresa"), lsEsquerda, 1);
    FStatus->Adicionar(QStringLiteral("usuario"), QStringLiteral("Usuário"), lsEsquerda, 2);
    FStatus->Adicionar(QStringLiteral("versao"), QStringLiteral("Versão"), lsDireita, 1, QStringLiteral("Versão"));
    FStatus->Adicionar(QStringLiteral("atualizado"), QStringLiteral("Atualizado em"), lsDireita, 5, QStringLiteral("Atualizado em"));
    FStatus->Adicionar(QStringLiteral("ip"), QStringLiteral("IP"), lsDireita, 4, QStringLiteral("IP"));
    FStatus->Adicionar(QStringLiteral("servidor"), QStringLiteral("Servidor"), lsDireita, 1);
    FStatus->Adicionar(QStringLiteral("internet"), QStringLiteral("Internet"), lsDireita, 1);
    FStatus->Destacar(QStringLiteral("empresa"));
    FStatus->DefinirGlifo(QStringLiteral("empresa"), QString(QChar(0xF1AD)), clBranco);
    FStatus->DefinirGlifo(QStringLiteral("usuario"), QString(QChar(0xF0C0)), 0x0D6EFD);
}

void TfrmPrincipal::DefinirStatus(const QString& id, const QString& texto, const QString& dica) {
    if (FStatus) FStatus->Definir(id, texto, dica);
}

QString TfrmPrincipal::TextoDoStatus(const QString& id) const {
    const TItemStatus* item = FStatus ? FStatus->Item(id) : nullptr;
    return item ? item->Texto : QString();
}

// Opens a registered screen outside the tabs; an unregistered name does nothing. A QDialog runs to
// its end here and is destroyed on return. Any other widget is shown as an application-modal
// window, and the call returns while it is still open, so callers that check a result afterwards
// rely on a dialog.
void TfrmPrincipal::AbrirModal(const QString& item) {
    const TTelaRegistrada* tela = m_registro.Achar(item);
    if (!tela) return;
    // Legacy screens still read the key from the data module.
    m_dados.aMenu = tela->permissao;
    std::unique_ptr<QWidget> janela(tela->fabrica({m_dados, tela->permissao, this}));
    if (auto* dialogo = qobject_cast<QDialog*>(janela.get())) {
        dialogo->exec();
        return;
    }
    // A screen made as the main window's child would show inside it, in its corner.
    janela->setWindowFlag(Qt::Window);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // Ownership passes to Qt: with WA_DeleteOnClose the widget deletes itself on closing, so the
    // smart pointer must let go or it would be destroyed at the end of this method.
    janela.release()->show();
}

// Turns each registry row into an entry of m_comandos according to its form. Whatever has no entry
// here counts as not built yet in ItensEmBreve. The shell's own commands come last and replace a
// registry entry of the same name.
void TfrmPrincipal::ComandosDestaVersao() {
    for (const QString& item : m_registro.Itens()) {
        const TTelaRegistrada* tela = m_registro.Achar(item);
        switch (tela->forma) {
        case TFormaTela::Modal:
            m_comandos.insert(item, [this, item] { AbrirModal(item); });
            break;
        case TFormaTela::Aba:
            // The lambdas keep the pointer to the registry row and read it at each use, so the row
            // must outlive the window's commands. The factory itself runs at the first opening of
            // the tab.
            RegistrarComandoDeAba(item, tela->permissao, [this, tela] { return tela->fabrica({m_dados, tela->permissao, this}); });
            break;
        case TFormaTela::Comando:
            m_comandos.insert(item, [this, tela] { tela->executar({m_dados, tela->permissao, this}); });
            break;
        }
    }
    // The shell's own commands.
    m_comandos.insert(ItemMenu::MnTroca, [this] { MnTrocaClick(); });
    m_comandos.insert(ItemMenu::MnAjustaMenu, [this] { MnAjustaMenuClick(); });
    m_comandos.insert(ItemMenu::MnConfigVisual, [this] { MnConfigVisualClick(); });
}

// Stores the key and factory with an empty instance, then adds a command that opens the tab by
// name. Nothing is created until the user picks the item.
void TfrmPrincipal::RegistrarComandoDeAba(const QString& nome, const QString& chave, TFabrica fabrica) {
    m_abas.insert(nome, {chave, std::move(fabrica), {}});
    m_comandos.insert(nome, [this, nome] { AbrirEmAba(nome); });
}

// Shows a screen as a tab. The tab manager is created with the first one, and a screen instance
// still held is reused instead of calling the factory again.
void TfrmPrincipal::AbrirEmAba(const QString& nome) {
    TAba& aba = m_abas[nome];
    // Set before the factory runs, because a screen may read its permission key while it is being
    // constructed. An empty key leaves the former value.
    if (!aba.chave.isEmpty()) m_dados.aMenu = aba.chave;
    if (!m_tdi) {
        LogPasso(QStringLiteral("Principal"), QStringLiteral("abas"), QStringLiteral("criando o TDI sobre o pnl_formularios"));
        m_tdi = new TTDI(pnl_formularios);
        m_tdi->SetMostrarMenuPopup(true);
        connect(m_tdi, &TTDI::OnSemAbas, this, [this] { PanelFilho->show(); });
        connect(m_tdi, &TTDI::OnAbaAtiva, this, [this] { AbaAtivaMudou(); });
    }
    // The side-bar layout has its own way home (the header strip's title).
    m_tdi->SetAbaFixaOculta(FCabecalhoSb != nullptr);
    m_tdi->AbaFixa(QStringLiteral("Inicio"), PanelFilho);
    if (!aba.instancia) aba.instancia = aba.fabrica();
    m_tdi->MostrarInstancia(aba.instancia, &aba.instancia);
    AbaAtivaMudou();
}

// Runs an item's command, or does nothing when there is none. The running name is restored on both
// ways out, so commands can nest: if A runs B, FItemEmExecucao is B inside and A again afterwards.
// Exceptions go on to the caller.
void TfrmPrincipal::Executar(const QString& nome) {
    const auto it = m_comandos.constFind(nome);
    if (it == m_comandos.constEnd()) return;
    // The tab the command opens belongs to this item (tab-to-menu tracking).
    const QString anterior = FItemEmExecucao;
    FItemEmExecucao = nome;
    try {
        (*it)();
    } catch (...) {
        FItemEmExecucao = anterior;
        throw;
    }
    FItemEmExecucao = anterior;
}

QAction* TfrmPrincipal::AcharItemMenu(const QString& nome) const { return m_itens.value(nome); }

// Lists the leaves of the menu without a command. Submenus are excluded because they open by
// themselves, and permission-only entries because they stand for a settings page and not for a
// screen.
QStringList TfrmPrincipal::ItensEmBreve() const {
    QStringList r;
    for (const TItemTela& i : ItensPorNivel(ArvoreMenuPrincipal())) {
        QAction* a = m_itens.value(i.nome);
        if (a && !a->menu() && !a->property(kSoPermissao).toBool() && !m_comandos.contains(i.nome)) r << i.nome;
    }
    return r;
}

// First show -------------------------------------------------------------------

bool TfrmPrincipal::Abrir() {
    // Carries the opening through: login and menu, optional hooks, notices, first paint, then the
    // timed tasks. False means the program should not go on. Every way out ends the login's
    // loading display, including the exception path.
    bool seguir = false;
    try {
        seguir = CarregaSistema();
    } catch (...) {
        EncerrarCarregamentoDoLogin();
        throw;
    }
    if (!seguir) {
        EncerrarCarregamentoDoLogin();
        return false;
    }
    if (GanchosPrincipal().AoAbrirVersao) GanchosPrincipal().AoAbrirVersao();
    if (GanchosPrincipal().GuardarDocumentosRetidos) {
        try {
            GanchosPrincipal().GuardarDocumentosRetidos(m_dados);
        } catch (const std::exception& e) {
            LogErro(QStringLiteral("Principal"), QStringLiteral("documentos retidos"), QString::fromUtf8(e.what()));
        }
    }
    // Started before the window is shown so the counts are read during the painting; their
    // delivery is queued and waits for the event loop.
    if (NotificaNaAbertura()) {
        DetalharCarregamento(QStringLiteral("conferindo avisos e certificado"));
        VerificarSistemaAoLado();
    }
    AvancarEtapaCarregamento(4);
    DetalharCarregamento(QStringLiteral("indicadores do mes"));
    QElapsedTimer t;
    t.start();
    // Maximised where a window manager does it; never larger than the screen where none does.
    if (const QScreen* tela = screen()) resize(size().boundedTo(tela->availableGeometry().size()));
    setWindowState(windowState() | Qt::WindowMaximized);
    show();
    // Paints at once instead of waiting for the event loop, so the loading display is closed over
    // a finished window and the logged time covers the drawing.
    repaint();
    LogInfo(QStringLiteral("Principal"), QStringLiteral("abertura"),
            QStringLiteral("desenho final | %1 ms").arg(t.nsecsElapsed() / 1e6, 0, 'f', 1));
    EncerrarCarregamentoDoLogin();
    // Armed after the show, so the 10 s before the update check do not include the time spent on
    // login and loading.
    FTarefas->ArmarPrimeiraExibicao();
    // What is new for this user, once the window has settled.
    QMetaObject::invokeMethod(this, [this] { MostrarNovidades(); }, Qt::QueuedConnection);
    return true;
}

// Used at the opening and again at a change of user, so each step must stand being repeated. True
// means the menu matches the logged user; false means there was no company, no user yet, or the
// login asked to end.
bool TfrmPrincipal::CarregaSistema() {
    MostrarInternet(IsConnectedToInternet());
    if (!ConferirEmpresa()) {
        // Updating the terminal's row is a last courtesy before leaving; a failure here must not
        // replace the reason for closing.
        try { AtualizaTerminal(m_dados); } catch (...) {}
        m_dados.vFechaPrograma = true;
        return false;
    }
    if (FazerLogin()) return false;
    // FazerLogin answers false after running the login step, whatever that step returned, so a
    // request to end made during the login is seen through this flag.
    if (m_dados.vFechaPrograma) return false;
    // Completes whatever the login left unbuilt; the lines below use the menu, the cards and the
    // status bar.
    MontarJanela();
    AplicarTituloEEmpresa();
    const QFileInfo exe(PastaDoPrograma::Executavel());
    const QString data = exe.lastModified().date().toString(QStringLiteral("dd/MM/yyyy"));
    DefinirCard(QStringLiteral("pnl_pdv"), QStringLiteral("lbl_usuario"), m_dados.vUsuario);
    DefinirStatus(QStringLiteral("usuario"), m_dados.vUsuario,
                  QStringLiteral("Usuário ") + m_dados.vUsuario + QStringLiteral("\nTerminal ") + m_dados.nometerminal);
    DefinirStatus(QStringLiteral("versao"), VersaoDoExecutavel(), QStringLiteral("Executável atualizado em ") + data);
    DefinirStatus(QStringLiteral("atualizado"), data, QStringLiteral("Data do executável em uso"));
    DefinirStatus(QStringLiteral("ip"), GetLocalIP(), QStringLiteral("IP local do terminal ") + m_dados.nometerminal);
    // The card and the status bar may have been built after the first test.
    MostrarInternet(m_dados.tem_internet);
    // On the local copy neither the screen registry nor the permissions are adjusted; the rights
    // already stored there are applied as they are.
    if (!m_dados.NaCopia()) {
        DetalharCarregamento(QStringLiteral("registrando as telas"));
        InsereTela(m_dados.Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
        DetalharCarregamento(QStringLiteral("lendo as permissoes do usuario"));
        AjustaPermissoes(m_dados);
    }
    DetalharCarregamento(QStringLiteral("habilitando os menus"));
    // Each of the three calls starts from the state the one before left. The not-yet-built mark
    // goes last, since rights applied after it could enable an item that has no command.
    AplicarDireitos();
    AplicaModoLocalNoMenu();
    AplicarEmBreve();
    const QString usaPdv = Texto(m_dados.Conexao, kUsaPdv.Texto(), QStringLiteral("C"), m_dados.idEmpresa);
    // Anything but "S", including a missing row, hides the item. With "S" the visibility given by
    // the rights stays, so this line cannot grant access.
    if (QAction* pdv = AcharItemMenu(QStringLiteral("MnPDV")); pdv && usaPdv.trimmed() != QLatin1String("S")) pdv->setVisible(false);
    const QString tipo = Texto(m_dados.Conexao, kTipoAplicativo.Texto(), QStringLiteral("C"), m_dados.idEmpresa);
    if (QAction* nfce = AcharItemMenu(QStringLiteral("MnNFCe")))
        nfce->setText(tipo == QLatin1String("S") ? QStringLiteral("SAT") : QStringLiteral("NFC-e"));
    // Taken after rights and the local filter, so the flags tell whether this user really sees the
    // two items.
    m_dados.vLiberaProduto = AcharItemMenu(QStringLiteral("MnProdutos"))->isVisible();
    m_dados.vLiberaPessoa = AcharItemMenu(QStringLiteral("MnPessoas"))->isVisible();
    AvancarEtapaCarregamento(3);
    DetalharCarregamento(QStringLiteral("registrando o terminal"));
    AtualizaTerminal(m_dados);
    // The order follows the data: shortcuts and cards copy the finished menu, and the side reading
    // asks for the cards that AplicarConfigCards left visible.
    AtualizarAtalhos();
    AplicarConfigCards();
    MontarMenuLateral();
    CarregarCardsAoLado();
    return true;
}

// Makes sure a company exists, offering the register once when there is none. The table is queried
// again afterwards instead of trusting the dialog, because the user may have closed it without
// saving.
bool TfrmPrincipal::ConferirEmpresa() {
    auto temEmpresa = [this] { return !Texto(m_dados.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO FROM EMPRESA")).isEmpty(); };
    if (temEmpresa()) return true;
    LimpaTerminais(m_dados);
    // Commits what is pending before the register opens, so no transaction stays open while the
    // user types.
    if (m_dados.Transacao.Ativa()) m_dados.Transacao.Commit();
    // The first company is made in the same register as any other, with the same defaults.
    AbrirModal(TelaShell::PrimeiraEmpresa);
    if (temEmpresa()) {
        // The register starts this computer's row again on the new company.
        CriaTerminal(m_dados);
        return true;
    }
    Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Não existe empresa cadastrada, sistema será finalizado!"));
    return false;
}

// The result is reversed from what the name suggests: true means stop. With no user registered,
// the first-user screen opens and the program then ends, even if a user was created; the login
// comes at the next start.
bool TfrmPrincipal::FazerLogin() {
    if (Texto(m_dados.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO FROM USUARIOS")).isEmpty()) {
        AbrirModal(TelaShell::PrimeiroUsuario);
        m_dados.vFechaPrograma = true;
        return true;
    }
    FazerLoginPasso(*this);
    return false;
}

// Shows the registry's login window and uses its waiting time to build this one. False when there
// is no login to show or the user did not get in.
bool TfrmPrincipal::LoginPelaJanela() {
    if (!m_registro.Login()) return false;
    std::unique_ptr<IJanelaLogin> login = m_registro.Login()();
    if (!login) return false;
    // Both callbacks must be set before Entrar, which returns when the login is over.
    login->AposPrimeiroDesenho([this] { MontarAosPoucos(); });
    login->DuranteAConferencia([this] { PrepararDuranteAConferencia(); });
    // Each table's definition is loaded the first time a statement of the
    // connection names it: paid while the login waits, one statement between
    // the user's keys, instead of after the Enter. Only prepared, nothing is
    // read or written, so a login given up leaves nothing behind.
    FComandosAPreparar = ComandosDaAbertura(TMomentoDaAbertura::DepoisDoLogin);
    FProximoComando = 0;
    // A borrowed pointer by which the timer steps ask whether the login is idle. It is cleared
    // right after Entrar, so a step still pending finds null and stops instead of using a window
    // about to be destroyed.
    FLoginEsperando = login.get();
    const bool entrou = login->Entrar();
    FLoginEsperando = nullptr;
    if (!entrou) return false;
    // Kept alive after a successful login because it now displays the loading progress;
    // EncerrarCarregamentoDoLogin releases it.
    FLoginCarregando = std::move(login);
    return true;
}

void TfrmPrincipal::AplicarTituloEEmpresa() {
    // The original title is saved once. At a change of user windowTitle already holds the composed
    // text, and taking it again would repeat the company name at each change.
    if (!FTemTituloDeFabrica) {
        FTituloDeFabrica = windowTitle();
        FTemTituloDeFabrica = true;
    }
    TConsulta cfg(m_dados.Conexao, kTituloDoSistema.Texto());
    cfg.Abrir();
    const QString titulo = cfg.Vazia() ? QString() : cfg.Campo(0).ComoTexto().trimmed();
    const QString sub = cfg.Vazia() ? QString() : cfg.Campo(1).ComoTexto().trimmed();
    TConsulta emp(m_dados.Conexao, kEmpresaDoTitulo.Texto());
    emp.Param(QStringLiteral("C")) = m_dados.idEmpresa;
    emp.Abrir();
    const QString fantasia = emp.Vazia() ? QString() : emp.Campo(0).ComoTexto().trimmed();
    const QString razao = emp.Vazia() ? QString() : emp.Campo(1).ComoTexto().trimmed();
    const QString cnpj = emp.Vazia() ? QString() : emp.Campo(2).ComoTexto();
    // With an empty system title the caption is the factory title and the trade name, such as
    // "Sistema DEZ Arerav | Loja A". With a title "X", an empty subtitle and the legal name "Y
    // Ltda" it is "X | Y Ltda": empty parts are removed before joining.
    QStringList partes = titulo.isEmpty() ? QStringList{FTituloDeFabrica.trimmed(), fantasia} : QStringList{titulo, sub, razao};
    partes.removeAll(QString());
    setWindowTitle(partes.join(QStringLiteral(" | ")));
    DefinirStatus(QStringLiteral("empresa"), fantasia.isEmpty() ? razao : fantasia, razao + QStringLiteral("\nCNPJ ") + cnpj);
    MostrarValidadeDoCertificado();
}

// Fills the expiry date on the two fiscal cards and shows date and caption together. Without the
// hook, or with an empty answer, both are hidden, which also clears the date of the former
// company.
void TfrmPrincipal::MostrarValidadeDoCertificado() {
    const QString validade = GanchosPrincipal().ValidadeDoCertificado ? GanchosPrincipal().ValidadeDoCertificado(m_dados) : QString();
    const struct {
        const char *card, *rotulo, *legenda;
    } linhas[] = {{"pnl_nfe", "Label2", "lblNfeCertCap"}, {"pnl_nfce", "Label45", "lblNfceCertCap"}};
    for (const auto& l : linhas)
        for (TCardInicio* c : FCards) {
            if (c->objectName() != QLatin1String(l.card)) continue;
            if (QLabel* v = c->Rotulo(QLatin1String(l.rotulo))) {
                v->setText(validade);
                v->setVisible(!validade.isEmpty());
            }
            if (QLabel* legenda = c->findChild<QLabel*>(QLatin1String(l.legenda))) legenda->setVisible(!validade.isEmpty());
        }
}

void TfrmPrincipal::MostrarNovidades() {
    if (GanchosPrincipal().MostrarNovidades) GanchosPrincipal().MostrarNovidades(m_dados);
}

// Notices are the default: a missing company row or a null column counts as yes, and just a stored
// false value turns them off.
bool TfrmPrincipal::NotificaNaAbertura() {
    TConsulta q(m_dados.Conexao, kNotificaPrincipal.Texto());
    q.Param(QStringLiteral("C")) = m_dados.idEmpresa;
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() || q.Campo(0).Valor().toBool();
}

void TfrmPrincipal::AplicarDireitos() {
    // Read before the menu bar's updates are switched off, so a failing query cannot leave the bar
    // frozen. Repainting is held back while the many items change.
    const QHash<QString, QString> direitos = DireitosDoUsuario(m_dados.Conexao, m_dados.idUsuario);
    menuBar()->setUpdatesEnabled(false);
    for (const TItemTela& i : ItensPorNivel(ArvoreMenuPrincipal())) {
        QAction* a = m_itens.value(i.nome);
        if (!a) continue;
        // The item's present state goes in with the rights, and the rule may keep it. What earlier
        // steps did to the item therefore influences the outcome.
        const TEstadoItem e = EstadoPelosDireitos(i, {a->isVisible(), a->isEnabled()}, direitos);
        a->setVisible(e.visivel);
        a->setEnabled(e.habilitado);
    }
    menuBar()->setUpdatesEnabled(true);
}

// Restricts the menu to what the copy's role allows; connected to the server it does nothing. The
// role text is trimmed and compared in upper case, so " q " counts as "Q". "Q" on a computer that
// works permanently on the copy gives QuintaveraRemoto, "Q" otherwise gives Consulta, and any
// other text gives Caixa.
void TfrmPrincipal::AplicaModoLocalNoMenu() {
    if (!m_dados.NaCopia()) return;
    const bool consulta = m_dados.Ganchos.PapelDaCopia().trimmed().toUpper() == QLatin1String("Q");
    const TPapelLocal papel = consulta && m_dados.Ganchos.SempreNaCopia() ? TPapelLocal::QuintaveraRemoto
                              : consulta                                   ? TPapelLocal::Consulta
                                                                           : TPapelLocal::Caixa;
    QHash<QString, TEstadoItem> estado;
    // The filter works on plain data, so the state of all actions is copied out, reduced and
    // written back. Since the filter just takes away, an item denied by the rights stays denied.
    for (auto it = m_itens.constBegin(); it != m_itens.constEnd(); ++it)
        estado.insert(it.key(), {it.value()->isVisible(), it.value()->isEnabled()});
    FiltrarModoLocal(ArvoreMenuPrincipal(), ItensPermitidosNaCopia(papel), estado);
    for (auto it = estado.constBegin(); it != estado.constEnd(); ++it) {
        if (QAction* a = m_itens.value(it.key())) {
            a->setVisible(it->visivel);
            a->setEnabled(it->habilitado);
        }
    }
    // Has to follow the write-back above, which could hide the access menu that this item needs.
    if (papel == TPapelLocal::QuintaveraRemoto) CriarItemAbrirPeloServidor();
    LogInfo(QStringLiteral("Principal"), QStringLiteral("menu do modo local"), TextoDoPapel(papel));
}

void TfrmPrincipal::CriarItemAbrirPeloServidor() {
    QAction* acesso = AcharItemMenu(QStringLiteral("MnAcesso"));
    if (!acesso || !acesso->menu()) return;
    // The item is created once. A change of user comes here again, and without this test the menu
    // would gain a second copy of it.
    if (!AcharItemMenu(QStringLiteral("MnAbrirPeloServidor"))) {
        QAction* a = acesso->menu()->addAction(QStringLiteral("Abrir pelo servidor"));
        a->setObjectName(QStringLiteral("MnAbrirPeloServidor"));
        a->setToolTip(QStringLiteral("Abre o sistema de novo ligado ao servidor, por uma vez, para gravar o que a cópia "
                                     "deste computador não grava"));
        connect(a, &QAction::triggered, this, [this] { Executar(QStringLiteral("MnAbrirPeloServidor")); });
        m_itens.insert(a->objectName(), a);
        m_comandos.insert(a->objectName(), [this] { FOfertas->AbrirPeloServidorClick(); });
    }
    // The filter may have hidden this submenu because none of its own items survived; it must show
    // again to give access to the new item.
    acesso->setVisible(true);
    acesso->setEnabled(true);
}

// Disables items without a command but leaves their visibility alone, so a user sees what is to
// come if the rights show it. The property lets other code tell this state from an item disabled
// by rights.
void TfrmPrincipal::AplicarEmBreve() {
    for (const QString& nome : ItensEmBreve()) {
        QAction* a = m_itens.value(nome);
        a->setEnabled(false);
        a->setToolTip(EmBreve);
        a->setProperty(ItemEmBreve, true);
    }
}

// Progress is decoration: a failure while drawing it is swallowed so it cannot interrupt the
// opening. Without a login window on display the call does nothing.
void TfrmPrincipal::AvancarEtapaCarregamento(int n) {
    try { if (FLoginCarregando) FLoginCarregando->Etapa(n); } catch (...) {}
}

void TfrmPrincipal::DetalharCarregamento(const QString& texto) {
    try { if (FLoginCarregando) FLoginCarregando->Detalhe(texto); } catch (...) {}
}

void TfrmPrincipal::EncerrarCarregamentoDoLogin() {
    // The member is emptied first, so a nested or second call finds nothing to end, and the window
    // is destroyed on return even if Encerrar throws.
    std::unique_ptr<IJanelaLogin> login = std::move(FLoginCarregando);
    try { if (login) login->Encerrar(); } catch (...) {}
}

// Repeats the whole login and menu set-up in the window already open. If CarregaSistema returns
// false without asking to end the program, the window simply stays.
void TfrmPrincipal::MnTrocaClick() {
    try {
        CarregaSistema();
    } catch (...) {
        EncerrarCarregamentoDoLogin();
        throw;
    }
    EncerrarCarregamentoDoLogin();
    if (!m_dados.vFechaPrograma) {
        FTarefas->ArmarCompanheiro();
        MostrarNovidades();
    }
    // The login may have decided to end the program (exit, missing terminal):
    // the window's own close asks, and declining keeps everything as it was.
    if (m_dados.vFechaPrograma) {
        // Lowered before asking, because closeEvent raises it again when the user confirms. Left
        // raised after a refusal, it would make the next change of user stop right after its
        // login.
        m_dados.vFechaPrograma = false;
        close();
    }
}

void TfrmPrincipal::MnAjustaMenuClick() {
    AjustaMenu(m_dados.Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    QCoreApplication::processEvents();
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Menu Ajusta com sucesso!"));
}

// The single place where leaving is decided. Refusing ignores the event and changes nothing.
// Accepting records the terminal, raises the flag, calls the closing hook and then ends the
// application.
void TfrmPrincipal::closeEvent(QCloseEvent* e) {
    // A close asked by the system (shutdown, logout) has nobody to answer.
    if (!TerminoPedido() && !Confirmar(QStringLiteral("Sair do sistema"),
                   QStringLiteral("O sistema será fechado. Confira se não há alteração por salvar em alguma tela aberta."), {}, {},
                   QStringLiteral("Sair do sistema"), QStringLiteral("Continuar aqui"))) {
        e->ignore();
        return;
    }
    // With the connection lost there is nothing to record, and a failure while recording is logged
    // without holding the user back.
    if (m_dados.Conexao.Conectado()) {
        try {
            AtualizaTerminal(m_dados);
        } catch (const std::exception& ex) {
            LogAviso(QStringLiteral("Principal"), QStringLiteral("empresa ativa do terminal ao sair"),
                     QStringLiteral("Exception: ") + QString::fromUtf8(ex.what()));
        }
    }
    m_dados.vFechaPrograma = true;
    if (GanchosPrincipal().AoFecharVersao) GanchosPrincipal().AoFecharVersao();
    // Started before quit, so the 10 s limit also covers the end of the event loop and the
    // destruction of the windows. An empty function means no guard.
    if (GarantirSaida) GarantirSaida();
    e->accept();
    QCoreApplication::quit();
}
