#pragma once
// The off-line contingency form of a road CT-e: dhCont and xJust in <ide>,
// the QR code signed with the certificate's key ("&sign="), then the
// document signed. Edits the unsigned text as built (MontarCTe).
#include <QByteArray>
#include <QDateTime>
#include <QString>

class TCertificadoA1;

// Trimmed; accents replaced when asked; then & < > and " escaped, in that order.
QString EscaparTextoXml(const QString& texto, bool semAcentos);
// Raises Excecao with "CT-e off-line: sem o fuso do dhEmi no XML",
// "CT-e off-line: XML sem o grupo <ide>" or "CT-e off-line: XML sem o
// </infCte>"; the schema and the signature raise as AssinarCTe.
QByteArray MontarXmlOffline(const QByteArray& xmlSemAssinatura, const QDateTime& dhCont, const QString& xJust,
                            const QString& uf, int tpAmb, const TCertificadoA1& certificado, const QString& pastaEsquemas,
                            bool semAcentos = false);
