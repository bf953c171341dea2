// The server watch: its rules on a probe without threads, and the whole watch
// against a real server on loopback that the test slows, stops and starts.
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/watch/NucleoSentinela.h"
#include "core/watch/SentinelaConexao.h"
#include "core/watch/SondaServidor.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/Filho.h"
#include "support/Proxy.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <csignal>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {
const QDateTime kInicio(QDate(2026, 3, 2), QTime(10, 0, 0));

// Waits (pumping events) until the condition holds; false after a generous limit.
bool Aguardar(const std::function<bool()>& condicao, int limiteMs = 40000) {
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > limiteMs) return false;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return true;
}

class Sonda : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(kInicio);
        nucleo = std::make_shared<TNucleoSentinela>();
        nucleo->leitura.Estado = TEstadoServidor::esVerificando;
        sonda = std::make_unique<TSondaServidor>(nucleo, "Server=srv", "srv", 3050,
                                                 [this](const QString&, int, int) { ++batidas; return batida; });
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    // A round that started now and took `latencia`.
    void Rodada(int latencia, bool respondeu = true) {
        const int64_t tick = Relogio::Ticks();
        const QDateTime em = Relogio::Agora();
        Relogio::Avancar(latencia);
        const int falhas = respondeu ? FalhasDaLatencia(latencia) : std::max(1, FalhasDaLatencia(latencia));
        sonda->AplicarRodada(falhas, respondeu, respondeu ? QString() : QStringLiteral("recusada"), latencia, tick, em);
        Relogio::Avancar(2000);
    }
    TLeituraServidor Leitura() {
        std::lock_guard<std::mutex> t(nucleo->trava);
        return nucleo->leitura;
    }
    std::shared_ptr<TNucleoSentinela> nucleo;
    std::unique_ptr<TSondaServidor> sonda;
    TMotivoQueda batida = TMotivoQueda::mqRecusada;
    int batidas = 0;
};
}

TEST(SentinelaRegras, FalhasPorLatencia) {
    const std::pair<qint64, int> casos[] = {{0, 0}, {3000, 0}, {3001, 1}, {4999, 1}, {5000, 2}, {5001, 2}, {7001, 3}};
    for (auto [latencia, falhas] : casos) EXPECT_EQ(FalhasDaLatencia(latencia), falhas) << latencia;
}

TEST(SentinelaRegras, LeituraComRodadaPendurada) {
    TLeituraServidor l;
    l.Estado = TEstadoServidor::esConectado;
    const QDateTime rodada = kInicio.addSecs(60);
    TLeituraServidor r = LeituraComRodada(l, 0, QDateTime(), 3500, rodada);
    EXPECT_EQ(r.Estado, TEstadoServidor::esInstavel);
    EXPECT_EQ(r.Desde, rodada);
    r = LeituraComRodada(l, 0, QDateTime(), 5500, rodada);
    EXPECT_EQ(r.Estado, TEstadoServidor::esSemServidor);
    EXPECT_EQ(r.Motivo, TMotivoQueda::mqSemResposta);
    EXPECT_EQ(r.Desde, rodada);
    EXPECT_EQ(LeituraComRodada(l, 0, QDateTime(), 2900, rodada).Estado, TEstadoServidor::esConectado);
    l.Estado = TEstadoServidor::esLocal;
    EXPECT_EQ(LeituraComRodada(l, 3, kInicio, 9000, rodada).Estado, TEstadoServidor::esLocal);
}

TEST(SentinelaRegras, EnderecoDosParametros) {
    QString host;
    int porta = 0;
    EXPECT_TRUE(TSentinelaConexao::EnderecoDe("Server=10.0.0.5/3051\nDatabase=x", host, porta));
    EXPECT_EQ(host, "10.0.0.5");
    EXPECT_EQ(porta, 3051);
    EXPECT_TRUE(TSentinelaConexao::EnderecoDe("Server= srv \nDatabase=x", host, porta));
    EXPECT_EQ(host, "srv");
    EXPECT_EQ(porta, 3050);
    EXPECT_TRUE(TSentinelaConexao::EnderecoDe("Server=srv/abc\nPort=3055", host, porta));
    EXPECT_EQ(porta, 3055);
    EXPECT_FALSE(TSentinelaConexao::EnderecoDe("Database=/dados/x.fdb", host, porta));
}

TEST_F(Sonda, LatenciaDecideEstado) {
    Rodada(1500);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esConectado);
    const QDateTime desde = Leitura().Desde;
    Rodada(1501);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esLento);
    EXPECT_EQ(Leitura().Desde, desde);  // one healthy streak
    Rodada(3001);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esInstavel);
    Rodada(100);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esConectado);
    const QDateTime lenta = Relogio::Agora();
    Rodada(5001);  // two failures at once: an outage although the database answered
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esSemServidor);
    EXPECT_EQ(Leitura().Motivo, TMotivoQueda::mqSemResposta);
    EXPECT_EQ(Leitura().Desde, lenta);
    EXPECT_EQ(batidas, 0);
    EXPECT_NE(nucleo->ultimoSilencio.load(), 0);
}

TEST_F(Sonda, DuasFalhasAbremQuedaDesdeAPrimeiraEAVoltaAFecha) {
    const QDateTime primeira = Relogio::Agora();
    Rodada(10, false);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esInstavel);
    Rodada(10, false);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esSemServidor);
    EXPECT_EQ(Leitura().Motivo, TMotivoQueda::mqRecusada);
    EXPECT_EQ(Leitura().Desde, primeira);
    EXPECT_EQ(batidas, 1);
    EXPECT_TRUE(sonda->Pendentes().empty());
    const QDateTime volta = Relogio::Agora();
    Rodada(20);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esConectado);
    ASSERT_EQ(sonda->Pendentes().size(), 1u);
    const TQuedaPendente q = sonda->Pendentes().front();
    EXPECT_EQ(q.Inicio, primeira);
    EXPECT_EQ(q.Fim, volta);
    EXPECT_EQ(q.DuracaoMs, primeira.msecsTo(volta));
    EXPECT_EQ(q.Motivo, TMotivoQueda::mqRecusada);
    EXPECT_EQ(LinhasDoLog("Conexao").filter("servidor sem resposta").size(), 1);
    EXPECT_EQ(LinhasDoLog("Conexao").filter("servidor de volta").size(), 1);
}

TEST_F(Sonda, FalhaIsoladaNaoAbreQuedaEPendentesGuardamSo50) {
    Rodada(10, false);
    Rodada(10);
    Rodada(10, false);
    EXPECT_EQ(Leitura().Estado, TEstadoServidor::esInstavel);
    Rodada(10);
    for (int i = 0; i < 60; ++i) {
        Rodada(10, false);
        Rodada(10, false);
        Rodada(10);
    }
    EXPECT_EQ(sonda->Pendentes().size(), 50u);
}

TEST(SentinelaTextos, TituloEDica) {
    TLeituraServidor l;
    l.Estado = TEstadoServidor::esSemServidor;
    l.Motivo = TMotivoQueda::mqRecusada;
    l.Desde = kInicio;
    l.UltimaResposta = kInicio.addSecs(-5);
    l.ContagemEm = kInicio.addSecs(-30);
    l.Conectados = 2;
    l.Abertos = 3;
    EXPECT_EQ(l.Titulo(), "Sem servidor desde 10:00");
    EXPECT_EQ(l.Dica(), "O computador do servidor responde, mas o Firebird não aceita a conexão: o serviço do banco pode "
                        "estar parado.\r\nÚltima resposta do servidor às 09:59:55.\r\nÀs 09:59, 2 de 3 computadores com "
                        "o sistema aberto estavam conectados.");
    TLeituraServidor outra = l;
    outra.LatenciaMs = 999;
    EXPECT_TRUE(l.Igual(outra));
    outra.Abertos = 4;
    EXPECT_FALSE(l.Igual(outra));
}

// ---------------------------------------------------------------- the whole watch on a real server

namespace {
class Sentinela : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        parametros = servidor.CriarBanco();
        TConexao c;
        c.Params = parametros;
        c.Conectar();
        ExecutarScript(c, LerTexto(ArquivoDaFonte("src/core/schema/livro/01_02_presenca_terminais.sql")));
    }
    void TearDown() override {
        TSentinelaConexao::Encerrar();
        TesteComPasta::TearDown();
    }
    qint64 Valor(const QString& sql) {
        TConexao c;
        c.Params = parametros;
        c.Conectar();
        TConsulta q(c, sql);
        q.Abrir();
        return q.Campo(0).ComoInt64();
    }
    static bool Estado(TEstadoServidor e) { return TSentinelaConexao::Ler().Estado == e; }
    TServidorFirebird servidor;
    TParametrosConexao parametros;
};
}

TEST_F(Sentinela, QuedaComServidorParadoEVoltaFicamNaPresenca) {
    TSentinelaConexao::Iniciar(parametros.ComoTexto(), "CAIXA01", "quintavera", "1.0.0.7", "127.0.0.1");
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    ASSERT_TRUE(Aguardar([&] { return Valor("select count(*) from SYNC_TERMINAL where COMPUTADOR = 'CAIXA01' and "
                                           "ENCERRADO_EM is null") == 1; }));
    servidor.Parar();
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esSemServidor); }));
    EXPECT_EQ(TSentinelaConexao::Ler().Motivo, TMotivoQueda::mqRecusada);
    EXPECT_FALSE(TSentinelaConexao::SemResposta());
    servidor.Iniciar();
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    ASSERT_TRUE(Aguardar([&] { return Valor("select count(*) from SYNC_QUEDA where MOTIVO = 'RECUSADA' and "
                                           "COMPUTADOR = 'CAIXA01' and FIM > INICIO") == 1; }));
    TSentinelaConexao::Encerrar();
    EXPECT_EQ(Valor("select count(*) from SYNC_TERMINAL where COMPUTADOR = 'CAIXA01' and ENCERRADO_EM is not null"), 1);
}

// A database of this computer has no server to watch, but the program still
// shows on the terminals panel; a program on its local copy writes nothing
// there (its writes would go up to the server).
TEST_F(Sentinela, BancoDesteComputadorMarcaPresencaSoForaDaCopia) {
    for (const bool presenca : {true, false}) {
        TBancoTemporario local;
        ExecutarScript(*local.Conectar(), LerTexto(ArquivoDaFonte("src/core/schema/livro/01_02_presenca_terminais.sql")));
        const auto linhas = [&](const char* onde) {
            auto c = local.Conectar();
            TConsulta q(*c, QStringLiteral("select count(*) from SYNC_TERMINAL where COMPUTADOR = 'CAIXA06' and ") + QLatin1String(onde));
            q.Abrir();
            return q.Campo(0).ComoInt64();
        };
        TSentinelaConexao::Iniciar(local.Parametros().ComoTexto(), "CAIXA06", "quintavera", "1", "127.0.0.1", presenca);
        EXPECT_EQ(Aguardar([&] { return linhas("ENCERRADO_EM is null") == 1; }, presenca ? 40000 : 3000), presenca);
        EXPECT_TRUE(Estado(TEstadoServidor::esLocal));
        TSentinelaConexao::Encerrar();
        EXPECT_EQ(linhas("ENCERRADO_EM is not null"), presenca ? 1 : 0);
    }
}

namespace {
bool SondaComecou(const std::shared_ptr<TNucleoSentinela>& n) {
    std::lock_guard<std::mutex> t(n->trava);
    return n->sondaComecou;
}

// The deadline of the probe's first round, for one test.
struct TPrazoDaPrimeiraRodada {
    explicit TPrazoDaPrimeiraRodada(int ms) { DefinirPrazoDaPrimeiraRodada(ms); }
    ~TPrazoDaPrimeiraRodada() { DefinirPrazoDaPrimeiraRodada(10000); }
};
}

// The probe's attach and presence writes wait for the event loop of the
// thread that started the watch (in the program, the login window waiting for
// its user): until then the start-up's own statements run alone.
TEST_F(Sentinela, PrimeiraRodadaSoQuandoOLacoGira) {
    const TPrazoDaPrimeiraRodada prazo(600000);
    const QString linhas = "select count(*) from SYNC_TERMINAL where COMPUTADOR = 'CAIXA07' and ENCERRADO_EM is null";
    TSentinelaConexao::Iniciar(parametros.ComoTexto(), "CAIXA07", "quintavera", "1", "127.0.0.1");
    const auto n = NucleoSentinela();
    ASSERT_TRUE(n);
    // A whole attach and read on another connection: a probe let go at once
    // would have begun its round by now.
    EXPECT_EQ(Valor(linhas), 0);
    EXPECT_FALSE(n->liberar.Sinalizado());
    EXPECT_FALSE(SondaComecou(n));
    EXPECT_TRUE(Estado(TEstadoServidor::esVerificando));
    QCoreApplication::processEvents();
    EXPECT_TRUE(n->liberar.Sinalizado());
    ASSERT_TRUE(Aguardar([&] { return Valor(linhas) == 1; }));
    EXPECT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
}

// A start-up that never reaches its loop still writes its presence, once the
// deadline has passed.
TEST_F(Sentinela, SemLacoAPresencaVemNoPrazo) {
    const TPrazoDaPrimeiraRodada prazo(300);
    TSentinelaConexao::Iniciar(parametros.ComoTexto(), "CAIXA08", "quintavera", "1", "127.0.0.1");
    const auto n = NucleoSentinela();
    ASSERT_TRUE(n);
    QElapsedTimer t;
    t.start();
    bool gravou = false;
    while (!(gravou = Valor("select count(*) from SYNC_TERMINAL where COMPUTADOR = 'CAIXA08'") == 1) && t.elapsed() < 40000)
        QThread::msleep(50);  // no event is processed here
    EXPECT_TRUE(gravou);
    EXPECT_FALSE(n->liberar.Sinalizado()) << "a primeira rodada devia vir pelo prazo, sem o laco";
    EXPECT_TRUE(SondaComecou(n));
}

// Every way out before the loop (a failed step, the program closed before its
// first window) ends the watch at once: the probe that never began is joined,
// never attached and wrote nothing; on a database of this computer, whose
// close is otherwise waited for at length, as on a server.
TEST_F(Sentinela, EncerrarAntesDoLacoNaoEsperaNemDeixaASonda) {
    const TPrazoDaPrimeiraRodada prazo(600000);
    TBancoTemporario local;
    ExecutarScript(*local.Conectar(), LerTexto(ArquivoDaFonte("src/core/schema/livro/01_02_presenca_terminais.sql")));
    struct Caso {
        const char* nome;
        TParametrosConexao banco;
        bool presencaSemServidor;
    };
    for (const Caso& c : {Caso{"servidor", parametros, false}, Caso{"banco deste computador", local.Parametros(), true}}) {
        SCOPED_TRACE(c.nome);
        TSentinelaConexao::Iniciar(c.banco.ComoTexto(), "CAIXA09", "quintavera", "1", "127.0.0.1", c.presencaSemServidor);
        const auto n = NucleoSentinela();
        ASSERT_TRUE(n);
        QElapsedTimer t;
        t.start();
        TSentinelaConexao::Encerrar();
        EXPECT_TRUE(n->sondaTerminou) << "a sonda ficou para tras (" << t.elapsed() << " ms)";
        EXPECT_FALSE(SondaComecou(n));
        EXPECT_FALSE(TSentinelaConexao::Rodando());
        TConexao conexao;
        conexao.Params = c.banco;
        conexao.Conectar();
        TConsulta q(conexao, "select count(*) from SYNC_TERMINAL where COMPUTADOR = 'CAIXA09'");
        q.Abrir();
        EXPECT_EQ(q.Campo(0).ComoInt64(), 0);
    }
    QCoreApplication::processEvents();  // the release left queued finds no watch
    EXPECT_FALSE(TSentinelaConexao::Rodando());
}

// The restart on the local copy ends the process with exit() during the
// start-up, before any loop and without the shut-down: the watch's threads
// must not abort that exit.
FILHO_DE_TESTE(SaiDoProcessoAntesDoLaco) {
    TSentinelaConexao::Iniciar("Server=127.0.0.1\nPort=1", "CAIXA10", "quintavera", "1", "127.0.0.1");
    std::exit(7);
}

TEST(SentinelaNoProcesso, SaidaDoProcessoAntesDoLacoTerminaEmOrdem) {
    QProcess filho;
    IniciarFilho(filho, "SaiDoProcessoAntesDoLaco", {});
    ASSERT_TRUE(filho.waitForFinished(60000));
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho.exitCode(), 7);
}

TEST_F(Sentinela, ServidorLentoPeloProxy) {
    TProxyTcp proxy(servidor.Porta());
    TParametrosConexao p = parametros;
    p.Definir("Port", QString::number(proxy.Porta()));
    TSentinelaConexao::Iniciar(p.ComoTexto(), "CAIXA02", "quintavera", "1", "127.0.0.1");
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    proxy.DefinirAtraso(800);
    ASSERT_TRUE(Aguardar([] {
        const auto e = TSentinelaConexao::Ler().Estado;
        return e == TEstadoServidor::esLento || e == TEstadoServidor::esInstavel;
    }));
    proxy.DefinirAtraso(0);
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
}

TEST_F(Sentinela, TelaPresaNumaConsultaComServidorMudoESolta) {
    TProxyTcp proxy(servidor.Porta());
    TParametrosConexao p = parametros;
    p.Definir("Port", QString::number(proxy.Porta()));
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.EsperaEntreTentativasMs = 20;
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    dados.Ganchos.DefinirSoltarConexao(dados);
    TSentinelaConexao::Iniciar(p.ComoTexto(), "CAIXA03", "quintavera", "1", "127.0.0.1");
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    TSentinelaConexao::Tique();  // the screen's last beat before it hangs
    proxy.Silenciar(true);
    struct TVolta {
        TProxyTcp& p;
        ~TVolta() { p.Silenciar(false); p.Cortar(); }
    } volta{proxy};
    try {
        TConsulta(dados.Conexao, "select count(*) from RDB$RELATIONS").Abrir();
        ADD_FAILURE() << "a consulta devia ser solta";
    } catch (const std::exception& e) {
        SUCCEED() << MensagemDaExcecao(e).toStdString();
    }
    EXPECT_TRUE(TSentinelaConexao::SemResposta());
    // The watcher writes its line right after it let the screen go: wait for it.
    EXPECT_TRUE(Aguardar([&] { return !LinhasDoLog("Conexao").filter("conexao presa solta").isEmpty(); }));
    EXPECT_EQ(LinhasDoLog("Conexao").filter("conexao presa solta").size(), 1);
    // While the watch knows the server is silent, nothing waits on it: not
    // the data module's connection, nor another one to the same server.
    EXPECT_THROW(dados.Conexao.Conectar(), EServidorSemResposta);
    TConexao outra;
    outra.Params = p;
    try {
        outra.Conectar();
        ADD_FAILURE();
    } catch (const EBancoDeDados& e) {
        EXPECT_TRUE(e.TemCodigo(CodigoFb::NetworkError));
        EXPECT_EQ(e.Mensagem(), "servidor (sem resposta na rede)");
    }
}

// A stopped server process (SIGSTOP) still has its port taken by the system,
// so the knock alone finds it alive: only the engine's silence to its opening
// packet tells it is frozen, and the hung screen is freed all the same.
TEST_F(Sentinela, TelaPresaComOServidorParadoESolta) {
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.EsperaEntreTentativasMs = 20;
    dados.Conexao.Params = parametros;
    dados.Conexao.Conectar();
    dados.Ganchos.DefinirSoltarConexao(dados);
    TSentinelaConexao::Iniciar(parametros.ComoTexto(), "CAIXA06", "quintavera", "1", "127.0.0.1");
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    EXPECT_EQ(TSentinelaConexao::PerguntarAoServidor("127.0.0.1", servidor.Porta(), 2000), TMotivoQueda::mqBanco);
    TSentinelaConexao::Tique();  // the screen's last beat before it hangs
    const qint64 pid = servidor.Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    struct TVolta {
        qint64 pid;
        ~TVolta() { ::kill(pid, SIGCONT); }
    } volta{pid};
    EXPECT_EQ(TSentinelaConexao::BaterNaPorta("127.0.0.1", servidor.Porta(), 2000), TMotivoQueda::mqBanco)
        << "a porta de um processo parado ainda aceita a conexao";
    QElapsedTimer t;
    t.start();
    try {
        TConsulta(dados.Conexao, "select count(*) from RDB$RELATIONS").Abrir();
        ADD_FAILURE() << "a consulta devia ser solta";
    } catch (const std::exception& e) {
        SUCCEED() << MensagemDaExcecao(e).toStdString();
    }
    EXPECT_LT(t.elapsed(), 60000);
    EXPECT_TRUE(Aguardar([&] { return !LinhasDoLog("Conexao").filter("conexao presa solta").isEmpty(); }));
    EXPECT_THROW(dados.Conexao.Conectar(), EServidorSemResposta);
}

// The screen sticks in its first statement right after the watch starts,
// before the watch's timer ever beat (the program typed ahead through its
// login): the start counts as the first beat, so the screen is freed too.
TEST_F(Sentinela, TelaPresaAntesDaPrimeiraBatidaComOServidorParadoESolta) {
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.EsperaEntreTentativasMs = 20;
    dados.Conexao.Params = parametros;
    dados.Conexao.Conectar();
    dados.Ganchos.DefinirSoltarConexao(dados);
    const qint64 pid = servidor.Pid();
    ASSERT_GT(pid, 0);
    TSentinelaConexao::Iniciar(parametros.ComoTexto(), "CAIXA07", "quintavera", "1", "127.0.0.1");
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // Should nothing free the screen, the server comes back after a while, so
    // the statement ends by itself and the test fails instead of hanging.
    std::atomic<bool> solta{false};
    std::thread volta([&] {
        for (int i = 0; i < 450 && !solta; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(pid, SIGCONT);
    });
    bool soltou = false;
    try {
        TConsulta(dados.Conexao, "select count(*) from RDB$RELATIONS").Abrir();
    } catch (const std::exception&) {
        soltou = true;
    }
    solta = true;
    volta.join();
    EXPECT_TRUE(soltou) << "a tela presa antes da primeira batida ficou esperando o servidor";
    EXPECT_TRUE(Aguardar([&] { return !LinhasDoLog("Conexao").filter("conexao presa solta").isEmpty(); }));
}

TEST_F(Sentinela, CommitQueChegouComOServidorMudoFicaIncertoSemConferir) {
    // The commit reaches the server and then the server goes silent: the
    // watch frees the hung commit, and with the server silent nothing can be
    // checked, so the caller hears "uncertain" and the block is not redone.
    TProxyTcp proxy(servidor.Porta());
    TParametrosConexao p = parametros;
    p.Definir("Port", QString::number(proxy.Porta()));
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.EsperaEntreTentativasMs = 20;
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    ExecutarScript(dados.Conexao, "create table VENDA_ITEM (ID integer not null primary key);");
    dados.Ganchos.DefinirSoltarConexao(dados);
    TSentinelaConexao::Iniciar(p.ComoTexto(), "CAIXA05", "quintavera", "1", "127.0.0.1");
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    struct TVolta {
        TProxyTcp& p;
        ~TVolta() { p.Silenciar(false); p.Cortar(); }
    } volta{proxy};
    int rodadas = 0, conferencias = 0;
    try {
        dados.GravarAtomico(
            "venda 10 item 1",
            [&] {
                ++rodadas;
                TConsulta(dados.Conexao, "insert into VENDA_ITEM (ID) values (1)").Executar();
                TSentinelaConexao::Tique();  // the screen's last beat before the commit hangs
                // Only the sale's connection, the first the proxy took: the
                // watch's probe goes through the same proxy.
                proxy.PerderARespostaDoProximoEnvio(TProxyTcp::TDepoisDoEnvio::Silenciar, 300, 0);
            },
            [&] {
                ++conferencias;
                return true;
            });
        ADD_FAILURE() << "devia ser incerta";
    } catch (const EGravacaoIncerta& e) {
        EXPECT_EQ(e.Mensagem(), "A conexão com o servidor caiu na hora de confirmar a gravação, e ele não responde na "
                                "rede: não dá para saber se ela entrou.");
    }
    EXPECT_EQ(rodadas, 1);
    EXPECT_EQ(conferencias, 0);
    EXPECT_EQ(LinhasDoLog("Banco").filter("a conexao caiu no commit e o servidor nao responde").size(), 1);
    EXPECT_EQ(Valor("select count(*) from VENDA_ITEM"), 1) << "o commit chegou ao servidor";
}

TEST_F(Sentinela, BancoIniEditadoComOProgramaAbertoMudaOAlvo) {
    auto bancoIni = [&](int porta) {
        GravarTexto(NaPasta("Banco.ini"), QStringLiteral("[BD]\r\nIP=127.0.0.1\r\nPORT=%1\r\nPath=%2\r\nPASS=%3\r\n")
                                              .arg(porta)
                                              .arg(parametros.Valor("Database"), SenhaDeTeste()));
    };
    bancoIni(servidor.Porta());
    TParametrosConexao p = parametros;
    TSentinelaConexao::Iniciar(p.ComoTexto(), "CAIXA04", "quintavera", "1", "127.0.0.1");
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    const int outra = PortaLivre();
    bancoIni(outra);
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esSemServidor); }));
    EXPECT_EQ(TSentinelaConexao::Ler().Motivo, TMotivoQueda::mqRecusada);
    const QString mudou = QStringLiteral("o Banco.ini mudou com o programa aberto: de 127.0.0.1:%1 para 127.0.0.1:%2")
                              .arg(servidor.Porta())
                              .arg(outra);
    EXPECT_EQ(LinhasDoLog("Conexao").filter(mudou).size(), 1);
}

TEST_F(Sonda, AssinantesSoOuvemMudancasEUmQueFalhaNaoParaOsOutros) {
    DefinirNucleoSentinela(nucleo);
    int chamadasA = 0, chamadasB = 0;
    int donoA = 0, donoB = 0;
    TSentinelaConexao::Assinar(&donoA, [&](const TLeituraServidor&) {
        ++chamadasA;
        throw Excecao("indicador quebrado");
    });
    TSentinelaConexao::Assinar(&donoB, [&](const TLeituraServidor&) { ++chamadasB; });
    TSentinelaConexao::Assinar(&donoB, [&](const TLeituraServidor&) { chamadasB += 100; });  // already subscribed
    Rodada(100);
    TSentinelaConexao::Tique();
    Rodada(900);  // only the latency changed
    TSentinelaConexao::Tique();
    EXPECT_EQ(chamadasB, 1);
    Rodada(10, false);
    TSentinelaConexao::Tique();
    EXPECT_EQ(chamadasA, 2);
    EXPECT_EQ(chamadasB, 2);
    EXPECT_EQ(LinhasDoLog("Conexao").filter("indicador").size(), 1);
    TSentinelaConexao::Cancelar(&donoB);
    Rodada(10);
    TSentinelaConexao::Tique();
    EXPECT_EQ(chamadasB, 2);
    EXPECT_NE(nucleo->batimento.load(), 0);
    TSentinelaConexao::Encerrar();
}

TEST_F(Sentinela, TelaPresaComServidorLentoNuncaESolta) {
    TProxyTcp proxy(servidor.Porta());
    TParametrosConexao p = parametros;
    p.Definir("Port", QString::number(proxy.Porta()));
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    dados.Ganchos.DefinirSoltarConexao(dados);
    TSentinelaConexao::Iniciar(p.ComoTexto(), "CAIXA05", "quintavera", "1", "127.0.0.1");
    ASSERT_TRUE(Aguardar([] { return Estado(TEstadoServidor::esConectado); }));
    TSentinelaConexao::Tique();
    proxy.DefinirAtraso(2500);
    TConsulta q(dados.Conexao, "select count(*) from RDB$RELATIONS");
    EXPECT_NO_THROW(q.Abrir());  // slow, but the port answers: the watcher leaves it alone
    proxy.DefinirAtraso(0);
    EXPECT_GT(q.Campo(0).ComoInteiro(), 0);
    EXPECT_EQ(LinhasDoLog("Conexao").filter("conexao presa solta").size(), 0);
}
