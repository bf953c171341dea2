#pragma once
// The server watch: tells any part of the program, at once and without
// touching the network, whether the database server answers, how fast and
// since when it does not. A probe thread checks the server on a private
// connection; a screen watcher frees the user-interface thread when it hangs
// in a database call on a silent server; a 1-second heartbeat on the
// user-interface thread hands state changes to subscribers.
#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>

enum class TEstadoServidor { esDesligada, esLocal, esVerificando, esConectado, esLento, esInstavel, esSemServidor };
enum class TMotivoQueda { mqNenhum, mqSemResposta, mqRecusada, mqBanco };

struct TLeituraServidor {
    TEstadoServidor Estado = TEstadoServidor::esDesligada;
    TMotivoQueda Motivo = TMotivoQueda::mqNenhum;
    QDateTime Desde;
    QDateTime UltimaResposta;  // invalid: never
    qint32 LatenciaMs = 0;
    QString Erro;
    qint32 Conectados = 0;
    qint32 Abertos = 0;
    QDateTime ContagemEm;  // invalid: never

    QString Titulo() const;
    QString Dica() const;
    bool Igual(const TLeituraServidor& aOutra) const;
};

// An outage waiting to be written to the server.
struct TQuedaPendente {
    QDateTime Inicio;
    QDateTime Fim;
    qint32 DuracaoMs = 0;
    TMotivoQueda Motivo = TMotivoQueda::mqNenhum;
    QString Detalhe;
};

using TAoMudarServidor = std::function<void(const TLeituraServidor&)>;
using TSoltarConexao = std::function<bool()>;
using TLerCertificado = std::function<bool(QDateTime& aVencimento, QString& aOrigem)>;

// Cause code for files and logs: "RECUSADA", "BANCO", "SEM_RESPOSTA".
QString CodigoDoMotivo(TMotivoQueda motivo);
// The cause sentence shown to the operator.
QString TextoDoMotivo(TMotivoQueda motivo);

class TSentinelaConexao {
public:
    // `aPresencaSemServidor`: on a database of this computer (no server to
    // watch) the program still writes its presence rows, so the terminals
    // panel lists it; never on the local copy, whose writes go up to the server.
    // The probe's first round waits for the calling thread's event loop.
    static void Iniciar(const QString& aParametros, const QString& aComputador, const QString& aPrograma,
                        const QString& aVersao, const QString& aIp, bool aPresencaSemServidor = false);
    static bool Rodando();
    static void DefinirUsuario(int aId, const QString& aLogin, int aEmpresa);
    static TLeituraServidor Ler();
    // Subscribers are keyed by their owner (one subscription per owner).
    static void Assinar(const void* aDono, TAoMudarServidor aMetodo);
    static void Cancelar(const void* aDono);
    static bool EnderecoDe(const QString& aParametros, QString& aHost, int& aPorta);
    static TMotivoQueda BaterNaPorta(const QString& aHost, int aPorta, int aPrazoMs);
    // The knock, then the engine's opening packet: mqSemResposta also when the
    // port takes the connection and no answer comes within the deadline (a
    // stopped or frozen server process).
    // `aParar`, when given, ends the wait early once it is set (a thread of
    // the watch asked to end).
    static TMotivoQueda PerguntarAoServidor(const QString& aHost, int aPorta, int aPrazoMs,
                                            const std::atomic<bool>* aParar = nullptr);
    static void DefinirSoltarConexao(TSoltarConexao aSoltar);
    static bool SemResposta();
    static void DefinirLeitorCertificado(TLerCertificado aLeitor);
    static void NumeroFiscalUsado(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumero);
    // The 1-second heartbeat (the timer calls it on the user-interface thread).
    static void Tique();
    // Shut-down: closes the presence row (waiting at most 1500 ms) and stops the
    // threads; a probe still waiting for its first round ends at once. A probe
    // a frozen server holds has its call aborted and is joined; one that still
    // does not end is let go marked, touching nothing of the program again.
    static void Encerrar();
    // The last-no-answer tick set now (the start-up knock and the watcher use it).
    static void MarcarSilencio();
};
