/*
 * Turns a text into pairs of hexadecimal digits and back, with each output byte feeding the next
 * one. Encoding writes its starting byte as the first pair, so decoding takes that byte from the
 * text and needs only the same key. Crypt chooses the direction.
 */
#include "core/data/Embaralhamento.h"

#include "platform/base/EntradasDeCompilacao.h"

namespace {
QString Hex2(int b) { return QString::asprintf("%02X", b & 0xFF); }

QString Embaralhar(const QString& src, const QByteArray& k) {
    int b = EntradasDeCompilacao::InicioDoEmbaralhamento();
    QString saida = Hex2(b);
    for (qsizetype i = 0; i < src.size(); ++i) {
        const int chave = static_cast<unsigned char>(k[i % k.size()]);
        b = ((b + src[i].unicode()) % 255) ^ chave;
        saida += Hex2(b);
    }
    return saida;
}

int DigitoHex(QChar c) {
    if (c >= '0' && c <= '9') return c.unicode() - '0';
    if (c >= 'A' && c <= 'F') return c.unicode() - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c.unicode() - 'a' + 10;
    throw EEmbaralhamento(QStringLiteral("O valor guardado não pôde ser lido."));
}

int LerPar(const QString& src, qsizetype pos) { return DigitoHex(src[pos]) * 16 + DigitoHex(src[pos + 1]); }

QString Desembaralhar(const QString& src, const QByteArray& k) {
    if (src.size() % 2 != 0) throw EEmbaralhamento(QStringLiteral("O valor guardado não pôde ser lido."));
    int b = LerPar(src, 0);
    QString saida;
    for (qsizetype pos = 2, i = 0; pos < src.size(); pos += 2, ++i) {
        const int v = LerPar(src, pos);
        const int e = v ^ static_cast<unsigned char>(k[i % k.size()]);
        // Undoes the modulo 255 sum: previous byte 250 plus character 65 gave 60, and 60 - 250 +
        // 255 is 65 again.
        saida += QChar(char16_t(b < e ? e - b : e - b + 255));
        b = v;
    }
    return saida;
}
}

QString Crypt(const QString& Action, const QString& Src) {
    // Besides answering empty for empty, this guarantees Desembaralhar a first pair to read.
    if (Src.isEmpty()) return {};
    const QByteArray k = EntradasDeCompilacao::ChaveDoEmbaralhamento();
    if (Action == QLatin1String("C")) return Embaralhar(Src, k);
    if (Action == QLatin1String("D")) return Desembaralhar(Src, k);
    return {};
}
