#pragma once
// One run of the EFD-Contribuições ("SPED Contribuições") for a company and
// month, as the form starts it: the Simples Nacional and the MEI are
// dispensed, a substitute needs the receipt it replaces, the header is held
// (shared with the SPED Fiscal of the same month: a second computer on it
// is told so), a month already generated is regenerated only when the user
// confirms, the run's work rows are emptied and staged for every
// establishment of the CNPJ root, pre-validated, completed with the
// PIS/COFINS columns and written. The run's log goes to the window and to
// Sped/sped_contrib_diag.log of the program folder.
#include "fiscal/files/efd/GeracaoSpedFiscal.h"

namespace GeracaoSpedContribuicoes {
// The pedido's Recibo is read for a substitute file.
TResultadoSpedFiscal Gerar(TDados& dados, const TPedidoSpedFiscal& pedido, const GeracaoSpedFiscal::TRegistro& registrar);

QString NomeDoArquivo(TDados& dados, int empresa, const QDate& inicio);
// The progress bar's maximum, whatever the options.
constexpr int MaximoDePassos() { return 16; }
// Why a receipt cannot be used (empty when it can).
QString ConferirRecibo(const QString& recibo);
}
