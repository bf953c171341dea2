/*
 * Cuts, rounds, formats and checks the numbers and texts that screens show or store. The routines
 * keep no state between calls, and most lean on small local helpers: binary rounding goes through
 * a decimal text, and the UTF-8 repair rebuilds the bytes before judging them. Bad input mostly
 * comes back as an empty text, a default or the input itself; only rounding a binary value lets an
 * overflow error reach the caller.
 */
#include "core/data/Formatacao.h"

#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

Decimal Truncar(const Decimal& Valor, int casas) {
    const int c = (casas == 1 || casas == 3 || casas == 4) ? casas : 2;
    try {
        return Valor.Truncado(c);
    } catch (const std::overflow_error&) {
        // The cut value can fail to fit at the wanted scale, so the error ends here as a zero that
        // still carries that scale.
        return Decimal(0, c);
    }
}

Decimal TBRound(const Decimal& Value, int Decimals) { return Value.ComEscala(Decimals); }

namespace {
// A binary value read through its text of 15 significant digits, rounded half
// away from zero to a whole number. Built from the exponent form by hand so
// that tiny and huge values need no further parsing.
int64_t InteiroDe15Digitos(double v) {
    if (!std::isfinite(v)) throw std::overflow_error("valor fora do limite para arredondar");
    const QString texto = QString::number(v, 'e', 14);  // "-1.23450000000000e+02"
    const qsizetype e = texto.indexOf('e');
    const int expoente = texto.mid(e + 1).toInt();
    QString digitos = texto.left(e);
    const bool negativo = digitos.startsWith('-');
    digitos.remove('-').remove('.');
    int64_t m = digitos.toLongLong();
    // The 15 digits, taken as one integer, have 14 decimals minus the exponent:
    // "1.23450000000000e+02" gives 123450000000000 with 12 decimals, which is 123.45.
    int escala = 14 - expoente;
    if (escala > Decimal::EscalaMaxima) return 0;  // below 10^-4: rounds to zero
    // A negative scale means the number is larger than its 15 digits show: exponent 16 gives -2,
    // so two zeros are appended. The limit is tested before multiplying because signed overflow is
    // undefined.
    for (; escala < 0; ++escala) {
        if (m > INT64_MAX / 10) throw std::overflow_error("valor fora do limite para arredondar");
        m *= 10;
    }
    return Decimal(negativo ? -m : m, escala).ComEscala(0).Mantissa();
}
}

Decimal TBRound(double Value, int Decimals) {
    // The clamped count serves both the scaling loop and the result, so the two cannot disagree: a
    // negative count rounds to a whole number and one that is too large uses the maximum scale.
    const int casas = std::clamp(Decimals, 0, Decimal::EscalaMaxima);
    double escalado = Value;
    for (int i = 0; i < casas; ++i) escalado *= 10.0;
    // For 2.675 at 2 decimals, the value scaled to about 267.5 reads as exactly 267.5 in 15
    // digits, rounds to 268, and with two decimals is 2.68.
    return Decimal(InteiroDe15Digitos(escalado), casas);
}

namespace {
// Joins the pieces of `valor` cut at the given sizes with the given separators.
QString CortarEmGrupos(const QString& valor, std::initializer_list<int> tamanhos, const QString& separadores) {
    QString saida;
    int pos = 0, i = 0;
    for (int t : tamanhos) {
        // A separator goes before every piece but the first, so `separadores` must hold one
        // character fewer than there are sizes.
        if (i > 0) saida += separadores[i - 1];
        saida += valor.mid(pos, t);
        pos += t;
        ++i;
    }
    return saida;
}

bool EhDigito(QChar c) { return c >= '0' && c <= '9'; }
bool EhLetraAscii(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}

QString FormataCPFCNPJ(const QString& Valor) {
    if (Valor.trimmed().isEmpty()) return {};
    // The length is taken from the untrimmed text, so surrounding blanks count: 11 digits and one
    // blank make 12 characters and give an empty result.
    if (Valor.size() == 14) return CortarEmGrupos(Valor, {2, 3, 3, 4, 2}, QStringLiteral("../-"));
    if (Valor.size() == 11) return CortarEmGrupos(Valor, {3, 3, 3, 2}, QStringLiteral("..-"));
    return {};
}

bool EhNumero(const QString& S) { return std::all_of(S.begin(), S.end(), EhDigito); }
bool EhSoNumero(const QString& fField) { return EhNumero(fField); }

bool EhLetra(const QString& S) {
    if (S.isEmpty()) return false;
    return std::all_of(S.begin(), S.end(), [](QChar c) { return EhLetraAscii(c); });
}

QString LimpaString(const QString& str) {
    QString s = str;
    s.remove(QRegularExpression(QStringLiteral("[,\\-./]")));
    return s;
}

QString Spaces(int C) { return C > 0 ? QString(C, QChar(' ')) : QString(); }

QString Alinha(const QString& Texto, int Total, bool Lado) {
    return Lado ? Texto.rightJustified(Total, ' ') : Texto.leftJustified(Total, ' ');
}

QString SoAlfanumericoMaiusculo(const QString& texto) {
    QString s;
    for (QChar c : texto)
        if (EhDigito(c) || EhLetraAscii(c)) s += c.toUpper();
    return s;
}

namespace {
// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones map to the same
// code, as the system's conversion does.
constexpr char16_t Cp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character in Windows-1252, or -1 when the code page has none.
int ByteCp1252(QChar c) {
    const char16_t u = c.unicode();
    // In these two ranges the character code and the byte are the same number; the codes between
    // them go through the table, where the position found plus 0x80 is the byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (Cp1252Alto[i] == u) return 0x80 + i;
    return -1;
}

// Length of the UTF-8 sequence a lead byte opens (0 for a byte that cannot lead).
int TamanhoDaSequencia(unsigned char b) {
    if (b < 128) return 1;
    // 192 and 193 could only open overlong forms, and bytes above 244 would pass the last Unicode
    // code point, so neither can lead; 128 to 191 only continue a sequence.
    if (b >= 194 && b <= 223) return 2;
    if (b >= 224 && b <= 239) return 3;
    if (b >= 240 && b <= 244) return 4;
    return 0;
}
}

// Turns the characters back into bytes and accepts the repair only if all of them form UTF-8
// sequences. "Ã‰" gives bytes C3 89, which are "É"; a correct "CAFÉ" ends in byte C9, which would
// need another byte after it, so the text is returned as it came.
QString RepararUtf8ComoAnsi(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) {
        const int b = ByteCp1252(c);
        if (b < 0) return texto;  // a character no single-byte reading can give
        bytes += char(b);
    }
    bool multibyte = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = TamanhoDaSequencia(static_cast<unsigned char>(bytes[i]));
        if (n == 0 || i + n > bytes.size()) return texto;
        for (int k = 1; k < n; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + k]);
            if (cont < 128 || cont > 191) return texto;
        }
        multibyte = multibyte || n > 1;
        i += n;
    }
    // Without a sequence of two or more bytes the text is plain ASCII and reads the same either
    // way.
    return multibyte ? QString::fromUtf8(bytes) : texto;
}

void AvaliarJustificativaSefaz(const QString& texto, TEstadoCampo& estado) {
    const int n = int(texto.trimmed().size());
    estado.Nivel = TTipoDialogo::tdInfo;
    // Sending stays blocked unless the last branch is reached, so every message about missing
    // characters goes with a refusal.
    estado.Libera = false;
    if (n == 0) {
        estado.Texto = QStringLiteral("Informe o motivo, com no mínimo 15 caracteres.");
    } else if (n < 14) {
        estado.Texto = QStringLiteral("Faltam %1 caracteres para a Sefaz aceitar.").arg(15 - n);
    } else if (n == 14) {
        estado.Texto = QStringLiteral("Falta 1 caractere para a Sefaz aceitar.");
    } else {
        estado.Texto = QStringLiteral("Justificativa com %1 caracteres - tamanho aceito pela Sefaz.").arg(n);
        estado.Nivel = TTipoDialogo::tdSucesso;
        estado.Libera = true;
    }
}

QString VersaoDoArquivo(const QString& arquivo, bool quatroPartes, bool semPontos) {
    const QString versaoPrograma = QCoreApplication::applicationVersion();
    const bool ehPrograma = !versaoPrograma.isEmpty() &&
        QFileInfo(arquivo).canonicalFilePath() == QFileInfo(PastaDoPrograma::Executavel()).canonicalFilePath();
    if (!ehPrograma) return QStringLiteral("1.0.0");
    QList<int> partes;
    for (const QString& p : versaoPrograma.split('.')) partes << p.toInt();
    while (partes.size() < 4) partes << 0;
    QString v = quatroPartes ? QString::asprintf("%d.%d.%d.%d", partes[0], partes[1], partes[2], partes[3])
                             : QString::asprintf("%d.%d", partes[0], partes[1]);
    if (semPontos) v.remove('.');
    return v;
}

int InteiroDoCampo(const TCampo& campo, int padrao) {
    if (campo.EhNulo()) return padrao;
    bool ok = false;
    const int v = campo.ComoTexto().trimmed().toInt(&ok);
    return ok ? v : padrao;
}

bool VerificarDiferencaTempo(const QDateTime& Inicio, const QDateTime& Fim, int tempo) {
    // The division drops the seconds: with `tempo` 10, a gap of 8 min 59 s counts as 8 and passes,
    // while 7 min 59 s counts as 7 and fails. An end before the start gives a negative count.
    const qint64 minutos = Inicio.secsTo(Fim) / 60;
    return minutos >= qint64(tempo) - 2;
}
