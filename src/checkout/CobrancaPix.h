#pragma once
// Charging a sale's PIX when its payment is concluded: the company's static
// QR code, confirmed by the cashier, or a dynamic charge at its PIX provider.
// A PIX received once is not charged again: a repeated conclusion (or the
// payment screen opened again) charges only what is still missing.
#include "checkout/CobrancasNoFechamento.h"
#include "platform/base/Decimal.h"

#include <QHash>
#include <QString>
#include <functional>

class TDados;

// The sale's PIX lines not taken on a card terminal: VENDAS_FPG of TIPO 'I'
// and VALOR above 0 whose method uses neither TEF (4 decimals).
Decimal TotalPIXDaVenda(TDados& dados, int venda);

// What the static QR window is asked: amount, sale code as the code's txid and
// "PV" + code as the text to the payer. Answers whether the cashier confirmed.
struct TPedidoPixEstatico {
    Decimal Valor;
    QString CodVenda, NVenda;
};
using TJanelaPixEstatico = std::function<bool(TDados& dados, const TPedidoPixEstatico& pedido)>;

// The dynamic charge at the provider: given the sale's whole PIX, charges what
// its concluded charges do not cover and answers whether the PIX is now whole.
// Absent, a dynamic provider's PIX lines are taken as entered by hand.
using TCobrancaPixDinamica = std::function<bool(TDados& dados, int venda, const Decimal& valor)>;

class TCobrancaPix : public IPixNoFechamento {
public:
    TCobrancaPix(TJanelaPixEstatico estatico, TCobrancaPixDinamica dinamica = {})
        : m_estatico(std::move(estatico)), m_dinamica(std::move(dinamica)) {}
    // Raises "PAGAMENTO PIX NÃO RECEBIDO, TENTE NOVAMENTE!" (static) or
    // "PAGAMENTO PIX CANCELADO, VERIFIQUE E TENTE NOVAMENTE!" (dynamic) when not received.
    void ReceberPIX(TDados& dados, int venda) override;
    // What of the sale's PIX this program has already seen received.
    Decimal JaRecebido(int venda) const { return m_recebido.value(venda); }

private:
    void ReceberPIXEstatico(TDados& dados, int venda, const Decimal& valor);
    void ReceberPIXDinamico(TDados& dados, int venda, const Decimal& total);
    TJanelaPixEstatico m_estatico;
    TCobrancaPixDinamica m_dinamica;
    QHash<int, Decimal> m_recebido;
};

// The company's PIX provider (EMPRESA.API_PIX_BANCO; 5 is the static QR code;
// kSemProvedorPix when the company never chose one).
constexpr int kProvedorPixEstatico = 5;
constexpr int kSemProvedorPix = -1;
int ProvedorPixDaEmpresa(TDados& dados);
