#pragma once
// TDmNFSe: the engine of the service invoices (NFS-e) a service order's
// services are billed with. It holds no settings of its own: every setting
// is read from the company register and the sales parameters at each use, so
// what the NFS-e configuration saves applies to the next operation.
//
// Records (NFSE_MASTER, SITUACAO): '1' pending (written before sending, or
// the batch was received without a number), '2' authorised, '3' cancelled,
// '4' refused, RPS used by another note, or a homologation test. A service
// line counts as invoiced while a '1' or '2' record holds it.
//
// RPS numbers come only from the counter row (CONTADOR_FISCAL, model 'RPS',
// one per company and series), each taken in a write of its own: a number
// once handed out is never handed out again, whether or not it reached the city.
#include "services/nfse/EmissorNFSe.h"
#include "platform/base/Decimal.h"
#include "services/nfse/ProvedorNFSe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TDados;
class TTransacao;

namespace SituacaoNFSe {
inline const QString Pendente = QStringLiteral("1");
inline const QString Autorizada = QStringLiteral("2");
inline const QString Cancelada = QStringLiteral("3");
inline const QString Erro = QStringLiteral("4");
}

// What a consult of a pending record found, for deleting it safely.
// `SemConsulta`: the provider has no way to look this record up (it finds a
// note only by its number or code, and the record has neither).
enum class TNotaDoRegistro { SemNota, ComNota, SemResposta, SemConsulta };

// A consult of a pending record put in place of the engine's own (which asks
// the national issuer for the note of the record's DPS, and has no answer for
// other providers: a record that may have reached the city is kept).
class IConsultaRegistroNFSe {
public:
    virtual ~IConsultaRegistroNFSe() = default;
    virtual TNotaDoRegistro ConsultarNotaDoRegistro(int aCodigo) = 0;
};

// The outcome of looking for the note a record's DPS produced.
enum class TRecuperacaoDPS { rdpsRecuperada, rdpsSemNota, rdpsOutraNota, rdpsFalha };

// What ConfigurarEmpresa set for the current company: the provider in force,
// the issuer, its credentials (deciphered, never logged), the environment and
// the folders of the XML files.
struct TConfiguracaoNFSe {
    const TProvedorNFSe* provedor = nullptr;
    int ibge = 0;
    QString cnpj, im, razao;
    QString usuario, senha, chave, frase, chaveAut;
    bool homologacao = true;
    QString raiz, pastaRps, pastaEnviadas, pastaCanceladas, pastaSchemas;
};

// The NFS-e configuration as the configuration window edits it (texts as typed).
struct TEdicaoConfigNFSe {
    QString usuario, senha, chave, frase, chaveAut;   // the four last kept enciphered
    QString serie;
    int ambiente = 1;                 // 0 production, 1 homologation (also for an empty setting)
    QString provedor;                 // empty: automatic
    QString cIndOp;                   // code, or an entry "code - text"
    QString aliquotaSimples;          // typed; empty: not informed
    QDate aliquotaSimplesData;
    QString pastaNFSe, pastaPDF, pastaSchemas;
    QString proximoRps;               // typed; unchanged when equal to proximoRpsCarregado
    QString proximoRpsCarregado;
};

struct TRecusaConfigNFSe {
    QString Mensagem, Campo;          // Campo: provedor, pastaSchemas, pastaNFSe, pastaPDF, proximoRps, aliquotaSimples
    bool Vazia() const { return Mensagem.isEmpty(); }
};

class TDmNFSe {
public:
    explicit TDmNFSe(TDados& dados);
    ~TDmNFSe();

    // ---- settings (column names come only from the code)
    // The trimmed value of EMPRESA.<coluna> of the current company; the
    // default when the row is missing or the value empty. Raises on a database error.
    QString LerCampoEmpresa(const QString& aColuna, const QString& aPadrao = {});
    QString LerCampoParametros(const QString& aColuna, const QString& aPadrao = {});

    // ---- RPS numbering
    QString SerieRPS();
    // The next number of the company's series, committed at once.
    int ProximoNumeroRPS();
    // What ProximoNumeroRPS would give for the series, without taking it.
    int ProximoRPSPrevisto(const QString& aSerie);
    // Checks a next number typed by the user against the records that became notes.
    bool ProximoRPSValido(const QString& aSerie, int aProximo, QString& oMsg);
    // Checks again and makes aProximo the next number, both under the counter
    // row's lock in a write of its own, so no billing meanwhile slips under
    // the check. False with the check's message when refused.
    bool GravarProximoRPS(const QString& aSerie, int aProximo, QString& oMsg);

    // ---- environment
    bool AmbienteHomologacao();
    // The environment a record was sent to: "0", "1", or empty (not recorded).
    QString AmbienteDoEnvio(int aNfseMaster);

    // ---- records
    // Deletes a pending or refused record and its lines. A pending record that
    // carries a protocol or an environment, and a refused one whose sending
    // got no answer, may have reached the city: they go only after a consult
    // finds no note for them. Where the provider cannot look the record up at
    // all, it goes only with `aRiscoConfirmado` (the user told that a note may
    // exist at the city): without it the answer is false with that risk in
    // oMsg and `oPedeConfirmacao` set. Never raises.
    bool ExcluirRegistroNFSe(int aCodigo, QString& oMsg, bool aRiscoConfirmado = false, bool* oPedeConfirmacao = nullptr);

    // ---- provider set-up (every operation that talks to a provider calls
    // ConfigurarEmpresa first; false with the reason when the company cannot issue)
    bool ConfigurarEmpresa(QString& oMsg);
    const TConfiguracaoNFSe& Configuracao() const { return m_config; }
    // "AUTOMATICO (pelo municipio)" then every provider, sorted ignoring case.
    void ListarProvedores(QStringList& aLista);
    // Checks a provider chosen by hand against the company's city.
    bool ProvedorEscolhidoValido(const QString& aProvedor, QString& oMsg);
    // Empty when the choice may stand (automatic, national, or the city's own).
    QString MensagemProvedorRecusado(const QString& aEscolhido, const TProvedorNFSe* aDaCidade, const QString& aCidade,
                                     const QString& aUF) const;
    QString NomeProvedor() const;
    bool ProvedorEhNacional() const;
    bool LayoutNacional() const;
    bool ProvedorUsaNBS() const;
    bool ProvedorIPM101() const;
    // A city of the ABRASF layout (ISSNet outside its national layout).
    bool ProvedorABRASF() const;
    bool ProvedorMontaNotaInteira() const;
    bool ProvedorExigeGrupoIBSCBS() const;
    // What the configured provider requires and is missing (after ConfigurarEmpresa).
    bool DiagnosticarConfig(QString& oMsg);
    QString RaizNFSe();
    static QString RaizNFSePadrao();
    static QString PastaSchemasPadrao();
    // Writes an official XML into the authorised or cancelled folder of the
    // company for today; the full path, or empty (nothing reported) on failure.
    QString SalvarXmlNFSe(const QString& aXml, bool aCancelamento, const QString& aNumero, const QString& aRps);

    // ---- transmission (after ConfigurarEmpresa)
    // The configured provider's transport, opened with this computer's
    // certificate of the company. Raises with the reason when it cannot be.
    IEmissorNFSe& Emissor();
    // The DPS identifier of a record: the one its stored XML carries for its
    // series and number, else the one built from the company and the record.
    QString IdDaDPS(const QString& aXml, const QString& aSerie, int aRps) const;
    // Asks the national issuer for the note of a record's DPS and stores it
    // when it is the record's (same taker and value). Never raises.
    TRecuperacaoDPS RecuperarNotaPelaDPS(int aNfseMaster, QString& oNumero, QString& oMsg);

    // ---- consults and cancellation (the console's F6 and F4)
    // The record's national key, found in its XML or link and stored when
    // missing; empty when none.
    QString GarantirChaveNacional(int aNfseMaster);
    // Brings the record in step with the provider: the national note and its
    // cancellation events, or the note of a pending record's DPS. True when
    // the record was updated from an official answer.
    // `aNumeroInformado`: the note's number the user typed for an IPM 1.01
    // pending record (PendentePedeNumeroIPM).
    bool HidratarNotaOficial(int aNfseMaster, QString& oMsg, bool aConsultarEventos = true, const QString& aNumeroInformado = {});
    // True when the record is pending at the IPM provider in version 1.01,
    // which cannot find a note by its RPS: the user must give its number.
    bool PendentePedeNumeroIPM(int aNfseMaster);
    // A municipal amount as the city writes it (1.234,56); -1 when not a number.
    static Decimal TextoParaValor(const QString& aTexto);
    // The note of an RPS at the configured provider: true with its number and
    // verification code (configures the company first).
    bool ConsultarPorRps(int aNumeroRps, const QString& aSerie, QString& oNumeroNFSe, QString& oCodVerif, QString& oMsg);
    // Asks the national environment to cancel the note of the key. True when
    // it accepted; the caller marks the record (MarcarCancelada).
    bool CancelarNota(const QString& aChaveNacional, const QString& aMotivo, QString& oMsg);
    // The same for any provider: the national layout by the key, a municipal
    // one by the note's number, series, RPS and value.
    bool CancelarNota(const QString& aNumeroNFSe, const QString& aCodVerif, const QString& aSerieRps, int aNumeroRps, const Decimal& aValor,
                      const QDate& aDataEmissao, const QString& aChaveNacional, const QString& aMotivo, QString& oMsg);
    // Marks an authorised record cancelled, with the order's event, in a
    // write of its own and only while it is still authorised. False with the
    // reason when it is not (another computer changed it).
    bool MarcarCancelada(int aNfseMaster, const QString& aMotivo, QString& oMsg);

    // Writes the DANFSE of a record as "DANFSE_<code>.pdf" in the PDF folder
    // (PATH_PDF_NFSE, else <root>/PDF); false with the reason when it cannot.
    bool GerarPDF(int aNfseMaster, QString& oArquivo, QString& oMsg);

    // The national issuer on this computer (a simulator): every national
    // request goes to `aBase`, trusting `aArquivoCA`. Only an https address
    // on 127.0.0.1 is taken (false otherwise); empty restores the catalogue.
    static bool DefinirNacionalLocal(const QString& aBase, const QString& aArquivoCA);
    // The same for the IPM provider's web service (every city of it).
    static bool DefinirMunicipalLocal(const QString& aBase, const QString& aArquivoCA);
    // The same for the ISSNet cities' web service (the ABRASF layout).
    static bool DefinirISSNetLocal(const QString& aBase, const QString& aArquivoCA);
    // Where this computer's company certificates are looked for.
    static void DefinirPastaCertificados(const QString& aPasta);
    // A transport of a test instead of the provider's (null restores it).
    void DefinirEmissor(std::shared_ptr<IEmissorNFSe> aEmissor) { m_emissorDeTeste = std::move(aEmissor); }

    // ---- the configuration window's data
    TEdicaoConfigNFSe LerConfigNFSe();
    // Checks, then writes the settings, the folders and (when changed) the
    // next RPS in one transaction: a refusal or a failure writes nothing.
    // Database failures come back as the refusal "A configuração não foi gravada.".
    TRecusaConfigNFSe GravarConfigNFSe(const TEdicaoConfigNFSe& aEdicao);

    // The identifier of a national DPS for a CNPJ with letters: the DPS
    // builder writes the registration from the CNPJ's digits; the national
    // layout wants type 2 and the alphanumeric CNPJ. True with the corrected
    // XML (to be signed again) when the identifier was built from the digits;
    // false leaves the XML as it was (logged when the identifier is unexpected).
    static bool CorrigirIdDPS(const QString& aXml, const QString& aCnpj, QString& oXml);

    // The catalogue of providers in use (the shipped one unless a test sets another).
    void DefinirCatalogo(const TCatalogoProvedoresNFSe* aCatalogo) { m_catalogo = aCatalogo; }

    // The consult used before deleting (the default keeps what may be a note).
    static void DefinirConsultaDoRegistro(std::shared_ptr<IConsultaRegistroNFSe> aConsulta);

private:
    int Empresa() const;
    bool HidratarMunicipal(int aNfseMaster, QString& oMsg, const QString& aNumeroInformado);
    bool ConsultarPendenteIPM(int aNfseMaster, const QString& aNumeroInformado, QString& oMsg);
    // A pending record of a provider that finds its notes by RPS: the RPS,
    // then the batch of its protocol.
    bool ConsultarPorRps(int aNumeroRps, const QString& aSerie, QString& oNumeroNFSe, QString& oCodVerif, QString& oMsg, QString& oXml);
    bool ConsultarPendentePorRps(int aNfseMaster, int aRps, const QString& aSerie, const QString& aSituacao, QString& oMsg);
    // The note of the record's batch, by its protocol: true with its number
    // and code; false with the reason added to oMsg (the record marked
    // refused when the city rejected the batch).
    bool ConsultarLotePorProtocolo(int aNfseMaster, const QString& aSituacao, QString& oNumero, QString& oCodVerif, QString& oXml,
                                   QString& oMsg);
    TNotaDoRegistro ConsultarNotaDoRegistro(int aCodigo);
    TNotaDoRegistro ConsultarNotaDoRegistroPorRps(int aCodigo);
    TNotaDoRegistro ConsultarNotaDoRegistroIPM(int aCodigo);
    // Sets the counter so the next RPS is aProximo, in the caller's transaction;
    // empty, or the check's message when a record already holds that number.
    QString EscreverProximoRPS(TTransacao& tr, const QString& aSerie, int aProximo);
    // The log line of a next RPS set, after its commit.
    void RegistrarProximoRPS(const QString& aSerie, int aProximo);
    const TCatalogoProvedoresNFSe& Catalogo() const;
    QString PastaDoDia(const QString& aPasta, const QDate& aDia) const;
    TDados& d;
    const TCatalogoProvedoresNFSe* m_catalogo = nullptr;
    TConfiguracaoNFSe m_config;
    std::unique_ptr<IEmissorNFSe> m_emissor;
    std::shared_ptr<IEmissorNFSe> m_emissorDeTeste;
};

// The operation indicators (cIndOp) offered on the NFS-e configuration and
// the order-type editor, as "code=text".
extern const QStringList CodigosCIndOp;

// The shared engine (created on first use) and its disposal at the end of the run.
TDmNFSe& DmNFSe(TDados& dados);
void DescartarDmNFSe();
