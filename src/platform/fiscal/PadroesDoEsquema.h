#pragma once
// The pattern facets of an official schema, checked outside libxml2: its own
// regular expressions were a third of the time of every note's check. The XSD
// and the files it includes in its namespace are read into memory once; the
// xs:pattern facets of the simple types that only elements use are taken out
// of the copy libxml2 compiles and kept per type, compiled with pcre2
// (anchored at both ends, JIT). Each element of such a type has its value
// matched against them while the document is walked along the schema's own
// declarations. A schema holding anything the walk cannot tie soundly to its
// types (groups, derived complex types, wildcards, lists, unions, elements
// without a type) is not handled here: it keeps every facet in libxml2.
#include <QString>

#include <memory>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlSchema xmlSchema;

class TPadroesDoEsquema {
public:
    // Null when the schema cannot be split this way (or cannot be read: the
    // full schema's own loading then says why).
    static std::unique_ptr<TPadroesDoEsquema> Carregar(const QString& arquivoXsd);
    ~TPadroesDoEsquema();

    // The schema without the facets checked here, compiled once by libxml2.
    xmlSchema* SemPadroes() const;
    // True when the walk recognised every element of the document and every
    // value of a type whose patterns were taken out matches them. False says
    // only "ask the full schema": it carries no message of its own.
    bool Confere(xmlDoc* doc) const;
    // True when the document's UTF-8 text is well-formed and valid by the
    // schema's check of our own (ConferenciaDoTexto.h); false says only "ask
    // libxml2".
    bool ValidoNoTexto(const QByteArray& xml, bool assinado) const;
    // How many simple types had their patterns taken out of libxml2's copy.
    int TiposSemPadroes() const;

    struct TDados;

private:
    explicit TPadroesDoEsquema(std::unique_ptr<TDados> d);
    std::unique_ptr<TDados> d;
};
