#include "platform/fiscal/ImpressoraTermica.h"
#include "platform/base/TextoAnsi.h"

#include "platform/os/Dispositivos.h"

#include <QFile>
#include <algorithm>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTcpSocket>

namespace ImpressoraTermica {
namespace {
const char ESC = 0x1B, GS = 0x1D;

QByteArray Codificar(const QString& t, int pagina) {
    if (pagina == static_cast<int>(TPaginaCodigo::pcUTF8)) return t.toUtf8();
    const char* nome = pagina == static_cast<int>(TPaginaCodigo::pc437)    ? "IBM437"
                       : pagina == static_cast<int>(TPaginaCodigo::pc850)  ? "IBM850"
                       : pagina == static_cast<int>(TPaginaCodigo::pc852)  ? "IBM852"
                       : pagina == static_cast<int>(TPaginaCodigo::pc860)  ? "IBM860"
                       : pagina == static_cast<int>(TPaginaCodigo::pc1252) ? "windows-1252"
                                                                          : nullptr;
    if (nome) {
        QStringEncoder enc(nome);
        if (enc.isValid()) {
            QByteArray r = enc.encode(t);
            if (!enc.hasError()) return r;
        }
    }
    // Without the code page: the letters without their accents.
    QString s = t.normalized(QString::NormalizationForm_D);
    s.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    return s.toLatin1();
}

char SeletorPagina(int pagina) {
    switch (static_cast<TPaginaCodigo>(pagina)) {
    case TPaginaCodigo::pc437: return 0;
    case TPaginaCodigo::pc850: return 2;
    case TPaginaCodigo::pc860: return 3;
    case TPaginaCodigo::pc852: return 18;
    case TPaginaCodigo::pc1252: return 16;
    default: return -1;
    }
}

// Thermal receipt printers print 8 dots a millimetre (203 dpi); their
// margin, width and feed commands count in those dots.
int Pontos(double mm) { return qRound(std::max(0.0, mm) * 8); }

QByteArray DoisBytes(int n) {
    n = std::clamp(n, 0, 0xFFFF);
    return QByteArray() + char(n % 256) + char(n / 256);
}

// The printer's set-up: code page (ESC t), line spacing (ESC 3), left margin
// (GS L) and printing width (GS W) of the roll. A reset (ESC @) takes the
// printer back to its power-on modes, so the set-up follows every reset.
QByteArray Preparo(const TConfigImpressora& c) {
    QByteArray r;
    const char sel = SeletorPagina(c.paginaCodigo);
    if (sel >= 0) r += QByteArray() + ESC + 't' + sel;
    if (c.espacoEntreLinhas > 0) r += QByteArray() + ESC + '3' + char(c.espacoEntreLinhas);
    const int esquerda = Pontos(c.margensMm.left());
    if (esquerda > 0) r += QByteArray("\x1DL", 2) + DoisBytes(esquerda);
    if (c.larguraBobina > 0) {
        const double larguraMm = c.larguraBobina * 25.4 / 96;
        const int area = Pontos(larguraMm - c.margensMm.left() - c.margensMm.right());
        if (area > 0) r += QByteArray("\x1DW", 2) + DoisBytes(area);
    }
    return r;
}

// Paper fed before the text (top margin) or before the cut (bottom margin):
// ESC J takes at most 255 dots at a time.
QByteArray Avanco(double mm) {
    QByteArray r;
    for (int n = Pontos(mm); n > 0; n -= 255) r += QByteArray("\x1BJ", 2) + char(std::min(n, 255));
    return r;
}

QByteArray QrCode(const QByteArray& dados, int modulo) {
    QByteArray r;
    const int n = dados.size() + 3;
    r += QByteArray("\x1D(k\x04\x00\x31\x41\x32\x00", 9);                       // model 2
    r += QByteArray("\x1D(k\x03\x00\x31\x43", 7) + char(modulo);               // module size
    r += QByteArray("\x1D(k\x03\x00\x31\x45\x30", 8);                          // error level L
    r += QByteArray("\x1D(k", 3) + char(n % 256) + char(n / 256) + QByteArray("\x31\x50\x30", 3) + dados;
    r += QByteArray("\x1D(k\x03\x00\x31\x51\x30", 8);                          // print
    return r;
}
}  // namespace

int StrToPaginaCodigo(const QString& valor) {
    static const QStringList nomes{"pcnone", "pc437", "pc850", "pc852", "pc860", "pcutf8", "pc1252"};
    return nomes.indexOf(valor.trimmed().toLower());
}

bool EhEscPos(const QString& modelo) {
    static const QStringList escpos{"DARUMA", "BEMATECH", "ELGIN", "DIEBOLD", "EPSON", "VOX", "POSSTAR", "JIANG",
                                    "GPRINTER", "EPSONP2"};
    return escpos.contains(modelo);
}

QByteArray Bytes(const QStringList& linhas, const TConfigImpressora& c) {
    const bool escpos = EhEscPos(c.modelo);
    QByteArray r;
    if (escpos) {
        r += QByteArray() + ESC + '@' + Preparo(c) + Avanco(c.margensMm.top());
    }
    const QByteArray inferior = escpos ? Avanco(c.margensMm.bottom()) : QByteArray();
    bool cortou = false;
    // Tags of the layout and their ESC/POS commands (none on a plain-text printer).
    static const QList<QPair<QString, QByteArray>> tags{
        {"</zera>", QByteArray("\x1B@", 2)},          {"</ce>", QByteArray("\x1B" "a\x01", 3)},
        {"</ae>", QByteArray("\x1B" "a\x00", 3)},     {"</ad>", QByteArray("\x1B" "a\x02", 3)},
        {"<n>", QByteArray("\x1B" "E\x01", 3)},       {"</n>", QByteArray("\x1B" "E\x00", 3)},
        {"<e>", QByteArray("\x1B!\x20", 3)},          {"</e>", QByteArray("\x1B!\x00", 3)},
        {"<c>", QByteArray("\x1B!\x01", 3)},          {"</c>", QByteArray("\x1B!\x00", 3)},
        {"<in>", QByteArray("\x1D" "B\x01", 3)},      {"</in>", QByteArray("\x1D" "B\x00", 3)},
        {"<s>", QByteArray("\x1B-\x01", 3)},          {"</s>", QByteArray("\x1B-\x00", 3)},
        {"<i>", QByteArray("\x1B" "4\x01", 3)},       {"</i>", QByteArray("\x1B" "4\x00", 3)},
        {"</corte_total>", QByteArray("\x1DV\x00", 3)}, {"</corte_parcial>", QByteArray("\x1DV\x01", 3)},
        {"</corte>", QByteArray("\x1DV\x00", 3)},
    };
    // "<ce>" opens a centred stretch that the next "</ce>" (of any case)
    // closes back to the left; a "</ce>" with none open is the single tag
    // that centres what follows. Without the pair a receipt's title
    // ("<N><ce>...</CE></n>") would leave every later line centred.
    bool centroAberto = false;
    static const QRegularExpression tag(QStringLiteral("(</?[a-zA-Z_]+>)"));
    static const QRegularExpression qr(QStringLiteral("<qrcode>(.*)</qrcode>"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& linha : linhas) {
        if (linha.trimmed().toLower() == QLatin1String("</linha_dupla>")) {
            r += Codificar(QString(c.colunas, '='), c.paginaCodigo) + '\n';
            continue;
        }
        if (linha.trimmed().toLower() == QLatin1String("</linha_simples>")) {
            r += Codificar(QString(c.colunas, '-'), c.paginaCodigo) + '\n';
            continue;
        }
        const QRegularExpressionMatch q = qr.match(linha);
        if (q.hasMatch()) {
            if (escpos) r += QrCode(q.captured(1).toUtf8(), c.moduloQR);
            else r += q.captured(1).toUtf8() + '\n';
            continue;
        }
        bool soTags = true;
        int pos = 0;
        QRegularExpressionMatchIterator it = tag.globalMatch(linha);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString texto = linha.mid(pos, m.capturedStart() - pos);
            // The text of a line carries no control byte: an escape in a
            // description must not become a printer command.
            if (!texto.isEmpty()) { r += Codificar(SemCaracteresDeControle(texto), c.paginaCodigo); soTags = false; }
            const QString t = m.captured(1).toLower();
            bool conhecida = false;
            if (t == QLatin1String("<ce>") || (t == QLatin1String("</ce>") && centroAberto)) {
                centroAberto = t == QLatin1String("<ce>");
                if (escpos) r += QByteArray("\x1B" "a", 2) + char(centroAberto ? 1 : 0);
                conhecida = true;
            }
            for (const auto& [nome, cmd] : tags) {
                if (conhecida) break;
                if (nome == t) {
                    if (escpos) {
                        const bool corte = t.startsWith(QLatin1String("</corte"));
                        if (corte) r += inferior;
                        r += cmd;
                        if (t == QLatin1String("</zera>")) r += Preparo(c);
                        cortou = cortou || corte;
                    }
                    if (t == QLatin1String("</ae>") || t == QLatin1String("</ad>") || t == QLatin1String("</zera>"))
                        centroAberto = false;
                    conhecida = true;
                    break;
                }
            }
            if (!conhecida) { r += Codificar(m.captured(1), c.paginaCodigo); soTags = false; }
            pos = m.capturedEnd();
        }
        const QString resto = linha.mid(pos);
        if (!resto.isEmpty()) { r += Codificar(SemCaracteresDeControle(resto), c.paginaCodigo); soTags = false; }
        if (!soTags || linha.isEmpty()) r += '\n';
    }
    if (!cortou) r += inferior;
    return r;
}

QByteArray BytesImagem(const QString& arquivo, int larguraPontos) {
    QImage img;
    if (!img.load(arquivo)) return {};
    if (img.width() > larguraPontos) img = img.scaledToWidth(larguraPontos, Qt::SmoothTransformation);
    img = img.convertToFormat(QImage::Format_ARGB32);
    const int largura = img.width(), altura = img.height(), bytesLinha = (largura + 7) / 8;
    QByteArray r("\x1Dv0\x00", 4);
    r += char(bytesLinha % 256);
    r += char(bytesLinha / 256);
    r += char(altura % 256);
    r += char(altura / 256);
    for (int y = 0; y < altura; ++y) {
        const QRgb* linha = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int b = 0; b < bytesLinha; ++b) {
            unsigned char v = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = b * 8 + bit;
                if (x >= largura) break;
                // A transparent pixel is paper.
                const QRgb p = linha[x];
                if (qAlpha(p) >= 128 && qGray(p) < 128) v |= static_cast<unsigned char>(0x80 >> bit);
            }
            r += static_cast<char>(v);
        }
    }
    return r + '\n';
}

QByteArray BytesLogoDaMemoria(int kc1, int kc2, int x, int y) {
    return QByteArray("\x1D(L\x06\x00\x30\x45", 7) + char(kc1) + char(kc2) + char(x) + char(y);
}

// How long a printer may go without taking a byte before the ticket counts as
// not printed.
constexpr int kEsperaDaImpressoraMs = 5000;

void Enviar(const QByteArray& bytes, const QString& porta) {
    const QString p = porta.trimmed();
    if (p.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) {
        const QString host = p.section(':', 1, 1);
        const int numero = p.section(':', 2, 2).toInt();
        QTcpSocket s;
        s.connectToHost(host, static_cast<quint16>(numero));
        if (!s.waitForConnected(5000))
            throw ErroImpressora(QStringLiteral("A impressora em %1:%2 não respondeu: %3").arg(host).arg(numero).arg(s.errorString()));
        // Every byte must leave within the time limit: a printer that stops
        // reading (paper out, jammed) leaves the rest in the socket, and that
        // ticket did not print.
        if (s.write(bytes) != bytes.size())
            throw ErroImpressora(QStringLiteral("A impressora em %1:%2 não recebeu o cupom: %3").arg(host).arg(numero).arg(s.errorString()));
        while (s.bytesToWrite() > 0)
            if (!s.waitForBytesWritten(kEsperaDaImpressoraMs))
                throw ErroImpressora(QStringLiteral("A impressora em %1:%2 parou de receber o cupom (%3 bytes não saíram).")
                                         .arg(host)
                                         .arg(numero)
                                         .arg(s.bytesToWrite()));
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(2000);
        return;
    }
    if (p.startsWith(QLatin1String("raw:"), Qt::CaseInsensitive)) {
        // A CUPS queue that takes the bytes as they are.
        QProcess lp;
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), p.mid(4), QStringLiteral("-o"), QStringLiteral("raw")});
        if (!lp.waitForStarted(5000)) throw ErroImpressora(QStringLiteral("O programa lp (CUPS) não iniciou."));
        lp.write(bytes);
        lp.closeWriteChannel();
        lp.waitForFinished(30000);
        if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
            throw ErroImpressora(QStringLiteral("A fila %1 recusou a impressão: %2")
                                     .arg(p.mid(4), QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
        return;
    }
    QFile f(CaminhoDaPorta(p));
    if (p.isEmpty() || !AbrirPortaParaEscrever(f))
        throw ErroImpressora(QStringLiteral("A porta da impressora não abriu: %1").arg(p.isEmpty() ? QStringLiteral("(vazia)") : p));
    // A device that takes fewer bytes than sent (a full disk, a port gone)
    // did not print: only a write checked to the last byte and flushed is.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw ErroImpressora(QStringLiteral("A impressora em %1 não recebeu o cupom inteiro: %2").arg(p, f.errorString()));
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw ErroImpressora(QStringLiteral("A impressora em %1 não recebeu o cupom inteiro: %2").arg(p, f.errorString()));
}

int LarguraModuloQRLateral(const QString& textoQR, int moduloAtual, bool cancelada, bool lateral, int colunas) {
    if (cancelada || !lateral || colunas < 48) return moduloAtual;
    static const int capacidade[] = {17, 32, 53, 78, 106, 134, 154, 192, 230, 271, 321, 367, 425, 458};
    const int L = textoQR.trimmed().size();
    int m = 0;
    for (int v = 1; v <= 14; ++v)
        if (capacidade[v - 1] >= L) { m = 17 + 4 * v; break; }
    if (m == 0) return 4;
    // Height estimate of an alphanumeric QR code at level M: modules times 8 dots.
    const int h = m * 8;
    const int e = std::max(0, 270 - h / 2) / 2;
    if (e + 6 * m <= 246) return 6;
    if (e + 5 * m <= 246) return 5;
    return 4;
}
}  // namespace ImpressoraTermica
