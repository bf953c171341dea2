#include "ui/kit/Campos.h"

#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <algorithm>

// ---- Rules -------------------------------------------------------------

QRect LugarDoSuspenso(QPoint superior, QPoint inferior, const QRect& area, int w, int h, int minimo) {
    const int direita = area.x() + area.width(), base = area.y() + area.height();
    int x = inferior.x();
    if (x + w > direita) x = direita - w;
    x = std::max(x, area.x());
    const int abaixo = base - inferior.y();
    const int acima = superior.y() - area.y();
    if (h > abaixo && acima > abaixo) {
        h = std::max(std::min(h, acima), minimo);
        return QRect(x, superior.y() - h, w, h);
    }
    h = std::max(std::min(h, abaixo), minimo);
    return QRect(x, inferior.y(), w, h);
}

QString SemAcentos(const QString& texto) {
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) r.append(c);
    return r.toCaseFolded();
}

int AplicarTeclaDeBusca(const QStringList& itens, TBuscaDigitada& busca, QChar c, bool apagar, int64_t agora) {
    if (agora - busca.tick >= PausaDaBusca) busca.texto.clear();
    busca.tick = agora;
    const QString candidato = apagar ? busca.texto.left(std::max<qsizetype>(0, busca.texto.size() - 1))
                                     : busca.texto + c;
    if (candidato.isEmpty()) {
        busca.texto.clear();
        return -1;
    }
    const QString chave = SemAcentos(candidato);
    for (int i = 0; i < itens.size(); ++i)
        if (SemAcentos(itens[i]).startsWith(chave)) {
            busca.texto = candidato;
            return i;
        }
    return -1;
}

QDate DataPelaTecla(const QDate& atual, bool vazio, int tecla, const QDate& hoje) {
    if (vazio) return hoje;
    switch (tecla) {
    case Qt::Key_Up: return atual.addDays(1);
    case Qt::Key_Down: return atual.addDays(-1);
    case Qt::Key_PageUp: return atual.addMonths(1);
    case Qt::Key_PageDown: return atual.addMonths(-1);
    default: return atual;
    }
}

TTextoDeData LerDataDigitada(const QString& texto, QDate& data) {
    QString t = texto;
    t.remove(QLatin1Char('_'));
    t = t.trimmed();
    // The mask keeps its separators: with no digit left the field was erased.
    if (!std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) return TTextoDeData::Vazio;
    if (t.size() < 10) return TTextoDeData::Descartar;
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return TTextoDeData::Descartar;
    data = d;
    return TTextoDeData::Data;
}

QDate DiaDaCelula(int mes, int ano, int j) {
    const QDate primeiro(ano, mes, 1);
    return primeiro.addDays(-(primeiro.dayOfWeek() % 7) + j);
}

int CelulaDoCalendario(QPoint p, int W) {
    const int x = p.x(), y = p.y();
    if (y >= 6 && y <= 40) {
        if (x >= 8 && x <= 39) return -2;
        if (x > W - 40 && x <= W - 8) return -3;
        return -1;
    }
    const int col = (x - 8) / 36, lin = (y - 70) / 30;
    if (x >= 8 && col <= 6 && y >= 70 && lin <= 5) return lin * 7 + col;
    return -1;
}

QString TituloDoMes(int mes, int ano) {
    QString nome = QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(mes, QLocale::LongFormat);
    if (!nome.isEmpty()) nome[0] = nome[0].toUpper();
    return nome + QLatin1Char(' ') + QString::number(ano);
}

namespace {
const QString MascaraData = QStringLiteral("00/00/9999;_");

QRect Face(const QWidget* w) { return w->rect().adjusted(4, 4, -4, -4); }

QRect AreaDeTrabalho(QPoint ponto) {
    QScreen* s = QGuiApplication::screenAt(ponto);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
}

QRect LugarParaCampo(const QWidget* campo, int w, int h, int minimo) {
    const QPoint sup = campo->mapToGlobal(QPoint(4, 2));
    const QPoint inf = campo->mapToGlobal(QPoint(4, campo->height() - 2));
    return LugarDoSuspenso(sup, inf, AreaDeTrabalho(inf), w, h, minimo);
}

void ColorirEdit(QWidget* edit, bool habilitado) {
    if (!edit) return;
    QPalette pal = edit->palette();
    const TCor fundo = habilitado ? clBranco : Neutro::CampoDesabilitado;
    const TCor texto = habilitado ? Neutro::TextoEscuro
                                  : MisturarCores(Neutro::TextoEscuro, Neutro::CampoDesabilitado, PesoDesabilitado);
    pal.setColor(QPalette::Base, QCor(fundo));
    pal.setColor(QPalette::Window, QCor(fundo));
    pal.setColor(QPalette::Text, QCor(texto));
    edit->setPalette(pal);
    edit->setAutoFillBackground(true);
}

void TirarBorda(QWidget* edit) {
    if (auto le = qobject_cast<QLineEdit*>(edit)) le->setFrame(false);
    if (auto fr = qobject_cast<QFrame*>(edit)) fr->setFrameShape(QFrame::NoFrame);
    ColorirEdit(edit, true);
}

bool EhEdit(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}
bool EhMemo(const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w); }

void PintarSeta(QPainter& p, const QRect& face, const QString& glifo, const QString& alt, int tamanho,
                bool habilitado) {
    const QRect r(face.right() - 31, face.top(), 24, face.height());
    p.setPen(QCor(habilitado ? Neutro::TextoApagado
                             : MisturarCores(Neutro::TextoApagado, Neutro::CampoDesabilitado, PesoDesabilitado)));
    p.setFont(TemFonteDeIcones() ? FonteDeIcones(tamanho) : FonteDoTexto(12));
    p.drawText(r, Qt::AlignCenter, GlifoOuAlternativa(glifo, alt));
}

// Rows of the drop-down: 30 high, #CFE2FF when selected.
class TDelegadoLista : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, 30}; }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const bool sel = o.state & QStyle::State_Selected;
        p->fillRect(o.rect, QCor(sel ? Neutro::LinhaRealcada : clBranco));
        p->setFont(FonteDoTexto(15));
        p->setPen(QCor(Neutro::TextoEscuro));
        const QRect r = o.rect.adjusted(12, 0, -4, 0);
        p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    p->fontMetrics().elidedText(i.data().toString(), Qt::ElideRight, r.width()));
    }
};
}

// ---- Field box ---------------------------------------------------------

TCaixaCampo::TCaixaCampo(QWidget* pai) : QWidget(pai) {
    resize(208, 42);
    setFocusPolicy(Qt::NoFocus);
    VisivelComoNoForm(this);
}

void TCaixaCampo::Hospedar(QWidget* filho) {
    if (m_filho) m_filho->removeEventFilter(this);
    m_filho = filho;
    if (filho) {
        filho->setParent(this);
        filho->installEventFilter(this);
        filho->show();
        ColorirFilho();
    }
    Arrumar();
}

void TCaixaCampo::PorAcessorio(QWidget* ctrl, int larg) {
    m_acessorio = ctrl;
    m_largAcess = larg;
    if (ctrl) {
        ctrl->setParent(this);
        ctrl->resize(larg, ctrl->height());
        ctrl->show();
    }
    Arrumar();
}

void TCaixaCampo::PorCorpoEm(int esq, int topo, int larg) { setGeometry(esq - 4, topo - 4, larg + 8, 42); }

void TCaixaCampo::AdotarFilhos() {
    if (m_filho) return;
    const auto filhos = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_acessorio)
        for (QWidget* w : filhos)
            if (qobject_cast<TBotaoIcone*>(w)) {
                PorAcessorio(w, 28);
                break;
            }
    for (QWidget* w : filhos)
        if (w != m_acessorio && EhEdit(w)) {
            TirarBorda(w);
            Hospedar(w);
            break;
        }
}

void TCaixaCampo::Arrumar() {
    const int larg = m_acessorio ? m_largAcess : 0;
    if (m_filho) {
        if (EhMemo(m_filho)) {
            m_filho->setGeometry(QRect(QPoint(12, 8), QPoint(width() - 13, height() - 9)));
        } else {
            const int h = m_filho->height();
            m_filho->setGeometry(16, 4 + (height() - 8 - h) / 2, std::max(0, width() - larg - 32), h);
        }
    }
    if (m_acessorio) {
        const int h = m_acessorio->height();
        m_acessorio->setGeometry(width() - larg - 10, 4 + (height() - 8 - h) / 2, larg, h);
    }
}

void TCaixaCampo::ColorirFilho() {
    ColorirEdit(m_filho, isEnabled() && (!m_filho || m_filho->isEnabled()));
}

void TCaixaCampo::resizeEvent(QResizeEvent*) { Arrumar(); }

void TCaixaCampo::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        ColorirFilho();
        update();
    }
    QWidget::changeEvent(e);
}

bool TCaixaCampo::eventFilter(QObject* o, QEvent* e) {
    if (o == m_filho) {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            m_comFoco = e->type() == QEvent::FocusIn;
            update();
        } else if (e->type() == QEvent::EnabledChange) {
            ColorirFilho();
            update();
        }
    }
    return QWidget::eventFilter(o, e);
}

void TCaixaCampo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TCor atras = CorAtrasDoPai(this, parentWidget() ? DeQColor(parentWidget()->palette().color(QPalette::Window))
                                                           : clBranco);
    p.fillRect(rect(), QCor(atras));
    const bool habilitado = isEnabled() && (!m_filho || m_filho->isEnabled());
    TCor borda = Neutro::TextoApagado;
    if (m_comFoco) {
        PintarHaloDeFoco(p, width(), height());
        borda = Neutro::Azul;
    }
    TCor face = clBranco;
    if (!habilitado) {
        face = Neutro::CampoDesabilitado;
        borda = MisturarCores(borda, atras, PesoDesabilitado);
    }
    PintarRetanguloArredondado(p, Face(this), 5, 1, 255, borda, face);
}

TCaixaCampo* EnvolverEmCaixa(QWidget* edit) {
    if (!edit || !EhEdit(edit) || !edit->parentWidget()) return nullptr;
    if (auto caixa = qobject_cast<TCaixaCampo*>(edit->parentWidget())) return caixa;
    QWidget* pai = edit->parentWidget();
    auto caixa = new TCaixaCampo(pai);
    caixa->setGeometry(edit->x() - 4, edit->y() - 4, edit->width() + 8, edit->height() + 8);
    TirarBorda(edit);
    if (!EhMemo(edit)) edit->move(edit->x(), edit->y() + 6);
    QWidget::setTabOrder(edit, caixa);
    caixa->Hospedar(edit);
    caixa->show();
    return caixa;
}

// ---- Common to the list and date fields --------------------------------

namespace {
// A field inside an option row sits on the row's face (highlighted rows are yellow).
TCor AtrasDoCampo(const QWidget* campo) {
    const QWidget* pai = campo->parentWidget();
    if (pai && pai->inherits("TOpcaoBS")) return DeQColor(pai->palette().color(QPalette::Window));
    return CorAtrasDoPai(campo, clBranco);
}
}

void PintarFaceDeCampo(QPainter& p, const QWidget* campo, bool realce, bool sobre) {
    const TCor atras = AtrasDoCampo(campo);
    p.fillRect(campo->rect(), QCor(atras));
    TCor borda = Neutro::TextoApagado, face = clBranco;
    if (realce) {
        PintarHaloDeFoco(p, campo->width(), campo->height());
        borda = Neutro::Azul;
    } else if (sobre) {
        borda = Neutro::TextoEscuro;
    }
    if (!campo->isEnabled()) {
        borda = MisturarCores(Neutro::TextoApagado, atras, PesoDesabilitado);
        face = Neutro::CampoDesabilitado;
    }
    PintarRetanguloArredondado(p, Face(campo), 5, 1, 255, borda, face);
}

TSuspensoCampo::TSuspensoCampo(QWidget* dono) : QWidget(dono, Qt::Popup | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TSuspensoCampo::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit Fechou();
}

// ---- Drop-down list field ----------------------------------------------

TCampoLista::TCampoLista(QWidget* pai) : QWidget(pai) {
    resize(240, 42);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
    setFont(FonteDoTexto(13));
    VisivelComoNoForm(this);
}

TCampoLista::~TCampoLista() { Fechar(); }

void TCampoLista::SetItens(const QStringList& itens) {
    m_itens = itens;
    update();
}

QString TCampoLista::Texto() const {
    return m_indice >= 0 && m_indice < m_itens.size() ? m_itens[m_indice] : QString();
}

void TCampoLista::SetItemIndex(int n) {
    if (n == m_indice) return;
    GuardarIndice(n);
}

void TCampoLista::GuardarIndice(int n) {
    m_indice = n;
    update();
    Trocou();
}

void TCampoLista::Trocou() { emit OnTrocar(); }

void TCampoLista::Abrir() {
    if (m_aberto || m_itens.isEmpty()) return;
    m_busca.texto.clear();
    m_popup = new TSuspensoCampo(this);
    m_moldura = new TPainelBS(m_popup);
    m_moldura->ComoCartao(clBranco);
    m_lista = new QListWidget(m_moldura);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setItemDelegate(new TDelegadoLista(m_lista));
    m_lista->setUniformItemSizes(true);
    m_lista->addItems(m_itens);
    m_lista->setCurrentRow(m_indice);
    m_lista->installEventFilter(this);
    m_lista->viewport()->installEventFilter(this);
    connect(m_lista, &QListWidget::itemClicked, this, [this] { Escolher(); });
    const int h = int(std::min<qsizetype>(m_itens.size(), m_maxLinhas)) * 30 + 14;
    const QRect r = LugarParaCampo(this, width() - 8, h, 44);
    m_popup->setGeometry(r);
    m_moldura->setGeometry(0, 0, r.width(), r.height());
    m_lista->setGeometry(2, 3, r.width() - 4, r.height() - 6);
    connect(m_popup, &TSuspensoCampo::Fechou, this, &TCampoLista::Fechar);
    m_aberto = true;
    update();
    m_popup->show();
    m_lista->setFocus();
}

void TCampoLista::Fechar() {
    if (!m_aberto) return;
    m_aberto = false;
    TSuspensoCampo* popup = m_popup;
    m_popup = nullptr;
    m_lista = nullptr;
    m_moldura = nullptr;
    if (popup) {
        popup->disconnect(this);
        popup->hide();
        popup->deleteLater();
    }
    update();
    emit OnFechado();
}

void TCampoLista::Escolher() {
    if (m_lista && m_lista->currentRow() >= 0) SetItemIndex(m_lista->currentRow());
    Fechar();
    if (m_focoSeguinte && m_focoSeguinte->isEnabled() && m_focoSeguinte->isVisible()) m_focoSeguinte->setFocus();
    else setFocus();
}

bool TCampoLista::eventFilter(QObject* o, QEvent* e) {
    if (m_lista && (o == m_lista || o == m_lista->viewport()) && e->type() == QEvent::KeyPress) {
        auto k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Escolher();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Fechar();
            setFocus();
            return true;
        }
        const bool apagar = k->key() == Qt::Key_Backspace;
        const QString t = k->text();
        if (apagar || (!t.isEmpty() && t[0].unicode() >= 32)) {
            const int i = AplicarTeclaDeBusca(m_itens, m_busca, apagar ? QChar() : t[0], apagar, Relogio::Ticks());
            if (i >= 0) m_lista->setCurrentRow(i);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TCampoLista::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    PintarFaceDeCampo(p, this, hasFocus() || m_aberto, m_sobre);
    const QRect face = Face(this);
    const QRect txt(face.left() + 12, face.top(), face.width() - 46, face.height());
    const bool valido = m_indice >= 0 && m_indice < m_itens.size();
    const TCor apagado = MisturarCores(Neutro::TextoEscuro, Neutro::CampoDesabilitado, PesoDesabilitado);
    if (!valido) {
        QFont f = font();
        f.setItalic(true);
        p.setFont(f);
        p.setPen(QCor(isEnabled() ? Neutro::TextoApagado : apagado));
        p.drawText(txt, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("selecione"));
    } else {
        p.setFont(font());
        p.setPen(QCor(isEnabled() ? Neutro::TextoEscuro : apagado));
        p.drawText(txt, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(m_itens[m_indice], Qt::ElideRight, txt.width()));
    }
    PintarSeta(p, face, QString(QChar(0xE70D)), QStringLiteral("v"), 11, isEnabled());
}

void TCampoLista::mousePressEvent(QMouseEvent*) {
    setFocus();
    if (m_aberto) Fechar();
    else Abrir();
    emit OnClick();
}

void TCampoLista::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_F4:
        if (m_aberto) Fechar();
        else Abrir();
        return;
    case Qt::Key_Up:
        if (m_indice > 0) SetItemIndex(m_indice - 1);
        return;
    case Qt::Key_Down:
        if (!m_aberto && m_indice < m_itens.size() - 1) SetItemIndex(m_indice + 1);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void TCampoLista::enterEvent(QEnterEvent*) { m_sobre = true; update(); }
void TCampoLista::leaveEvent(QEvent*) { m_sobre = false; update(); }
void TCampoLista::focusInEvent(QFocusEvent*) { update(); }
void TCampoLista::focusOutEvent(QFocusEvent*) { update(); }

// ---- Month calendar ----------------------------------------------------

TCalendarioMes::TCalendarioMes(QWidget* pai) : QWidget(pai) {
    resize(268, 258);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFont(FonteDoTexto(12));
    Preparar(Relogio::Agora().date());
}

void TCalendarioMes::Preparar(const QDate& data) {
    m_data = data;
    m_mes = data.month();
    m_ano = data.year();
    update();
}

void TCalendarioMes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int W = width();
    PintarRetanguloArredondado(p, rect().adjusted(0, 0, -1, -1), 5, 1, 255, Neutro::Linha, clBranco);
    const QRect ant(QPoint(8, 6), QPoint(40, 38)), prox(QPoint(W - 40, 6), QPoint(W - 8, 38));
    for (auto [r, id, g, alt] : {std::tuple{ant, -2, 0xE76B, "<"}, std::tuple{prox, -3, 0xE76C, ">"}}) {
        if (m_sobre == id) PintarRetanguloArredondado(p, r, 6, 1, 255, Neutro::Linha, Neutro::Rodape);
        p.setFont(TemFonteDeIcones() ? FonteDeIcones(13) : font());
        p.setPen(QCor(Neutro::TextoApagado));
        p.drawText(r, Qt::AlignCenter, GlifoOuAlternativa(QString(QChar(g)), QString::fromLatin1(alt)));
    }
    p.setFont(FonteDoTexto(13, true));
    p.setPen(QCor(Neutro::TextoEscuro));
    p.drawText(QRect(QPoint(40, 6), QPoint(W - 40, 38)), Qt::AlignCenter, TituloDoMes(m_mes, m_ano));
    p.setFont(FonteDoTexto(11));
    p.setPen(QCor(Neutro::TextoApagado));
    const char* letras[] = {"D", "S", "T", "Q", "Q", "S", "S"};
    for (int c = 0; c < 7; ++c) p.drawText(QRect(8 + c * 36, 48, 36, 22), Qt::AlignCenter, QString::fromLatin1(letras[c]));
    const QDate hoje = Relogio::Agora().date();
    for (int j = 0; j < 42; ++j) {
        const QDate d = DiaDaCelula(m_mes, m_ano, j);
        const QRect cel = QRect((j % 7) * 36 + 8, (j / 7) * 30 + 70, 36, 30).adjusted(2, 2, -2, -2);
        const bool escolhido = d == m_data;
        if (escolhido) PintarRetanguloArredondado(p, cel, 6, 1, 255, Neutro::FaixaTitulo, Neutro::FaixaTitulo);
        else if (m_sobre == j) PintarRetanguloArredondado(p, cel, 6, 1, 255, Neutro::Linha, Neutro::Rodape);
        else if (d == hoje) PintarRetanguloArredondado(p, cel, 6, 1, 255, Neutro::FaixaTitulo, clNenhuma);
        p.setFont(FonteDoTexto(12, escolhido));
        p.setPen(QCor(escolhido ? clBranco : d.month() == m_mes ? Neutro::TextoEscuro : 0xC8C8C8));
        p.drawText(cel, Qt::AlignCenter, QString::number(d.day()));
    }
}

void TCalendarioMes::mouseMoveEvent(QMouseEvent* e) {
    const int c = CelulaDoCalendario(e->position().toPoint(), width());
    if (c != m_sobre) {
        m_sobre = c;
        update();
    }
}

void TCalendarioMes::leaveEvent(QEvent*) {
    m_sobre = -1;
    update();
}

void TCalendarioMes::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int c = CelulaDoCalendario(e->position().toPoint(), width());
    if (c >= 0) {
        Preparar(DiaDaCelula(m_mes, m_ano, c));
        emit AoEscolher();
    } else if (c == -2 || c == -3) {
        const QDate m = QDate(m_ano, m_mes, 1).addMonths(c == -2 ? -1 : 1);
        m_mes = m.month();
        m_ano = m.year();
        update();
    }
}

// ---- Date field --------------------------------------------------------

TCampoData::TCampoData(QWidget* pai) : QWidget(pai) {
    resize(150, 42);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_Hover, true);
    setFont(FonteDoTexto(13));
    m_data = Relogio::Agora().date();
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setFont(FonteDoTexto(13));
    m_edit->setInputMask(MascaraData);
    ColorirEdit(m_edit, true);
    m_edit->installEventFilter(this);
    VisivelComoNoForm(this);
    MostrarValor();
}

TCampoData::~TCampoData() { Fechar(); }

void TCampoData::SetData(const QDate& d) {
    m_data = d;
    m_vazio = false;
    if (m_aberto && m_cal) m_cal->Preparar(d);
    MostrarValor();
    update();
}

void TCampoData::Limpar() {
    m_data = Relogio::Agora().date();
    m_vazio = true;
    MostrarValor();
    update();
}

void TCampoData::MostrarValor() {
    m_sincronizando = true;
    m_edit->setText(m_vazio ? QString() : m_data.toString(QStringLiteral("dd/MM/yyyy")));
    m_sincronizando = false;
}

void TCampoData::Confirmar() {
    if (m_sincronizando) return;
    QDate d;
    switch (LerDataDigitada(m_edit->displayText(), d)) {
    case TTextoDeData::Vazio:
        Limpar();
        emit OnTrocar();
        break;
    case TTextoDeData::Descartar:
        MostrarValor();
        break;
    case TTextoDeData::Data:
        SetData(d);
        emit OnTrocar();
        break;
    }
}

bool TCampoData::TeclaDeData(int tecla) {
    if (tecla != Qt::Key_Up && tecla != Qt::Key_Down && tecla != Qt::Key_PageUp && tecla != Qt::Key_PageDown)
        return false;
    SetData(DataPelaTecla(m_data, m_vazio, tecla, Relogio::Agora().date()));
    return true;
}

void TCampoData::Abrir() {
    if (m_aberto) return;
    m_popup = new TSuspensoCampo(this);
    m_cal = new TCalendarioMes(m_popup);
    m_cal->move(0, 0);
    m_popup->setGeometry(LugarParaCampo(this, m_cal->width(), m_cal->height(), m_cal->height()));
    m_cal->Preparar(m_vazio ? Relogio::Agora().date() : m_data);
    connect(m_cal, &TCalendarioMes::AoEscolher, this, [this] {
        const QDate d = m_cal->Data();
        Fechar();
        SetData(d);
        emit OnTrocar();
    });
    connect(m_popup, &TSuspensoCampo::Fechou, this, &TCampoData::Fechar);
    m_aberto = true;
    update();
    m_popup->show();
}

void TCampoData::Fechar() {
    if (!m_aberto) return;
    m_aberto = false;
    TSuspensoCampo* popup = m_popup;
    m_popup = nullptr;
    m_cal = nullptr;
    if (popup) {
        popup->disconnect(this);
        popup->hide();
        popup->deleteLater();
    }
    update();
}

void TCampoData::SetFocus() {
    if (m_edit->isEnabled() && m_edit->isVisible()) m_edit->setFocus();
    else setFocus();
}

bool TCampoData::eventFilter(QObject* o, QEvent* e) {
    if (o == m_edit) {
        if (e->type() == QEvent::KeyPress) {
            auto k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Confirmar();
                return true;
            }
            if (k->key() == Qt::Key_F4) {
                if (m_aberto) Fechar();
                else Abrir();
                return true;
            }
            if (TeclaDeData(k->key())) return true;
        } else if (e->type() == QEvent::FocusOut) {
            Confirmar();
            update();
        } else if (e->type() == QEvent::FocusIn) {
            update();
        }
    }
    return QWidget::eventFilter(o, e);
}

void TCampoData::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        if (m_aberto) Fechar();
        else Abrir();
        return;
    default:
        if (TeclaDeData(e->key())) {
            emit OnTrocar();
            return;
        }
        QWidget::keyPressEvent(e);
    }
}

void TCampoData::resizeEvent(QResizeEvent*) {
    const int h = m_edit->sizeHint().height();
    m_edit->setGeometry(14, (height() - h) / 2, std::max(0, width() - 52), h);
}

void TCampoData::mousePressEvent(QMouseEvent* e) {
    if (e->position().x() >= m_edit->geometry().right() && e->position().x() <= width() - 4) {
        if (m_aberto) Fechar();
        else Abrir();
    } else {
        m_edit->setFocus();
    }
    emit OnClick();
}

void TCampoData::enterEvent(QEnterEvent*) { m_sobre = true; update(); }
void TCampoData::leaveEvent(QEvent*) { m_sobre = false; update(); }

void TCampoData::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        ColorirEdit(m_edit, isEnabled());
        update();
    }
    QWidget::changeEvent(e);
}

void TCampoData::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarFaceDeCampo(p, this, m_edit->hasFocus() || m_aberto, m_sobre);
    PintarSeta(p, Face(this), QString(QChar(0xE787)), QStringLiteral("#"), 15, isEnabled());
}
