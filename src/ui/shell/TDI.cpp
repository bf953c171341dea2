/*
 * Hosts forms as tabs of a page control that sits on the owner, next to an invisible zero-sized
 * host widget. A record in FAbas ties each form to its tab, and the lookups go through those
 * records. Closing runs one way: FecharAba asks the form, frees it, and the form's destroyed
 * signal reaches AoDestruirForm, which drops the record and the tab. The home tab has no record,
 * so it counts as a tab without a form. The functions at the end draw glyphs of the icon font and
 * do not depend on the host.
 */
#include "ui/shell/TDI.h"

#include "core/log/Log.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int BrancosAdotada = 9;
constexpr int BrancosDaClasse = 7;
const char* const PropTag = "Tag";
}

TTDI::TTDI(QWidget* owner, TFabricaForm formPadrao) : QWidget(owner), FFormPadrao(std::move(formPadrao)) {
    resize(0, 0);
    hide();
    // Parented to the owner, not to this host, so deleting the host alone leaves the page control
    // in place.
    FPageControl = new TTabCloseButton(owner);
    FPageControl->setObjectName(QStringLiteral("TDIPageControl"));
    FPageControl->setFocusPolicy(Qt::NoFocus);
    FPageControl->tabBar()->setMovable(true);
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPixelSize(13);
    FPageControl->setFont(fonte);
    FPageControl->hide();
    if (owner && owner->layout()) owner->layout()->addWidget(FPageControl);
    connect(FPageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (!FDestruindo) emit OnAbaAtiva();
    });
    connect(FPageControl, &TTabCloseButton::OnCloseClick, this, [this](QWidget* pagina) {
        FecharAba(FPageControl->indexOf(pagina));
    });
    // A predicate that matches nothing makes the search for an open tab fail, so a new default
    // form is created.
    if (FFormPadrao) MostrarFormularioDe([](QWidget*) { return false; }, FFormPadrao, false);
}

TTDI::~TTDI() {
    // Set first, so the slots that test it stay quiet during teardown.
    FDestruindo = true;
    for (auto& a : FAbas) {
        if (!a.form) continue;
        disconnect(a.form, nullptr, this, nullptr);
        // Adopted forms get their old close behaviour back and leave their tab, so they outlive
        // the page control. Forms built by a factory stay inside and go with their tab.
        if (a.adotada) {
            a.form->setAttribute(Qt::WA_DeleteOnClose, a.apagavaAoFechar);
            a.form->setParent(nullptr);
            a.form->hide();
        }
    }
    FAbas.clear();
}

QWidget* TTDI::FazerAba() {
    auto* tab = new QWidget;
    tab->setFont(parentWidget() ? parentWidget()->font() : font());
    auto* caixa = new QVBoxLayout(tab);
    caixa->setContentsMargins(0, 0, 0, 0);
    // The caption is provisional: ColocarForm or AbaFixa replaces it. Making the tab current emits
    // OnAbaAtiva before any record exists, so Formulario still returns null for this tab in that
    // handler.
    const int i = FPageControl->addTab(tab, QStringLiteral("Carregando..."));
    FPageControl->show();
    FPageControl->setCurrentIndex(i);
    FPageControl->tabBar()->update();
    return tab;
}

void TTDI::ColocarForm(QWidget* tab, QWidget* form, int brancos) {
    form->setParent(tab);
    // Turns a former window into an embedded child. Changing the parent hides a widget, hence the
    // show() further down.
    form->setWindowFlags(Qt::Widget);
    tab->layout()->addWidget(form);
    FPageControl->setTabText(FPageControl->indexOf(tab), form->windowTitle() + QString(brancos, QLatin1Char(' ')));
    form->show();
    try {
        // The focus chain runs through the whole window, so for a form without children the next
        // widget lies outside it and must not take the focus.
        if (QWidget* primeiro = form->nextInFocusChain(); primeiro && form->isAncestorOf(primeiro)) primeiro->setFocus();
    } catch (...) {
    }
}

int TTDI::IndiceDoForm(QWidget* form) const {
    for (int i = 0; i < FAbas.size(); ++i)
        if (FAbas[i].form == form) return i;
    return -1;
}

QWidget* TTDI::MostrarInstancia(QWidget* form, QPointer<QWidget>* varGlobal) {
    if (!form) return nullptr;
    if (const int i = IndiceDoForm(form); i >= 0) {
        QWidget* tab = FAbas[i].tab;
        if (FPageControl->currentWidget() != tab) FPageControl->setCurrentWidget(tab);
        return tab;
    }
    QWidget* tab = FazerAba();
    TAbaAdotada a;
    a.form = form;
    a.bruto = form;
    a.tab = tab;
    a.varGlobal = varGlobal;
    // Has to be read before the attribute is forced on below, since the destructor restores this
    // value.
    a.apagavaAoFechar = form->testAttribute(Qt::WA_DeleteOnClose);
    FAbas.append(a);
    // Once adopted, a form that accepts closing is freed, whatever it did before.
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    connect(form, &QObject::destroyed, this, &TTDI::AoDestruirForm);
    ColocarForm(tab, form, BrancosAdotada);
    return tab;
}

// Without multi, a matching tab other than the active one wins, and the active one is only the
// fallback, so repeated calls cycle. With matches at 0 and 2 and tab 0 active, the scan notes 0,
// passes 1 and picks 2; the next call starts at 2 and wraps round to 0. daClasse must accept null,
// which it receives for the home tab.
void TTDI::MostrarFormularioDe(const std::function<bool(QWidget*)>& daClasse, const TFabricaForm& criar, bool multi) {
    if (!multi) {
        const int ativa = FPageControl->currentIndex();
        const int n = FPageControl->count();
        const int inicio = (ativa >= 0 && daClasse(Formulario(ativa))) ? ativa : 0;
        int achado = -1;
        for (int k = 0; k < n; ++k) {
            const int i = (inicio + k) % n;
            if (!daClasse(Formulario(i))) continue;
            if (i != ativa) {
                achado = i;
                break;
            }
            if (achado < 0) achado = i;
        }
        if (achado >= 0) {
            FPageControl->setCurrentIndex(achado);
            return;
        }
    }
    QWidget* tab = FazerAba();
    // The tab exists first because the factory receives it as the form's parent. The factory must
    // return a form, as the result is used at once.
    QWidget* form = criar(tab);
    TAbaAdotada a;
    a.form = form;
    a.bruto = form;
    a.tab = tab;
    a.adotada = false;
    FAbas.append(a);
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    connect(form, &QObject::destroyed, this, &TTDI::AoDestruirForm);
    ColocarForm(tab, form, BrancosDaClasse);
}

void TTDI::AoDestruirForm(QObject* form) {
    if (FDestruindo) return;
    for (int i = FAbas.size() - 1; i >= 0; --i) {
        // The guarded pointer is already null when destroyed is emitted, so the match uses the raw
        // address, which is compared but not dereferenced.
        if (FAbas[i].bruto != form) continue;
        TAbaAdotada a = FAbas.takeAt(i);
        if (a.varGlobal) *a.varGlobal = nullptr;
        if (a.tab) {
            // The form is still being destroyed inside its tab: take the tab
            // off the page control now and free it after this event.
            FPageControl->removeTab(FPageControl->indexOf(a.tab));
            a.tab->deleteLater();
        }
    }
    if (FPageControl->count() > 0 && FPageControl->currentIndex() < 0)
        FPageControl->setCurrentIndex(FPageControl->count() - 1);
    emit OnAbaAtiva();
    AtualizarVisibilidade();
    // A home tab left alone is removed too, which leads to OnSemAbas.
    if (FTabFixa && FPageControl->count() == 1 && FPageControl->widget(0) == FTabFixa) RemoverAbaFixa();
    else if (FFormPadrao && FPageControl->count() == 1 && !FTabFixa)
        MostrarFormularioDe([](QWidget*) { return false; }, FFormPadrao, false);
}

void TTDI::RemoverAbaFixa() {
    if (FConteudoFixo) {
        // The content must leave before the tab is freed, or it would be destroyed as its child.
        // If its former parent is gone, it becomes a top-level window.
        FConteudoFixo->setParent(FPaiConteudoFixo);
        if (FPaiConteudoFixo && FPaiConteudoFixo->layout()) FPaiConteudoFixo->layout()->addWidget(FConteudoFixo);
        FConteudoFixo->show();
    }
    FPageControl->removeTab(FPageControl->indexOf(FTabFixa));
    FTabFixa->deleteLater();
    FTabFixa = nullptr;
    FConteudoFixo = nullptr;
    AtualizarVisibilidade();
    // Emitted last, when the home tab's fields are empty, so a handler can already call AbaFixa
    // again.
    emit OnSemAbas();
}

void TTDI::AtualizarVisibilidade() {
    FPageControl->setVisible(FPageControl->count() > 0);
    FPageControl->tabBar()->update();
    FPageControl->update();
}

QWidget* TTDI::AbaFixa(const QString& caption, QWidget* conteudo) {
    if (FTabFixa) return FTabFixa;
    QWidget* tab = FazerAba();
    // FecharAba recognises the home tab by this tag and refuses to close it.
    tab->setProperty(PropTag, TagAbaFixa);
    const int i = FPageControl->indexOf(tab);
    FPageControl->setTabText(i, caption);
    FPageControl->setTabVisible(i, !FAbaFixaOculta);
    FTabFixa = tab;
    if (conteudo) {
        FConteudoFixo = conteudo;
        // Read before addWidget, which reparents the content to the tab.
        FPaiConteudoFixo = conteudo->parentWidget();
        tab->layout()->addWidget(conteudo);
        conteudo->show();
    }
    FPageControl->tabBar()->update();
    return tab;
}

void TTDI::FecharAba(int indice) {
    if (indice < 0 || indice >= FPageControl->count()) return;
    QWidget* tab = FPageControl->widget(indice);
    if (tab->property(PropTag).toInt() == TagAbaFixa) return;
    QWidget* form = Formulario(indice);
    if (!form) {
        delete tab;
        AtualizarVisibilidade();
        return;
    }
    // A form that accepts closing is freed now; its destruction removes the tab.
    if (form->close()) delete form;
}

void TTDI::PedirFechamento(int indice) {
    // The index is resolved when the timer fires, and FecharAba checks its range then. The timer
    // is dropped if the host dies first.
    QTimer::singleShot(0, this, [this, indice] { FecharAba(indice); });
}

void TTDI::Fechar(bool todas) {
    if (FPageControl->currentIndex() < 0) return;
    if (!todas) {
        FecharAba(FPageControl->currentIndex());
        return;
    }
    // One close can remove more than one tab, so the index is capped by the current count. With a
    // home tab and two forms, closing 2 and then 1 also removes the home tab; the last pass gets
    // min(0, -1) = -1, which FecharAba ignores.
    for (int i = FPageControl->count() - 1; i >= 0; --i) FecharAba(std::min(i, FPageControl->count() - 1));
}

QWidget* TTDI::Formulario(int pagina) const {
    if (pagina < 0 || pagina >= FPageControl->count()) return nullptr;
    QWidget* tab = FPageControl->widget(pagina);
    for (const auto& a : FAbas)
        if (a.tab == tab) return a.form;
    return nullptr;
}

int TTDI::Quantidade() const { return FPageControl->count(); }

// Also true when there is no home tab.
bool TTDI::NoInicio() const { return !FTabFixa || FPageControl->currentWidget() == FTabFixa; }

void TTDI::IrParaInicio() {
    if (FTabFixa && FPageControl->currentWidget() != FTabFixa) FPageControl->setCurrentWidget(FTabFixa);
}

void TTDI::VisualizarAbas(const std::function<void(QWidget*)>& visitor, const std::function<bool(QWidget*)>& naoExibir) const {
    // Walks the live tab order, so a visitor should not close tabs: the following one would shift
    // into the current index and be skipped.
    for (int i = 0; i < FPageControl->count(); ++i) {
        QWidget* f = Formulario(i);
        if (!f || (naoExibir && naoExibir(f))) continue;
        visitor(f);
    }
}

bool TTDI::MostrarMenuPopup() const { return FPageControl->contextMenuPolicy() == Qt::CustomContextMenu; }

void TTDI::SetMostrarMenuPopup(bool v) {
    if (!v) {
        FPageControl->setContextMenuPolicy(Qt::DefaultContextMenu);
        disconnect(FPageControl, &QWidget::customContextMenuRequested, this, nullptr);
        return;
    }
    if (!FPopup) {
        FPopup = new QMenu(this);
        FPopup->setObjectName(QStringLiteral("pop"));
        QAction* fechar = FPopup->addAction(QStringLiteral("Fechar janela"), this, [this] { Fechar(false); });
        fechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        fechar->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the page control as well lets Ctrl+F4 work without the menu being
        // open.
        FPageControl->addAction(fechar);
        FPopup->addAction(QStringLiteral("Fechar todas as janelas"), this, [this] { Fechar(true); });
    }
    FPageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FPageControl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FPopup->popup(FPageControl->mapToGlobal(p)); }, Qt::UniqueConnection);
}

void TTDI::SetAbaFixaOculta(bool v) {
    // Remembered even without a home tab, because AbaFixa applies it when it creates one.
    FAbaFixaOculta = v;
    if (FTabFixa) FPageControl->setTabVisible(FPageControl->indexOf(FTabFixa), !v);
}

// Icon font -------------------------------------------------------------------

bool TemIconesERP() { return !CarregarIconesERP().isEmpty(); }

void DesenharIconeERP(QPainter& p, const QRect& r, const QString& glifo, int alfa, int tamanho, const QColor& cor) {
    const QString familia = CarregarIconesERP();
    if (familia.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(familia);
    // Qt rejects pixel sizes of zero or less, so the size is at least 1.
    f.setPixelSize(std::max(1, tamanho));
    p.setFont(f);
    QColor c = cor;
    // The opacity replaces any alpha already in the colour and is limited to its range: 300
    // becomes 255.
    c.setAlpha(std::clamp(alfa, 0, 255));
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, glifo);
    p.restore();
}

QImage BitmapDoIconeERP(const QString& glifo, const QColor& cor, int lado, int tamanho) {
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before drawing. Without the
    // icon font the result stays fully transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    DesenharIconeERP(p, img.rect(), glifo, 255, tamanho, cor);
    return img;
}
