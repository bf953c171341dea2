// The main window's timers on the settable clock: each one fires when the
// clock says and not before, one internet test in flight at most, and the
// companion server only for restaurant companies and only when not running.
#include "platform/base/Relogio.h"
#include "support/Ambiente.h"
#include "app/mainwindow/TarefasPrincipal.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThreadPool>
#include <future>

namespace {
class TarefasTeste : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        g.VerificarAtualizacao = [this] { ++verificacoes; };
        g.SegmentoDaEmpresa = [this] { return segmento; };
        g.Rodando = [this](const QString& nome) {
            nomesProcurados << nome;
            return rodando;
        };
        g.IniciarPrograma = [this](const QString& p, const QStringList& a) {
            iniciados << p;
            argumentos << a;
            return true;
        };
        g.TemInternet = [] { return true; };
    }
    void TearDown() override {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    void CriarCompanheiro() {
        QFile f(NaPasta(TTarefasPrincipal::NomeCompanheiro));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    // Moves the clock and pulses the way the window's timer does.
    static void Andar(TTarefasPrincipal& t, int64_t ms) {
        Relogio::Avancar(ms);
        t.Pulsar();
    }
    TGanchosTarefas g;
    int verificacoes = 0;
    QString segmento = TTarefasPrincipal::SegmentoRestaurante;
    bool rodando = false;
    QStringList nomesProcurados, iniciados;
    QList<QStringList> argumentos;
};
}  // namespace

TEST_F(TarefasTeste, VerificacaoDezSegundosDepoisECompanheiroSeteEMeioDepoisDela) {
    CriarCompanheiro();
    TTarefasPrincipal t(g, false);
    t.ArmarPrimeiraExibicao();
    Andar(t, 9'999);
    EXPECT_EQ(verificacoes, 0);
    Andar(t, 1);
    EXPECT_EQ(verificacoes, 1);
    Andar(t, 7'499);
    EXPECT_TRUE(iniciados.isEmpty());
    Andar(t, 1);
    ASSERT_EQ(iniciados, QStringList{NaPasta(TTarefasPrincipal::NomeCompanheiro)});
    EXPECT_EQ(argumentos.value(0), QStringList{});
    // One-shots: nothing more however long the clock runs.
    Andar(t, 60'000);
    EXPECT_EQ(verificacoes, 1);
    EXPECT_EQ(iniciados.size(), 1);
    // A change of user arms the companion again, 7.5 s later.
    t.ArmarCompanheiro();
    Andar(t, 7'499);
    EXPECT_EQ(iniciados.size(), 1);
    Andar(t, 1);
    EXPECT_EQ(iniciados.size(), 2);
}

TEST_F(TarefasTeste, AbertoSemServidorNaoVerificaMasAindaIniciaOCompanheiro) {
    CriarCompanheiro();
    g.AbertoSemServidor = [] { return true; };
    TTarefasPrincipal t(g, false);
    t.ArmarPrimeiraExibicao();
    Andar(t, 10'000);
    Andar(t, 7'500);
    EXPECT_EQ(verificacoes, 0);
    EXPECT_EQ(iniciados.size(), 1);
}

TEST_F(TarefasTeste, FalhaDaVerificacaoSoVaiAoLogEOCompanheiroSegue) {
    CriarCompanheiro();
    g.VerificarAtualizacao = [] { throw std::runtime_error("servidor de atualizacao fora"); };
    TTarefasPrincipal t(g, false);
    t.ArmarPrimeiraExibicao();
    Andar(t, 10'000);
    EXPECT_TRUE(LinhasDoLog(QStringLiteral("Atualizacao")).join('\n').contains(QStringLiteral("servidor de atualizacao fora")));
    Andar(t, 7'500);
    EXPECT_EQ(iniciados.size(), 1);
}

TEST_F(TarefasTeste, CompanheiroSoParaRestauranteSoQuandoNaoRodaESoComArquivo) {
    struct Caso {
        const char* nome;
        QString segmento;
        bool rodando, arquivo, inicia;
    } casos[] = {
        {"restaurante", TTarefasPrincipal::SegmentoRestaurante, false, true, true},
        {"outro segmento", QStringLiteral("Autopeças"), false, true, false},
        {"vazio", QString(), false, true, false},
        {"diferenca de caixa", QStringLiteral("restaurante/lanchonete"), false, true, false},
        {"ja rodando", TTarefasPrincipal::SegmentoRestaurante, true, true, false},
        {"sem o arquivo", TTarefasPrincipal::SegmentoRestaurante, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(NaPasta(TTarefasPrincipal::NomeCompanheiro));
        if (c.arquivo) CriarCompanheiro();
        segmento = c.segmento;
        rodando = c.rodando;
        iniciados.clear();
        TTarefasPrincipal t(g, false);
        t.ArmarCompanheiro();
        Andar(t, 7'500);
        EXPECT_EQ(iniciados.size(), c.inicia ? 1 : 0);
    }
}

TEST_F(TarefasTeste, UmTesteDeInternetEmCursoNoMaximo) {
    auto libera = std::make_shared<std::promise<void>>();
    std::shared_future<void> liberado = libera->get_future().share();
    std::atomic<int> chamadas{0};
    g.TemInternet = [&chamadas, liberado] {
        ++chamadas;
        liberado.wait();
        return false;
    };
    QList<bool> respostas;
    g.AoSaberInternet = [&respostas](bool tem) { respostas << tem; };
    TTarefasPrincipal t(g, false);
    Andar(t, 4'999);
    EXPECT_FALSE(t.TesteDeInternetEmCurso());
    Andar(t, 1);
    EXPECT_TRUE(t.TesteDeInternetEmCurso());
    // A slow test: the next ticks do nothing until it ends.
    for (int i = 0; i < 4; ++i) Andar(t, 5'000);
    libera->set_value();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(chamadas.load(), 1);
    EXPECT_EQ(respostas, QList<bool>{false});
    EXPECT_FALSE(t.TesteDeInternetEmCurso());
    Andar(t, 5'000);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(chamadas.load(), 2);
}

TEST_F(TarefasTeste, TesteDeInternetQueFalhaLiberaOProximo) {
    int chamadas = 0;
    g.TemInternet = [&chamadas]() -> bool {
        ++chamadas;
        throw std::runtime_error("sem rota");
    };
    bool avisado = false;
    g.AoSaberInternet = [&avisado](bool) { avisado = true; };
    TTarefasPrincipal t(g, false);
    Andar(t, 5'000);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(t.TesteDeInternetEmCurso());
    Andar(t, 5'000);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(chamadas, 2);
    EXPECT_FALSE(avisado);
}

TEST_F(TarefasTeste, FilaDaNFCeACadaCincoMinutosSoComAFila) {
    int varreduras = 0;
    g.VarrerFilaNFCe = [&varreduras] { ++varreduras; };
    TTarefasPrincipal semFila(g, false);
    TTarefasPrincipal comFila(g, true);
    Relogio::Avancar(5 * 60'000 - 1);
    semFila.Pulsar();
    comFila.Pulsar();
    EXPECT_EQ(varreduras, 0);
    Relogio::Avancar(1);
    semFila.Pulsar();
    comFila.Pulsar();
    EXPECT_EQ(varreduras, 1);
    comFila.ForcarVarreduraFila();
    EXPECT_EQ(varreduras, 2);
    // Without the queue's subsystem the hook is empty and forcing does nothing.
    TTarefasPrincipal semGancho(TGanchosTarefas{}, true);
    semGancho.ForcarVarreduraFila();
}

TEST_F(TarefasTeste, ProcessoRodandoPeloNomeSemDiferencaDeCaixa) {
    const QString copia = NaPasta(QStringLiteral("SerVidor"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copia));
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::ExeOwner);
    EXPECT_FALSE(ProcessoRodando(QStringLiteral("Servidor")));
    QProcess p;
    p.start(copia, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(ProcessoRodando(QStringLiteral("Servidor")));
    EXPECT_TRUE(ProcessoRodando(QStringLiteral("SERVIDOR")));
    EXPECT_FALSE(ProcessoRodando(QStringLiteral("Servidor2")));
    p.kill();
    p.waitForFinished();
}
