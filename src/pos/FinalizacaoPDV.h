#pragma once
// Finishing the sale at the till: the checks and the header's stamps before
// the payment screen, the payment screen itself, and what follows its
// outcome (the next sale; at a terminal that is not a cash register, the
// sale stored as a pre-sale).
//
// The payment screen arrives with the sale-closing subsystem and plugs in
// through ITelaPagamento; until one is installed, finishing stops after the
// checks with "Disponível em breve" and writes nothing to the sale's payment.
#include <memory>

class TDados;
class TVendaPDV;

class ITelaPagamento {
public:
    virtual ~ITelaPagamento() = default;
    // Shows the payment screen for the sale, modal; true when it concluded
    // the sale (vFinalizou). Mode 1 at a cash register, 0 elsewhere.
    virtual bool Pagar(TDados& dados, int venda, int modo, bool podeEmitir) = 0;
};
void DefinirTelaPagamento(std::shared_ptr<ITelaPagamento> tela);
ITelaPagamento* TelaPagamento();

enum class TFinalizacao { Recusada, Indisponivel, Abandonada, Concluida };
// btnFinalizaClick's rules for the sale on screen. Refusals are shown through
// the dialog routines; a delivery order still for the default customer raises
// "Informe o Cliente!".
TFinalizacao FinalizarVenda(TVendaPDV& venda);
