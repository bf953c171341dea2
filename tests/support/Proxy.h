#pragma once
// A small TCP proxy on loopback between a database client and a server, so a
// test can cut live connections, slow the answers down or make the address
// silent (connections neither accepted nor refused), for real.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class TProxyTcp {
public:
    explicit TProxyTcp(int portaDestino);
    ~TProxyTcp();
    TProxyTcp(const TProxyTcp&) = delete;
    TProxyTcp& operator=(const TProxyTcp&) = delete;

    int Porta() const { return m_porta; }
    // Closes every connection now (both sides); new ones are still accepted.
    void Cortar();
    // Holds each chunk of the server's answers this long before passing it on.
    void DefinirAtraso(int ms) { m_atrasoMs = ms; }
    // Silent: live connections stop passing data and new connections hang
    // unanswered (the listen queue is kept full); false undoes it.
    void Silenciar(bool silencio);
    int Conexoes() const;
    // Round trips so far: each time data from the client follows data from
    // the server (or opens the line) on a connection, one request began.
    long IdasEVoltas() const { return m_idasEVoltas.load(); }
    long PacotesDoCliente() const { return m_pacotesCliente.load(); }
    // The next data a client sends (a commit, say) reaches the server; the
    // server's answer to it is held back and, once the server has gone quiet
    // for `quietoMs`, the line is cut (Cortar) or the whole address goes
    // silent (Silenciar). So the request really took effect on the server and
    // only its answer is lost. `soNaConexao` (the order in which connections
    // were accepted, from 0) limits it to one connection, so another one's
    // traffic (a watcher's probe) cannot take the loss in its place.
    enum class TDepoisDoEnvio { Cortar, Silenciar };
    void PerderARespostaDoProximoEnvio(TDepoisDoEnvio depois = TDepoisDoEnvio::Cortar, int quietoMs = 300,
                                       int soNaConexao = -1);

private:
    struct TPar {
        int cliente = -1;
        int servidor = -1;
        std::thread fio;
        std::atomic<bool> fim{false};
        std::atomic<bool> cortado{false};
        int indice = 0;      // order of acceptance
        int ultimoLado = 1;  // 0 client, 1 server
        bool engolindo = false;  // the server's answers are being held back
    };
    void Escutar();
    void AbrirEscuta(int fila);
    void Repassar(TPar* par);
    // Holds back the server's answers until it goes quiet; true when the pair must end.
    bool EngolirResposta(TPar* par);

    int m_destino;
    int m_porta = 0;
    int m_escuta = -1;
    std::vector<int> m_entupidores;
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_silencio{false};
    std::atomic<int> m_atrasoMs{0};
    std::atomic<long> m_idasEVoltas{0};
    std::atomic<long> m_pacotesCliente{0};
    std::atomic<bool> m_armado{false};
    std::atomic<int> m_armadoPara{-1};
    int m_aceitas = 0;
    std::atomic<bool> m_pedidoDeSilencio{false};
    TDepoisDoEnvio m_depois = TDepoisDoEnvio::Cortar;
    int m_quietoMs = 300;
    mutable std::mutex m_trava;
    std::vector<TPar*> m_pares;
    std::thread m_fioEscuta;
};
