#pragma once
// The national DF-e distribution service (NFeDistribuicaoDFe, layout 1.01):
// the requests by last NSU and by access key, and the reading of its answer.
// Each docZip is base64 of a gzip stream: it is inflated with a cap on its
// size (a small answer must never become gigabytes in memory) and read as
// outside XML (no DTD, no entity); summaries (resNFe) and full notes
// (procNFe) are checked against their official schemas before anyone uses them.
#include "platform/fiscal/ClienteSefaz.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

class TCertificadoA1;

// One document of an answer.
struct TDocumentoDFe {
    QString NSU;
    QString schema;      // as the answer names it ("resNFe_v1.01.xsd", "procNFe_v4.00.xsd", ...)
    QByteArray xml;      // the inflated document
    bool valido = false; // read and valid against its schema (summaries and full notes only)
    QString erro;        // why it is not valid
    // Of an NF-e summary (resNFe); chDFe is empty for any other document.
    QString chDFe, CNPJ, xNome, IE, vNF;
    QDateTime dhEmi;
    int cSitDFe = 0;     // 0 authorised, 1 denied, 2 cancelled
    bool EhResumoNFe() const { return schema.startsWith(QLatin1String("resNFe")); }
    bool EhProcNFe() const { return schema.startsWith(QLatin1String("procNFe")); }
};

struct TRetornoDistribuicao {
    int cStat = 0;
    QString xMotivo, ultNSU, maxNSU;
    std::vector<TDocumentoDFe> documentos;
    QByteArray xml;   // the retDistDFeInt element
};

namespace DistribuicaoDFe {
// Largest inflated docZip taken: a note with 990 items stays well below.
inline constexpr qsizetype LimiteDocumento = 4 * 1024 * 1024;

QByteArray PedidoPorNSU(int tpAmb, const QString& cUFAutor, const QString& documento, qint64 ultNSU);
QByteArray PedidoPorChave(int tpAmb, const QString& cUFAutor, const QString& documento, const QString& chave);
// base64 + gzip -> the document; ErroXml when not base64, not gzip, cut short
// or larger than `limite` once inflated.
QByteArray Descompactar(const QByteArray& base64, qsizetype limite = LimiteDocumento);
// Reads an answer (SOAP or the bare retDistDFeInt). No valid answer raises
// ErroComunicacaoSefaz; a docZip that cannot be inflated raises ErroXml.
// `pastaEsquemas` (the root holding nfe/) checks the documents.
TRetornoDistribuicao Ler(const QByteArray& resposta, const QString& pastaEsquemas);
// The request sent to the national environment's address, with the SOAP
// 1.2 envelope and action of the service.
TRetornoDistribuicao Consultar(const QByteArray& pedido, const TConfigClienteSefaz& config,
                               const TCertificadoA1& certificado, const QString& pastaEsquemas);
QString Acao();
QString Wsdl();
}  // namespace DistribuicaoDFe
