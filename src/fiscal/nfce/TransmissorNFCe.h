#pragma once
// One exchange with the tax authority for an NFC-e (a send, a key query),
// always answered as a result with the translation of the status instead of
// an exception.
#include "fiscal/nfe/MensagemSEFAZ.h"

#include <QString>
#include <memory>

class TClienteSefaz;

struct TResultadoTransmissaoNFCe {
    bool Sucesso = false;
    int cStat = 0;
    QString xMotivo, Chave, Protocolo, XMLAssinado;
    TMensagemSEFAZ Mensagem;
};

class TTransmissorNFCe {
public:
    explicit TTransmissorNFCe(std::shared_ptr<TClienteSefaz> cliente);
    // Sends one signed note; the batch number is `ANumeroLote` (1 when it is
    // not a number).
    TResultadoTransmissaoNFCe Enviar(const QString& xmlAssinado, const QString& ANumeroLote);
    TResultadoTransmissaoNFCe Consultar(const QString& AChave);
    // A signed batch of events (envEvento); a success for 128, 135, 136 and 155.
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

private:
    TClienteSefaz& Cliente() const;
    std::shared_ptr<TClienteSefaz> m_cliente;
};
