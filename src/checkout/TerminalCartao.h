#pragma once
// The classic card terminal (TEF) as the sale's close sees it: one
// transaction per card line, left unconfirmed until the sale's NFC-e is out,
// then confirmed or undone for the whole sale. The card-terminal core
// installs its window here at start-up; until it does, this computer has no
// card terminal and every classic TEF line is refused.
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDados;

class ITerminalCartao {
public:
    virtual ~ITerminalCartao() = default;
    // The sale's total payable through the terminal and what it already
    // approved, shown by the terminal's window.
    virtual void DefinirTotais(const Decimal& totalVenda, const Decimal& totalPago) = 0;
    // Runs one transaction for the payment line `codigoLinha`: `indice` is the
    // payment index ("03" credit, "04" debit, "05" PIX, "06" voucher);
    // financing 1 to 5 goes to the terminal as such, any other value as not
    // informed. True when approved; the terminal then writes the transaction
    // into the line (NSU, network, brand, FEZ_TEF 'S'...).
    virtual bool AdicionarPagamento(TDados& dados, const QString& indice, int financiamento, int parcelas,
                                    const Decimal& valor, const Decimal& totalPagavel, const Decimal& totalPago,
                                    int codigoLinha) = 0;
    // Confirms the sale's approved transactions still unconfirmed.
    virtual void FinalizarVenda(TDados& dados, int venda) = 0;
    // Undoes the sale's approved transactions still unconfirmed.
    virtual void CancelarVenda(TDados& dados, int venda) = 0;
    // True while the terminal holds transactions of the current sale awaiting
    // confirmation.
    virtual bool EmPagamento() const = 0;
    // Takes back into the current sale the transactions `nsus` a run that
    // died left approved and unconfirmed, so this conclusion confirms them
    // with the sale (or undoes them with it). A terminal that keeps none: nothing.
    virtual void RetomarPendentes(TDados&, const QStringList& /*nsus*/) {}
};

// This computer has no card terminal: nothing is ever approved.
class TSemTerminalCartao : public ITerminalCartao {
public:
    void DefinirTotais(const Decimal&, const Decimal&) override {}
    bool AdicionarPagamento(TDados&, const QString&, int, int, const Decimal&, const Decimal&, const Decimal&,
                            int) override {
        return false;
    }
    void FinalizarVenda(TDados&, int) override {}
    void CancelarVenda(TDados&, int) override {}
    bool EmPagamento() const override { return false; }
};

// Installs the terminal (empty: back to "no card terminal").
void DefinirTerminalCartao(std::shared_ptr<ITerminalCartao> terminal);
ITerminalCartao& TerminalCartao();

// The terminal's menu dialog: a title and options, the first selected; the
// chosen index, or -1 when closed without a choice. `atalhos`: the number
// keys pick the options. The default asks with the program's dialog window.
using TMenuTEF = std::function<int(const QString& titulo, const QStringList& opcoes, bool atalhos)>;
void DefinirMenuTEF(TMenuTEF menu);
int MostrarMenuTEF(const QString& titulo, const QStringList& opcoes, bool atalhos);
