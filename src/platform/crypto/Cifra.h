#pragma once
// AES-256-GCM over OpenSSL's libcrypto, random bytes for keys and nonces, and
// the wiping of buffers that held a secret.
#include "platform/base/Excecao.h"

#include <QByteArray>
#include <QString>

// The cipher refused a step, or was called with a key or nonce of the wrong size.
class ECifra : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("ECifra"); }
};

// Deciphers `cifrado` with a 32-byte key and 12-byte nonce, checking the
// 16-byte tag over the ciphertext and the additional data. True when the tag
// verifies (then `claro` holds the plaintext); false on a tag mismatch or a tag
// that is not 16 bytes long (then `claro` is empty). Raises ECifra for a bad
// key or nonce size or when the library refuses a step.
bool DecifrarAesGcm(const QByteArray& chave, const QByteArray& nonce, const QByteArray& cifrado,
                    const QByteArray& tag, const QByteArray& adicionais, QByteArray& claro);

// Enciphers `claro` with a 32-byte key and 12-byte nonce (never reuse a nonce
// under one key), authenticating the additional data too. Gives the ciphertext
// (as long as `claro`) and fills the 16-byte `tag`. Raises ECifra for a bad
// key or nonce size or when the library refuses a step.
QByteArray CifrarAesGcm(const QByteArray& chave, const QByteArray& nonce, const QByteArray& claro,
                        const QByteArray& adicionais, QByteArray& tag);

// `n` bytes from the system's cryptographic random source; raises ECifra when
// the source fails.
QByteArray BytesAleatorios(int n);

// Overwrites the buffer with zero bytes, then empties it. A buffer still
// shared with another copy is only released; the last holder wipes it.
void ZerarMemoria(QByteArray& bytes);
void ZerarMemoria(QString& texto);
