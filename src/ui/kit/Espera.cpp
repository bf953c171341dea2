/*
 * Shows that the program is busy, in two kinds of window that share the Espera measures and the
 * same painted spinner. TfrmStatus can block in its own event loop or stay open beside the
 * caller's work, stepping aside for modal windows; TFrmLoading is a single instance reached
 * through g_aguarde and the Aguarde functions. In both, a 90 ms timer advances the phase and asks
 * for a repaint, while text changes repaint directly or through the event loop. Each window holds
 * a veil that must be cleared again when it goes away.
 */
#include "ui/kit/Espera.h"

#include "core/data/ServicosVizinhos.h"

#include "ui/kit/Tema.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <cmath>

namespace Espera {
QString MensagemLimpa(const QString& texto) {
    QString m = texto.trimmed();
    if (m.isEmpty()) return QStringLiteral("Aguarde");
    while (m.endsWith('.')) m.chop(1);
    return m;
}

// Dimensionar gives the label the width less 98, which leaves 10 pixels to spare beyond the text.
// A text of 200 gives 372, one of 400 gives 508 and one of 600 gives 640.
int LarguraDoStatus(int larguraTexto) { return std::clamp(larguraTexto + 108, 372, 640); }

int AlfaDoPonto(int i, int fase) {
    // Adding 8 keeps the remainder from going negative for dots and phases in 0..7. At phase 3,
    // dot 3 has k = 0 and alpha 255, dot 4 has k = 1 and 226, and dot 2 has k = 7 and 50.
    const int k = (i - fase + 8) % 8;
    return 255 - int(std::lround(k * 205.0 / 7.0));
}

QPoint CentroDoPonto(int i, int cy) {
    // Dot 0 is at the top and the rest follow clockwise, because y grows downwards: dot 0 is at
    // (41, cy - 15), dot 2 at (56, cy).
    const double a = i * 2 * M_PI / 8 - M_PI / 2;
    return QPoint(41 + int(std::lround(15 * std::cos(a))), cy + int(std::lround(15 * std::sin(a))));
}

int LarguraPreenchida(int posicao, int maximo, int larguraTrilha) {
    // Avoids dividing by zero. Position 1 of 4 on a track of 200 fills 50; a negative position
    // fills nothing.
    if (maximo <= 0) return 0;
    return std::max(0, int(std::lround(double(posicao) / maximo * larguraTrilha)));
}

void PintarFundoEGiro(QPainter& p, int largura, int altura, int fase) {
    PintarRetanguloArredondado(p, QRect(0, 0, largura, altura), 10, 1, 255, Neutro::Linha, clBranco);
    for (int i = 0; i < 8; ++i) {
        const QPoint c = CentroDoPonto(i, altura / 2);
        PintarCirculo(p, QRect(c.x() - 4, c.y() - 4, 8, 8), Neutro::Azul, AlfaDoPonto(i, fase));
    }
}

QPoint Centro(const QWidget* janela, const QSize& t) {
    QWidget* ativo = QApplication::activeWindow();
    QRect area;
    // The waiting window itself is skipped, or it would be centred on its own old place.
    if (ativo && ativo->isVisible() && ativo != janela) area = ativo->frameGeometry();
    else if (FormPrincipal() && FormPrincipal()->isVisible()) area = FormPrincipal()->frameGeometry();
    else if (QGuiApplication::primaryScreen()) area = QGuiApplication::primaryScreen()->availableGeometry();
    return QPoint(area.left() + (area.width() - t.width()) / 2, area.top() + (area.height() - t.height()) / 2);
}
}

namespace {
Qt::WindowFlags BandeirasDeEspera() {
    // Together with WA_ShowWithoutActivating this leaves the keyboard focus on the window that was
    // being used.
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
}

QWidget* DonoDaEspera() {
    QWidget* a = QApplication::activeWindow();
    return a ? a : FormPrincipal();
}
}

TfrmStatus::TfrmStatus() : QWidget(DonoDaEspera(), BandeirasDeEspera()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(FonteDoTexto(13));
    resize(372, 108);
    m_rotulo = new QLabel(QStringLiteral("Aguarde"), this);
    m_rotulo->setObjectName(QStringLiteral("lblStatus"));
    m_rotulo->setFont(FonteDoTexto(15, true));
    QPalette pal = m_rotulo->palette();
    pal.setColor(QPalette::WindowText, QCor(Neutro::TextoEscuro));
    m_rotulo->setPalette(pal);
    // This bar is never shown: it only stores the value and maximum that paintEvent reads to draw
    // its own track.
    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("ProgressBarStatus"));
    m_progresso->hide();
    ArredondarJanela(this, -1);
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, &TfrmStatus::Avancar);
    m_timer.start();
}

TfrmStatus::~TfrmStatus() { ClarearFundo(m_veu); }

void TfrmStatus::ShowStatus(const QString& mensagem, int maxProgresso, bool modal) {
    m_modal = modal;
    // The Tag makes ProgressoDeterminado true. It has to be set before UpdateMessage, whose
    // Dimensionar places the label higher when a track is drawn below it.
    if (maxProgresso > 0) {
        m_progresso->setProperty("Tag", 1);
        m_progresso->setMaximum(maxProgresso);
        m_progresso->setValue(0);
    }
    UpdateMessage(mensagem, maxProgresso == 0);
    if (modal) {
        setWindowModality(Qt::ApplicationModal);
        show();
        // A modal call stays in this loop until CloseStatus quits it. The loop lives on the stack,
        // so m_laco is cleared as soon as exec returns.
        QEventLoop laco;
        m_laco = &laco;
        laco.exec();
        m_laco = nullptr;
    } else {
        m_aberta = true;
        // Installed on the application so that the opening and closing of its other windows can be
        // seen.
        qApp->installEventFilter(this);
        show();
        // Painted now, but the operator's keys wait: the caller is in the
        // middle of its work and must not be entered again by them.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Returns false on every path, so the events still reach their windows. If modal A opens and then
// modal B, the list holds both; closing B leaves A and the status stays hidden, and closing A
// empties the list and brings it back.
bool TfrmStatus::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type t = evento->type();
    if (t != QEvent::Show && t != QEvent::Hide) return false;
    auto* janela = qobject_cast<QWidget*>(objeto);
    if (!janela || janela == this || !janela->isWindow() || !janela->isModal()) return false;
    // Windows destroyed in the meantime have turned null; left in, they would keep the list from
    // ever becoming empty.
    m_porCima.removeAll(nullptr);
    if (t == QEvent::Show) {
        if (!m_porCima.contains(janela)) m_porCima << janela;
        // Set before hide(), because hideEvent reads it to decide whether the veil stays.
        m_deLado = true;
        hide();
    } else if (m_porCima.removeAll(janela) > 0 && m_porCima.isEmpty() && m_aberta) {
        show();
        m_deLado = false;
    }
    return false;
}

void TfrmStatus::UpdateProgress(int progresso) {
    m_progresso->setValue(progresso);
    // Paints at once, without waiting for an event loop that the busy caller may not be running.
    repaint();
}

void TfrmStatus::UpdateMessage(const QString& mensagem, bool) {
    m_mensagem = Espera::MensagemLimpa(mensagem);
    m_rotulo->setText(m_mensagem);
    Dimensionar();
}

void TfrmStatus::CloseStatus() {
    m_aberta = false;
    // Cleared before close(), so hideEvent treats this as a real closing and takes the veil away.
    m_deLado = false;
    qApp->removeEventFilter(this);
    // Lets the blocked modal ShowStatus return to its caller.
    if (m_modal && m_laco) m_laco->quit();
    close();
}

void TfrmStatus::Avancar() {
    m_fase = (m_fase + 1) % 8;
    // The label is reachable through Rotulo(), so its text can change without UpdateMessage; the
    // tick notices that and fits the window again.
    if (m_rotulo->text() != m_ultimoTexto) {
        m_ultimoTexto = m_rotulo->text();
        Dimensionar();
    }
    update();
}

void TfrmStatus::Dimensionar() {
    const int w = Espera::LarguraDoStatus(QFontMetrics(m_rotulo->font()).horizontalAdvance(m_rotulo->text()));
    // Moving and rounding happen only when the width changes, so texts of similar length do not
    // make the window jump.
    if (w != width()) {
        resize(w, height());
        ArredondarJanela(this, -1);
        Centralizar();
    }
    const int h = m_rotulo->sizeHint().height();
    // For a height of 108 and a label of 20, the top is 32 with a track and 44 without one.
    const int topo = ProgressoDeterminado() ? height() / 2 - h - 2 : (height() - h) / 2;
    m_rotulo->setGeometry(80, topo, width() - 98, h);
}

void TfrmStatus::Centralizar() { move(Espera::Centro(this, size())); }

void TfrmStatus::showEvent(QShowEvent* e) {
    Dimensionar();
    Centralizar();
    // Coming back from under a modal window finds the first veil still held, so a second one is
    // not laid over it.
    if (!m_veu) m_veu = EscurecerFundo();
    QWidget::showEvent(e);
}

void TfrmStatus::hideEvent(QHideEvent* e) {
    // Put aside, the veil stays on the form it darkens: made again now it
    // would go over the window that asks, and die with it.
    if (!m_deLado) ClarearFundo(m_veu);
    QWidget::hideEvent(e);
}

void TfrmStatus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Espera::PintarFundoEGiro(p, width(), height(), m_fase);
    if (!ProgressoDeterminado()) return;
    const int cy = height() / 2;
    // A QRect made from two points includes both corners, hence the -1: at width 372 the track is
    // 274 x 6.
    const QRect trilha(QPoint(80, cy + 14), QPoint(width() - 18 - 1, cy + 20 - 1));
    PintarRetanguloArredondado(p, trilha, 3, 0, 255, clNenhuma, Neutro::Linha);
    const int cheio = Espera::LarguraPreenchida(m_progresso->value(), m_progresso->maximum(), trilha.width());
    if (cheio > 0)
        PintarRetanguloArredondado(p, QRect(trilha.left(), trilha.top(), cheio, trilha.height()), 3, 0, 255,
                                   clNenhuma, Neutro::Azul);
}

namespace {
// The window is a child of the form it was opened over and dies with it; the QPointer then turns
// null instead of dangling.
QPointer<TFrmLoading> g_aguarde;
}

TFrmLoading::TFrmLoading() : QWidget(DonoDaEspera(), BandeirasDeEspera()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(372, 108);
    ArredondarJanela(this, -1);
    move(Espera::Centro(this, size()));
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, &TFrmLoading::Avancar);
    m_timer.start();
    // The veil exists from construction to destruction here, not from show to hide as in
    // TfrmStatus.
    m_veu = EscurecerFundo();
}

TFrmLoading::~TFrmLoading() {
    m_timer.stop();
    ClarearFundo(m_veu);
}

void TFrmLoading::Definir(const QString& titulo, const QString& detalhe) {
    m_titulo = titulo;
    m_detalhe = detalhe;
    // While hidden the texts are only stored, and the next show paints them.
    if (isVisible()) {
        move(Espera::Centro(this, size()));
        repaint();
    }
}

void TFrmLoading::Avancar() {
    m_fase = (m_fase + 1) % 8;
    update();
}

void TFrmLoading::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Espera::PintarFundoEGiro(p, width(), height(), m_fase);
    const int cy = height() / 2, x = 80, w = width() - 18 - x;
    // Cuts a text that is too wide with an ellipsis at the end, since the window keeps its size.
    auto linha = [&](const QString& t, const QFont& f, TCor cor, const QRect& r) {
        p.setFont(f);
        p.setPen(QCor(cor));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   QFontMetrics(f).elidedText(t, Qt::ElideRight, r.width()));
    };
    const QFont fTitulo = FonteDoTextoEmPontos(11, true);
    // Without a detail the title is centred over the full height; otherwise the two lines sit on
    // either side of the middle.
    if (m_detalhe.isEmpty()) {
        linha(m_titulo, fTitulo, Neutro::TextoEscuro, QRect(x, 0, w, height()));
        return;
    }
    linha(m_titulo, fTitulo, Neutro::TextoEscuro, QRect(x, cy - 22, w, 20));
    linha(m_detalhe, FonteDoTextoEmPontos(9), Neutro::TextoApagado, QRect(x, cy + 1, w, 20));
}

void MostrarAguarde(const QString& titulo, const QString& detalhe) {
    if (!g_aguarde) g_aguarde = new TFrmLoading();
    g_aguarde->Definir(titulo, detalhe);
    g_aguarde->show();
    // The caller may start its slow work right away, so the first picture is painted here.
    g_aguarde->repaint();
}

void AtualizarAguarde(const QString& titulo, const QString& detalhe) {
    if (!g_aguarde) return;
    g_aguarde->Definir(titulo, detalhe);
    // Runs the pending events, the spinner's timer among them, so it moves between the caller's
    // steps.
    QCoreApplication::processEvents();
}

void FecharAguarde() {
    if (!g_aguarde) return;
    TFrmLoading* a = g_aguarde.data();
    // The shared pointer is emptied first, so code that runs during the close already finds no
    // loading window.
    g_aguarde = nullptr;
    a->close();
    delete a;
}

TFrmLoading* AguardeAtual() { return g_aguarde.data(); }

std::function<void(const QString&)> JanelaDeStatusPorTexto() {
    // std::function needs a copyable callable, which a captured unique_ptr would not allow.
    // Through the shared_ptr, every copy drives the same window.
    auto janela = std::make_shared<std::unique_ptr<TfrmStatus>>();
    return [janela](const QString& texto) {
        if (texto.isEmpty()) {
            if (*janela) (*janela)->CloseStatus();
            // Destroys the window, so the next text builds a new one. An empty text with no window
            // open does nothing.
            janela->reset();
        } else if (!*janela) {
            *janela = std::make_unique<TfrmStatus>();
            (*janela)->ShowStatus(texto, 0, false);
        } else {
            (*janela)->UpdateMessage(texto, false);
        }
    };
}

void InstalarStatusDosServicos() {
    // Both callbacks hold copies of one function, so FecharStatus closes the window that
    // MostrarStatus opened.
    auto status = JanelaDeStatusPorTexto();
    ServicosVizinhos().MostrarStatus = [status](const QString& texto) { status(texto); };
    ServicosVizinhos().FecharStatus = [status] { status(QString()); };
}
