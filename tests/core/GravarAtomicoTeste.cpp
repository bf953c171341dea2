// Atomic writes against a real server on loopback, with the connection cut
// for real by a TCP proxy between the program and the server.
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/Proxy.h"

#include <gtest/gtest.h>

namespace {
// Runs atomic blocks on a database made for each test, with the program's link passing through a
// proxy that the test cuts at a chosen point: between statements, before the commit, or with only
// the commit's answer lost. The blocks count their own runs, so a repeat shows apart from a single
// pass, and the outcome is read from the table, the exception, the counters in dados and the Banco
// log. The row helpers use the program's own link, except LinhasNoServidor, which goes round the
// proxy and so sees only committed rows.
class GravarAtomico : public TesteComPasta {
protected:
    // The order matters: the proxy needs the server's port, and the parameters need the proxy's
    // port before Conectar, or the link would go straight to the server and Cortar would cut
    // nothing. The recovery is also in place before the first connection.
    void SetUp() override {
        TesteComPasta::SetUp();
        TParametrosConexao p = servidor.CriarBanco();
        proxy = std::make_unique<TProxyTcp>(servidor.Porta());
        p.Definir(QStringLiteral("Port"), QString::number(proxy->Porta()));
        InstalarRecuperacaoESentinela(dados);
        dados.Ganchos.CriarRecuperacao(dados);
        // Tests that lose the server go through reconnection attempts, and a 20 ms wait keeps them
        // quick.
        dados.Conexao.EsperaEntreTentativasMs = 20;
        dados.Conexao.Params = p;
        dados.Conexao.Conectar();
        ExecutarScript(dados.Conexao, "create table VENDA_ITEM (ID integer not null primary key, PRODUTO varchar(20));");
    }
    // Disconnects while the proxy is still there to carry it; only then does the proxy go, and the
    // folder last.
    void TearDown() override {
        dados.Conexao.Desconectar();
        proxy.reset();
        TesteComPasta::TearDown();
    }
    // ID is the primary key, so inserting the same one twice is how the tests get a failure that
    // has nothing to do with the link.
    void Inserir(int id) {
        TConsulta q(dados.Conexao, "insert into VENDA_ITEM (ID, PRODUTO) values (:ID, 'CAFE')");
        q.Param("ID").ComoInteiro(id);
        q.Executar();
    }
    int Linhas() {
        TConsulta q(dados.Conexao, "select count(*) from VENDA_ITEM");
        q.Abrir();
        return q.Campo(0).ComoInteiro();
    }
    // Also handed to GravarAtomico as the check after a lost commit. It then runs on
    // dados.Conexao, so it needs that link to be working again.
    bool Existe(int id) {
        TConsulta q(dados.Conexao, "select count(*) from VENDA_ITEM where ID = :ID");
        q.Param("ID").ComoInteiro(id);
        q.Abrir();
        return q.Campo(0).ComoInteiro() > 0;
    }
    // Rows seen by a connection of its own, straight to the server.
    int LinhasNoServidor() {
        // Same database and login as the program, with only the port changed. The server must be
        // running, so tests that kill it start it again first.
        TConexao c;
        c.Params = dados.Conexao.Params;
        c.Params.Definir("Port", QString::number(servidor.Porta()));
        c.Conectar();
        TConsulta q(c, "select count(*) from VENDA_ITEM");
        q.Abrir();
        return q.Campo(0).ComoInteiro();
    }
    // Members are destroyed in reverse order: dados goes before the proxy and the server it talks
    // through.
    TServidorFirebird servidor;
    std::unique_ptr<TProxyTcp> proxy;
    TDados dados;
};
}

// A constraint failure belongs to the block itself: it reaches the caller with its type unchanged,
// and running the block again would only fail again, so there is one run.
TEST_F(GravarAtomico, FalhaPropriaDesfazChegaIgualENaoRefaz) {
    Inserir(1);
    int rodadas = 0;
    try {
        dados.GravarAtomico("venda 7 item 2", [&] {
            ++rodadas;
            Inserir(2);
            // Row 1 was stored before the block, so this fails after row 2 has gone in, which
            // gives the rollback something to undo.
            Inserir(1);  // primary key
        });
        FAIL() << "a restricao devia chegar ao chamador";
    } catch (const EBancoDeDados& e) {
        EXPECT_EQ(e.Tipo(), TTipoErroBanco::Restricao) << e.Mensagem().toStdString();
    }
    EXPECT_EQ(rodadas, 1);
    EXPECT_FALSE(Existe(2));
    // A failed block leaves nothing open behind it: the block counter is back at 0 and no
    // transaction is active.
    EXPECT_EQ(dados.FBlocoAtomico, 0);
    EXPECT_FALSE(dados.Transacao.Ativa());
}

TEST_F(GravarAtomico, ReconexaoNaPrimeiraRodadaRefazUmaVez) {
    int rodadas = 0;
    dados.GravarAtomico("venda 7 item 1", [&] {
        ++rodadas;
        // Cut before the insert and only in the first run: the insert meets the dead link, the
        // connection is remade, and the second run can reach its commit.
        if (rodadas == 1) proxy->Cortar();
        Inserir(10);
    });
    EXPECT_EQ(rodadas, 2);
    EXPECT_EQ(dados.FReconexoes, 1);
    EXPECT_EQ(Linhas(), 1);
    const QStringList log = LinhasDoLog("Banco");
    EXPECT_EQ(log.filter("conexao refeita no meio de uma gravacao atomica").size(), 1);
    EXPECT_EQ(log.filter("gravacao atomica refeita depois da reconexao").size(), 1);
}

// Every run loses the link. The first loss is answered with a repeat, the second goes to the
// caller, so the count stops at 2 and no row is left.
TEST_F(GravarAtomico, ReconexaoNasDuasRodadasChegaAoChamador) {
    int rodadas = 0;
    EXPECT_THROW(dados.GravarAtomico("venda 7 item 1",
                                     [&] {
                                         ++rodadas;
                                         proxy->Cortar();
                                         Inserir(10);
                                     }),
                 EConexaoRefeita);
    EXPECT_EQ(rodadas, 2);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(dados.FBlocoAtomico, 0);
}

// The insert has already succeeded when the link is cut, so it is the commit that fails. The check
// finds no row 30, the block runs once more, and the second loss ends in EGravacaoPerdida: two
// runs, two checks.
TEST_F(GravarAtomico, CommitPerdidoQueNaoFicouRefazEDepoisDesiste) {
    int rodadas = 0, conferencias = 0;
    try {
        dados.GravarAtomico(
            "venda 7 item 3",
            [&] {
                ++rodadas;
                Inserir(30);
                proxy->Cortar();  // the commit's answer never comes back
            },
            [&] {
                ++conferencias;
                // A false answer is what permits the repeat: the server did not keep the row, so
                // writing it again cannot double it.
                return Existe(30);
            });
        FAIL() << "devia desistir";
    } catch (const EGravacaoPerdida& e) {
        EXPECT_EQ(e.Mensagem(), "A conexão com o servidor caiu na hora de confirmar a gravação, e o servidor não ficou com ela.");
    }
    EXPECT_EQ(rodadas, 2);
    EXPECT_EQ(conferencias, 2);
    EXPECT_EQ(Linhas(), 0);
    const QStringList log = LinhasDoLog("Banco");
    EXPECT_EQ(log.filter("commit perdido: gravacao atomica refeita").size(), 1);
    EXPECT_EQ(log.filter("commit perdido: nada gravado").size(), 1);
}

// The same cut with no check to ask. A kept write cannot be told from a lost one, and a repeat
// might write twice, so the block stops after one run and reports the doubt.
TEST_F(GravarAtomico, CommitPerdidoSemConferenciaEIncertoSemRefazer) {
    int rodadas = 0;
    try {
        dados.GravarAtomico("venda 7 item 4", [&] {
            ++rodadas;
            Inserir(40);
            proxy->Cortar();
        });
        FAIL() << "devia ser incerta";
    } catch (const EGravacaoIncerta& e) {
        EXPECT_EQ(e.Mensagem(),
                  "A conexão com o servidor caiu na hora de confirmar a gravação: não dá para saber se ela entrou.");
    }
    EXPECT_EQ(rodadas, 1);
}

TEST_F(GravarAtomico, SemQuedaGravaUmaVezSemConferir) {
    int rodadas = 0;
    dados.GravarAtomico(
        "venda 7 item 5", [&] { ++rodadas; Inserir(50); }, [&] { return Existe(50); });
    EXPECT_EQ(rodadas, 1);
    EXPECT_TRUE(Existe(50));
}

// The inner insert collides with the outer block's own row 60. The failure passes through both
// blocks, takes the outer row with it and causes no repeat at either level.
TEST_F(GravarAtomico, AninhadoNaoRefazESuaFalhaEncerraOBlocoDeFora) {
    int externas = 0, internas = 0;
    EXPECT_THROW(dados.GravarAtomico("pedido", [&] {
        ++externas;
        Inserir(60);
        dados.GravarAtomico("pedido item", [&] {
            ++internas;
            Inserir(60);  // primary key: the nested block fails
        });
    }),
                 EBancoDeDados);
    EXPECT_EQ(externas, 1);
    EXPECT_EQ(internas, 1);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(dados.FBlocoAtomico, 0);
}

TEST_F(GravarAtomico, ServidorMortoERevividoNoMeioDoBloco) {
    // The server process itself dies between two statements of the block.
    int rodadas = 0;
    dados.GravarAtomico("venda 8", [&] {
        ++rodadas;
        // The ID carries the run number: 71 in the first run, 72 in the second. Finding 72 without
        // 71 shows that the first run's work was lost whole and the block restarted from its first
        // statement.
        Inserir(70 + rodadas);
        if (rodadas == 1) {
            servidor.Matar();
            // The server is back before the next insert, so the reconnection can succeed and the
            // block can be repeated.
            servidor.Iniciar();
        }
        Inserir(80);
    });
    EXPECT_EQ(rodadas, 2);
    EXPECT_FALSE(Existe(71));
    EXPECT_TRUE(Existe(72));
    EXPECT_TRUE(Existe(80));
}

// ---------------------------------------------------------------- nested blocks and a lost link

TEST_F(GravarAtomico, AninhadoComOServidorCaidoNaLiberacaoEncerraOBlocoDeFora) {
    // The nested block's savepoint release meets a server that is gone and
    // does not come back: the enclosing block must fail, never report a write.
    int externas = 0;
    EXPECT_ANY_THROW(dados.GravarAtomico("pedido", [&] {
        ++externas;
        Inserir(90);
        dados.GravarAtomico("pedido item", [&] {
            Inserir(91);
            servidor.Matar();
        });
    }));
    EXPECT_EQ(externas, 1);
    EXPECT_EQ(dados.FBlocoAtomico, 0);
    // Started only after the block has ended, so that reconnecting inside it fails, and before the
    // count, which needs a server to ask.
    servidor.Iniciar();
    EXPECT_EQ(LinhasNoServidor(), 0);
}

TEST_F(GravarAtomico, BlocoDeForaQueEngoleAFalhaDoAninhadoNaoConfirmaONada) {
    // Even when the enclosing block swallows the nested failure, its commit
    // finds no transaction left and raises instead of returning.
    EXPECT_THROW(dados.GravarAtomico("pedido", [&] {
        Inserir(92);
        try {
            dados.GravarAtomico("pedido item", [&] {
                Inserir(93);
                // Killed after the last nested statement, so the end of the nested block is the
                // first step to meet the missing server.
                servidor.Matar();
            });
        } catch (const std::exception&) {
        }
    }),
                 EConexaoRefeita);
    servidor.Iniciar();
    EXPECT_EQ(LinhasNoServidor(), 0);
}

// Row 94 goes with the lost transaction, so repeating the nested block alone would store half the
// work. The outer block runs again from the start, and both rows come from its second run.
TEST_F(GravarAtomico, AninhadoCortadoNaLiberacaoComVoltaRefazOBlocoDeForaInteiro) {
    int externas = 0;
    dados.GravarAtomico("pedido", [&] {
        ++externas;
        Inserir(94);
        dados.GravarAtomico("pedido item", [&] {
            Inserir(95);
            if (externas == 1) proxy->Cortar();
        });
    });
    EXPECT_EQ(externas, 2);
    EXPECT_EQ(LinhasNoServidor(), 2);
}

// ---------------------------------------------------------------- the commit reaches the server, its answer does not

namespace {
// Nenhuma passes no check, Ficou asks the server for the row, and Falha throws in place of an
// answer.
enum class TConferencia { Nenhuma, Ficou, Falha };
struct TCasoCommitSemResposta {
    const char* nome;
    TConferencia conferencia;
    const char* mensagem;  // nullptr: returns normally
};

// Each case gets a fixture of its own, and so its own server, proxy and database.
class CommitSemResposta : public GravarAtomico, public ::testing::WithParamInterface<TCasoCommitSemResposta> {};
}

// Here the server does carry out the commit. A check that finds the row turns the lost answer into
// a normal return; with no check, or one that throws, the result is EGravacaoIncerta. In no case
// does the block run again.
TEST_P(CommitSemResposta, ServidorFicouComAGravacaoENadaSeGravaDuasVezes) {
    const TCasoCommitSemResposta& caso = GetParam();
    int rodadas = 0, conferencias = 0;
    // Stays empty for Nenhuma, which is how GravarAtomico is told there is no check.
    std::function<bool()> conferir;
    if (caso.conferencia != TConferencia::Nenhuma)
        conferir = [&] {
            ++conferencias;
            if (caso.conferencia == TConferencia::Falha) throw Excecao("a conferencia nao respondeu");
            return Existe(100);
        };
    auto gravar = [&] {
        dados.GravarAtomico(
            "venda 9 item 1",
            [&] {
                ++rodadas;
                Inserir(100);
                // Set after the insert has had its answer, so the next thing sent is the commit.
                proxy->PerderARespostaDoProximoEnvio();  // the commit
            },
            conferir);
    };
    if (caso.mensagem) {
        try {
            gravar();
            ADD_FAILURE() << "devia ser incerta";
        } catch (const EGravacaoIncerta& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(caso.mensagem));
        }
    } else {
        EXPECT_NO_THROW(gravar());
        EXPECT_EQ(LinhasDoLog("Banco").filter("commit sem resposta: o servidor ficou com a gravacao").size(), 1);
    }
    EXPECT_EQ(rodadas, 1) << "a gravacao que o servidor guardou nao se refaz";
    EXPECT_EQ(conferencias, caso.conferencia == TConferencia::Nenhuma ? 0 : 1);
    EXPECT_EQ(dados.FReconexoes, 1);
    // The row is there in the uncertain cases too, which is why repeating them would be wrong.
    EXPECT_EQ(LinhasNoServidor(), 1);
}

// The last argument builds test names from nome, so each must be unique and hold only letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Casos, CommitSemResposta,
    ::testing::Values(
        TCasoCommitSemResposta{"ConferenciaAchou", TConferencia::Ficou, nullptr},
        TCasoCommitSemResposta{"ConferenciaFalhou", TConferencia::Falha,
                               "A conexão com o servidor caiu na hora de confirmar a gravação e não voltou: não dá "
                               "para saber se ela entrou."},
        TCasoCommitSemResposta{"SemConferencia", TConferencia::Nenhuma,
                               "A conexão com o servidor caiu na hora de confirmar a gravação: não dá para saber se ela "
                               "entrou."}),
    [](const auto& info) { return std::string(info.param.nome); });
