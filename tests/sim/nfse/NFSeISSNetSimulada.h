#pragma once
// The web service of an ISSNet city (the ABRASF layout, version 2.04)
// simulated on loopback, as strict as the real one where the program depends
// on it: mutual TLS with a certificate of the test authority, the SOAP
// envelope with its action, the header and data messages as text, every
// message checked against the layout's schema, the RPS and the batch signed
// (each signature verified), the provider the registered company (CNPJ and
// municipal registration), one note per RPS. A batch is answered with its
// note, or (as a city that processes later) only with its protocol, closed
// when the test processes it (with a note, or rejected). Consults by RPS and
// by protocol, and by a range of note numbers; cancellation by the note's number. Every request and answer is kept under the artefacts folder
// (nfse/issnet-*).
#include "sim/https/ServicoHttpsDeTeste.h"

#include <QList>
#include <QString>

class TNFSeISSNetSimulada : public TServicoHttpsDeTeste {
public:
    struct TNota {
        QString numero, codigo, protocolo, rps, serie, tomador, item, valor;
        bool processada = true, rejeitada = false, cancelada = false;
        QString lote;   // the signed batch as received
    };
    TNFSeISSNetSimulada(QString aCnpj, QString aIM);
    ~TNFSeISSNetSimulada() override;

    QString Base() const;
    static QString ArquivoEsquema();

    // From the next batch on: answer only the protocol; the note waits for Processar.
    void ProcessarDepois(bool sim);
    // Processes the batches waiting: each gets its note, or (rejeitar) the refusal.
    void Processar(bool rejeitar = false);
    QList<TNota> Notas() const;
    // The next request is served, and its answer lost on the way back (the
    // program gets a gateway's page).
    void PerderProximaResposta();

private:
    QByteArray Responder(const TPedido& p, int& http) override;
    QByteArray TipoDoErro() const override { return "text/xml"; }
    QByteArray Atender(const QString& operacao, const QString& dados);
    QByteArray Enviar(const QString& dados);
    QByteArray ConsultarRps(const QString& dados);
    QByteArray ConsultarLote(const QString& dados);
    QByteArray ConsultarFaixa(const QString& dados);
    QByteArray Cancelar(const QString& dados);
    QString CompNfse(const TNota& n) const;
    QByteArray Guardar(const QString& tipo, const QByteArray& pedido, const QByteArray& resposta);

    QString m_cnpj, m_im;
    bool m_depois = false, m_perder = false;
    QList<TNota> m_notas;
    int m_sequencia = 0, m_protocolo = 7000;
};
