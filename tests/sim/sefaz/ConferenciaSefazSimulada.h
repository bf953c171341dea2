#pragma once
// What the simulated authority checks on its own, apart from the program's
// code: the official schema read by libxml2 as it is (no shortcut of the
// program's validator), the access key rebuilt from the note's fields, and
// the CNPJ of the certificate that signed a document.
#include <QString>
#include <QStringList>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace ConferenciaSefazSimulada {
// libxml2's errors for `doc` against the XSD file (empty when valid); each
// schema file is compiled once per run.
QStringList ValidarNoEsquemaOficial(xmlDoc* doc, const QString& arquivoXsd);
// The 44 characters the note's ide and emit fields give: cUF, AAMM of dhEmi,
// the issuer's CNPJ (or CPF padded), mod, serie, nNF, tpEmis, cNF and cDV.
QString ChaveDosCampos(xmlNode* infNFe);
// The CNPJ (ICP-Brasil field 2.16.76.1.3.3) of the certificate carried in
// the signature under `no`; empty when there is none.
QString CnpjDoCertificado(xmlNode* no);
}
