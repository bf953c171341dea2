#pragma once
// Enveloped XMLDSig as the tax authorities require: C14N, RSA-SHA1, SHA-1
// digest of the element named by its Id, the signer's certificate (alone) in
// KeyInfo. The key comes from a PKCS#12 file read with OpenSSL.
#include "platform/base/Excecao.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <memory>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

class ErroAssinatura : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("ErroAssinatura"); }
};

// A certificate with its private key, opened from a PKCS#12 file.
class TCertificadoA1 {
public:
    // Raises ErroAssinatura with a Portuguese message on a wrong password, a
    // missing or unreadable file.
    static std::shared_ptr<TCertificadoA1> Abrir(const QString& arquivoPfx, const QString& senha);
    static std::shared_ptr<TCertificadoA1> DeBytes(const QByteArray& pfx, const QString& senha);
    ~TCertificadoA1();

    QByteArray CertificadoDer() const { return m_der; }
    QByteArray Pkcs12() const { return m_pfx; }
    QString Senha() const { return m_senha; }
    QDateTime Vencimento() const;
    // RSA-SHA1 signature of `dados` (the QR code v3 offline and the CSRT hash use it).
    QByteArray AssinarSha1(const QByteArray& dados) const;
    void* Chave() const { return m_chave; }   // EVP_PKEY*

private:
    TCertificadoA1() = default;
    QByteArray m_der, m_pfx;
    QString m_senha;
    void* m_chave = nullptr;
    void* m_x509 = nullptr;
};

// SHA-1 taken in pieces, in base64, through OpenSSL (which uses the
// processor's SHA instructions: a note's text is tens of kilobytes).
class TSha1 {
public:
    TSha1();
    ~TSha1();
    TSha1(const TSha1&) = delete;
    TSha1& operator=(const TSha1&) = delete;
    void Somar(std::string_view parte);
    // Empty when OpenSSL failed on any piece.
    QByteArray Base64();

private:
    void* m_ctx;   // EVP_MD_CTX*
    bool m_ok;
};

namespace AssinaturaXml {
// Signs the element of `doc` whose Id attribute is `id` (infNFe, infEvento,
// infInut, ...); the Signature goes as the last child of that element's parent.
// `antes`, when given, is a check that must pass before the document is signed
// (the schema): it only reads the document and runs here while the signature
// is computed on another thread (when the pool has one free). The document
// gets the signature only after it passes; what it throws comes out of here,
// before any error of the signature.
void Assinar(xmlDoc* doc, const QString& id, const TCertificadoA1& certificado,
             const std::function<void()>& antes = {});
// The enveloped signature of a document written as text: `canonico` is the
// signed element's canonical text, in pieces taken in order; `id` its Id
// (letters and digits). Gives the Signature element as the tree way writes it
// (to go as the last child of the element's parent, whose only namespace is
// the default one) and its DigestValue.
struct TAssinaturaTexto {
    std::string xml;
    QByteArray digestValue;
};
// An Id that goes into the signature's reference as it stands.
bool IdDeLetrasEDigitos(const QString& id);
TAssinaturaTexto AssinarTexto(std::initializer_list<std::string_view> canonico, const QString& id,
                              const TCertificadoA1& certificado);
// The same with the element's digest (base64) already taken.
TAssinaturaTexto AssinarTexto(const QByteArray& digestValue, const QString& id, const TCertificadoA1& certificado);
// What a digest that could not be taken raises.
[[noreturn]] void FalhaDoResumo();
// Verifies every enveloped signature of the document against the certificate
// it carries. False with the reason in `erro` when any part does not check.
bool Verificar(xmlDoc* doc, QString* erro = nullptr);
// DigestValue of the first signature (base64), for the protocol and the QR code.
QString DigestValue(xmlDoc* doc);
}
