#pragma once
// The WhatsApp queue MENSAGEM_ZAP and its seal. Falador, an outside program,
// reads the queue on the server and sends; the seal (HMAC-SHA-256 over the build
// tag and the row's phone, message, date and time) lets it tell rows written by
// this program from rows written by anyone else. The queue writer itself is
// TDados::InsereMensagemZap (this unit's .cpp).
#include <QByteArray>
#include <QString>

// Largest attachment stored in the row (10 MiB); a larger file keeps only its path.
constexpr qint64 TamanhoMaximoAnexoZap = 10'485'760;

// The chat id the queue writer stores: blanks, "(", ")", ",", "-", "." and "/"
// removed, then "55" + the first two characters (area code) + characters 3 to 12
// trimmed + "@c.us".
QString ChatIdDaMensagemZap(const QString& fone);

// The build tag from its raw bytes: UTF-8, trimmed; empty when there are no
// bytes or more than 4,096.
QString MarcaDoBuildDe(const QByteArray& bruto);
// The build tag "FALADOR_BUILD" of this build (empty when the build has none).
QString MarcaDoBuild();

// The seal with an explicit key and build tag: HMAC-SHA-256 under `chave` of the
// UTF-8 text "marca\nfone\nmensagem\ndata\nhora" (all but the tag trimmed), as
// 64 lower-case hexadecimal digits.
QString SeloComChave(const QByteArray& chave, const QString& marca, const QString& aFone,
                     const QString& aMensagem, const QString& aData, const QString& aHora);
// The seal of a row under this build's key and tag; aData "yyyy-mm-dd", aHora "hh:nn:ss".
QString SeloMensagemZap(const QString& aFone, const QString& aMensagem, const QString& aData,
                        const QString& aHora);
