#pragma once
// AES-256-GCM decryption over OpenSSL's libcrypto, and the wiping of buffers
// that held a secret.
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

// Overwrites the buffer with zero bytes, then empties it. A buffer still
// shared with another copy is only released; the last holder wipes it.
void ZerarMemoria(QByteArray& bytes);
void ZerarMemoria(QString& texto);
