#pragma once
// The questions the closing outcomes share: confirming an outcome and where
// its receipt or order goes.
#include <QString>

class TDados;

enum class TDestinoDocumento { ddImprimir = 0, ddWhatsApp = 1, ddCancelar = 2 };

// "Confirmação" with the question ("Sim"/"Não"); a refusal is logged.
bool ConfirmarDesfecho(int venda, const QString& pergunta);

// Where the receipt goes. A terminal that does not ask (IMPRIME not "S")
// prints it; otherwise the operator picks printer, WhatsApp or no paper.
// False when he leaves the question: the outcome is then abandoned.
bool PerguntarDestinoCupom(TDados& dados, int venda, const QString& titulo, const QString& pergunta,
                           TDestinoDocumento& destino);
