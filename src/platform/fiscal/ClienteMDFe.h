#pragma once
// The MDF-e 3.00 services of the SVRS over mutual TLS (synchronous
// reception of one gzip'ed manifest, key query, status, manifests not
// closed, events) and the reader of their answers.
#include "platform/fiscal/ClienteCTe.h"

#include <vector>

enum class TServicoMDFe { RecepcaoSinc, Consulta, StatusServico, ConsNaoEnc, RecepcaoEvento };

namespace EnderecosMDFe {
QString EnderecoEvento(int tpAmb);
QString Endereco(int tpAmb, TServicoMDFe servico);
QString Wsdl(TServicoMDFe servico);
QString Operacao(TServicoMDFe servico);
// Every request goes to `base` followed by the table address's path. Empty restores.
void DefinirBaseDeTeste(const QString& base);
}

struct TConfigClienteMDFe {
    int tpAmb = 2;
    int limiteSegundos = 30;
    QString arquivoCAs;
};

class TClienteMDFe {
public:
    TClienteMDFe(TConfigClienteMDFe config, std::shared_ptr<TCertificadoA1> certificado);
    // A signed eventoMDFe; the answer's event status in cStat/xMotivo and its protocol.
    TRespostaCTe EnviarEvento(const QByteArray& xmlEventoAssinado);
    // One signed MDFe: the answer's status and, when processed, its protMDFe
    // (protocolo.chNFe holds the manifest's key).
    TRespostaCTe Autorizar(const QByteArray& xmlMDFeAssinado);
    TRespostaCTe ConsultarProtocolo(const QString& chave);
    TRespostaCTe StatusServico(const QString& cUF);
    // The issuer's manifests the authority holds as not closed (111) or none (112).
    struct TNaoEncerrado {
        QString chave, protocolo;
    };
    TRespostaCTe ConsultarNaoEncerrados(const QString& cnpjCpf, std::vector<TNaoEncerrado>& lista);

private:
    QByteArray Chamar(TServicoMDFe servico, const QByteArray& dados);
    TConfigClienteMDFe m_config;
    std::shared_ptr<TCertificadoA1> m_certificado;
};
