// The signer's own canonical text against libxml2's generic canonicalizer,
// on the shapes a fiscal document can take; and the shapes it leaves to the
// generic way.
#include "platform/fiscal/CanonicoXml.h"
#include "platform/fiscal/Xml.h"

#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/tree.h>

namespace {
xmlNode* ComId(xmlNode* no) {
    for (xmlNode* c = no; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (xmlHasProp(c, BAD_CAST "Id")) return c;
        if (xmlNode* f = ComId(c->children)) return f;
    }
    return nullptr;
}

bool Dentro(xmlNode* no, xmlNode* apice) {
    for (; no; no = no->parent)
        if (no == apice) return true;
    return false;
}

int Visivel(void* apice, xmlNode* no, xmlNode* pai) {
    // Namespace and attribute nodes are judged by the element holding them.
    xmlNode* dono = (no->type == XML_NAMESPACE_DECL || no->type == XML_ATTRIBUTE_NODE) ? pai : no;
    return Dentro(dono, static_cast<xmlNode*>(apice)) ? 1 : 0;
}

QByteArray Generico(xmlDoc* doc, xmlNode* apice) {
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    xmlC14NExecute(doc, Visivel, apice, XML_C14N_1_0, nullptr, 0, out);
    QByteArray r(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                 static_cast<qsizetype>(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return r;
}
}  // namespace

TEST(CanonicoXml, IgualAoCanonicalizadorGenerico) {
    const char* casos[] = {
        // the note's shape: default namespace on the root, the Id element below
        R"(<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe versao="4.00" Id="NFe1"><ide><cUF>35</cUF></ide><vazio/></infNFe></NFe>)",
        // attributes out of order, escapes in text and in values, line breaks and tabs
        "<r xmlns=\"urn:a\"><e zeta=\"1\" Id=\"x\" alfa=\"a&amp;b&lt;c&quot;d&#9;e&#10;f&#13;\">A &amp; B &lt; C &gt; D&#13;\nE \"aspas\" 'apos'<f b=\"2\" a=\"1\">ç ã €</f></e></r>",
        // prefixed namespaces in scope from the ancestors, nearest wins
        R"(<a:r xmlns:a="urn:a" xmlns:b="urn:b" xmlns="urn:d"><s xmlns="urn:e" xmlns:b="urn:b2"><t Id="x"><u>1</u></t></s></a:r>)",
        // CDATA becomes escaped text, blank text stays
        R"(<r><e Id="x">  <![CDATA[a<b&c]]>  <f>  </f></e></r>)",
        // the element is the root itself
        R"(<evento xmlns="http://www.portalfiscal.inf.br/nfe" versao="1.00" Id="ID1101"><x>1</x></evento>)",
    };
    for (const char* xml : casos) {
        TDocXml doc = LerXmlSeguro(QByteArray(xml));
        xmlNode* apice = ComId(RaizXml(doc.get()));
        ASSERT_NE(apice, nullptr) << xml;
        const std::optional<QByteArray> direto = CanonicoXml::DoElemento(apice);
        ASSERT_TRUE(direto.has_value()) << xml;
        EXPECT_EQ(direto->toStdString(), Generico(doc.get(), apice).toStdString()) << xml;
    }
}

TEST(CanonicoXml, DeixaAoGenericoOQueNaoCobre) {
    const char* casos[] = {
        R"(<r><e Id="x"><!-- nota --><f/></e></r>)",
        R"(<r><e Id="x"><?pi algo?></e></r>)",
        R"(<r xmlns:p="urn:p"><e Id="x" p:a="1"/></r>)",
        R"(<r xml:lang="pt"><e Id="x"/></r>)",
        R"(<r><e Id="x"><f xmlns="urn:f"/></e></r>)",
        R"(<r><e Id="x"><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"/></e></r>)",
    };
    for (const char* xml : casos) {
        TDocXml doc = LerXmlSeguro(QByteArray(xml));
        EXPECT_FALSE(CanonicoXml::DoElemento(ComId(RaizXml(doc.get()))).has_value()) << xml;
    }
}
