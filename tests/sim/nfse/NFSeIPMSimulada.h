#pragma once
// The web service of an IPM city simulated on loopback, as strict as the real
// one where the program depends on it: the note posted as the form's file
// "f1" with the web-service login (HTTP Basic), the layout's fields and
// patterns checked with the city's message codes, the provider's registration
// the login's own, one note per RPS. A send is answered with the note, or (as
// a city that processes later) only with its authenticity code; a note of the
// test environment (nfse_teste) is validated and never issued, so cancelling
// it answers 00206. Consults by number (with the municipal registration) or
// by authenticity code; cancellation by number. Every request and answer is
// kept under the artefacts folder (nfse/).
#include "sim/https/ServicoHttpsDeTeste.h"

#include <QList>
#include <QString>

class TNFSeIPMSimulada : public TServicoHttpsDeTeste {
public:
    struct TNota {
        QString numero, codigo, chave, rps, serieRps, cnpjPrestador, cidade, miolo;   // miolo: tomador, itens and rps as sent
        QString valores;                                                          // the nf values as sent
        bool cancelada = false;
        QString motivo;
    };
    // The login the city gave the company, and the registration (IM) consults must carry.
    TNFSeIPMSimulada(QString aUsuario, QString aSenha, QString aCnpj, QString aIM);
    ~TNFSeIPMSimulada() override;

    QString Base() const;

    // From the next send on: answer only the authenticity code (the note is
    // issued, its number comes out in a consult).
    void ReceberSemNumero(bool sim);
    // A note cancelled on the city's portal.
    void CancelarForaDoSistema(const QString& numero);
    QList<TNota> Notas() const;
    int Testes() const;   // test-environment notes validated

private:
    QByteArray Responder(const TPedido& p, int& http) override;
    QByteArray TipoDoErro() const override { return "text/xml"; }
    QByteArray Enviar(const QString& xml, bool teste);
    QByteArray Consultar(const QString& xml);
    QByteArray Cancelar(const QString& xml);
    QByteArray NotaCompleta(const TNota& n) const;
    QByteArray Guardar(const QString& tipo, const QString& pedido, const QByteArray& resposta);

    QString m_usuario, m_senha, m_cnpj, m_im;
    bool m_semNumero = false;
    QList<TNota> m_notas;
    int m_testes = 0, m_sequencia = 0;
};
