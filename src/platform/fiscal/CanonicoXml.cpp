#include "platform/fiscal/CanonicoXml.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <libxml/tree.h>

namespace CanonicoXml {
namespace {
const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

class TEscritor {
public:
    TEscritor(std::string& saida, xmlNode* paiNoDocumento) : m_s(saida), m_pai(paiNoDocumento) {}

    // False when the subtree holds something the direct path leaves to the
    // generic canonicalizer.
    bool Elemento(xmlNode* e, bool apice) {
        if (e->ns && e->ns->href && std::strcmp(C(e->ns->href), kDsig) == 0 && !apice &&
            std::strcmp(C(e->name), "Signature") == 0)
            return false;   // the enveloped transform would have to cut it out
        if (!apice && e->nsDef) return false;
        m_s += '<';
        Nome(e);
        if (apice && !Declaracoes(e)) return false;
        if (!Atributos(e)) return false;
        m_s += '>';
        for (xmlNode* c = e->children; c; c = c->next) {
            switch (c->type) {
                case XML_ELEMENT_NODE:
                    if (!Elemento(c, false)) return false;
                    break;
                case XML_TEXT_NODE:
                case XML_CDATA_SECTION_NODE:
                    Texto(c->content);
                    break;
                default:
                    return false;
            }
        }
        m_s += "</";
        Nome(e);
        m_s += '>';
        return true;
    }

private:
    void Nome(xmlNode* e) {
        if (e->ns && e->ns->prefix) {
            m_s += C(e->ns->prefix);
            m_s += ':';
        }
        m_s += C(e->name);
    }

    // The apex carries every namespace in scope (nearest declaration wins),
    // the default one first, then by prefix; xml:* attributes of ancestors
    // would be inherited too, which the direct path does not do.
    bool Declaracoes(xmlNode* e) {
        std::map<std::string, std::string> emEscopo;   // prefix ("" = default) -> uri
        bool saltou = false;
        auto acima = [&](xmlNode* n) {
            if (n->parent || saltou) return n->parent;
            saltou = true;   // a detached element takes the scope of where it will go
            return m_pai;
        };
        for (xmlNode* n = e; n && n->type == XML_ELEMENT_NODE; n = acima(n)) {
            if (n != e)
                for (xmlAttr* a = n->properties; a; a = a->next)
                    if (a->ns) return false;
            for (xmlNs* ns = n->nsDef; ns; ns = ns->next)
                if (!ns->prefix || std::strcmp(C(ns->prefix), "xml") != 0)
                    emEscopo.emplace(ns->prefix ? C(ns->prefix) : "", ns->href ? C(ns->href) : "");
        }
        for (const auto& [prefixo, uri] : emEscopo) {
            if (prefixo.empty() && uri.empty()) continue;   // xmlns="" at the apex says nothing
            m_s += prefixo.empty() ? " xmlns" : " xmlns:";
            m_s += prefixo;
            m_s += "=\"";
            Valor(reinterpret_cast<const xmlChar*>(uri.c_str()));
            m_s += '"';
        }
        return true;
    }

    bool Atributos(xmlNode* e) {
        m_atributos.clear();
        for (xmlAttr* a = e->properties; a; a = a->next) {
            if (a->ns) return false;
            m_atributos.push_back(a);
        }
        std::sort(m_atributos.begin(), m_atributos.end(),
                  [](xmlAttr* x, xmlAttr* y) { return std::strcmp(C(x->name), C(y->name)) < 0; });
        for (xmlAttr* a : m_atributos) {
            m_s += ' ';
            m_s += C(a->name);
            m_s += "=\"";
            for (xmlNode* v = a->children; v; v = v->next) {
                if (v->type != XML_TEXT_NODE) return false;
                Valor(v->content);
            }
            m_s += '"';
        }
        return true;
    }

    // Canonical escapes of text and of attribute values.
    static const char* TrocaDoTexto(char c) {
        switch (c) {
            case '&': return "&amp;";
            case '<': return "&lt;";
            case '>': return "&gt;";
            case '\r': return "&#xD;";
            default: return nullptr;
        }
    }
    static const char* TrocaDoValor(char c) {
        switch (c) {
            case '&': return "&amp;";
            case '<': return "&lt;";
            case '"': return "&quot;";
            case '\t': return "&#x9;";
            case '\n': return "&#xA;";
            case '\r': return "&#xD;";
            default: return nullptr;
        }
    }

    void Texto(const xmlChar* t) { Escapar<TrocaDoTexto>(t); }
    void Valor(const xmlChar* t) { Escapar<TrocaDoValor>(t); }

    // Copies runs without escapes whole (a template, so the table inlines).
    template <const char* (*Troca)(char)>
    void Escapar(const xmlChar* t) {
        if (!t) return;
        const char* p = C(t);
        const char* inicio = p;
        for (; *p; ++p) {
            const char* troca = Troca(*p);
            if (!troca) continue;
            m_s.append(inicio, p - inicio);
            m_s += troca;
            inicio = p + 1;
        }
        m_s.append(inicio, p - inicio);
    }

    // std::string appends inline; QByteArray's generic insert cost more than the
    // rest of the walk.
    std::string& m_s;
    xmlNode* m_pai;
    std::vector<xmlAttr*> m_atributos;
};
}  // namespace

std::optional<QByteArray> DoElemento(xmlNode* elemento, xmlNode* paiNoDocumento) {
    if (!elemento || elemento->type != XML_ELEMENT_NODE) return std::nullopt;
    std::string saida;
    saida.reserve(64 * 1024);
    TEscritor w(saida, paiNoDocumento);
    if (!w.Elemento(elemento, true)) return std::nullopt;
    return QByteArray(saida.data(), static_cast<qsizetype>(saida.size()));
}
}  // namespace CanonicoXml
