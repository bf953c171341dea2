#pragma once
// The MDF-e events the program sends: each registered event (135, 136) is
// kept in MDFE_EVENTOS with the user who sent it, and a registered
// cancellation moves the manifest to 'C'. Any other answer raises the
// authority's motive and nothing is stored.
#include <QString>
#include <memory>

class TConexao;
class TCertificadoA1;

struct TComponenteMDFe {
    int tpAmb = 2;
    QString pastaEsquemas, arquivoCAs;
    int limiteSegundos = 30;
    std::shared_ptr<TCertificadoA1> certificado;
};

class TDmMDFe {
public:
    TDmMDFe(TConexao& conexao, TComponenteMDFe componente, int usuario);
    bool EnviarCancelamento(const QString& chave, const QString& protocolo, const QString& justificativa, const QString& cnpjEmit);
    // Not offered by the layout in force: raises at once, nothing is sent.
    bool EnviarCancelEncerramento(const QString& chave, const QString& protocoloEncerramento, const QString& justificativa,
                                  const QString& cnpjEmit);

private:
    TConexao& m_conexao;
    TComponenteMDFe m_comp;
    int m_usuario;
};
