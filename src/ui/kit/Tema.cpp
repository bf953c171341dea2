#include "ui/kit/Tema.h"

#include "core/log/Log.h"
#include "core/log/Rastro.h"
#include "ui/kit/Painel.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
const std::array<TInfoCorBS, QuantidadeDeCoresBS> g_paleta = {{
    {"(nenhuma)", clNenhuma, "sem cor própria: vale o Estilo, a tabela das ações ou a função"},
    {"primary", 0x0D6EFD, "ação principal: cria, começa, finaliza"},
    {"secondary", 0x6C757D, "sai da tela; acessório"},
    {"success", 0x198754, "grava, confirma, recebe"},
    {"info", 0x0DCAF0, "mostra, consulta, envia, imprime (texto escuro)"},
    {"warning", 0xFFC107, "altera ou desfaz (texto escuro)"},
    {"danger", 0xDC3545, "apaga, queima numeração, tira de uso"},
    {"light", 0xF8F9FA, "superfície clara (texto escuro)"},
    {"dark", 0x212529, "texto e chrome escuro"},
    {"orange", 0xC84E10, "laranja queimado: acento quente que não é perigo"},
    {"amber", 0xA56710, "ocre: neutro quente, combina com navy e graphite"},
    {"olive", 0x5F7F0F, "musgo: verde terroso, 31 graus do success"},
    {"teal", 0x12827D, "azul-esverdeado: a cor calma de dados"},
    {"sky", 0x127CAF, "o azul claro clássico dos kits de páginas administrativas"},
    {"indigo", 0x6F60EA, "azul-violeta: cara de marca, 31 graus do primary"},
    {"violet", 0x9553DB, "roxo"},
    {"fuchsia", 0xB347BE, "magenta: ênfase, com parcimônia"},
    {"pink", 0xCD388D, "rosa profundo: o maroon do v3 redesenhado"},
    {"navy", 0x1D2D4C, "azul-marinho de sidebar: profundo e frio, não é preto"},
    {"steel", 0x3A4860, "cinza-azulado escuro: o tom de sidebar dos kits admin"},
    {"slate", 0x566577, "neutro médio: cinza-azulado para cabeçalhos e cartões"},
    {"graphite", 0x32363C, "cinza frio quase preto, para sidebars discretas"},
    {"midnight", 0x1E1D2D, "quase preto com toque violeta: chrome totalmente escuro"},
}};

const std::array<TCor, 12> g_estilos = {0x6C757D, 0x0D6EFD, 0xDC3545, 0x198754, 0xB98900, 0x0B7CA8,
                                        0x6C757D, 0xFFC107, 0x0DCAF0, 0x9553DB, 0x12827D, 0xC84E10};

int Canal(TCor c, int deslocamento) { return int((c >> deslocamento) & 0xFF); }
TCor Montar(int r, int g, int b) {
    auto f = [](int v) { return TCor(std::clamp(v, 0, 255)); };
    return (f(r) << 16) | (f(g) << 8) | f(b);
}

QPointer<QWidget> g_formPrincipal;

double Linearizar(int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}

TAoRegistrarTema AoRegistrarTema;
TAoFalharTema AoFalharTema;

const TInfoCorBS& InfoDaCor(TCorBS c) { return g_paleta[std::clamp(int(c), 0, QuantidadeDeCoresBS - 1)]; }
TCor CorDaPaleta(TCorBS c) { return InfoDaCor(c).cor; }
TCor CorDoEstilo(TEstiloBotao e) { return g_estilos[std::clamp(int(e), 0, 11)]; }
TCor CorSuaveDoEstilo(TEstiloBotao e) { return AjustarTomDaCor(CorDoEstilo(e), -68); }

TCor AjustarTomDaCor(TCor cor, int p) {
    if (cor == clNenhuma) return cor;
    auto ajustar = [p](int c) { return p >= 0 ? c - c * p / 100 : c + (255 - c) * (-p) / 100; };
    return Montar(ajustar(Canal(cor, 16)), ajustar(Canal(cor, 8)), ajustar(Canal(cor, 0)));
}

TCor MisturarCores(TCor cor, TCor fundo, int peso) {
    auto m = [&](int d) { return ((100 - peso) * Canal(fundo, d) + peso * Canal(cor, d)) / 100; };
    return Montar(m(16), m(8), m(0));
}

double LuminanciaRelativa(TCor cor) {
    return 0.2126 * Linearizar(Canal(cor, 16)) + 0.7152 * Linearizar(Canal(cor, 8)) +
           0.0722 * Linearizar(Canal(cor, 0));
}

TCor CorDeTextoSobre(TCor fundo) { return LuminanciaRelativa(fundo) > 0.45 ? Neutro::TextoEscuro : clBranco; }

TCor CorDeContraste(TCor fundo) {
    return 1.05 / (LuminanciaRelativa(fundo) + 0.05) >= 4.5 ? clBranco : Neutro::TextoEscuro;
}

int MatizDaCor(TCor cor) {
    const int r = Canal(cor, 16), g = Canal(cor, 8), b = Canal(cor, 0);
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double d = mx - mn;
    if (d == 0) return 0;
    double h;
    if (mx == r) h = 60.0 * std::fmod((g - b) / d, 6.0);
    else if (mx == g) h = 60.0 * ((b - r) / d + 2.0);
    else h = 60.0 * ((r - g) / d + 4.0);
    int v = int(std::lround(h)) % 360;
    return v < 0 ? v + 360 : v;
}

int DistanciaDeMatiz(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

QColor QCor(TCor cor, int alfa) {
    return QColor(Canal(cor, 16), Canal(cor, 8), Canal(cor, 0), alfa);
}

TCor DeQColor(const QColor& c) { return Montar(c.red(), c.green(), c.blue()); }

QString CorEmTexto(TCor cor) {
    if (cor == clNenhuma) return QStringLiteral("(nenhuma)");
    return QStringLiteral("#%1").arg(cor, 6, 16, QLatin1Char('0')).toUpper();
}

// The kit's typefaces are not on this platform; DejaVu (fonts-dejavu-core) takes their place.
QString FamiliaDoTexto() { return QStringLiteral("DejaVu Sans"); }
QString FamiliaMonoespacada() { return QStringLiteral("DejaVu Sans Mono"); }

QFont FonteDoTexto(int pixels, bool negrito, bool italico) {
    QFont f(FamiliaDoTexto());
    f.setPixelSize(std::max(1, pixels));
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

QFont FonteDoTextoEmPontos(double pontos, bool negrito) {
    QFont f(FamiliaDoTexto());
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The Windows icon font the screens were drawn with does not exist here: the
// program bundles its own (resource ERPICONES, built by scripts/gerar-icones.py)
// with a glyph of the same meaning at each code point the screens draw.
QString CarregarIconesERP() {
    static const QString familia = [] {
        Q_INIT_RESOURCE(icones);
        QFile f(QStringLiteral(":/ERPICONES"));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const int id = QFontDatabase::addApplicationFontFromData(f.readAll());
        if (id < 0) {
            LogErro(QStringLiteral("Icones"), QStringLiteral("fonte de icones"), QStringLiteral("o recurso ERPICONES nao carregou"));
            return QString();
        }
        const QStringList familias = QFontDatabase::applicationFontFamilies(id);
        return familias.contains(QStringLiteral("RED Uviriv")) ? QStringLiteral("RED Uviriv") : QString();
    }();
    return familia;
}

QFont FonteDeIcones(int pixels) {
    QFont f(CarregarIconesERP());
    f.setPixelSize(std::max(1, pixels));
    // A code point the font lacks must not borrow a letter from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

bool TemFonteDeIcones() { return !CarregarIconesERP().isEmpty(); }

bool TemGlifo(const QString& glifo) {
    if (!TemFonteDeIcones() || glifo.isEmpty()) return false;
    const QFontMetrics m(FonteDeIcones(16));
    for (const uint c : glifo.toUcs4())
        if (!m.inFontUcs4(c)) return false;
    return true;
}

QFont FonteDoGlifo(const QString& glifo, int pixels) {
    return TemGlifo(glifo) ? FonteDeIcones(pixels) : FonteDoTexto(pixels, true);
}

QString GlifoOuAlternativa(const QString& glifo, const QString& alternativa) {
    return TemGlifo(glifo) ? glifo : alternativa;
}

int EscreverCentralizado(QPainter& p, const QString& texto, const QRect& r) {
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texto);
    return p.fontMetrics().horizontalAdvance(texto);
}

int AlturaDoTexto(const QFont& fonte, const QString& texto, int largura) {
    if (texto.isEmpty()) return 0;
    const QFontMetrics fm(fonte);
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, largura), 100000), Qt::TextWordWrap, texto);
    return r.height() + fm.boundingRect(QStringLiteral("Wg")).height() / 2;
}

namespace {
QPainterPath CaminhoComCantos(const QRectF& r, double raio, bool esq, bool dir) {
    QPainterPath c;
    const double d = raio * 2;
    c.moveTo(r.left() + (esq ? raio : 0), r.top());
    if (dir) {
        c.lineTo(r.right() - raio, r.top());
        c.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        c.lineTo(r.right(), r.bottom() - raio);
        c.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        c.lineTo(r.right(), r.top());
        c.lineTo(r.right(), r.bottom());
    }
    if (esq) {
        c.lineTo(r.left() + raio, r.bottom());
        c.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
        c.lineTo(r.left(), r.top() + raio);
        c.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        c.lineTo(r.left(), r.bottom());
        c.lineTo(r.left(), r.top());
    }
    c.closeSubpath();
    return c;
}

void PintarCaminho(QPainter& p, const QPainterPath& c, double espessura, int alfa, TCor borda, TCor fundo) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (fundo != clNenhuma) p.fillPath(c, QCor(fundo, alfa));
    if (borda != clNenhuma && espessura > 0) {
        p.setPen(QPen(QCor(borda), espessura));
        p.setBrush(Qt::NoBrush);
        p.drawPath(c);
    }
    p.restore();
}

// The outline runs inside the rectangle; a pen centred on it stays inside.
QRectF Contorno(const QRect& r, double espessura) {
    const double m = std::max(espessura / 2.0, 0.5);
    return QRectF(r).adjusted(m, m, -m, -m);
}
}

void PintarRetanguloArredondado(QPainter& p, const QRect& r, int raio, double espessura, int alfa,
                                TCor borda, TCor preenchimento) {
    if (r.isEmpty()) return;
    const QRectF c = Contorno(r, borda == clNenhuma ? 0 : espessura);
    const double rr = std::min<double>(raio, std::min(c.width(), c.height()) / 2);
    PintarCaminho(p, CaminhoComCantos(c, std::max(0.0, rr), rr > 0, rr > 0), espessura, alfa, borda,
                  preenchimento);
}

void PintarRetanguloComCantos(QPainter& p, const QRect& r, int raio, double espessura, bool cantosEsquerdos,
                              bool cantosDireitos, TCor borda, TCor preenchimento) {
    if (r.isEmpty()) return;
    const QRectF c = Contorno(r, borda == clNenhuma ? 0 : espessura);
    const double rr = std::max(0.0, std::min<double>(raio, std::min(c.width(), c.height()) / 2));
    PintarCaminho(p, CaminhoComCantos(c, rr, cantosEsquerdos && rr > 0, cantosDireitos && rr > 0), espessura,
                  255, borda, preenchimento);
}

void PintarCirculo(QPainter& p, const QRect& r, TCor cor, int alfa) {
    if (cor == clNenhuma || r.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QCor(cor, alfa));
    p.drawEllipse(QRectF(r));
    p.restore();
}

void PintarHaloDeFoco(QPainter& p, int largura, int altura) {
    PintarRetanguloArredondado(p, QRect(QPoint(1, 1), QPoint(largura - 2, altura - 2)), 8, 3, 255,
                               Neutro::HaloDeFoco, clNenhuma);
}

void ArredondarJanela(QWidget* form, int raio) {
    // Platforms that draw no windows (offscreen, minimal) have no window regions.
    static const bool semRegioes = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                                   QGuiApplication::platformName() == QLatin1String("minimal");
    if (!form || semRegioes) return;
    if (raio == 0) {
        form->clearMask();
        return;
    }
    const int r = raio < 0 ? 10 : raio;
    QPainterPath c;
    c.addRoundedRect(QRectF(0, 0, form->width() + 1, form->height() + 1), r / 2.0, r / 2.0);
    form->setMask(QRegion(c.toFillPolygon().toPolygon()));
}

void InstalarBarraDeTituloEscura() {}
void RemoverBarraDeTituloEscura() {}

void VisivelComoNoForm(QWidget* controle) {
    if (controle && controle->parentWidget() && controle->parentWidget()->isVisible()) controle->setVisible(true);
}

TCor CorAtrasDoPai(const QWidget* controle, TCor padrao) {
    if (!controle || !controle->parentWidget()) return padrao;
    const QWidget* pai = controle->parentWidget();
    if (auto painel = qobject_cast<const TPainelBS*>(pai)) return painel->CorFundo();
    if (pai->inherits("TGrupoOpcoesBS")) return CorAtrasDoPai(pai, padrao);
    if (pai->inherits("TColunasBS") && pai->parentWidget())
        return CorAtrasDoPai(pai, DeQColor(pai->parentWidget()->palette().color(QPalette::Window)));
    return padrao;
}

void DefinirFormPrincipal(QWidget* form) { g_formPrincipal = form; }
QWidget* FormPrincipal() { return g_formPrincipal.data(); }

QWidget* FormAtivoOuPrincipal() {
    QWidget* w = QApplication::activeWindow();
    if (!w) w = g_formPrincipal.data();
    return w ? w->window() : nullptr;
}

void RegistrarTema(int nivel, const QString& area, const QString& evento, const QString& texto) {
    if (!AoRegistrarTema) return;
    try {
        AoRegistrarTema(nivel, area, evento, texto);
    } catch (...) {
    }
}

void RegistrarFalhaTema(const QString& contexto, const std::exception& e) {
    if (!AoFalharTema) return;
    try {
        AoFalharTema(contexto, e);
    } catch (...) {
    }
}

void LigarTemaAoLog() {
    AoRegistrarTema = [](int nivel, const QString& area, const QString& evento, const QString& texto) {
        if (nivel == 1) LogAviso(area, evento, texto);
        else if (nivel == 2) LogErro(area, evento, texto);
        else LogInfo(area, evento, texto);
    };
    AoFalharTema = [](const QString& contexto, const std::exception& e) { RastrearExcecao(contexto, e); };
    // Traces name the active form and the focused control.
    DefinirFonteContextoTela([] {
        TContextoTela c;
        if (QWidget* w = QApplication::activeWindow()) c.form = QString::fromLatin1(w->metaObject()->className());
        if (QWidget* f = QApplication::focusWidget()) {
            c.campo = f->objectName();
            c.classeCampo = QString::fromLatin1(f->metaObject()->className());
        }
        return c;
    });
}
