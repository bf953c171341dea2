#pragma once
// Message digests and HMAC over OpenSSL's libcrypto. Raw bytes out; callers
// choose the text form (toHex).
#include <QByteArray>

QByteArray Sha256(const QByteArray& dados);
QByteArray Md5(const QByteArray& dados);
// HMAC-SHA-256 of `dados` keyed with `chave` (32 bytes out).
QByteArray HmacSha256(const QByteArray& chave, const QByteArray& dados);
