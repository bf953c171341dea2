#pragma once
// The NF-e side of contingency: the NF-e authoriser's status, the EPEC event
// (prior registration in the national environment while the state's
// authoriser is out), the contingency and EPEC state kept in NFE_MASTER, the
// DANFE settings of a note issued in contingency, and the comparison of the
// XML a refused contingency note had with the one it is rebuilt into.
// Nothing here raises.
#include "fiscal/rules/ComponenteNFe.h"
#include "fiscal/rules/RegrasContingenciaNFe.h"

struct TDadosImpressao;

struct TEstadoContingenciaNFe {
    bool Lido = false;
    QDateTime DhContingencia, EnvioSemResposta;
    int UltimaRecusa = 0;
    QString EpecProtocolo;
    QDateTime EpecRegistro;
};

enum class TDesfechoEPEC { deRegistrado, deJaRegistrado, deRecusado, deSemResposta };

struct TResultadoEPEC {
    TDesfechoEPEC Desfecho = TDesfechoEPEC::deSemResposta;
    int CStat = 0;
    QString XMotivo, Protocolo;
    QDateTime Registro;
    QString XMLEvento, Pendentes, Erro;
};

class TContingenciaNFe {
public:
    static void ConsultarStatus(TComponenteNFe& componente, TFormaEmissao forma, TStatusAutorizador& status);
    static void TransmitirEPEC(TComponenteNFe* componente, TResultadoEPEC& resultado);
    static void LerEstadoNFe(TConexao& conexao, int nota, TEstadoContingenciaNFe& estado);
    static bool GravarEPEC(TConexao& conexao, int nota, const TResultadoEPEC& resultado);
    // The DANFE's protocol line of a note still in contingency by EPEC, and
    // its number of copies (the larger count, at least 1).
    static int AjustarDANFEContingencia(TDadosImpressao& danfe, const QString& chave, const QString& situacao,
                                        int copias, int copiasMinimas, const TEstadoContingenciaNFe& estado);
    // One line per difference that matters to the printed note; empty when none.
    static void CompararXMLs(const QString& antes, const QString& depois, QString& texto);
};
