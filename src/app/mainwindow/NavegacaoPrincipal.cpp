// The main window's navigation: the side-bar layout (side bar, header strip
// with the home target and the shortcuts, rail of the automatic bar, account
// menu, favourites, badges) or the classic one, and which menu item each tab
// belongs to.
#include "app/mainwindow/Navegacao.h"
#include "app/mainwindow/frmPrincipal.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/log/Log.h"
#include "ui/kit/Tema.h"
#include "ui/notifications/ConfigVisual.h"
#include "ui/notifications/FormConfigVisual.h"
#include "ui/notifications/NotificacaoUI.h"
#include "ui/shell/AtalhosCabecalho.h"
#include "ui/shell/BarraMenu.h"
#include "ui/shell/BarraStatus.h"
#include "ui/shell/TDI.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {
const QString Area = QStringLiteral("Principal");
const QString TextoInicio = QStringLiteral("Dashboard Principal");

// A plain panel whose painting and resizing the main window supplies.
class TFaixa : public QWidget {
public:
    using QWidget::QWidget;
    // Both callbacks may stay empty, as the handlers test them first. Whatever they capture has to
    // outlive the panel.
    std::function<void(QPainter&)> Pintar;
    std::function<void()> AoRedimensionar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (Pintar) Pintar(p);
    }
    void resizeEvent(QResizeEvent*) override {
        if (AoRedimensionar) AoRedimensionar();
    }
};

// The transparent click target over the "Dashboard Principal" title.
class TAlvo : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void(bool)> AoPairar;
    std::function<void()> AoClicar;

protected:
    void enterEvent(QEnterEvent*) override {
        if (AoPairar) AoPairar(true);
    }
    void leaveEvent(QEvent*) override {
        if (AoPairar) AoPairar(false);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Qt sends the release to the label that took the press even when the pointer has left it,
        // so the rectangle test lets the user cancel by dragging off.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && AoClicar) AoClicar();
    }
};

// Measures with the same font, size 11, that MontarAtalhosCabecalho gives the shortcut buttons. If
// one changes, the other must follow, or captions are laid out with wrong widths.
int LarguraDoTexto(const QString& t) { return QFontMetrics(FonteDoTexto(11)).horizontalAdvance(t); }
}

// Building the navigation --------------------------------------------------------

void TfrmPrincipal::MontarMenuLateral() {
    try {
        // This method runs again when the visual settings change, so both branches must cope with
        // widgets that already exist. This one creates only what is missing and reapplies titles,
        // favourites and states; the other takes the side bar, rail and strip down again.
        if (TConfigMenuLateral::Ligado()) {
            CriarCabecalhoSidebar();
            if (FStatus) FStatus->Mostrar(QStringLiteral("usuario"), false);
            if (!FSidebar) {
                FSidebar = new TSidebar(centralWidget());
                for (const TIconeMenu& i : IconesDoMenuLateral()) FSidebar->DefinirIcone(i.Nome, i.Glifo, i.Cor);
                FSidebar->AoRecolher = [this] { SidebarRecolheu(); };
                FSidebar->AoConta = [this] { ContaClique(); };
                FSidebar->AoFavoritar = [this](QAction* menu, bool ligar) { FavoritoMudou(menu, ligar); };
            }
            // Keeps the part of the window title before the first " | ": "Loja | Caixa 2" gives
            // "Loja", and a title without the separator is used whole.
            FSidebar->SetTitulo(windowTitle().section(QStringLiteral(" | "), 0, 0));
            FSidebar->Montar(menuBar()->actions());
            FSidebar->DefinirConta(m_dados.vUsuario, m_dados.nometerminal);
            FSidebar->DefinirFavoritos(TMenuFavorito::Lista());
            // Has to be read before AtualizarPastilhasSidebar runs below, because that method
            // looks at this flag and not at the setting.
            FPastilhasSbLigadas = TConfigMenuLateral::Pastilhas();
            TCentralNotificacoes::Instancia().AoMudar = [this](TCentralNotificacoes&) { AtualizarPastilhasSidebar(); };
            AtualizarPastilhasSidebar();
            FSidebar->MarcarAtivo(MenuDaAbaAtiva());
            MontarAtalhosCabecalho();
            if (m_tdi) m_tdi->SetAbaFixaOculta(true);
            // The cast is unchecked: the central widget's layout has to be a QHBoxLayout, whose
            // position 0 is where the bar or its rail goes.
            auto* linha = static_cast<QHBoxLayout*>(centralWidget()->layout());
            if (TConfigMenuLateral::AutoRecolher()) {
                // The rail is an empty panel of the collapsed width that holds the room in the
                // layout, while the side bar floats above it and can widen without pushing the
                // content aside.
                if (!FTrilhoSb) {
                    auto* trilho = new TFaixa(centralWidget());
                    trilho->setObjectName(QStringLiteral("FTrilhoSb"));
                    trilho->setFixedWidth(TSidebar::LarguraRecolhida);
                    trilho->Pintar = [trilho](QPainter& p) { p.fillRect(trilho->rect(), QCor(0x343A40)); };
                    // With the bar out of the layout, the rail's resizing is what makes the bar
                    // follow the window's height.
                    trilho->AoRedimensionar = [this] { PosicionarSidebarNoTrilho(); };
                    FTrilhoSb = trilho;
                    linha->insertWidget(0, FTrilhoSb);
                }
                // The bar leaves the layout first, or the layout would go on setting its geometry.
                // SetAutomatica(true) then has to precede the positioning, which returns early
                // unless the bar is automatic.
                linha->removeWidget(FSidebar);
                FSidebar->SetAutomatica(true);
                PosicionarSidebarNoTrilho();
            } else {
                FSidebar->SetAutomatica(false);
                // Deleting the rail also takes it out of the layout, and deleting null does
                // nothing, so this works when no rail was made. The pointer must be cleared
                // because later calls test it.
                delete FTrilhoSb;
                FTrilhoSb = nullptr;
                // The bar is absent from the layout on its first build and after automatic mode;
                // otherwise it keeps its place.
                if (linha->indexOf(FSidebar) < 0) linha->insertWidget(0, FSidebar);
                // As remembered: not a change the user made now, so nothing is written back.
                const auto aoRecolher = std::exchange(FSidebar->AoRecolher, nullptr);
                FSidebar->SetRecolhida(TConfigMenuLateral::Recolhido());
                // The silenced callback would also have refreshed the cards; the
                // AplicarConfigCards at the end of this method covers that.
                FSidebar->AoRecolher = aoRecolher;
            }
            FSidebar->show();
            Panel1->hide();
            menuBar()->hide();
        } else {
            if (FSidebar) {
                // The notification centre is a shared instance that does not belong to the bar, so
                // its callback is removed before the bar goes.
                TCentralNotificacoes::Instancia().AoMudar = nullptr;
                delete FSidebar;
                FSidebar = nullptr;
            }
            delete FTrilhoSb;
            FTrilhoSb = nullptr;
            Panel1->show();
            if (m_tdi) m_tdi->SetAbaFixaOculta(false);
            if (FStatus) FStatus->Mostrar(QStringLiteral("usuario"), true);
            if (FCabecalhoSb) {
                // The bell goes home first: it must not be freed with the strip.
                if (TNotificacaoUI::Instalada()) TNotificacaoUI::MoverPara(Panel1);
                // The shortcut buttons and the click target are children of the strip and die with
                // it, so the pointers to them are dropped first. The emptied list is also what
                // makes MontarAtalhosCabecalho build new buttons next time.
                FAtalhosCab.clear();
                FAlvoInicio = nullptr;
                delete FCabecalhoSb;
                FCabecalhoSb = nullptr;
            }
            menuBar()->show();
        }
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("menu lateral"), QString::fromUtf8(e.what()));
    }
    // Stands outside the try block, so the cards are adjusted for either layout, even after a
    // logged failure.
    AplicarConfigCards();
}

void TfrmPrincipal::PosicionarSidebarNoTrilho() {
    if (!FSidebar || !FTrilhoSb || !FSidebar->Automatica()) return;
    // Bar and rail are both children of the central widget, so the rail's position applies
    // unconverted. The bar keeps its own width, which may exceed the rail's, and is raised so that
    // it covers the content beside it.
    FSidebar->setGeometry(FTrilhoSb->x(), FTrilhoSb->y(), FSidebar->width(), FTrilhoSb->height());
    FSidebar->raise();
}

void TfrmPrincipal::SidebarRecolheu() {
    // Only the fixed bar's state is remembered. An automatic bar's collapsing is not stored, so it
    // cannot overwrite the user's choice for the fixed one.
    if (FSidebar && !FSidebar->Automatica()) TConfigMenuLateral::DefinirRecolhido(FSidebar->Recolhida());
    AplicarConfigCards();
}

void TfrmPrincipal::FavoritoMudou(QAction* menu, bool ligar) {
    if (!menu || !FSidebar) return;
    // Favourites are stored under the action's object name. The list is then read back, so the bar
    // shows what the store holds.
    TMenuFavorito::Definir(menu->objectName(), ligar);
    FSidebar->DefinirFavoritos(TMenuFavorito::Lista());
}

void TfrmPrincipal::AtualizarPastilhasSidebar() {
    if (!FSidebar) return;
    try {
        // With badges switched off, an empty list is applied so that those already on screen
        // disappear.
        if (!FPastilhasSbLigadas) {
            FSidebar->AplicarPastilhas({});
            return;
        }
        QList<QPair<QString, TNivelNotificacao>> acoes;
        // Notifications without a menu action go in as well; PastilhasDasNotificacoes skips blank
        // names.
        for (const auto& n : TCentralNotificacoes::Instancia().Lista()) acoes << qMakePair(n->AcaoMenu, n->Nivel);
        FSidebar->AplicarPastilhas(PastilhasDasNotificacoes(ArvoreMenuPrincipal(), acoes));
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("pastilhas do menu lateral"), QString::fromUtf8(e.what()));
    }
}

// Account menu ---------------------------------------------------------------------

void TfrmPrincipal::ContaClique() {
    if (!FSidebar) return;
    LogPasso(Area, QStringLiteral("menu da conta"), m_dados.vUsuario);
    if (!FMenuConta) {
        FMenuConta = new QMenu(this);
        FMenuConta->setObjectName(QStringLiteral("FMenuConta"));
    }
    // The menu object is kept but refilled on every click, so its entries reflect the main menu's
    // state at that moment. clear() deletes the old actions, which the menu owns, along with their
    // connections.
    FMenuConta->clear();
    auto item = [this](const QString& texto, const QString& nome) {
        QAction* a = FMenuConta->addAction(texto);
        const QAction* menu = nome.isEmpty() ? nullptr : AcharItemMenu(nome);
        // An empty name stands for leaving the system and is always enabled. Any other entry needs
        // a menu item that exists, is enabled and is visible.
        a->setEnabled(nome.isEmpty() || (menu && menu->isEnabled() && menu->isVisible()));
        // The text and name are captured by value because the action fires after ContaClique has
        // returned.
        connect(a, &QAction::triggered, this, [this, texto, nome] { ContaItemClique(texto, nome); });
    };
    item(QStringLiteral("Trocar de usuário"), ItemMenu::MnTroca);
    item(QStringLiteral("Alterar senha"), ItemMenu::MnAlterarSenha);
    FMenuConta->addSeparator();
    item(QStringLiteral("Sair do sistema"), {});
    // Opens 10 pixels in from the bar's left edge, level with the top of the account area: if the
    // bar were 700 high and that area 60, at y = 640 in the bar's coordinates.
    FMenuConta->popup(FSidebar->mapToGlobal(QPoint(10, FSidebar->height() - TSidebar::AlturaConta)));
}

void TfrmPrincipal::ContaItemClique(const QString& texto, const QString& item) {
    try {
        if (item.isEmpty()) {
            close();
            return;
        }
        // Looked up again at the click, as the item may have been disabled since the menu was
        // filled.
        const QAction* menu = AcharItemMenu(item);
        if (menu && menu->isEnabled()) Executar(item);
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("menu da conta: ") + SemAtalho(texto), QString::fromUtf8(e.what()));
    }
}

// Header strip ---------------------------------------------------------------------

QRect TfrmPrincipal::RetanguloInicio() const {
    if (!FCabecalhoSb) return {};
    // The 56 is the 44 pixels before the text, where the icon sits, plus 12 after it. A title 200
    // wide gives a target 256 wide, and in the 56-high strip its top is at (56 - 38) / 2 = 9.
    const int largura = QFontMetrics(FonteDoTexto(17, true)).horizontalAdvance(TextoInicio) + 56;
    return QRect(12, (FCabecalhoSb->height() - 38) / 2, largura, 38);
}

void TfrmPrincipal::CriarCabecalhoSidebar() {
    if (FCabecalhoSb) return;
    auto* faixa = new TFaixa(FAreaSidebar);
    faixa->setObjectName(QStringLiteral("FCabecalhoSb"));
    faixa->setFixedHeight(56);
    // The painting reads the hover flag, the active tab and the buttons' positions at the moment
    // it runs, so code that changes one of these must also call update() on the strip.
    faixa->Pintar = [this, faixa](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(faixa->rect(), Qt::white);
        p.fillRect(QRect(0, faixa->height() - 1, faixa->width(), 1), QCor(Neutro::Linha));
        const QRect r = RetanguloInicio();
        // A window without a tab control counts as being at home.
        const bool noInicio = !m_tdi || m_tdi->NoInicio();
        if (noInicio)
            PintarRetanguloArredondado(p, r, 8, 0, 255, clNenhuma, 0xE7F1FF);
        else if (FInicioQuente)
            PintarRetanguloArredondado(p, r, 8, 0, 255, clNenhuma, 0xE9ECEF);
        DesenharIconeERP(p, QRect(r.left() + 12, 0, 22, faixa->height()), QString(QChar(0xF015)), 217, 17,
                         QCor(noInicio ? Neutro::Azul : Neutro::TextoApagado));
        p.setFont(FonteDoTexto(17, true));
        p.setPen(QCor(Neutro::TextoEscuro));
        p.drawText(QRect(r.left() + 44, 0, r.width(), faixa->height()), Qt::AlignVCenter | Qt::AlignLeft, TextoInicio);
        // The separators are painted lines, not widgets: 6 pixels left of the button and from y =
        // 16 to 40 in the 56-high strip. Hidden buttons get none.
        for (QToolButton* b : FAtalhosCab)
            if (b->isVisible() && SeparadorAntes(b->property("linha").toInt()))
                p.fillRect(QRect(b->x() - 6, 16, 1, faixa->height() - 32), QCor(Neutro::Linha));
    };
    faixa->AoRedimensionar = [this] {
        // A resize can arrive before the click target has been created, hence the test.
        if (FAlvoInicio) FAlvoInicio->setGeometry(RetanguloInicio());
        ArrumarAtalhosCabecalho();
    };
    static_cast<QVBoxLayout*>(FAreaSidebar->layout())->insertWidget(1, faixa);
    // Must be assigned before the target is placed below, because RetanguloInicio returns an empty
    // rectangle while this pointer is null.
    FCabecalhoSb = faixa;

    auto* alvo = new TAlvo(faixa);
    alvo->setObjectName(QStringLiteral("lblInicioCab"));
    alvo->setAttribute(Qt::WA_TranslucentBackground);
    alvo->setCursor(Qt::PointingHandCursor);
    alvo->setToolTip(QStringLiteral("Voltar ao painel (as telas abertas continuam nas abas)"));
    alvo->AoPairar = [this](bool dentro) {
        FInicioQuente = dentro;
        FCabecalhoSb->update();
    };
    alvo->AoClicar = [this] { AlvoInicioClick(); };
    FAlvoInicio = alvo;
    alvo->setGeometry(RetanguloInicio());
    // The bell moves into the strip here, and MontarMenuLateral moves it back to Panel1 before it
    // deletes the strip.
    if (TNotificacaoUI::Instalada()) TNotificacaoUI::MoverPara(faixa);
}

void TfrmPrincipal::AlvoInicioClick() {
    if (!m_tdi) return;
    LogPasso(Area, QStringLiteral("inicio"), QStringLiteral("voltou ao painel pelo titulo"));
    m_tdi->IrParaInicio();
}

void TfrmPrincipal::MontarAtalhosCabecalho() {
    if (!FCabecalhoSb) return;
    FAtalhosCabLigados = TConfigMenuLateral::Atalhos();
    const QList<TAtalhoCabecalho>& atalhos = AtalhosCabecalho();
    // Buttons are created only while the list is empty; later calls just refresh their state. A
    // row whose item is not in the menu gets no button.
    if (FAtalhosCab.isEmpty()) {
        for (int i = 0; i < atalhos.size(); ++i) {
            const QString item = QString::fromLatin1(atalhos[i].Item);
            if (!item.isEmpty() && !AcharItemMenu(item)) continue;
            auto* b = new QToolButton(FCabecalhoSb);
            b->setObjectName(QStringLiteral("atalhoCab%1").arg(i));
            // Rows can be skipped, so a button's place in FAtalhosCab may differ from its row:
            // without row 2, the button of row 3 sits at index 2. This property keeps the true row
            // for the look-ups.
            b->setProperty("linha", i);
            b->setAutoRaise(true);
            b->setFont(FonteDoTexto(11));
            b->setStyleSheet(QStringLiteral("QToolButton { color: #212529; padding: 0; } QToolButton:disabled { color: #ADB5BD; }"));
            if (TemIconesERP())
                b->setIcon(QIcon(QPixmap::fromImage(BitmapDoIconeERP(QString(QChar(atalhos[i].Glifo)), QColor::fromRgb(atalhos[i].Cor), 26, 22))));
            b->setIconSize(QSize(26, 26));
            b->setText(QString::fromUtf8(atalhos[i].Legenda));
            connect(b, &QToolButton::clicked, this, [this, i] { AtalhoCabecalhoClick(i); });
            FAtalhosCab << b;
        }
    }
    const QStringList emBreve = ItensEmBreve();
    // Runs on each call, so that enabled states and hints follow the menu as it is now.
    for (QToolButton* b : FAtalhosCab) {
        const QString item = QString::fromLatin1(atalhos[b->property("linha").toInt()].Item);
        if (item.isEmpty()) {
            b->setEnabled(true);
            b->setToolTip(QStringLiteral("Sair do sistema"));
            continue;
        }
        const QAction* a = AcharItemMenu(item);
        b->setEnabled(a && a->isEnabled());
        const TItemMenu* topo = TopoDoItem(ArvoreMenuPrincipal(), item);
        b->setToolTip(emBreve.contains(item) ? QStringLiteral("Disponível em breve")
                                             : SemAtalho(a ? a->text() : item) + QStringLiteral(" (menu ") +
                                                   (topo ? topo->caption : QString()) + QStringLiteral(")"));
    }
    ArrumarAtalhosCabecalho();
}

void TfrmPrincipal::ArrumarAtalhosCabecalho() {
    if (!FCabecalhoSb || FAtalhosCab.isEmpty()) return;
    // Switched off, the buttons are hidden and not deleted, and the strip is repainted because its
    // separators depend on which buttons are visible.
    if (!FAtalhosCabLigados) {
        for (QToolButton* b : FAtalhosCab) b->hide();
        FCabecalhoSb->update();
        return;
    }
    QList<int> linhas;
    for (QToolButton* b : FAtalhosCab) linhas << b->property("linha").toInt();
    // The leading :: picks the free function, since this method has the same name and would call
    // itself. The shortcuts may start 24 pixels after the home target: a target 256 wide from x =
    // 12 has right() = 267, so they start at 267 + 1 + 24 = 292.
    const TArranjoAtalhos arranjo =
        ::ArrumarAtalhosCabecalho(linhas, RetanguloInicio().right() + 1 + 24, FCabecalhoSb->width(), FCabecalhoSb->height(), LarguraDoTexto);
    for (int i = 0; i < FAtalhosCab.size(); ++i) {
        QToolButton* b = FAtalhosCab[i];
        // Positions are matched by index, so the arrangement must hold one entry for each row
        // passed in, in the same order.
        const TPosicaoAtalho& p = arranjo.Botoes[i];
        const bool comLegenda = !arranjo.Compacto && !b->text().isEmpty();
        b->setToolButtonStyle(comLegenda ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        b->setVisible(p.Visivel);
        if (p.Visivel) b->setGeometry(p.R);
    }
    FCabecalhoSb->update();
}

void TfrmPrincipal::AtalhoCabecalhoClick(int linha) {
    const QList<TAtalhoCabecalho>& atalhos = AtalhosCabecalho();
    if (linha < 0 || linha >= atalhos.size()) return;
    const QString item = QString::fromLatin1(atalhos[linha].Item);
    // An empty item marks the shortcut that leaves the system, and it closes the window.
    if (item.isEmpty()) {
        close();
        return;
    }
    QAction* a = AcharItemMenu(item);
    if (!a || !a->isEnabled()) return;
    if (FSidebar) FSidebar->MarcarAtivo(a);
    // Set only while Executar runs, so that MenuDaAbaAtiva credits a tab opened meanwhile to this
    // item and not to the bar's last click. It is cleared below, also after a logged exception.
    FMenuAcionado = a;
    try {
        Executar(item);
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("atalho do cabecalho: ") + SemAtalho(a->text()), QString::fromUtf8(e.what()));
    }
    FMenuAcionado = nullptr;
}

// Tabs and their menu items --------------------------------------------------------

QAction* TfrmPrincipal::MenuDaAbaAtiva() {
    // Null means that no menu item is to be marked, as on the home page.
    if (!m_tdi || m_tdi->NoInicio()) return nullptr;
    const int pagina = m_tdi->PageControl()->currentIndex();
    QWidget* form = pagina < 0 ? nullptr : m_tdi->Formulario(pagina);
    if (!form) return nullptr;
    QString nome;
    // A QPointer turns null when its form is destroyed, so the entry of a closed tab cannot match
    // a new form that happens to get the same address.
    for (const auto& [aba, menu] : FAbasMenu)
        if (aba == form) nome = menu;
    // A form seen for the first time is credited to the most direct source known: the shortcut
    // being run, then the bar's clicked item, then the item in execution, then aMenu. The answer
    // is stored, so later clicks do not move the tab to another item.
    if (nome.isEmpty()) {
        if (FMenuAcionado)
            nome = FMenuAcionado->objectName();
        else if (FSidebar && FSidebar->MenuAcionado())
            nome = FSidebar->MenuAcionado()->objectName();
        else if (!FItemEmExecucao.isEmpty())
            nome = FItemEmExecucao;
        else
            nome = m_dados.aMenu;
        if (nome.isEmpty()) return nullptr;
        // Entries of closed tabs go before a new one is added.
        if (FAbasMenu.size() > m_tdi->Quantidade())
            FAbasMenu.removeIf([](const QPair<QPointer<QWidget>, QString>& e) { return e.first.isNull(); });
        FAbasMenu << qMakePair(QPointer<QWidget>(form), nome);
    }
    QAction* a = AcharItemMenu(nome);
    // An item that opens a submenu is never marked, only a final entry.
    return a && !a->menu() ? a : nullptr;
}

void TfrmPrincipal::AbaAtivaMudou() {
    // The home target is highlighted according to the active tab, so the strip needs repainting as
    // well.
    if (FCabecalhoSb) FCabecalhoSb->update();
    if (FSidebar) FSidebar->MarcarAtivo(MenuDaAbaAtiva());
}

// The visual settings ----------------------------------------------------------------

void TfrmPrincipal::MnConfigVisualClick() {
    auto permitido = [this](const QString& item) {
        const QAction* a = AcharItemMenu(item);
        // An item that is not in the menu counts as permitted; only one that is present and
        // disabled is refused.
        return !a || a->isEnabled();
    };
    // The callback rebuilds the navigation while the settings window still exists, which is why
    // MontarMenuLateral must be able to switch layouts in both directions.
    TfrmConfigVisual janela(this, permitido, [this] {
        AplicarConfigCards();
        MontarMenuLateral();
    });
    janela.exec();
}
