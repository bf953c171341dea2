#pragma once
// Reading what the national NFS-e environment hands back: the 50-character
// access key inside any text, the cancellation events of a note (their
// codes, the XMLs an answer carries, gzip and Base64 undone) and the values
// and date-times of their elements. Plain functions: no database, no network.
#include <QString>
#include <QStringList>

namespace NacionalNFSe {

// The cancellation event codes, in the order they are looked for.
extern const QStringList CodigosEventoCancelamento;
// "Cancelamento de NFS-e", "... por Substituição", ...; any other code is a plain cancellation.
QString DescricaoEventoCancelamento(const QString& aCodigo);

// 50 characters; the 10th to 23rd (the issuer's registration, which may have
// letters) digits or capital letters, every other one a digit.
bool ChaveNacionalValida(const QString& aChave);
// The first valid key in a text: after the note's Id ("NFS" + key), else
// after <chNFSe>, else any run of letters and digits that is a key, or a run
// of exactly 50 digits inside one. Empty when none.
QString ExtrairChaveNacional(const QString& aTexto);

// The trimmed text of the first element of that name (a namespace prefix and
// attributes allowed) that holds only text, its five XML entities decoded.
QString ValorDaTagXml(const QString& aXml, const QString& aTag);
// "2026-12-20T10:30..." (T, t or a blank before the time) as "20/12/2026 10:30"; empty otherwise.
QString DataHoraNacionalParaTexto(const QString& aTexto);
// Base64 undone up to twice, then gzip when the bytes are gzip: the XML, or
// empty when the result is not XML or the input is malformed.
QString DecodificarXmlEvento(const QString& aTexto);
// The XMLs of an answer in JSON: "eventoXmlGZipB64", then each "arquivoXml" of "eventos".
QStringList XmlsDoEnvelopeJson(const QString& aEnvelope);

struct TEventoCancelamentoNacional {
    QString Codigo, DataHora, Motivo, ChaveSubstituta, Xml;
};
// True when the XML is a cancellation event of the note of that key.
bool LerEventoCancelamento(const QString& aXml, const QString& aChave, TEventoCancelamentoNacional& oEvento);

}  // namespace NacionalNFSe
