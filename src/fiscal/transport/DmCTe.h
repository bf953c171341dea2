#pragma once
// The CT-e fiscal component's set-up, read from the logged company's
// VENDAS_PARAMETROS and EMPRESA rows before every build, transmission,
// print, event, voiding or consultation of a CT-e. The component keeps the
// last settings, its emission type and the documents the last caller left.
#include "fiscal/nfe/CertificadoLocal.h"

#include <QString>
#include <memory>

class TConexao;
class TCertificadoA1;

enum class TModeloCTe { moCTe = 57, moCTeOS = 67 };

struct TConfiguracaoCTe {
    TModeloCTe Modelo = TModeloCTe::moCTe;
    int tpAmb = 2;   // layout code: 1 production, 2 homologation
    QString UF;
    // The libraries the settings name (ordinals of the component); kept
    // for the configuration centre, the engine here has one of each.
    int SSLLib = 0, CryptLib = 0, HttpLib = 0, XmlSign = 0, SSLTipo = 0;
    TConfigCertificado Certificado;
    QString PathEvento, PathSalvar, PathCTe, PathSchemas, PathInu, PathPdf, Logomarca;
    // The configured layout version was not 4.00 (only logged: 4.00 is used).
    bool VersaoForaDeVigencia = false;
    QString Versao = QStringLiteral("4.00");
    bool Visualizar = false, SalvarSOAP = false;
    // Receipt wait, attempts and interval, in the component's units.
    int AguardarConsultaRet = 15, Tentativas = 15, IntervaloTentativas = 5;
    bool AjustaAguardaConsultaRet = true;
    // The technical responsible's CSRT (a stored secret, opened here).
    int IdCSRT = 0;
    QString CSRT;
    // indIEToma's starting value (TIPO_CONTRIBUINTE_CTE: 0 contributor, 1 exempt, 2 not) and the issuer's RNTRC.
    int IndIEToma = 0;
    QString RNTRC;
    // The component remembers the settings it was given.
    bool Configurado = false;
};

class TdmCTe {
public:
    // Configures for the model; errors of the database or of the stored
    // secrets propagate. "Configure os parâmetros para emissão do CT-e!"
    // without a parameter row.
    static TConfiguracaoCTe ConfiguraCTe(TConexao& conexao, int empresa, TModeloCTe modelo);
    // The certificate this computer signs CT-e with.
    static std::shared_ptr<TCertificadoA1> AbrirCertificado(const TConfiguracaoCTe& c);
    // The status window's text for a component status ("" hides it).
    enum class TStatusCTe { Ocioso, StatusServico, Enviando, Recebendo, Consultando, Cancelando, Inutilizando, Recibo,
                            ConsultaCadastro, Email };
    static QString TextoDoStatus(TStatusCTe status);
};
