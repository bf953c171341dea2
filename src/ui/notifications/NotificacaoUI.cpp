#include "ui/notifications/NotificacaoUI.h"

#include "core/log/Log.h"
#include "ui/notifications/AcaoDoMenu.h"
#include "ui/notifications/CentralNotificacoesUI.h"
#include "ui/notifications/Toasts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {
const QString kArea = QStringLiteral("Notificacoes");
constexpr TCor kCinza = 0x6C757D;
constexpr TCor kSobre = 0xE2E3E5;

QPointer<TSinoNotificacoes> g_sino;
QPointer<QWidget> g_dono;
QPointer<TFormCentralNotif> g_central;
QPointer<TTickerToasts> g_ticker;

void Proteger(const QString& evento, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogErro(kArea, evento, QString::fromUtf8(e.what()));
    }
}

// Keeps the bell at the right end of its home as the home is laid out and
// resized (placed once, it would sit over the first header shortcut).
class TSinoNaDireita : public QObject {
public:
    TSinoNaDireita(TSinoNotificacoes* sino, QWidget* casa) : QObject(sino), m_sino(sino), m_casa(casa) {
        setObjectName(QStringLiteral("sinoNaDireita"));
        casa->installEventFilter(this);
        Mover();
    }
    ~TSinoNaDireita() override {
        if (m_casa) m_casa->removeEventFilter(this);
    }
    void Mover() {
        if (m_casa) m_sino->move(m_casa->width() - 62, (m_casa->height() - m_sino->height()) / 2);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_casa && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) Mover();
        return false;
    }

private:
    TSinoNotificacoes* m_sino;
    QPointer<QWidget> m_casa;
};

void Posicionar(TSinoNotificacoes* sino, QWidget* casa) {
    delete sino->findChild<QObject*>(QStringLiteral("sinoNaDireita"), Qt::FindDirectChildrenOnly);
    sino->setParent(casa);
    new TSinoNaDireita(sino, casa);
    sino->show();
}
}

const TVisualNivel& VisualDoNivel(TNivelNotificacao n) {
    static const TVisualNivel v[] = {
        {0x198754, 0xD1E7DD, QString(QChar(0xEC61)), "v"},
        {0x0B7CA8, 0xCFF4FC, QString(QChar(0xE946)), "i"},
        {0xB98900, 0xFFF3CD, QString(QChar(0xE814)), "!"},
        {0xDC3545, 0xF8D7DA, QString(QChar(0xEA39)), "!"},
    };
    return v[static_cast<int>(n)];
}

QDateTime ExpiracaoDoToast(const TNotificacao& n, const QDateTime& criado) {
    if (n.Fixa || n.Nivel == TNivelNotificacao::nvCritico) return {};
    return criado.addSecs(n.Nivel == TNivelNotificacao::nvAviso ? 22 : 14);
}

QDateTime ExpiracaoAposMouse(const QDateTime& agora) { return agora.addMSecs(6000); }

int Aproximar(int atual, int alvo) {
    const int d = alvo - atual;
    if (std::abs(d) <= 2) return alvo;
    return atual + (d > 0 ? 1 : -1) + static_cast<int>(std::lround(d * 0.28));
}

QList<int> ToposDaPilha(int topo, const QList<int>& alturas) {
    QList<int> r;
    for (int a : alturas) {
        r.append(topo);
        topo += a + 10;
    }
    return r;
}

int ToastsNaFila(int total) { return std::min(total, kMaxToasts); }

TSeloDoSino SeloDoSino(int naoLidas, int largura, const std::function<int(const QString&)>& medir) {
    TSeloDoSino s;
    if (naoLidas <= 0) return s;
    s.texto = TCentralNotificacoes::TextoDoContador(naoLidas);
    const int tw = medir(s.texto);
    const int w = tw < 6 ? 16 : tw + 10;
    if (w > 17) {
        s.pilula = true;
        s.ret = QRect(QPoint(largura - 2 * (w / 2) - 8, 4), QPoint(largura - 8, 20));
    } else {
        const int direita = largura - w / 2;
        s.ret = QRect(direita - 16, 4, 16, 16);
    }
    return s;
}

// ---- Bell --------------------------------------------------------------

TSinoNotificacoes::TSinoNotificacoes(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("sino"));
    setFixedSize(46, 46);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Notificações do sistema"));
    setAttribute(Qt::WA_Hover);
}

void TSinoNotificacoes::Pulsar() {
    ++FPulso;
    update();
}

void TSinoNotificacoes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QCor(CorAtrasDoPai(this, clBranco)));
    if (FSobre) PintarCirculo(p, rect().adjusted(4, 4, -4, -4), kSobre, 255);
    const TCentralNotificacoes& c = TCentralNotificacoes::Instancia();
    const TCor cor = c.Total() == 0 ? kCinza : VisualDoNivel(c.NivelMaximo()).principal;
    p.setPen(QCor(cor));
    if (TemFonteDeIcones()) {
        p.setFont(FonteDeIcones(20));
        p.drawText(rect(), Qt::AlignCenter, QString(QChar(0xE7E7)));
    } else {
        p.setFont(FonteDoTexto(18, true));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("N"));
    }
    const QFont fonte = FonteDoTexto(10, true);
    const QFontMetrics fm(fonte);
    const TSeloDoSino selo =
        SeloDoSino(c.TotalNaoLidas(), width(), [&](const QString& t) { return fm.horizontalAdvance(t); });
    if (selo.texto.isEmpty()) return;
    if (selo.pilula) PintarRetanguloArredondado(p, selo.ret, 8, 0, 255, clNenhuma, cor);
    else PintarCirculo(p, selo.ret, cor, 255);
    p.setFont(fonte);
    p.setPen(QCor(CorDeTextoSobre(cor)));
    p.drawText(selo.ret, Qt::AlignCenter, selo.texto);
}

void TSinoNotificacoes::enterEvent(QEnterEvent*) {
    FSobre = true;
    update();
}

void TSinoNotificacoes::leaveEvent(QEvent*) {
    FSobre = false;
    update();
}

void TSinoNotificacoes::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// ---- Facade ------------------------------------------------------------

void TNotificacaoUI::Instalar(QWidget* aDono, QWidget* aBarra) {
    Proteger(QStringLiteral("instalar ui"), [&] {
        if (g_sino || !aBarra) return;
        g_dono = aDono;
        g_sino = new TSinoNotificacoes(aBarra);
        Posicionar(g_sino, aBarra);
        QObject::connect(g_sino, &TSinoNotificacoes::clicked, [] { AbrirCentral(); });
        g_ticker = new TTickerToasts(aDono, [](TCardNotificacao*, const TNotificacao& n) {
            Proteger(QStringLiteral("acao"), [&] { AgirNaNotificacao(n, g_dono); });
        });
        g_ticker->AoMudar = [] { Repintar(); };
        LogInfo(kArea, QStringLiteral("ui instalada"), QStringLiteral("sino na barra"));
    });
}

void TNotificacaoUI::MoverPara(QWidget* aNovaCasa) {
    if (!g_sino || !aNovaCasa) return;
    Proteger(QStringLiteral("mover o sino de casa"), [&] { Posicionar(g_sino, aNovaCasa); });
}

void TNotificacaoUI::ApresentarDepois(const TLeiturasNotificacoes* lidas) {
    if (!g_sino) return;
    Proteger(QStringLiteral("apresentar depois"), [lidas] {
        TCentralNotificacoes::Instancia().Avaliar(lidas);
        Repintar();
        g_ticker->EntrarDepois();
    });
}

void TNotificacaoUI::Apresentar() {
    if (!g_sino) return;
    Proteger(QStringLiteral("apresentar"), [] {
        TCentralNotificacoes::Instancia().Avaliar();
        Repintar();
        g_ticker->Entrar();
    });
}

void TNotificacaoUI::Destacar(const QString& aId) {
    if (!g_sino) return;
    Proteger("destacar " + aId, [&] { g_ticker->Destacar(aId); });
}

void TNotificacaoUI::AbrirCentral() {
    if (!g_sino) return;
    Proteger(QStringLiteral("abrir central"), [] {
        if (!g_central) {
            g_central = new TFormCentralNotif(g_dono, [](const TNotificacao& n) { AgirNaNotificacao(n, g_dono); });
            g_central->AoMudar = [] { Repintar(); };
        }
        if (g_central->isVisible()) {
            g_central->hide();
            return;
        }
        g_central->Recarregar();
        g_central->PosicionarSob(g_sino);
        g_central->show();
        Repintar();
    });
}

void TNotificacaoUI::Reavaliar() {
    Proteger(QStringLiteral("reavaliar"), [] { TCentralNotificacoes::Instancia().Avaliar(); });
}

void TNotificacaoUI::Repintar() {
    if (g_sino) g_sino->Pulsar();
}

void TNotificacaoUI::Encerrar() {
    delete g_ticker.data();
    delete g_central.data();
    delete g_sino.data();
    g_dono = nullptr;
}

bool TNotificacaoUI::Instalada() { return !g_sino.isNull(); }
TSinoNotificacoes* TNotificacaoUI::Sino() { return g_sino.data(); }
QWidget* TNotificacaoUI::Central() { return g_central.data(); }
TTickerToasts* TNotificacaoUI::Ticker() { return g_ticker.data(); }
