/*
 * Turns the codes, amounts and reply texts of a service note into decisions. The incidence
 * functions share one table lookup, so the city, its name and its class agree for the same code.
 * The calculation turns its amounts and rates into integer hundredths, divides with one rounding
 * rule and goes back to double at the end. The two error classifiers run one search over ordered
 * lists. Input that does not fit gives a default or an empty result instead of an exception.
 */
#include "services/nfse/RegrasNFSe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace RegrasNFSe {
namespace {

// Blanks and control characters (below 33) off both ends.
QString Aparado(const QString& s) {
    int ini = 0, fim = s.size();
    while (ini < fim && s.at(ini).unicode() < 33) ++ini;
    while (fim > ini && s.at(fim - 1).unicode() < 33) --fim;
    return s.mid(ini, fim - ini);
}

bool DigitoAscii(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool AlfanumericoAscii(QChar c) {
    return DigitoAscii(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Place of incidence of IBS/CBS by operation indicator.
struct TLinhaIncidencia {
    uint8_t classe;
    std::initializer_list<const char*> codigos;
};
// A code missing here ends in the provider class too, so the first row exists to tell a known
// provider code (lookup returns true) from an unknown one (false).
const TLinhaIncidencia kIncidencias[] = {
    {IncidePrestador, {"010101", "030101", "050101", "130101"}},
    {IncideTomador, {"010103", "010106", "010201", "010202", "030103", "050103", "090102", "100101", "100102", "100201",
                     "100301", "100302", "100401", "100501", "100502", "100601", "110201", "120101", "130201"}},
    {IncideLocalPrestacao, {"010102", "010104", "010105", "020101", "020201", "020202", "020301", "020401", "030102",
                            "030104", "040101", "050102", "050104", "050201", "060101", "070101", "070102", "080101",
                            "090101", "110101"}},
};

// The lookup's result can be ignored because it sets the class to the provider before it can fail.
uint8_t ClasseOuPrestador(const QString& cIndOp) {
    uint8_t classe = IncidePrestador;
    IncidenciaDoCIndOp(cIndOp, classe);
    return classe;
}

// The first list (in order) whose code equals the error code or stands as a
// word in the description gives its class.
int ClasseDoErro(const QString& aCodigo, const QString& aDescricao,
                 std::initializer_list<std::pair<int, std::initializer_list<const char*>>> listas) {
    const QString codigo = Aparado(aCodigo).toUpper();
    const QString descricao = aDescricao.toUpper();
    // A whole list is tried against both code and description before the next one. With lists 1
    // and 2 of the ISS rate, code E0619 with a description that mentions E0600 gives 1, not 2.
    for (const auto& [classe, codigos] : listas)
        for (const char* c : codigos) {
            const QString alvo = QLatin1String(c);
            if (codigo == alvo || ContemCodigoIsolado(descricao, alvo)) return classe;
        }
    return 0;
}

// Leading characters up to 32 and byte-order marks removed.
QString SemInicioEmBranco(const QString& s) {
    int i = 0;
    while (i < s.size() && (s.at(i).unicode() <= 32 || s.at(i).unicode() == 0xFEFF)) ++i;
    return s.mid(i);
}
}  // namespace

bool IncidenciaDoCIndOp(const QString& aCIndOp, uint8_t& oClasse) {
    oClasse = IncidePrestador;
    const QString codigo = Aparado(aCIndOp);
    // The codes are compared as text, so the leading zero counts: "10101" has five characters and
    // is refused, not read as 010101.
    if (codigo.size() != 6 || !std::all_of(codigo.begin(), codigo.end(), DigitoAscii)) return false;
    for (const auto& linha : kIncidencias)
        for (const char* c : linha.codigos)
            if (codigo == QLatin1String(c)) {
                oClasse = linha.classe;
                return true;
            }
    return false;
}

int MunicipioIncidenciaIBSCBS(const QString& aCIndOp, int aMunPrestador, int aMunTomador, int aMunPrestacao) {
    const uint8_t classe = ClasseOuPrestador(aCIndOp);
    const int escolhido = classe == IncideTomador ? aMunTomador : classe == IncideLocalPrestacao ? aMunPrestacao : aMunPrestador;
    // For 100301 the customer's city is chosen; if it came as 0, the provider's city is returned.
    return escolhido > 0 ? escolhido : aMunPrestador;
}

QString NomeMunicipioIncidenciaIBSCBS(const QString& aCIndOp, int aMunPrestador, int aMunTomador, int aMunPrestacao,
                                      const QString& aNomePrestador, const QString& aNomeTomador,
                                      const QString& aNomePrestacao) {
    const uint8_t classe = ClasseOuPrestador(aCIndOp);
    const int escolhido = MunicipioIncidenciaIBSCBS(aCIndOp, aMunPrestador, aMunTomador, aMunPrestacao);
    QString nome = aNomePrestador;
    // The name follows the city really chosen. When the customer's city is 0 the choice fell back
    // to the provider's, the comparison fails and the provider's name stays, so code and name do
    // not disagree.
    if (classe == IncideTomador && escolhido == aMunTomador)
        nome = aNomeTomador;
    else if (classe == IncideLocalPrestacao && escolhido == aMunPrestacao)
        nome = aNomePrestacao;
    return Aparado(nome).left(100);
}

QString DescricaoIncidencia(uint8_t aClasse) {
    if (aClasse == IncideTomador) return QStringLiteral("tomador");
    if (aClasse == IncideLocalPrestacao) return QStringLiteral("local da prestacao");
    return QStringLiteral("prestador");
}

bool CSTComValoresIBSCBS(const QString& aCST) {
    const QString cst = Aparado(aCST);
    return cst == QLatin1String("000") || cst == QLatin1String("200");
}

int64_t ValorEmCentavos(double aValor) {
    // Written as a negation so that NaN gives 0 as well as zero and negative values.
    if (!(aValor > 0)) return 0;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<int64_t>(std::nearbyint(aValor * 100.0));
}

// Expects a dividend of zero or more and a positive divisor; a negative remainder would not
// trigger the rounding. 25000 / 10000 is a tie with q = 2, even, and stays 2; 35000 / 10000 is a
// tie with q = 3 and becomes 4.
int64_t DividirArredondandoPar(int64_t aDividendo, int64_t aDivisor) {
    const int64_t q = aDividendo / aDivisor, r = aDividendo % aDivisor;
    if (2 * r > aDivisor || (2 * r == aDivisor && (q % 2) != 0)) return q + 1;
    return q;
}

// Example for 2026: service 1000.00, ISS 50.00, state IBS 0.10, CBS 0.90, no reductions. The base
// is 95000, the state IBS 95000 * 10 / 10000 = 95 (0.95) and the CBS 855 (8.55). The total stays
// the net value; with 2027 the 9.50 would be added to it.
void CalcularIBSCBS(int aAno, TCalculoIBSCBS& oCalc, double aValorServico, double aDeducao, double aValorISS,
                    double aDeducao1Ate2026, double aDeducao2Ate2026, double aValorLiquido, double aAliqIBSUF,
                    double aAliqIBSMun, double aAliqCBS, double aReducaoIBS, double aReducaoCBS) {
    const auto c = ValorEmCentavos;
    const auto div = DividirArredondandoPar;
    int64_t base = c(aValorServico) - c(aDeducao) - c(aValorISS);
    // Until 2026 the two transition deductions lower the base too.
    if (aAno <= 2026) base -= c(aDeducao1Ate2026) + c(aDeducao2Ate2026);
    // Deductions above the service value give a base of zero, which also keeps the dividends below
    // from being negative.
    base = std::max<int64_t>(base, 0);
    // A reduction above 100 % counts as 100 %, so the factor 10000 - reduction cannot go below
    // zero.
    const int64_t redIBS = std::min<int64_t>(c(aReducaoIBS), 10000);
    const int64_t redCBS = std::min<int64_t>(c(aReducaoCBS), 10000);
    const int64_t aliqUF = c(aAliqIBSUF), aliqMun = c(aAliqIBSMun), aliqCBS = c(aAliqCBS);
    // The reduced rate is rounded to hundredths before it meets the base. A rate of 0.10 reduced
    // by 45 % is 10 * 5500 / 10000 = 5.5, a tie that goes to 6, so the tax is computed with 0.06.
    const int64_t efetUF = div(aliqUF * (10000 - redIBS), 10000);
    const int64_t efetMun = div(aliqMun * (10000 - redIBS), 10000);
    const int64_t efetCBS = div(aliqCBS * (10000 - redCBS), 10000);
    const int64_t vUF = div(base * efetUF, 10000);
    const int64_t vMun = div(base * efetMun, 10000);
    const int64_t vCBS = div(base * efetCBS, 10000);
    // Until 2026 IBS and CBS are informed on the note but not charged.
    const int64_t total = aAno > 2026 ? c(aValorLiquido) + vUF + vMun + vCBS : c(aValorLiquido);
    const auto r = [](int64_t v) { return static_cast<double>(v) / 100.0; };
    // The values are matched to the fields of TCalculoIBSCBS by position, so both orders must
    // change together; all are doubles and a swap would still compile. The IBS reduction appears
    // twice, for state and city.
    oCalc = {r(base),   r(aliqUF), r(redIBS),   r(efetUF), r(aliqMun), r(redIBS),    r(efetMun), r(aliqCBS),
             r(redCBS), r(efetCBS), r(vUF),     r(vMun),   r(vUF + vMun), r(vCBS), r(total)};
}

bool CRTDoSimples(int aCRT) { return aCRT == 1 || aCRT == 2 || aCRT == 4; }
// CRT 4 belongs to the Simples in the function above but gives 0 here.
int CRTSimplesMEEPP(int aCRT) { return aCRT == 1 || aCRT == 2 ? aCRT : 0; }

bool InformarAliquotaISSNaDPS(int aCRT, bool aISSRetido, bool aProvedorNacional) {
    // With the national provider the rate needs both CRT 1 and withheld ISS; CRT 2 gets false even
    // when the ISS is withheld. For the others withholding plays no part.
    if (aProvedorNacional) return aCRT == 1 && aISSRetido;
    return !CRTDoSimples(aCRT);
}

bool SimplesExigeEmissorNacional(int aCRT, const QDate& aData) {
    return (aCRT == 1 || aCRT == 2) && aData.isValid() && aData >= QDate(2026, 11, 1);
}

int CRTDoTexto(const QString& aCRT) {
    bool ok = false;
    const int crt = Aparado(aCRT).toInt(&ok);
    // A number outside the known regimes is returned as it is; the 3 replaces only text that does
    // not convert.
    return ok ? crt : 3;
}

// Case matters here, so callers bring both texts to upper case. "E0116" is found in "(E0116)" but
// not in "E01161"; after a rejected hit the search goes on one character later, so a later
// isolated occurrence still counts.
bool ContemCodigoIsolado(const QString& aTexto, const QString& aCodigo) {
    if (aCodigo.isEmpty()) return false;
    for (qsizetype p = aTexto.indexOf(aCodigo); p >= 0; p = aTexto.indexOf(aCodigo, p + 1)) {
        const qsizetype depois = p + aCodigo.size();
        const bool antesLivre = p == 0 || !AlfanumericoAscii(aTexto.at(p - 1));
        const bool depoisLivre = depois >= aTexto.size() || !AlfanumericoAscii(aTexto.at(depois));
        if (antesLivre && depoisLivre) return true;
    }
    return false;
}

int ClasseErroAliquotaISS(const QString& aCodigo, const QString& aDescricao) {
    return ClasseDoErro(aCodigo, aDescricao,
                        {{1, {"E0600", "E0617", "E0625", "E0631", "E0635"}}, {2, {"E0619", "E0621", "E0628", "E0640"}}});
}

int ClasseErroInscricaoMunicipal(const QString& aCodigo, const QString& aDescricao) {
    return ClasseDoErro(aCodigo, aDescricao, {{1, {"E0120"}}, {2, {"E0116"}}});
}

bool RespostaEhPaginaHtml(const QString& aResposta) {
    // Only the first 600 characters are examined, enough for the opening tag without lowering a
    // whole reply.
    QString s = SemInicioEmBranco(aResposta.left(600).toLower());
    if (s.startsWith(QLatin1String("<?xml"))) {
        const qsizetype fim = s.indexOf(QLatin1String("?>"));
        // A declaration not closed within those characters is taken as XML, not as a page.
        if (fim < 0) return false;
        s = SemInicioEmBranco(s.mid(fim + 2));
    }
    return s.startsWith(QLatin1String("<!doctype html")) || s.startsWith(QLatin1String("<html"));
}

QString TituloDaPaginaHtml(const QString& aResposta) {
    // The tags are searched in a lower-case copy while the title is cut from the original, which
    // keeps its capitals.
    const QString baixo = aResposta.toLower();
    const qsizetype tag = baixo.indexOf(QLatin1String("<title"));
    if (tag < 0) return {};
    const qsizetype abre = baixo.indexOf(QLatin1Char('>'), tag);
    if (abre < 0) return {};
    const qsizetype fecha = baixo.indexOf(QLatin1String("</title"), abre + 1);
    if (fecha < 0 || fecha <= abre + 1) return {};
    QString titulo;
    bool emBranco = false;
    for (const QChar ch : aResposta.mid(abre + 1, fecha - abre - 1)) {
        if (ch.unicode() <= 32) {
            emBranco = true;
            continue;
        }
        // A run of blanks is written as one space, and only when a visible character follows, so "
        // Em \r\n manutencao " becomes "Em manutencao" with no blank at either end.
        if (emBranco && !titulo.isEmpty()) titulo += QLatin1Char(' ');
        emBranco = false;
        titulo += ch;
    }
    return titulo.left(80);
}

}  // namespace RegrasNFSe
