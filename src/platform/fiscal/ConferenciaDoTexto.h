#pragma once
// An official schema compiled for a check of our own over a document's text,
// as the program writes its notes: no tree, no libxml2 validator. It only
// ever answers "valid" or "not sure"; whatever it does not know soundly (a
// construct of XML or of the schema it does not follow, a value it cannot
// judge the way libxml2 would) is "not sure", and the caller then asks
// libxml2, whose verdict and messages stand. The model is built by the
// reading of the schema in PadroesDoEsquema.cpp, sharing its types and its
// pcre2 patterns.
#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <memory>

typedef struct _xmlSchemaType xmlSchemaType;
typedef struct _xmlSchemaFacet xmlSchemaFacet;

struct TModeloDoTexto {
    // One restriction step of a simple type, from the type up to its base.
    struct TPasso {
        pcre2_code* padrao = nullptr;   // the value must match it (one of the step's patterns)
        bool jit = false;               // compiled by pcre2's JIT
        bool temEnumeracao = false;
        std::vector<std::string> enumeracao;
        long comprimento = -1, minimo = -1, maximo = -1;
        std::vector<xmlSchemaFacet*> limites;   // bounds and digits of a non-string base, judged by libxml2
    };
    struct TSimples {
        bool incerto = false;   // some facet or base the check does not judge
        bool texto = true;      // derived from xs:string (spaces kept as they are)
        bool base64 = false;    // lengths count octets
        bool id = false;        // values unique in the document
        bool comprimentos = false;   // some step bounds the length
        xmlSchemaType* embutido = nullptr;   // the built-in base's lexical rule, when not a string
        std::vector<TPasso> passos;
    };
    struct TParticula {
        enum ETipo { Elemento, Sequencia, Escolha, Assinatura, Alheio } tipo = Elemento;
        int minimo = 1, maximo = 1;   // maximo -1: unbounded
        std::string_view nome;        // Elemento
        int id = -1;                  // Elemento: the name's number
        int declaracao = -1;          // Elemento
        std::vector<TParticula> itens;
        std::vector<int> primeiros;   // numbers of the names that can start the particle's body
        bool corpoVazio = false;                  // the body can match nothing
    };
    struct TDeclaracao {
        int complexo = -1, simples = -1;
        bool incerto = false;
        std::string_view unico;   // attribute whose values must differ among the children
    };
    struct TAtributo {
        std::string_view nome;
        int simples = -1;
        bool obrigatorio = false;
    };
    struct TComplexo {
        bool incerto = false;
        std::optional<TParticula> modelo;   // none: empty content
        std::vector<TAtributo> atributos;
    };

    struct TLiberaFaceta {
        void operator()(xmlSchemaFacet* f) const;
    };
    std::vector<std::unique_ptr<xmlSchemaFacet, TLiberaFaceta>> facetas;   // owner of the steps' limites

    std::string alvo;
    std::vector<TSimples> simples;   // same indices as the walk's simple types
    std::vector<TComplexo> complexos;   // same indices as the walk's complex types
    std::vector<TDeclaracao> declaracoes;
    std::unordered_map<std::string_view, int> raiz;   // global elements: their declarations
    // Every element name of the model numbered, so the check compares numbers.
    std::unordered_map<std::string_view, int> ids;
    int Id(std::string_view nome) { return ids.emplace(nome, int(ids.size())).first->second; }
    // The same numbers in an open-addressing table, made once the model is
    // complete: looked up at every element of a note, so a name is compared
    // as its length and two words (its first and last eight bytes), and only
    // a name longer than sixteen bytes is compared byte by byte.
    struct TNomeNumerado {
        std::string_view nome;
        uint64_t inicio = 0, fim = 0;
        int id = -1;
    };
    std::vector<TNomeNumerado> tabela;
    void Numerar();
    int IdConhecido(std::string_view nome) const;

    // True only when the text is well-formed XML and valid against the
    // schema; false says "ask libxml2". A missing Signature of the other
    // namespace at the end of its parent is not an error when `assinado` is
    // false.
    bool Valido(std::string_view xml, bool assinado) const;
};
