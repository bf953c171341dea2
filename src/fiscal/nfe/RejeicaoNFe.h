#pragma once
// The dialog of a refused, failed or invalid NF-e send from the editor: the
// answer translated, what to do, and the facts of the note that most often
// explain a refusal (both states, internal or interstate, the lines' CFOPs,
// the recipient's contributor status and the final-consumer mark).
#include "fiscal/nfe/MensagemSEFAZ.h"

#include <QString>

struct TNFe;

struct TRejeicaoNFe {
    TMensagemSEFAZ mensagem;   // title, severity and note of the dialog
    QString texto;             // its body
};
// `textoLivre` non-empty: a free error text (translated as such); otherwise
// the answer's cStat and xMotivo. `nota`: the note as the component holds it
// (null when none). `arquivoLog`: today's NF-e log, named when the text is cut.
TRejeicaoNFe MontarRejeicaoNFe(int cStat, const QString& xMotivo, const QString& textoLivre, const TNFe* nota,
                               const QString& arquivoLog);
// Shows it with the dialog of its severity.
void MostrarRejeicaoNFe(const QString& prefixo, const TRejeicaoNFe& r);
