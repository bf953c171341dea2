#pragma once
// The page the DACTE and the DAMDFE share (A4 portrait, QPainter to PDF):
// their lines in order, the key's barcode under the key line, the QR code
// at the top right, and a grey band for every line that starts with
// "EMITIDO EM" or "EMISSÃO EM" (contingency, homologation).
#include <QString>
#include <QStringList>

// Raises Excecao (Portuguese, naming `documento`) when the file cannot be written.
void GravarPdfAuxiliarDFe(const QStringList& linhas, const QString& chave, const QString& qr, const QString& arquivo,
                          const QString& documento);
