#pragma once
// Around the CT-e component: the authoriser's status, the emission type,
// signing (off-line form included), sending and classifying the answer, the
// key query after a lost answer, and the numbers kept pending after a send
// without an answer, resolved once the authority is back.
#include "fiscal/rules/RegrasContingenciaDFe.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class TConexao;
class TComponenteCTe;

class TContingenciaCTe {
public:
    static TStatusAutorizador ConsultarStatus(TComponenteCTe& componente, TFormaEmissao forma);
    // SVC-RS or SVC-SP as given, anything else normal.
    static void AplicarForma(TComponenteCTe& componente, TFormaEmissao forma);
    // Signs the loaded CT-e (its off-line form when its key says off-line:
    // dhCont and xJust given here) after the schema check; raises on failure.
    static void AssinarEValidar(TComponenteCTe& componente, const QDateTime& dhCont = {}, const QString& xJust = {});
    // Never raises for a send failure: the error goes into Erro.
    static void Enviar(TComponenteCTe& componente, int lote, TResultadoEnvioDFe& resultado);
    // True (the result filled as authorised) when the authority has the
    // loaded CT-e authorised.
    static bool ConsultarChave(TComponenteCTe& componente, TResultadoEnvioDFe& resultado);
    // Settles the pending CT-e numbers (10 minutes old or more); the count
    // resolved (N or C), one line per number for the operator in `mensagem`.
    static int ResolverNumeroPendente(TConexao& conexao, TComponenteCTe& componente, const QString& cnpj, QString& mensagem);
    // The signed cancellation event of a key (also used by the console).
    static QByteArray EventoCancelamento(TComponenteCTe& componente, const QString& chave, const QString& cnpj,
                                         const QString& protocolo, const QString& justificativa, int sequencia = 1);
    // The event sent, as the result of its answer: cStat of the event
    // answer (or of the request), xMotivo, and the procEventoCTe text on
    // success. Raises ErroComunicacaoSefaz when no answer came.
    struct TRespostaEvento {
        int cStat = 0;
        QString xMotivo;
        QByteArray xmlProcEvento;
    };
    static TRespostaEvento EnviarEvento(TComponenteCTe& componente, const QByteArray& evento);
    // What a redone off-line CT-e changed of the one whose DACTE already left
    // (key, issue time, CFOP, the parties, values and ICMS, cargo value): one
    // line per change, empty when nothing that matters changed.
    static void CompararXmlRefeito(const QString& guardado, const QString& refeito, QString& diferencas);
    // The authorised document: CTe and its protCTe in a cteProc.
    static QByteArray ComProtocolo(const QByteArray& cteAssinado, const QByteArray& protCTe);
};
