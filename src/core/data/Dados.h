#pragma once
// TDados: the central data module. It owns the one database connection of the
// process (Conexao), its two transactions and the run-wide fields that screens
// read and set. Its creation runs the connection sequence (DataModuleCreate).
//
// Features that arrive with later parts of the program (the local copy, the
// server watch, recovery after a lost connection, the computer identity, the
// shared queries) plug in through TGanchosDados; each hook's default is the
// plain behaviour of a program without that feature.
#include "core/data/GanchosDados.h"
#include "platform/db/Conexao.h"
#include "platform/db/Transacao.h"

#include <memory>
#include <QString>
#include <functional>
#include <vector>
#include <memory>

class TAnexoAntecipado;
class TConsulta;
class TRecuperacaoDados;

class TConsultasDados;
class TDados {
public:
    TDados();
    ~TDados();
    TDados(const TDados&) = delete;
    TDados& operator=(const TDados&) = delete;

    // The data module of this process (set while one exists).
    static TDados* Atual();

    // The connection sequence; failures never leave it as exceptions: they are
    // shown and turn into vFechaPrograma.
    void DataModuleCreate();
    // Runs after every connection and reconnection ("conexao" / "reconexao").
    void PrepararSessao(const QString& motivo);
    // True while this run works on the computer's local copy.
    bool NaCopia() const;

    // Data-access layer (AcessoDados.cpp): numbering, look-ups, atomic writes.
    // MAX+1 is read in `transacao` when given, so a caller numbering several
    // rows in a transaction of its own sees the rows it already inserted.
    int Numerador(const QString& Tabela, const QString& Campo, const QString& filtra, const QString& where = {},
                  const QString& Valor = {}, TTransacao* transacao = nullptr);
    qint64 ProximoCodigoGerador(const QString& aTabela, const QString& aCampo, const QString& aGerador);
    // `n` keys of the table at once, in the order they are to be used: a
    // table numbered by its generator takes them in one round trip, any other
    // as `Numerador` numbers one by one.
    std::vector<int> Numeradores(const QString& Tabela, const QString& Campo, int n);
    qint64 CodigoNFCe(const QString& aTabela);
    qint64 CodigoNFe(const QString& aTabela);
    qint64 CodigoContasMovimento();
    void GarantirTransacaoLeitura();
    std::unique_ptr<TConsulta> ConsultaDeCadastro();
    // A read of what is committed: on the read-only transaction while the
    // default one is idle (no writing transaction is opened and committed
    // just to read), otherwise on the default one, which sees its own rows.
    std::unique_ptr<TConsulta> ConsultaDoConfirmado(const QString& sql);
    void GravarAtomico(const QString& AAssunto, const std::function<void()>& AGravar,
                       const std::function<bool()>& AConferir = {});
    // The WhatsApp queue for Falador (MensagemZap.cpp): writes and seals one
    // "PENDENTES" row with the attachment's bytes and commits both at once.
    // Raises on database errors (nothing is then queued); a file that cannot be
    // read is logged and the row keeps only its path.
    void InsereMensagemZap(const QString& anexo, const QString& fone, const QString& Mensagem,
                           const QString& MensagemPadrao, const QString& Pessoa, const QString& Empresa,
                           const QString& Origem);
    // Stores a file's bytes in an existing row and commits; never raises.
    void GravarAnexoMensagemZap(int aCodigo, const QString& aArquivo);
    int FBlocoAtomico = 0;
    int FReconexoes = 0;
    bool FCommitSemResposta = false;
    // Recovery after a lost connection (installed by InstalarRecuperacaoESentinela).
    std::shared_ptr<TRecuperacaoDados> Recuperacao;

    TConexao Conexao;
    TTransacao& Transacao;
    TTransacao TransacaoLeitura;

    TGanchosDados Ganchos;

    int idEmpresa = 0;
    int idUsuario = 0;
    QString vUsuario;
    QString nometerminal;
    QString aMenu;
    // Kind of point-of-sale screen of this terminal: "PDV", "RESTAURANTE" or "DELIVERY".
    QString FTIpoPDV;
    // The till's run-wide state. idCaixa: the open cash-register account
    // (CONTAS.CODIGO, 0 while none is open); Lote: its shift number; vidLote:
    // the shift row being worked on; tela: the screen working on the open sale
    // ("PDV" at the till, "FPG" while the payment screen has it, which makes
    // sale lines move no stock; empty until a screen claims it); vConta: the
    // open register's description;
    // TerminalCaixa: this computer is a cash register; vEnviarSefa: "S" when
    // the payment screen must send the fiscal note; vChamaImpressao: the order
    // printout is asked for; vPDVFechado: the till was closed by its operator.
    int idCaixa = 0;
    int Lote = 0;
    int vidLote = 0;
    QString tela;
    QString vConta;
    bool TerminalCaixa = false;
    QString vEnviarSefa = QStringLiteral("N");
    bool vChamaImpressao = false;
    bool vPDVFechado = false;
    // Set by the cash summary window when it recorded the register's closing.
    bool vPodeFecharCaixa = false;
    bool vFechaPrograma = false;
    bool fIsDebug = false;
    bool IsGlobalOffline = false;
    QString VersaoClienteFB;
    QString VersaoServidorFB;
    QString MAC;
    // The server's connection parameters, kept for the server watch.
    QString ParametrosDoServidor;
    // Logged user and authorizations (login, users window, supervisor dialog).
    bool eSupervisor = false;
    bool vAutorizar = false;
    int idSupervisorAutorizou = 0;
    QString aUsuario;
    bool vQuintavera = false;
    bool tem_internet = false;
    bool vLiberaProduto = false;
    bool vLiberaPessoa = false;
    // The shared queries (ConsultasDados.h), created by InstalarConsultasCompartilhadas.
    std::shared_ptr<TConsultasDados> Consultas;
    // The attachment the start-up made ahead (AnexoAntecipado.h), offered to
    // the connection sequence's attach; null: the sequence attaches itself.
    TAnexoAntecipado* AnexoAntecipado = nullptr;

private:
    // The engine's version read by the session settings the attachment made
    // ahead already ran (empty: the session runs them).
    QString m_versaoDaSessaoAntecipada;
    void OferecerAnexoAntecipado();
    bool Conectar();
    void FalhaAoConectar(const std::exception& erro, const QString& textoCliente);
    void PassosFinais();
    qint64 NumerarNaFaixa(const QString& tabela, int faixa, const QString& gerador, TTransacao* transacao = nullptr);
    qint64 CodigoPorGerador(const QString& tabela, const QString& gerador, const QString& eventoFalha);
    qint64 BlocoDoGerador(const QString& tabela, const QString& campo, const QString& gerador, int n);
    bool CommitVigiado();
    void ExigirTransacaoDoBloco(int nivelInicial, int r0);
    void DesfazerAtomico(const QString& assunto, int nivelInicial);
    bool ConferirCommitPerdido(const QString& assunto, const std::function<bool()>& conferir, int tentativa);
};

// Firebird session helpers (the server watch uses them on its own connection).
QString VersaoDoMotor(TConexao& conexao);
QString PrepararSessaoFirebird(TConexao& conexao);
void DefinirNoDaSessao(TConexao& conexao, const QString& idDoNo);
