#pragma once
// Canonical XML 1.0 (inclusive, without comments) of one element and what is
// under it, written straight from the tree. The signer digests this text; going
// through the generic canonicalizer (an XPath node set of the whole document,
// tested node by node) cost several times the RSA signature itself.
//
// The direct path covers what the fiscal layouts produce: elements, text,
// attributes without a namespace, namespace declarations on the element and
// its ancestors. Anything else (comments, processing instructions, entity
// references, namespaced attributes, declarations further down, a Signature
// inside) gives nullopt and the caller takes the generic way.
#include <QByteArray>
#include <optional>

typedef struct _xmlNode xmlNode;

namespace CanonicoXml {
// `paiNoDocumento`: for an element not yet in the tree, the node it will go
// under; the namespaces in scope there count as if it were already in place.
std::optional<QByteArray> DoElemento(xmlNode* elemento, xmlNode* paiNoDocumento = nullptr);
}
