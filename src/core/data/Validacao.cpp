#include "core/data/Validacao.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
bool SoDigitos(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

int Valor(QChar c) { return c.unicode() - '0'; }

// Check digit of the tax-id rule: weighted sum modulus 11; 11 minus the rest,
// 0 when that is above 9.
int DigitoModulo11(const QString& s, const QList<int>& pesos) {
    int soma = 0;
    for (int i = 0; i < pesos.size(); ++i) soma += Valor(s[i]) * pesos[i];
    const int d = 11 - soma % 11;
    return d > 9 ? 0 : d;
}

bool TodosIguais(const QString& s) { return std::all_of(s.begin(), s.end(), [&](QChar c) { return c == s[0]; }); }
}

int DigitoGTIN(const QString& digitos) {
    if (!SoDigitos(digitos)) return -1;
    int soma = 0;
    for (qsizetype i = digitos.size() - 1, peso = 3; i >= 0; --i, peso = 4 - peso) soma += Valor(digitos[i]) * peso;
    return (10 - soma % 10) % 10;
}

bool ValidaGTIN(const QString& AGTIN) {
    const qsizetype n = AGTIN.size();
    if (!SoDigitos(AGTIN) || (n != 8 && n != 12 && n != 13 && n != 14)) return false;
    return DigitoGTIN(AGTIN.left(n - 1)) == Valor(AGTIN[n - 1]);
}

int DigitoEAN13(const QString& texto) {
    const QString doze = texto.left(12);
    return doze.size() == 12 ? DigitoGTIN(doze) : -1;
}

namespace {
QString CodigoInterno(const char* prefixo, qint64 codigo) {
    const QString doze = QLatin1String(prefixo) + QString::number(codigo).rightJustified(9, QLatin1Char('0'));
    return doze + QString::number(DigitoEAN13(doze));
}
}  // namespace

QString GerarCodigoBarrasInterno(qint64 codigoProduto) { return CodigoInterno("040", codigoProduto); }
QString GerarCodigoBarrasGrade(qint64 codigoGrade) { return CodigoInterno("041", codigoGrade); }

bool CodigoDeCirculacaoRestrita(const QString& codigo) {
    QString c = codigo.trimmed();
    if (c.size() == 14 && c.startsWith(QLatin1Char('0'))) c = c.mid(1);
    if (c.size() != 13 || !SoDigitos(c)) return false;
    return c.startsWith(QLatin1Char('2')) || c.startsWith(QLatin1String("02")) || c.startsWith(QLatin1String("04"));
}

bool CpfValido(const QString& cpf) {
    if (cpf.size() != 11 || !SoDigitos(cpf) || TodosIguais(cpf)) return false;
    return DigitoModulo11(cpf, {10, 9, 8, 7, 6, 5, 4, 3, 2}) == Valor(cpf[9]) &&
           DigitoModulo11(cpf, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == Valor(cpf[10]);
}

bool CnpjValido(const QString& cnpj) {
    const QString s = cnpj.trimmed().toUpper();
    static const QRegularExpression formato(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    if (!formato.match(s).hasMatch()) return false;
    if (SoDigitos(s) && TodosIguais(s)) return false;
    return DigitoModulo11(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == Valor(s[12]) &&
           DigitoModulo11(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == Valor(s[13]);
}

bool DocumentoValido(const QString& documento) {
    QString s = documento;
    s.remove(QRegularExpression(QStringLiteral("[\\s(),\\-./]")));
    if (s.size() == 11) return CpfValido(s);
    if (s.size() == 14) return CnpjValido(s);
    return false;
}

QString SoCaracteresDaChave(const QString& texto) {
    QString s;
    for (QChar c : texto) {
        if (c >= 'a' && c <= 'z') c = c.toUpper();
        if (c >= '0' && c <= '9') {
            s += c;
        } else if (c >= 'A' && c <= 'Z') {
            const qsizetype posicao = s.size() + 1;
            if (posicao >= 7 && posicao <= 18) s += c;
        }
    }
    return s;
}

bool PartesDaChave(const QString& chave, TPartesDaChave& partes) {
    partes = {};
    if (chave.size() != 44) return false;
    partes.cUF = chave.mid(0, 2);
    partes.AAMM = chave.mid(2, 4);
    partes.CNPJ = chave.mid(6, 14);
    partes.Modelo = chave.mid(20, 2);
    partes.Serie = chave.mid(22, 3);
    partes.Numero = chave.mid(25, 9);
    partes.tpEmis = chave.mid(34, 1);
    partes.cNF = chave.mid(35, 8);
    partes.cDV = chave.mid(43, 1);
    return true;
}

int DigitoDaChave(const QString& chave43) {
    if (chave43.size() != 43) return -1;
    int soma = 0;
    for (qsizetype i = chave43.size() - 1, peso = 2; i >= 0; --i, peso = peso == 9 ? 2 : peso + 1)
        soma += Valor(chave43[i]) * int(peso);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool ChaveDeAcessoValida(const QString& chave) {
    if (chave.size() != 44 || SoCaracteresDaChave(chave) != chave) return false;
    return DigitoDaChave(chave.left(43)) == Valor(chave[43]);
}
