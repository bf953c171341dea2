/*
 * Backs the simulated authority with checks that go straight to libxml2 and OpenSSL. Validation
 * fetches a compiled schema from a cache behind a mutex and gathers libxml2's messages into a
 * list, while the other two functions read the document tree they are given and build a string
 * from it. The three do not depend on each other, and the schema cache is the state that outlives
 * a call.
 */
#include "ConferenciaSefazSimulada.h"

#include "platform/fiscal/Xml.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {
// Takes the schema parser's errors and warnings in place of libxml2's default output; a schema
// that fails to load shows as the null pointer Esquema returns.
void Calado(void*, const char*, ...) {}

void Coletar(void* dados, xmlErrorPtr e) {
    static_cast<QStringList*>(dados)->append(QString::fromUtf8(e->message ? e->message : "").trimmed());
}

// Compiled once per file for the whole run, as the authority keeps its schemas.
xmlSchemaPtr Esquema(const QString& arquivo) {
    // The lock is held while compiling too, so two threads asking for the same file do not both
    // parse it. The cache keeps ownership: callers must not free the schema.
    static QMutex trava;
    static QHash<QString, xmlSchemaPtr> compilados;
    QMutexLocker l(&trava);
    if (xmlSchemaPtr s = compilados.value(arquivo)) return s;
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(QFile::encodeName(arquivo).constData());
    xmlSchemaSetParserErrors(p, Calado, Calado, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    // A failed parse is not cached, so the next call tries the file again.
    if (s) compilados.insert(arquivo, s);
    return s;
}
}  // namespace

namespace ConferenciaSefazSimulada {

QStringList ValidarNoEsquemaOficial(xmlDoc* doc, const QString& arquivoXsd) {
    xmlSchemaPtr esquema = Esquema(arquivoXsd);
    if (!esquema) return {QStringLiteral("schema ilegivel: ") + arquivoXsd};
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
    QStringList erros;
    xmlSchemaSetValidStructuredErrors(v, Coletar, &erros);
    const int r = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    // An empty list means valid to the caller, so a failure that came without a message still
    // needs an entry.
    if (r != 0 && erros.isEmpty()) erros << QStringLiteral("documento recusado pelo schema (%1)").arg(r);
    return erros;
}

QString ChaveDosCampos(xmlNode* inf) {
    xmlNode* ide = FilhoXml(inf, "ide");
    xmlNode* emitente = FilhoXml(inf, "emit");
    QString documento = TextoDe(emitente, "CNPJ").trimmed();
    if (documento.isEmpty()) documento = TextoDe(emitente, "CPF").trimmed();
    // dhEmi: AAAA-MM-DDThh:mm:ss-03:00, of which the key keeps AAMM.
    const QString dhEmi = TextoDe(ide, "dhEmi").trimmed();
    // With dhEmi 2025-03-10T..., mid(2, 2) gives 25 and mid(5, 2) gives 03. Serie 1 becomes 001
    // and nNF 123 becomes 000000123. The widths add up as 2+4+14+2+3+9+1+8+1 = 44. Padding does
    // not cut longer values.
    return TextoDe(ide, "cUF").trimmed() + dhEmi.mid(2, 2) + dhEmi.mid(5, 2) + documento.rightJustified(14, '0') +
           TextoDe(ide, "mod").trimmed() + TextoDe(ide, "serie").trimmed().rightJustified(3, '0') +
           TextoDe(ide, "nNF").trimmed().rightJustified(9, '0') + TextoDe(ide, "tpEmis").trimmed() +
           TextoDe(ide, "cNF").trimmed().rightJustified(8, '0') + TextoDe(ide, "cDV").trimmed();
}

QString CnpjDoCertificado(xmlNode* no) {
    const QByteArray der = QByteArray::fromBase64(TextoDe(BuscarXml(no, "Signature"), "X509Certificate").toLatin1());
    if (der.isEmpty()) return {};
    // d2i_X509 moves the pointer it is given, hence a separate variable.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x = d2i_X509(nullptr, &p, der.size());
    if (!x) return {};
    QString cnpj;
    auto* nomes = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr));
    ASN1_OBJECT* campo = OBJ_txt2obj("2.16.76.1.3.3", 1);
    for (int i = 0; nomes && i < sk_GENERAL_NAME_num(nomes); ++i) {
        const GENERAL_NAME* g = sk_GENERAL_NAME_value(nomes, i);
        if (g->type != GEN_OTHERNAME || OBJ_cmp(g->d.otherName->type_id, campo) != 0) continue;
        const ASN1_TYPE* v = g->d.otherName->value;
        // These three types do not keep a string in the ASN1_TYPE union, so reading asn1_string
        // from them would be invalid.
        if (v && v->type != V_ASN1_NULL && v->type != V_ASN1_OBJECT && v->type != V_ASN1_BOOLEAN)
            cnpj = QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(v->value.asn1_string)),
                                       ASN1_STRING_length(v->value.asn1_string))
                       .trimmed();
    }
    ASN1_OBJECT_free(campo);
    GENERAL_NAMES_free(nomes);
    X509_free(x);
    return cnpj;
}
}  // namespace ConferenciaSefazSimulada
