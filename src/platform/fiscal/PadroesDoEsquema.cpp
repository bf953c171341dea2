#include "platform/fiscal/PadroesDoEsquema.h"

#include "platform/fiscal/ConferenciaDoTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <deque>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlschemastypes.h>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {
constexpr const char* kXs = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kDs = "http://www.w3.org/2000/09/xmldsig#";

// What the walk met in the schema and does not follow.
struct TNaoSegue {};

bool EhXs(const xmlNode* n, const char* nome = nullptr) {
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, BAD_CAST kXs) &&
           (!nome || xmlStrEqual(n->name, BAD_CAST nome));
}

std::optional<QByteArray> Atributo(xmlNode* n, const char* nome) {
    xmlChar* v = xmlGetNoNsProp(n, BAD_CAST nome);
    if (!v) return std::nullopt;
    QByteArray r(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

// The schema children of `n` (annotations left out).
std::vector<xmlNode*> FilhosXs(xmlNode* n) {
    std::vector<xmlNode*> r;
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (!EhXs(c)) throw TNaoSegue{};
        if (!EhXs(c, "annotation")) r.push_back(c);
    }
    return r;
}

struct TNomeQ {
    QByteArray ns, local;
};

// An XSD regular expression as pcre2 reads it, or nothing when it uses what
// this translation does not know (then the facet stays with libxml2). XSD
// expressions are anchored at both ends and have no anchors of their own;
// '.' is any character but CR and LF; \d is any Unicode decimal digit.
std::optional<std::string> Traduzir(const QByteArray& xsd) {
    std::string r;
    bool classe = false;
    for (qsizetype i = 0; i < xsd.size(); ++i) {
        const char ch = xsd[i];
        if (static_cast<unsigned char>(ch) >= 0x80) {
            r += ch;
        } else if (ch == '\\') {
            if (++i >= xsd.size()) return std::nullopt;
            const char e = xsd[i];
            if (e == 'd' || e == 'D')
                r += e == 'd' ? "\\p{Nd}" : "\\P{Nd}";
            else if (e == 'n' || e == 'r' || e == 't')
                r += std::string("\\") + e;
            else if (std::string_view("\\|.?*+(){}-[]^").find(e) != std::string_view::npos)
                r += std::string("\\") + e;
            else
                return std::nullopt;
        } else if (classe) {
            if (ch == '[') return std::nullopt;  // class subtraction
            if (ch == ']') {
                if (r.back() == '[' || (r.back() == '^' && r[r.size() - 2] == '[')) return std::nullopt;
                classe = false;
            }
            r += ch;
        } else if (ch == '[') {
            classe = true;
            r += ch;
        } else if (ch == '.') {
            r += "[^\\n\\r]";
        } else if (ch == '^' || ch == '$') {
            r += std::string("\\") + ch;
        } else if (ch == '(') {
            if (i + 1 < xsd.size() && xsd[i + 1] == '?') return std::nullopt;
            r += "(?:";
        } else {
            r += ch;
        }
    }
    if (classe) return std::nullopt;
    return "(?:" + r + ")";
}

struct TLiberaCodigo {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
using TCodigo = std::unique_ptr<pcre2_code, TLiberaCodigo>;

// The patterns of one restriction: the value must match one of them.
TCodigo Compilar(const std::vector<std::string>& padroes) {
    std::string todos;
    for (const std::string& p : padroes) todos += (todos.empty() ? "" : "|") + p;
    int erro = 0;
    PCRE2_SIZE onde = 0;
    TCodigo c(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(todos.data()), todos.size(),
                            PCRE2_UTF | PCRE2_ANCHORED | PCRE2_ENDANCHORED, &erro, &onde, nullptr));
    if (c) pcre2_jit_compile(c.get(), PCRE2_JIT_COMPLETE);
    return c;
}

// ------------------------------------------------ the files given to libxml2
// While a schema is compiled, libxml2 reads its files from these copies
// (only on the thread compiling it); any other file it reads from disk.
thread_local const QHash<QString, QByteArray>* tCopias = nullptr;

QString CaminhoDoUri(const char* uri) {
    QByteArray u(uri);
    if (u.startsWith("file://")) u = u.mid(7);
    if (u.contains('%')) u = QByteArray::fromPercentEncoding(u);
    return QDir::cleanPath(QFile::decodeName(u));
}

struct TLeitura {
    QByteArray dados;
    qsizetype pos = 0;
};
int CopiaCasa(const char* uri) { return uri && tCopias && tCopias->contains(CaminhoDoUri(uri)); }
void* CopiaAbre(const char* uri) { return new TLeitura{tCopias->value(CaminhoDoUri(uri))}; }
int CopiaLe(void* c, char* buf, int tamanho) {
    auto* l = static_cast<TLeitura*>(c);
    const int n = int(std::min<qsizetype>(tamanho, l->dados.size() - l->pos));
    memcpy(buf, l->dados.constData() + l->pos, size_t(n));
    l->pos += n;
    return n;
}
int CopiaFecha(void* c) {
    delete static_cast<TLeitura*>(c);
    return 0;
}

void SemMensagens(void*, const char*, ...) {}

xmlSchemaPtr CompilarCopias(const QString& principal, const QHash<QString, QByteArray>& copias) {
    static std::once_flag registrado;
    std::call_once(registrado, [] {
        xmlInitParser();
        xmlRegisterInputCallbacks(CopiaCasa, CopiaAbre, CopiaLe, CopiaFecha);
    });
    tCopias = &copias;
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(QFile::encodeName(principal).constData());
    xmlSchemaSetParserErrors(p, SemMensagens, SemMensagens, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    tCopias = nullptr;
    return s;
}

struct TLiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
}  // namespace

// ------------------------------------------------------------- the model
struct TPadroesDoEsquema::TDados {
    // An element's type as the walk needs it: a complex type to walk into,
    // the checks of a simple type, or nothing to look at (another
    // namespace's element, checked whole by libxml2).
    struct TFilho {
        int complexo = -1;
        int simples = -1;
    };
    struct TComplexo {
        std::unordered_map<std::string_view, TFilho> proprios;   // in the schema's namespace
        std::unordered_map<std::string_view, int> atributos;     // unqualified: their simple types
        std::unordered_map<std::string, TFilho> alheios;         // "namespace|name"
    };
    QByteArray alvo;   // the target namespace
    std::deque<std::string> nomes;   // the keys' text
    std::vector<TComplexo> complexos;
    std::vector<std::vector<pcre2_code*>> simples;   // per simple type: its restrictions' checks
    std::vector<TCodigo> codigos;
    TComplexo raiz;   // the global elements
    xmlSchemaPtr esquema = nullptr;
    int tiposSemPadroes = 0;
    TModeloDoTexto texto;   // the check over a document's text

    ~TDados() {
        if (esquema) xmlSchemaFree(esquema);
    }

    // One walk over a document.
    struct TPasseio {
        pcre2_match_data* md;
        const xmlNs* nsAlvo = nullptr;   // the document's node of the target namespace, once met
    };
    // The text of `filhos` (an element's or an attribute's) against the type.
    bool Valor(xmlNode* filhos, int tipo, TPasseio& p) const;
    // One element under `pai` (its type's model or the global elements).
    bool Elemento(xmlNode* el, const TComplexo& pai, TPasseio& p) const;
    bool Conferir(xmlNode* el, const TComplexo& tipo, TPasseio& p) const;
};

namespace {
// The reading of the schema's files into the model.
class TLeitor {
public:
    explicit TLeitor(TPadroesDoEsquema::TDados& d) : m(d) {}

    void Ler(const QString& arquivo) {
        const QString caminho = QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath());
        if (m_arquivos.contains(caminho)) return;
        std::unique_ptr<xmlDoc, TLiberaDoc> doc(xmlReadFile(QFile::encodeName(caminho).constData(), nullptr,
                                                            XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
        xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
        if (!EhXs(raiz, "schema")) throw TNaoSegue{};
        const QByteArray alvo = Atributo(raiz, "targetNamespace").value_or(QByteArray());
        if (m_arquivos.isEmpty()) m.alvo = alvo;
        // A file without a namespace takes the one of the file including it.
        if (alvo.isEmpty() && !m_arquivos.isEmpty()) m_camaleoes.insert(doc.get());
        else if (alvo != m.alvo) throw TNaoSegue{};
        if (Atributo(raiz, "elementFormDefault") != QByteArray("qualified")) throw TNaoSegue{};
        m_arquivos.insert(caminho, doc.get());
        m_ordem.push_back(std::move(doc));
        for (xmlNode* c : FilhosXs(raiz)) {
            const QByteArray nome = Atributo(c, "name").value_or(QByteArray());
            if (EhXs(c, "include"))
                Ler(QFileInfo(caminho).dir().filePath(QFile::decodeName(*Atributo(c, "schemaLocation"))));
            else if (EhXs(c, "simpleType"))
                m_simples.insert(nome, c);
            else if (EhXs(c, "complexType"))
                m_complexos.insert(nome, c);
            else if (EhXs(c, "element"))
                m_elementos.insert(nome, c);
            else if (!EhXs(c, "import") && !EhXs(c, "attribute"))
                throw TNaoSegue{};  // redefine, group, attributeGroup, notation
        }
    }

    // Takes the patterns out, builds the walk's model and returns the copies
    // of the files for libxml2.
    QHash<QString, QByteArray> Montar() {
        for (const auto& doc : m_ordem) Examinar(xmlDocGetRootElement(doc.get()));
        for (xmlNode* st : m_todosSimples) {
            const auto c = Cadeia(st);
            if (!c.lisa) m_mantidos.unite(QSet<xmlNode*>(c.nos.begin(), c.nos.end()));
        }
        for (xmlNode* at : m_atributos) {
            if (Atributo(at, "ref")) throw TNaoSegue{};
            xmlNode* st = TipoSimplesDoAtributo(at);
            if (st && !AtributoConferido(at)) {
                const auto c = Cadeia(st);
                m_mantidos.unite(QSet<xmlNode*>(c.nos.begin(), c.nos.end()));
            }
        }
        for (xmlNode* st : m_todosSimples) Retirar(st);
        for (auto it = m_elementos.cbegin(); it != m_elementos.cend(); ++it) {
            const TModeloDoTexto::TParticula p = Declarar(m.raiz, it.value());
            m.texto.raiz[p.nome] = p.declaracao;
        }
        QHash<QString, QByteArray> copias;
        for (auto it = m_arquivos.cbegin(); it != m_arquivos.cend(); ++it) {
            xmlChar* texto = nullptr;
            int tamanho = 0;
            xmlDocDumpMemory(it.value(), &texto, &tamanho);
            copias.insert(it.key(), QByteArray(reinterpret_cast<const char*>(texto), tamanho));
            xmlFree(texto);
        }
        return copias;
    }

private:
    TNomeQ Resolver(xmlNode* n, const QByteArray& q) const {
        const int dp = q.indexOf(':');
        const QByteArray prefixo = dp < 0 ? QByteArray() : q.left(dp);
        xmlNs* ns = xmlSearchNs(n->doc, n, prefixo.isEmpty() ? nullptr : BAD_CAST prefixo.constData());
        if (!ns && !prefixo.isEmpty()) throw TNaoSegue{};
        QByteArray uri = ns ? QByteArray(reinterpret_cast<const char*>(ns->href)) : QByteArray();
        if (uri.isEmpty() && m_camaleoes.contains(n->doc)) uri = m.alvo;
        return {uri, q.mid(dp + 1)};
    }

    struct TCadeia {
        std::vector<xmlNode*> nos;   // the type, its base, the base's base... up to xs:string
        bool lisa = true;            // every step a restriction of a string that keeps its spaces
    };

    void Examinar(xmlNode* n) {
        for (xmlNode* c = n->children; c; c = c->next) {
            if (!EhXs(c)) continue;
            if (EhXs(c, "simpleType")) m_todosSimples.push_back(c);
            if (EhXs(c, "attribute")) m_atributos.push_back(c);
            if (EhXs(c, "list") || EhXs(c, "union") || EhXs(c, "any") || EhXs(c, "group") ||
                EhXs(c, "attributeGroup") || EhXs(c, "simpleContent") || EhXs(c, "complexContent") ||
                EhXs(c, "redefine"))
                throw TNaoSegue{};
            Examinar(c);
        }
    }

    TCadeia Cadeia(xmlNode* st) const {
        TCadeia c;
        for (xmlNode* n = st; n;) {
            if (std::find(c.nos.begin(), c.nos.end(), n) != c.nos.end()) throw TNaoSegue{};
            c.nos.push_back(n);
            const auto filhos = FilhosXs(n);
            if (filhos.size() != 1 || !EhXs(filhos[0], "restriction")) {
                c.lisa = false;
                break;
            }
            xmlNode* r = filhos[0];
            for (xmlNode* f : FilhosXs(r))
                if (EhXs(f, "whiteSpace") && Atributo(f, "value") != QByteArray("preserve")) c.lisa = false;
            n = nullptr;
            if (const auto base = Atributo(r, "base")) {
                const TNomeQ q = Resolver(r, *base);
                if (q.ns == kXs)
                    c.lisa = c.lisa && q.local == "string";
                else if (q.ns == m.alvo && m_simples.contains(q.local))
                    n = m_simples.value(q.local);
                else
                    c.lisa = false;
            } else {
                for (xmlNode* f : FilhosXs(r))
                    if (EhXs(f, "simpleType")) n = f;
                if (!n) c.lisa = false;
            }
        }
        return c;
    }

    bool NaoQualificado(xmlNode* at) const {
        xmlNode* raiz = xmlDocGetRootElement(at->doc);
        return Atributo(at, "form").value_or("unqualified") == "unqualified" &&
               Atributo(raiz, "attributeFormDefault").value_or("unqualified") == "unqualified";
    }

    // An attribute the walk checks: one of a complex type's own, unqualified,
    // with no value of the schema's to stand in for a missing one.
    bool AtributoConferido(xmlNode* at) const {
        return EhXs(at->parent, "complexType") && !Atributo(at, "default") && !Atributo(at, "fixed") &&
               NaoQualificado(at);
    }

    xmlNode* TipoSimplesDoAtributo(xmlNode* at) const {
        if (const auto tipo = Atributo(at, "type")) {
            const TNomeQ q = Resolver(at, *tipo);
            return q.ns == m.alvo ? m_simples.value(q.local) : nullptr;
        }
        for (xmlNode* f : FilhosXs(at))
            if (EhXs(f, "simpleType")) return f;
        return nullptr;
    }

    // The type's own patterns out of the copy, when no attribute the walk
    // does not check and no type that is not a plain string derives from it.
    void Retirar(xmlNode* st) {
        const auto filhos = FilhosXs(st);
        if (m_mantidos.contains(st) || filhos.size() != 1 || !EhXs(filhos[0], "restriction")) return;
        std::vector<xmlNode*> facetas;
        std::vector<std::string> padroes;
        for (xmlNode* f : FilhosXs(filhos[0])) {
            if (!EhXs(f, "pattern")) continue;
            const auto p = Traduzir(Atributo(f, "value").value_or(QByteArray()));
            if (!p) return;
            facetas.push_back(f);
            padroes.push_back(*p);
        }
        if (facetas.empty()) return;
        TCodigo c = Compilar(padroes);
        if (!c) return;
        for (xmlNode* f : facetas) {
            xmlUnlinkNode(f);
            xmlFreeNode(f);
        }
        m_retirados.insert(st, c.get());
        m.codigos.push_back(std::move(c));
        ++m.tiposSemPadroes;
    }

    int Simples(xmlNode* st) {
        if (m_indiceSimples.contains(st)) return m_indiceSimples.value(st);
        std::vector<pcre2_code*> passos;
        for (xmlNode* n : Cadeia(st).nos)
            if (pcre2_code* c = m_retirados.value(n)) passos.push_back(c);
        m.simples.push_back(std::move(passos));
        m.texto.simples.push_back(SimplesDoTexto(st));
        m_indiceSimples.insert(st, int(m.simples.size() - 1));
        return int(m.simples.size() - 1);
    }

    // A built-in type of XML Schema: no pattern of ours, its lexical rule.
    int Embutido(const QByteArray& local) {
        if (m_indiceEmbutidos.contains(local)) return m_indiceEmbutidos.value(local);
        m.simples.emplace_back();
        TModeloDoTexto::TSimples t;
        Base(t, local);
        m.texto.simples.push_back(std::move(t));
        m_indiceEmbutidos.insert(local, int(m.simples.size() - 1));
        return int(m.simples.size() - 1);
    }

    // Strings are taken as they stand; any other base by libxml2's own
    // lexical rule for it (after the spaces it would collapse, which the
    // check then refuses to judge).
    static void Base(TModeloDoTexto::TSimples& t, const QByteArray& local) {
        if (local == "string") return;
        t.texto = false;
        t.base64 = local == "base64Binary";
        t.id = local == "ID";
        if (local != "anyType" && local != "anySimpleType")
            t.embutido = xmlSchemaGetPredefinedType(BAD_CAST local.constData(), BAD_CAST kXs);
        if (!t.embutido) t.incerto = true;
    }

    static long Numero(const QByteArray& v, TModeloDoTexto::TSimples& t) {
        bool ok = false;
        const long n = v.toLong(&ok);
        if (!ok || n < 0) t.incerto = true;
        return n;
    }

    // The facets of every step of the type's chain, with the patterns the
    // walk took out of libxml2's copy or, for the steps it left there,
    // compiled the same way here.
    TModeloDoTexto::TSimples SimplesDoTexto(xmlNode* st) {
        TModeloDoTexto::TSimples t;
        const TCadeia c = Cadeia(st);
        for (xmlNode* n : c.nos) {
            const auto filhos = FilhosXs(n);
            if (filhos.size() != 1 || !EhXs(filhos[0], "restriction")) {
                t.incerto = true;
                return t;
            }
            t.passos.push_back(Passo(n, filhos[0], t));
        }
        const auto base = Atributo(FilhosXs(c.nos.back())[0], "base");
        const TNomeQ q = base ? Resolver(FilhosXs(c.nos.back())[0], *base) : TNomeQ{};
        if (q.ns != kXs) {
            t.incerto = true;
            return t;
        }
        Base(t, q.local);
        for (const TModeloDoTexto::TPasso& p : t.passos) {
            for (xmlSchemaFacet* f : p.limites)
                if (t.texto || !t.embutido || xmlSchemaCheckFacet(f, t.embutido, nullptr, nullptr) != 0) t.incerto = true;
            if (p.temEnumeracao && !t.texto) t.incerto = true;
            if (p.comprimento >= 0 || p.minimo >= 0 || p.maximo >= 0) t.comprimentos = true;
            if (t.comprimentos && !t.texto && !t.base64) t.incerto = true;
        }
        return t;
    }

    static int Limite(xmlNode* f) {
        static const std::pair<const char*, xmlSchemaTypeType> kLimites[] = {
            {"minInclusive", XML_SCHEMA_FACET_MININCLUSIVE}, {"maxInclusive", XML_SCHEMA_FACET_MAXINCLUSIVE},
            {"minExclusive", XML_SCHEMA_FACET_MINEXCLUSIVE}, {"maxExclusive", XML_SCHEMA_FACET_MAXEXCLUSIVE},
            {"totalDigits", XML_SCHEMA_FACET_TOTALDIGITS},   {"fractionDigits", XML_SCHEMA_FACET_FRACTIONDIGITS}};
        for (const auto& [nome, tipo] : kLimites)
            if (EhXs(f, nome)) return tipo;
        return -1;
    }

    TModeloDoTexto::TPasso Passo(xmlNode* n, xmlNode* restricao, TModeloDoTexto::TSimples& t) {
        TModeloDoTexto::TPasso passo;
        std::vector<std::string> padroes;
        for (xmlNode* f : FilhosXs(restricao)) {
            const QByteArray v = Atributo(f, "value").value_or(QByteArray());
            if (EhXs(f, "pattern")) {
                const auto p = Traduzir(v);
                if (p) padroes.push_back(*p);
                else t.incerto = true;
            } else if (EhXs(f, "enumeration")) {
                passo.temEnumeracao = true;
                passo.enumeracao.push_back(v.toStdString());
            } else if (EhXs(f, "length")) {
                passo.comprimento = Numero(v, t);
            } else if (EhXs(f, "minLength")) {
                passo.minimo = Numero(v, t);
            } else if (EhXs(f, "maxLength")) {
                passo.maximo = Numero(v, t);
            } else if (EhXs(f, "whiteSpace")) {
                if (v != "preserve") t.incerto = true;
            } else if (const int tipo = Limite(f); tipo >= 0) {
                m.texto.facetas.emplace_back(xmlSchemaNewFacet());
                xmlSchemaFacet* faceta = m.texto.facetas.back().get();
                faceta->type = xmlSchemaTypeType(tipo);
                faceta->value = xmlStrdup(BAD_CAST v.constData());
                passo.limites.push_back(faceta);
            } else if (!EhXs(f, "simpleType")) {
                t.incerto = true;
            }
        }
        passo.padrao = m_retirados.value(n);
        if (!passo.padrao && !padroes.empty()) {
            if (!m_proprios.contains(n)) {
                TCodigo codigo = Compilar(padroes);
                m_proprios.insert(n, codigo.get());
                if (codigo) m.codigos.push_back(std::move(codigo));
            }
            passo.padrao = m_proprios.value(n);
            if (!passo.padrao) t.incerto = true;
        }
        size_t jit = 0;
        passo.jit = passo.padrao && pcre2_pattern_info(passo.padrao, PCRE2_INFO_JITSIZE, &jit) == 0 && jit > 0;
        return passo;
    }

    int Complexo(xmlNode* ct) {
        if (m_indiceComplexos.contains(ct)) return m_indiceComplexos.value(ct);
        const int i = int(m.complexos.size());
        m.complexos.emplace_back();
        m.texto.complexos.emplace_back();
        m_indiceComplexos.insert(ct, i);
        TPadroesDoEsquema::TDados::TComplexo tipo;
        TModeloDoTexto::TComplexo texto;
        texto.incerto = Atributo(ct, "mixed").value_or("false") != "false" || Atributo(ct, "abstract");
        for (xmlNode* f : FilhosXs(ct)) {
            if (EhXs(f, "sequence") || EhXs(f, "choice") || EhXs(f, "all")) {
                texto.modelo = Particula(tipo, f);
                // A group that holds nothing makes the content empty, spaces
                // included: left to libxml2.
                if (EhXs(f, "all") || texto.modelo->itens.empty() || texto.modelo->maximo == 0) texto.incerto = true;
            } else if (EhXs(f, "attribute")) {
                if (AtributoConferido(f)) tipo.atributos[Chave(Atributo(f, "name").value_or(QByteArray()))] = TipoDoAtributo(f);
                texto.atributos.push_back(AtributoDoTexto(f, texto));
            } else if (EhXs(f, "anyAttribute")) {
                texto.incerto = true;
            } else {
                throw TNaoSegue{};
            }
        }
        m.complexos[size_t(i)] = std::move(tipo);
        m.texto.complexos[size_t(i)] = std::move(texto);
        return i;
    }

    // The attribute's simple type (a built-in one too), -1 when it has none.
    int TipoDoAtributo(xmlNode* at) {
        if (const auto tipo = Atributo(at, "type")) {
            const TNomeQ q = Resolver(at, *tipo);
            if (q.ns == kXs) return Embutido(q.local);
            xmlNode* st = q.ns == m.alvo ? m_simples.value(q.local) : nullptr;
            return st ? Simples(st) : -1;
        }
        xmlNode* st = TipoSimplesDoAtributo(at);
        return st ? Simples(st) : -1;
    }

    TModeloDoTexto::TAtributo AtributoDoTexto(xmlNode* at, TModeloDoTexto::TComplexo& tipo) {
        TModeloDoTexto::TAtributo a;
        a.nome = Chave(Atributo(at, "name").value_or(QByteArray()));
        const QByteArray uso = Atributo(at, "use").value_or("optional");
        a.obrigatorio = uso == "required";
        a.simples = TipoDoAtributo(at);
        if (a.simples < 0 || (uso != "required" && uso != "optional") || !NaoQualificado(at) || Atributo(at, "fixed"))
            tipo.incerto = true;
        return a;
    }

    // A particle of a content model, its elements declared for the walk too.
    TModeloDoTexto::TParticula Particula(TPadroesDoEsquema::TDados::TComplexo& tipo, xmlNode* f) {
        TModeloDoTexto::TParticula p;
        if (EhXs(f, "element")) {
            p = Declarar(tipo, f);
        } else if (EhXs(f, "sequence") || EhXs(f, "choice") || EhXs(f, "all")) {
            p.tipo = EhXs(f, "choice") ? TModeloDoTexto::TParticula::Escolha : TModeloDoTexto::TParticula::Sequencia;
            for (xmlNode* c : FilhosXs(f)) p.itens.push_back(Particula(tipo, c));
        } else {
            throw TNaoSegue{};
        }
        p.minimo = Ocorrencias(f, "minOccurs");
        p.maximo = Ocorrencias(f, "maxOccurs");
        Resumir(p);
        return p;
    }

    static int Ocorrencias(xmlNode* f, const char* nome) {
        const QByteArray v = Atributo(f, nome).value_or("1");
        if (v == "unbounded" && qstrcmp(nome, "maxOccurs") == 0) return -1;
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < 0) throw TNaoSegue{};
        return n;
    }

    // What can start the particle's body and whether the body can be empty.
    static void Resumir(TModeloDoTexto::TParticula& p) {
        using P = TModeloDoTexto::TParticula;
        if (p.tipo == P::Elemento) p.primeiros = {p.id};
        if (p.tipo != P::Sequencia && p.tipo != P::Escolha) return;
        const bool sequencia = p.tipo == P::Sequencia;
        bool aberto = true;   // a sequence: every item so far can be empty
        p.corpoVazio = sequencia;
        for (const P& i : p.itens) {
            const bool vazio = i.minimo == 0 || i.corpoVazio;
            if (!sequencia || aberto) p.primeiros.insert(p.primeiros.end(), i.primeiros.begin(), i.primeiros.end());
            aberto = aberto && vazio;
            p.corpoVazio = sequencia ? p.corpoVazio && vazio : p.corpoVazio || vazio;
        }
    }

    // The check's declaration of an element: its type, what the check does
    // not judge in it, and its identity constraint.
    int Declaracao(xmlNode* el, const TPadroesDoEsquema::TDados::TFilho& f) {
        if (m_indiceDeclaracoes.contains(el)) return m_indiceDeclaracoes.value(el);
        TModeloDoTexto::TDeclaracao d{f.complexo, f.simples};
        for (const char* a : {"fixed", "default", "nillable", "block"})
            if (Atributo(el, a)) d.incerto = true;
        // A local element of another form is not in the schema's namespace.
        if (Atributo(el, "form").value_or("qualified") != "qualified") d.incerto = true;
        for (xmlNode* c : FilhosXs(el)) {
            if (EhXs(c, "key") || EhXs(c, "keyref") || (EhXs(c, "unique") && !d.unico.empty()))
                d.incerto = true;
            else if (EhXs(c, "unique"))
                Unico(c, d);
        }
        m.texto.declaracoes.push_back(d);
        m_indiceDeclaracoes.insert(el, int(m.texto.declaracoes.size() - 1));
        return int(m.texto.declaracoes.size() - 1);
    }

    // Only the form "each child's attribute differs": selector ./* and one
    // field @name.
    void Unico(xmlNode* u, TModeloDoTexto::TDeclaracao& d) {
        std::vector<QByteArray> seletor, campos;
        for (xmlNode* c : FilhosXs(u))
            (EhXs(c, "selector") ? seletor : campos).push_back(Atributo(c, "xpath").value_or(QByteArray()));
        static const QRegularExpression nome(QStringLiteral("^@[A-Za-z_][A-Za-z0-9_.-]*$"));
        if (seletor.size() != 1 || (seletor[0] != "./*" && seletor[0] != "*") || campos.size() != 1 ||
            !nome.match(QString::fromLatin1(campos[0])).hasMatch())
            d.incerto = true;
        else
            d.unico = Chave(campos[0].mid(1));
    }

    // One element of a content model; two of the same name must have the
    // same type (as XSD itself demands), or the walk could not tell them.
    TModeloDoTexto::TParticula Declarar(TPadroesDoEsquema::TDados::TComplexo& tipo, xmlNode* el) {
        TModeloDoTexto::TParticula p;
        if (const auto ref = Atributo(el, "ref")) {
            const TNomeQ q = Resolver(el, *ref);
            if (q.ns != m.alvo) {
                tipo.alheios[(q.ns + '|' + q.local).toStdString()] = {};
                p.tipo = q.ns == kDs && q.local == "Signature" ? TModeloDoTexto::TParticula::Assinatura
                                                               : TModeloDoTexto::TParticula::Alheio;
                return p;
            }
            el = m_elementos.value(q.local);
            if (!el) throw TNaoSegue{};
        }
        if (Atributo(el, "substitutionGroup") || Atributo(el, "abstract")) throw TNaoSegue{};
        const QByteArray nome = Atributo(el, "name").value_or(QByteArray());
        const TPadroesDoEsquema::TDados::TFilho f = TipoDoElemento(el);
        const std::string_view chave = Chave(nome);
        const auto ja = tipo.proprios.find(chave);
        if (ja != tipo.proprios.end() && (ja->second.complexo != f.complexo || ja->second.simples != f.simples))
            throw TNaoSegue{};
        tipo.proprios[chave] = f;
        p.nome = chave;
        p.id = m.texto.Id(chave);
        p.declaracao = Declaracao(el, f);
        return p;
    }

    TPadroesDoEsquema::TDados::TFilho TipoDoElemento(xmlNode* el) {
        TPadroesDoEsquema::TDados::TFilho f;
        if (const auto tipo = Atributo(el, "type")) {
            const TNomeQ q = Resolver(el, *tipo);
            if (q.ns == kXs && q.local != "anyType") {   // built-in: no pattern of ours
                f.simples = Embutido(q.local);
                return f;
            }
            if (q.ns != m.alvo) throw TNaoSegue{};
            if (xmlNode* st = m_simples.value(q.local))
                f.simples = Simples(st);
            else if (xmlNode* ct = m_complexos.value(q.local))
                f.complexo = Complexo(ct);
            else
                throw TNaoSegue{};
            return f;
        }
        for (xmlNode* c : FilhosXs(el)) {
            if (EhXs(c, "simpleType")) f.simples = Simples(c);
            if (EhXs(c, "complexType")) f.complexo = Complexo(c);
        }
        if (f.simples < 0 && f.complexo < 0) throw TNaoSegue{};   // anyType: libxml2 alone
        return f;
    }

    std::string_view Chave(const QByteArray& nome) {
        m.nomes.push_back(nome.toStdString());
        return m.nomes.back();
    }

    TPadroesDoEsquema::TDados& m;
    QHash<QString, xmlDoc*> m_arquivos;
    QSet<xmlDoc*> m_camaleoes;
    std::vector<std::unique_ptr<xmlDoc, TLiberaDoc>> m_ordem;
    QHash<QByteArray, xmlNode*> m_simples, m_complexos, m_elementos;
    std::vector<xmlNode*> m_todosSimples, m_atributos;
    QSet<xmlNode*> m_mantidos;
    QHash<xmlNode*, pcre2_code*> m_retirados;
    QHash<xmlNode*, int> m_indiceSimples, m_indiceComplexos, m_indiceDeclaracoes;
    QHash<QByteArray, int> m_indiceEmbutidos;
    QHash<xmlNode*, pcre2_code*> m_proprios;   // patterns of the steps left in libxml2's copy
};
}  // namespace

// ------------------------------------------------------------- the walk
// The element's text: its one text node as it stands (what the program's
// notes hold), or its text and CDATA nodes joined; nothing when it holds an
// element or a reference, which libxml2 judges on its own.
static std::optional<std::string_view> Texto(xmlNode* filhos, std::string& juntos) {
    xmlNode* c = filhos;
    if (!c) return std::string_view();
    if (!c->next && c->type == XML_TEXT_NODE)
        return c->content ? std::string_view(reinterpret_cast<const char*>(c->content)) : std::string_view();
    for (; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content) juntos += reinterpret_cast<const char*>(c->content);
        } else if (c->type != XML_COMMENT_NODE && c->type != XML_PI_NODE) {
            return std::nullopt;
        }
    }
    return std::string_view(juntos);
}

bool TPadroesDoEsquema::TDados::Valor(xmlNode* filhos, int tipo, TPasseio& p) const {
    const auto& passos = simples[size_t(tipo)];
    if (passos.empty()) return true;
    std::string juntos;
    const auto valor = Texto(filhos, juntos);
    if (!valor) return false;
    for (pcre2_code* c : passos)
        if (pcre2_match(c, reinterpret_cast<PCRE2_SPTR>(valor->data()), valor->size(), 0, 0, p.md, nullptr) < 0)
            return false;
    return true;
}

bool TPadroesDoEsquema::TDados::Elemento(xmlNode* c, const TComplexo& pai, TPasseio& p) const {
    // Every element of a built note shares one namespace node: its text is
    // compared once.
    if (!c->ns || c->ns != p.nsAlvo) {
        const char* ns = c->ns ? reinterpret_cast<const char*>(c->ns->href) : "";
        if (alvo != ns) return pai.alheios.count(std::string(ns) + '|' + reinterpret_cast<const char*>(c->name)) > 0;
        p.nsAlvo = c->ns;
    }
    const auto f = pai.proprios.find(std::string_view(reinterpret_cast<const char*>(c->name)));
    if (f == pai.proprios.end()) return false;
    if (f->second.complexo < 0) return !c->properties && (f->second.simples < 0 || Valor(c->children, f->second.simples, p));
    const TComplexo& tipo = complexos[size_t(f->second.complexo)];
    // Qualified attributes (xsi:type among them) and undeclared ones are left
    // to the full schema.
    for (xmlAttr* a = c->properties; a; a = a->next) {
        const auto at = tipo.atributos.find(std::string_view(reinterpret_cast<const char*>(a->name)));
        if (a->ns || at == tipo.atributos.end() || (at->second >= 0 && !Valor(a->children, at->second, p)))
            return false;
    }
    return Conferir(c, tipo, p);
}

bool TPadroesDoEsquema::TDados::Conferir(xmlNode* el, const TComplexo& tipo, TPasseio& p) const {
    for (xmlNode* c = el->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && !Elemento(c, tipo, p)) return false;
    return true;
}

TPadroesDoEsquema::TPadroesDoEsquema(std::unique_ptr<TDados> dados) : d(std::move(dados)) {}
TPadroesDoEsquema::~TPadroesDoEsquema() = default;

std::unique_ptr<TPadroesDoEsquema> TPadroesDoEsquema::Carregar(const QString& arquivoXsd) {
    auto dados = std::make_unique<TDados>();
    const QString principal = QDir::cleanPath(QFileInfo(arquivoXsd).absoluteFilePath());
    QHash<QString, QByteArray> copias;
    try {
        TLeitor leitor(*dados);
        leitor.Ler(principal);
        copias = leitor.Montar();
    } catch (const TNaoSegue&) {
        return nullptr;
    }
    if (dados->tiposSemPadroes == 0) return nullptr;
    dados->texto.alvo = dados->alvo.toStdString();
    dados->texto.Numerar();
    dados->esquema = CompilarCopias(principal, copias);
    if (!dados->esquema) return nullptr;
    return std::unique_ptr<TPadroesDoEsquema>(new TPadroesDoEsquema(std::move(dados)));
}

xmlSchema* TPadroesDoEsquema::SemPadroes() const { return d->esquema; }
int TPadroesDoEsquema::TiposSemPadroes() const { return d->tiposSemPadroes; }

void TModeloDoTexto::TLiberaFaceta::operator()(xmlSchemaFacet* f) const { xmlSchemaFreeFacet(f); }

bool TPadroesDoEsquema::ValidoNoTexto(const QByteArray& xml, bool assinado) const {
    return d->texto.Valido(std::string_view(xml.constData(), size_t(xml.size())), assinado);
}

bool TPadroesDoEsquema::Confere(xmlDoc* doc) const {
    xmlNode* raiz = xmlDocGetRootElement(doc);
    if (!raiz) return false;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> md(pcre2_match_data_create(1, nullptr),
                                                                       pcre2_match_data_free);
    TDados::TPasseio p{md.get()};
    return d->Elemento(raiz, d->raiz, p);
}
