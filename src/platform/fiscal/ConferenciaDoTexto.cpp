#include "platform/fiscal/ConferenciaDoTexto.h"

#include <libxml/xmlschemastypes.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace {
using TModelo = TModeloDoTexto;

// Thrown wherever the check is not sure; caught once, at the top.
struct TIncerto {};

void Exigir(bool condicao) {
    if (!condicao) throw TIncerto{};
}

// Deeper than any layout's nesting; a value longer than any of theirs.
constexpr int kProfundidadeMaxima = 64;
constexpr size_t kValorMaximo = size_t(1) << 20;

constexpr bool InicioDeNome(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// What each byte may be: part of a name, plain text (taken as it is), or
// neither.
enum : uint8_t { kNome = 1, kTextoSimples = 2 };
constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const char ch = char(c);
        if (InicioDeNome(ch) || (c >= '0' && c <= '9') || c == '.' || c == '-') t[size_t(c)] |= kNome;
        if ((c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != ']') || c == '\t' || c == '\n')
            t[size_t(c)] |= kTextoSimples;
    }
    return t;
}();
bool LetraDeNome(char c) { return kClasses[static_cast<unsigned char>(c)] & kNome; }
bool TextoSimples(char c) { return kClasses[static_cast<unsigned char>(c)] & kTextoSimples; }

void EmUtf8(uint32_t cp, std::string& destino) {
    if (cp < 0x80) {
        destino += char(cp);
    } else if (cp < 0x800) {
        destino += char(0xC0 | (cp >> 6));
        destino += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        destino += char(0xE0 | (cp >> 12));
        destino += char(0x80 | ((cp >> 6) & 0x3F));
        destino += char(0x80 | (cp & 0x3F));
    } else {
        destino += char(0xF0 | (cp >> 18));
        destino += char(0x80 | ((cp >> 12) & 0x3F));
        destino += char(0x80 | ((cp >> 6) & 0x3F));
        destino += char(0x80 | (cp & 0x3F));
    }
}

bool CaractereXml(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

size_t Caracteres(std::string_view v) {
    return size_t(std::count_if(v.begin(), v.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Octets of a lexically valid base64 value without spaces.
size_t Octetos(std::string_view v) {
    size_t pads = 0;
    for (size_t k = v.size(); k > 0 && v[k - 1] == '='; --k) ++pads;
    return v.size() / 4 * 3 - std::min<size_t>(pads, 2);
}

// A name of up to sixteen bytes told by its length and two words: its first
// and last eight bytes (overlapping when shorter than sixteen); shorter than
// eight, its first and last four, or two, in the first word.
struct TPalavras {
    uint64_t inicio = 0, fim = 0;
};
template <class T>
uint64_t Ler(const char* p) {
    T v;
    memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline TPalavras Palavras(std::string_view nome) {
    const char* p = nome.data();
    const size_t n = nome.size();
    if (n >= 8) return {Ler<uint64_t>(p), Ler<uint64_t>(p + n - 8)};
    if (n >= 4) return {Ler<uint32_t>(p) | Ler<uint32_t>(p + n - 4) << 32, 0};
    if (n >= 2) return {Ler<uint16_t>(p) | Ler<uint16_t>(p + n - 2) << 16, 0};
    return {n ? uint64_t(static_cast<unsigned char>(p[0])) : 0, 0};
}

// What the two words leave out of names of the same length: the middle of
// those over sixteen bytes.
bool MeioIgual(std::string_view a, std::string_view b) {
    return a.size() <= 16 || memcmp(a.data() + 8, b.data() + 8, a.size() - 16) == 0;
}

// Two names of the same length, compared by their words.
bool MesmoNome(std::string_view a, std::string_view b) {
    const TPalavras x = Palavras(a), y = Palavras(b);
    return x.inicio == y.inicio && x.fim == y.fim && MeioIgual(a, b);
}

struct TAtributoLido {
    std::string_view prefixo, local;
    std::string valor;
};

// A start tag as read.
struct TMarca {
    std::string_view nome, prefixo, local;
    int id = -1;   // the local name's number in the model, -1 when it has none
    std::vector<TAtributoLido> atributos;
    bool vazia = false;   // "<x/>"
    size_t escopo = 0;    // namespace bindings in force before this element's own
};

class TConferencia {
public:
    TConferencia(const TModelo& m, std::string_view s, bool assinado)
        : m(m), s(s), m_assinado(assinado), m_md(pcre2_match_data_create(1, nullptr), pcre2_match_data_free),
          m_ultimos(m.declaracoes.size()) {}

    void Documento() {
        Exigir(m_md != nullptr);
        if (Comeca("<?xml")) Declaracao();
        PularEspacos();
        Exigir(Comeca("<") && i + 1 < s.size() && InicioDeNome(s[i + 1]));
        TMarca raiz;
        Marca(raiz);
        Exigir(NoAlvo(raiz.prefixo));
        const auto d = m.raiz.find(raiz.local);
        Exigir(d != m.raiz.end());
        Elemento(raiz, d->second);
        PularEspacos();
        Exigir(i == s.size());
    }

private:
    // The children of an element, one read ahead.
    struct TFilhos {
        const TMarca& pai;
        TMarca marca;          // the next child's start tag, when !fim
        bool fim = false;      // the parent's end tag was read
        int consumidos = 0;
        std::string_view unico;
        std::optional<std::unordered_set<std::string>> vistos;   // made only under an identity constraint
    };

    bool Comeca(std::string_view t) const { return s.size() - i >= t.size() && memcmp(s.data() + i, t.data(), t.size()) == 0; }
    bool Em(size_t k, char c) const { return i + k < s.size() && s[i + k] == c; }

    bool PularEspacos() {
        if (i < s.size() && static_cast<unsigned char>(s[i]) > ' ') return false;
        const size_t antes = i;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
        return i > antes;
    }

    void Esperar(char c) {
        Exigir(i < s.size() && s[i] == c);
        ++i;
    }

    // A name as the layouts have them (ASCII, one prefix at most), split
    // at its prefix while it is read.
    struct TNomeLido {
        std::string_view nome, prefixo, local;
    };
    TNomeLido Nome() {
        const size_t inicio = i;
        Exigir(i < s.size() && InicioDeNome(s[i]));
        while (i < s.size() && LetraDeNome(s[i])) ++i;
        size_t local = inicio;
        if (i < s.size() && s[i] == ':') {
            local = ++i;
            Exigir(i < s.size() && InicioDeNome(s[i]));
            while (i < s.size() && LetraDeNome(s[i])) ++i;
        }
        const std::string_view nome = s.substr(inicio, i - inicio);
        return {nome, local == inicio ? std::string_view() : nome.substr(0, local - inicio - 1), s.substr(local, i - local)};
    }

    // <?xml version="1.0" encoding="UTF-8"?>, the encoding optional.
    void Declaracao() {
        i += 5;
        int lidos = 0;
        for (;;) {
            const bool espaco = PularEspacos();
            if (Comeca("?>")) break;
            Exigir(espaco);
            const std::string_view nome = Nome().nome;
            PularEspacos();
            Esperar('=');
            PularEspacos();
            const std::string valor = Literal();
            std::string minusculo(valor);
            std::transform(minusculo.begin(), minusculo.end(), minusculo.begin(), [](char c) { return char(std::tolower(c)); });
            Exigir((lidos == 0 && nome == "version" && valor == "1.0") ||
                   (lidos == 1 && nome == "encoding" && minusculo == "utf-8"));
            ++lidos;
        }
        Exigir(lidos >= 1);
        i += 2;
    }

    std::string Literal() {
        Exigir(i < s.size() && (s[i] == '"' || s[i] == '\''));
        const char aspas = s[i++];
        std::string v;
        while (i < s.size() && s[i] != aspas) {
            // The parser would turn tabs and line breaks into spaces.
            Exigir(s[i] != '<' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r');
            if (s[i] == '&')
                Referencia(v);
            else
                Caractere(v);
        }
        Esperar(aspas);
        return v;
    }

    // One character of text at i (neither '<' nor '&'), checked and copied.
    void Caractere(std::string& destino) {
        const size_t n = Tamanho();
        destino.append(s.data() + i, n);
        i += n;
    }

    // Bytes of the well-formed character at i; carriage returns are
    // refused: the parser changes them.
    size_t Tamanho() const {
        const auto c0 = static_cast<unsigned char>(s[i]);
        if (c0 < 0x80) {
            Exigir(c0 >= 0x20 || c0 == '\t' || c0 == '\n');
            return 1;
        }
        size_t n = 0;
        uint32_t cp = 0;
        if (c0 >= 0xC2 && c0 < 0xE0) n = 2, cp = c0 & 0x1F;
        else if (c0 >= 0xE0 && c0 < 0xF0) n = 3, cp = c0 & 0x0F;
        else if (c0 >= 0xF0 && c0 < 0xF5) n = 4, cp = c0 & 0x07;
        Exigir(n > 0 && i + n <= s.size());
        for (size_t k = 1; k < n; ++k) {
            const auto ck = static_cast<unsigned char>(s[i + k]);
            Exigir((ck & 0xC0) == 0x80);
            cp = (cp << 6) | (ck & 0x3F);
        }
        Exigir((n != 3 || cp >= 0x800) && (n != 4 || cp >= 0x10000) && CaractereXml(cp) && cp != 0xD);
        return n;
    }

    // The five predefined entities and character references.
    void Referencia(std::string& destino) {
        static constexpr std::pair<std::string_view, char> kEntidades[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& [nome, c] : kEntidades)
            if (Comeca(nome)) {
                destino += c;
                i += nome.size();
                return;
            }
        Exigir(Comeca("&#"));
        i += 2;
        const bool hexa = i < s.size() && s[i] == 'x';
        if (hexa) ++i;
        uint32_t cp = 0;
        int digitos = 0;
        for (; i < s.size() && s[i] != ';'; ++i, ++digitos) {
            const char c = s[i];
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (hexa && c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (hexa && c >= 'A' && c <= 'F') v = c - 'A' + 10;
            Exigir(v >= 0 && digitos < 8);
            cp = cp * (hexa ? 16 : 10) + uint32_t(v);
        }
        Exigir(digitos > 0 && CaractereXml(cp));
        Esperar(';');
        EmUtf8(cp, destino);
    }

    // The text of an element of simple type, up to the next '<': a view of
    // the document's own bytes unless a reference had to be replaced.
    std::string_view Texto(std::string& copia) {
        const size_t inicio = i;
        bool copiado = false;
        while (i < s.size() && s[i] != '<') {
            const size_t simples = i;
            while (i < s.size() && TextoSimples(s[i])) ++i;
            if (copiado) copia.append(s.data() + simples, i - simples);
            if (i >= s.size() || s[i] == '<') break;
            const char c = s[i];
            if (c == '&') {
                if (!copiado) copia.assign(s.data() + inicio, i - inicio);
                copiado = true;
                Referencia(copia);
                continue;
            }
            Exigir(c != ']' || !Comeca("]]>"));
            const size_t n = Tamanho();
            if (copiado) copia.append(s.data() + i, n);
            i += n;
        }
        Exigir(i - inicio <= kValorMaximo);
        return copiado ? std::string_view(copia) : s.substr(inicio, i - inicio);
    }

    // Whether the prefix names the schema's namespace.
    bool NoAlvo(std::string_view prefixo) const {
        for (auto b = m_ns.rbegin(); b != m_ns.rend(); ++b)
            if (b->prefixo == prefixo) return b->alvo;
        Exigir(prefixo.empty());
        return m.alvo.empty();
    }

    void Marca(TMarca& t) {
        t.escopo = m_ns.size();
        ++i;
        const TNomeLido lido = Nome();
        t.nome = lido.nome;
        t.prefixo = lido.prefixo;
        t.local = lido.local;
        std::vector<std::string_view> nomes;
        for (;;) {
            const bool espaco = PularEspacos();
            if (Em(0, '/') && Em(1, '>')) {
                t.vazia = true;
                i += 2;
                break;
            }
            if (Em(0, '>')) {
                ++i;
                break;
            }
            Exigir(espaco);
            const auto [nome, prefixo, local] = Nome();
            Exigir(std::find(nomes.begin(), nomes.end(), nome) == nomes.end());
            nomes.push_back(nome);
            PularEspacos();
            Esperar('=');
            PularEspacos();
            std::string valor = Literal();
            if (nome == "xmlns") {
                m_ns.push_back({std::string_view(), valor == m.alvo});
            } else if (prefixo == "xmlns") {
                Exigir(!valor.empty() && local != "xml" && local != "xmlns");
                m_ns.push_back({local, valor == m.alvo});
            } else {
                t.atributos.push_back({prefixo, local, std::move(valor)});
            }
        }
    }

    void Fim(const TMarca& t) {
        Exigir(Em(0, '<') && Em(1, '/'));
        i += 2;
        Exigir(s.size() - i >= t.nome.size() && MesmoNome(t.nome, std::string_view(s.data() + i, t.nome.size())));
        i += t.nome.size();
        Exigir(i < s.size() && !LetraDeNome(s[i]) && s[i] != ':');
        PularEspacos();
        Esperar('>');
    }

    void Elemento(TMarca& t, int declaracao) {
        Exigir(++m_profundidade <= kProfundidadeMaxima && declaracao >= 0);
        const TModelo::TDeclaracao& d = m.declaracoes[size_t(declaracao)];
        Exigir(!d.incerto);
        if (d.complexo < 0) {
            Exigir(t.atributos.empty());
            std::string copia;
            std::string_view valor;
            if (!t.vazia) {
                valor = Texto(copia);
                Fim(t);
            }
            ValorDoElemento(valor, declaracao, d.simples);
        } else {
            const TModelo::TComplexo& c = m.complexos[size_t(d.complexo)];
            Exigir(!c.incerto);
            Atributos(t, c);
            Conteudo(t, c, d);
        }
        if (m_ns.size() > t.escopo) m_ns.resize(t.escopo);
        --m_profundidade;
    }

    void Atributos(const TMarca& t, const TModelo::TComplexo& c) {
        for (const TAtributoLido& a : t.atributos) {
            Exigir(a.prefixo.empty());
            const TModelo::TAtributo* d = Declarado(c, a.local);
            Exigir(d != nullptr);
            Valor(a.valor, d->simples);
        }
        for (const TModelo::TAtributo& d : c.atributos)
            Exigir(!d.obrigatorio || std::any_of(t.atributos.begin(), t.atributos.end(),
                                                 [&](const TAtributoLido& a) { return a.local == d.nome; }));
    }

    static const TModelo::TAtributo* Declarado(const TModelo::TComplexo& c, std::string_view nome) {
        for (const TModelo::TAtributo& d : c.atributos)
            if (d.nome == nome) return &d;
        return nullptr;
    }

    void Conteudo(const TMarca& t, const TModelo::TComplexo& c, const TModelo::TDeclaracao& d) {
        TFilhos f{t};
        f.unico = d.unico;
        if (t.vazia) {
            f.fim = true;
        } else if (!c.modelo) {   // empty content: not even spaces
            Fim(t);
            f.fim = true;
        } else {
            Avancar(f);
        }
        if (c.modelo) Exigir(Casar(*c.modelo, f));
        Exigir(f.fim);
    }

    // Past the spaces between children to the next child's start tag or the
    // parent's end tag; text, comments and other namespaces' elements are
    // not judged here.
    void Avancar(TFilhos& f) {
        PularEspacos();
        Exigir(Em(0, '<'));
        if (Em(1, '/')) {
            Fim(f.pai);
            f.fim = true;
            return;
        }
        Exigir(i + 1 < s.size() && InicioDeNome(s[i + 1]));
        f.marca.atributos.clear();
        f.marca.vazia = false;
        Marca(f.marca);
        Exigir(NoAlvo(f.marca.prefixo));
        f.marca.id = m.IdConhecido(f.marca.local);
    }

    // The particle, as many times as it repeats; XSD's unique particle
    // attribution lets the next child's name decide every step. Whatever
    // this greedy reading does not take is left to libxml2.
    bool Casar(const TModelo::TParticula& p, TFilhos& f) {
        if (p.tipo == TModelo::TParticula::Elemento) return CasarElemento(p, f);
        int n = 0;
        while (p.maximo < 0 || n < p.maximo) {
            if (n >= p.minimo && !PodeComecar(p, f)) break;
            const int antes = f.consumidos;
            if (!Corpo(p, f)) return false;
            ++n;
            if (f.consumidos == antes) {   // an empty round: the ones left can be empty too
                n = std::max(n, p.minimo);
                break;
            }
        }
        return n >= p.minimo;
    }

    // The element as many times as it repeats: each time the next child
    // bears its name.
    bool CasarElemento(const TModelo::TParticula& p, TFilhos& f) {
        int n = 0;
        for (; (p.maximo < 0 || n < p.maximo) && !f.fim && f.marca.id == p.id; ++n) Filho(f, p.declaracao);
        return n >= p.minimo;
    }

    static bool PodeComecar(const TModelo::TParticula& p, const TFilhos& f) {
        return !f.fim && std::find(p.primeiros.begin(), p.primeiros.end(), f.marca.id) != p.primeiros.end();
    }

    bool Corpo(const TModelo::TParticula& p, TFilhos& f) {
        using P = TModelo::TParticula;
        switch (p.tipo) {
        case P::Elemento:
            if (f.fim || f.marca.id != p.id) return false;
            Filho(f, p.declaracao);
            return true;
        case P::Sequencia:
            return std::all_of(p.itens.begin(), p.itens.end(), [&](const P& item) { return Casar(item, f); });
        case P::Escolha: {
            const P* escolhida = nullptr;
            for (const P& item : p.itens)
                if (PodeComecar(item, f)) {
                    if (escolhida) return false;
                    escolhida = &item;
                }
            return escolhida ? Casar(*escolhida, f) : p.corpoVazio;
        }
        case P::Assinatura:   // left out of a note not yet signed, as its parent's last child
            return !m_assinado && f.fim;
        case P::Alheio:
            return false;
        }
        return false;
    }

    void Filho(TFilhos& f, int declaracao) {
        if (!f.unico.empty()) Unico(f, declaracao);
        Elemento(f.marca, declaracao);
        ++f.consumidos;
        Avancar(f);
    }

    // The parent's identity constraint: the children's attribute differs
    // from child to child (compared as text, so only for string types).
    void Unico(TFilhos& f, int declaracao) {
        for (const TAtributoLido& a : f.marca.atributos) {
            if (!a.prefixo.empty() || a.local != f.unico) continue;
            const TModelo::TDeclaracao& d = m.declaracoes[size_t(declaracao)];
            Exigir(d.complexo >= 0);
            const TModelo::TAtributo* at = Declarado(m.complexos[size_t(d.complexo)], a.local);
            Exigir(at && at->simples >= 0 && m.simples[size_t(at->simples)].texto);
            if (!f.vistos) f.vistos.emplace();
            Exigir(f.vistos->insert(a.valor).second);
        }
    }

    // A note repeats its values from item to item (the same CST, CFOP, unit,
    // rate...): a value equal to the one the same declaration last took, as
    // read from the text, is as valid as that one was, and is not judged
    // again. Values that must be unique are always judged.
    void ValorDoElemento(std::string_view v, int declaracao, int tipo) {
        std::string_view& ultimo = m_ultimos[size_t(declaracao)];
        if (ultimo.data() != nullptr && v == ultimo) return;
        Valor(v, tipo);
        const auto em = reinterpret_cast<uintptr_t>(v.data()), inicio = reinterpret_cast<uintptr_t>(s.data());
        const bool noTexto = v.data() != nullptr && em >= inicio && em <= inicio + s.size();
        if (noTexto && !m.simples[size_t(tipo)].id) ultimo = v;
    }

    // The JIT's own entry when the pattern was compiled by it (the value is
    // already known to be UTF-8).
    bool Casa(const TModelo::TPasso& p, std::string_view v) const {
        const auto* z = reinterpret_cast<PCRE2_SPTR>(v.data());
        if (p.jit) return pcre2_jit_match(p.padrao, z, v.size(), 0, 0, m_md.get(), nullptr) >= 0;
        return pcre2_match(p.padrao, z, v.size(), 0, PCRE2_NO_UTF_CHECK, m_md.get(), nullptr) >= 0;
    }

    static void Embutido(const TModelo::TSimples& t, const std::string& v) {
        const auto* z = reinterpret_cast<const xmlChar*>(v.c_str());
        xmlSchemaValPtr valor = nullptr;
        Exigir(xmlSchemaValPredefTypeNode(t.embutido, z, &valor, nullptr) == 0);
        const std::unique_ptr<xmlSchemaVal, void (*)(xmlSchemaValPtr)> dono(valor, xmlSchemaFreeValue);
        for (const TModelo::TPasso& p : t.passos)
            for (xmlSchemaFacet* f : p.limites) Exigir(xmlSchemaValidateFacet(t.embutido, f, z, valor) == 0);
    }

    void Valor(std::string_view v, int tipo) {
        Exigir(tipo >= 0);
        const TModelo::TSimples& t = m.simples[size_t(tipo)];
        Exigir(!t.incerto);
        if (!t.texto) {
            // Spaces the type would collapse first, and its lexical rule as
            // libxml2 has it.
            Exigir(v.find_first_of(" \t\n\r") == std::string_view::npos);
            Embutido(t, std::string(v));
        }
        size_t n = 0;
        if (t.comprimentos) n = t.base64 ? Octetos(v) : Caracteres(v);
        for (const TModelo::TPasso& p : t.passos) {
            if (p.padrao) Exigir(Casa(p, v));
            if (p.temEnumeracao) Exigir(std::find(p.enumeracao.begin(), p.enumeracao.end(), v) != p.enumeracao.end());
            Exigir(p.comprimento < 0 || n == size_t(p.comprimento));
            Exigir(p.minimo < 0 || n >= size_t(p.minimo));
            Exigir(p.maximo < 0 || n <= size_t(p.maximo));
        }
        if (t.id) Exigir(m_ids.insert(std::string(v)).second);
    }

    const TModelo& m;
    std::string_view s;
    size_t i = 0;
    bool m_assinado;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> m_md;
    struct TLigacao {
        std::string_view prefixo;
        bool alvo;   // bound to the schema's namespace
    };
    std::vector<TLigacao> m_ns;
    std::unordered_set<std::string> m_ids;
    std::vector<std::string_view> m_ultimos;   // by declaration: the last value taken, a view of the text
    int m_profundidade = 0;
};
}  // namespace

namespace {
size_t Espalhar(const TPalavras& p, size_t tamanho) {
    uint64_t h = (p.inicio ^ (p.fim * 0x9E3779B97F4A7C15ull) ^ tamanho) * 0xFF51AFD7ED558CCDull;
    return size_t(h ^ (h >> 29));
}
}  // namespace

void TModeloDoTexto::Numerar() {
    size_t tamanho = 16;
    while (tamanho < ids.size() * 4) tamanho *= 2;
    tabela.assign(tamanho, TNomeNumerado{});
    for (const auto& [nome, id] : ids) {
        const TPalavras p = Palavras(nome);
        size_t k = Espalhar(p, nome.size()) & (tamanho - 1);
        while (tabela[k].id >= 0) k = (k + 1) & (tamanho - 1);
        tabela[k] = {nome, p.inicio, p.fim, id};
    }
}

int TModeloDoTexto::IdConhecido(std::string_view nome) const {
    if (tabela.empty()) return -1;
    const TPalavras p = Palavras(nome);
    for (size_t k = Espalhar(p, nome.size()) & (tabela.size() - 1);; k = (k + 1) & (tabela.size() - 1)) {
        const TNomeNumerado& e = tabela[k];
        if (e.id < 0) return -1;
        if (e.nome.size() == nome.size() && e.inicio == p.inicio && e.fim == p.fim && MeioIgual(e.nome, nome))
            return e.id;
    }
}

bool TModeloDoTexto::Valido(std::string_view xml, bool assinado) const {
    try {
        TConferencia(*this, xml, assinado).Documento();
        return true;
    } catch (const TIncerto&) {
        return false;
    }
}
