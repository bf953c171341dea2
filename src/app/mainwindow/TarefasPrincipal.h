#pragma once
// The main window's deferred and periodic work: the update check after the
// first show, the companion server of restaurant companies after it (and after
// each change of user), the internet test every 5 s on a pool thread (one in
// flight at most) and the NFC-e retransmission scan every 5 minutes. Every
// due time is read from the settable clock, so a test moves the clock and
// pulses instead of waiting.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// Whether a process whose executable's base name is `nome` runs (letter case ignored).
bool ProcessoRodando(const QString& nome);

struct TGanchosTarefas {
    // The run opened on the local copy because the server did not answer.
    std::function<bool()> AbertoSemServidor = [] { return false; };
    // Looks for a newer version and downloads it in the background.
    std::function<void()> VerificarAtualizacao;
    // The company's segment (EMPRESA.AUTOPECAS).
    std::function<QString()> SegmentoDaEmpresa = [] { return QString(); };
    std::function<bool(const QString& nome)> Rodando = ProcessoRodando;
    // Starts an outside program with an argument list (never through a shell).
    std::function<bool(const QString& programa, const QStringList& argumentos)> IniciarPrograma;
    // Asked on a pool thread.
    std::function<bool()> TemInternet;
    // The answer, on the user-interface thread.
    std::function<void(bool)> AoSaberInternet = [](bool) {};
    // One scan of the NFC-e retransmission queue; empty while the queue does not exist.
    std::function<void()> VarrerFilaNFCe;
};

class TTarefasPrincipal : public QObject {
    Q_OBJECT
public:
    static constexpr int64_t AtePrimeiraVerificacaoMs = 10'000;
    static constexpr int64_t AteCompanheiroMs = 7'500;
    static constexpr int64_t IntervaloInternetMs = 5'000;
    static constexpr int64_t IntervaloFilaMs = 5 * 60'000;
    static const QString SegmentoRestaurante;
    static const QString NomeCompanheiro;

    explicit TTarefasPrincipal(TGanchosTarefas ganchos, bool comFila, QObject* pai = nullptr);
    ~TTarefasPrincipal() override;

    // Arming point of the first show: the update check 10 s later.
    void ArmarPrimeiraExibicao();
    // A change of user: the companion start 7.5 s later.
    void ArmarCompanheiro();
    // Runs what is due by the clock (the window's timer calls it).
    void Pulsar();
    // A real timer that pulses (the window starts it; tests pulse by hand).
    void IniciarPulso(int intervaloMs = 250);
    // One immediate scan of the NFC-e queue when it exists.
    void ForcarVarreduraFila();

    bool VerificacaoArmada() const { return m_verificacaoEm != 0; }
    bool CompanheiroArmado() const { return m_companheiroEm != 0; }
    bool TesteDeInternetEmCurso() const { return m_estado->emCurso; }
    // The companion's path in the program folder.
    static QString CaminhoCompanheiro();

private:
    void VerificarAtualizacao();
    void IniciarCompanheiro();
    void TestarInternet();
    struct TEstado {
        std::atomic<bool> emCurso{false};
        QPointer<TTarefasPrincipal> dono;
    };
    TGanchosTarefas m_g;
    std::shared_ptr<TEstado> m_estado;
    int64_t m_verificacaoEm = 0;
    int64_t m_companheiroEm = 0;
    int64_t m_internetEm = 0;
    int64_t m_filaEm = 0;
    QTimer m_pulso;
};
