#include "platform/fiscal/XmlNFe.h"

#include "platform/fiscal/MapaNFe.h"
#include "platform/fiscal/ResumoAoEscrever.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <libxml/tree.h>

namespace {
// Two decimal digits of every number below a hundred.
constexpr std::array<char, 200> kPares = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[size_t(2 * i)] = char('0' + i / 10);
        t[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return t;
}();

constexpr std::array<uint64_t, 20> kPotencias = [] {
    std::array<uint64_t, 20> t{};
    t[0] = 1;
    for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

// Drops the zeros that end the places past `minimo` (a note's values come
// with many more places than they need): eight at a time, then four, two, one.
// Each step is inlined with its constant, so no step divides for real.
void CortarZeros(uint64_t& a, int& escala, int minimo) {
    const auto cortar = [&](int casas, uint64_t potencia) {
        const bool corta = escala - minimo >= casas && a % potencia == 0;
        if (corta) {
            a /= potencia;
            escala -= casas;
        }
        return corta;
    };
    while (cortar(8, 100000000)) {
    }
    cortar(4, 10000);
    cortar(2, 100);
    cortar(1, 10);
}

// How many digits `a` has (none for zero).
int Casas(uint64_t a) {
    const int t = ((64 - __builtin_clzll(a | 1)) * 1233) >> 12;
    return 1 + t - (a < kPotencias[size_t(t)]);
}

// The `n` lowest digits of `a` (zeros in front), written to end at `fim`;
// returns the digits above them.
uint64_t Digitos(uint64_t a, char* fim, int n) {
    for (; n >= 2; n -= 2, a /= 100) {
        fim -= 2;
        std::memcpy(fim, &kPares[size_t(2 * (a % 100))], 2);
    }
    if (n) {
        *--fim = char('0' + a % 10);
        a /= 10;
    }
    return a;
}

// FormatarDecimal's text written into a buffer of at least 48 bytes, without
// going through QString: a note writes thousands of numbers. Returns the length.
int EscreverDecimal(char* saida, const Decimal& d, int minimo, int maximo) {
    // A value already within `maximo` places is written as it stands: the
    // zeros a rescale would add are the ones dropped again past `minimo`, and
    // the places it lacks below `minimo` are written as zeros.
    const bool comoEsta = d.Escala() <= maximo && minimo <= maximo;
    const Decimal e = comoEsta ? d : d.ComEscala(maximo);
    const bool negativo = e.Mantissa() < 0;
    uint64_t a = negativo ? 0 - static_cast<uint64_t>(e.Mantissa()) : static_cast<uint64_t>(e.Mantissa());
    int escala = e.Escala();
    const int faltam = comoEsta && minimo > escala ? std::min(minimo - escala, 18) : 0;
    CortarZeros(a, escala, minimo);
    int t = 0;
    if (negativo) saida[t++] = '-';
    // The places first, after the point's position; what is left of `a`
    // is the integer part.
    const int inteiros = std::max(Casas(a) - escala, 1);
    char* const ponto = saida + t + inteiros;
    Digitos(Digitos(a, ponto + 1 + escala, escala), ponto, inteiros);
    t += inteiros;
    if (escala > 0 || faltam) {
        saida[t++] = '.';
        t += escala;
        for (int i = 0; i < faltam; ++i) saida[t++] = '0';
    } else if (minimo > 0) {
        saida[t++] = '.';
        for (int i = 0; i < minimo && i < 18; ++i) saida[t++] = '0';
    }
    saida[t] = '\0';
    return t;
}
}  // namespace

QString FormatarDecimal(const Decimal& d, int minimo, int maximo) {
    char texto[48];
    return QString::fromLatin1(texto, EscreverDecimal(texto, d, minimo, maximo));
}

QString FormatarDataHoraUTC(const QDateTime& dh) {
    const int s = dh.offsetFromUtc();
    const int m = std::abs(s) / 60;
    return dh.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (s < 0 ? '-' : '+') +
           QStringLiteral("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0'));
}

QDateTime LerDataHoraUTC(const QString& texto) {
    return QDateTime::fromString(texto.trimmed(), Qt::ISODate);
}

namespace {
QByteArray U8(const QString& s) { return s.toUtf8(); }

// A text's UTF-16 units as they stand. utf16() would copy a text that holds a
// literal (most of a note's codes) to the heap to end it with a NUL, once
// per text and note; the writers here never read past the size.
const char16_t* Unidades(const QString& v) { return reinterpret_cast<const char16_t*>(v.constData()); }

// What libxml2 hands back when it ran out of memory stops the note here,
// instead of a half-built tree going on to the check.
template <class T> T* Exigir(T* feito) {
    if (!feito) throw ErroXml(QStringLiteral("Faltou memória para montar o XML da nota."));
    return feito;
}

// A short text lives in a text node's properties and nsDef, which only
// elements use.
static_assert(offsetof(xmlNode, nsDef) == offsetof(xmlNode, properties) + sizeof(void*));

// The element names of one document, interned in its dictionary once: the
// writer asks for the same few hundred names thousands of times, always from
// the same literals, so the name's address finds it before any hashing. A slot
// is trusted only when its text matches too (an address may be a temporary).
class TNomesDoDocumento {
public:
    explicit TNomesDoDocumento(xmlDict* dict) : m_dict(dict) {}
    xmlChar* Nome(const char* tag) {
        const auto e = reinterpret_cast<uintptr_t>(tag);
        TVaga& v = m_vagas[((e >> 3) ^ (e >> 11)) % kVagas];
        if (v.tag != tag || std::strcmp(reinterpret_cast<const char*>(v.nome), tag) != 0) {
            v.tag = tag;
            v.nome = xmlDictLookup(m_dict, BAD_CAST tag, -1);   // none: the node refuses it
        }
        return const_cast<xmlChar*>(v.nome);
    }

private:
    static constexpr size_t kVagas = 1024;
    struct TVaga {
        const char* tag = nullptr;
        const xmlChar* nome = nullptr;
    };
    xmlDict* m_dict;
    TVaga m_vagas[kVagas];
};

// Walks the map writing elements under one node.
class TEscritorXml {
public:
    TEscritorXml(xmlNode* no, TNomesDoDocumento& nomes) : m_no(no), m_nomes(nomes) {}
    bool Lendo() const { return false; }

    void t(const char* tag, const QString& v) { if (!v.isEmpty()) Texto(tag, v); }
    void t(const char* tag, const std::optional<QString>& v) { if (v) Texto(tag, *v); }
    void v(const char* tag, const Decimal& d, TCasas c) {
        char texto[48];
        Folha(tag, texto, EscreverDecimal(texto, d, c.min, c.max));
    }
    void v(const char* tag, const TValor& d, TCasas c) { if (d) v(tag, *d, c); }
    void dh(const char* tag, const QDateTime& d) { if (d.isValid()) Texto(tag, FormatarDataHoraUTC(d)); }
    void d(const char* tag, const QDate& d) { if (d.isValid()) Texto(tag, d.toString(Qt::ISODate)); }
    void a(const char* nome, const QString& v) {
        if (!v.isEmpty()) xmlNewProp(m_no, BAD_CAST nome, BAD_CAST U8(v).constData());
    }
    template <class T> void g(const char* tag, T& x) {
        TEscritorXml s = Filho(tag);
        Mapear(s, x);
    }
    template <class T> void g(const char* tag, std::optional<T>& x) { if (x) g(tag, *x); }
    template <class T, class F> void g(const char* tag, T& x, F f) {
        TEscritorXml s = Filho(tag);
        f(s, x);
    }
    template <class T, class F> void g(const char* tag, std::optional<T>& x, F f) { if (x) g(tag, *x, f); }
    template <class T> void l(const char* tag, std::vector<T>& xs) { for (T& x : xs) g(tag, x); }
    void l(const char* tag, QStringList& xs) { for (const QString& x : xs) Texto(tag, x); }
    void lg(const char* tag, QStringList& xs, const char* interno) {
        for (const QString& x : xs) Filho(tag).Texto(interno, x);
    }
    template <class F> void escolha(const QStringList& nomes, int& qual, F f) {
        if (qual < 0 || qual >= nomes.size()) return;
        TEscritorXml s = Filho(U8(nomes[qual]).constData());
        f(s);
    }

private:
    TEscritorXml Filho(const char* tag) { return TEscritorXml(Novo(tag), m_nomes); }
    // A child element in the parent's namespace, as xmlNewChild makes it, put
    // last under the parent.
    xmlNode* Novo(const char* tag) {
        xmlNode* e = Exigir(xmlNewDocNodeEatName(m_no->doc, m_no->ns, m_nomes.Nome(tag), nullptr));
        Ligar(m_no, e);
        return e;
    }
    static void Ligar(xmlNode* pai, xmlNode* filho) {
        filho->parent = pai;
        if (!pai->children) {
            pai->children = filho;
        } else {
            pai->last->next = filho;
            filho->prev = pai->last;
        }
        pai->last = filho;
    }
    void Texto(const char* tag, const QString& v) {
        // Most values are short and ASCII: written from the stack, no UTF-8 copy.
        char curto[128];
        if (v.size() < qsizetype(sizeof curto)) {
            const char16_t* u = Unidades(v);
            qsizetype i = 0;
            for (; i < v.size() && u[i] < 0x80; ++i) curto[i] = static_cast<char>(u[i]);
            if (i == v.size()) return Folha(tag, curto, int(i));
        }
        const QByteArray u8 = U8(v);
        Folha(tag, u8.constData(), int(u8.size()));
    }
    // An element holding one text, taken as it is (escaped when written) and,
    // like any C string, ending at a NUL. A short text is kept inside its node,
    // as libxml2's parser keeps one (in the two pointers a text node does not
    // use); a longer one in the document's dictionary: a note repeats its
    // values, and neither is copied for each node or freed one by one.
    void Folha(const char* tag, const char* texto, int n) {
        xmlNode* folha = Novo(tag);
        xmlNode* t = Exigir(xmlNewDocText(m_no->doc, nullptr));
        Ligar(folha, t);   // the tree owns it from here
        const size_t ate = static_cast<size_t>(n);
        if (ate < 2 * sizeof(void*)) {
            auto* dentro = reinterpret_cast<xmlChar*>(&t->properties);
            std::memcpy(dentro, texto, ate);
            dentro[ate] = '\0';
            t->content = dentro;
        } else {
            t->content = const_cast<xmlChar*>(Exigir(xmlDictLookup(m_no->doc->dict, BAD_CAST texto, int(ate))));
        }
    }
    xmlNode* m_no;
    TNomesDoDocumento& m_nomes;
};

// The text writer's buffer: written through a pointer, grown when a piece
// would not fit (a note writes thousands of short pieces; std::string's
// append checks and copies each one on its own).
class TSaidaTexto {
public:
    TSaidaTexto(std::string& s, TResumoAoEscrever* resumo) : m_s(s), m_resumo(resumo) {
        m_s.resize(64 * 1024);
        m_p = m_s.data();
        m_fim = m_p + m_s.size();
    }
    // Room for `n` more bytes; write them from the pointer returned, then Ate.
    // Asked for at every tag and value of a note: kept inline, with the rare
    // growth out of line.
    [[gnu::always_inline]] char* Reservar(size_t n) {
        if (static_cast<size_t>(m_fim - m_p) < n) [[unlikely]] Crescer(n);
        return m_p;
    }
    void Ate(char* p) { m_p = p; }
    void Por(const char* t, size_t n) {
        char* p = Reservar(n);
        std::memcpy(p, t, n);
        m_p = p + n;
    }
    void Por(const char* t) { Por(t, std::strlen(t)); }
    void Por(char c) { *Reservar(1) = c; ++m_p; }
    size_t Tamanho() const { return static_cast<size_t>(m_p - m_s.data()); }
    const char* Base() const { return m_s.data(); }
    std::string Trecho(size_t de) const { return std::string(m_s.data() + de, m_p); }
    void Terminar() { m_s.resize(Tamanho()); }

private:
    // A thread digesting the text as it is written holds the buffer in place
    // until it has moved.
    struct TMovendo {
        explicit TMovendo(TSaidaTexto& s) : s(s) { if (s.m_resumo) s.m_resumo->Movendo(); }
        ~TMovendo() { if (s.m_resumo) s.m_resumo->Movido(s.m_s.data()); }
        TSaidaTexto& s;
    };
    [[gnu::noinline]] void Crescer(size_t n) {
        const size_t usado = Tamanho();
        {
            TMovendo movendo(*this);
            m_s.resize(std::max(2 * m_s.size(), usado + n));
        }
        m_p = m_s.data() + usado;
        m_fim = m_s.data() + m_s.size();
    }
    std::string& m_s;
    TResumoAoEscrever* m_resumo;
    char* m_p;
    char* m_fim;
};

// Walks the same map appending the document's text to one buffer, as
// libxml2's serialiser writes the tree the writer above builds: no
// indentation, `<a/>` for an empty element, texts and attribute values
// escaped as it escapes them. What this writer would not write the same way,
// or what would not be its own canonical form inside infNFe, marks the text
// as odd, and the caller takes the tree.
class TEscritorTexto {
public:
    // `resumo`, when given, follows infNFe's canonical bytes as they are written.
    explicit TEscritorTexto(TTextoNFe& saida, TResumoAoEscrever* resumo = nullptr)
        : m_saida(saida), m_s(saida.xml, resumo), m_resumo(resumo) {}
    bool Lendo() const { return false; }
    // The text is complete and sound for the text path.
    bool Pronto() {
        m_s.Terminar();
        return !m_estranho;
    }

    // Inlined into the map, the tags stay literals: their lengths are known
    // and their copies are a few moves.
    [[gnu::always_inline]] void t(const char* tag, const QString& v) { if (!v.isEmpty()) Texto(tag, v); }
    [[gnu::always_inline]] void t(const char* tag, const std::optional<QString>& v) { if (v) Texto(tag, *v); }
    [[gnu::always_inline]] void v(const char* tag, const Decimal& d, TCasas c) {
        InicioDaFolha(tag);
        // Digits, sign and point: nothing to escape.
        char* p = m_s.Reservar(48);
        m_s.Ate(p + EscreverDecimal(p, d, c.min, c.max));
        FimDaFolha(tag);
    }
    [[gnu::always_inline]] void v(const char* tag, const TValor& d, TCasas c) { if (d) v(tag, *d, c); }
    void dh(const char* tag, const QDateTime& d) { if (d.isValid()) Texto(tag, FormatarDataHoraUTC(d)); }
    void d(const char* tag, const QDate& d) { if (d.isValid()) Texto(tag, d.toString(Qt::ISODate)); }
    void a(const char* nome, const QString& v);
    template <class T> [[gnu::always_inline]] void g(const char* tag, T& x) {
        Abrir(tag);
        Mapear(*this, x);
        Fechar(tag);
    }
    template <class T> void g(const char* tag, std::optional<T>& x) { if (x) g(tag, *x); }
    template <class T, class F> void g(const char* tag, T& x, F f) {
        Abrir(tag);
        f(*this, x);
        Fechar(tag);
    }
    template <class T, class F> void g(const char* tag, std::optional<T>& x, F f) { if (x) g(tag, *x, f); }
    template <class T> void l(const char* tag, std::vector<T>& xs) { for (T& x : xs) g(tag, x); }
    void l(const char* tag, QStringList& xs) { for (const QString& x : xs) Texto(tag, x); }
    void lg(const char* tag, QStringList& xs, const char* interno) {
        for (const QString& x : xs) {
            Abrir(tag);
            Texto(interno, x);
            Fechar(tag);
        }
    }
    template <class F> void escolha(const QStringList& nomes, int& qual, F f) {
        if (qual < 0 || qual >= nomes.size()) return;
        const QByteArray tag = NomeDaEscolha(nomes[qual]);
        Abrir(tag.constData());
        f(*this);
        Fechar(tag.constData());
    }

    // The document's start, as libxml2 writes it, with the root open.
    void Documento(const char* raiz, const char* ns) {
        m_s.Por("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<");
        m_s.Por(raiz);
        m_s.Por(" xmlns=\"");
        m_s.Por(ns);
        m_s.Por("\">");
        m_profundidade = 1;
    }
    void FecharDocumento(const char* raiz) {
        m_s.Por("</");
        m_s.Por(raiz);
        m_s.Por('>');
    }

private:
    [[gnu::always_inline]] void Abrir(const char* tag) {
        FecharInicio();
        const size_t n = std::strlen(tag);
        char* p = m_s.Reservar(n + 1);
        *p = '<';
        std::memcpy(p + 1, tag, n);
        m_s.Ate(p + 1 + n);
        m_aberto = true;
        m_atributos = 0;
        if (++m_profundidade == 2) Apice(tag);
    }
    [[gnu::noinline]] void Apice(const char* tag) { m_noApice = std::strcmp(tag, "infNFe") == 0; }
    // The start tag ends when the element gets its first content.
    [[gnu::always_inline]] void FecharInicio() {
        if (m_aberto) FimDoInicio();
    }
    [[gnu::noinline]] void FimDoInicio() {
        m_s.Por('>');
        m_aberto = false;
        if (m_noApice && m_profundidade == 2) InicioCanonico();
    }
    [[gnu::always_inline]] void Fechar(const char* tag) {
        if (m_aberto)
            Vazio();
        else
            Fim(tag);
        const int era = m_profundidade--;
        if (era == 2)
            FimDoApice();
        else if (era == 3 && m_resumo)
            Publicar();
    }
    // A child of the apex ended: every byte so far is final.
    [[gnu::noinline]] void Publicar() {
        if (m_noApice) m_resumo->Escrito(m_s.Tamanho());
    }
    [[gnu::always_inline]] void Fim(const char* tag) {
        const size_t n = std::strlen(tag);
        char* p = m_s.Reservar(n + 3);
        p[0] = '<';
        p[1] = '/';
        std::memcpy(p + 2, tag, n);
        p[n + 2] = '>';
        m_s.Ate(p + n + 3);
    }
    // libxml2 writes <a/>, canonical XML <a></a>.
    [[gnu::noinline]] void Vazio() {
        m_s.Por("/>", 2);
        m_aberto = false;
        m_estranho = true;
    }
    [[gnu::noinline]] void FimDoApice() {
        if (!m_noApice) return;
        m_saida.fim = m_s.Tamanho();
        m_noApice = false;
    }
    // An element holding one text: opened and closed here, never the apex.
    [[gnu::always_inline]] void InicioDaFolha(const char* tag) {
        FecharInicio();
        const size_t n = std::strlen(tag);
        char* p = m_s.Reservar(n + 2);
        *p = '<';
        std::memcpy(p + 1, tag, n);
        p[n + 1] = '>';
        m_s.Ate(p + n + 2);
    }
    [[gnu::always_inline]] void FimDaFolha(const char* tag) { Fim(tag); }
    [[gnu::always_inline]] void Texto(const char* tag, const QString& v) {
        InicioDaFolha(tag);
        Escapar(v, kTexto);
        FimDaFolha(tag);
    }
    // infNFe's start tag in canonical form: the namespace it inherits from
    // the root first, then its attributes by name.
    void InicioCanonico() {
        m_saida.conteudo = m_s.Tamanho();
        std::string& c = m_saida.inicioCanonico;
        c = "<infNFe xmlns=\"";
        c += NamespaceNFe;
        c += '"';
        std::sort(m_doApice.begin(), m_doApice.end());
        for (const auto& [nome, valor] : m_doApice) {
            c += ' ';
            c += nome;
            c += "=\"";
            c += valor;
            c += '"';
        }
        c += '>';
        if (m_resumo) m_resumo->Comecar(m_s.Base(), c, m_saida.conteudo);
    }

    // What a character of the ASCII range becomes in a text and in an
    // attribute value, where libxml2's serialiser and canonical XML agree;
    // null for the characters where they differ or libxml2 has its own way.
    struct TTroca {
        const char* texto;
        const char* atributo;
    };
    static constexpr const char* kIgual = "";
    static const TTroca* Trocas() {
        static const auto t = [] {
            std::array<TTroca, 128> r{};
            for (int c = 0x20; c < 0x7F; ++c) r[c] = {kIgual, kIgual};
            r['\t'].texto = kIgual;
            r['\n'].texto = kIgual;
            r['&'] = {"&amp;", "&amp;"};
            r['<'] = {"&lt;", "&lt;"};
            r['>'] = {"&gt;", nullptr};
            r['"'].atributo = "&quot;";
            return r;
        }();
        return t.data();
    }
    static constexpr bool kTexto = false, kAtributo = true;
    // UTF-16 to escaped UTF-8, straight into the buffer (at most 6 bytes for
    // each UTF-16 unit: "&quot;").
    void Escapar(const QString& v, bool atributo) {
        const TTroca* trocas = Trocas();
        const char16_t* u = Unidades(v);
        const qsizetype n = v.size();
        char* p = m_s.Reservar(6 * static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i) {
            const char32_t c = u[i];
            if (c < 0x80) {
                const char* troca = atributo ? trocas[c].atributo : trocas[c].texto;
                if (troca == kIgual)
                    *p++ = static_cast<char>(c);
                else if (troca)
                    while (*troca) *p++ = *troca++;
                else
                    m_estranho = true;
            } else if (c < 0xA0) {
                m_estranho = true;   // C1 controls: libxml2 may write them as references
            } else if (c < 0x800) {
                *p++ = static_cast<char>(0xC0 | (c >> 6));
                *p++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                const char32_t q = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
                *p++ = static_cast<char>(0xF0 | (q >> 18));
                *p++ = static_cast<char>(0x80 | ((q >> 12) & 0x3F));
                *p++ = static_cast<char>(0x80 | ((q >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (q & 0x3F));
            } else if ((c >= 0xD800 && c < 0xE000) || c >= 0xFFFE) {
                m_estranho = true;   // half a pair or a non-character: not XML text
            } else {
                *p++ = static_cast<char>(0xE0 | (c >> 12));
                *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        m_s.Ate(p);
    }

    // The names of a choice come from the map's lists, the same few for
    // every item: each converted to UTF-8 once per note. A slot holds its
    // string, so no other string can take its address meanwhile.
    QByteArray NomeDaEscolha(const QString& nome) {
        for (const TEscolhido& e : m_escolhidos)
            if (e.nome.constData() == nome.constData() && e.nome.size() == nome.size()) return e.u8;
        TEscolhido& e = m_escolhidos[m_proximoEscolhido++ % m_escolhidos.size()];
        e.nome = nome;
        e.u8 = U8(nome);
        return e.u8;
    }
    struct TEscolhido {
        QString nome;
        QByteArray u8;
    };
    std::array<TEscolhido, 8> m_escolhidos;
    size_t m_proximoEscolhido = 0;

    TTextoNFe& m_saida;
    TSaidaTexto m_s;
    TResumoAoEscrever* m_resumo;
    int m_profundidade = 0;
    int m_atributos = 0;
    bool m_aberto = false;
    bool m_noApice = false;
    bool m_estranho = false;
    std::vector<std::pair<std::string, std::string>> m_doApice;
};

// An attribute goes in the open start tag, in the map's order. Canonical XML
// sorts them by name: one element holding two would need its own canonical
// text, which only infNFe gets.
void TEscritorTexto::a(const char* nome, const QString& v) {
    if (v.isEmpty()) return;
    if (!m_aberto || (m_atributos++ > 0 && !(m_noApice && m_profundidade == 2))) {
        m_estranho = true;
        return;
    }
    m_s.Por(' ');
    m_s.Por(nome);
    m_s.Por("=\"", 2);
    const size_t valor = m_s.Tamanho();
    Escapar(v, kAtributo);
    if (m_noApice && m_profundidade == 2) m_doApice.emplace_back(nome, m_s.Trecho(valor));
    m_s.Por('"');
}

// Walks the map reading the children of one node.
class TLeitorXml {
public:
    explicit TLeitorXml(xmlNode* no) : m_no(no) {}
    bool Lendo() const { return true; }

    void t(const char* tag, QString& v) { if (xmlNode* n = FilhoXml(m_no, tag)) v = TextoXml(n); }
    void t(const char* tag, std::optional<QString>& v) { if (xmlNode* n = FilhoXml(m_no, tag)) v = TextoXml(n); }
    void v(const char* tag, Decimal& d, TCasas) {
        if (xmlNode* n = FilhoXml(m_no, tag)) d = Decimal::Ler(TextoXml(n)).value_or(Decimal());
    }
    void v(const char* tag, TValor& d, TCasas) {
        if (xmlNode* n = FilhoXml(m_no, tag)) d = Decimal::Ler(TextoXml(n));
    }
    void dh(const char* tag, QDateTime& d) { if (xmlNode* n = FilhoXml(m_no, tag)) d = LerDataHoraUTC(TextoXml(n)); }
    void d(const char* tag, QDate& d) {
        if (xmlNode* n = FilhoXml(m_no, tag)) d = QDate::fromString(TextoXml(n).trimmed(), Qt::ISODate);
    }
    void a(const char* nome, QString& v) { v = AtributoXml(m_no, nome); }
    template <class T> void g(const char* tag, T& x) {
        if (xmlNode* n = FilhoXml(m_no, tag)) { TLeitorXml s(n); Mapear(s, x); }
    }
    template <class T> void g(const char* tag, std::optional<T>& x) {
        if (xmlNode* n = FilhoXml(m_no, tag)) { x.emplace(); TLeitorXml s(n); Mapear(s, *x); }
    }
    template <class T, class F> void g(const char* tag, T& x, F f) {
        if (xmlNode* n = FilhoXml(m_no, tag)) { TLeitorXml s(n); f(s, x); }
    }
    template <class T, class F> void g(const char* tag, std::optional<T>& x, F f) {
        if (xmlNode* n = FilhoXml(m_no, tag)) { x.emplace(); TLeitorXml s(n); f(s, *x); }
    }
    template <class T> void l(const char* tag, std::vector<T>& xs) {
        for (xmlNode* n : Todos(tag)) { TLeitorXml s(n); Mapear(s, xs.emplace_back()); }
    }
    void l(const char* tag, QStringList& xs) { for (xmlNode* n : Todos(tag)) xs << TextoXml(n); }
    void lg(const char* tag, QStringList& xs, const char* interno) {
        for (xmlNode* n : Todos(tag)) xs << TextoXml(FilhoXml(n, interno));
    }
    template <class F> void escolha(const QStringList& nomes, int& qual, F f) {
        for (int i = 0; i < nomes.size(); ++i)
            if (xmlNode* n = FilhoXml(m_no, U8(nomes[i]).constData())) {
                qual = i;
                TLeitorXml s(n);
                f(s);
                return;
            }
    }

private:
    std::vector<xmlNode*> Todos(const char* tag) const {
        std::vector<xmlNode*> r;
        for (xmlNode* c = m_no->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST tag) == 0) r.push_back(c);
        return r;
    }
    xmlNode* m_no;
};
}  // namespace

TDocXml MontarXmlNFe(const TNFe& nfe) {
    TDocXml doc(Exigir(xmlNewDoc(BAD_CAST "1.0")));
    // Element names kept once in the document's dictionary (as a parsed
    // document keeps them) instead of one copy per element made and freed.
    doc->dict = Exigir(xmlDictCreate());
    xmlNode* raiz = Exigir(xmlNewDocNode(doc.get(), nullptr, BAD_CAST "NFe", nullptr));
    xmlDocSetRootElement(doc.get(), raiz);
    xmlSetNs(raiz, Exigir(xmlNewNs(raiz, BAD_CAST NamespaceNFe, nullptr)));
    auto nomes = std::make_unique<TNomesDoDocumento>(doc->dict);
    TEscritorXml w(raiz, *nomes);
    // The writer only reads the model; Mapear takes it by reference because
    // the reader walks the same map.
    Mapear(w, const_cast<TNFe&>(nfe));
    return doc;
}

QByteArray XmlNFe(const TNFe& nfe) { return XmlDoDocumento(MontarXmlNFe(nfe).get()); }

bool EscreverTextoNFe(const TNFe& nfe, TTextoNFe& texto, TResumoAoEscrever* resumo) {
    TEscritorTexto w(texto, resumo);
    w.Documento("NFe", NamespaceNFe);
    Mapear(w, const_cast<TNFe&>(nfe));
    w.FecharDocumento("NFe");
    const bool pronto = w.Pronto() && texto.fim;
    if (resumo) {
        if (pronto)
            resumo->Terminar(texto.xml.data(), texto.fim);
        else
            resumo->Desistir();
    }
    return pronto;
}

std::optional<TTextoNFe> EscreverTextoNFe(const TNFe& nfe) {
    TTextoNFe r;
    if (!EscreverTextoNFe(nfe, r, nullptr)) return std::nullopt;
    return r;
}

std::optional<std::string> TextoInfNFeSupl(const TInfNFeSupl& supl) {
    if (supl.qrCode.isEmpty() || supl.urlChave.isEmpty()) return std::nullopt;
    TTextoNFe r;
    TEscritorTexto w(r);
    w.g("infNFeSupl", const_cast<TInfNFeSupl&>(supl));
    if (!w.Pronto()) return std::nullopt;
    return std::move(r.xml);
}

TNFe LerNFe(xmlNode* raizNFe) {
    TNFe nfe;
    nfe.infNFe.versao.clear();
    TLeitorXml r(raizNFe);
    Mapear(r, nfe);
    return nfe;
}

TNFe LerXmlNFe(const QByteArray& xml) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* raiz = BuscarXml(RaizXml(doc.get()), "NFe");
    if (!raiz) throw ErroXml(QStringLiteral("O XML não contém uma NF-e nem uma NFC-e."));
    return LerNFe(raiz);
}
