/*
 * Opens a certificate with its private key, signs XML with it and checks signed XML. Assinar finds
 * the element by Id and first tries to build the Signature as text, with OpenSSL doing the digest
 * and the RSA step; when the Id, the surrounding namespaces or the canonical writer do not allow
 * that, AssinarGenerico has xmlsec do the work on the tree. Either way the Signature becomes a
 * sibling of the signed element. Both use the one key that TCertificadoA1 owns, so the certificate
 * must outlive the call. Verificar relies on xmlsec alone.
 */
#include "platform/fiscal/Assinatura.h"

#include "platform/fiscal/AoMesmoTempo.h"

#include "platform/fiscal/CanonicoXml.h"
#include "platform/fiscal/Xml.h"

#include <QFile>
#include <QThreadPool>
#include <functional>
#include <atomic>
#include <future>
#include <memory>
#include <QTimeZone>
#include <mutex>
#include <optional>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/base64.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>
#include <xmlsec/templates.h>

namespace {
// AssinarGenerico and Verificar call this before anything else of xmlsec; the text way does
// without it. A throw inside call_once leaves the flag unset, so a failed start is tried again on
// the next call.
void IniciarXmlSec() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw ErroAssinatura(QStringLiteral("A biblioteca de assinatura XML não iniciou."));
        // The authorities refuse line breaks between tags and inside values.
        xmlSecBase64SetDefaultLineSize(0);
    });
}

const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";

// Depth-first search through `no`, its following siblings and their descendants. The first match
// in document order wins when an Id occurs twice, and the comparison is on exact UTF-8 bytes.
xmlNode* ElementoComId(xmlNode* no, const QByteArray& id) {
    for (xmlNode* c = no; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        xmlChar* v = xmlGetProp(c, BAD_CAST "Id");
        const bool achou = v && id == reinterpret_cast<const char*>(v);
        // xmlGetProp hands out a copy, released here before either way out of the step; it is null
        // when the element has no Id.
        xmlFree(v);
        if (achou) return c;
        if (xmlNode* f = ElementoComId(c->children, id)) return f;
    }
    return nullptr;
}

// Drops the line breaks the template puts between its tags, before signing
// (SignedInfo is signed as it stands).
void TirarEspacos(xmlNode* no) {
    for (xmlNode* c = no->children; c;) {
        // The next sibling is taken before the node may be freed; reading it from `c` afterwards
        // would touch released memory.
        xmlNode* prox = c->next;
        if (c->type == XML_TEXT_NODE && xmlIsBlankNode(c)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        } else if (c->type == XML_ELEMENT_NODE) {
            TirarEspacos(c);
        }
        c = prox;
    }
}

// Registers every Id attribute as an XML ID so the reference "#..." resolves.
void RegistrarIds(xmlDoc* doc, xmlNode* no) {
    for (xmlNode* c = no; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (xmlAttr* a = xmlHasProp(c, BAD_CAST "Id")) {
            xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
            // An Id already registered is left alone, so the walk can run again over the same
            // document, and of two equal Ids the first keeps the name. xmlAddID stores its own
            // copy of the value, which is why `v` can be freed.
            if (v && !xmlGetID(doc, v)) xmlAddID(nullptr, doc, v, a);
            xmlFree(v);
        }
        RegistrarIds(doc, c->children);
    }
}
}  // namespace

// ---------------------------------------------------------------- certificate
std::shared_ptr<TCertificadoA1> TCertificadoA1::Abrir(const QString& arquivoPfx, const QString& senha) {
    QFile f(arquivoPfx);
    // A blank name gets a message of its own, before the attempt to open would report an
    // unreadable file.
    if (arquivoPfx.trimmed().isEmpty())
        throw ErroAssinatura(QStringLiteral("Falta escolher o arquivo .pfx do certificado."));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroAssinatura(QStringLiteral("O arquivo do certificado não pôde ser lido: %1.").arg(arquivoPfx));
    return DeBytes(f.readAll(), senha);
}

std::shared_ptr<TCertificadoA1> TCertificadoA1::DeBytes(const QByteArray& pfx, const QString& senha) {
    // d2i_PKCS12 moves the pointer it is given past what it read, hence this separate one.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pfx.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, pfx.size());
    if (!p12) throw ErroAssinatura(QStringLiteral("O arquivo do certificado não é um PKCS#12 (.pfx) válido."));
    EVP_PKEY* chave = nullptr;
    X509* x509 = nullptr;
    const QByteArray s = senha.toUtf8();
    // The null last argument means that further certificates in the file are not collected, only
    // the one that goes with the key. Parsing can succeed on a file that lacks the key, so both
    // pointers are tested besides the result; the free calls below accept null.
    const int ok = PKCS12_parse(p12, s.constData(), &chave, &x509, nullptr);
    PKCS12_free(p12);
    if (!ok || !chave || !x509) {
        EVP_PKEY_free(chave);
        X509_free(x509);
        throw ErroAssinatura(QStringLiteral("A senha do certificado não confere, ou o arquivo não tem a "
                                            "chave privada."));
    }
    // The constructor is private and so out of make_shared's reach. Once assigned, the key and the
    // certificate belong to this object, and its destructor releases them.
    std::shared_ptr<TCertificadoA1> c(new TCertificadoA1);
    c->m_chave = chave;
    c->m_x509 = x509;
    c->m_pfx = pfx;
    c->m_senha = senha;
    // With `der` null, i2d_X509 allocates the buffer itself; the bytes are copied into m_der and
    // the buffer goes back through OPENSSL_free.
    unsigned char* der = nullptr;
    const int n = i2d_X509(x509, &der);
    c->m_der = QByteArray(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return c;
}

TCertificadoA1::~TCertificadoA1() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_chave));
    X509_free(static_cast<X509*>(m_x509));
}

QDateTime TCertificadoA1::Vencimento() const {
    struct tm t {};
    ASN1_TIME_to_tm(X509_get0_notAfter(static_cast<X509*>(m_x509)), &t);
    // struct tm counts years from 1900 and months from 0, so a tm_mon of 11 becomes month 12.
    // Certificate times are in UTC.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
}

// OpenSSL is asked twice: with a null output it gives the greatest length the signature may take,
// then the real call fills the buffer and sets the length used, to which the result is cut. A
// 2048-bit RSA key gives 256 bytes. A failure at any step leaves `r` empty, which is tested only
// after the context is freed, so the throw leaks nothing.
QByteArray TCertificadoA1::AssinarSha1(const QByteArray& dados) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t n = 0;
    QByteArray r;
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, static_cast<EVP_PKEY*>(m_chave)) == 1 &&
        EVP_DigestSign(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(dados.constData()),
                       dados.size()) == 1) {
        r.resize(static_cast<qsizetype>(n));
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(r.data()), &n,
                           reinterpret_cast<const unsigned char*>(dados.constData()), dados.size()) != 1)
            r.clear();
        else
            r.resize(static_cast<qsizetype>(n));
    }
    EVP_MD_CTX_free(ctx);
    if (r.isEmpty()) throw ErroAssinatura(QStringLiteral("O certificado não assinou os dados."));
    return r;
}

// m_ok carries the state of the whole sum: a failed allocation or step turns it false, later steps
// are then skipped, and it never turns true again. Callers need to look only at the end result.
TSha1::TSha1() : m_ctx(EVP_MD_CTX_new()) {
    m_ok = m_ctx && EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_ctx), EVP_sha1(), nullptr) == 1;
}
TSha1::~TSha1() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx)); }
void TSha1::Somar(std::string_view parte) {
    m_ok = m_ok && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_ctx), parte.data(), parte.size()) == 1;
}
// Closes the sum, so it is called once, after the last Somar. The 20 bytes of a SHA-1 come out as
// 28 base64 characters.
QByteArray TSha1::Base64() {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    m_ok = m_ok && EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_ctx), md, &n) == 1;
    if (!m_ok) return {};
    return QByteArray(reinterpret_cast<const char*>(md), static_cast<qsizetype>(n)).toBase64();
}

// ---------------------------------------------------------------- XMLDSig
namespace AssinaturaXml {

namespace {
// The text way writes these identifiers itself, while AssinarGenerico gets its own from xmlsec's
// transform ids. Both must name the same algorithms, so a change here needs its counterpart there.
const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
const char* kEnvelopada = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

// The pieces count as one run of bytes: "ab" and "c" give the digest of "abc". An empty result
// means failure and raises, so callers never sign over a missing digest.
QByteArray Sha1Base64(std::initializer_list<std::string_view> partes) {
    TSha1 sha1;
    for (std::string_view p : partes) sha1.Somar(p);
    QByteArray r = sha1.Base64();
    if (r.isEmpty()) FalhaDoResumo();
    return r;
}

// SignedInfo's text: as written inside Signature (empty elements as <a/>)
// or in canonical form, where it carries the signature's namespace.
std::string SignedInfoTexto(const std::string& uri, const QByteArray& digest, bool canonico) {
    // The two forms may differ only in the namespace declaration and in how empty elements close.
    // Whoever verifies canonicalises the written form and must arrive at exactly the bytes that
    // were signed, so order, values and the lack of spaces have to match.
    std::string s = canonico ? std::string("<SignedInfo xmlns=\"") + kDsig + "\">" : "<SignedInfo>";
    const auto vazio = [&](const char* nome, const char* algoritmo) {
        s += '<';
        s += nome;
        s += " Algorithm=\"";
        s += algoritmo;
        s += canonico ? "\"></" + std::string(nome) + '>' : "\"/>";
    };
    vazio("CanonicalizationMethod", kC14N);
    vazio("SignatureMethod", kRsaSha1);
    s += "<Reference URI=\"" + uri + "\"><Transforms>";
    vazio("Transform", kEnvelopada);
    vazio("Transform", kC14N);
    s += "</Transforms>";
    vazio("DigestMethod", kSha1);
    s += "<DigestValue>";
    s.append(digest.constData(), static_cast<size_t>(digest.size()));
    s += "</DigestValue></Reference></SignedInfo>";
    return s;
}

// Namespaces in scope where the signature goes, other than the default one
// (which Signature's own replaces), and attributes of a namespace there would
// all go into SignedInfo's canonical form, which the text leaves out.
bool SoOPadraoEmEscopo(xmlNode* pai) {
    // The walk ends at the document node, which is not an element. A default namespace declaration
    // has a null prefix and passes.
    for (xmlNode* n = pai; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        for (xmlNs* ns = n->nsDef; ns; ns = ns->next)
            if (ns->prefix) return false;
        for (xmlAttr* a = n->properties; a; a = a->next)
            if (a->ns) return false;
    }
    return true;
}

// The signature as text, over the element's canonical text written straight
// from the tree. Empty when anything needs the generic way. Only reads the
// document (it runs beside the schema check).
std::optional<TAssinaturaTexto> AssinaturaDireta(xmlNode* alvo, const QByteArray& id,
                                                 const TCertificadoA1& certificado) {
    // The Id enters the text unescaped, so "A1" passes and "A-1" takes the generic way. The
    // namespace test starts at the parent because declarations inside the signed element do not
    // reach the Signature, its sibling.
    if (!IdDeLetrasEDigitos(QString::fromUtf8(id)) || !SoOPadraoEmEscopo(alvo->parent)) return std::nullopt;
    const std::optional<QByteArray> canonico = CanonicoXml::DoElemento(alvo);
    if (!canonico) return std::nullopt;
    return AssinarTexto({std::string_view(canonico->constData(), static_cast<size_t>(canonico->size()))},
                        QString::fromUtf8(id), certificado);
}

// The signature's text read into a node of `doc`.
xmlNode* NoDaAssinatura(xmlDoc* doc, const std::string& xml) {
    // The signature is parsed as a document of its own, then copied with its whole subtree so that
    // the nodes belong to `doc`. The caller still has to link the copy into the tree.
    const TDocXml lida = LerXmlSeguro(QByteArray::fromStdString(xml));
    xmlNode* no = xmlDocCopyNode(xmlDocGetRootElement(lida.get()), doc, 1);
    if (!no) throw ErroAssinatura(QStringLiteral("Faltou memória para pôr a assinatura no XML."));
    return no;
}

// Builds an empty signature template in the tree and lets xmlsec fill in the digest and the value.
// It changes the document from its first steps, so it must not run beside anything that reads it.
void AssinarGenerico(xmlDoc* doc, xmlNode* alvo, const QByteArray& idU, const TCertificadoA1& certificado) {
    IniciarXmlSec();
    RegistrarIds(doc, xmlDocGetRootElement(doc));

    xmlNode* sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    // The template hangs in the tree before signing because xmlsec resolves the reference within
    // the document and writes its results in place.
    xmlAddChild(alvo->parent, sig);
    const QByteArray uri = "#" + idU;
    xmlNode* ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr,
                                                   BAD_CAST uri.constData(), nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
    xmlNode* keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    TirarEspacos(sig);

    // The key already opened from the PKCS#12 (opening it again costs the
    // file's key derivation on every note).
    EVP_PKEY* evp = static_cast<EVP_PKEY*>(certificado.Chave());
    // xmlSecOpenSSLEvpKeyAdopt takes over one reference to the key. The extra one taken here keeps
    // the certificate's own valid after the context is destroyed, so it can sign the next
    // document.
    EVP_PKEY_up_ref(evp);
    xmlSecKeyDataPtr dadosChave = xmlSecOpenSSLEvpKeyAdopt(evp);
    xmlSecKeyPtr chave = dadosChave ? xmlSecKeyCreate() : nullptr;
    // Once this call succeeds the key data belongs to `chave`; until then the two are destroyed
    // separately.
    if (!chave || xmlSecKeySetValue(chave, dadosChave) < 0) {
        if (dadosChave) xmlSecKeyDataDestroy(dadosChave);
        if (chave) xmlSecKeyDestroy(chave);
        throw ErroAssinatura(QStringLiteral("O certificado não pôde ser usado para assinar."));
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    // The context owns the key from here on, and destroying the context frees it whether signing
    // worked or not.
    ctx->signKey = chave;
    const int r = xmlSecDSigCtxSign(ctx, sig);
    xmlSecDSigCtxDestroy(ctx);
    if (r < 0) throw ErroAssinatura(QStringLiteral("A assinatura do XML falhou."));
    // Only the signer's certificate goes in KeyInfo (the authority refuses a chain).
    xmlNode* dados = xmlNewChild(keyInfo, nullptr, BAD_CAST "X509Data", nullptr);
    // KeyInfo lies outside both SignedInfo and the signed element, so filling it after signing
    // leaves the signature valid. Given no namespace, xmlNewChild uses the parent's, here that of
    // XMLDSig.
    xmlNewChild(dados, nullptr, BAD_CAST "X509Certificate",
                BAD_CAST certificado.CertificadoDer().toBase64().constData());
}

}  // namespace

// The lambda writes to `sig` and reads `alvo` and `idU` from the pool's thread. That holds because
// FazerAoLado does not leave, even by exception, while the lambda is running.
void Assinar(xmlDoc* doc, const QString& id, const TCertificadoA1& certificado,
             const std::function<void()>& antes) {
    const QByteArray idU = id.toUtf8();
    xmlNode* alvo = ElementoComId(xmlDocGetRootElement(doc), idU);
    if (!alvo) throw ErroAssinatura(QStringLiteral("O elemento %1 não está no XML a assinar.").arg(id));
    std::optional<TAssinaturaTexto> sig;
    if (antes) {
        // libxml2's globals set up once before two threads use it.
        static std::once_flag iniciada;
        std::call_once(iniciada, [] { xmlInitParser(); });
        // The check is the longer task: it runs here at once, the signature
        // on the pool.
        // The check's refusal wins: nothing is signed.
        FazerAoLado([&] { sig = AssinaturaDireta(alvo, idU, certificado); }, antes);
    } else {
        sig = AssinaturaDireta(alvo, idU, certificado);
    }
    // The tree changes only from here on, with the check and the calculation both finished. An
    // empty `sig` is no error: it sends the element to the generic way, on this thread.
    if (sig)
        xmlAddChild(alvo->parent, NoDaAssinatura(doc, sig->xml));
    else
        AssinarGenerico(doc, alvo, idU, certificado);
}

// Only ASCII letters and digits pass, so the Id needs no escaping in the text: "É" is a letter but
// is refused, and so is an empty Id.
bool IdDeLetrasEDigitos(const QString& id) {
    if (id.isEmpty()) return false;
    for (const QChar c : id)
        if (c.unicode() >= 0x80 || !c.isLetterOrNumber()) return false;
    return true;
}

void FalhaDoResumo() {
    throw ErroAssinatura(QStringLiteral("O resumo do XML a assinar não pôde ser calculado."));
}

TAssinaturaTexto AssinarTexto(std::initializer_list<std::string_view> canonico, const QString& id,
                              const TCertificadoA1& certificado) {
    return AssinarTexto(Sha1Base64(canonico), id, certificado);
}

// Signs the canonical SignedInfo, then writes the same content in its plain form inside the
// Signature. The digest is taken as given, without a test for empty.
TAssinaturaTexto AssinarTexto(const QByteArray& digestValue, const QString& id, const TCertificadoA1& certificado) {
    TAssinaturaTexto r;
    r.digestValue = digestValue;
    const std::string uri = "#" + id.toStdString();
    const std::string info = SignedInfoTexto(uri, r.digestValue, true);
    // fromRawData does not copy, so `info` must stay alive and unchanged until AssinarSha1
    // returns.
    const QByteArray valor =
        certificado.AssinarSha1(QByteArray::fromRawData(info.data(), static_cast<qsizetype>(info.size()))).toBase64();
    const QByteArray cert = certificado.CertificadoDer().toBase64();
    r.xml.reserve(info.size() + static_cast<size_t>(valor.size() + cert.size()) + 256);
    r.xml += "<Signature xmlns=\"";
    r.xml += kDsig;
    r.xml += "\">";
    r.xml += SignedInfoTexto(uri, r.digestValue, false);
    r.xml += "<SignatureValue>";
    r.xml.append(valor.constData(), static_cast<size_t>(valor.size()));
    r.xml += "</SignatureValue><KeyInfo><X509Data><X509Certificate>";
    r.xml.append(cert.constData(), static_cast<size_t>(cert.size()));
    r.xml += "</X509Certificate></X509Data></KeyInfo></Signature>";
    return r;
}

bool Verificar(xmlDoc* doc, QString* erro) {
    IniciarXmlSec();
    // Writes the reason only when the caller gave somewhere to put it, and returns false so that
    // each refusal is a single statement.
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    // Without this the "#..." reference finds no element, since no DTD tells libxml2 that Id is an
    // identifier.
    RegistrarIds(doc, xmlDocGetRootElement(doc));
    xmlNode* sig = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, BAD_CAST kDsig);
    if (!sig) return falha(QStringLiteral("O XML não tem assinatura."));
    int verificadas = 0;
    for (; sig; sig = xmlSecFindNode(sig->next, xmlSecNodeSignature, BAD_CAST kDsig)) {
        // Each signature gets a fresh manager and context, so no key or result carries over from
        // the one before. The context uses the manager and is destroyed first.
        xmlSecKeysMngrPtr mngr = xmlSecKeysMngrCreate();
        xmlSecCryptoAppDefaultKeysMngrInit(mngr);
        xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(mngr);
        // The key is the certificate the signature carries; whether that
        // certificate is trusted is a separate question (ICP-Brasil chain).
        ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
        const int r = xmlSecDSigCtxVerify(ctx, sig);
        // A result of zero or more says only that the processing ran to its end; a digest or
        // signature that does not match shows in the status, so both are needed.
        const bool ok = r >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
        xmlSecDSigCtxDestroy(ctx);
        xmlSecKeysMngrDestroy(mngr);
        if (!ok) return falha(QStringLiteral("A assinatura do XML não confere: o documento foi alterado "
                                             "depois de assinado."));
        ++verificadas;
        if (!sig->next) break;
    }
    return verificadas > 0;
}

QString DigestValue(xmlDoc* doc) { return TextoDe(xmlDocGetRootElement(doc), "DigestValue").trimmed(); }
}  // namespace AssinaturaXml
