#include "platform/crypto/Cifra.h"

#include <memory>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace {
constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;

using Contexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

[[noreturn]] void Recusou(const char* passo) {
    const unsigned long codigo = ERR_get_error();
    ERR_clear_error();
    throw ECifra(QString::asprintf("A cifra do OpenSSL recusou %s (0x%.8lx).", passo, codigo & 0xFFFFFFFFul));
}

void Exigir(bool ok, const char* passo) {
    if (!ok) Recusou(passo);
}

const unsigned char* Bytes(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
}

bool DecifrarAesGcm(const QByteArray& chave, const QByteArray& nonce, const QByteArray& cifrado,
                    const QByteArray& tag, const QByteArray& adicionais, QByteArray& claro) {
    ZerarMemoria(claro);
    if (chave.size() != TamanhoChave) throw ECifra(QStringLiteral("A chave da cifra tem de ter 32 bytes."));
    if (nonce.size() != TamanhoNonce) throw ECifra(QStringLiteral("O nonce da cifra tem de ter 12 bytes."));
    if (tag.size() != TamanhoTag) return false;

    Contexto ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    Exigir(ctx != nullptr, "abrir o AES");
    Exigir(EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1, "abrir o AES");
    Exigir(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoNonce, nullptr) == 1, "o modo GCM");
    Exigir(EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(chave), Bytes(nonce)) == 1, "a chave");

    int n = 0;
    if (!adicionais.isEmpty())
        Exigir(EVP_DecryptUpdate(ctx.get(), nullptr, &n, Bytes(adicionais), int(adicionais.size())) == 1, "decifrar");
    QByteArray saida(cifrado.size(), '\0');
    auto* destino = reinterpret_cast<unsigned char*>(saida.data());
    if (!cifrado.isEmpty() &&
        EVP_DecryptUpdate(ctx.get(), destino, &n, Bytes(cifrado), int(cifrado.size())) != 1) {
        ZerarMemoria(saida);
        Recusou("decifrar");
    }
    QByteArray copiaTag = tag;  // the library wants a writable pointer
    Exigir(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, copiaTag.data()) == 1, "decifrar");
    int fim = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), destino + n, &fim) != 1) {
        // A tag that does not verify: damaged or altered data, not a library failure.
        ERR_clear_error();
        ZerarMemoria(saida);
        return false;
    }
    saida.truncate(n + fim);
    claro = saida;
    return true;
}

// A shared buffer is only released: writing to it would first make one more copy.
void ZerarMemoria(QByteArray& bytes) {
    if (!bytes.isEmpty() && bytes.isDetached()) OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

void ZerarMemoria(QString& texto) {
    if (!texto.isEmpty() && texto.isDetached()) OPENSSL_cleanse(texto.data(), size_t(texto.size()) * sizeof(QChar));
    texto.clear();
}
