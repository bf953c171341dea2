#pragma once
// The national NFS-e issuer simulated on loopback, as strict as the real one
// where the program depends on it: mutual TLS with a certificate of the test
// CA, the DPS gzip'ed in base64 inside JSON, a DPS whose signature does not
// check, whose Id does not match its content or that lacks what the layout
// requires refused with the API's error list; one note per DPS identifier
// (a second send of an identifier already issued is E0014). A test can make
// the next answers refuse the ISS rate (E0600), require it (E0619), refuse
// the municipal registration (E0120), require it (E0116), or issue the note
// and lose the answer (a gateway's HTML page). Every DPS received is kept
// under the artefacts folder (nfse/).
#include "sim/https/ServicoHttpsDeTeste.h"

#include <QMap>
#include <QStringList>

class TNFSeNacionalSimulada : public TServicoHttpsDeTeste {
public:
    struct TNota {
        QString idDps, chave, numero, dps;
        QString cancelamento, motivoCancelamento;   // event code and reason, once cancelled
    };
    TNFSeNacionalSimulada();
    ~TNFSeNacionalSimulada() override;

    // The API root ("https://127.0.0.1:port/SefinNacional").
    QString Base() const;

    // What the next sends answer (each rule holds until cleared).
    void RecusarAliquota(bool sim) { Guardar(m_recusarAliquota, sim); }   // E0600 when pAliq is sent
    void ExigirAliquota(bool sim) { Guardar(m_exigirAliquota, sim); }     // E0619 when it is not
    void RecusarIM(bool sim) { Guardar(m_recusarIM, sim); }               // E0120 when IM is sent
    void ExigirIM(bool sim) { Guardar(m_exigirIM, sim); }                 // E0116 whatever is sent
    // The next accepted DPS is issued, and its answer replaced by a gateway's page.
    void PerderProximaResposta();
    // A note already issued for a DPS identifier (by another program, say).
    void Registrar(const QString& idDps);
    // A note cancelled outside the program (on the national portal).
    void CancelarForaDoSistema(const QString& chave, const QString& codigo, const QString& motivo);

    // Every consult of an event answered with this status and body until cleared (status 0).
    void ResponderEventos(int http, const QByteArray& corpo);
    // Found events answered as the list "eventos" of plain Base64 "arquivoXml" (as some answers come).
    void EventosEmLista(bool sim) { Guardar(m_eventosEmLista, sim); }

    QList<TNota> Notas() const;
    // The DPS received, in order (accepted or not).
    QStringList Recebidas() const;

private:
    QByteArray Responder(const TPedido& p, int& http) override;
    QByteArray Receber(const TPedido& p, int& http);
    QByteArray ReceberEvento(const QString& chave, const TPedido& p, int& http);
    QByteArray Evento(const TNota& n) const;
    TNota Emitir(const QString& idDps, const QString& dps);
    void Guardar(bool& campo, bool valor);

    bool m_recusarAliquota = false, m_exigirAliquota = false, m_recusarIM = false, m_exigirIM = false, m_perder = false;
    bool m_eventosEmLista = false;
    int m_httpEventos = 0;
    QByteArray m_corpoEventos;
    QList<TNota> m_notas;
    QStringList m_recebidas;
};
