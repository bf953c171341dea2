#include "ui/reports/Termica80.h"

#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/os/Impressao.h"

#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>

TDestinoTermica DestinoDaTermica(const QString& porta, const QStringList& filas,
                                 const std::function<QString(const QString&)>& dispositivoDaFila) {
    QString nome = porta.trimmed();
    if (nome.left(4).toUpper() == QLatin1String("RAW:")) nome = nome.mid(4).trimmed();
    TDestinoTermica d;
    if (nome.isEmpty()) return d;
    QString host;
    int numero = 0;
    if (EhDestinoDeRede(nome, host, numero) ||
        ((nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) &&
         QFileInfo::exists(nome.startsWith(QLatin1Char('/')) ? nome : nome.mid(5)))) {
        d.Tipo = TDestinoTermica::Bruto;
        d.Nome = nome;
        return d;
    }
    for (const QString& f : filas)
        if (f.compare(nome, Qt::CaseInsensitive) == 0) {
            d.Tipo = TDestinoTermica::Fila;
            d.Nome = f;
            // A queue that writes a file (or a PDF) or nowhere prints nothing on paper.
            const QString uri = dispositivoDaFila ? dispositivoDaFila(f).trimmed().toLower() : QString();
            d.GravaArquivo = uri.startsWith(QLatin1String("file:")) || uri.startsWith(QLatin1String("cups-pdf:")) ||
                             uri == QLatin1String("/dev/null");
            return d;
        }
    return d;
}

QString PortaDaTermica(TConexao& conexao, const QString& computador) {
    try {
        TConsulta q(conexao, QStringLiteral("select PORTA from VENDAS_TERMINAIS where upper(NOME) = upper(:N)"));
        q.Param(QStringLiteral("N")) = computador.trimmed();
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

QImage ImagemDoHtmlTermica(const QString& html, int largura) {
    QTextDocument doc;
    doc.setDocumentMargin(4);
    doc.setHtml(html);
    doc.setTextWidth(largura);
    const int altura = std::max(1, int(std::ceil(doc.size().height())));
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc.drawContents(&p);
    return img;
}

QByteArray EscPosDaImagem(const QImage& imagem) {
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    const int largura = cinza.width(), bytesPorLinha = (largura + 7) / 8;
    QByteArray r("\x1B\x40", 2);   // ESC @: initialise
    constexpr int banda = 128;      // lines per raster command, within what printers buffer
    for (int y0 = 0; y0 < cinza.height(); y0 += banda) {
        const int linhas = std::min(banda, cinza.height() - y0);
        r += QByteArray("\x1D\x76\x30\x00", 4);   // GS v 0, normal density
        r += char(bytesPorLinha & 0xFF);
        r += char(bytesPorLinha >> 8);
        r += char(linhas & 0xFF);
        r += char(linhas >> 8);
        for (int y = y0; y < y0 + linhas; ++y) {
            const uchar* linha = cinza.constScanLine(y);
            for (int b = 0; b < bytesPorLinha; ++b) {
                uchar byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = b * 8 + bit;
                    if (x < largura && linha[x] < 128) byte |= uchar(0x80 >> bit);
                }
                r += char(byte);
            }
        }
    }
    r += QByteArray("\x1B\x64\x04", 3);       // ESC d 4: feed four lines
    r += QByteArray("\x1D\x56\x42\x00", 4);   // GS V 66 0: partial cut
    return r;
}
