/*
 * Judges whether a note's XML was signed by the issuer it names, answering with an empty string
 * when it holds and with a Portuguese sentence when it is refused. Provar runs the steps from
 * cheap to costly and stops at the first refusal: document shape, access key, unique Ids,
 * signature, the certificate's owner, its chain, then the protocol if there is one. The Id check
 * must come before the signature checks, because it also registers the Ids by which xmlsec finds
 * the signed element. The trusted roots are loaded anew for each chain, so the only state kept
 * between calls is the libraries' own.
 */
#include "platform/fiscal/ProvaDoEmitente.h"

#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <vector>
#include <mutex>
#include <libxml/tree.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace ProvaDoEmitente {
namespace {
const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";

// Runs once per process even when several threads check notes together. The order counts: the
// xmlsec core first, then the crypto library, then xmlsec's binding to it.
void IniciarXmlSec() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        xmlSecInit();
        xmlSecCryptoAppInit(nullptr);
        xmlSecCryptoInit();
    });
}

// Lets a unique_ptr own a certificate; raw pointers taken from one are borrowed and last only
// while the owning vector does.
struct TLiberaX509 {
    void operator()(X509* x) const { X509_free(x); }
};
using TX509 = std::unique_ptr<X509, TLiberaX509>;

// The text of an ASN.1 value in one of four string types. A null pointer or another type gives an
// empty string, which callers take as "no value".
QString TextoAsn1(const ASN1_TYPE* t) {
    if (!t) return {};
    const ASN1_STRING* s = nullptr;
    switch (t->type) {
    case V_ASN1_OCTET_STRING: s = t->value.octet_string; break;
    case V_ASN1_UTF8STRING: s = t->value.utf8string; break;
    case V_ASN1_PRINTABLESTRING: s = t->value.printablestring; break;
    case V_ASN1_IA5STRING: s = t->value.ia5string; break;
    default: return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
}

// Brings a document number to one form for comparison: "12.345.678/0001-95" becomes
// "12345678000195". Letters are kept in upper case, so a number that holds letters keeps its full
// length.
QString LetrasEDigitos(const QString& s) {
    QString r;
    for (QChar c : s.toUpper())
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) r += c;
    return r;
}

// Every node of the tree, the document's own children included.
void Percorrer(xmlNode* no, const std::function<void(xmlNode*)>& f) {
    // Takes the siblings after the given node too, not just what lies below it. Only elements are
    // descended into, so an entity reference is reported but its content is not followed.
    for (xmlNode* c = no; c; c = c->next) {
        f(c);
        if (c->type == XML_ELEMENT_NODE) Percorrer(c->children, f);
    }
}

// Compares the local name alone; the namespace plays no part, so a same-named element of another
// namespace also matches.
bool Nome(xmlNode* n, const char* nome) {
    return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nome);
}

// Looks only at direct children in the XML signature namespace. Returns the first match while
// counting them all, so a caller can insist on exactly one. A null parent gives null and a count
// of 0, which lets calls be nested.
xmlNode* FilhoDsig(xmlNode* pai, const char* nome, int* quantos = nullptr) {
    xmlNode* achado = nullptr;
    int n = 0;
    for (xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
        if (Nome(c, nome) && c->ns && xmlStrEqual(c->ns->href, BAD_CAST kDsig)) {
            if (!achado) achado = c;
            ++n;
        }
    if (quantos) *quantos = n;
    return achado;
}

// A missing attribute and an empty one both come back empty. xmlGetProp hands over a copy, which
// is freed here.
QByteArray Atributo(xmlNode* n, const char* nome) {
    xmlChar* v = xmlGetProp(n, BAD_CAST nome);
    const QByteArray r = v ? QByteArray(reinterpret_cast<const char*>(v)) : QByteArray();
    xmlFree(v);
    return r;
}

// The certificates a signature carries, the signer's first.
std::vector<TX509> CertificadosDaAssinatura(xmlNode* sig) {
    std::vector<TX509> r;
    xmlNode* dados = FilhoDsig(FilhoDsig(sig, "KeyInfo"), "X509Data");
    for (xmlNode* c = dados ? dados->children : nullptr; c; c = c->next) {
        if (!Nome(c, "X509Certificate")) continue;
        // Qt's default decoding skips characters outside the base64 alphabet, so line breaks
        // inside the certificate's text do no harm.
        const QByteArray der = QByteArray::fromBase64(TextoXml(c).toLatin1());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        if (X509* x = d2i_X509(nullptr, &p, der.size())) r.emplace_back(x);
    }
    return r;
}

void LerPasta(const QString& pasta, X509_STORE* loja) {
    // An empty path would make QDir mean the current directory, and whatever certificates lie
    // there would become trusted.
    if (pasta.isEmpty()) return;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name)) {
        QFile f(QDir(pasta).filePath(nome));
        // Files above 1 MiB, or that cannot be opened, are passed over without stopping the rest
        // of the folder.
        if (f.size() > 1024 * 1024 || !f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        BIO* b = BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size()));
        int lidos = 0;
        // A PEM file may hold several certificates one after another; the loop ends when no
        // further one can be read.
        while (X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr)) {
            X509_STORE_add_cert(loja, x);
            // The store keeps a reference of its own, so the one from the read is released here.
            X509_free(x);
            ++lidos;
        }
        BIO_free(b);
        // Without a single PEM certificate the same bytes are tried as one DER certificate.
        if (lidos == 0) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
            if (X509* x = d2i_X509(nullptr, &p, bytes.size())) {
                X509_STORE_add_cert(loja, x);
                X509_free(x);
            }
        }
    }
}

// The certification authorities of the company's own certificate file.
void LerPfx(const QByteArray& pfx, const QString& senha, X509_STORE* loja) {
    if (pfx.isEmpty()) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pfx.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, pfx.size());
    if (!p12) return;
    EVP_PKEY* chave = nullptr;
    X509* proprio = nullptr;
    STACK_OF(X509)* cas = nullptr;
    const QByteArray s = senha.toUtf8();
    // Only the accompanying authorities enter the store; the company's own certificate and key are
    // parsed but not trusted as a root. A wrong password adds nothing.
    if (PKCS12_parse(p12, s.constData(), &chave, &proprio, &cas) == 1)
        for (int i = 0; cas && i < sk_X509_num(cas); ++i) X509_STORE_add_cert(loja, sk_X509_value(cas, i));
    EVP_PKEY_free(chave);
    X509_free(proprio);
    sk_X509_pop_free(cas, X509_free);
    PKCS12_free(p12);
}

// The signer's certificate chained to a trusted root, valid at `quando`.
QString Cadeia(const std::vector<TX509>& certs, const QDateTime& quando, const TRaizesConfiaveis& raizes) {
    // Returns an empty string when the chain holds, else a lower-case fragment for Recusa to
    // finish. The list must not be empty, since its first certificate is the one verified.
    X509_STORE* loja = X509_STORE_new();
    LerPfx(raizes.pfx, raizes.senha, loja);
    LerPasta(raizes.pasta, loja);
    STACK_OF(X509)* intermediarios = sk_X509_new_null();
    // The other certificates from the signature only help to build the path; being listed there
    // does not make them trusted.
    for (size_t i = 1; i < certs.size(); ++i) sk_X509_push(intermediarios, certs[i].get());
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, loja, certs.front().get(), intermediarios);
    X509_VERIFY_PARAM* p = X509_STORE_CTX_get0_param(ctx);
    // An authority the installation lists is trusted as it stands, root or not.
    X509_VERIFY_PARAM_set_flags(p, X509_V_FLAG_PARTIAL_CHAIN);
    // Validity is judged at the given moment, not today: a note signed while its certificate was
    // valid still passes after that certificate expires.
    X509_VERIFY_PARAM_set_time(p, static_cast<time_t>(quando.toSecsSinceEpoch()));
    const bool ok = X509_verify_cert(ctx) == 1;
    const int motivo = X509_STORE_CTX_get_error(ctx);
    X509_STORE_CTX_free(ctx);
    // Frees the stack alone, because the certificates in it still belong to `certs`.
    sk_X509_free(intermediarios);
    X509_STORE_free(loja);
    if (ok) return {};
    if (motivo == X509_V_ERR_CERT_NOT_YET_VALID || motivo == X509_V_ERR_CERT_HAS_EXPIRED)
        return QString::fromUtf8("o certificado que assinou não era válido na data de emissão da nota");
    return QString::fromUtf8("o certificado que assinou não vem de uma autoridade certificadora em que esta instalação confia "
                             "(a cadeia do certificado da empresa ou a pasta Certificados/Raizes)");
}

// The enveloped signature `sig` over the element with Id `id`, with the key of
// `cert` and no other: one reference, to that element, within the document.
bool AssinaturaConfere(xmlDoc* doc, xmlNode* sig, const QByteArray& id, X509* cert, QByteArray* digest) {
    IniciarXmlSec();
    xmlNode* info = FilhoDsig(sig, "SignedInfo");
    int referencias = 0;
    xmlNode* ref = FilhoDsig(info, "Reference", &referencias);
    // For an Id of "NFe" plus the key, the URI must read "#NFe" plus that key. A missing reference
    // or URI fails the same comparison.
    if (referencias != 1 || Atributo(ref, "URI") != "#" + id) return false;
    // Handed out before the signature is verified, so it means something only when the function
    // returns true.
    if (digest) *digest = TextoXml(FilhoDsig(ref, "DigestValue")).trimmed().toLatin1();
    EVP_PKEY* publica = X509_get_pubkey(cert);
    // Adopting passes the public key's ownership to the xmlsec data on success; on failure it
    // stays with this function.
    xmlSecKeyDataPtr dados = publica ? xmlSecOpenSSLEvpKeyAdopt(publica) : nullptr;
    xmlSecKeyPtr chave = dados ? xmlSecKeyCreate() : nullptr;
    if (!chave || xmlSecKeySetValue(chave, dados) < 0) {
        // Frees whichever object owns the public key at the point of failure, never both, which
        // would release it twice.
        if (dados) xmlSecKeyDataDestroy(dados);
        else EVP_PKEY_free(publica);
        if (chave) xmlSecKeyDestroy(chave);
        return false;
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    // The context now owns the key and destroys it with itself. With the key set here, any key
    // named in the signature's KeyInfo is not used.
    ctx->signKey = chave;
    ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    const int r = xmlSecDSigCtxVerify(ctx, sig);
    // Both tests are needed: a return value of 0 says the processing ran to its end, and only the
    // status says whether the signature matched.
    const bool ok = r >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(ctx);
    (void)doc;
    return ok;
}

// Registers the Id attributes so "#..." resolves; false when two elements
// share one (the reference would name either).
bool IdsUnicos(xmlDoc* doc) {
    bool unicos = true;
    Percorrer(xmlDocGetRootElement(doc), [&](xmlNode* n) {
        if (n->type != XML_ELEMENT_NODE) return;
        // Three spellings are registered, since without a DTD the parser does not know which
        // attributes are Ids.
        for (const char* nome : {"Id", "ID", "id"})
            if (xmlAttr* a = xmlHasProp(n, BAD_CAST nome)) {
                xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
                if (v && xmlGetID(doc, v)) {
                    // Finding this very attribute already registered is no clash, so a second pass
                    // over the same document gives the same answer.
                    if (xmlGetID(doc, v) != a) unicos = false;
                } else if (v) {
                    xmlAddID(nullptr, doc, v, a);
                }
                xmlFree(v);
            }
    });
    return unicos;
}

// The reason as the sentence the user reads.
QString Recusa(const QString& motivo) {
    return motivo.left(1).toUpper() + motivo.mid(1) + QLatin1Char('.');
}

QDateTime DataHora(const QString& texto) { return QDateTime::fromString(texto.trimmed(), Qt::ISODate); }
}  // namespace

// Tries the certificate's alternative names first, and a CNPJ wins over a CPF when both are there.
// The result has letters and digits only, and is empty when no number is found.
QString DocumentoDoCertificado(X509* x) {
    auto* nomes = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr));
    QString cnpj, cpf;
    for (int i = 0; nomes && i < sk_GENERAL_NAME_num(nomes); ++i) {
        const GENERAL_NAME* g = sk_GENERAL_NAME_value(nomes, i);
        if (g->type != GEN_OTHERNAME) continue;
        char oid[64];
        // The last argument asks for the dotted number instead of a name, which the comparisons
        // below rely on.
        OBJ_obj2txt(oid, sizeof oid, g->d.otherName->type_id, 1);
        const QString valor = TextoAsn1(g->d.otherName->value);
        if (qstrcmp(oid, "2.16.76.1.3.3") == 0) cnpj = valor;
        // A person: birth date in the first 8 characters, then the 11 digits.
        if (qstrcmp(oid, "2.16.76.1.3.1") == 0 && valor.size() >= 19) cpf = valor.mid(8, 11);
    }
    GENERAL_NAMES_free(nomes);
    QString r = LetrasEDigitos(!cnpj.isEmpty() ? cnpj : cpf);
    if (r.isEmpty()) {
        // Zeroed so that a subject without a common name reads as an empty string.
        char cn[512] = {0};
        X509_NAME_get_text_by_NID(X509_get_subject_name(x), NID_commonName, cn, sizeof cn);
        const QString nome = QString::fromUtf8(cn);
        // The number follows the last colon: "EMPRESA:12345678000195" gives "12345678000195".
        if (nome.contains(':')) r = LetrasEDigitos(nome.section(':', -1));
    }
    return r;
}

namespace {
// The note's infNFe and protNFe when the document is one note and nothing
// beside it that a reader could take for the note; else the refusal.
QString UmaNota(xmlDoc* doc, xmlNode** infSaida, xmlNode** protSaida) {
    int notas = 0, infs = 0, protocolos = 0, outros = 0;
    xmlNode* inf = nullptr;
    xmlNode* prot = nullptr;
    // Starts at the document's children, not its root, so a comment or instruction placed before
    // or after the root is counted too.
    Percorrer(doc->children, [&](xmlNode* n) {
        if (n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE || n->type == XML_ENTITY_REF_NODE ||
            n->type == XML_XINCLUDE_START)
            ++outros;
        if (Nome(n, "NFe")) ++notas;
        // Keeps the first one found while the count goes on, so a repeat is noticed below.
        if (Nome(n, "infNFe")) inf = ++infs == 1 ? n : inf;
        if (Nome(n, "protNFe")) prot = ++protocolos == 1 ? n : prot;
    });
    if (outros)
        return Recusa(QString::fromUtf8("o arquivo traz comentários ou instruções fora do que uma nota fiscal tem"));
    if (notas != 1 || infs != 1 || protocolos > 1)
        return Recusa(QString::fromUtf8("o arquivo traz mais de uma nota (ou de um protocolo); importe uma nota por arquivo"));
    if (!Nome(inf->parent, "NFe")) return Recusa(QString::fromUtf8("o arquivo não tem a forma de uma NF-e"));
    // Either output may be null, for a caller that only wants the shape judged.
    if (infSaida) *infSaida = inf;
    if (protSaida) *protSaida = prot;
    return {};
}
}  // namespace

QString FormaDeUmaNota(xmlDoc* doc) { return UmaNota(doc, nullptr, nullptr); }

QString Provar(xmlDoc* doc, const QString& documentoEmitente, const QDateTime& dhEmi, const TRaizesConfiaveis& raizes) {
    xmlNode* inf = nullptr;
    xmlNode* prot = nullptr;
    if (const QString forma = UmaNota(doc, &inf, &prot); !forma.isEmpty()) return forma;
    xmlNode* nfe = inf->parent;
    const QByteArray id = Atributo(inf, "Id");
    // The Id is "NFe" followed by the key, so dropping 3 characters leaves the digits to check.
    if (!id.startsWith("NFe") || !ChaveAcesso::Conferida(QString::fromLatin1(id.mid(3))))
        return Recusa(QString::fromUtf8("a chave de acesso da nota não é de 44 dígitos com o dígito verificador certo"));
    // Must stay ahead of both signature checks, which resolve "#..." through the Ids registered
    // here.
    if (!IdsUnicos(doc)) return Recusa(QString::fromUtf8("dois elementos do arquivo têm o mesmo Id"));

    // Signed on the very element that is read, by a certificate of the issuer.
    int assinaturas = 0;
    xmlNode* sig = FilhoDsig(nfe, "Signature", &assinaturas);
    if (assinaturas != 1) return Recusa(QString::fromUtf8("a nota não traz a assinatura do emitente"));
    const std::vector<TX509> certs = CertificadosDaAssinatura(sig);
    if (certs.empty()) return Recusa(QString::fromUtf8("a assinatura não traz o certificado de quem assinou"));
    QByteArray digest;
    if (!AssinaturaConfere(doc, sig, id, certs.front().get(), &digest))
        return Recusa(QString::fromUtf8("a assinatura do XML não confere: o arquivo foi alterado depois de assinado"));
    const QString documento = LetrasEDigitos(documentoEmitente);
    // The empty case is refused by itself: otherwise an issuer without a number would equal a
    // certificate in which none was found.
    if (documento.isEmpty() || DocumentoDoCertificado(certs.front().get()) != documento)
        return Recusa(QString::fromUtf8("o certificado que assinou não é do emitente da nota (CNPJ/CPF %1)").arg(documento));
    if (const QString c = Cadeia(certs, dhEmi, raizes); !c.isEmpty()) return Recusa(c);

    // The authority's protocol, when the file carries one, for this note.
    if (prot) {
        xmlNode* infProt = BuscarXml(prot, "infProt");
        // Ties the protocol to this note by its access key, compared with the signed Id without
        // its prefix.
        if (!infProt || TextoDe(infProt, "chNFe").trimmed().toLatin1() != id.mid(3))
            return Recusa(QString::fromUtf8("o protocolo de autorização é de outra chave de acesso"));
        const QString digVal = TextoDe(infProt, "digVal").trimmed();
        // Both sides are base64 text and are compared as such. The digest comes from the note's
        // signature, already verified above; an absent digVal is not compared.
        if (!digVal.isEmpty() && digVal.toLatin1() != digest)
            return Recusa(QString::fromUtf8("o protocolo de autorização é de outro conteúdo da nota (digVal)"));
        if (xmlNode* sigProt = FilhoDsig(prot, "Signature")) {
            const std::vector<TX509> deles = CertificadosDaAssinatura(sigProt);
            const QByteArray idProt = Atributo(infProt, "Id");
            QDateTime quando = DataHora(TextoDe(infProt, "dhRecbto"));
            // Without a readable receipt time, the protocol's certificate is judged at the note's
            // issue date.
            if (!quando.isValid()) quando = dhEmi;
            if (deles.empty() || idProt.isEmpty() || !AssinaturaConfere(doc, sigProt, idProt, deles.front().get(), nullptr))
                return Recusa(QString::fromUtf8("a assinatura do protocolo de autorização não confere"));
            if (const QString c = Cadeia(deles, quando, raizes); !c.isEmpty())
                return Recusa(QString::fromUtf8("no protocolo de autorização, ") + c);
        }
    }
    return {};
}
}  // namespace ProvaDoEmitente
