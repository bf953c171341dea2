#pragma once
// The MDF-e 3.00 event service (MDFeRecepcaoEvento, SVRS) over mutual TLS
// and the reader of its answer.
#include "platform/fiscal/ClienteCTe.h"

namespace EnderecosMDFe {
QString EnderecoEvento(int tpAmb);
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

private:
    TConfigClienteMDFe m_config;
    std::shared_ptr<TCertificadoA1> m_certificado;
};
