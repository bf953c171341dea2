#include "platform/fiscal/XmlNFe.h"

#include "platform/fiscal/MapaNFe.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <libxml/tree.h>

namespace {
// FormatarDecimal's text written into a buffer of at least 48 bytes, without
// going through QString: a note writes thousands of numbers. Returns the length.
int EscreverDecimal(char* saida, const Decimal& d, int minimo, int maximo) {
    const Decimal e = d.ComEscala(maximo);
    const int escala = e.Escala();
    const bool negativo = e.Mantissa() < 0;
    uint64_t a = negativo ? 0 - static_cast<uint64_t>(e.Mantissa()) : static_cast<uint64_t>(e.Mantissa());
    char digitos[40];   // least significant first
    int n = 0;
    do {
        digitos[n++] = static_cast<char>('0' + a % 10);
        a /= 10;
    } while (a);
    while (n <= escala) digitos[n++] = '0';
    int cortados = 0;   // zeros past the minimum places
    while (escala - cortados > minimo && digitos[cortados] == '0') ++cortados;
    int t = 0;
    if (negativo) saida[t++] = '-';
    for (int i = n - 1; i >= escala; --i) saida[t++] = digitos[i];
    if (escala > cortados) {
        saida[t++] = '.';
        for (int i = escala - 1; i >= cortados; --i) saida[t++] = digitos[i];
    } else if (escala == 0 && minimo > 0) {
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
            const ushort* u = v.utf16();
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
