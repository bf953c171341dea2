#pragma once
// The sale's close charging its classic card lines through this computer's
// card-terminal core (the one InicializaTef started): each line is one
// payment at the terminal, confirmed or undone with the sale.
#include "checkout/TerminalCartao.h"

class TTefDigital;

class TTerminalCartaoTef : public ITerminalCartao {
public:
    void DefinirTotais(const Decimal& totalVenda, const Decimal& totalPago) override;
    bool AdicionarPagamento(TDados& dados, const QString& indice, int financiamento, int parcelas, const Decimal& valor,
                            const Decimal& totalPagavel, const Decimal& totalPago, int codigoLinha) override;
    void FinalizarVenda(TDados& dados, int venda) override;
    void CancelarVenda(TDados& dados, int venda) override;
    bool EmPagamento() const override;
    void RetomarPendentes(TDados& dados, const QStringList& nsus) override;

private:
    static TTefDigital* Core();
    Decimal m_totalVenda, m_totalPago;
};

// Installed at start-up: the card lines go to the card-terminal core.
void InstalarTerminalCartaoTef();
