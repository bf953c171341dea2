/*
 * Builds, checks and converts the numbers printed on a boleto, and turns digits into bar widths.
 * MontarCodigoBarras joins the parts and inserts the general check digit; LinhaDigitavel reorders
 * a valid code into the typed line, and CodigoDaLinha reverses that, testing the three field
 * digits before the general one. The functions share constants but keep no state. Malformed input
 * raises Excecao, except in the yes/no checks and LinhaFormatada, while the modulo functions
 * expect text already known to be digits.
 */
#include "platform/fiscal/boleto/CodigoBoleto.h"

#include "platform/base/Excecao.h"

namespace boleto {

namespace {
const QDate kBase1997(1997, 10, 7);
// The day before this one gives 9999, the last factor that fits the code's four positions;
// counting on from 1997 would need a fifth.
const QDate kReinicio2025(2025, 2, 22);
constexpr int kCiclo = 9000;  // factors 1000..9999

int Digito(QChar c) { return c.unicode() - '0'; }

// Bars of one digit in interleaved 2 of 5 (n narrow, w wide).
const char* const kPadroes[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
}  // namespace

bool SoDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Outer blanks are dropped before the checks, and blank text becomes all zeros instead of raising:
// " 12 " at width 5 gives "00012".
QString Zeros(const QString& digitos, int largura, const char* campo) {
    const QString t = digitos.trimmed();
    if (!t.isEmpty() && !SoDigitos(t))
        throw Excecao(QString::fromUtf8("%1 do boleto aceita só dígitos: \"%2\".").arg(QString::fromUtf8(campo), t));
    if (t.size() > largura)
        throw Excecao(QString::fromUtf8("%1 do boleto passa de %2 dígitos: \"%3\".").arg(QString::fromUtf8(campo)).arg(largura).arg(t));
    return t.rightJustified(largura, QLatin1Char('0'));
}

int Modulo10(const QString& digitos) {
    int soma = 0, peso = 2;
    for (int i = digitos.size() - 1; i >= 0; --i) {
        int p = Digito(digitos[i]) * peso;
        // A product is at most 18, so tens plus units is its digit sum. For "27", 7×2=14 adds 5
        // and 2×1 adds 2; the total 7 gives check digit 3.
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int dv = 10 - soma % 10;
    return dv == 10 ? 0 : dv;
}

int Modulo11(const QString& digitos, int pesoMaximo, int quandoDezOuOnze) {
    int soma = 0, peso = 2;
    for (int i = digitos.size() - 1; i >= 0; --i) {
        soma += Digito(digitos[i]) * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    // The rest is 0 to 10, so this is 1 to 11 and only 10 and 11 need the caller's substitute.
    // "237" sums 7×2+3×3+2×4=31, rest 9, digit 2.
    const int dv = 11 - soma % 11;
    return dv >= 10 ? quandoDezOuOnze : dv;
}

int Modulo11CodigoBarras(const QString& digitos) {
    const int dv = Modulo11(digitos, 9, 1);
    return dv == 0 ? 1 : dv;
}

int FatorVencimento(const QDate& vencimento) {
    if (!vencimento.isValid() || vencimento < kBase1997)
        throw Excecao(QString::fromUtf8("Vencimento do boleto fora do intervalo aceito pelos bancos."));
    if (vencimento < kReinicio2025) return static_cast<int>(kBase1997.daysTo(vencimento));
    // The remainder wraps the count after 9999: 8999 days past the restart gives 9999, and 9000
    // days gives 1000 again.
    return 1000 + static_cast<int>(kReinicio2025.daysTo(vencimento) % kCiclo);
}

QString MontarCodigoBarras(int banco, const QDate& vencimento, int64_t valorCentavos, const QString& campoLivre) {
    if (banco < 1 || banco > 999) throw Excecao(QString::fromUtf8("Código do banco inválido no boleto: %1.").arg(banco));
    if (valorCentavos < 0 || valorCentavos > 9999999999LL)
        throw Excecao(QString::fromUtf8("Valor do boleto fora do intervalo de 0,00 a 99.999.999,99."));
    if (campoLivre.size() != 25 || !SoDigitos(campoLivre))
        throw Excecao(QString::fromUtf8("Campo livre do boleto tem de ter 25 dígitos."));
    const QString fator = QString::number(FatorVencimento(vencimento)).rightJustified(4, QLatin1Char('0'));
    const QString valor = QString::number(valorCentavos).rightJustified(10, QLatin1Char('0'));
    // These are 43 digits (3+1+4+10+25). The check digit is computed over them and then inserted
    // at index 4, the place CodigoBarrasValido cuts out before recomputing.
    const QString semDv = QString::number(banco).rightJustified(3, QLatin1Char('0')) + QLatin1Char('9') + fator + valor + campoLivre;
    const int dv = Modulo11CodigoBarras(semDv);
    return semDv.left(4) + QString::number(dv) + semDv.mid(4);
}

bool CodigoBarrasValido(const QString& c) {
    if (c.size() != 44 || !SoDigitos(c)) return false;
    return Modulo11CodigoBarras(c.left(4) + c.mid(5)) == Digito(c[4]);
}

QString LinhaDigitavel(const QString& c) {
    if (!CodigoBarrasValido(c)) throw Excecao(QString::fromUtf8("Código de barras do boleto inválido: \"%1\".").arg(c));
    const QString livre = c.mid(19, 25);
    const QString c1 = c.left(4) + livre.left(5);
    const QString c2 = livre.mid(5, 10);
    const QString c3 = livre.mid(15, 10);
    return c1 + QString::number(Modulo10(c1)) + c2 + QString::number(Modulo10(c2)) + c3 + QString::number(Modulo10(c3)) +
           c.mid(4, 1) + c.mid(5, 14);
}

QString CodigoDaLinha(const QString& linhaDigitada) {
    QString l;
    for (QChar ch : linhaDigitada)
        if (ch != QLatin1Char('.') && ch != QLatin1Char(' ')) l += ch;
    const auto invalida = [&] { return Excecao(QString::fromUtf8("Linha digitável do boleto inválida: \"%1\".").arg(linhaDigitada)); };
    if (l.size() != 47 || !SoDigitos(l)) throw invalida();
    const QString c1 = l.left(9), c2 = l.mid(10, 10), c3 = l.mid(21, 10);
    if (Modulo10(c1) != Digito(l[9]) || Modulo10(c2) != Digito(l[20]) || Modulo10(c3) != Digito(l[31])) throw invalida();
    const QString codigo = c1.left(4) + l.mid(32, 1) + l.mid(33, 14) + c1.mid(4) + c2 + c3;
    // The factor and value block has no modulo 10 digit of its own, so a typing error there is
    // caught only by the general digit, once the code is rebuilt.
    if (!CodigoBarrasValido(codigo)) throw invalida();
    return codigo;
}

QString LinhaFormatada(const QString& l) {
    if (l.size() != 47) return l;
    return l.left(5) + QLatin1Char('.') + l.mid(5, 5) + QLatin1Char(' ') + l.mid(10, 5) + QLatin1Char('.') + l.mid(15, 6) +
           QLatin1Char(' ') + l.mid(21, 5) + QLatin1Char('.') + l.mid(26, 6) + QLatin1Char(' ') + l.mid(32, 1) + QLatin1Char(' ') +
           l.mid(33);
}

QVector<int> Intercalado2de5(const QString& digitos) {
    if (digitos.size() % 2 != 0 || !SoDigitos(digitos))
        throw Excecao(QString::fromUtf8("O código intercalado 2 de 5 pede um número par de dígitos."));
    // Bars sit at even indexes and spaces at odd ones, which the drawing code relies on. A
    // 44-digit code gives 4 + 22×10 + 3 = 227 widths.
    QVector<int> larguras{1, 1, 1, 1};  // start: narrow bar, space, bar, space
    for (int i = 0; i < digitos.size(); i += 2) {
        const char* barras = kPadroes[Digito(digitos[i])];
        const char* espacos = kPadroes[Digito(digitos[i + 1])];
        for (int k = 0; k < 5; ++k) {
            larguras << (barras[k] == 'w' ? 3 : 1) << (espacos[k] == 'w' ? 3 : 1);
        }
    }
    larguras << 3 << 1 << 1;  // stop: wide bar, space, bar
    return larguras;
}

}  // namespace boleto
