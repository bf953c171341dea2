#pragma once
// Whether a note read from outside (a file imported, a supplier's XML) is what
// it says: one note, signed on the very element that is read, by a
// certificate of its issuer valid at the issue time and chained to a root
// this installation trusts, with the authority's protocol (when the file
// carries one) for that note. No root is ever fetched: the company's own
// certificate file carries its certification authorities, and the
// installation may keep more in a folder.
#include <QByteArray>
#include <QDateTime>
#include <QString>

typedef struct _xmlDoc xmlDoc;
typedef struct x509_st X509;

struct TRaizesConfiaveis {
    QByteArray pfx;   // the company's own PKCS#12: its chain is trusted
    QString senha;
    QString pasta;    // PEM or DER certificates the installation trusts
};

namespace ProvaDoEmitente {
// Empty when the note of `doc` (an NFe or an nfeProc) is proved; otherwise the
// reason, in Portuguese, for the user. `documentoEmitente` is the issuer's
// CNPJ or CPF (digits), `dhEmi` the note's issue time.
QString Provar(xmlDoc* doc, const QString& documentoEmitente, const QDateTime& dhEmi, const TRaizesConfiaveis& raizes);
// The first of those checks alone, for a reader to run before it reads the
// data: one NFe, one infNFe, at most one protNFe, no comment or processing
// instruction anywhere. Empty when it holds.
QString FormaDeUmaNota(xmlDoc* doc);
// CNPJ (or a person's CPF) of an ICP-Brasil certificate: the alternative-name
// fields 2.16.76.1.3.3 / 2.16.76.1.3.1, else the "NAME:DOCUMENT" common name.
// Upper-case letters and digits only; empty when it carries none.
QString DocumentoDoCertificado(X509* x);
}
