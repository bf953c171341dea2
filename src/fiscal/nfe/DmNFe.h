#pragma once
// The operations on a fiscal document that already has its number:
// cancellation and correction letter by event, voiding of a number range,
// recovery of an authorised note whose answer was lost, removal of an NF-e
// numbered but never sent, and the state-registration query of a taxpayer.
// Each one configures the fiscal component from the company's parameters
// first and reports in Portuguese; the write-backs are writes of their own,
// never a commit of whatever the caller holds open.
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDados;
class TClienteSefaz;
class TCertificadoA1;
struct TConfiguracaoNFe;
struct TEventoNFe;
struct TRespostaSefaz;
struct TRetornoDistribuicao;

// The authority refused to void a number (or could not be reached).
class EInutilizacaoNaoHomologada : public Excecao {
public:
    EInutilizacaoNaoHomologada(const QString& mensagem, int cStat, const QString& titulo, const QString& texto)
        : Excecao(mensagem), cStat(cStat), Titulo(titulo), Texto(texto) {}
    QString Classe() const override { return QStringLiteral("EInutilizacaoNaoHomologada"); }
    int cStat = 0;
    QString Titulo, Texto;
};

enum TExclusaoNotaAberta { enExcluida = 0, enInutilizada = 1, enMantidaAberta = 2 };

class TdmNFe {
public:
    explicit TdmNFe(TDados& dados);
    ~TdmNFe();

    // Where this computer's certificates and the authority's CA come from
    // (tests point them at their own folder and simulator).
    void DefinirPastaCertificados(const QString& pasta) { m_pastaCertificados = pasta; }
    void DefinirArquivoCAs(const QString& arquivo) { m_arquivoCAs = arquivo; }
    void DefinirPastaEsquemas(const QString& pasta) { m_pastaEsquemas = pasta; }

    // `Situacao` is what SITUACAO becomes. True, or raises.
    bool CancelaNFe(const QString& XML, const QString& Justificativa, int Codigo, const QString& Tipo,
                    const QString& Situacao);
    // A registered letter: the event with the authority's answer (kept in
    // the component's CC-e folder) and its printed PDF.
    struct TCartaRegistrada {
        QByteArray procEventoNFe;
        QString arquivoXml, pdf;
        QString erroImpressao;   // why it was not printed; empty when it was
    };
    // True, or raises with the authority's reason. The registered letter is
    // kept and printed; `registrada` receives what was kept.
    bool CartaCorrecao(const QString& Chave, const QString& CNPJ, int Sequencia, const QString& Texto,
                       const QString& Tipo, TCartaRegistrada* registrada = nullptr);
    // True when voided now or already voided; false without a voiding
    // answer; EInutilizacaoNaoHomologada when refused.
    bool Inutilizar(const QString& Justificativa, const QString& CNPJ, const QString& Ano, const QString& Modelo,
                    const QString& Serie, int nInicial, int nFinal, const QString& Tipo);
    // True when the row took the authorisation; raises when not authorised.
    bool RecuperaNFe(int Codigo, const QString& XML, const Decimal& TRIB_FED, const Decimal& TRIB_EST,
                     const Decimal& TRIB_MUN, const QString& Tipo);
    // Talks to the user itself; never raises for business reasons.
    // `aJunto` (the stock the note moved, given back) is written in the same
    // write that deletes or voids the note: a failure of either leaves both.
    TExclusaoNotaAberta ExcluirNotaAberta(int aCodigo, int aEmpresa, const QString& aSerie, int aNumero,
                                          const QDateTime& aDataEmissao, const std::function<void()>& aJunto = {});
    // Empty on success (or nothing to say); otherwise the reason for the user.
    // A registration found is written into the people register being edited
    // through `aplicar` (regime "NORMAL"/"SIMPLES", IE, whether exempt).
    struct TCadastroIE {
        QString regime, ie;
        bool habilitada = false;
    };
    QString ConsultaIE(const QString& aDocumento, const QString& aUF,
                       const std::function<void(const TCadastroIE&)>& aplicar = {});

    // A batch of events of one kind on the company's NF-e or NFC-e (`Tipo`
    // "NFe"/"NFCe"), with the environment of the configuration, checked,
    // signed and sent; the batch sent in `envio`. Raises on a configuration,
    // schema, signing or communication failure.
    TRespostaSefaz EnviarEventos(std::vector<TEventoNFe> eventos, const QString& Tipo, QByteArray* envio = nullptr);
    // The recipient's manifest events (cOrgao 91) of the company's NF-e
    // configuration, signed and sent to the national environment.
    TRespostaSefaz EnviarEventosDoDestinatario(std::vector<TEventoNFe> eventos, QByteArray* envio = nullptr);
    // The component for the next of those sends configured now (the
    // configuration, the certificate): raises when it cannot be, so a caller
    // tells a send never prepared from one that failed on the way.
    void PrepararEventosDoDestinatario();
    // The national distribution of the NF-e issued to `documento`: from the
    // cursor `ultNSU`, or the one note of `chave`. `cUF`: the requesting
    // state's IBGE code. Raises ErroComunicacaoSefaz without an answer.
    TRetornoDistribuicao DistribuicaoPorNSU(const QString& cUF, const QString& documento, qint64 ultNSU);
    TRetornoDistribuicao DistribuicaoPorChave(const QString& cUF, const QString& documento, const QString& chave);
    // The environment of the company's NF-e configuration (1 production).
    int AmbienteNFe();
    // The schema root in use (the one set, or the configuration's).
    QString PastaEsquemas();

private:
    struct TComponente;
    std::unique_ptr<TComponente> Configurar(const QString& Tipo, const QString& Evento);
    std::unique_ptr<TComponente> m_destinatarioPreparado;
    TRetornoDistribuicao Distribuicao(const std::function<QByteArray(int tpAmb)>& pedido);
    void GravarRetorno(const QString& Tipo, int Codigo, const QString& chave, const QString& protocolo,
                       const QString& xml, const QString& xmlCancelamento, const QString& situacao);
    void GuardarEImprimirCarta(const QString& pastaEvento, const QString& chave, int sequencia, TCartaRegistrada& carta);
    bool NumeroEhOUltimoDaSerie(int aEmpresa, const QString& aSerie, int aNumero);
    bool BaixarBoletosDaNota(int aCodigo, int aNumero, const QString& aSerie);
    TExclusaoNotaAberta InutilizarNotaAberta(int aCodigo, int aEmpresa, const QString& aSerie, int aNumero,
                                             const QDateTime& aDataEmissao, bool boletosBaixados,
                                             const std::function<void()>& aJunto);

    TDados& d;
    QString m_pastaCertificados, m_arquivoCAs, m_pastaEsquemas;
};
