#pragma once
// The road MDF-e (model 58, layout 3.00) built from MDFE_MASTER, its child
// tables, the transport registers and the company; the schema check of the
// manifest and its road modal, and its signature. What the layout cannot
// carry is refused in Portuguese before anything is signed.
#include "fiscal/rules/RegrasContingenciaDFe.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TConexao;
class TCertificadoA1;
typedef struct _xmlDoc xmlDoc;

// What the transmission decides for one build.
struct TOpcoesMDFe {
    TFormaEmissao Forma = TFormaEmissao::teNormal;   // normal or off-line (teContingencia)
    int CodigoNumerico = 0;                           // 0: a new random cMDF
    QDateTime DhEmissao;                              // null: now
    // Off-line only: the QR code carries the key signed with this certificate.
    const TCertificadoA1* Certificado = nullptr;
};

struct TMDFeMontado {
    QByteArray Xml;   // unsigned, with infMDFeSupl
    QString Chave, CodigoNumerico;
    QDateTime DhEmissao;
};

// Blanks, '(', ')', ',', '-', '.' and '/' taken out (the layout's CNPJ/CPF).
QString LimparDocumento(const QString& texto);
// The document of a recipient as the authorised-XML list takes it: cleaned,
// then a CPF (up to 11 digits) padded to 11, a CNPJ to 14; empty stays empty.
QString NormalizarCNPJCPF(const QString& texto);
// The state code of the issuing company (EMPRESA.ID_UF, else from its UF); 0 when unknown.
int CodigoUFEmpresa(TConexao& conexao, int empresa);
// The company row can give the key and the issuer: a state code and a
// 7-digit city code that starts with it.
bool CidadeDaEmpresaValida(int cUF, int idCidade);

// Raises (Excecao, Portuguese) on what stops the build: a modal other than
// road, the vehicle or the driver not found, a document whose recipient has
// no city, a company without a postal code.
TMDFeMontado MontarMDFe(TConexao& conexao, int codigo, const TOpcoesMDFe& opcoes = {});
// The QR code address of a key; off-line ones carry "&sign=".
QString UrlQrCodeMDFe(int tpAmb, const QString& chave, const TCertificadoA1* certificadoOffline = nullptr);

namespace EsquemaMDFe {
QString Pasta(const QString& pastaEsquemas);
// Errors of an MDF-e (root MDFe) against mdfe_v3.00.xsd and its road modal.
QStringList ValidarMDFe(xmlDoc* doc, const QString& pastaEsquemas, bool assinado = true);
// Errors of an event (root eventoMDFe) and of its detail.
QStringList ValidarEvento(xmlDoc* doc, const QString& pastaEsquemas, const QString& xsdDetalhe, bool assinado = true);
}

// The manifest signed on infMDFe after its schema check (ErroEsquema
// "Falha na validação do XML pelo schema: ..." otherwise).
QByteArray AssinarMDFe(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas);
// An event signed on infEvento after its schema and detail checks.
QByteArray AssinarEventoMDFe(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas,
                             const QString& xsdDetalhe);
