#pragma once
// What the conclusion of a payment calls in modules that come later: the card
// terminal's charges, the PIX charge and spending the customer's credit.
// Without them the card and PIX lines are entered by hand (charged on a
// stand-alone machine) and no credit is spent.
#include <functional>
#include <memory>

class TDados;

class ICartoesNoFechamento {
public:
    virtual ~ICartoesNoFechamento() = default;
    // Charges the sale's card lines not yet through the terminal; false when
    // a transaction did not conclude (the reason already shown). Transactions
    // of the classic terminal are confirmed only once `emitirNFCe` issued the
    // sale's note (it answers whether the sale was finished by it).
    virtual bool ProcessarTEF(TDados& dados, int venda, const std::function<bool()>& emitirNFCe) = 0;
    // Undoes the sale's terminal transactions: the operator left the payment
    // screen without finishing the sale.
    virtual void CancelarVenda(TDados& dados, int venda) = 0;
    // Before the payment screen empties the lines it opens on: the payments
    // a run that ended left created and unfinished on them (a card waiting at
    // the machine) are settled with their service, and the cashier told what
    // became of each. Nothing to settle by default.
    virtual void AcertarPagamentosDeOutraExecucao(TDados& /*dados*/, int /*venda*/) {}
};
void DefinirCartoesNoFechamento(std::shared_ptr<ICartoesNoFechamento> cartoes);
ICartoesNoFechamento* CartoesNoFechamento();

class IPixNoFechamento {
public:
    virtual ~IPixNoFechamento() = default;
    // Charges the sale's PIX line; raises when it was not received.
    virtual void ReceberPIX(TDados& dados, int venda) = 0;
};
void DefinirPixNoFechamento(std::shared_ptr<IPixNoFechamento> pix);
IPixNoFechamento* PixNoFechamento();

class ICreditoClienteNoFechamento {
public:
    virtual ~ICreditoClienteNoFechamento() = default;
    // Spends the customer's credit for the sale's store-credit lines, inside
    // the posting's write.
    virtual void UtilizarCreditoDaVenda(TDados& dados, int venda) = 0;
};
void DefinirCreditoClienteNoFechamento(std::shared_ptr<ICreditoClienteNoFechamento> credito);
ICreditoClienteNoFechamento* CreditoClienteNoFechamento();
// Installs the customer's credit ledger as the spender of the sales' store credit.
void InstalarCreditoClienteDoLivro();
