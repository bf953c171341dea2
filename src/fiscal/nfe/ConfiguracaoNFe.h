#pragma once
// The fiscal component's configuration for NF-e and NFC-e, loaded from the
// company's VENDAS_PARAMETROS row before each use: environment, state,
// layout and QR-code versions, CSC, waits, proxy, folders and the company
// certificate of this computer. Secrets (CSC, proxy password, certificate
// password) are opened from their protected form only here, in memory.
#include "fiscal/nfe/CertificadoLocal.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ProvaDoEmitente.h"

#include <QString>
#include <memory>

class TConexao;
class TDados;
class TCertificadoA1;
struct TConfigClienteSefaz;

struct TConfiguracaoNFe {
    QString Tipo;                  // "NFe" or "NFCe" as asked
    int Modelo = 55;
    int tpAmb = 2;                 // layout code: 1 production, 2 homologation
    QString UF, FormatoAlerta;
    int VersaoDF = 3, VersaoQRCode = 2, SSLTipo = 0;
    QString IdCSC, CSC;
    bool ExibirErroSchema = true, CamposFatObrigatorios = false;
    bool Visualizar = false, SalvarSOAP = false, AjustaAguardaConsultaRet = false, AdicionarLiteral = false;
    int AguardarConsultaRetMs = -1, Tentativas = -1, IntervaloTentativasMs = -1;   // -1: keep the default
    QString ProxyHost, ProxyPorta, ProxyUsuario, ProxySenha;
    QString PathSalvar, PathNFe, PathInu, PathEvento, PathSchemas;
    TConfigCertificado Certificado;
    // Technical responsible's code (CSRT) and its id, when the company sends
    // them; the CSRT is a secret, opened here only to derive the note's hash.
    int IdCSRT = 0;
    QString CSRT;
};

namespace ConfiguracaoNFe {
// AMBIENTE as stored: 0 production, 1 homologation; anything else is refused
// with a message (the layout's code is returned).
int AmbienteDoParametro(const QVariant& valor);
// A wait setting: below 1000 it is seconds, from 1000 on milliseconds.
int MilissegundosDeEspera(int valor);

// The fiscal data module's set-up (Tipo "NFe"/"NFCe", the operation's event
// name). Raises "Configure os parâmetros para emissão do NFe/NFCe!" without
// a parameter row.
TConfiguracaoNFe ConfiguraNFe(TConexao& conexao, int empresa, const QString& Tipo, const QString& Evento);
// The NF-e editor's and console's own set-ups: no proxy, the NF-e schema
// folder, schema errors only when the setting says so; without a row they
// return false and `aviso` holds the warning to show.
bool ConfigurarEditorNFe(TConexao& conexao, int empresa, TConfiguracaoNFe& saida, QString& aviso);
bool ConfigurarConsoleNFe(TConexao& conexao, int empresa, TConfiguracaoNFe& saida, QString& aviso);

// The certificate this computer signs with (the folder of PKCS#12 files
// first, then the configured file); raises ErroAssinatura with the
// description of what is missing.
std::shared_ptr<TCertificadoA1> AbrirCertificado(const TConfiguracaoNFe& c,
                                                 const QString& pastaCertificados = CertificadoLocal::PastaPadrao());
// The company's certificate settings (VENDAS_PARAMETROS, the company's CNPJ);
// empty settings when the company has no parameter row.
TConfigCertificado LerConfigCertificado(TConexao& conexao, int empresa);
// The roots a note read from outside must chain to: the certification
// authorities inside the company's certificate file on this computer (when it
// has one that opens) and the folder of roots the installation keeps,
// <program folder>/Certificados/Raizes.
TRaizesConfiaveis RaizesDaEmpresa(TConexao& conexao, int empresa,
                                  const QString& pastaCertificados = CertificadoLocal::PastaPadrao());
QString PastaDeRaizes();
// Installs the terminal panel's certificate reader for the running program
// (start-up): this computer's certificate for the logged company.
void InstalarLeitorDoTerminal(TDados& dados);
// The SOAP client's settings for this configuration.
TConfigClienteSefaz ConfigDoCliente(const TConfiguracaoNFe& c);
}
