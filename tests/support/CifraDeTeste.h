#pragma once
// Test-only writers of enciphered data. The program itself never enciphers a
// connection file; tests need to write them as the configuration tool does.
#include <QByteArray>
#include <QString>

// AES-256-GCM encryption (32-byte key, 12-byte nonce, 16-byte tag).
void CifrarAesGcm(const QByteArray& chave, const QByteArray& nonce, const QByteArray& claro,
                  const QByteArray& adicionais, QByteArray& cifrado, QByteArray& tag);

// The development key and label of config/dev (what the test build compiles in).
QByteArray ChaveDeDesenvolvimento();
QString RotuloDeDesenvolvimento();
// Another 32-byte key, for files "of another installation".
QByteArray OutraChave();

// First 4 bytes of HMAC-SHA-256(key, label), computed here independently of the program.
QByteArray ImpressaoBruta(const QByteArray& chave, const QString& rotulo);

// A connection file as the configuration tool writes it: "CNX", version,
// fingerprint, nonce, ciphertext of `texto` (UTF-8), tag.
QByteArray MontarArquivoConexao(const QByteArray& chave, const QString& texto, char versao = 1);
// The usual content lines for an id, server and database.
QString TextoDeConexao(const QString& id, const QString& servidor, const QString& banco,
                       const QString& usuario = QStringLiteral("SYSDBA"),
                       const QString& senha = QStringLiteral("segredo"), int porta = 3050);

void GravarBytes(const QString& caminho, const QByteArray& bytes);
QByteArray LerBytes(const QString& caminho);
