/*
 * Checks the database server in rounds, on a connection of its own, and publishes the outcome for
 * the other threads. Executar repeats Rodada, which re-reads the connection file, runs the check
 * in Conferir and passes the result to AplicarRodada. That method counts failures, opens or closes
 * an outage and writes the shared reading. The F fields are working state changed without a lock,
 * while the plain fields of the core are written through Publicar, under its mutex. Presence work
 * comes last in a round, because it needs a connection that has just answered.
 */
#include "core/watch/SondaServidor.h"

#include "core/connection/ConfigConexao.h"
#include "core/connection/SessaoDaLoja.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "core/watch/NucleoSentinela.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QThread>
#include <cmath>
#include <optional>

namespace {
const QString kArea = QStringLiteral("Conexao");
const QString kSentinela = QStringLiteral("sentinela");
constexpr int kMaxPendentes = 50;
// The deadline for a server's answer to the engine's opening packet.
constexpr int kPrazoDaPerguntaMs = 5000;

QString Hora(const QDateTime& d) { return d.toString(QStringLiteral("hh:mm:ss")); }

QString HostPorta(const QString& host, int porta) {
    return host.isEmpty() ? QStringLiteral("sem servidor") : host + ':' + QString::number(porta);
}
}

// The parameter `nucleo` has already been moved from when m_presenca is built, so m_presenca takes
// the member. This needs m_nucleo to be initialised first, and that order follows the class
// declaration, not this list.
TSondaServidor::TSondaServidor(std::shared_ptr<TNucleoSentinela> nucleo, const QString& parametros, const QString& host,
                               int porta, TBaterNaPorta bater)
    : m_nucleo(std::move(nucleo)), m_bater(std::move(bater)), FParametros(parametros), FHost(host), FPorta(porta),
      m_presenca(m_nucleo) {
    // A connection promoted to this folder: the probe follows its values.
    m_presenca.AoPromoverConexao = [this](const TConfigConexao& cfg) {
        // Updating FParametros here lets ReleConfiguracao find the file equal to what is in use,
        // if it holds the same values, and so keep the connection and the failure count. An
        // address that cannot be read empties FHost, which makes the following rounds run as
        // without a server.
        TParametrosConexao p;
        cfg.AplicarEm(p);
        FParametros = p.ComoTexto();
        if (!TSentinelaConexao::EnderecoDe(FParametros, FHost, FPorta)) FHost.clear();
    };
}

TSondaServidor::~TSondaServidor() {
    // A probe the shut-down let go frees nothing of the engine: its client may
    // already be gone with the program.
    if (Abandonada()) FConexao.release();
}

bool TSondaServidor::Abandonada() const { return m_nucleo->sondaAbandonada.load(); }

// The mutex is held while `mudar` runs and is not recursive, so the function passed in must not
// call Publicar again, nor do anything slow such as a network call.
void TSondaServidor::Publicar(std::function<void(TNucleoSentinela&)> mudar) {
    std::lock_guard<std::mutex> t(m_nucleo->trava);
    mudar(*m_nucleo);
}

// An abandoned probe returns at once, without releasing the connection or setting sondaTerminou.
// The other exits go through the end of the method, which does both.
void TSondaServidor::Executar() {
    for (;;) {
        if (Abandonada()) return;
        if (m_nucleo->parar.Sinalizado()) {
            // During an outage the presence row is left as it is, since closing it would mean a
            // call to a server that is not answering.
            if (!FEmQueda && FConexao && FConexao->Conectado()) m_presenca.Fechar(*FConexao);
            // An attachment to the engine inside this process is let go before
            // the program is told it may end: the engine goes with the process.
            if (FHost.isEmpty()) SoltarConexao();
            m_nucleo->fechado.Sinalizar();
            break;
        }
        const int64_t inicio = Relogio::Ticks();
        try {
            Rodada();
        } catch (const std::exception& e) {
            if (Abandonada()) return;
            LogErro(kArea, kSentinela, MensagemDaExcecao(e));
        }
        // Rounds start about 2000 ms apart: one that took 300 ms is followed by a wait of up to
        // 1700 ms. One that took 5000 ms still gets 200 ms, so a slow server is not checked
        // without a pause.
        const int64_t gasto = Relogio::Ticks() - inicio;
        m_nucleo->despertar.Esperar(static_cast<int>(std::max<int64_t>(200, 2000 - gasto)));
        {
            std::lock_guard<std::mutex> t(m_nucleo->trava);
            if (m_nucleo->pararSonda) break;
        }
    }
    SoltarConexao();
    m_nucleo->sondaTerminou = true;
}

void TSondaServidor::Rodada() {
    const int64_t inicioTick = Relogio::Ticks();
    const QDateTime inicio = Relogio::Agora();
    ReleConfiguracao();
    if (FHost.isEmpty()) {
        // No server to watch, but the terminals panel still lists this program.
        QString erro;
        // A full wait here uses up the loop's 2000 ms, leaving its minimum of 200 ms, so the file
        // is looked at about every 5.2 seconds.
        if (!m_nucleo->presencaSemServidor) m_nucleo->despertar.Esperar(5000);
        else if (Conferir(erro) && FConexao) m_presenca.AposRodadaSaudavel(*FConexao, FPendentes);
        return;
    }
    // rodadaTick stays set while the round is in progress and AplicarRodada puts it back to zero,
    // so each path below has to end there.
    Publicar([&](TNucleoSentinela& n) {
        n.rodadaTick = inicioTick;
        n.rodadaEm = inicio;
    });
    // While the outage is one of silence, a knock of at most 2000 ms comes before the costlier
    // check. If the port is still silent the round counts at least one failure and ends. Outages
    // with another cause go straight to Conferir.
    if (FEmQueda && FQuedaMotivo == TMotivoQueda::mqSemResposta &&
        m_bater(FHost, FPorta, 2000) == TMotivoQueda::mqSemResposta) {
        m_nucleo->ultimoSilencio.store(Relogio::Ticks());
        const qint64 latencia = Relogio::Ticks() - inicioTick;
        AplicarRodada(std::max(1, FalhasDaLatencia(latencia)), false,
                      QStringLiteral("%1:%2 sem resposta na rede (a conferencia nem tentou o banco)").arg(FHost).arg(FPorta),
                      latencia, inicioTick, inicio);
        return;
    }
    QString erro;
    const bool respondeu = Conferir(erro);
    if (Abandonada()) return;
    const qint64 latencia = Relogio::Ticks() - inicioTick;
    int falhas = FalhasDaLatencia(latencia);
    // A quick failure, such as a connection refused within 5 ms, has a good latency but must still
    // count as one.
    if (!respondeu) falhas = std::max(falhas, 1);
    AplicarRodada(falhas, respondeu, erro, latencia, inicioTick, inicio);
    // AplicarRodada has to come first: when this round ends an outage, it has just added it to
    // FPendentes, which is handed over here on the connection that answered.
    if (respondeu && falhas == 0 && FConexao) m_presenca.AposRodadaSaudavel(*FConexao, FPendentes);
}

// The check on the private connection; false with the error text on failure
// (the connection is then dropped so the next round starts from scratch).
bool TSondaServidor::Conferir(QString& erro) {
    try {
        if (!FConexao) {
            FConexao = std::make_unique<TConexao>();
            FConexao->Params = TParametrosConexao::DeTexto(FParametros);
            FConexao->ReconexaoAutomatica = false;
            // The raw pointer is shared while FConexao keeps ownership, so SoltarConexao must
            // withdraw it before the object is freed.
            Publicar([&](TNucleoSentinela& n) { n.conexaoDaSonda = FConexao.get(); });
        }
        if (!FConexao->Conectado()) {
            // An attach has no handle the shut-down could abort: a server that
            // takes the connection and never answers (a frozen process) is
            // found by its opening packet first, with a deadline.
            if (!FHost.isEmpty() && TSentinelaConexao::PerguntarAoServidor(FHost, FPorta, kPrazoDaPerguntaMs,
                                                                           &m_nucleo->finalizando) ==
                                        TMotivoQueda::mqSemResposta) {
                erro = QStringLiteral("%1:%2 nao respondeu ao pedido de conexao").arg(FHost).arg(FPorta);
                SoltarConexao();
                return false;
            }
            FConexao->Conectar();
            PrepararSessaoFirebird(*FConexao);
            // Failing to identify the session is only logged: the server did answer, so this must
            // not count as a failed round.
            try {
                const TConfigConexao cfg = LerConfigConexao(PastaDoPrograma::Caminho());
                DefinirConexaoDaSessao(*FConexao, cfg.Origem == TOrigemConexao::ocArquivo ? cfg.Id : QString());
            } catch (const std::exception& e) {
                LogAviso(kArea, QStringLiteral("conexao da loja fora da sessao da sentinela"), MensagemDaExcecao(e));
            }
        }
        const QDateTime antes = Relogio::Agora();
        // The check is a whole exchange with the server, a transaction begun
        // and ended around the read: the latency limits are set on that.
        TTransacao tr(*FConexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(*FConexao,
                    QStringLiteral("select datediff(second from timestamp '2000-01-01 00:00:00' to "
                                   "cast(current_timestamp as timestamp)) from RDB$DATABASE"),
                    &tr);
        q.Abrir();
        tr.Commit();
        const QDateTime depois = Relogio::Agora();
        const QDateTime base(QDate(2000, 1, 1), QTime(0, 0));
        // The server's time is compared with the midpoint of the exchange, which cancels about
        // half of the round trip. Dividing by 2000 averages the two readings and turns
        // milliseconds into seconds. With 100.0 s before, 100.4 s after and 97 from the server,
        // 100.2 - 97 rounds to 3: this computer is 3 seconds ahead.
        const double meio = (base.msecsTo(antes) + base.msecsTo(depois)) / 2000.0;
        m_presenca.DefinirRelogio(static_cast<int>(std::lround(meio - static_cast<double>(q.Campo(0).ComoInt64()))));
        return true;
    } catch (const std::exception& e) {
        // The query and the transaction were destroyed when the exception left the try block, so
        // neither still refers to the connection released here.
        erro = MensagemDaExcecao(e).left(250);
        SoltarConexao();
        return false;
    }
}

// The shared pointer is cleared before anything is freed, so that no other thread can pick up a
// connection being destroyed. With no connection the call does no harm.
void TSondaServidor::SoltarConexao() {
    Publicar([](TNucleoSentinela& n) { n.conexaoDaSonda = nullptr; });
    if (Abandonada()) return;
    try {
        if (FConexao) FConexao->Desconectar();
        FConexao.reset();
    } catch (const std::exception& e) {
        FConexao.release();  // a connection that cannot be freed is left behind
        LogAviso(kArea, kSentinela, QStringLiteral("soltar a conexao: ") + MensagemDaExcecao(e));
    }
}

// One failure makes the state unstable and two or more open an outage, dated from the first. For
// example, failures at 10:00:00 and 10:00:02 give an outage since 10:00:00. A single round that
// counts two opens it by itself, and one healthy round resets the count.
void TSondaServidor::AplicarRodada(int falhas, bool respondeu, const QString& texto, qint64 latencia, int64_t inicioTick,
                                   const QDateTime& inicio) {
    bool abriu = false;
    std::optional<TQuedaPendente> fechada;
    if (falhas > 0) {
        if (FFalhas == 0) {
            FPrimeiraFalhaEm = inicio;
            FPrimeiraFalhaTick = inicioTick;
        }
        FFalhas += falhas;
        if (FFalhas >= 2 && !FEmQueda) {
            FEmQueda = abriu = true;
            FQuedaEm = FPrimeiraFalhaEm;
            FQuedaTick = FPrimeiraFalhaTick;
            FQuedaDetalhe = texto.isEmpty() ? QStringLiteral("a conferencia levou %1 ms").arg(latencia) : texto;
            // A server that answered too slowly is classed as silent without asking again.
            // Otherwise a knock of up to 3000 ms finds the cause, done here because the mutex is
            // not yet held. The cause then stays the same until the outage ends.
            FQuedaMotivo = respondeu ? TMotivoQueda::mqSemResposta : m_bater(FHost, FPorta, 3000);
            if (FQuedaMotivo == TMotivoQueda::mqSemResposta) m_nucleo->ultimoSilencio.store(Relogio::Ticks());
        }
    } else {
        if (FEmQueda) {
            TQuedaPendente q;
            q.Inicio = FQuedaEm;
            q.Fim = inicio;
            // The length comes from ticks, from the first failure to the start of this healthy
            // round: 10000 to 25000 gives 15000 ms. The cap fits the 32-bit field and is reached
            // after about 24.8 days.
            q.DuracaoMs = static_cast<qint32>(std::min<int64_t>(inicioTick - FQuedaTick, 2147483647));
            q.Motivo = FQuedaMotivo;
            q.Detalhe = FQuedaDetalhe;
            // When the list is full the oldest outage is dropped to make room, so the newest 50
            // are kept.
            if (FPendentes.size() >= kMaxPendentes) FPendentes.pop_front();
            FPendentes.push_back(q);
            fechada = q;
            m_presenca.EsquecerBatida();
        }
        FEmQueda = false;
        FFalhas = 0;
        m_nucleo->ultimoSilencio.store(0);
    }
    // All of the result is written under one lock, so a reader holding it never sees a new state
    // with an old cause or date.
    Publicar([&](TNucleoSentinela& n) {
        n.falhasPublicadas = FFalhas;
        n.primeiraFalhaPublicada = FPrimeiraFalhaEm;
        n.rodadaTick = 0;
        n.rodadaEm = QDateTime();
        TLeituraServidor& l = n.leitura;
        l.Erro = texto;
        if (respondeu) {
            l.UltimaResposta = Relogio::Agora();
            l.LatenciaMs = static_cast<qint32>(latencia);
        }
        const TEstadoServidor anterior = l.Estado;
        // The outage is tested first because FFalhas is also above zero during one.
        if (FEmQueda) {
            l.Estado = TEstadoServidor::esSemServidor;
            l.Motivo = FQuedaMotivo;
            l.Desde = FQuedaEm;
        } else if (FFalhas == 0) {
            // Exactly 1500 ms still counts as connected, 1501 ms as slow. Moving between these two
            // keeps Desde, because the server has been answering all along.
            l.Estado = latencia <= 1500 ? TEstadoServidor::esConectado : TEstadoServidor::esLento;
            l.Motivo = TMotivoQueda::mqNenhum;
            if (anterior != TEstadoServidor::esConectado && anterior != TEstadoServidor::esLento) l.Desde = Relogio::Agora();
        } else {
            l.Estado = TEstadoServidor::esInstavel;
            l.Motivo = TMotivoQueda::mqNenhum;
            l.Desde = FPrimeiraFalhaEm;
        }
    });
    if (abriu)
        LogAviso(kArea, QStringLiteral("servidor sem resposta"),
                 QStringLiteral("desde %1 | %2 | %3").arg(Hora(FQuedaEm), CodigoDoMotivo(FQuedaMotivo), FQuedaDetalhe));
    if (fechada)
        LogInfo(kArea, QStringLiteral("servidor de volta"),
                QStringLiteral("fora de %1 a %2 (%3 ms) | %4")
                    .arg(Hora(fechada->Inicio), Hora(fechada->Fim))
                    .arg(fechada->DuracaoMs)
                    .arg(CodigoDoMotivo(fechada->Motivo)));
}

void TSondaServidor::ReleConfiguracao() {
    const int64_t agora = Relogio::Ticks();
    if (FUltimaReleitura != 0 && agora - FUltimaReleitura < 5000) return;
    // Set before the read, so a file that fails to load is also retried only after 5 seconds.
    FUltimaReleitura = agora;
    try {
        const TConfigConexao cfg = LerConfigConexao(PastaDoPrograma::Caminho());
        // A file that is unreadable or names no database changes nothing, and the probe goes on
        // with the values it has.
        if (cfg.Leitura != TLeituraArquivo::laOk || !cfg.Achou() || cfg.Banco.trimmed().isEmpty()) return;
        const TParametrosConexao atual = TParametrosConexao::DeTexto(FParametros);
        // Only server, port and database decide whether the target changed, ignoring outer spaces
        // and, for the two names, letter case. Other settings in the file do not restart the
        // connection.
        const bool mesmo =
            cfg.Servidor.trimmed().compare(atual.Valor(QStringLiteral("Server")).trimmed(), Qt::CaseInsensitive) == 0 &&
            QString::number(cfg.Porta) == atual.Valor(QStringLiteral("Port")).trimmed() &&
            cfg.Banco.trimmed().compare(atual.Valor(QStringLiteral("Database")).trimmed(), Qt::CaseInsensitive) == 0;
        if (mesmo) return;
        TParametrosConexao novos;
        cfg.AplicarEm(novos);
        const QString antigo = HostPorta(FHost, FPorta);
        FParametros = novos.ComoTexto();
        if (!TSentinelaConexao::EnderecoDe(FParametros, FHost, FPorta)) {
            FHost.clear();
            FPorta = 0;
        }
        // The old connection and failure count belong to the previous server. Dropping them makes
        // the next check connect with the new FParametros, and an open outage ends without an
        // entry in FPendentes.
        SoltarConexao();
        FFalhas = 0;
        FEmQueda = false;
        Publicar([&](TNucleoSentinela& n) {
            n.host = FHost;
            n.porta = FPorta;
            n.falhasPublicadas = 0;
            n.primeiraFalhaPublicada = QDateTime();
            n.rodadaTick = 0;
            n.leitura.Estado = FHost.isEmpty() ? TEstadoServidor::esLocal : TEstadoServidor::esVerificando;
            n.leitura.Motivo = TMotivoQueda::mqNenhum;
            n.leitura.Desde = Relogio::Agora();
        });
        m_nucleo->ultimoSilencio.store(0);
        LogInfo(kArea, kSentinela,
                QStringLiteral("o Banco.ini mudou com o programa aberto: de ") + antigo + QStringLiteral(" para ") +
                    HostPorta(FHost, FPorta));
    } catch (const std::exception& e) {
        // The reading is repeated every few seconds, so an error is logged only when its text
        // differs from the last one caught.
        if (MensagemDaExcecao(e) != FAvisouReleitura)
            LogAviso(kArea, kSentinela, QStringLiteral("reler o Banco.ini: ") + MensagemDaExcecao(e));
        FAvisouReleitura = MensagemDaExcecao(e);
    }
}
