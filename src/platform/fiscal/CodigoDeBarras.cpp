/*
 * Draws linear barcodes as black rectangles on a QPainter, by two independent routes. One encodes
 * digit pairs as Code 128 set C from the table below, giving a list of alternating bar and space
 * widths that is then scaled to the area. The other has libzint, loaded at run time, encode the
 * text and repaints the rectangles it returns. Both report false before touching the painter when
 * there is nothing to draw, and neither paints a background or the side margins it reserves.
 */
#include "platform/fiscal/CodigoDeBarras.h"

#include "platform/base/BibliotecaSobDemanda.h"

#include <QPainter>

#include <memory>
#include <zint.h>

namespace CodigoDeBarras {
namespace {
// Widths of the 103 symbol values, then start A, B, C and stop (ISO/IEC 15417).
const char* const kPadroes[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
// kParada is also the last index of kPadroes; kMargem is the blank width kept on each side.
constexpr int kInicioC = 105, kParada = 106, kMargem = 10;

// No range check here: valor must lie in 0 to kParada.
void Acrescentar(std::vector<int>& larguras, int valor) {
    for (const char* c = kPadroes[valor]; *c; ++c) larguras.push_back(*c - '0');
}
}  // namespace

const char* PadraoCode128(int valor) {
    return valor >= 0 && valor <= kParada ? kPadroes[valor] : "";
}

// An empty, odd-length or non-digit input gives an empty vector, which Desenhar turns into false.
std::vector<int> Code128C(const QString& digitos) {
    if (digitos.isEmpty() || digitos.size() % 2 != 0) return {};
    for (QChar c : digitos)
        if (c < '0' || c > '9') return {};
    std::vector<int> r;
    Acrescentar(r, kInicioC);
    int soma = kInicioC;
    for (int i = 0; i < digitos.size(); i += 2) {
        const int valor = digitos.mid(i, 2).toInt();
        // Each pair is weighted by its position from 1, and the start value counts once. For
        // "1234": 105 + 12*1 + 34*2 = 185, and 185 % 103 = 82 is the check symbol.
        soma += valor * (i / 2 + 1);
        Acrescentar(r, valor);
    }
    Acrescentar(r, soma % 103);
    Acrescentar(r, kParada);
    return r;
}

bool Desenhar(QPainter& p, const QRectF& area, const QString& digitos) {
    const std::vector<int> larguras = Code128C(digitos);
    if (larguras.empty()) return false;
    // Each symbol is 11 modules wide and the stop 13, so "1234" takes 4*11 + 13 = 57, or 77 with
    // both margins.
    int modulos = 2 * kMargem;
    for (int l : larguras) modulos += l;
    const double modulo = area.width() / modulos;
    double x = area.left() + kMargem * modulo;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (size_t i = 0; i < larguras.size(); ++i) {
        const double w = larguras[i] * modulo;
        // Every symbol before the stop has six widths, so even indices stay bars across symbol
        // boundaries.
        if (i % 2 == 0) p.drawRect(QRectF(x, area.top(), w, area.height()));
        x += w;
    }
    p.restore();
    return true;
}

namespace {
// libzint, opened the first time a label's barcode is drawn.
struct TBibliotecaZint {
    decltype(&::ZBarcode_Create) Create;
    decltype(&::ZBarcode_Delete) Delete;
    decltype(&::ZBarcode_Encode_and_Buffer_Vector) Encode_and_Buffer_Vector;
};

// The static table is built once, on the first call from either caller, and later calls reuse it.
const TBibliotecaZint* BibliotecaZint(QString* motivo = nullptr) {
    static const TTabelaDaBiblioteca<TBibliotecaZint> aberta = TabelaDaBiblioteca<TBibliotecaZint>(
        "libzint.so.2.11", QString::fromUtf8("desenhar os códigos de barras das etiquetas"), QStringLiteral("libzint2.11"),
        [](TBibliotecaZint& f) {
            return std::vector{FuncaoDaBiblioteca("ZBarcode_Create", f.Create), FuncaoDaBiblioteca("ZBarcode_Delete", f.Delete),
                               FuncaoDaBiblioteca("ZBarcode_Encode_and_Buffer_Vector", f.Encode_and_Buffer_Vector)};
        });
    return aberta.Funcoes(motivo);
}
}  // namespace

QString MotivoSemSimbolo() {
    QString motivo;
    return BibliotecaZint(&motivo) ? QString() : motivo;
}

// Every failing check comes before p.save(), so a false return leaves the painter as it was.
bool DesenharSimbolo(QPainter& p, const QRectF& area, TSimbologia simbologia, const QString& dados, bool comTexto) {
    if (dados.isEmpty() || area.width() <= 0 || area.height() <= 0) return false;
    const TBibliotecaZint* zint = BibliotecaZint();
    if (!zint) return false;
    // The library's own Delete releases the symbol, with its vector, on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(zint->Create(), zint->Delete);
    if (!s) return false;
    s->symbology = simbologia == TSimbologia::EAN13 ? BARCODE_EANX
                   : simbologia == TSimbologia::Code39 ? BARCODE_CODE39
                                                       : BARCODE_CODE128;
    // Zint's own text is turned off because the caption is drawn with the painter below.
    s->show_hrt = 0;
    // The label symbologies carry plain ASCII only.
    for (QChar c : dados)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    const QByteArray bytes = dados.toLatin1();
    // Results below ZINT_ERROR are warnings, and the symbol is still drawn.
    if (zint->Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                          static_cast<int>(bytes.size()), 0) >= ZINT_ERROR ||
        !s->vector)
        return false;
    // The caption takes 30% of the height, capped at an eighth of the width: 30 for a 400 x 100
    // area, 20 for 160 x 100.
    const double altTexto = comTexto ? std::min(area.height() * 0.3, area.width() / 8.0) : 0.0;
    const double modulos = s->vector->width + 2.0 * kMargem;
    const double modulo = area.width() / modulos;
    const double altBarras = area.height() - altTexto;
    // The vertical scale is independent of the horizontal one, so bars fill the height left by the
    // caption; the floor of 1 avoids dividing by zero.
    const double escalaY = altBarras / std::max(1.0f, s->vector->height);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
        p.drawRect(QRectF(area.left() + (kMargem + r->x) * modulo, area.top() + r->y * escalaY, r->width * modulo,
                          r->height * escalaY));
    if (comTexto) {
        QFont f = p.font();
        // Qt needs a pixel size above zero, which a very small area would otherwise miss.
        f.setPixelSize(std::max(1, static_cast<int>(altTexto * 0.85)));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), area.top() + altBarras, area.width(), altTexto), Qt::AlignCenter, dados);
    }
    p.restore();
    return true;
}
}  // namespace CodigoDeBarras
