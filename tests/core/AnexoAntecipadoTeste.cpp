// The shop database attached ahead of the data module, on a worker, and the
// data module's real connection sequence taking it or not.
#include "core/connection/ConfigConexao.h"
#include "core/data/AnexoAntecipado.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/EscutaLocal.h"
#include "support/TransacoesDoMotor.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {
QString NomeDoBanco(TConexao& c) {
    TConsulta q(c, "select mon$database_name from mon$database");
    q.Abrir();
    return q.Campo(0).ComoTexto().trimmed();
}

// Attachments of users (not the engine's own) to the database of `c`, from
// every process, `c` included.
int AnexosDeUsuarios(TConexao& c) {
    TConsulta q(c, "select count(*) from mon$attachments where mon$system_flag = 0");
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

// A loopback port that takes every connection and closes it at once: a
// database server that is not there, counted.
class ServidorQueNaoAtende {
public:
    ServidorQueNaoAtende() : m_escuta(AbrirEscutaLocal(8, m_porta)) {
        m_laco = std::thread([this] { AtenderAteParar(m_escuta, m_parar, [this](int) { ++Conexoes; }); });
    }
    ~ServidorQueNaoAtende() {
        m_parar = true;
        m_laco.join();
        ::close(m_escuta);
    }
    int Porta() const { return m_porta; }
    std::atomic<int> Conexoes{0};

private:
    int m_porta = 0;
    int m_escuta;
    std::atomic<bool> m_parar{false};
    std::thread m_laco;
};

class AnexoAntecipado : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        EsquecerConfigVigente();
        TesteComPasta::TearDown();
    }

public:
    void ApontarBancoIni(const QString& ip, int porta, const QString& arquivo) {
        GravarTexto(NaPasta("Banco.ini"), QStringLiteral("[BD]\nIP=%1\nPORT=%2\nPath=%3\nUSER=SYSDBA\nPASS=%4\n")
                                              .arg(ip)
                                              .arg(porta)
                                              .arg(arquivo, SenhaDeTeste()));
        QFile(NaPasta("Banco.ini")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    void ApontarBancoIni(const TBancoTemporario& banco) { ApontarBancoIni(QString(), 3050, banco.Arquivo()); }
    // The log lines of an area written since `desde` of them, without their time.
    QStringList LinhasSemHora(const QString& area, int desde) const {
        QStringList l = LinhasDoLog(area).mid(desde);
        for (QString& linha : l) linha.remove(QRegularExpression(QStringLiteral("^[^|]*\\|")));
        return l;
    }
    QStringList dialogos;
};
}

TEST_F(AnexoAntecipado, OModuloDeDadosTomaOAnexoFeitoComOsMesmosParametros) {
    TBancoTemporario banco;
    ApontarBancoIni(banco);
    TAnexoAntecipado antecipado(Pasta());
    antecipado.Esperar();
    const int anexosAntes = TConexao::AnexosFeitos();

    TDados dados;
    dados.AnexoAntecipado = &antecipado;
    dados.DataModuleCreate();
    ASSERT_FALSE(dados.vFechaPrograma);
    EXPECT_EQ(TConexao::AnexosFeitos(), anexosAntes) << "o modulo de dados anexou de novo";
    EXPECT_EQ(NomeDoBanco(dados.Conexao).toStdString(), banco.Arquivo().toStdString());
    EXPECT_EQ(AnexosDeUsuarios(dados.Conexao), 1);
    // The session settings ran on the worker; the data module logs them as always.
    ASSERT_FALSE(dados.VersaoServidorFB.isEmpty());
    EXPECT_EQ(LinhasDoLog("Banco").filter("sessao preparada (conexao)").filter("servidor Firebird " + dados.VersaoServidorFB).size(), 1);
    // A reconnection attaches on its own.
    dados.Conexao.Desconectar();
    dados.Conexao.Conectar();
    EXPECT_EQ(TConexao::AnexosFeitos(), anexosAntes + 1);
}

// Parameters that end up different from the worker's: its attachment is
// dropped (detached, nothing left open on its database) and the data module
// ends on the database it chose.
TEST_F(AnexoAntecipado, DescartadoQuandoOModuloDeDadosTerminaEmOutrosParametros) {
    struct Caso {
        const char* nome;
        std::function<void(AnexoAntecipado&, TDados&, const TBancoTemporario& outro)> mudar;
    };
    const Caso casos[] = {
        {"Banco.ini mudou depois da leitura do trabalhador",
         [](AnexoAntecipado& t, TDados&, const TBancoTemporario& outro) { t.ApontarBancoIni(outro); }},
        {"a copia deste computador foi escolhida",
         [](AnexoAntecipado&, TDados& d, const TBancoTemporario& outro) {
             d.Ganchos.DecidirModoLocal = [] { return true; };
             d.Ganchos.ParametrosDaCopia = [p = outro.Parametros().ComoTexto()] { return p; };
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TBancoTemporario primeiro, outro;
        ApontarBancoIni(primeiro);
        {
            TAnexoAntecipado antecipado(Pasta());
            antecipado.Esperar();
            const int anexosAntes = TConexao::AnexosFeitos();
            TDados dados;
            dados.AnexoAntecipado = &antecipado;
            caso.mudar(*this, dados, outro);
            dados.DataModuleCreate();
            ASSERT_FALSE(dados.vFechaPrograma);
            EXPECT_EQ(NomeDoBanco(dados.Conexao).toStdString(), outro.Arquivo().toStdString());
            EXPECT_EQ(TConexao::AnexosFeitos(), anexosAntes + 1);
        }
        EXPECT_EQ(AnexosDeUsuarios(*primeiro.Conectar()), 1) << "o anexo descartado ficou aberto";
        EsquecerConfigVigente();
    }
}

// A worker that could not attach says nothing; the data module then fails
// as it always did: the same dialog and the same log lines as a start-up
// without the worker. A server named by Banco.ini is never tried ahead.
TEST_F(AnexoAntecipado, UmTrabalhadorQueNaoAnexouDeixaADaPartidaDeHoje) {
    ServidorQueNaoAtende servidor;
    struct Caso {
        const char* nome;
        QString ip;
        int porta;
        QString arquivo;
    };
    const Caso casos[] = {
        {"banco que nao existe", QString(), 3050, NaPasta("nao-existe.fdb")},
        {"servidor que nao atende", "127.0.0.1", servidor.Porta(), "/dados/loja.fdb"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        servidor.Conexoes = 0;
        ApontarBancoIni(caso.ip, caso.porta, caso.arquivo);
        auto partida = [&](bool comTrabalhador) {
            dialogos.clear();
            const int banco = LinhasDoLog("Banco").size(), conexao = LinhasDoLog("Conexao").size();
            std::optional<TAnexoAntecipado> antecipado;
            TDados dados;
            if (comTrabalhador) {
                antecipado.emplace(Pasta());
                antecipado->Esperar();
                EXPECT_EQ(LinhasDoLog("Banco").size() + LinhasDoLog("Conexao").size(), banco + conexao)
                    << "o trabalhador escreveu no log";
                EXPECT_TRUE(dialogos.isEmpty());
                EXPECT_EQ(servidor.Conexoes.load(), 0) << "o trabalhador tentou o servidor";
                dados.AnexoAntecipado = &*antecipado;
            }
            dados.DataModuleCreate();
            EXPECT_TRUE(dados.vFechaPrograma);
            EsquecerConfigVigente();
            return dialogos + LinhasSemHora("Banco", banco) + LinhasSemHora("Conexao", conexao);
        };
        const QStringList comTrabalhador = partida(true);
        const QStringList deHoje = partida(false);
        EXPECT_EQ(comTrabalhador, deHoje);
        EXPECT_EQ(comTrabalhador.filter(QRegularExpression("^Falha / ")).filter("Não foi possível conectar na base de dados!").size(), 1)
            << comTrabalhador.join('\n').toStdString();
        EXPECT_EQ(comTrabalhador.filter(" falha ao conectar | servidor=").size(), 1) << comTrabalhador.join('\n').toStdString();
    }
}

// The Banco.ini open to other users is warned about by the data module's own
// read, once, never by the worker's.
TEST_F(AnexoAntecipado, OAvisoDoBancoIniAbertoVemDaLeituraDoModuloDeDados) {
    TBancoTemporario banco;
    ApontarBancoIni(banco);
    QFile(NaPasta("Banco.ini")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    TAnexoAntecipado antecipado(Pasta());
    antecipado.Esperar();
    EXPECT_TRUE(LinhasDoLog("Conexao").filter("Banco.ini aberto a outros usuarios").isEmpty());
    TDados dados;
    dados.AnexoAntecipado = &antecipado;
    dados.DataModuleCreate();
    EXPECT_EQ(LinhasDoLog("Conexao").filter("Banco.ini aberto a outros usuarios").size(), 1);
}

// Until the data module asks, the worker prepares the reads the start-up
// makes before the login, never running them; one that does not prepare (a
// table a pending migration brings) is skipped without a word, and the
// attachment is still the one the data module takes. A statement the worker
// prepared is freed: none stays held on the attachment (it would keep its
// tables in use all day, a migration's change of them included).
TEST_F(AnexoAntecipado, PreparaAsLeiturasSemRodarPulandoAQueNaoPrepara) {
    TBancoTemporario banco;
    {
        auto c = banco.Conectar();
        c->ExecutarDireto("CREATE TABLE T_ABERTURA (X INTEGER)");
    }
    ApontarBancoIni(banco);
    const int banco0 = LinhasDoLog("Banco").size(), conexao0 = LinhasDoLog("Conexao").size();
    TAnexoAntecipado antecipado(Pasta(), {"select X as LEITURA_ANTECIPADA from T_ABERTURA where X = :X",
                                          "select X from TABELA_QUE_A_MIGRACAO_TRAZ",
                                          "insert into T_ABERTURA (X) values (1)"});
    antecipado.EsperarOFim();
    EXPECT_EQ(antecipado.Preparadas(), 2);
    EXPECT_EQ(LinhasDoLog("Banco").size() + LinhasDoLog("Conexao").size(), banco0 + conexao0) << "o trabalhador escreveu no log";
    EXPECT_TRUE(dialogos.isEmpty());

    const int anexosAntes = TConexao::AnexosFeitos();
    TDados dados;
    dados.AnexoAntecipado = &antecipado;
    dados.DataModuleCreate();
    ASSERT_FALSE(dados.vFechaPrograma);
    EXPECT_EQ(TConexao::AnexosFeitos(), anexosAntes) << "o anexo preparado nao foi o tomado";
    TConsulta linhas(dados.Conexao, "select count(*) from T_ABERTURA");
    linhas.Abrir();
    EXPECT_EQ(linhas.Campo(0).ComoInteiro(), 0) << "o trabalhador rodou uma leitura";
    TConsulta presos(dados.Conexao, "select count(*) from mon$statements where mon$sql_text starting with "
                                    "'select X as LEITURA_ANTECIPADA'");
    presos.Abrir();
    EXPECT_EQ(presos.Campo(0).ComoInteiro(), 0) << "o comando preparado ficou preso no anexo";
    dados.Conexao.ExecutarDireto("ALTER TABLE T_ABERTURA ADD Y INTEGER");
}

// The worker reads the engine's settings and prepares the opening's reads in
// one read-only transaction: each one more would cost the engine a
// synchronous write of the database header at every opening.
TEST_F(AnexoAntecipado, LeituraDoMotorEPreparoNumaSoTransacao) {
    TBancoTemporario banco;
    ApontarBancoIni(banco);
    auto observador = banco.Conectar();
    const qint64 transacoes = TransacoesDuranteOTrabalho(*observador, [&] {
        TAnexoAntecipado antecipado(Pasta(), {"select 1 from rdb$database", "select mon$page_size from mon$database"});
        antecipado.EsperarOFim();
        EXPECT_EQ(antecipado.Preparadas(), 2);
    });
    EXPECT_EQ(transacoes, 1);
}

// The data module asking for the attachment stops the preparing at the next
// read: it waits for the one being prepared (which it would prepare itself),
// never for the rest of the list.
TEST_F(AnexoAntecipado, OPedidoDoModuloDeDadosParaOPreparoNaLeituraSeguinte) {
    TBancoTemporario banco;
    ApontarBancoIni(banco);
    QStringList muitas;
    for (int i = 0; i < 20000; ++i) muitas << QStringLiteral("select %1 from rdb$database").arg(i);
    TAnexoAntecipado antecipado(Pasta(), muitas);
    QElapsedTimer limite;
    limite.start();
    while (antecipado.Preparadas() == 0 && limite.elapsed() < 60000) std::this_thread::yield();
    ASSERT_GT(antecipado.Preparadas(), 0) << "o trabalhador nao chegou a preparar";
    const int anexosAntes = TConexao::AnexosFeitos();
    TDados dados;
    dados.AnexoAntecipado = &antecipado;
    dados.DataModuleCreate();
    ASSERT_FALSE(dados.vFechaPrograma);
    EXPECT_LT(antecipado.Preparadas(), muitas.size()) << "o modulo de dados esperou a lista inteira";
    EXPECT_EQ(TConexao::AnexosFeitos(), anexosAntes);
}
