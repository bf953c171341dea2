#pragma once
// The one place where features hand WhatsApp messages over. The program never
// talks to WhatsApp itself: it queues the message (and an optional file) in
// MENSAGEM_ZAP, and Falador, installed in Falador/ of the program folder,
// sends it. Class operations only, on the user-interface thread; nothing is
// raised to the caller.
#include "core/dialogs/Dialogo.h"

#include <QString>

enum class TWhatsResultado { wrEnfileirada, wrEnfileiradaSemServidor, wrNumeroInvalido, wrErro };
enum class TDestinoDocumento { ddImprimir, ddWhatsApp, ddCancelar };

class TWhatsApp {
public:
    // Falador is running: a process whose executable is Falador/Falador of the
    // program folder (there is no named mutex here; /proc tells).
    static bool ServidorAtivo();
    static QString CaminhoServidor();
    // Starts the program file with no arguments (never through a shell), in its
    // own folder; true when it exists and was started.
    static bool IniciarServidor();
    // "55" + area code + number + "@c.us", or empty when not a valid number.
    static QString NormalizarFone(const QString& aFone);
    static bool FoneValido(const QString& aFone);
    static TWhatsResultado Enviar(const QString& aFone, const QString& aMensagem, const QString& aAnexo,
                                  const QString& aOrigem, const QString& aNomeCliente, const QString& aEmpresa);
    static QString DescreverResultado(TWhatsResultado aResultado);
    // The digits typed and confirmed, or empty when cancelled.
    static QString PedirNumero(const QString& aTitulo, const QString& aSugestao, const QString& aContexto);
    static bool PerguntarEEnviar(const QString& aTitulo, const QString& aSugestaoFone, const QString& aMensagem,
                                 const QString& aAnexo, const QString& aOrigem, const QString& aNomeCliente,
                                 const QString& aEmpresa);
    static TDestinoDocumento PerguntarDestino(const QString& aTitulo, const QString& aPergunta);
    static bool GarantirServidor();

    // The live check of the number dialog.
    static void AvaliarNumero(const QString& aTexto, TEstadoCampo& aEstado);
    // The number offered in the dialog: the digits of the suggestion, without
    // a leading "55" when they are 12 or 13.
    static QString SugestaoDoNumero(const QString& aSugestao);
};
