/*
 * Passes the sale's card operations to the card-terminal core, which is looked up again on each
 * call, so a core started after installation is still found. Without one, a payment is refused
 * with a notice, while confirming, undoing and resuming do nothing. The sale number is not
 * forwarded, so the core must itself track which transactions are pending.
 */
#include "checkout/TerminalCartaoTef.h"

#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "pos/TefDigital.h"

// The cast gives null both when there is no current TEF and when it is of another type.
TTefDigital* TTerminalCartaoTef::Core() { return dynamic_cast<TTefDigital*>(TefAtual()); }

void TTerminalCartaoTef::DefinirTotais(const Decimal& totalVenda, const Decimal& totalPago) {
    m_totalVenda = totalVenda;
    m_totalPago = totalPago;
}

bool TTerminalCartaoTef::AdicionarPagamento(TDados&, const QString& indice, int financiamento, int parcelas, const Decimal& valor,
                                            const Decimal&, const Decimal&, int codigoLinha) {
    TTefDigital* tef = Core();
    if (!tef) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("O TEF precisa ser inicializado primeiro."));
        return false;
    }
    return tef->AdicionarPagamento(indice, financiamento, parcelas, valor, codigoLinha);
}

void TTerminalCartaoTef::FinalizarVenda(TDados&, int) {
    if (TTefDigital* tef = Core()) tef->FinalizarVenda();
}

void TTerminalCartaoTef::CancelarVenda(TDados&, int) {
    if (TTefDigital* tef = Core()) tef->CancelarVenda();
}

bool TTerminalCartaoTef::EmPagamento() const {
    const TTefDigital* tef = Core();
    return tef && tef->EmPagamento();
}

void TTerminalCartaoTef::RetomarPendentes(TDados&, const QStringList& nsus) {
    if (TTefDigital* tef = Core()) tef->RetomarPendentes(nsus);
}

void InstalarTerminalCartaoTef() { DefinirTerminalCartao(std::make_shared<TTerminalCartaoTef>()); }
