#pragma once
// Around the MDF-e services: the authoriser's status, signing (normal or
// off-line), sending and classifying the answer, the key query after a lost
// answer, and the manifest numbers kept pending after a send without an
// answer, resolved once the authority is back (an authorised one is
// cancelled by event, an unknown one is let go).
#include "fiscal/rules/RegrasContingenciaDFe.h"

#include <QByteArray>
#include <QString>

class TConexao;
struct TComponenteMDFe;

class TContingenciaMDFe {
public:
    static TStatusAutorizador ConsultarStatus(const TComponenteMDFe& componente);
    // Schema check then signature; raises ErroEsquema / ErroAssinatura.
    static QByteArray AssinarEValidar(const TComponenteMDFe& componente, const QByteArray& xml);
    // Never raises for a send failure: the error goes into Erro. An
    // authorised answer gives the mdfeProc text in Xml.
    static void Enviar(const TComponenteMDFe& componente, const QByteArray& xmlAssinado, TResultadoEnvioDFe& resultado);
    // True (the result filled as authorised, with its mdfeProc) when the
    // authority has the key authorised; `cStat` gets the query's answer
    // (0 when none came) and `motivo` its xMotivo.
    static bool ConsultarChave(const TComponenteMDFe& componente, const QByteArray& xmlAssinado, TResultadoEnvioDFe& resultado,
                               int* cStat = nullptr, QString* motivo = nullptr);
    // The 44 digits of the manifest's Id; empty when the XML has none.
    static QString ChaveDoXml(const QByteArray& xml);
    // Settles the pending MDF-e numbers 10 minutes old or more; one line per
    // number for the operator in `mensagem`; the count resolved.
    static int ResolverNumeroPendente(TConexao& conexao, const TComponenteMDFe& componente, const QString& cnpj, int usuario,
                                      QString& mensagem);
    // The authorised manifest: MDFe and its protMDFe in an mdfeProc.
    static QByteArray ComProtocolo(const QByteArray& mdfeAssinado, const QByteArray& protMDFe);
};
