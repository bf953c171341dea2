#include "purchases/entrada/FatorEmbalagem.h"

#include "purchases/entrada/Expressao.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <optional>

namespace {
const QSet<QString>& UnidadesDeEmbalagem() {
    static const QSet<QString> s{"CX",  "CJ", "FD",  "PAC", "PCT", "PT",    "DP",   "CT",    "FDO",   "SC",
                                 "ENG", "KIT", "BD", "CXA", "RESMA", "SACO", "DZ", "DUZIA", "DUZIAS"};
    return s;
}
const QSet<QString>& PalavrasDeUnidade() {
    static const QSet<QString> s{"UN", "UNID", "PC", "PECA", "UND"};
    return s;
}
const QSet<QString>& UnidadesDeMedida() {
    static const QSet<QString> s{"KG", "KGS", "G", "GR", "GRS", "L", "LT", "LTS", "ML", "MT", "M", "M2", "M3"};
    return s;
}
const QSet<QString>& TransporteInterno() {
    static const QSet<QString> s{"CX",     "CAIXA",    "CXA",      "CJ",    "CONJ",   "CONJUNTO", "FD",     "FDO",
                                 "FARDO",  "PCT",      "PACOTE",   "PAC",   "PACK",   "PT",       "SH",     "SHRINK",
                                 "DP",     "DISPLAY",  "CT",       "CARTELA", "SC",   "SACO",     "BD",     "BDJ",
                                 "BANDEJA", "KIT",     "RESMA",    "ENG",   "ENGRADADO", "NPAL",  "PAL",    "PALET",
                                 "PALETE", "PALLET",   "PALETIZADO", "MULTPACK", "MULTIPACK", "SIX", "FOUR", "TWO",
                                 "TRANSP", "TRANSPARENTE", "EMB",  "UN",    "UND",    "UNID",     "UNIDADE", "UNIDADES",
                                 "QTD"};
    return s;
}
const QSet<QString>& ProdutoInterno() {
    static const QSet<QString> s{"PET", "LATA", "LT",   "GARRAFA", "GFA",  "VIDRO",    "VD",   "POTE",  "GALAO",
                                 "SACHE", "TETRA", "LONGNECK", "NECK", "BAG", "TUBO", "FRASCO", "BISNAGA", "SLEEK"};
    return s;
}
// Loaded from EMBALAGEM_TERMO; absent means the built-in list.
std::optional<QSet<QString>>& Transporte() {
    static std::optional<QSet<QString>> s;
    return s;
}
std::optional<QSet<QString>>& Produto() {
    static std::optional<QSet<QString>> s;
    return s;
}
std::optional<QSet<QString>> Carregar(const QStringList& termos) {
    QSet<QString> s;
    for (const QString& t : termos)
        if (!t.trimmed().isEmpty()) s.insert(t.trimmed().toUpper());
    if (s.isEmpty()) return std::nullopt;
    return s;
}
bool EhTermoDeTransporte(const QString& w) { return (Transporte() ? *Transporte() : TransporteInterno()).contains(w); }
bool EhTermoDeProduto(const QString& w) { return (Produto() ? *Produto() : ProdutoInterno()).contains(w); }

struct TPalavra {
    QString texto;
    int posicao = 0;  // 1-based, in the text
};
QList<TPalavra> SepararPalavras(const QString& texto) {
    QList<TPalavra> r;
    int i = 0;
    while (i < texto.size()) {
        while (i < texto.size() && texto[i] == QLatin1Char(' ')) ++i;
        const int inicio = i;
        while (i < texto.size() && texto[i] != QLatin1Char(' ')) ++i;
        if (i > inicio) r.append({texto.mid(inicio, i - inicio), inicio + 1});
    }
    return r;
}

struct TClasse {
    bool vazia = false, medida = false, termoProduto = false, marcador = false, termoTransporte = false, temNumero = false;
};
TClasse ClassificarPalavra(const QString& palavra) {
    TClasse c;
    const QString s = Expressao::Trocar("^[,\\-./]+|[,\\-./]+$", palavra.trimmed().toUpper(), "");
    c.vazia = s.isEmpty();
    c.medida = Expressao::Casa("^\\d+(?:[.,]\\d+)?\\s*(?:G|GR|GRS|KG|KGS|MG|ML|L|LT|LTS|CM|MM|MT)$", s, true);
    if (c.vazia || c.medida) return c;
    c.termoProduto = EhTermoDeProduto(s);
    if (c.termoProduto) return c;
    c.marcador = true;
    for (QString parte : s.split(QRegularExpression(QStringLiteral("[/\\-.,]+")))) {
        parte = parte.trimmed();
        if (parte.isEmpty()) continue;
        if (EhTermoDeTransporte(parte)) {
            c.termoTransporte = true;
        } else if (Expressao::Casa("^(?:C\\s*\\d{0,4}|0*\\d{1,4}|0*\\d{1,4}\\s*X\\s*0*\\d{1,4}|0*\\d{1,4}\\s*(?:UN|UND|UNID)|"
                                   "0*\\d{1,4}(?:[.,]\\d{1,3})?)$",
                                   parte, true)) {
            if (Expressao::Casa("\\d", parte)) c.temNumero = true;
        } else if (Expressao::Casa("^0*\\d{1,4}[A-Z]+$", parte)) {
            const QString resto = Expressao::Trocar("^\\d+", parte, "");
            if (EhTermoDeTransporte(resto)) {
                c.termoTransporte = true;
                c.temNumero = true;
            } else {
                c.marcador = false;
            }
        } else {
            c.marcador = false;
        }
    }
    return c;
}

QString RemoverMarcadoresDeEmbalagem(const QString& texto) {
    QStringList ficam;
    for (const TPalavra& p : SepararPalavras(texto)) {
        const TClasse c = ClassificarPalavra(p.texto);
        if (!(c.marcador && c.termoTransporte && c.temNumero)) ficam << p.texto;
    }
    return ficam.isEmpty() ? texto : ficam.join(QLatin1Char(' '));
}

QString CortarCaudaDeEmbalagem(const QString& texto) {
    const QList<TPalavra> palavras = SepararPalavras(texto);
    int corte = 0;
    for (int i = palavras.size() - 1; i >= 0; --i) {
        const TClasse c = ClassificarPalavra(palavras[i].texto);
        if (c.vazia) continue;
        if (c.medida || c.termoProduto || !c.marcador) break;
        if (c.termoTransporte) corte = palavras[i].posicao;
    }
    return corte > 0 ? texto.left(corte - 1) : texto;
}
}  // namespace

QString NormalizarTexto(const QString& s) { return s.trimmed().toUpper(); }

QString PrefixoDeLetras(const QString& s) {
    QString r;
    for (QChar c : s) {
        const char l = c.toLatin1();
        if (!((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z'))) break;
        r += c.toUpper();
    }
    return r;
}

bool EhUnidadeDeEmbalagem(const QString& unidade) {
    const QString letras = PrefixoDeLetras(NormalizarTexto(unidade));
    if (letras.isEmpty() || PalavrasDeUnidade().contains(letras)) return false;
    return UnidadesDeEmbalagem().contains(letras);
}

bool EhUnidadeDeMedida(const QString& unidade) { return UnidadesDeMedida().contains(PrefixoDeLetras(NormalizarTexto(unidade))); }

QString UnidadeCurta(const QString& unidade) {
    const QString u = NormalizarTexto(unidade);
    const QString duas = u.left(2);
    if (EhUnidadeDeEmbalagem(u) && !EhUnidadeDeEmbalagem(duas)) {
        const QString tres = PrefixoDeLetras(u).left(3);
        if (EhUnidadeDeEmbalagem(tres)) return tres;
    }
    return duas;
}

int FatorPelaUnidade(const QString& unidade) {
    const QString u = NormalizarTexto(unidade);
    const QString letras = PrefixoDeLetras(u);
    if (letras == QLatin1String("DZ") || letras == QLatin1String("DUZIA") || letras == QLatin1String("DUZIAS")) return 12;
    qint64 n = 0;
    bool lendo = false;
    for (QChar c : u) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            lendo = true;
            n = n * 10 + (c.unicode() - '0');
            if (n > 100000) return 0;
        } else if (lendo) {
            return 0;
        }
    }
    return n >= 2 && n <= 500 ? int(n) : 0;
}

int FatorPelaDescricao(const QString& descricao) {
    static const char* const padroes[] = {"[/\\-]\\s*0*(\\d{1,3})\\s*[/\\-]\\s*UN\\b",
                                          "\\bC\\s*/\\s*(\\d{1,3})\\b",
                                          "\\b(?:CX|PCT|FD|PC|PT|CJ)\\s*[-/]?\\s*(\\d{1,3})\\b",
                                          "\\b(\\d{1,3})\\s*X\\s*\\d+\\s*(?:G|GR|KG|ML|L|LT|UN)?\\b",
                                          "\\bL(\\d{1,2})P\\d{1,2}\\b",
                                          "\\b(\\d{1,3})\\s*UN\\b"};
    const QString d = NormalizarTexto(descricao);
    for (const char* p : padroes) {
        QString g;
        if (!Expressao::Casa(p, d, false, &g)) continue;
        const int n = g.toInt();
        if (n >= 2 && n <= 500) return n;
    }
    return 0;
}

TFatorEmbalagem FatorEmbalagem(const QString& uCom, const QString& uTrib, const QString& xProd, double qCom, double qTrib) {
    TFatorEmbalagem r;
    if (!EhUnidadeDeEmbalagem(uCom)) return r;
    const QString com = NormalizarTexto(uCom), trib = NormalizarTexto(uTrib);
    if (!trib.isEmpty() && trib != com && qCom > 0 && qTrib > 0) {
        const double f = qTrib / qCom;
        const double inteiro = std::round(f);
        if (f >= 2 && f <= 500 && std::fabs(f - inteiro) <= 0.001) {
            r.Fator = inteiro;
            r.Fonte = TFonteFator::ffXmlTributavel;
            r.Exato = true;
            r.Explicacao = QStringLiteral("%1 com %2 %3 (informado na nota)").arg(com).arg(int(inteiro)).arg(trib);
            return r;
        }
    }
    if (const int f = FatorPelaUnidade(uCom); f > 0) {
        r.Fator = f;
        r.Fonte = TFonteFator::ffUnidade;
        r.Explicacao = QStringLiteral("%1 = %2 unidades (pela unidade)").arg(com).arg(f);
    } else if (const int f2 = FatorPelaDescricao(xProd); f2 > 0) {
        r.Fator = f2;
        r.Fonte = TFonteFator::ffDescricao;
        r.Explicacao = QStringLiteral("%1 unidades (pela descricao)").arg(f2);
    }
    return r;
}

void DefinirVocabularioEmbalagem(const QStringList& termosTransporte, const QStringList& termosProduto) {
    Transporte() = Carregar(termosTransporte);
    Produto() = Carregar(termosProduto);
}

QString LimparDescricaoEmbalagem(const QString& descricao, const QString& unidadeVenda) {
    const QString original = descricao.trimmed();
    if (original.isEmpty()) return {};
    QString r = original;
    for (int passo = 0; passo < 3; ++passo) {
        const QString antes = r;
        r = RemoverMarcadoresDeEmbalagem(r);
        r = CortarCaudaDeEmbalagem(r);
        if (EhUnidadeDeMedida(unidadeVenda))
            r = Expressao::Trocar("\\s*\\b(?:CX|CJ|FD|FDO|DP|PCT|PT|PAC|CT|SC|BD|KIT|CXA|SACO)\\s*[-/]?\\s*0*\\d{1,3}(?:[.,]\\d{1,3})?"
                                  "\\s*(?:KGS|KG|GRS|GR|G|LTS|LT|L|ML)\\b",
                                  r, "", true);
        r = Expressao::Trocar("\\s*(?<!\\d)\\d{1,3}(?:[.,]\\d{1,3})?(?:\\s*X\\s*\\d{1,3}(?:[.,]\\d{1,3})?)*\\s*X\\s*"
                              "(\\d+(?:[.,]\\d{1,3})?\\s*(?:KGS|KG|GRS|GR|G|LTS|LT|L|ML|MT|CM|MM))\\b",
                              r, " $1", true);
        r = Expressao::Trocar("\\s*(?<!\\d)\\d{1,3}(?:\\s*X\\s*\\d+){2,}\\b(?![.,]\\d)", r, "", true);
        r = Expressao::Trocar("\\s*(?<!\\d)\\d{1,3}\\s*X\\s*\\d+\\b(?![.,]\\d)", r, "", true);
        r = Expressao::Trocar("\\s*(?<!\\d)\\d{1,3}\\s*UN\\b", r, "", true);
        r = Expressao::Trocar("\\s*\\bC\\s*/\\s*\\d{1,3}\\b", r, "", true);
        r = Expressao::Trocar("\\s*\\bL(?:V|EVE)?\\s*\\d{1,3}\\s*P(?:G|AGUE)?\\s*\\d{1,3}\\b", r, "", true);
        if (r == antes) break;
    }
    if (r != original) {
        r = Expressao::Trocar("\\s+X\\s+\\d+\\b", r, "");
        r = Expressao::Trocar("\\s*[-,/]\\s*$", r, "");
        r = Expressao::Trocar("^\\s*[-,/]\\s*", r, "");
        r = Expressao::Trocar("\\s{2,}", r, " ");
    }
    r = r.trimmed();
    return r.size() < 6 ? original : r;
}

bool TLinhaEntrada::CaraDemaisParaSerUnidade() const {
    return MedianaDaNota > 0 && ValorUnitario > 0 && ValorUnitario >= 3 * MedianaDaNota;
}
bool TLinhaEntrada::EntraComoEmbalagem() const {
    return EhUnidadeDeEmbalagem(UnidadeEntrada) && QtdVenda <= 1 && (QtdEntrada <= 1 || CaraDemaisParaSerUnidade());
}
bool TLinhaEntrada::VendeSoltoNaoAEmbalagem() const { return !EhUnidadeDeEmbalagem(UnidadeVenda); }
bool TLinhaEntrada::TemNomeCruDoFornecedor() const {
    const QStringList loja = DescricaoLocal.trimmed().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList forn = DescricaoFornecedor.trimmed().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (loja.isEmpty() || forn.isEmpty()) return false;
    int j = 0;
    for (const QString& w : loja) {
        while (j < forn.size() && !forn[j].contains(w)) ++j;
        if (j >= forn.size()) return false;
        ++j;
    }
    return true;
}
