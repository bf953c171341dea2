/*
 * Turns stored fiscal codes, rates and amounts into the values the tax documents carry. Codes are
 * first stripped of dots and cut to their last digits, then matched against fixed lists; the
 * checks that take a bare CST or CSOSN rely on that having been done. Amounts are worked out in
 * Decimal with percentages carried as 12-digit fractions, and are rounded at the end. Item values,
 * substitution and relief round ties away from zero, while monophasic fuel and the IBS/CBS rules
 * round ties to even, so the two helpers are not interchangeable. The only shared data are
 * constant tables.
 */
#include "fiscal/rules/RegrasFiscais.h"

#include "core/data/Validacao.h"
#include "platform/base/Excecao.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// Wider than the documents' own list below: 02, 15 and 53 pass CSTICMSValido, yet CSTICMSParaEnum
// gives empty for them with or without the extended codes.
const QStringList kCSTICMS = {"00", "02", "10", "15", "20", "30", "40", "41",
                              "50", "51", "53", "60", "61", "70", "90"};
const QStringList kCSOSN = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
const QStringList kPisCofinsSemTributo = {"04", "06", "07", "08", "09"};
// The ICMS CSTs of the documents; the extended ones are the NFC-e's too.
const QStringList kCSTICMSDoDocumento = {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"};
const QStringList kCSTICMSEstendido = {"45", "61", "80", "81"};
// Relief reason code of each list position the product and item rows store.
const int kMotivosDesoneracao[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 90};

QString SemPontos(const QString& codigo) { return QString(codigo).remove('.').trimmed(); }

// Exact membership, the length compared first: these lists are asked at
// every item of every note.
// The list's own entry, or null.
const QString* NaLista(const QStringList& lista, QStringView codigo) {
    const auto e = std::find_if(lista.begin(), lista.end(), [codigo](const QString& c) {
        // The size test must come first: std::equal is given no end for the second text and would
        // read past a shorter entry.
        return c.size() == codigo.size() && std::equal(codigo.begin(), codigo.end(), c.begin());
    });
    // The pointer leads into the list itself, so the list must outlive it; the lists used here
    // live as long as the program.
    return e == lista.end() ? nullptr : &*e;
}
// The last n characters of a code without its dots, as UltimosDigitos keeps
// them; a code stored without dots is looked at where it is, not copied.
const QString* UltimosNaLista(const QStringList& lista, const QString& codigo, int n) {
    const QStringView aparado = QStringView(codigo).trimmed();
    if (!aparado.contains(u'.')) return NaLista(lista, aparado.right(n));
    // The dotless copy has to stay in a named variable while the view looks at it. The pointer
    // returned leads into the list, not into this copy, so it stays valid after the return.
    const QString s = SemPontos(codigo);
    return NaLista(lista, QStringView(s).right(n));
}

Decimal Cem() { return Decimal(100, 0); }
Decimal Um() { return Decimal(1, 0); }
// Fractions are carried with this many digits before the final rounding.
constexpr int kPrecisao = 12;
} // namespace

// ---------------------------------------------------------------- rounding

Decimal ArredondarAfastando(const Decimal& v, int casas) { return v.ComEscala(casas); }

Decimal ArredondarPar(const Decimal& v, int casas) {
    // With no digits to drop, the value only gains zeros: 1.5 to two places is 1.50.
    if (v.Escala() <= casas) return v.ComEscala(casas);
    int64_t p = 1;
    for (int i = casas; i < v.Escala(); ++i) p *= 10;
    const int64_t m = v.Mantissa();
    int64_t q = m / p;
    const int64_t r = m % p;
    const int64_t dobro = (r < 0 ? -r : r) * 2;
    // Twice the remainder is compared with the divisor, so a tie is found without fractions. To
    // two places, 2.345 gives q = 234 and r = 5; 10 equals p and 234 is even, so 2.34 stays. 2.355
    // gives the odd 235 and moves to 2.36. Division truncates toward zero, hence the step away
    // from zero by the sign of m: -2.355 becomes -2.36.
    if (dobro > p || (dobro == p && (q % 2 != 0))) q += (m < 0 ? -1 : 1);
    return Decimal(q, casas);
}

// The zero that replaces a negative value keeps its scale, so -1.25 becomes 0.00 and not a bare 0.
Decimal NaoNegativo(const Decimal& v) { return v < Decimal() ? Decimal(0, v.Escala()) : v; }

// The text must be a valid number, because the result of Ler is dereferenced unchecked. Typed or
// stored text goes through TextoParaDecimal or LerNumero.
Decimal Dec(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }

// ---------------------------------------------------------------- code texts

QString UltimosDigitos(const QString& codigo, int n) {
    // A code stored bare (no dots, no blanks around it) is itself without
    // its dots: its last digits are taken where they are.
    const QStringView v(codigo);
    if (!v.contains(u'.') && v.trimmed().size() == v.size()) return codigo.size() > n ? codigo.right(n) : codigo;
    const QString s = SemPontos(codigo);
    return s.size() > n ? s.right(n) : s;
}

// Only the last two characters count, so "060", "0.60" and "60" are the same code here. The origin
// digit in front is not checked, and an empty or one-digit code is refused.
bool CSTICMSValido(const QString& codigo) { return UltimosNaLista(kCSTICMS, codigo, 2) != nullptr; }
bool CSOSNValido(const QString& codigo) { return UltimosNaLista(kCSOSN, codigo, 3) != nullptr; }

QString OrigemDoCST(const QString& codigo) {
    const QString s = SemPontos(codigo);
    // Length alone tells whether an origin is present: "0.60" becomes "060" and gives "0", while
    // "60" has none and gives an empty text.
    return s.size() < 3 ? QString() : s.left(1);
}

QString CSTSemOrigem(const QString& codigo) {
    const QString s = SemPontos(codigo);
    return s.size() > 2 ? s.right(2) : s;
}

bool CSTPisCofinsSemTributacao(const QString& codigo) {
    return UltimosNaLista(kPisCofinsSemTributo, codigo, 2) != nullptr;
}

// From here to EnvolveST the codes are compared as they come: "060" does not match "60". A stored
// code needs CSTSemOrigem or UltimosDigitos first.
bool CSTMonofasico(const QString& cst) { return QStringList{"02", "15", "53"}.contains(cst); }
bool CSTComICMSProprio(const QString& cst) { return QStringList{"00", "10", "20", "51", "70", "90"}.contains(cst); }

bool TemICMSST(const QString& cst, const QString& csosn, bool incluir90) {
    if (QStringList{"10", "30", "70"}.contains(cst) || QStringList{"201", "202", "203"}.contains(csosn)) return true;
    // 90 and 900 do not say by themselves whether there is substitution, so the caller decides
    // whether they count.
    return incluir90 && (cst == QLatin1String("90") || csosn == QLatin1String("900"));
}

bool STRetidoAnteriormente(const QString& cst, const QString& csosn) {
    return cst == QLatin1String("60") || csosn == QLatin1String("500");
}

bool EnvolveST(const QString& cst, const QString& csosn, bool incluir90) {
    return TemICMSST(cst, csosn, incluir90) || STRetidoAnteriormente(cst, csosn);
}

bool OrigemEstrangeira(int origem) { return origem == 1 || origem == 2 || origem == 6 || origem == 7; }

bool CFOPSemTributosAproximados(const QString& cfop) {
    bool ok = false;
    // The first digit is skipped, so 5152 and 6152 both give 152 and fall in the same range.
    const QString meio = cfop.trimmed().mid(1, 3);
    int n = meio.size() == 3 ? meio.toInt(&ok) : 0;
    // "1.15" and the like are not numbers here: the dots stay in the CFOP.
    if (!ok || meio.contains(QRegularExpression(QStringLiteral("[^0-9]")))) n = -1;
    // The -1 of an unreadable CFOP lies outside every range below, so such a code gives false.
    auto entre = [n](int a, int b) { return n >= a && n <= b; };
    return entre(150, 156) || entre(200, 213) || entre(410, 415) || entre(552, 557) || entre(660, 667) ||
           entre(901, 921) || entre(924, 925) || n == 931 || n == 934;
}

bool CClassTribDeCombustivel(const QString& classe) {
    const QString c = classe.trimmed();
    return c == QLatin1String("410013") || c.startsWith(QLatin1String("620"));
}

// ---------------------------------------------------------------- code lists of the documents

QString CSTICMSParaEnum(const QString& cst, bool estendido) {
    if (NaLista(kCSTICMSDoDocumento, cst) || (estendido && NaLista(kCSTICMSEstendido, cst))) return cst;
    return {};
}

QString CSTICMSDoCodigo(const QString& codigo, bool estendido) {
    const QString* cst = UltimosNaLista(kCSTICMSDoDocumento, codigo, 2);
    if (!cst && estendido) cst = UltimosNaLista(kCSTICMSEstendido, codigo, 2);
    return cst ? *cst : QString();
}

// The fallback hides a bad code, and the match is exact: "0500" gives "102", not "500". Cut a
// stored code to three digits first, and ask CSOSNValido when an unknown one must be noticed.
QString CSOSNParaEnum(const QString& csosn) { return NaLista(kCSOSN, csosn) ? csosn : QStringLiteral("102"); }

int OrigemParaEnum(int origem) { return origem >= 1 && origem <= 8 ? origem : 0; }

const QStringList& CSTsAceitos(TImpostoCST imposto) {
    // Exit CSTs: PIS and COFINS 01 to 09, 49 and 99; IPI 50 to 55 and 99.
    static const QStringList pisCofins = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "99"};
    static const QStringList ipi = {"50", "51", "52", "53", "54", "55", "99"};
    // PIS and COFINS share one list, and any value other than IPI gets it; a tax added to the enum
    // would too until it has a branch of its own.
    return imposto == TImpostoCST::IPI ? ipi : pisCofins;
}

QString CSTAceito(TImpostoCST imposto, const QString& armazenado) {
    const QString s = armazenado.trimmed();
    // Only blanks are removed, not dots or an origin digit: " 01 " gives "01", while "1" gives
    // empty.
    return NaLista(CSTsAceitos(imposto), s) ? s : QString();
}

// ---------------------------------------------------------------- numbers from texts

namespace {
// The number a text holds ("12,5", " .5", "3."), or nothing instead of an
// exception: the tax builder reads the IBS/CBS rates of the settings at every
// item, and most shops leave them empty.
std::optional<Decimal> LerNumero(const QString& texto) {
    const QString s = QString(texto).trimmed().replace(',', '.');
    // At least one digit is required, so a lone "." fails. So does "1.234,56", which has become
    // "1.234.56" with two points; a thousands separator is never silently dropped.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (s.isEmpty() || !numero.match(s).hasMatch()) return std::nullopt;
    QString t = s;
    // The missing zero goes right before the point, after any sign: "-.5" becomes "-0.5".
    if (t.startsWith('.') || t.startsWith(QLatin1String("-.")) || t.startsWith(QLatin1String("+.")))
        t.insert(t.indexOf('.'), '0');
    if (t.endsWith('.')) t.chop(1);
    return Decimal::Ler(t);
}
} // namespace

Decimal TextoParaDecimal(const QString& texto) {
    const std::optional<Decimal> v = LerNumero(texto);
    if (!v) throw Excecao(QStringLiteral("'%1' nao e um valor numerico valido.").arg(texto));
    return *v;
}

void LerAliquotasIBSCBS(const QString& textoIBS, const QString& textoCBS, Decimal& aliqIBS, Decimal& aliqCBS) {
    // The defaults replace a text that is empty or not a number. A typed "0" is a number and stays
    // zero.
    aliqIBS = LerNumero(textoIBS).value_or(Dec("0.1"));
    aliqCBS = ArredondarPar(LerNumero(textoCBS).value_or(Dec("0.9")), 4);
}

// ---------------------------------------------------------------- item values

void CalcularValoresDoItem(int casas, const Decimal& valorItem, const Decimal& preco, const Decimal& qtd,
                           Decimal& vProd, Decimal& vUnitario) {
    // The total is rounded first because the unit price is derived from it, so that price times
    // quantity comes back close to the printed total. With 10.00 for 3 units and four places, the
    // unit price is 3.3333 and preco is not used. Preco serves only when the quantity is zero or
    // negative and cannot divide.
    vProd = NaoNegativo(ArredondarAfastando(valorItem, 2));
    if (qtd > Decimal())
        vUnitario = NaoNegativo(vProd.Dividido(qtd, casas));
    else
        vUnitario = NaoNegativo(ArredondarAfastando(preco, casas));
}

QString GTINParaXML(const QString& codigo, bool informar) {
    // Only a real GTIN (8, 12, 13 or 14 digits whose check digit is right)
    // goes out: the authority refuses any other number in cEAN.
    const QString c = codigo.trimmed();
    // Numbers of restricted circulation are replaced too, even when their check digit is right.
    if (!informar || !ValidaGTIN(c) || CodigoDeCirculacaoRestrita(c)) return QStringLiteral("SEM GTIN");
    return c;
}

QString TextoAdicionalComSerie(const QString& serie, const QString& texto) {
    const QString s = serie.trimmed();
    // Without a serial number the text goes back untouched, with no trimming and no 500-character
    // cut.
    if (s.isEmpty()) return texto;
    QString r = QStringLiteral("Numero de serie: ") + s;
    if (!texto.trimmed().isEmpty()) r += ' ' + texto.trimmed();
    // The serial number stands first, so the cut takes the end of the free text.
    return r.left(500);
}

// ---------------------------------------------------------------- ICMS substitution

int ModalidadeBCST(int m) { return m >= 0 && m <= 6 ? m : 4; }

Decimal CalcularBaseST(int modalidade, const Decimal& qtd, const Decimal& valorPauta, const Decimal& reducaoST,
                       const Decimal& mva, const Decimal& baseOperacao) {
    Decimal base;
    if (modalidade == 4)
        base = baseOperacao * (Um() + mva.Dividido(Cem(), kPrecisao));
    else if (modalidade == 6)
        base = baseOperacao;
    else
        base = qtd * valorPauta;
    // The reduction applies to the base whichever way it was formed. An operation base of 100 with
    // a margin of 40 gives 140, and a reduction of 10 brings it to 126.00. A reduction above 100
    // turns the base negative, which ends as zero.
    if (reducaoST > Decimal()) base = base * (Um() - reducaoST.Dividido(Cem(), kPrecisao));
    return NaoNegativo(ArredondarAfastando(base, 2));
}

Decimal ValorICMSST(const Decimal& icmsProprio, const Decimal& aliqST, const Decimal& baseST) {
    // The operation's own ICMS is taken off before rounding: 18% of 140.00 is 25.20, less 18.00
    // leaves 7.20. When the own ICMS is larger, the result is zero, not a credit.
    return NaoNegativo(ArredondarAfastando(aliqST.Dividido(Cem(), kPrecisao) * baseST - icmsProprio, 2));
}

Decimal ValorPorAliquota(const Decimal& aliquota, const Decimal& base) {
    return NaoNegativo(ArredondarAfastando(aliquota.Dividido(Cem(), kPrecisao) * base, 2));
}

// ---------------------------------------------------------------- ICMS relief

int MotivoDesoneracao(int posicao) {
    // Rows store the position, not the code, so reordering the table would change what saved rows
    // mean. Position 12 gives 16 and 13 gives 90; a position outside gives 0, which
    // MotivoDesoneracaoPermitido refuses for every CST.
    return posicao >= 0 && posicao < int(std::size(kMotivosDesoneracao)) ? kMotivosDesoneracao[posicao] : 0;
}

// Takes the reason code, not the list position, and a bare two-digit CST. A CST without a branch
// here permits no reason.
bool MotivoDesoneracaoPermitido(const QString& cst, int codigo) {
    if (cst == QLatin1String("20")) return QList<int>{3, 9, 10, 11, 12}.contains(codigo);
    if (cst == QLatin1String("30")) return QList<int>{6, 7, 9}.contains(codigo);
    if (QStringList{"40", "41", "50"}.contains(cst))
        return codigo == 1 || (codigo >= 3 && codigo <= 11) || codigo == 16 || codigo == 90;
    if (QStringList{"70", "90"}.contains(cst)) return QList<int>{3, 9, 12}.contains(codigo);
    return false;
}

bool DesoneracaoAplicavel(int crt, const QString& cst, int codigo) {
    return (crt == 2 || crt == 3) && MotivoDesoneracaoPermitido(cst, codigo);
}

Decimal CalcularICMSDesonerado(const QString& cst, bool deduzido, const Decimal& reducao, const Decimal& aliquota,
                               const Decimal& valor) {
    const Decimal zero(0, 2);
    const Decimal r = aliquota.Dividido(Cem(), kPrecisao);
    // A rate of 100% or more has to stop here, since the formulas below divide by 1 - r.
    if (!(valor > Decimal()) || !(r > Decimal()) || !(r < Um())) return zero;
    Decimal resultado;
    if (QStringList{"30", "40", "41", "50"}.contains(cst)) {
        // With 100.00 at 18%, the deducted form gives 18.00. Otherwise the value is taken as net
        // of the tax and grossed up first: 100 / 0.82 * 0.18 = 21.95.
        resultado = deduzido ? valor * r : valor.Dividido(Um() - r, kPrecisao) * r;
    } else if (QStringList{"20", "70", "90"}.contains(cst)) {
        const Decimal h = reducao.Dividido(Cem(), kPrecisao);
        // For these CSTs a reduction of zero means nothing was relieved; above 100% it has no
        // meaning. Both give zero.
        if (!(h > Decimal()) || h > Um()) return zero;
        // With 100.00, 18% and a reduction of 40, the deducted form gives 7.20. The other gives
        // 100 * (1 - 0.6 * 0.18) / 0.82 - 100 = 8.78. A reduction of 100 makes both forms agree
        // with the full-relief branch above.
        resultado = deduzido ? valor * r * h
                             : (valor * (Um() - (Um() - h) * r)).Dividido(Um() - r, kPrecisao) - valor;
    } else {
        return zero;
    }
    return ArredondarAfastando(resultado, 2);
}

// ---------------------------------------------------------------- monophasic fuel ICMS

const std::vector<TCombustivelMonofasico>& TabelaCombustiveisMonofasicos() {
    // Built once, on the first call, and never changed, so callers may keep the reference.
    static const std::vector<TCombustivelMonofasico> tabela = [] {
        std::vector<TCombustivelMonofasico> t;
        // The values are placed by the field order of TCombustivelMonofasico. PBio and OrigComb
        // are both bool, so swapping them there or here would still build and give wrong flags.
        auto bloco = [&t](std::initializer_list<int> codigos, bool pBio, bool orig, const char* uTrib) {
            for (int c : codigos) t.push_back({c, pBio, orig, QString::fromLatin1(uTrib)});
        };
        bloco({210203001, 210203003, 210203004, 210203005}, false, false, "KG");
        bloco({320101001, 320101002}, true, false, "L");
        bloco({320102001, 320102002, 320102003, 320102005, 320103001, 320103002, 320103003}, true, true, "L");
        bloco({320201001}, false, false, "L");
        bloco({320301001, 320301002}, true, true, "L");
        bloco({420101004, 420101005, 420102004, 420102005, 420105001}, true, false, "L");
        bloco({420107001}, true, true, "L");
        bloco({420201001, 420201003, 420301002}, false, false, "L");
        bloco({810102001, 810102003, 810102004, 820101001}, false, true, "L");
        bloco({820101003, 820101011, 820101012, 820101013, 820101026, 820101027, 820101032, 820101033,
               820101034, 820101030, 820101025},
              true, true, "L");
        return t;
    }();
    return tabela;
}

bool BuscarCombustivelMonofasico(int anp, TCombustivelMonofasico& linha) {
    for (const auto& l : TabelaCombustiveisMonofasicos())
        if (l.ANP == anp) {
            linha = l;
            return true;
        }
    // A miss clears the caller's row, so nothing from an earlier search stays in it.
    linha = {};
    return false;
}

QString UnidadeTributavelCombustivel(int anp) {
    TCombustivelMonofasico l;
    return BuscarCombustivelMonofasico(anp, l) ? l.UTrib : QString();
}

bool CombustivelComOrigem(int anp) {
    TCombustivelMonofasico l;
    return BuscarCombustivelMonofasico(anp, l) && l.OrigComb;
}

Decimal QuantidadeTributavel(const Decimal& fator, const Decimal& qtd) {
    // A missing or negative factor counts as 1, so the sold quantity is kept. Two units with a
    // factor of 13 give 26.0000.
    const Decimal f = fator > Decimal() ? fator : Um();
    return ArredondarPar(qtd * f, 4);
}

Decimal AdRemICMSPadrao(int anp, const Decimal& aliquota) {
    // The built-in rate stands in only for this one ANP code when its rate is zero; other fuels
    // keep a zero rate.
    if (anp == kAnpGLP && aliquota.EhZero()) return Dec("1.2571");
    return ArredondarPar(aliquota, 4);
}

// The rate is money per unit, not a percentage, so nothing is divided by 100: 26 * 1.2571 =
// 32.6846 gives 32.68.
Decimal ValorICMSMonofasico(const Decimal& adRem, const Decimal& qtd) { return ArredondarPar(qtd * adRem, 2); }

// ---------------------------------------------------------------- IBS/CBS transition by year

bool RedutorCompraGov(int ano, Decimal& redutor) {
    // A reducer of zero makes its factor 1 in AliquotaEfetivaCompraGov, which leaves the rate as
    // it was.
    redutor = Decimal(0, 2);
    return ano == 2026;
}

Decimal AliquotaEfetivaCompraGov(const Decimal& redutorGov, const Decimal& reducao, const Decimal& aliquota) {
    const Decimal fatorReducao = Um() - reducao.Dividido(Cem(), kPrecisao);
    const Decimal fatorRedutor = Um() - redutorGov.Dividido(Cem(), kPrecisao);
    // The two reductions multiply, they do not add up: a rate of 0.9 with a reduction of 60 and a
    // reducer of 10 gives 0.4 * 0.9 * 0.9 = 0.3240.
    return ArredondarPar(fatorReducao * aliquota * fatorRedutor, 4);
}

void ZerarAliquotaEnteGov(int ano, int tipoEnte, bool& zerarIBSUF, bool& zerarIBSMun) {
    // Both flags are cleared before the year test, so a year outside 2027 to 2032 leaves no old
    // value in them. At most one is set afterwards.
    zerarIBSUF = zerarIBSMun = false;
    if (ano < 2027 || ano > 2032) return;
    zerarIBSUF = tipoEnte == 4;
    zerarIBSMun = tipoEnte == 2;
}

void AnosMonofasicoAdValorem(int ano, bool& ibsAdValorem, bool& cbsAdValorem) {
    // The two taxes change in different years: in 2027 and 2028 IBS is still ad valorem while CBS
    // no longer is, and from 2029 neither is.
    ibsAdValorem = ano <= 2028;
    cbsAdValorem = ano <= 2026;
}

void AliquotasMonoAdValorem(int ano, Decimal& aliqUF, Decimal& aliqMun, Decimal& aliqCBS) {
    // Only 2027 and 2028 carry a rate; earlier years give zero as well as later ones.
    const bool transicao = ano == 2027 || ano == 2028;
    aliqUF = transicao ? Dec("0.05") : Dec("0.00");
    aliqMun = transicao ? Dec("0.05") : Dec("0.00");
    aliqCBS = Dec("0.00");
}

bool GrupoMonoIBSCBSExigido(int ano) { return ano > 2026; }

Decimal ValorMonoAdValorem(const Decimal& aliquota, const Decimal& base) {
    // The rate is a percentage: 0.05 on 1000.00 gives 0.50.
    return ArredondarPar((base * aliquota).Dividido(Cem(), kPrecisao), 2);
}

int CodigoIBGEDaUF(const QString& uf) {
    static const QList<QPair<QString, int>> codigos = {
        {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
        {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
        {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
    // The table holds upper-case codes, so blanks and case are levelled before the search.
    const QString u = uf.trimmed().toUpper();
    for (const auto& [sigla, codigo] : codigos)
        if (sigla == u) return codigo;
    return 0;
}

QString ApenasDigitos(const QString& texto) {
    // Only 0 to 9 count; QChar::isDigit would also let through digits of other scripts.
    auto digito = [](QChar c) { return c >= '0' && c <= '9'; };
    // Codes are mostly stored as digits already: those are shared, not copied.
    if (texto.isEmpty()) return {};
    if (std::all_of(texto.begin(), texto.end(), digito)) return texto;
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (digito(c)) r += c;
    return r;
}
