#include "ui/kit/MenuBS.h"

#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

QSize MedidaDoMenu(const QList<TItemMenuBS>& itens, const std::function<int(const QString&)>& medir) {
    int maior = 0, entradas = 0, separadores = 0;
    for (const TItemMenuBS& i : itens) {
        if (i.Separador) {
            ++separadores;
            continue;
        }
        ++entradas;
        maior = std::max(maior, medir(i.Texto) + (i.Glifo.isEmpty() ? 0 : 24));
    }
    const int largura = maior < 130 ? 160 : std::min(maior + 30, 420);
    return {largura, 14 + 32 * entradas + 9 * separadores};
}

QRect LugarDoMenu(int x, int topo, int bordaInferior, bool acima, QSize tam, const QRect& area) {
    const int direita = area.x() + area.width(), base = area.y() + area.height();
    if (x + tam.width() > direita) x = direita - tam.width();
    const int emCima = topo - area.y() - 4;
    const int embaixo = base - bordaInferior - 4;
    int h = tam.height();
    if (acima && emCima < h && emCima < embaixo) acima = false;
    else if (!acima && embaixo < h && embaixo < emCima) acima = true;
    h = std::min(h, acima ? emCima : embaixo);
    if (h < 32) return {};
    x = std::max(x, area.x());
    return QRect(x, acima ? topo - h - 4 : bordaInferior + 4, tam.width(), h);
}

int ProximaEntradaDoMenu(const QList<TItemMenuBS>& itens, int atual, int passo) {
    const int n = int(itens.size());
    if (n == 0) return -1;
    int i = atual < 0 ? (passo > 0 ? -1 : n) : atual;
    for (int k = 0; k < n; ++k) {
        i = ((i + passo) % n + n) % n;
        if (!itens[i].Separador && itens[i].Ligado) return i;
    }
    return -1;
}

int AlturaDasFilasDoMenu(const QList<TItemMenuBS>& itens) {
    int h = 12;
    for (const TItemMenuBS& i : itens) h += i.Separador ? 9 : 32;
    return h;
}

int TopoDaFilaDoMenu(const QList<TItemMenuBS>& itens, int i) {
    int y = 6;
    for (int k = 0; k < i && k < itens.size(); ++k) y += itens[k].Separador ? 9 : 32;
    return y;
}

int FilaDoMenuEm(const QList<TItemMenuBS>& itens, int y, int desloc) {
    int topo = 6 - desloc;
    for (int k = 0; k < itens.size(); ++k) {
        const int h = itens[k].Separador ? 9 : 32;
        if (y >= topo && y < topo + h) return itens[k].Separador ? -1 : k;
        topo += h;
    }
    return -1;
}

int DeslocParaVerFila(const QList<TItemMenuBS>& itens, int i, int desloc, int alturaCliente) {
    const int t = TopoDaFilaDoMenu(itens, i);
    if (t - desloc < 6) return t - 6;
    if (t - desloc + 32 > alturaCliente - 6) return t - alturaCliente + 38;
    return desloc;
}

// ---- List --------------------------------------------------------------

TMioloMenuBS::TMioloMenuBS(TMenuBS* menu, QWidget* pai) : QWidget(pai), m_menu(menu) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TMioloMenuBS::AlturaFila() const { return AlturaDasFilasDoMenu(m_menu->Itens()); }

void TMioloMenuBS::SetRealce(int n) {
    if (n == m_realce) return;
    m_realce = n;
    update();
}

void TMioloMenuBS::SetDesloc(int n) {
    n = std::clamp(n, 0, std::max(0, AlturaFila() - height()));
    if (n == m_desloc) return;
    m_desloc = n;
    update();
}

void TMioloMenuBS::GarantirVisivel(int indice) {
    SetDesloc(DeslocParaVerFila(m_menu->Itens(), indice, m_desloc, height()));
}

void TMioloMenuBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const auto& itens = m_menu->Itens();
    int y = 6 - m_desloc;
    for (int k = 0; k < itens.size(); ++k) {
        const TItemMenuBS& i = itens[k];
        const int h = i.Separador ? 9 : 32;
        if (y + h > 0 && y < height()) {
            if (i.Separador) {
                p.fillRect(QRect(14, y + 4, width() - 28, 1), QCor(Neutro::Linha));
            } else {
                if (k == m_realce && i.Ligado) p.fillRect(QRect(0, y, width(), 32), QCor(Neutro::LinhaRealcada));
                p.setPen(QCor(i.Ligado ? Neutro::TextoEscuro : Neutro::TextoApagado));
                int x = 14;
                if (!i.Glifo.isEmpty() && TemFonteDeIcones()) {
                    p.setFont(FonteDeIcones(15));
                    p.drawText(QRect(14, y, 24, 32), Qt::AlignVCenter | Qt::AlignLeft, i.Glifo);
                    x = 38;
                }
                p.setFont(FonteDoTexto(15));
                const QRect r(x, y, width() - 14 - x, 32);
                p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                           p.fontMetrics().elidedText(i.Texto, Qt::ElideRight, r.width()));
            }
        }
        y += h;
    }
    const int total = AlturaFila();
    if (total > height()) {
        const int polegar = std::max(24, int(std::lround(double(height()) / total * height())));
        const int maximo = total - height();
        const int topo = int(std::lround(double(m_desloc) / maximo * (height() - polegar)));
        PintarRetanguloArredondado(p, QRect(QPoint(width() - 6, topo + 2), QPoint(width() - 3, topo + polegar - 2)), 1,
                                   1, 255, clNenhuma, Neutro::Linha);
    }
}

void TMioloMenuBS::mouseMoveEvent(QMouseEvent* e) {
    SetRealce(FilaDoMenuEm(m_menu->Itens(), int(e->position().y()), m_desloc));
}

void TMioloMenuBS::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int fila = FilaDoMenuEm(m_menu->Itens(), int(e->position().y()), m_desloc);
    if (fila >= 0) m_menu->Escolher(fila);
}

void TMioloMenuBS::leaveEvent(QEvent*) { SetRealce(-1); }

void TMioloMenuBS::wheelEvent(QWheelEvent* e) {
    if (AlturaFila() <= height()) return;
    SetDesloc(m_desloc - e->angleDelta().y() * 96 / 120);
    SetRealce(FilaDoMenuEm(m_menu->Itens(), int(e->position().y()), m_desloc));
}

// ---- Window ------------------------------------------------------------

TFormMenuBS::TFormMenuBS(TMenuBS* menu)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_menu(menu) {
    setAttribute(Qt::WA_TranslucentBackground, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TFormMenuBS::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    m_menu->Fechar();
}

void TFormMenuBS::keyPressEvent(QKeyEvent* e) {
    TMioloMenuBS* miolo = m_menu->Miolo();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (miolo) m_menu->Escolher(miolo->Realce());
        return;
    case Qt::Key_Escape:
        m_menu->Fechar();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!miolo) return;
        const int i = ProximaEntradaDoMenu(m_menu->Itens(), miolo->Realce(), e->key() == Qt::Key_Down ? 1 : -1);
        if (i >= 0) {
            miolo->SetRealce(i);
            miolo->GarantirVisivel(i);
        }
        return;
    }
    default:
        QWidget::keyPressEvent(e);
    }
}

// ---- Menu --------------------------------------------------------------

TMenuBS::TMenuBS(QObject* dono) : QObject(dono) {}
TMenuBS::~TMenuBS() { Fechar(); }

void TMenuBS::Limpar() { m_itens.clear(); }

void TMenuBS::Adicionar(const QString& texto, std::function<void(QObject*)> aoClicar, bool ligado,
                        const QString& glifo, QObject* dado) {
    TItemMenuBS i;
    i.Texto = texto;
    i.AoClicar = std::move(aoClicar);
    i.Ligado = ligado;
    i.Glifo = glifo;
    i.Dado = dado;
    m_itens.append(i);
}

void TMenuBS::Separar() {
    if (m_itens.isEmpty()) return;
    TItemMenuBS s;
    s.Separador = true;
    m_itens.append(s);
}

void TMenuBS::AbrirJuntoA(QWidget* ctrl, bool acima) {
    if (!ctrl) return;
    if (!ctrl->isVisible() && ctrl->parentWidget()) {
        QWidget* substituto = ctrl->parentWidget();
        for (auto mais : ctrl->parentWidget()->findChildren<TBotaoBS*>(QString(), Qt::FindDirectChildrenOnly))
            if (mais->inherits("TBotaoMais") && mais->isVisible()) substituto = mais;
        ctrl = substituto;
    }
    const int recuo = qobject_cast<TBotaoBS*>(ctrl) ? 4 : 0;
    const QPoint p = ctrl->mapToGlobal(QPoint(recuo, recuo));
    Abrir(p.x(), p.y(), p.y() + ctrl->height() - 2 * recuo, acima);
}

void TMenuBS::AbrirSobre(QWidget* ctrl) { AbrirJuntoA(ctrl, true); }
void TMenuBS::AbrirAbaixoDe(QWidget* ctrl) { AbrirJuntoA(ctrl, false); }
void TMenuBS::AbrirEm(int x, int y) { Abrir(x, y, y, false); }

void TMenuBS::Abrir(int x, int topo, int bordaInferior, bool acima) {
    if (m_aberto || m_itens.isEmpty()) return;
    const QFontMetrics fm(FonteDoTexto(15));
    const QSize tam = MedidaDoMenu(m_itens, [&](const QString& t) { return fm.horizontalAdvance(t); });
    QScreen* tela = QGuiApplication::screenAt(QPoint(x, topo));
    if (!tela) tela = QGuiApplication::primaryScreen();
    const QRect r = LugarDoMenu(x, topo, bordaInferior, acima, tam, tela ? tela->availableGeometry() : QRect());
    if (r.isEmpty()) return;
    m_popup = new TFormMenuBS(this);
    m_moldura = new TPainelBS(m_popup);
    m_moldura->ComoCartao(clBranco);
    m_moldura->SetRaio(6);
    m_moldura->setGeometry(0, 0, r.width(), r.height());
    m_miolo = new TMioloMenuBS(this, m_moldura);
    m_miolo->setGeometry(1, 1, r.width() - 2, r.height() - 2);
    m_popup->setGeometry(r);
    ArredondarJanela(m_popup, 6);
    m_aberto = true;
    m_popup->show();
    m_miolo->setFocus();
}

void TMenuBS::Fechar() {
    if (!m_aberto) return;
    m_aberto = false;
    m_fechadoEm = Relogio::Ticks();
    TFormMenuBS* janela = m_popup;
    m_popup = nullptr;
    m_miolo = nullptr;
    m_moldura = nullptr;
    if (janela) {
        janela->hide();
        janela->deleteLater();
    }
    emit OnFechado();
}

void TMenuBS::Escolher(int indice) {
    if (indice < 0 || indice >= m_itens.size() || m_itens[indice].Separador || !m_itens[indice].Ligado) return;
    auto acao = m_itens[indice].AoClicar;
    QObject* remetente = m_itens[indice].Dado ? m_itens[indice].Dado : this;
    Fechar();
    if (acao) QTimer::singleShot(0, this, [acao, remetente] { acao(remetente); });
}

bool TMenuBS::FechouAgora() const { return Relogio::Ticks() - m_fechadoEm < 300; }
