#pragma once
// One note of the NF-e editor turned into the fiscal engine's NF-e document
// (model 55, layout 4.00): identification, parties, items through the shared
// item tax builder, totals checked against the stored ones, transport,
// payment, invoice, technical responsible and additional information. It
// neither signs nor sends; MontarEAssinar builds, validates against the
// official schema and signs.
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "platform/fiscal/NFe.h"

#include <QDateTime>
#include <QString>

class TDados;
class TCertificadoA1;

// The emission type the contingency choice set for this build.
struct TFormaEmissaoNFe {
    TFormaEmissao Forma = TFormaEmissao::teNormal;
    QDateTime DhContingencia;
    QString Motivo;
};

// What a return note lacks to refer each line to the item it returns.
struct TReferenciaDevolucao {
    bool SemRefItem = false;   // a return without item-level references
    bool FaltaItem = true;     // some line has no ITEM_REF
    bool FaltaChave = false;   // some line has no 44-digit CHAVE_REF and the note no single key
    bool DuasChaves = false;   // the references hold keys of more than one note
};

class TMontagemXMLNFe {
public:
    explicit TMontagemXMLNFe(TDados& dados);
    // The document of the note `codigo` numbered `numero` (text; not a
    // whole number gives 0). Raises with the message for the user on the
    // refusals (incomplete customer, government purchase, totals).
    TNFe MontarXMLNFe(int codigo, const QString& numero, const TFormaEmissaoNFe& forma = {});
    // Built, schema-checked and signed: the key filled and the signed XML.
    QByteArray MontarEAssinar(int codigo, const QString& numero, const TFormaEmissaoNFe& forma,
                              const TCertificadoA1& certificado, const QString& pastaEsquemas, TNFe& nfe);

    const TReferenciaDevolucao& Devolucao() const { return m_devol; }
    // DANFE layout of the document (1 portrait, 3 simplified).
    QString TpImp = QStringLiteral("1");

    // The accountant's CNPJ when one of 14 digits is registered, else `padrao`.
    QString CNPJParaAutXML(int empresa, const QString& padrao);
    static void IncluirAutXML(TNFe& nfe, const QString& cnpj, const QString& ufEmitente);

private:
    TDados& d;
    TReferenciaDevolucao m_devol;
};
