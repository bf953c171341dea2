#pragma once
// The company's manifests the authority still holds as not closed: the
// query refills the company's rows of MDFE_ENCERRAR (and only them: other
// companies' lists stay), then every manifest the system holds as
// authorised ('T') but the authority no longer lists is consulted one by
// one and marked closed (132) or cancelled (101, 151, 155). The closing of
// a listed manifest goes through TDmMDFe with the company's own state and
// city.
#include "fiscal/transport/DmMDFe.h"

#include <QString>
#include <vector>

class TConexao;

struct TConferenciaMDFe {
    int Encerrados = 0, Cancelados = 0, Inconclusivos = 0, NaoConsultados = 0;
    int Total() const { return Encerrados + Cancelados + Inconclusivos + NaoConsultados; }
};

struct TLinhaNaoEncerrado {
    QString Chave, Protocolo;
};

class TNaoEncerradosMDFe {
public:
    TNaoEncerradosMDFe(TConexao& conexao, TComponenteMDFe componente, int empresa, int usuario);
    // "F2 · Pesquisar": the query, the list and the reconciliation (its
    // summary dialog when a row was counted). Raises what the query raises,
    // after keeping what it got.
    TConferenciaMDFe Pesquisar();
    // The rows the screen lists: the company's, not closed from the list, by key.
    std::vector<TLinhaNaoEncerrado> Lista() const;
    // "F3 · Encerrar" of one listed key. True when the authority registered it.
    bool Encerrar(const QString& chave, const QString& protocolo);

private:
    TConferenciaMDFe ConferirTransmitidos(const QStringList& abertos);
    TConexao& m_conexao;
    TComponenteMDFe m_comp;
    int m_empresa, m_usuario;
};
