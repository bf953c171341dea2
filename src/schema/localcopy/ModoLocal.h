#pragma once
// TModoLocal: whether this run works on the server database or on the
// computer's local copy (Copia/COPIA.FDB), the files and switches that decide
// it, the self-restart that moves the program between the two, the
// conversation with the synchronizer about arming the copy and going back, the
// closing of a cash register across server and copy and the fiscal rules
// without the server. Process-wide: every member is static.
#include "core/watch/SentinelaConexao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TConexao;
class TParametrosConexao;

// Progress text of a wait; an empty text closes the status window.
using TAoEsperarCopia = std::function<void(const QString&)>;
using TAoEsperarFila = std::function<void(int pendentes, int segundos)>;

// The upload state read from the copy.
struct TSincronizacaoLocal {
    int Fila = 0;
    int Paradas = 0;
    qint64 Cabeca = 0;
    QString ErroCabeca;
    bool TemPulso = false;
    int EmDiaHaS = -1;
    int VistoHaS = -1;
};

// What the local mode needs from the process and the rest of the program.
// Start-up fills the real ones; tests replace them.
struct TAmbienteModoLocal {
    // Starts a program detached, with an argument list (never through a shell).
    std::function<bool(const QString& programa, const QStringList& argumentos, const QString& pasta, QString& erro)>
        IniciarProcesso;
    // A wait that keeps the windows painted (steps of at most 100 ms).
    std::function<void(int ms)> Esperar;
    std::function<TLeituraServidor()> LerServidor;
    // Whether the server is silent on the network (a shut-down would hang on it).
    std::function<bool()> ServidorSemResposta;
    std::function<TMotivoQueda(const QString& host, int porta, int prazoMs)> BaterNaPorta;
    std::function<void()> EsconderJanela = [] {};
    // Ends the process normally (after a restart started).
    std::function<void()> Terminar;
    // Ends the process at once with exit code 0, skipping all finalization.
    std::function<void()> TerminarJa;
    // Starts the watchdog that ends the process 10 s from now.
    std::function<void()> IniciarVigia;
    // Releases the single-instance lock so that the new process can start.
    std::function<void()> LiberarInstancia = [] {};
    // Takes it back when the new process did not start.
    std::function<void()> RetomarInstancia = [] {};
    // Supervisor authorization with a reason (empty: none installed, which
    // refuses what needs a supervisor).
    std::function<bool(const QString& motivo)> AutorizarSupervisor;
    // Blocks of this executable's migration book the open database lacks (empty: none installed).
    std::function<int()> MigracoesPendentes;
    std::function<QString()> NomeDoComputador;
    std::function<QString()> IdDoNo;
};

class TModoLocal {
public:
    // ---- state and decision
    static TAmbienteModoLocal& Ambiente();
    // Marks this process as the main program; `argumentos` are this run's command-line arguments (without the program).
    static void RegistrarPrograma(const QStringList& argumentos);
    static bool Registrado();
    static bool Decidir();
    static bool Ativo();
    static bool SempreNaCopia();
    static bool ArmadaPorEstePrograma();
    static bool CaixaNaCopia();
    static bool CaixaSempreNaCopia();
    static bool EhCaixaSemServidor();
    static QString PapelDaCopia();
    static bool CopiaArmada();
    static bool ArmadaPeloPDV();
    static int CaixaAFechar();
    // Forgets the whole state (tests and a new decision).
    static void Reiniciar();

    // ---- files and connection of the copy
    static QString PastaDaCopia();
    static QString ArquivoDaCopia();
    static QString ArquivoCopiaIni();
    static int PortaDaCopia();
    static void ParametrosDaCopia(TParametrosConexao& params);
    // Hours since the copy last received the server; -1 unknown (no file or
    // no date); IdadeIlegivel when the date is written but cannot be read.
    static double IdadeDaCopia(QDateTime& referencia);
    static constexpr double IdadeIlegivel = 1e6;
    static QString NomeMutexPDVQuintavera();
    static QString NomeMutexPDVCopia();
    // The point-of-sale windows of this folder: lock files named as above, held while they sell.
    static bool PDVQuintaveraAberto();
    static bool PDVCopiaAberto();

    // ---- old and outdated copies
    static bool ConferirIdadeDaCopia(const TAoEsperarCopia& progresso, QString& mensagem);
    static void ConferirCopiaNaAbertura(int pendentes);

    // ---- restarts
    static bool Reabrir(bool naCopia);
    static bool ReabrirParaFecharCaixa(int caixa);
    static bool VoltarACopia();
    static bool ReabrirPeloServidor(QString& mensagem);
    static void SairSemFinalizacao(const QString& motivo);
    // The argument list of a restart: this run's arguments without the local-mode switches, then `novas`.
    static QStringList ArgumentosDaReabertura(const QStringList& novas);

    // ---- arming and returning
    static bool GarantirMotor(const TAoEsperarCopia& progresso);
    static bool PodeAbrirNaCopia(QString& mensagem);
    static bool Armar(TConexao& copia, const TAoEsperarCopia& progresso, QString& mensagem);
    static bool VoltarNaAbertura(const QString& parametrosServidor, const TAoEsperarCopia& progresso);
    static int EstadoDaVolta(TConexao* copia, int& segundosFaltando, int& fila);
    static bool PodeVoltarAoServidor(TConexao* copia, QString& mensagem);
    static void PedirVoltaAoServidor(TConexao& copia);
    static int EsperarFila(TConexao& copia, int limiteMs, const TAoEsperarFila& progresso, int& paradas, int& pendentes);
    static bool PodeTrocarExecutavel(TConexao* copia, int limiteMs, QString& motivo);
    static void LerSincronizacao(TConexao& copia, TSincronizacaoLocal& estado);
    static qint64 ProximaChaveReservada(const QString& tabela);
    // The copy connection remembered by the arming (null before it).
    static TConexao* ConexaoDaCopia();

    // ---- closing a cash register across server and copy
    static int EsperarFilaParaFechar(TConexao& copia, int limiteMs, const TAoEsperarCopia& progresso, QString& mensagem);
    static void MarcarFechamentoPeloServidor(int caixa, int lote);
    static void RemoverMarcaDeFechamento(int caixa);
    static bool EsperarFechamentoNaCopia(int caixa, int limiteMs, const TAoEsperarCopia& progresso);
    static bool ConferirMarcasDeFechamento(int usuario, const TAoEsperarCopia& progresso, QString& mensagem);
    static int ContarFilaDaCopia(int& paradas);

    // ---- fiscal documents without the server
    static QString PodeEmitirSemServidor(TConexao& conexao, int empresa, const QString& modelo, const QString& serie);
    static void GuardarNumeroNFCe(const QString& modelo, int numero, int empresa, const QString& serie);
    static QString SerieNFeSemServidor(TConexao& conexao, const QString& computador);
    static QString PastaDeXmlSemServidor(const QString& caminho, const QString& subpasta);
    static QString PastaPdfLocal(const QString& caminho);
};

// Series text in normal form: leading zeros dropped while two characters remain; empty is "0".
QString SerieNormal(const QString& serie);
// True for a path on the network: a UNC path ("\\" or "//") or one under a network mount.
bool EstaNaRede(const QString& caminho);
// Ms since a start tick of the local-mode clock.
qint64 DecorridoMs(qint64 inicio);
