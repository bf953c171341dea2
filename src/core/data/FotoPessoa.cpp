/*
 * Reads pictures from files or from stored bytes, flattens them onto white, shrinks them and
 * encodes them as JPEG. Storing a new photo and converting an old one share one path, since
 * NormalizarFoto decodes the field and hands the image to GravarFoto. Output arguments are
 * replaced only after the reading or encoding step has succeeded, and encoding errors are logged
 * and answered with false instead of reaching the caller.
 */
#include "core/data/FotoPessoa.h"

#include "core/log/Log.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <exception>

namespace {
const QString Area = QStringLiteral("Foto");

// The picture drawn at the top-left of a white 24-bit image of its own size.
QImage SobreFundoBranco(const QImage& origem) {
    QImage destino(origem.size(), QImage::Format_RGB888);
    destino.fill(Qt::white);
    QPainter p(&destino);
    p.drawImage(0, 0, origem);
    // The painter has to let go of the image before it is handed back.
    p.end();
    return destino;
}

QImage LerImagem(QImageReader& leitor) {
    // Must be set before reading: it applies the orientation kept in the file's metadata, so a
    // photo taken sideways comes out upright.
    leitor.setAutoTransform(true);
    return leitor.read();
}

QByteArray CodificarJpeg(const QImage& imagem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setQuality(QualidadeJpegDaFoto);
    if (!escritor.write(imagem)) throw std::runtime_error(escritor.errorString().toStdString());
    return bytes;
}

bool EhJpeg(const QByteArray& b) {
    // The casts matter because plain char may be signed, and then a byte of 255 would compare as
    // -1.
    return b.size() >= 2 && static_cast<unsigned char>(b[0]) == 255 && static_cast<unsigned char>(b[1]) == 216;
}
}

QString FiltroDeFotos() {
    QStringList padroes;
    for (const QByteArray& formato : QImageReader::supportedImageFormats())
        padroes << QStringLiteral("*.") + QString::fromLatin1(formato).toLower();
    padroes.removeDuplicates();
    return QStringLiteral("Imagens (%1);;Todos os arquivos (*)").arg(padroes.join(' '));
}

bool CarregarFotoEmBitmap(const QString& arquivo, QImage& bitmap) {
    if (!QFileInfo(arquivo).isFile()) return false;
    QImageReader leitor(arquivo);
    const QImage imagem = LerImagem(leitor);
    if (imagem.isNull()) return false;
    bitmap = SobreFundoBranco(imagem);
    return !bitmap.isNull();
}

void ReduzirBitmap(QImage& bitmap, int ladoMaximo) {
    if (bitmap.isNull() || ladoMaximo < 1) return;
    const int maior = std::max(bitmap.width(), bitmap.height());
    if (maior <= ladoMaximo) return;
    // One factor serves both sides: 4000x3000 with a limit of 1024 gives 0.256 and so 1024x768.
    // The minimum of 1 below keeps a very thin picture from rounding to zero, as 3000x1 would.
    const double fator = double(ladoMaximo) / maior;
    const int largura = std::max(1, int(std::lround(bitmap.width() * fator)));
    const int altura = std::max(1, int(std::lround(bitmap.height() * fator)));
    bitmap = bitmap.scaled(largura, altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB888);
}

bool GravarFoto(QByteArray& campo, const QImage& bitmap) {
    if (bitmap.isNull()) return false;
    try {
        // Works on its own image, so the caller's bitmap keeps its size. JPEG has no transparency,
        // hence the white background first.
        QImage reduzida = bitmap.hasAlphaChannel() ? SobreFundoBranco(bitmap) : bitmap;
        ReduzirBitmap(reduzida, LadoMaximoDaFoto);
        const QByteArray jpeg = CodificarJpeg(reduzida);
        campo = jpeg;
        LogInfo(Area, QStringLiteral("foto gravada"),
                QString::asprintf("%dx%d, %d bytes no blob", reduzida.width(), reduzida.height(), int(jpeg.size())));
        return true;
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("gravar foto"), QString::fromStdString(e.what()));
        return false;
    }
}

bool NormalizarFoto(QByteArray& campo) {
    if (campo.isEmpty()) return false;
    // The size limit spares only JPEGs; another format is converted however small it is.
    if (EhJpeg(campo) && campo.size() <= TamanhoMaximoJpegMantido) return false;
    try {
        QByteArray copia = campo;
        QBuffer buffer(&copia);
        buffer.open(QIODevice::ReadOnly);
        QImageReader leitor(&buffer);
        const QImage imagem = LerImagem(leitor);
        if (imagem.isNull()) return false;
        const qsizetype antes = campo.size();
        QByteArray novo;
        // Encoding goes into a separate array, so a failure leaves the stored photo in place.
        if (!GravarFoto(novo, SobreFundoBranco(imagem))) return false;
        campo = novo;
        // The dimensions logged here are those before reduction; GravarFoto has already logged the
        // final ones.
        LogInfo(Area, QStringLiteral("foto normalizada"),
                QString::asprintf("%dx%d, de %d para %d bytes", imagem.width(), imagem.height(), int(antes),
                                  int(novo.size())));
        return true;
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("normalizar foto"), QString::fromStdString(e.what()));
        return false;
    }
}
