#pragma once
// The company certificate of this computer. In place of an operating-system
// certificate store, the installation keeps PKCS#12 files in a folder
// (<program folder>/Certificados); each is read with OpenSSL (never through a
// shell) with the company's certificate password, a stored secret.
#include <QDateTime>
#include <QList>
#include <QString>

struct TCertificadoInstalado {
    QString Serie;        // serial number, hexadecimal, upper case
    QString CNPJ;         // normalised (0-9, A-Z); a CPF for an individual's certificate
    QString Titular;      // holder's name
    QDateTime Vencimento;
    QString Arquivo;      // the PKCS#12 file
};

struct TConfigCertificado {
    QString NumeroSerie, ArquivoPFX, Senha, CNPJ;
    int CryptLib = 3;
};

enum class TOrigemCertificado { ocNenhum = 0, ocSerie = 1, ocCNPJ = 2, ocArquivo = 3 };

struct TCertificadoDoComputador {
    TOrigemCertificado Origem = TOrigemCertificado::ocNenhum;
    QString NumeroSerie, ArquivoPFX, Titular;
    QDateTime Vencimento;   // invalid for a file chosen by path or nothing chosen
    bool SerieVencida = false;
};

namespace CertificadoLocal {
QString PastaPadrao();   // <program folder>/Certificados
// Serial, holder, CNPJ/CPF (ICP-Brasil alternative-name fields 2.16.76.1.3.3 and
// 2.16.76.1.3.1, else the "NAME:CNPJ" common name) and expiry of one file.
// False when the file is not a PKCS#12 that opens with the password.
bool LerArquivo(const QString& arquivo, const QString& senha, TCertificadoInstalado& saida);
// Every .pfx/.p12 of the folder that opens with the password, by file name.
QList<TCertificadoInstalado> Listar(const QString& pasta, const QString& senha);
// One line of the certificate list: holder, CNPJ and expiry; an expired one says so.
QString LinhaDaLista(const TCertificadoInstalado& c, const QDateTime& agora = QDateTime::currentDateTime());

QString NormalizarSerie(const QString& s);
QString NormalizarCNPJ(const QString& s);
TConfigCertificado MontarConfigCertificado(const QString& serie, const QString& arquivo, const QString& senha,
                                           const QString& cnpj, int cryptLib);
bool CertificadoVencido(const TCertificadoInstalado& c, const QDateTime& agora = QDateTime::currentDateTime());
bool MesmaRaizCNPJ(const TCertificadoInstalado& c, const QString& cnpj);
// The decision of the Part, over the folder's list in place of the store.
TCertificadoDoComputador DecidirCertificado(const QList<TCertificadoInstalado>& instalados,
                                            const TConfigCertificado& config,
                                            const QDateTime& agora = QDateTime::currentDateTime());
QString DescreverCertificadoDoComputador(const TConfigCertificado& config, const TCertificadoDoComputador& d,
                                         const QDateTime& agora = QDateTime::currentDateTime());
int GravidadeCertificado(const TConfigCertificado& config, const TCertificadoDoComputador& d,
                         const QDateTime& agora = QDateTime::currentDateTime());
}
