#include "platform/fiscal/boleto/FichaBoleto.h"

#include "platform/fiscal/MatrizQrCode.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace boleto {

namespace {
// Millimetres to the writer's units (the writer runs at 300 dpi).
constexpr double kPorMm = 300.0 / 25.4;
int Mm(double mm) { return static_cast<int>(mm * kPorMm); }

QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2); }

// One labelled cell of the slip.
void Celula(QPainter& p, double x, double y, double l, double a, const QString& rotulo, const QString& valor, bool direita = false) {
    p.drawRect(QRect(Mm(x), Mm(y), Mm(l), Mm(a)));
    QFont f = p.font();
    f.setPointSizeF(5.5);
    p.setFont(f);
    p.drawText(QRect(Mm(x + 1), Mm(y + 0.5), Mm(l - 2), Mm(3)), Qt::AlignLeft | Qt::AlignTop, rotulo);
    f.setPointSizeF(8);
    p.setFont(f);
    p.drawText(QRect(Mm(x + 1), Mm(y + 3), Mm(l - 2), Mm(a - 3.5)), (direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
               valor);
}

void Cabecalho(QPainter& p, const TFichaBoleto& b, double y, const QString& direita) {
    QFont f = p.font();
    f.setPointSizeF(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(Mm(10), Mm(y), Mm(50), Mm(8)), Qt::AlignLeft | Qt::AlignVCenter, b.NomeBanco);
    const QString codigo = QString::number(b.Banco).rightJustified(3, QLatin1Char('0')) + QStringLiteral("-") +
                           QString::number(Modulo11(QString::number(b.Banco).rightJustified(3, QLatin1Char('0')), 9, 0));
    p.drawText(QRect(Mm(60), Mm(y), Mm(20), Mm(8)), Qt::AlignCenter, codigo);
    f.setPointSizeF(direita.size() > 40 ? 10 : 9);
    p.setFont(f);
    p.drawText(QRect(Mm(80), Mm(y), Mm(120), Mm(8)), Qt::AlignRight | Qt::AlignVCenter, direita);
    f.setBold(false);
    p.setFont(f);
    p.drawLine(Mm(10), Mm(y + 8), Mm(200), Mm(y + 8));
}

void Barras(QPainter& p, const QString& codigo, double x, double y, double altura) {
    const QVector<int> larguras = Intercalado2de5(codigo);
    const double fino = 0.33;  // mm, the narrow element
    double cx = x;
    for (int i = 0; i < larguras.size(); ++i) {
        const double l = larguras[i] * fino;
        if (i % 2 == 0) p.fillRect(QRectF(cx * kPorMm, y * kPorMm, l * kPorMm, altura * kPorMm), Qt::black);
        cx += l;
    }
}
// The PIX code as a QR code of `lado` mm, its caption above it.
void QrDoPix(QPainter& p, const QString& pix, double x, double y, double lado) {
    const TMatrizQrCode m = MatrizQrCode(pix.toUtf8(), TNivelQrCode::M);
    if (m.lado == 0) {
        const QString motivo = MotivoSemQrCode();
        throw Excecao(motivo.isEmpty() ? QString::fromUtf8("O código PIX do boleto não cabe num QR code.") : motivo);
    }
    const double modulo = lado / m.lado;
    for (int l = 0; l < m.lado; ++l)
        for (int c = 0; c < m.lado; ++c)
            if (m.Escuro(l, c))
                p.fillRect(QRectF((x + c * modulo) * kPorMm, (y + l * modulo) * kPorMm, modulo * kPorMm + 0.5, modulo * kPorMm + 0.5),
                           Qt::black);
    p.drawText(QRect(Mm(x), Mm(y - 4), Mm(lado), Mm(4)), Qt::AlignCenter, QStringLiteral("Pague com PIX"));
}
}  // namespace

void DesenharBoletoPdf(const TFichaBoleto& b, const QString& caminho) {
    QPdfWriter pdf(caminho);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Boleto ") + b.NumeroDocumento);
    QPainter p;
    if (!p.begin(&pdf)) throw Excecao(QString::fromUtf8("Não foi possível gravar o PDF do boleto em %1.").arg(caminho));
    QPen pen(Qt::black);
    pen.setWidth(2);
    p.setPen(pen);
    const QString vencimento = b.Vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    // The payer's receipt.
    Cabecalho(p, b, 10, QStringLiteral("Recibo do Pagador"));
    Celula(p, 10, 19, 110, 9, QStringLiteral("Beneficiário"), b.Cedente + QStringLiteral(" - ") + b.CedenteDocumento);
    Celula(p, 120, 19, 40, 9, QStringLiteral("Agência/Código do Beneficiário"), b.AgenciaCodigo);
    Celula(p, 160, 19, 40, 9, QStringLiteral("Vencimento"), vencimento, true);
    Celula(p, 10, 28, 110, 9, QStringLiteral("Pagador"), b.Sacado + QStringLiteral(" - ") + b.SacadoDocumento);
    Celula(p, 120, 28, 40, 9, QString::fromUtf8("Nosso Número"), b.NossoNumero);
    Celula(p, 160, 28, 40, 9, QStringLiteral("Valor do Documento"), Moeda(b.Valor), true);
    Celula(p, 10, 37, 190, 9, QString::fromUtf8("Linha Digitável"), LinhaFormatada(b.Linha));
    p.drawLine(Mm(10), Mm(52), Mm(200), Mm(52));
    // The compensation slip.
    Cabecalho(p, b, 56, LinhaFormatada(b.Linha));
    Celula(p, 10, 65, 150, 9, QStringLiteral("Local de Pagamento"), b.LocalPagamento);
    Celula(p, 160, 65, 40, 9, QStringLiteral("Vencimento"), vencimento, true);
    Celula(p, 10, 74, 150, 9, QStringLiteral("Beneficiário"), b.Cedente + QStringLiteral(" - ") + b.CedenteDocumento);
    Celula(p, 160, 74, 40, 9, QStringLiteral("Agência/Código do Beneficiário"), b.AgenciaCodigo, true);
    Celula(p, 10, 83, 30, 9, QStringLiteral("Data do Documento"), b.DataDocumento.toString(QStringLiteral("dd/MM/yyyy")));
    Celula(p, 40, 83, 40, 9, QString::fromUtf8("Nº do Documento"), b.NumeroDocumento);
    Celula(p, 80, 83, 20, 9, QString::fromUtf8("Espécie Doc."), b.Especie);
    Celula(p, 100, 83, 15, 9, QStringLiteral("Aceite"), b.Aceite);
    Celula(p, 115, 83, 45, 9, QStringLiteral("Data Processamento"), b.DataProcessamento.toString(QStringLiteral("dd/MM/yyyy")));
    Celula(p, 160, 83, 40, 9, QString::fromUtf8("Nosso Número"), b.NossoNumero, true);
    Celula(p, 10, 92, 150, 27, QString::fromUtf8("Instruções (texto de responsabilidade do beneficiário)"), b.Instrucoes);
    Celula(p, 160, 92, 40, 9, QStringLiteral("(=) Valor do Documento"), Moeda(b.Valor), true);
    Celula(p, 160, 101, 40, 9, QStringLiteral("(-) Desconto/Abatimento"), QString(), true);
    Celula(p, 160, 110, 40, 9, QStringLiteral("(=) Valor Cobrado"), QString(), true);
    Celula(p, 10, 119, 190, 14, QStringLiteral("Pagador"),
           b.Sacado + QStringLiteral(" - ") + b.SacadoDocumento + QStringLiteral("   ") + b.SacadoEndereco);
    Barras(p, b.CodigoBarras, 10, 136, 13);
    if (!b.PixCopiaECola.isEmpty()) QrDoPix(p, b.PixCopiaECola, 168, 136, 30);
    if (!b.Detalhes.isEmpty())
        Celula(p, 10, 172, 190, 6 + 4 * b.Detalhes.size(), QStringLiteral("Detalhamento"), b.Detalhes.join(QLatin1Char('\n')));
    QImage logo;
    if (!b.Logo.isEmpty() && logo.loadFromData(b.Logo))
        p.drawImage(QRect(Mm(170), Mm(1), Mm(30), Mm(8)), logo.scaled(Mm(30), Mm(8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (b.Verso) {
        // The back side, for slips folded and mailed.
        pdf.newPage();
        Celula(p, 10, 20, 190, 18, QStringLiteral("Pagador"), b.Sacado + QStringLiteral(" - ") + b.SacadoDocumento + QLatin1Char('\n') +
                                                                b.SacadoEndereco);
        Celula(p, 10, 40, 190, 18, QStringLiteral("Remetente"), b.Cedente + QStringLiteral(" - ") + b.CedenteDocumento + QLatin1Char('\n') +
                                                                  b.CedenteEndereco);
    }
    if (!p.end()) throw Excecao(QString::fromUtf8("Não foi possível gravar o PDF do boleto em %1.").arg(caminho));
    if (!QFile::exists(caminho)) throw Excecao(QString::fromUtf8("Não foi possível gravar o PDF do boleto em %1.").arg(caminho));
}

}  // namespace boleto
