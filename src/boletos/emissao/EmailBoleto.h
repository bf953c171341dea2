#pragma once
// Boletos sent to the customer by e-mail through the company's SMTP account:
// the slips this system drew, or the bank's PDFs (a bank link that did not
// come as a file goes as a line of the body).
#include <QList>
#include <QString>
#include <QStringList>

class TDados;

// Sends `pdfs` (files, or the bank's links) to `email` (empty: the company's
// own address), sender name and subject after `cliente`. False, with nothing
// sent, when the company has no e-mail address; a refused send raises with
// the advice for the SMTP error. `arquivoCAs` the CAs to trust (tests).
bool EnviarBoletosPorEmail(TDados& dados, const QStringList& pdfs, const QString& email, const QString& cliente,
                           const QString& arquivoCAs = {});
// Asks "Deseja enviar boleto(s) para o email do cliente?" and the address
// (the first title's customer's), then sends; failures are shown.
void OferecerBoletosPorEmail(TDados& dados, const QList<int>& titulos, const QStringList& pdfs);
