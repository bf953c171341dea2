#pragma once
// The company certificate of this computer. In place of an operating-system
// certificate store, the installation keeps PKCS#12 files in a folder
// (<program folder>/Certificados); each is read with OpenSSL (never through a
// shell) with the company's certificate password, a stored secret.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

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

// The decision for these settings over the folder, kept 60 s per settings
// (serial, file, CNPJ, library). A situation that needs attention (found by
// CNPJ, nothing, expired) is logged once per run until it changes.
TCertificadoDoComputador ResolverCertificadoDoComputador(const TConfigCertificado& config,
                                                         const QString& pasta = PastaPadrao());
void InvalidarCacheCertificado();

// The certificate the fiscal module opened to sign with (its decision and
// expiry), kept for the run; a decision of nothing forgets it.
void RegistrarCertificadoCarregado(const TCertificadoDoComputador& d, const QDateTime& vencimento);

// The terminal panel's reader: the expiry and origin of the certificate this
// computer signs with. One already opened to sign answers first ("WINDOWS"
// for one of the installation's certificates, "REDE" for a file on the
// network, "ARQUIVO" for a local file); else the company's settings are
// resolved ("WINDOWS", or "AUSENTE" when none is here). False when there is
// nothing to report.
bool LerCertificadoDoTerminal(const TConfigCertificado& config, QDateTime& vencimento, QString& origem,
                              const QString& pasta = PastaPadrao());

// Installs a PKCS#12 file into the folder, in place of the operating system's
// import wizard: refuses a missing file ("O arquivo ... não foi encontrado.")
// and one that does not open with the company's password; copies it, empties
// the cache, logs what is new and hands the new certificates to
// `aoTerminar` (whose errors are logged, not raised). Returns them.
using TAoInstalar = std::function<void(const QList<TCertificadoInstalado>&)>;
QList<TCertificadoInstalado> InstalarPFX(const QString& arquivo, const QString& senha, const TAoInstalar& aoTerminar = {},
                                         const QString& pasta = PastaPadrao());
}
