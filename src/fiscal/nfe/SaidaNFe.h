#pragma once
// A stored NF-e handed out from the console without the authority: its XML
// file saved where the user chooses, and its DANFE and XML written for the
// WhatsApp queue (the sending itself is Falador's, through TWhatsApp).
#include <QString>

class TDados;

namespace SaidaNFe {
// The file name offered: key + "-nfe.xml" for a 44-character key, else
// "NFe-" + number + "-serie-" + series + ".xml".
QString NomeSugeridoDoXml(const QString& chave, int numero, const QString& serie);
// ".xml" appended unless the name already ends so (any case).
QString ComExtensaoXml(const QString& caminho);
// The note's signed XML as stored, written to `caminho`. Raises with the
// user's message when the note has none, cannot be read or not be written.
void SalvarXml(TDados& dados, int nota, const QString& caminho);

// What the WhatsApp queue gets of a note: its DANFE and XML files, written
// into the program's "PDF" folder, and who it goes to.
struct TArquivosWhatsApp {
    QString pdf, xml, fone, numero, cliente, empresa;
};
// Raises when the note has no readable XML or a file cannot be written.
TArquivosWhatsApp PrepararWhatsApp(TDados& dados, int nota);
// The note marked as queued (ENVIO_WHATS_STATUS 1) with the files' paths.
void MarcarWhatsAppEnfileirado(TDados& dados, int nota, const TArquivosWhatsApp& arquivos);
}
