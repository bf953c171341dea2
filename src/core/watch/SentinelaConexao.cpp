#include "core/watch/SentinelaConexao.h"

#include "core/connection/IdentidadeComputador.h"
#include "core/log/Log.h"
#include "core/watch/NucleoSentinela.h"
#include "core/watch/SondaServidor.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/ParametrosConexao.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
const QString kArea = QStringLiteral("Conexao");
constexpr int kIntervaloMs = 2000;
// How long a server that takes connections may keep quiet before the hung
// screen is freed: well above a busy engine's answer to a connect.
constexpr int kPrazoDaPerguntaMs = 5000;

// Well past any start-up that reaches its loop: only a run that never gets
// there waits this long for its first presence.
constexpr int kPrazoDaPrimeiraRodadaMs = 10000;

// How long the shut-down waits, once the probe's call was aborted, for the
// probe to let its connection go and end.
constexpr int kPrazoDaSondaSairMs = 2000;

std::mutex g_travaNucleo;
std::shared_ptr<TNucleoSentinela> g_nucleo;
TSoltarConexao g_soltar;
std::atomic<int> g_prazoDaPrimeiraRodadaMs{kPrazoDaPrimeiraRodadaMs};
// A thread of the watch in force, joined when it is known to be ending. A
// process that ends without the shut-down (std::exit at start-up) lets it go:
// a joinable thread destroyed would abort the exit.
struct TFio {
    std::thread fio;
    const TNucleoSentinela* dono = nullptr;  // the watch whose thread it is
    ~TFio() {
        if (fio.joinable()) fio.detach();
    }
};
TFio g_sonda;
TFio g_vigia;

// User-interface thread only.
std::vector<std::pair<const void*, TAoMudarServidor>> g_assinantes;
bool g_temEntregue = false;
TLeituraServidor g_entregue;
bool g_avisouAssinante = false;
std::unique_ptr<QTimer> g_timer;
int64_t g_certificadoLidoEm = 0;
bool g_avisouCertificado = false;

QString Hora(const QDateTime& d, const char* formato) { return d.toString(QLatin1String(formato)); }

int SessaoDoProcesso() {
    QFile f(QStringLiteral("/proc/self/sessionid"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const qint64 v = f.readAll().trimmed().toLongLong(&ok);
    return ok && v >= 0 && v < 0x7fffffff ? static_cast<int>(v) : 0;
}

bool TrocarTique(std::atomic<int64_t>& valor, int64_t novo) {
    int64_t atual = valor.load();
    while (!valor.compare_exchange_weak(atual, novo)) {
    }
    return true;
}

void LerCertificadoSeDevido(const std::shared_ptr<TNucleoSentinela>& n) {
    TLerCertificado leitor;
    {
        std::lock_guard<std::mutex> t(n->trava);
        leitor = n->leitorCertificado;
    }
    if (!leitor) return;
    const int64_t agora = Relogio::Ticks();
    if (g_certificadoLidoEm != 0 && agora - g_certificadoLidoEm < 60000) return;
    g_certificadoLidoEm = agora;
    QDateTime vencimento;
    QString origem;
    try {
        if (!leitor(vencimento, origem)) return;
    } catch (const std::exception& e) {
        if (!g_avisouCertificado)
            LogAviso(kArea, QStringLiteral("painel dos terminais"), QStringLiteral("ler o certificado: ") + MensagemDaExcecao(e));
        g_avisouCertificado = true;
        return;
    }
    std::lock_guard<std::mutex> t(n->trava);
    if (vencimento != n->certVencimento || origem != n->certOrigem) {
        n->certVencimento = vencimento;
        n->certOrigem = origem;
        n->certPendente = true;
    }
}

// The screen watcher: frees the user-interface thread when it has not beaten
// for 4 s and the server does not answer on the network (nor, when its port
// still takes connections, to the engine's opening packet).
void Vigiar(std::shared_ptr<TNucleoSentinela> n) {
    bool soltou = false;
    int64_t ultimaBatida = 0;
    QThread::currentThread()->setObjectName(QStringLiteral("Vigia da tela"));
    for (;;) {
        n->despertarVigia.Esperar(1000);
        {
            std::lock_guard<std::mutex> t(n->trava);
            if (n->finalizando || n->pararSonda || QCoreApplication::closingDown()) break;
        }
        try {
            const int64_t batimento = n->batimento.load();
            const int64_t agora = Relogio::Ticks();
            const bool parada = batimento != 0 && agora - batimento >= 4000;
            if (!parada) {
                soltou = false;
                continue;
            }
            TSoltarConexao soltar;
            QString host;
            int porta = 0;
            {
                std::lock_guard<std::mutex> t(n->trava);
                soltar = n->soltar;
                host = n->host;
                porta = n->porta;
            }
            if (soltou || !soltar || (ultimaBatida != 0 && agora - ultimaBatida < 5000)) continue;
            if (host.isEmpty()) continue;
            ultimaBatida = agora;
            if (TSentinelaConexao::PerguntarAoServidor(host, porta, kPrazoDaPerguntaMs, &n->finalizando) !=
                TMotivoQueda::mqSemResposta)
                continue;
            TrocarTique(n->ultimoSilencio, Relogio::Ticks());
            if (n->finalizando) break;
            soltou = true;
            if (soltar())
                LogAviso(kArea, QStringLiteral("conexao presa solta"),
                         QStringLiteral("a tela estava parada ha %1 s e o servidor %2:%3 nao responde na rede: a conexao "
                                        "do programa foi solta para a tela voltar")
                             .arg((Relogio::Ticks() - batimento) / 1000)
                             .arg(host)
                             .arg(porta));
        } catch (const std::exception& e) {
            LogErro(kArea, QStringLiteral("vigia da tela"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
        }
    }
    n->vigiaTerminou = true;
    n->vigiaSaiu.Sinalizar();
}

// The probe's first round waits for its release; false when the shut-down
// came first (the probe then never attaches).
bool ComecarPrimeiraRodada(TNucleoSentinela& n, int prazoMs) {
    n.liberar.Esperar(prazoMs);
    std::lock_guard<std::mutex> t(n.trava);
    if (n.sondaDispensada) return false;
    n.sondaComecou = true;
    return true;
}

// The first round is released when the thread that starts the watch first
// runs its event loop: on the program's start-up that is the login window
// waiting for its user, after the start-up's own statements. Without such a
// loop there is nothing to wait for.
void LiberarNoLaco(const std::shared_ptr<TNucleoSentinela>& n) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        n->liberar.Sinalizar();
        return;
    }
    std::weak_ptr<TNucleoSentinela> fraco = n;
    const auto liberar = [fraco] {
        if (auto v = fraco.lock()) v->liberar.Sinalizar();
    };
    QMetaObject::invokeMethod(app, liberar, Qt::QueuedConnection);
}

// Joins a thread that signalled its end within the time, else lets it go;
// false when it was let go.
bool Recolher(TFio& f, const TNucleoSentinela& n, TEvento& saiu, int ms) {
    if (!f.fio.joinable() || f.dono != &n) return true;
    if (saiu.Esperar(ms)) {
        f.fio.join();
        return true;
    }
    f.fio.detach();
    return false;
}

// The call a frozen server leaves the probe in (a round's query, the presence
// row's closing) is aborted on its connection: the probe then sees the stop
// and ends while everything it may touch still exists.
void AbortarChamadaDaSonda(TNucleoSentinela& n) {
    std::lock_guard<std::mutex> t(n.trava);
    if (n.conexaoDaSonda) n.conexaoDaSonda->CancelarOperacao(true);
}
}

void DefinirPrazoDaPrimeiraRodada(int ms) { g_prazoDaPrimeiraRodadaMs = ms; }

std::shared_ptr<TNucleoSentinela> NucleoSentinela() {
    std::lock_guard<std::mutex> t(g_travaNucleo);
    return g_nucleo;
}

void DefinirNucleoSentinela(std::shared_ptr<TNucleoSentinela> nucleo) {
    std::lock_guard<std::mutex> t(g_travaNucleo);
    g_nucleo = std::move(nucleo);
}

QString CodigoDoMotivo(TMotivoQueda motivo) {
    switch (motivo) {
    case TMotivoQueda::mqRecusada: return QStringLiteral("RECUSADA");
    case TMotivoQueda::mqBanco: return QStringLiteral("BANCO");
    default: return QStringLiteral("SEM_RESPOSTA");
    }
}

QString TextoDoMotivo(TMotivoQueda motivo) {
    switch (motivo) {
    case TMotivoQueda::mqRecusada:
        return QStringLiteral("O computador do servidor responde, mas o Firebird não aceita a conexão: o serviço do banco "
                              "pode estar parado.");
    case TMotivoQueda::mqBanco:
        return QStringLiteral("O servidor aceita a conexão, mas o banco não respondeu à consulta.");
    default:
        return QStringLiteral("O computador do servidor não responde: pode ser a rede, a VPN ou o servidor desligado.");
    }
}

QString TLeituraServidor::Titulo() const {
    switch (Estado) {
    case TEstadoServidor::esVerificando: return QStringLiteral("Conferindo o servidor");
    case TEstadoServidor::esConectado: return QStringLiteral("Servidor conectado");
    case TEstadoServidor::esLento: return QStringLiteral("Servidor lento");
    case TEstadoServidor::esInstavel: return QStringLiteral("Conexão instável");
    case TEstadoServidor::esSemServidor: return QStringLiteral("Sem servidor desde ") + Hora(Desde, "hh:mm");
    default: return {};
    }
}

QString TLeituraServidor::Dica() const {
    switch (Estado) {
    case TEstadoServidor::esVerificando:
        return QStringLiteral("O sistema está conferindo a conexão com o banco do servidor.");
    case TEstadoServidor::esConectado:
        return QStringLiteral("O banco do servidor respondeu em %1 ms (conferido a cada 2 s).").arg(LatenciaMs);
    case TEstadoServidor::esLento:
        return QStringLiteral("O banco do servidor levou %1 ms para responder. Com o servidor lento, cada operação "
                              "demora mais.")
            .arg(LatenciaMs);
    case TEstadoServidor::esInstavel:
        return QStringLiteral("Uma conferência do servidor ficou sem resposta às ") + Hora(Desde, "hh:mm:ss") +
               QStringLiteral(". Se acontecer de novo, o indicador passa a mostrar \"Sem servidor\".");
    case TEstadoServidor::esSemServidor: {
        QString t = TextoDoMotivo(Motivo);
        if (UltimaResposta.isValid())
            t += QStringLiteral("\r\nÚltima resposta do servidor às ") + Hora(UltimaResposta, "hh:mm:ss") + '.';
        if (ContagemEm.isValid() && Abertos > 0)
            t += QStringLiteral("\r\nÀs %1, %2 de %3 computadores com o sistema aberto estavam conectados.")
                     .arg(Hora(ContagemEm, "hh:mm"))
                     .arg(Conectados)
                     .arg(Abertos);
        return t;
    }
    default: return {};
    }
}

bool TLeituraServidor::Igual(const TLeituraServidor& o) const {
    return Estado == o.Estado && Motivo == o.Motivo && Desde == o.Desde && Conectados == o.Conectados &&
           Abertos == o.Abertos;
}

int FalhasDaLatencia(qint64 latenciaMs) { return latenciaMs <= 3000 ? 0 : static_cast<int>((latenciaMs - 3000) / 2000 + 1); }

TLeituraServidor LeituraComRodada(TLeituraServidor copia, int falhas, const QDateTime& primeiraFalha, qint64 decorrido,
                                  const QDateTime& rodadaEm) {
    if (copia.Estado == TEstadoServidor::esDesligada || copia.Estado == TEstadoServidor::esLocal) return copia;
    const QDateTime desde = falhas == 0 && decorrido > 3000 ? rodadaEm : primeiraFalha;
    const int total = falhas + FalhasDaLatencia(decorrido);
    if (total >= 2) {
        if (copia.Estado != TEstadoServidor::esSemServidor) {
            copia.Estado = TEstadoServidor::esSemServidor;
            copia.Motivo = TMotivoQueda::mqSemResposta;
            copia.Desde = desde;
        }
    } else if (total == 1 && (copia.Estado == TEstadoServidor::esVerificando || copia.Estado == TEstadoServidor::esConectado ||
                              copia.Estado == TEstadoServidor::esLento)) {
        copia.Estado = TEstadoServidor::esInstavel;
        copia.Desde = desde;
    }
    return copia;
}

// ---------------------------------------------------------------- operations

void TSentinelaConexao::Iniciar(const QString& aParametros, const QString& aComputador, const QString& aPrograma,
                                const QString& aVersao, const QString& aIp, bool aPresencaSemServidor) {
    if (NucleoSentinela()) return;
    try {
        QString host;
        int porta = 0;
        if (!EnderecoDe(aParametros, host, porta)) {
            host.clear();
            porta = 0;
        }
        auto n = std::make_shared<TNucleoSentinela>();
        {
            std::lock_guard<std::mutex> t(n->trava);
            n->computador = aComputador;
            n->programa = aPrograma;
            n->versao = aVersao;
            n->ip = aIp;
            n->sessao = SessaoDoProcesso();
            n->pid = static_cast<int>(::getpid());
            n->noId = IdDoNoDesteComputador();
            n->impressao = ImpressaoDesteComputador();
            n->origem = OrigemDaIdentidade();
            n->host = host;
            n->porta = porta;
            n->presencaSemServidor = aPresencaSemServidor;
            {
                std::lock_guard<std::mutex> g(g_travaNucleo);
                n->soltar = g_soltar;
            }
            n->leitura.Estado = host.isEmpty() ? TEstadoServidor::esLocal : TEstadoServidor::esVerificando;
            n->leitura.Desde = Relogio::Agora();
        }
        DefinirNucleoSentinela(n);
        static bool encerraNoFim = false;
        if (!encerraNoFim && QCoreApplication::instance()) {
            qAddPostRoutine(&TSentinelaConexao::Encerrar);  // the program's shut-down
            encerraNoFim = true;
        }
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            g_timer = std::make_unique<QTimer>();
            QObject::connect(g_timer.get(), &QTimer::timeout, [] { TSentinelaConexao::Tique(); });
            g_timer->start(1000);
            // The first beat is the start itself: a screen that sticks in its
            // first statement, before the timer ever fired, is watched too.
            TrocarTique(n->batimento, Relogio::Ticks());
        }
        if (g_sonda.fio.joinable()) g_sonda.fio.detach();
        if (g_vigia.fio.joinable()) g_vigia.fio.detach();
        g_sonda.fio = std::thread([n, aParametros, host, porta, prazo = g_prazoDaPrimeiraRodadaMs.load()] {
            if (ComecarPrimeiraRodada(*n, prazo)) {
                {
                    TSondaServidor sonda(n, aParametros, host, porta);
                    sonda.Executar();
                }
                n->sondaSaiu.Sinalizar();
                return;
            }
            n->sondaTerminou = true;
            n->fechado.Sinalizar();
            n->sondaSaiu.Sinalizar();
        });
        g_vigia.fio = std::thread([n] { Vigiar(n); });
        g_sonda.dono = g_vigia.dono = n.get();
        LiberarNoLaco(n);
        if (host.isEmpty())
            LogInfo(kArea, QStringLiteral("sentinela"), QStringLiteral("banco local: nada a conferir (o Banco.ini segue acompanhado)"));
        else
            LogInfo(kArea, QStringLiteral("sentinela"), QStringLiteral("conferindo %1:%2 a cada %3 ms").arg(host).arg(porta).arg(kIntervaloMs));
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("sentinela"), QStringLiteral("iniciar: ") + MensagemDaExcecao(e));
    }
}

bool TSentinelaConexao::Rodando() { return NucleoSentinela() != nullptr; }

void TSentinelaConexao::DefinirUsuario(int aId, const QString& aLogin, int aEmpresa) {
    auto n = NucleoSentinela();
    if (!n) return;
    {
        std::lock_guard<std::mutex> t(n->trava);
        n->usuarioId = aId;
        n->login = aLogin;
        n->empresaId = aEmpresa;
        n->usuarioMudou = true;
    }
    n->despertar.Sinalizar();
}

TLeituraServidor TSentinelaConexao::Ler() {
    auto n = NucleoSentinela();
    if (!n) return {};
    TLeituraServidor copia;
    int falhas;
    QDateTime primeira, rodadaEm;
    int64_t rodadaTick;
    {
        std::lock_guard<std::mutex> t(n->trava);
        copia = n->leitura;
        falhas = n->falhasPublicadas;
        primeira = n->primeiraFalhaPublicada;
        rodadaTick = n->rodadaTick;
        rodadaEm = n->rodadaEm;
    }
    const qint64 decorrido = rodadaTick == 0 ? 0 : Relogio::Ticks() - rodadaTick;
    return LeituraComRodada(copia, falhas, primeira, decorrido, rodadaEm);
}

void TSentinelaConexao::Assinar(const void* aDono, TAoMudarServidor aMetodo) {
    for (const auto& a : g_assinantes)
        if (a.first == aDono) return;
    g_assinantes.emplace_back(aDono, std::move(aMetodo));
}

void TSentinelaConexao::Cancelar(const void* aDono) {
    std::erase_if(g_assinantes, [aDono](const auto& a) { return a.first == aDono; });
}

bool TSentinelaConexao::EnderecoDe(const QString& aParametros, QString& aHost, int& aPorta) {
    const TParametrosConexao p = TParametrosConexao::DeTexto(aParametros);
    QString servidor = p.Valor(QStringLiteral("Server")).trimmed();
    bool ok = false;
    int porta = p.Valor(QStringLiteral("Port")).trimmed().toInt(&ok);
    if (!ok) porta = 3050;
    const qsizetype barra = servidor.indexOf('/');
    if (barra >= 0) {
        const int depois = servidor.mid(barra + 1, 10).trimmed().toInt(&ok);
        if (ok) porta = depois;
        servidor = servidor.left(barra).trimmed();
    }
    aHost = servidor;
    aPorta = porta;
    return !aHost.isEmpty();
}

namespace {
// A TCP connection to the server's port within the deadline: the socket (the
// caller closes it) and mqBanco, or -1 and why not.
// Waits on one descriptor in short slices, so a thread asked to end (`parar`)
// stops waiting at once; the poll's result (0 on time-out or stop).
int EsperarSoquete(pollfd& p, int prazoMs, const std::atomic<bool>* parar) {
    constexpr int kFatiaMs = 100;
    for (int resta = prazoMs;;) {
        const int r = ::poll(&p, 1, parar ? std::min(resta, kFatiaMs) : resta);
        if (r != 0 || !parar) return r;
        resta -= kFatiaMs;
        if (resta <= 0 || parar->load()) return 0;
    }
}

int AbrirSoquete(const QString& host, int porta, int prazoMs, TMotivoQueda& motivo,
                 const std::atomic<bool>* parar = nullptr) {
    motivo = TMotivoQueda::mqSemResposta;
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    if (::getaddrinfo(host.trimmed().toUtf8().constData(), QByteArray::number(porta).constData(), &dica, &enderecos) != 0)
        return -1;
    int s = ::socket(enderecos->ai_family, SOCK_STREAM, 0);
    if (s >= 0) {
        ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
        int erro = 0;
        if (::connect(s, enderecos->ai_addr, enderecos->ai_addrlen) != 0) {
            erro = errno;
            if (erro == EINPROGRESS) {
                pollfd p{s, POLLOUT, 0};
                if (EsperarSoquete(p, prazoMs, parar) == 1) {
                    socklen_t n = sizeof erro;
                    ::getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &n);
                } else {
                    erro = ETIMEDOUT;
                }
            }
        }
        motivo = erro == 0 ? TMotivoQueda::mqBanco : erro == ECONNREFUSED ? TMotivoQueda::mqRecusada : TMotivoQueda::mqSemResposta;
        if (erro != 0) {
            ::close(s);
            s = -1;
        }
    }
    ::freeaddrinfo(enderecos);
    return s;
}

void PorInteiro(QByteArray& b, quint32 v) {
    const quint32 rede = htonl(v);
    b.append(reinterpret_cast<const char*>(&rede), 4);
}

// The opening packet of the engine's wire protocol (a connect offering one
// protocol, no database named yet): any live server answers it at once, with
// an accept or a reject.
QByteArray PedidoDeConexao() {
    QByteArray b;
    for (quint32 v : {1u /* connect */, 19u /* attach */, 3u /* connect version */, 1u /* generic */, 0u /* no file */,
                      1u /* one protocol */, 0u /* no user data */, 0x8000u | 13u, 1u, 2u, 5u, 2u})
        PorInteiro(b, v);
    return b;
}
}  // namespace

TMotivoQueda TSentinelaConexao::BaterNaPorta(const QString& aHost, int aPorta, int aPrazoMs) {
    if (aHost.trimmed().isEmpty()) return TMotivoQueda::mqBanco;
    TMotivoQueda motivo;
    const int s = AbrirSoquete(aHost, aPorta, aPrazoMs, motivo);
    if (s >= 0) ::close(s);
    return motivo;
}

TMotivoQueda TSentinelaConexao::PerguntarAoServidor(const QString& aHost, int aPorta, int aPrazoMs,
                                                    const std::atomic<bool>* aParar) {
    if (aHost.trimmed().isEmpty()) return TMotivoQueda::mqBanco;
    TMotivoQueda motivo;
    const int s = AbrirSoquete(aHost, aPorta, std::min(aPrazoMs, 2000), motivo, aParar);
    if (s < 0) return motivo;
    // A stopped server process still has its port taken by the system: only
    // an answer of the engine tells it works.
    const QByteArray pedido = PedidoDeConexao();
    bool respondeu = ::send(s, pedido.constData(), pedido.size(), MSG_NOSIGNAL) == pedido.size();
    if (respondeu) {
        pollfd p{s, POLLIN, 0};
        respondeu = EsperarSoquete(p, aPrazoMs, aParar) == 1;
    }
    ::close(s);
    return respondeu ? TMotivoQueda::mqBanco : TMotivoQueda::mqSemResposta;
}

void TSentinelaConexao::DefinirSoltarConexao(TSoltarConexao aSoltar) {
    {
        std::lock_guard<std::mutex> t(g_travaNucleo);
        g_soltar = aSoltar;  // also for a watch started later
    }
    if (auto n = NucleoSentinela()) {
        std::lock_guard<std::mutex> t(n->trava);
        n->soltar = std::move(aSoltar);
    }
}

bool TSentinelaConexao::SemResposta() {
    const TLeituraServidor l = Ler();
    if (l.Estado == TEstadoServidor::esSemServidor && l.Motivo == TMotivoQueda::mqSemResposta) return true;
    auto n = NucleoSentinela();
    if (!n) return false;
    const int64_t silencio = n->ultimoSilencio.load();
    return silencio != 0 && Relogio::Ticks() - silencio < 15000;
}

void TSentinelaConexao::MarcarSilencio() {
    if (auto n = NucleoSentinela()) TrocarTique(n->ultimoSilencio, Relogio::Ticks());
}

void TSentinelaConexao::DefinirLeitorCertificado(TLerCertificado aLeitor) {
    if (auto n = NucleoSentinela()) {
        std::lock_guard<std::mutex> t(n->trava);
        n->leitorCertificado = std::move(aLeitor);
    }
}

void TSentinelaConexao::NumeroFiscalUsado(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumero) {
    try {
        if (aModelo.trimmed() != QLatin1String("65")) return;
        auto n = NucleoSentinela();
        if (!n) return;
        std::lock_guard<std::mutex> t(n->trava);
        n->nfceEmpresa = aEmpresa;
        n->nfceSerie = aSerie.trimmed();
        n->nfceNumero = aNumero;
        n->nfceEm = Relogio::Agora();
        n->nfcePendente = true;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("painel dos terminais"), QStringLiteral("guardar a NFC-e numerada: ") + MensagemDaExcecao(e));
    }
}

void TSentinelaConexao::Tique() {
    auto n = NucleoSentinela();
    if (!n) return;
    TrocarTique(n->batimento, Relogio::Ticks());
    if (n->finalizando || QCoreApplication::closingDown()) return;
    LerCertificadoSeDevido(n);
    if (g_assinantes.empty()) return;
    const TLeituraServidor l = Ler();
    if (g_temEntregue && g_entregue.Igual(l)) return;
    g_temEntregue = true;
    g_entregue = l;
    const auto copia = g_assinantes;
    for (const auto& a : copia) {
        try {
            a.second(l);
        } catch (const std::exception& e) {
            if (!g_avisouAssinante)
                LogErro(kArea, QStringLiteral("indicador"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
            g_avisouAssinante = true;
        }
    }
}

void TSentinelaConexao::Encerrar() {
    auto n = NucleoSentinela();
    if (!n) return;
    n->finalizando = true;
    n->despertarVigia.Sinalizar();
    g_timer.reset();
    g_assinantes.clear();
    g_temEntregue = false;
    g_certificadoLidoEm = 0;
    n->parar.Sinalizar();
    n->despertar.Sinalizar();
    // A database of this computer never hangs on the network: its watch is
    // waited for until it let the in-process engine go.
    bool local;
    {
        std::lock_guard<std::mutex> t(n->trava);
        local = n->presencaSemServidor && n->host.isEmpty();
    }
    bool comecou;
    {
        std::lock_guard<std::mutex> t(n->trava);
        comecou = n->sondaComecou;
        n->sondaDispensada = !comecou;
    }
    if (comecou) {
        if (!n->fechado.Esperar(local ? 30000 : 1500)) AbortarChamadaDaSonda(*n);
    } else {
        // A probe still waiting for its first round has no row to close and
        // no connection: it ends at once and is joined.
        n->liberar.Sinalizar();
        if (g_sonda.fio.joinable() && g_sonda.dono == n.get()) g_sonda.fio.join();
    }
    {
        std::lock_guard<std::mutex> t(n->trava);
        n->pararSonda = true;
    }
    n->despertar.Sinalizar();
    // Marked before it is let go: a probe that wakes after the program's end
    // must find the mark, not the log or the engine it would write to.
    const bool temSonda = g_sonda.fio.joinable() && g_sonda.dono == n.get();
    if (temSonda && !n->sondaSaiu.Esperar(kPrazoDaSondaSairMs)) {
        n->sondaAbandonada = true;
        LogAviso(kArea, QStringLiteral("sentinela"),
                 QStringLiteral("a sonda do servidor nao terminou a tempo no encerramento: ficou para tras sem tocar em mais nada"));
    }
    Recolher(g_sonda, *n, n->sondaSaiu, 0);
    Recolher(g_vigia, *n, n->vigiaSaiu, 500);
    DefinirNucleoSentinela(nullptr);
}
