#pragma once
// The notice of a failed fiscal operation (cancellation, correction letter,
// voiding, recovery) sent to a chat channel through the bot's send-message
// method, on a thread of its own that nobody waits for. The company, its tax
// id, the user and the error leave this computer only when the installation
// configured the bot: its token (stored protected) and the channel.
#include <QString>

class TDados;

namespace AvisoChatNFe {
// The notice's text: date and time, system, company/CNPJ, user, terminal, origin, message.
QString Texto(TDados& dados, const QString& origem, const QString& mensagem, const QString& sistema);
// The request's address (accents folded, line breaks as blanks, the text encoded).
QString Endereco(const QString& base, const QString& token, const QString& canal, const QString& texto);
// Returns at once; false when nothing is sent (bot not configured).
bool LogTelegramBot(TDados& dados, const QString& Origem, const QString& Mensagem, const QString& Sistema = QStringLiteral("DEZ Arerav"));
// Waits for the notices already started (tests and the program's end).
void AguardarAvisos();
}
