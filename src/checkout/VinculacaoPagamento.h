#pragma once
// Card payments taken on a stand-alone machine, bound before the NFC-e to the
// machine, the card brand and the authorisation code of the card receipt,
// where the state requires it (Ceará).
#include <QString>
#include <functional>

class TDados;

// What the operator captured for one payment.
struct TPagamentoCapturado {
    QString Cnpj, IdTerminal, Bandeira, Autorizacao;
};
// Asks the operator for one payment (the text shows the method and value);
// false when cancelled. The screens install the binding window.
using TCapturaPagamento = std::function<bool(TDados& dados, const QString& descricao, TPagamentoCapturado& captura)>;
void DefinirCapturaPagamento(TCapturaPagamento captura);

// Binds, in line order, the sale's stand-alone card lines that still lack an
// authorisation code, when the company's state requires it; each captured
// line is written at once. Raises "Vinculacao do pagamento (CE) cancelada.
// Finalizacao abortada." when the operator cancels (the lines bound before
// stay bound); raises the same when no capture window is installed.
void VincularPagamentosCE(TDados& dados, int venda);

// The brand's name of a brand code ("01" → "Visa"), or the code itself.
QString NomeBandeira(const QString& codigo);
