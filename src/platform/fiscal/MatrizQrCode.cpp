/*
 * Turns text into the grid of a QR code with libqrencode, reached through a table of functions
 * loaded once and then shared, so that a missing library yields a reason or an unfilled matrix.
 */
#include "platform/fiscal/MatrizQrCode.h"

#include "platform/base/BibliotecaSobDemanda.h"

#include <qrencode.h>

namespace {
struct TBibliotecaQrencode {
    decltype(&::QRcode_encodeString) encodeString;
    decltype(&::QRcode_free) free;
};

const TBibliotecaQrencode* BibliotecaQrencode(QString* motivo = nullptr) {
    static const TTabelaDaBiblioteca<TBibliotecaQrencode> aberta = TabelaDaBiblioteca<TBibliotecaQrencode>(
        "libqrencode.so.4", QString::fromUtf8("desenhar os QR codes"), QStringLiteral("libqrencode4"), [](TBibliotecaQrencode& f) {
            return std::vector{FuncaoDaBiblioteca("QRcode_encodeString", f.encodeString), FuncaoDaBiblioteca("QRcode_free", f.free)};
        });
    return aberta.Funcoes(motivo);
}
}  // namespace

QString MotivoSemQrCode() {
    QString motivo;
    return BibliotecaQrencode(&motivo) ? QString() : motivo;
}

TMatrizQrCode MatrizQrCode(const QByteArray& texto, TNivelQrCode nivel) {
    TMatrizQrCode m;
    const TBibliotecaQrencode* qrencode = BibliotecaQrencode();
    if (!qrencode) return m;
    // Version 0 lets the library pick the smallest symbol that fits. The text ends at its first
    // zero byte.
    QRcode* q = qrencode->encodeString(texto.constData(), 0, nivel == TNivelQrCode::L ? QR_ECLEVEL_L : QR_ECLEVEL_M,
                                       QR_MODE_8, 1);
    if (!q) return m;
    m.lado = q->width;
    m.escuros.resize(static_cast<size_t>(q->width) * q->width);
    // Rows follow one another, so column x of row y is at y * lado + x. Bit 0 marks a dark module.
    for (size_t i = 0; i < m.escuros.size(); ++i) m.escuros[i] = (q->data[i] & 1) != 0;
    qrencode->free(q);
    return m;
}
