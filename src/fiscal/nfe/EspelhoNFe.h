#pragma once
// The DANFE of the NF-e editor: the stored XML of a note sent or issued in
// contingency, or, for a note not yet sent, a mirror built now without fiscal
// value. A mirror of a note without a key stores the key and the XML it
// showed; a key already stored is never replaced here.
#include <QString>

class TDados;

namespace EspelhoNFe {
// The PDF written (empty after a warning shown to the user); `simplificado`:
// the mirror of a note not sent yet in the simplified layout.
QString Gerar(TDados& dados, int nota, const QString& pastaPdf, bool simplificado = false);
// The company's PDF folder for it (PATHPDF, the program's "PDF" when blank);
// empty when the company has no NF-e parameters yet.
QString PastaDoEspelho(TDados& dados, int empresa);
}

// What the e-mail of a note needs: its number and XML, the company's address
// and name, the customer's address, name and document.
struct TEmailDaNFe {
    bool existe = false;
    int empresa = 0;
    QString numero, xml, emailEmpresa, fantasia, emailCliente, razao, cnpj;
};
TEmailDaNFe EmailDaNFe(TDados& dados, int nota);
