#pragma once
// One exchange with the tax authority for an NF-e or NFC-e (a send, a key query, an
// event), always answered as a result with the translation of the status
// instead of an exception. What an answer means is read once, by the
// engine's judgement (JulgamentoSefaz): a protocol counts only when its key,
// digest and environment are the note's.
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "platform/fiscal/ClienteSefaz.h"

#include <QString>
#include <memory>

struct TResultadoTransmissaoNFCe {
    bool Sucesso = false;
    int cStat = 0;
    QString xMotivo, Chave, Protocolo;
    // The signed note sent; once authorised, the nfeProc (the note with its
    // protocol), which is what is kept.
    QString XMLAssinado;
    TMensagemSEFAZ Mensagem;
    TDesfechoSefaz Desfecho = TDesfechoSefaz::SemRespostaValida;
    // An answer that was not taken: what differed from the note sent.
    QString Divergencia;
};

class TTransmissorNFCe {
public:
    explicit TTransmissorNFCe(std::shared_ptr<TClienteSefaz> cliente);
    // Sends one signed note; the batch number is `ANumeroLote` (1 when it is
    // not a number). A batch received (103, 105) is asked for by its receipt
    // at the intervals its tMed gives; still without a result, or with an
    // answer that is not this note's, the result has no status (cStat 0):
    // the caller queries the key.
    TResultadoTransmissaoNFCe Enviar(const QString& xmlAssinado, const QString& ANumeroLote);
    // The key's situation. With the note's XML its digest must match too, and
    // an authorised note comes back as its nfeProc.
    TResultadoTransmissaoNFCe Consultar(const QString& AChave, const QString& xmlNota = {});
    // A signed batch of events (envEvento): a success only for a retEvento
    // 135, 136 or 155 of this key, type and sequence.
    TResultadoTransmissaoNFCe EnviarEvento(const QByteArray& xmlEnvEvento);
    // The authority's service status; a success only for 107 (in operation).
    TResultadoTransmissaoNFCe StatusServico();
    // The key of the note in hand: its XML's Id, else the first key found in
    // the query's reason, else in the send's reason.
    static QString ExtrairChave(const QString& xmlNota, const QString& motivoConsulta = {},
                                const QString& motivoEnvio = {});
    // The first run of 44 digits or more found in a text, cut to 44; empty when none.
    static QString ExtrairChaveDeTexto(const QString& ATexto);
    // The key of a note's XML (its infNFe Id without "NFe"); empty when none.
    static QString ChaveDoXml(const QString& xml);
    // Receipt queries after a 103/105, and the most a wait between two may last.
    static constexpr int ConsultasDeRecibo = 4;
    static constexpr int EsperaMaximaSegundos = 10;

private:
    TClienteSefaz& Cliente() const;
    void Julgado(TResultadoTransmissaoNFCe& r, const TJulgamentoSefaz& j, const QString& xmlNota);
    std::shared_ptr<TClienteSefaz> m_cliente;
};
