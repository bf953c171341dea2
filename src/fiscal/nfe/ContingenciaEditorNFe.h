#pragma once
// The editor's contingency: when the state's authoriser does not take NF-e,
// or the last send got no answer, F3 lets the user choose how to issue the
// note (wait, send normally again, the state's SVC, an EPEC summary at the
// national environment, or the security paper FS-DA), asks the reason, gives
// the note a new number when the old one may already be authorised, issues
// and prints it without prior authorisation, and later sends the note issued
// in contingency (or returns it to ABERTA when it cannot go as it is).
#include "fiscal/nfe/TransmissaoNFe.h"

class TContingenciaEditorNFe : public IContingenciaEditorNFe {
public:
    bool EscolherContingencia(TTransmissaoNFe& t, TFormaEmissaoNFe& forma) override;
    void EmitirEmContingencia(TTransmissaoNFe& t) override;
    void TransmitirNotaEmContingencia(TTransmissaoNFe& t) override;

    // The reason typed (and, for FS-DA, the paper confirmed); false on cancel.
    static bool PedirMotivoDaContingencia(TTransmissaoNFe& t, TFormaEmissao forma, bool confirmarFSDA, QString& motivo);
    // A new number (and cNF) for a note whose old number was sent without answer.
    static bool RenumerarParaContingencia(TTransmissaoNFe& t);
    static void ImprimirDANFEContingencia(TTransmissaoNFe& t, int copias);
    // Back to situation 1 with its key and contingency columns cleared, when confirmed.
    static bool VoltarNotaParaAberta(TTransmissaoNFe& t, const QString& explicacao);

private:
    void TransmitirNaSVC(TTransmissaoNFe& t, TFormaEmissao forma);
    void TransmitirComAutorizadorNormal(TTransmissaoNFe& t, TFormaEmissao forma, int ultimaRecusa);
    void ReenviarEPEC(TTransmissaoNFe& t);
    bool RefazerXML(TTransmissaoNFe& t, TFormaEmissao forma);
};
