#pragma once
// Person photos (PESSOA.FOTO): loading, scaling and storing. Every photo is
// stored as a JPEG (quality 85) of at most 1024 pixels on its longer side; a
// photo stored earlier in another format or too large is converted when the
// person is saved. Qt's image codecs do the work, without a screen.
#include <QByteArray>
#include <QImage>
#include <QString>

constexpr int LadoMaximoDaFoto = 1024;
constexpr int QualidadeJpegDaFoto = 85;
constexpr int TamanhoMaximoJpegMantido = 307'200;

// The file-dialog filter of every picture format the program can read.
QString FiltroDeFotos();

// Loads a picture file into a 24-bit image on a white background (transparent
// areas become white). True when the file exists, is a picture and the image
// is not empty.
bool CarregarFotoEmBitmap(const QString& arquivo, QImage& bitmap);

// Scales the image down in place so that neither side exceeds `ladoMaximo`
// (proportions kept, sizes rounded to the nearest pixel); nothing for an empty
// image, `ladoMaximo` below 1 or an image already small enough.
void ReduzirBitmap(QImage& bitmap, int ladoMaximo);

// Stores the image in `campo` as a JPEG reduced to LadoMaximoDaFoto. False
// (and the field untouched) for an empty image or when encoding fails.
bool GravarFoto(QByteArray& campo, const QImage& bitmap);

// Converts a stored photo that is not a JPEG, or a JPEG above
// TamanhoMaximoJpegMantido bytes, into the stored form. True when the field
// was replaced; a null or empty field, a small JPEG or bytes that are not a
// picture leave it as it was (false).
bool NormalizarFoto(QByteArray& campo);
