#pragma once
// The NF-e outcome (F7 "NF-e Online") of the payment screen: the note is
// written from the sale by the rules; the screens install the review of the
// note in the NF-e editor and the customer's register. Without them the note
// is written and its review says "Disponível em breve".
#include <memory>

class TDados;

class IRevisaoNFe {
public:
    virtual ~IRevisaoNFe() = default;
    // Opens the NF-e editor on the note for review and transmission; true when
    // it left the note transmitted or in contingency.
    virtual bool AbrirNFeParaRevisao(TDados& dados, int nota) = 0;
    // Opens the people register on the sale's customer to complete it.
    virtual void AbrirCadastroDoCliente(TDados& dados, int venda) = 0;
};

void DefinirRevisaoNFe(std::shared_ptr<IRevisaoNFe> revisao);
// The installed review, or null.
IRevisaoNFe* RevisaoNFe();
