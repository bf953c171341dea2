#pragma once
// The NFC-e panel's rebuild of a stored note: the sale's document filled again
// from the note's rows, with the emission time, the contingency time and its
// justification the note was first given (so the key never changes), signed
// with this computer's certificate; and the refresh of its items' taxes from
// the product register before a first authorisation.
#include "checkout/EmissaoNFCeVenda.h"
#include "fiscal/nfce/TransmissaoPainelNFCe.h"

#include <functional>

class TMontagemNFCePainel : public IMontadorNFCePainel {
public:
    // This computer's fiscal component for the company; none: the program's own.
    using TFabricaAmbiente = std::function<TAmbienteNFCe(TDados&)>;
    explicit TMontagemNFCePainel(TFabricaAmbiente ambiente = {});
    void AtualizarItensPeloCadastro(TDados& dados, int nota) override;
    QString MontarNFCe(TDados& dados, int nota, bool online) override;
    // The document without signing it (tests look at what it holds).
    TNFe Preencher(TDados& dados, int nota, bool online);

private:
    TAmbienteNFCe Ambiente(TDados& dados);
    TFabricaAmbiente m_ambiente;
};

// Installed at start-up so that the panel's F5 rebuilds notes.
void InstalarMontadorNFCePainel();
