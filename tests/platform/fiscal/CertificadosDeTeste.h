#pragma once
// Certificates made at test time with OpenSSL: a test CA, company
// certificates (PKCS#12, with the ICP-Brasil CNPJ field) and the simulated
// authority's server certificate. Nothing here is a real key.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace CertificadosDeTeste {
// PKCS#12 of a company certificate signed by the test CA.
QByteArray Pfx(const QString& cnpj, const QString& titular, const QString& senha,
               const QDateTime& vencimento = QDateTime::currentDateTimeUtc().addYears(1));
// The same company certificate, its PKCS#12 also carrying the test CA (as a
// shop's file carries its certification authorities).
QByteArray PfxComCadeia(const QString& cnpj, const QString& titular, const QString& senha);
// A certificate with the company's CNPJ that signed itself: no authority
// vouches for it.
QByteArray PfxAutoassinado(const QString& cnpj, const QString& titular, const QString& senha);
// PEM of the test CA (what the simulated authority trusts and what the client
// trusts as the authority's CA).
QByteArray CaPem();
// Server certificate for 127.0.0.1/localhost and its key, PEM.
QByteArray ServidorCertPem();
QByteArray ServidorChavePem();
// xmlsec1 itself verifies the signed file; `elemento` is the signed element
// whose Id attribute the reference names (infNFe, infEvento, infInut).
bool Xmlsec1Confere(const QString& arquivo, const QString& elemento = QStringLiteral("infNFe"));
// Writes `dados` to `caminho`; returns the path.
QString Gravar(const QString& caminho, const QByteArray& dados);
}
