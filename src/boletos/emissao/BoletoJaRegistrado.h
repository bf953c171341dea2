#pragma once
// Titles whose boleto is live at the bank when the operator asks for their
// boletos again: printed again as registered (second copy), or written off at
// the bank and replaced by a new one with a new number. A replacement whose
// write-off the bank did not confirm goes ahead only when the operator says
// so, and the old boleto is kept in the register as "SUBSTITUIDO".
#include <QList>
#include <QString>

class TDados;
struct TConfigCobranca;

enum class TEscolhaRegistrado { Cancelar, BoletoNovo, SegundaVia };

// Asks "Boleto já registrado" about `registrados`, of `total` titles passed.
TEscolhaRegistrado PerguntarBoletoJaRegistrado(TDados& dados, const TConfigCobranca& config, const QList<int>& registrados,
                                               int total, const QString& modulo);
// The titles written off at the bank (or let go by the operator without the
// write-off) that now take a new boleto.
QList<int> BaixarParaBoletoNovo(TDados& dados, const QList<int>& registrados, const QString& modulo);
// The title's boleto replaced without a confirmed write-off: a new number,
// ready for registration or remittance, the old one marked "SUBSTITUIDO".
void SubstituirBoletoSemBaixa(TDados& dados, int titulo, const QString& motivo, const QString& modulo);
