/*
 * Draws one boleto as a PDF in the layout its data asks for. DesenharBoletoPdf checks the layout,
 * opens the page, and hands the painter to DesenharLayout, which stacks blocks down the sheet:
 * receipts, invoice, cut lines and the compensation slip. Blocks work in millimetres relative to a
 * TArea and are built mostly from Celula; several return their height so that the next one can be
 * placed below. The painter is the shared state: its font stays as the last Fonte call left it, so
 * each block sets the font it needs before drawing text.
 */
#include "platform/fiscal/boleto/FichaBoleto.h"

#include "platform/fiscal/MatrizQrCode.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace boleto {

namespace {
// Millimetres to the writer's units (the writer runs at 300 dpi).
constexpr double kPorMm = 300.0 / 25.4;
// Truncates to whole device units, so 10 mm (118.11) becomes 118. That is fine for frames and
// text, but the bar code and QR code use unrounded rectangles instead, as their elements are only
// a few units wide.
int Mm(double mm) { return static_cast<int>(mm * kPorMm); }
// The compensation slip's own width and height at full size.
constexpr double kLarguraFicha = 190, kAlturaFicha = 98;

// Uses the Brazilian locale whatever the machine's own is, so 1234.5 prints as "1.234,50".
QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2); }
// An invalid date gives an empty text, so its cell is printed blank.
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Where a block is drawn: its top left corner on the page and how much of
// its full width it takes (the booklet's slip is narrower than the sheet's).
struct TArea {
    // The scale applies to horizontal measures only. Heights and vertical offsets stay in full
    // millimetres, which is why a narrower slip is as tall as a full one.
    double x = 10, y = 10, escala = 1;
};

// Sets weight as well as size: leaving out the last argument turns bold off, so a heading's weight
// does not leak into the text drawn after it.
void Fonte(QPainter& p, double pontos, bool negrito = false) {
    QFont f = p.font();
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    p.setFont(f);
}

// One labelled cell of a block, at the block's coordinates.
void Celula(QPainter& p, const TArea& a, double x, double y, double l, double alt, const QString& rotulo, const QString& valor,
            bool direita = false) {
    // Offset and width shrink by the same factor, so neighbouring cells still touch. On the
    // booklet's slip (left edge 60, scale 140/190) the cell at 150 with width 40 starts at about
    // 170.5 mm and ends at 200.
    const double cx = a.x + x * a.escala, cy = a.y + y, cl = l * a.escala;
    p.drawRect(QRect(Mm(cx), Mm(cy), Mm(cl), Mm(alt)));
    Fonte(p, 5.5);
    p.drawText(QRect(Mm(cx + 1), Mm(cy + 0.5), Mm(cl - 2), Mm(3)), Qt::AlignLeft | Qt::AlignTop, rotulo);
    Fonte(p, 8);
    // The value starts 3 mm down, below the label's strip, and wraps within what remains of the
    // height. A 9 mm cell leaves it 5.5 mm, so longer texts need a taller cell.
    p.drawText(QRect(Mm(cx + 1), Mm(cy + 3), Mm(cl - 2), Mm(alt - 3.5)),
               (direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextWordWrap, valor);
}

QString CodigoDoBanco(int banco) {
    const QString b = QString::number(banco).rightJustified(3, QLatin1Char('0'));
    // Three digits use only the weights 2, 3 and 4. Here 10 and 11 become 0, not 1 as in the bar
    // code's general digit; bank 237 gives "237-2".
    return b + QStringLiteral("-") + QString::number(Modulo11(b, 9, 0));
}

// The bank's name and number with a title at the right, over a rule.
void Cabecalho(QPainter& p, const TFichaBoleto& b, const TArea& a, const QString& direita) {
    // Name, number and right-hand title take 50, 20 and 120 of the 190 mm, each scaled, so
    // together they fill the slip's width at either size.
    const double e = a.escala;
    Fonte(p, e < 1 ? 9 : 11, true);
    p.drawText(QRect(Mm(a.x), Mm(a.y), Mm(50 * e), Mm(8)), Qt::AlignLeft | Qt::AlignVCenter, b.NomeBanco);
    p.drawText(QRect(Mm(a.x + 50 * e), Mm(a.y), Mm(20 * e), Mm(8)), Qt::AlignCenter, CodigoDoBanco(b.Banco));
    Fonte(p, e < 1 ? 7.5 : (direita.size() > 40 ? 10 : 9), true);
    p.drawText(QRect(Mm(a.x + 70 * e), Mm(a.y), Mm(120 * e), Mm(8)), Qt::AlignRight | Qt::AlignVCenter, direita);
    Fonte(p, 8);
    p.drawLine(Mm(a.x), Mm(a.y + 8), Mm(a.x + kLarguraFicha * e), Mm(a.y + 8));
}

// Where a slip is cut from the next one.
void LinhaDeCorte(QPainter& p, double x1, double y1, double x2, double y2, const QString& aviso = QString()) {
    // Saving and restoring keeps the dashes on this line alone; without it the cell frames drawn
    // later would be dashed too.
    p.save();
    QPen pen = p.pen();
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(Mm(x1), Mm(y1), Mm(x2), Mm(y2));
    p.restore();
    if (aviso.isEmpty()) return;
    Fonte(p, 6);
    // The notice takes the 60 mm ending at x2, just above y1, so it suits a horizontal cut. The
    // booklet's vertical cut passes no notice.
    p.drawText(QRect(Mm(x2 - 60), Mm(y1 - 3.5), Mm(60), Mm(3)), Qt::AlignRight | Qt::AlignBottom, aviso);
}

// The bar code with its narrow element `fino` mm wide; returns its width.
double Barras(QPainter& p, const QString& codigo, double x, double y, double altura, double fino) {
    const QVector<int> larguras = Intercalado2de5(codigo);
    double cx = x;
    for (int i = 0; i < larguras.size(); ++i) {
        // At the 0.33 mm element a narrow bar is about 3.9 units. Rounding through Mm would make
        // it 3 and upset the narrow to wide ratio, so positions are accumulated in millimetres and
        // drawn as fractions.
        const double l = larguras[i] * fino;
        if (i % 2 == 0) p.fillRect(QRectF(cx * kPorMm, y * kPorMm, l * kPorMm, altura * kPorMm), Qt::black);
        cx += l;
    }
    // With 44 digits the code is 405 narrow elements long (4 for the start, 9 per digit, 5 for the
    // stop): about 133.7 mm at 0.33 and 121.5 mm at 0.30.
    return cx - x;
}

// The PIX code as a QR code of `lado` mm, its caption above it.
void QrDoPix(QPainter& p, const QString& pix, double x, double y, double lado) {
    const TMatrizQrCode m = MatrizQrCode(pix.toUtf8(), TNivelQrCode::M);
    // A side of zero means there is no matrix. The reason given by MotivoSemQrCode is preferred;
    // when it is empty, the message says the text does not fit.
    if (m.lado == 0) {
        const QString motivo = MotivoSemQrCode();
        throw Excecao(motivo.isEmpty() ? QString::fromUtf8("O código PIX do boleto não cabe num QR code.") : motivo);
    }
    // The symbol is always `lado` mm wide, so longer texts give smaller modules. Each dark square
    // is drawn half a unit larger than its module, so that neighbours overlap and no pale seams
    // show between them.
    const double modulo = lado / m.lado;
    for (int l = 0; l < m.lado; ++l)
        for (int c = 0; c < m.lado; ++c)
            if (m.Escuro(l, c))
                p.fillRect(QRectF((x + c * modulo) * kPorMm, (y + l * modulo) * kPorMm, modulo * kPorMm + 0.5, modulo * kPorMm + 0.5),
                           Qt::black);
    Fonte(p, 7);
    // The caption occupies the 4 mm above y and reaches 5 mm past each side, so callers must leave
    // that room around the symbol.
    p.drawText(QRect(Mm(x - 5), Mm(y - 4), Mm(lado + 10), Mm(4)), Qt::AlignCenter, QStringLiteral("Pague com PIX"));
}

QString Beneficiario(const TFichaBoleto& b) { return b.Cedente + QStringLiteral(" - ") + b.CedenteDocumento; }
QString Pagador(const TFichaBoleto& b) { return b.Sacado + QStringLiteral(" - ") + b.SacadoDocumento; }

// The compensation slip, the part the bank reads; `comQr` draws the PIX code
// beside the bar code (the PIX layout gives it a block of its own).
void FichaDeCompensacao(QPainter& p, const TFichaBoleto& b, const TArea& a, bool comQr) {
    const QString vencimento = Data(b.Vencimento);
    // The rows below use offsets from the top of the slip: cells end at 77 mm, the bar code runs
    // from 80 to 93 and the authentication text ends at 96.5, all inside kAlturaFicha. Adding or
    // raising a row means moving what follows and checking that height.
    Cabecalho(p, b, a, LinhaFormatada(b.Linha));
    Celula(p, a, 0, 9, 150, 9, QStringLiteral("Local de Pagamento"), b.LocalPagamento);
    Celula(p, a, 150, 9, 40, 9, QStringLiteral("Vencimento"), vencimento, true);
    Celula(p, a, 0, 18, 150, 9, QStringLiteral("Beneficiário"), Beneficiario(b));
    Celula(p, a, 150, 18, 40, 9, QStringLiteral("Agência/Código do Beneficiário"), b.AgenciaCodigo, true);
    Celula(p, a, 0, 27, 30, 9, QStringLiteral("Data do Documento"), Data(b.DataDocumento));
    Celula(p, a, 30, 27, 40, 9, QString::fromUtf8("Nº do Documento"), b.NumeroDocumento);
    Celula(p, a, 70, 27, 20, 9, QString::fromUtf8("Espécie Doc."), b.Especie);
    Celula(p, a, 90, 27, 15, 9, QStringLiteral("Aceite"), b.Aceite);
    Celula(p, a, 105, 27, 15, 9, QString::fromUtf8("Espécie"), b.EspecieMoeda);
    Celula(p, a, 120, 27, 30, 9, QStringLiteral("Data Processamento"), Data(b.DataProcessamento));
    Celula(p, a, 150, 27, 40, 9, QString::fromUtf8("Nosso Número"), b.NossoNumero, true);
    // This cell is 27 mm tall to match the three 9 mm amount cells on its right. The last two of
    // those are printed without a value.
    Celula(p, a, 0, 36, 150, 27, QString::fromUtf8("Instruções (texto de responsabilidade do beneficiário)"), b.Instrucoes);
    Celula(p, a, 150, 36, 40, 9, QStringLiteral("(=) Valor do Documento"), Moeda(b.Valor), true);
    Celula(p, a, 150, 45, 40, 9, QStringLiteral("(-) Desconto/Abatimento"), QString(), true);
    Celula(p, a, 150, 54, 40, 9, QStringLiteral("(=) Valor Cobrado"), QString(), true);
    Celula(p, a, 0, 63, 190, 14, QStringLiteral("Pagador"), Pagador(b) + QStringLiteral("   ") + b.SacadoEndereco);
    // At full size the narrow element is 0.33 mm; a booklet's slip keeps the
    // code inside its width with a narrower one.
    const double largura = kLarguraFicha * a.escala;
    const double barras = Barras(p, b.CodigoBarras, a.x, a.y + 80, 13, a.escala < 1 ? 0.30 : 0.33);
    Fonte(p, 6);
    p.drawText(QRect(Mm(a.x), Mm(a.y + 93.5), Mm(largura), Mm(3)), Qt::AlignRight | Qt::AlignTop,
               QString::fromUtf8("Autenticação Mecânica - Ficha de Compensação"));
    if (comQr && !b.PixCopiaECola.isEmpty()) {
        // The QR code goes near the right edge but at least 3 mm clear of the bars, and its side
        // is limited to the room left. At full size x is 168 and the side 30 mm; on the booklet's
        // slip the bars push x to 184.5, leaving 15.5 mm.
        const double x = std::max(a.x + barras + 3, a.x + largura - 32);
        QrDoPix(p, b.PixCopiaECola, x, a.y + 80, std::min(30.0, a.x + largura - x));
    }
}

// The payer's receipt; `completo` adds the instructions and the bank's
// authentication (the layout with the receipt on top). Returns its height.
double ReciboDoPagador(QPainter& p, const TFichaBoleto& b, const TArea& a, bool completo) {
    Cabecalho(p, b, a, QStringLiteral("Recibo do Pagador"));
    Celula(p, a, 0, 9, 110, 9, QStringLiteral("Beneficiário"), Beneficiario(b));
    Celula(p, a, 110, 9, 40, 9, QStringLiteral("Agência/Código do Beneficiário"), b.AgenciaCodigo);
    Celula(p, a, 150, 9, 40, 9, QStringLiteral("Vencimento"), Data(b.Vencimento), true);
    Celula(p, a, 0, 18, 110, 9, QStringLiteral("Pagador"), Pagador(b));
    Celula(p, a, 110, 18, 40, 9, QString::fromUtf8("Nosso Número"), b.NossoNumero);
    Celula(p, a, 150, 18, 40, 9, QStringLiteral("Valor do Documento"), Moeda(b.Valor), true);
    Celula(p, a, 0, 27, 190, 9, QString::fromUtf8("Linha Digitável"), LinhaFormatada(b.Linha));
    // The returned height is the bottom of the last row drawn, 27+9 here and 36+18 for the
    // complete receipt. DesenharLayout places the cut line and slip from it, so a new row must
    // change it too.
    if (!completo) return 36;
    Celula(p, a, 0, 36, 150, 18, QString::fromUtf8("Instruções"), b.Instrucoes);
    Celula(p, a, 150, 36, 40, 18, QString::fromUtf8("Autenticação Mecânica"), QString());
    return 54;
}

// The receipt the payer signs when the boleto is handed over. Its height.
double ComprovanteDeEntrega(QPainter& p, const TFichaBoleto& b, const TArea& a) {
    Cabecalho(p, b, a, QStringLiteral("Comprovante de Entrega"));
    Celula(p, a, 0, 9, 110, 9, QStringLiteral("Beneficiário"), Beneficiario(b));
    Celula(p, a, 110, 9, 40, 9, QStringLiteral("Vencimento"), Data(b.Vencimento));
    Celula(p, a, 150, 9, 40, 9, QStringLiteral("Valor do Documento"), Moeda(b.Valor), true);
    Celula(p, a, 0, 18, 110, 9, QStringLiteral("Pagador"), Pagador(b));
    Celula(p, a, 110, 18, 40, 9, QString::fromUtf8("Nº do Documento"), b.NumeroDocumento);
    Celula(p, a, 150, 18, 40, 9, QString::fromUtf8("Nosso Número"), b.NossoNumero, true);
    Celula(p, a, 0, 27, 110, 12, QStringLiteral("Recebimento"), QString::fromUtf8("Recebi(emos) o boleto com as características acima."));
    Celula(p, a, 110, 27, 30, 12, QStringLiteral("Data do recebimento"), QStringLiteral("____/____/______"));
    Celula(p, a, 140, 27, 50, 12, QStringLiteral("Assinatura do recebedor"), QString());
    // This is the last row's top plus its height, 27+12. The signature row is taller than the
    // others to leave space for writing.
    return 39;
}

// The invoice over the slip: who charges, who pays, the document and, in the
// detailed invoice, its lines. Returns its height.
double Fatura(QPainter& p, const TFichaBoleto& b, const TArea& a, bool detalhada) {
    Fonte(p, 16, true);
    p.drawText(QRect(Mm(a.x), Mm(a.y), Mm(190), Mm(10)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FATURA"));
    Fonte(p, 8);
    p.drawLine(Mm(a.x), Mm(a.y + 10), Mm(a.x + 190), Mm(a.y + 10));
    Celula(p, a, 0, 12, 190, 14, QStringLiteral("Emitente"), Beneficiario(b) + QLatin1Char('\n') + b.CedenteEndereco);
    Celula(p, a, 0, 26, 190, 14, QStringLiteral("Cliente"), Pagador(b) + QLatin1Char('\n') + b.SacadoEndereco);
    Celula(p, a, 0, 40, 50, 9, QString::fromUtf8("Nº do Documento"), b.NumeroDocumento);
    Celula(p, a, 50, 40, 45, 9, QStringLiteral("Data do Documento"), Data(b.DataDocumento));
    Celula(p, a, 95, 40, 45, 9, QStringLiteral("Vencimento"), Data(b.Vencimento));
    Celula(p, a, 140, 40, 50, 9, QStringLiteral("Valor da Fatura"), Moeda(b.Valor), true);
    if (!detalhada) return 49;
    // Allows 4 mm per line plus 6 for label and margins, and room for one line even when there are
    // none, so the box always appears: three lines give 18 mm, an empty list 10.
    const double alt = 6 + 4 * std::max<qsizetype>(1, b.Detalhes.size());
    Celula(p, a, 0, 49, 190, alt, QStringLiteral("Detalhamento"), b.Detalhes.join(QLatin1Char('\n')));
    return 49 + alt;
}

// The receipt of a service provided, over the slip. Returns its height.
double PrestacaoDeServicos(QPainter& p, const TFichaBoleto& b, const TArea& a) {
    Fonte(p, 13, true);
    p.drawText(QRect(Mm(a.x), Mm(a.y), Mm(190), Mm(10)), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Recibo de Prestação de Serviços"));
    Fonte(p, 8);
    p.drawLine(Mm(a.x), Mm(a.y + 10), Mm(a.x + 190), Mm(a.y + 10));
    Celula(p, a, 0, 12, 190, 14, QStringLiteral("Prestador"), Beneficiario(b) + QLatin1Char('\n') + b.CedenteEndereco);
    Celula(p, a, 0, 26, 190, 14, QStringLiteral("Tomador"), Pagador(b) + QLatin1Char('\n') + b.SacadoEndereco);
    // With no detail lines the cell refers to the document number instead of staying empty. The
    // details are printed here, so this layout does not call DetalhesAbaixo.
    const QString servicos = b.Detalhes.isEmpty()
                                 ? QString::fromUtf8("Serviços prestados conforme o documento nº %1.").arg(b.NumeroDocumento)
                                 : b.Detalhes.join(QLatin1Char('\n'));
    Celula(p, a, 0, 40, 140, 18, QString::fromUtf8("Discriminação dos serviços"), servicos);
    Celula(p, a, 140, 40, 50, 9, QString::fromUtf8("Valor dos serviços"), Moeda(b.Valor), true);
    Celula(p, a, 140, 49, 50, 9, QStringLiteral("Vencimento"), Data(b.Vencimento), true);
    return 58;
}

// The PIX layout's block: the QR code and its copy-and-paste text.
void BlocoDoPix(QPainter& p, const TFichaBoleto& b, const TArea& a) {
    Celula(p, a, 0, 0, 190, 42, QStringLiteral("Pague com PIX"), QString());
    // The frame is drawn either way. Without a PIX code it holds a notice pointing to the other
    // ways to pay, and QrDoPix is not called with an empty text.
    if (b.PixCopiaECola.isEmpty()) {
        Fonte(p, 8);
        p.drawText(QRect(Mm(a.x + 4), Mm(a.y + 6), Mm(182), Mm(30)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QString::fromUtf8("Este boleto não traz PIX: pague pela linha digitável ou pelo código de barras."));
        return;
    }
    QrDoPix(p, b.PixCopiaECola, a.x + 4, a.y + 8, 32);
    Fonte(p, 6.5, true);
    p.drawText(QRect(Mm(a.x + 42), Mm(a.y + 6), Mm(140), Mm(4)), Qt::AlignLeft, QStringLiteral("PIX Copia e Cola"));
    Fonte(p, 6.5);
    QString quebrado;  // the code has no spaces: broken by hand to wrap
    // Cuts the text every 80 characters: 170 characters give lines of 80, 80 and 10. The final
    // trim removes the line break left after the last piece.
    for (int i = 0; i < b.PixCopiaECola.size(); i += 80) quebrado += b.PixCopiaECola.mid(i, 80) + QLatin1Char('\n');
    p.drawText(QRect(Mm(a.x + 42), Mm(a.y + 11), Mm(144), Mm(29)), Qt::AlignLeft | Qt::AlignTop, quebrado.trimmed());
}

// A booklet's sheet: the stub the shop keeps on the left, the slip on the right.
void FolhaDeCarne(QPainter& p, const TFichaBoleto& b, double y) {
    // The stub is 45 mm wide. A cell given the full 190 mm comes out at exactly that width, so
    // Celula serves it unchanged.
    const TArea canhoto{10, y, 45.0 / kLarguraFicha};
    Fonte(p, 8, true);
    p.drawText(QRect(Mm(10), Mm(y), Mm(45), Mm(8)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Recibo do Pagador"));
    Fonte(p, 8);
    p.drawLine(Mm(10), Mm(y + 8), Mm(55), Mm(y + 8));
    const double k = kLarguraFicha;  // the stub's cells take its whole width
    Celula(p, canhoto, 0, 9, k, 9, QStringLiteral("Vencimento"), Data(b.Vencimento), true);
    Celula(p, canhoto, 0, 18, k, 9, QStringLiteral("Agência/Código do Beneficiário"), b.AgenciaCodigo);
    Celula(p, canhoto, 0, 27, k, 9, QString::fromUtf8("Nosso Número"), b.NossoNumero);
    Celula(p, canhoto, 0, 36, k, 9, QString::fromUtf8("Nº do Documento"), b.NumeroDocumento);
    Celula(p, canhoto, 0, 45, k, 9, QStringLiteral("(=) Valor do Documento"), Moeda(b.Valor), true);
    Celula(p, canhoto, 0, 54, k, 9, QStringLiteral("(=) Valor Cobrado"), QString(), true);
    Celula(p, canhoto, 0, 63, k, 14, QStringLiteral("Pagador"), b.Sacado);
    // A vertical cut, midway between the stub's right edge at 55 mm and the slip's left edge at
    // 60, and as long as the slip is tall.
    LinhaDeCorte(p, 57.5, y, 57.5, y + kAlturaFicha);
    FichaDeCompensacao(p, b, TArea{60, y, 140.0 / kLarguraFicha}, true);
}

// The 80 mm roll: every field one under the other, the bar code standing up
// so that it keeps the width the banks' readers need.
void BobinaTermica(QPainter& p, const TFichaBoleto& b) {
    // The area's top is 0, so the running y below is an absolute position on the roll. The printed
    // width runs from 5 to 75 mm of the 80.
    const TArea a{5, 0, 70.0 / kLarguraFicha};
    const double k = kLarguraFicha;
    Fonte(p, 10, true);
    p.drawText(QRect(Mm(5), Mm(4), Mm(50), Mm(7)), Qt::AlignLeft | Qt::AlignVCenter, b.NomeBanco);
    p.drawText(QRect(Mm(55), Mm(4), Mm(20), Mm(7)), Qt::AlignRight | Qt::AlignVCenter, CodigoDoBanco(b.Banco));
    Fonte(p, 8);
    double y = 12;
    // Each call draws a full-width row and advances y by its height, so the order of the calls is
    // the order on paper and the bar code follows the last row.
    const auto linha = [&](const QString& rotulo, const QString& valor, double alt = 9) {
        Celula(p, a, 0, y, k, alt, rotulo, valor);
        y += alt;
    };
    linha(QStringLiteral("Beneficiário"), Beneficiario(b), 12);
    linha(QStringLiteral("Agência/Código do Beneficiário"), b.AgenciaCodigo);
    linha(QStringLiteral("Pagador"), Pagador(b), 12);
    linha(QStringLiteral("Vencimento"), Data(b.Vencimento));
    linha(QString::fromUtf8("Nosso Número"), b.NossoNumero);
    linha(QString::fromUtf8("Nº do Documento"), b.NumeroDocumento);
    linha(QStringLiteral("(=) Valor do Documento"), Moeda(b.Valor));
    linha(QString::fromUtf8("Linha Digitável"), LinhaFormatada(b.Linha), 12);
    linha(QString::fromUtf8("Instruções"), b.Instrucoes, 20);
    // Turned a quarter: drawn along the roll, from the top down, centred.
    p.save();
    // After the quarter turn the code's length runs down the roll and its 13 mm height runs to the
    // left, from 46.5 to 33.5 mm, centred on the 80 mm width. The origin must therefore be the
    // bars' right edge.
    p.translate(Mm(46.5), Mm(y + 2));
    p.rotate(90);
    const double comprimento = Barras(p, b.CodigoBarras, 0, 0, 13, 0.33);
    p.restore();
    // Moves past the turned bar code by the length Barras returned, plus the 2 mm gap above it and
    // 4 mm below. The QR code then starts 5 mm lower, leaving space for its caption.
    y += comprimento + 6;
    if (!b.PixCopiaECola.isEmpty()) QrDoPix(p, b.PixCopiaECola, 20, y + 5, 40);
}

QPageLayout PaginaDoLayout(TLayoutBoleto layout) {
    // With no margins the painter's origin is the corner of the paper, which the absolute
    // positions used in the layouts depend on.
    const QMarginsF sem(0, 0, 0, 0);
    switch (layout) {
    case TLayoutBoleto::Termica80mm:
        // The exact match keeps the 80 mm size as given instead of letting Qt replace it with a
        // similar standard one. The page has a fixed length of 297 mm, whatever the content.
        return QPageLayout(QPageSize(QSizeF(80, 297), QPageSize::Millimeter, QStringLiteral("Bobina 80 mm"), QPageSize::ExactMatch),
                           QPageLayout::Portrait, sem, QPageLayout::Millimeter);
    case TLayoutBoleto::CarneA5:
        return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, sem, QPageLayout::Millimeter);
    default:
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, sem, QPageLayout::Millimeter);
    }
}

// The slip's lines of a detailed invoice drawn below it in the layouts that
// have no invoice of their own.
void DetalhesAbaixo(QPainter& p, const TFichaBoleto& b, double y) {
    // Draws nothing when there are no lines, unlike the detailed invoice, which keeps an empty
    // box.
    if (b.Detalhes.isEmpty()) return;
    Celula(p, TArea{10, y, 1}, 0, 0, 190, 6 + 4 * b.Detalhes.size(), QStringLiteral("Detalhamento"), b.Detalhes.join(QLatin1Char('\n')));
}

void DesenharLayout(QPainter& p, const TFichaBoleto& b) {
    const TArea topo{10, 10, 1};
    const auto ficha = [&](double y, bool comQr = true) { FichaDeCompensacao(p, b, TArea{10, y, 1}, comQr); };
    switch (b.Layout) {
    case TLayoutBoleto::Padrao: {
        // The receipt is 36 mm tall, so the cut falls at 51 mm, the slip runs from 56 to 154 and
        // the details start at 158.
        const double h = ReciboDoPagador(p, b, topo, false);
        LinhaDeCorte(p, 10, 10 + h + 5, 200, 10 + h + 5);
        ficha(10 + h + 10);
        DetalhesAbaixo(p, b, 10 + h + 10 + kAlturaFicha + 4);
        break;
    }
    case TLayoutBoleto::ReciboTopo: {
        const double h = ReciboDoPagador(p, b, topo, true);
        LinhaDeCorte(p, 10, 10 + h + 5, 200, 10 + h + 5, QStringLiteral("Corte na linha pontilhada"));
        ficha(10 + h + 10);
        DetalhesAbaixo(p, b, 10 + h + 10 + kAlturaFicha + 4);
        break;
    }
    case TLayoutBoleto::PadraoEntrega: {
        // Here y moves down block by block: the first cut is at 54 mm, the receipt at 59, the
        // second cut at 100 and the slip at 105.
        double y = 10 + ComprovanteDeEntrega(p, b, topo) + 5;
        LinhaDeCorte(p, 10, y, 200, y);
        y += 5;
        y += ReciboDoPagador(p, b, TArea{10, y, 1}, false) + 5;
        LinhaDeCorte(p, 10, y, 200, y);
        ficha(y + 5);
        DetalhesAbaixo(p, b, y + 5 + kAlturaFicha + 4);
        break;
    }
    case TLayoutBoleto::PadraoEntrega2: {
        double y = 10 + ReciboDoPagador(p, b, topo, false) + 5;
        LinhaDeCorte(p, 10, y, 200, y);
        ficha(y + 5);
        // Skips the 5 mm gap, the slip and 4 mm more, putting the second cut at 158 mm and the
        // delivery receipt at 163.
        y += 5 + kAlturaFicha + 4;
        LinhaDeCorte(p, 10, y, 200, y);
        ComprovanteDeEntrega(p, b, TArea{10, y + 5, 1});
        break;
    }
    case TLayoutBoleto::Fatura:
    case TLayoutBoleto::FaturaDetalhada: {
        const bool detalhada = b.Layout == TLayoutBoleto::FaturaDetalhada;
        // The returned height is not used, as the slip is placed from the foot of the A4 sheet
        // (189 to 287 mm) and not below the invoice.
        Fatura(p, b, topo, detalhada);
        // The slip at the foot of the sheet, where it is torn off.
        LinhaDeCorte(p, 10, 297 - 10 - kAlturaFicha - 5, 200, 297 - 10 - kAlturaFicha - 5);
        ficha(297 - 10 - kAlturaFicha);
        // The 49 is the height of the plain invoice and must follow any change to Fatura. The
        // detailed one already prints the lines in its own box, so they are not repeated.
        if (!detalhada) DetalhesAbaixo(p, b, 10 + 49 + 4);
        break;
    }
    case TLayoutBoleto::PrestacaoServicos: {
        const double h = PrestacaoDeServicos(p, b, topo);
        LinhaDeCorte(p, 10, 10 + h + 5, 200, 10 + h + 5);
        ficha(10 + h + 10);
        break;
    }
    case TLayoutBoleto::PadraoPix: {
        const double h = ReciboDoPagador(p, b, topo, false);
        LinhaDeCorte(p, 10, 10 + h + 5, 200, 10 + h + 5);
        // The slip's own QR code is turned off because BlocoDoPix prints a larger one below it.
        ficha(10 + h + 10, false);
        BlocoDoPix(p, b, TArea{10, 10 + h + 10 + kAlturaFicha + 4, 1});
        break;
    }
    case TLayoutBoleto::Carne:
    case TLayoutBoleto::CarneA5:
        // Both booklets draw the same single slip; they differ in the paper chosen by
        // PaginaDoLayout, A4 or A5 landscape.
        FolhaDeCarne(p, b, 10);
        break;
    case TLayoutBoleto::Termica80mm:
        BobinaTermica(p, b);
        break;
    }
}
}  // namespace

void DesenharBoletoPdf(const TFichaBoleto& b, const QString& caminho) {
    const int layout = static_cast<int>(b.Layout);
    // The layout may come from a stored number cast to the enum, so its range is tested before a
    // writer is created. DesenharLayout has no default case and would leave the page blank for an
    // unknown value.
    if (layout < 0 || layout > kUltimoLayoutBoleto)
        throw Excecao(QString::fromUtf8("O layout de impressão do boleto vai de 0 a %1.").arg(kUltimoLayoutBoleto));
    QPdfWriter pdf(caminho);
    // Must stay equal to the 300 in kPorMm; a different resolution would scale every position and
    // size measured in millimetres while the fonts kept their point size.
    pdf.setResolution(300);
    pdf.setPageLayout(PaginaDoLayout(b.Layout));
    pdf.setTitle(QStringLiteral("Boleto ") + b.NumeroDocumento);
    // Declared after the writer so that it is destroyed first: when a block raises halfway, the
    // painter still ends on a live device.
    QPainter p;
    if (!p.begin(&pdf)) throw Excecao(QString::fromUtf8("Não foi possível gravar o PDF do boleto em %1.").arg(caminho));
    QPen pen(Qt::black);
    pen.setWidth(2);
    p.setPen(pen);
    DesenharLayout(p, b);
    const bool bobina = b.Layout == TLayoutBoleto::Termica80mm;
    QImage logo;
    // Image data that cannot be decoded is skipped without an error and the boleto is still
    // printed. The logo sits between 1 and 9 mm from the top, above the blocks that start at 10;
    // the roll gets none.
    if (!bobina && !b.Logo.isEmpty() && logo.loadFromData(b.Logo)) {
        p.drawImage(QRect(Mm(170), Mm(1), Mm(30), Mm(8)),
                    logo.scaled(Mm(30), Mm(8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Runs after the logo because a new page cannot be undone: anything drawn from here on lands
    // on the back.
    if (b.Verso && !bobina) {
        // The back side, for slips folded and mailed.
        pdf.newPage();
        const TArea a{10, 20, 1};
        Celula(p, a, 0, 0, 190, 18, QStringLiteral("Pagador"), Pagador(b) + QLatin1Char('\n') + b.SacadoEndereco);
        Celula(p, a, 0, 20, 190, 18, QStringLiteral("Remetente"), Beneficiario(b) + QLatin1Char('\n') + b.CedenteEndereco);
    }
    // Ending the painter finishes the document, so a failure that shows only at the close is
    // reported here instead of passing as success.
    if (!p.end()) throw Excecao(QString::fromUtf8("Não foi possível gravar o PDF do boleto em %1.").arg(caminho));
    if (!QFile::exists(caminho)) throw Excecao(QString::fromUtf8("Não foi possível gravar o PDF do boleto em %1.").arg(caminho));
}

}  // namespace boleto
