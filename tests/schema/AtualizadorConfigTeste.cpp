/*
 * Checks what surrounds an update: recording the program's version in the terminal row, reading
 * the update address, describing the updater's state for the window, and installing from the
 * window. The first group works on a migrated database with a frozen clock, and the wait for the
 * server is driven by replaced functions, so two minutes pass without real delay. The state is
 * described from plain snapshots, each built from the one before. The last group answers dialogs
 * from a queue and records the restart instead of starting a program.
 */
#include "Fixtures.h"
#include "support/PacoteProntoDeTeste.h"

#include "core/connection/ConfigConexao.h"
#include "core/data/Dados.h"
#include "core/data/Rede.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "schema/update/AtualizadorConfig.h"
#include "schema/update/SituacaoAtualizacao.h"
#include "sim/atualizacao/ServidorAtualizacao.h"
#include "support/BancoMigrado.h"
#include "core/dialogs/Dialogo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Holds a migrated database and a TDados connected to it. GravarVersao and LerUrlAtualizacao
// receive no connection, so the connected data module has to exist while they run.
class VersaoNoTerminal : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        // DATA_VERSAO_EXE is compared to the second, which needs a clock that stands still.
        Relogio::Congelar(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
        banco = std::make_unique<TBancoMigrado>();
        dados = std::make_unique<TDados>();
        dados->Conexao.Params = banco->Parametros();
        dados->Conexao.Conectar();
        auto c = banco->Conectar();
        // The terminal row keeps the name as typed there, in another case.
        TConsulta q(*c, "insert into VENDAS_TERMINAIS (NOME) values (:N)");
        // Flips the case of the computer's name: caixa01 is stored as CAIXA01, and a name with a
        // capital is stored in lower case. The row then differs from Getcomputer() for a name with
        // letters, and finding it needs a comparison that ignores case.
        q.Param("N").ComoTexto(Getcomputer().toLower() == Getcomputer() ? Getcomputer().toUpper() : Getcomputer().toLower());
        q.Executar();
    }
    void TearDown() override {
        // The data module goes first because its connection is open on the database that banco
        // owns.
        dados.reset();
        banco.reset();
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    // Reads through a new connection, so a version counts once it has been committed. A null
    // version becomes "<nulo>", which the test tables can compare like other text.
    QString Gravado() {
        auto c = banco->Conectar();
        TConsulta q(*c, "select VERSAO_EXE, DATA_VERSAO_EXE from VENDAS_TERMINAIS");
        q.Abrir();
        return q.Campo(0).EhNulo() ? QString("<nulo>")
                                   : q.Campo(0).ComoTexto() + " @ " + q.Campo(1).ComoDataHora().toString("yyyy-MM-dd hh:mm:ss");
    }
    TConfigConexao Config() const {
        TConfigConexao cfg;
        const TParametrosConexao p = banco->Parametros();
        cfg.Servidor = p.Valor("Server");
        cfg.Banco = p.Valor("Database");
        cfg.Usuario = p.Valor("User_Name");
        cfg.Senha = p.Valor("Password");
        return cfg;
    }
    std::unique_ptr<TBancoMigrado> banco;
    std::unique_ptr<TDados> dados;
};
}

TEST_F(VersaoNoTerminal, GravaNaConexaoPrincipalSemDiferencaDeCaixaNoNome) {
    GravarVersao("quintavera 4.3.0.12");
    EXPECT_EQ(Gravado(), "quintavera 4.3.0.12 @ 2026-03-04 10:20:30");
    // Writing on the main connection must not leave a transaction open there, where later work
    // would fall into it.
    EXPECT_FALSE(dados->Conexao.Transacao().Ativa());
}

TEST_F(VersaoNoTerminal, EnderecoLidoDeConfigNumaConexaoPropria) {
    auto c = banco->Conectar();
    // Leaves the inserted row as the single one in CONFIG, so the address read can come from
    // nowhere else. The spaces around it are there to be trimmed.
    TConsulta(*c, "delete from CONFIG").Executar();
    TConsulta(*c, "insert into CONFIG (VERSAO, FTP_SERVIDOR) values (1, '  https://atualiza.example/arerav/  ')").Executar();
    EXPECT_EQ(LerUrlAtualizacao(), "https://atualiza.example/arerav/");
    // Without the main connection the result is an empty address and not an exception.
    dados->Conexao.Desconectar();
    EXPECT_EQ(LerUrlAtualizacao(), "");
}

// Drives the wait with a counted number of silent readings. Three of them cost three waits of 2 s,
// so the version is stamped 6 s later, at 10:20:36; a server that stays silent is given up after
// 60 waits, which is 120 s.
TEST_F(VersaoNoTerminal, DaCopiaEsperaOServidorAteDoisMinutos) {
    struct Caso {
        int silencios;  // readings before the server answers (-1: never)
        int esperas;
        QString gravado;
    };
    const Caso casos[] = {
        {0, 0, "quintavera 4.3.0.12 @ 2026-03-04 10:20:30"},
        {3, 3, "quintavera 4.3.0.12 @ 2026-03-04 10:20:36"},
        {-1, 60, "<nulo>"},
    };
    for (const Caso& c : casos) {
        // The earlier case has moved the clock forward, so it is set back to the same start.
        Relogio::Congelar(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
        // Clears the value the earlier case wrote, or the last case would find a version and not
        // the expected null. The temporary connection lives until the end of the statement, long
        // enough for Executar.
        TConsulta(*banco->Conectar(), "update VENDAS_TERMINAIS set VERSAO_EXE = null").Executar();
        TGravacaoVersaoServidor g;
        int leituras = 0, esperas = 0;
        // With 3 silences the counter reads 0, 1 and 2 for the refused calls and the fourth call
        // succeeds. For -1 the first condition is false and the server stays silent.
        g.ServidorResponde = [&] { return c.silencios >= 0 && leituras++ >= c.silencios; };
        g.Configuracao = [&](TConfigConexao& cfg) {
            cfg = Config();
            return true;
        };
        // Moves the frozen clock by the time asked for instead of sleeping; that is where the
        // later timestamp comes from.
        g.Esperar = [&](int ms) {
            EXPECT_EQ(ms, 2000);
            ++esperas;
            Relogio::Avancar(ms);
        };
        g.Executar("quintavera 4.3.0.12", Getcomputer());
        EXPECT_EQ(esperas, c.esperas);
        EXPECT_EQ(Gravado(), c.gravado);
    }
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("o servidor nao respondeu em 2 min: fica para a proxima abertura").size(), 1);
    // One line for each of the three cases: the attempt is logged whether the server answered or
    // not.
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("versao no servidor").size(), 3);
}

// The program's end waits for this task, so closing the program must end the
// wait for the server at once instead of holding the exit for 2 minutes.
TEST_F(VersaoNoTerminal, ProgramaFechadoDesisteDeEsperarOServidor) {
    TGravacaoVersaoServidor g;
    int esperas = 0;
    g.ServidorResponde = [] { return false; };
    g.Configuracao = [](TConfigConexao&) { return true; };
    g.Esperar = [&](int) { ++esperas; };
    // Turns true after the first wait. The expected count of one shows that the closing is noticed
    // before a second wait begins, far from the 60 waits of a silent server.
    g.Encerrando = [&] { return esperas >= 1; };
    g.Executar("quintavera 4.3.0.12", Getcomputer());
    EXPECT_EQ(esperas, 1);
    EXPECT_EQ(LinhasDoLog("Atualizacao")
                  .filter("o programa foi fechado antes de o servidor responder: fica para a proxima abertura")
                  .size(),
              1);
}

// Derives each snapshot from the one before and changes a few fields, so a difference in the
// result can be traced to them. It follows the updater from no address, through downloading and
// ready, to available.
TEST(SituacaoAtualizacao, LinhasBotoesEEstado) {
    TInstantaneoAtualizador semEndereco;
    semEndereco.VersaoLocal = TVersao::DoTexto("4.2.0.15");
    TSituacaoAtualizacao s = MontarSituacao(semEndereco, false);
    EXPECT_EQ(s.Linhas, (QList<TLinhaSituacao>{{"Versão instalada", "4.2.0.15"},
                                                {"Servidor", "não configurado", TCorSituacao::Laranja}}));
    EXPECT_EQ(s.Estado, "Informe o endereço de atualização em Configurações > Central de Configurações > Sistema > "
                        "Atualização e conexões.");
    EXPECT_FALSE(s.Procurar || s.Baixar || s.Instalar);
    EXPECT_EQ(s.Notas, "A lista de mudanças aparece aqui depois que o sistema consultar o servidor.");
    // Without an address there is nothing to ask, so the check at opening is skipped too.
    EXPECT_FALSE(VerificarAoAbrir(semEndereco));

    TInstantaneoAtualizador baixando = semEndereco;
    baixando.UrlManifesto = "https://u.example/versao.json";
    baixando.Manifesto.Lido = true;
    baixando.Manifesto.Versao = TVersao::DoTexto("4.3.0");
    // 3 MB plus 524,288 bytes makes 3,670,016 bytes, shown as 3,5 MB. The 1,468,006 bytes received
    // below are 40% of that and show as 1,4 MB.
    baixando.Manifesto.Tamanho = 3 * 1'048'576 + 524'288;
    baixando.Manifesto.Obrigatoria = true;
    baixando.Manifesto.Notas = "linha 1\nlinha 2";
    baixando.Estado = TEstadoAtualizacao::eaBaixando;
    baixando.Descricao = "Baixando a versão 4.3.0... 40%";
    baixando.Baixados = 1'468'006;
    baixando.Total = baixando.Manifesto.Tamanho;
    baixando.Percentual = 40;
    baixando.Ocupado = true;
    s = MontarSituacao(baixando, false);
    EXPECT_EQ(s.Linhas, (QList<TLinhaSituacao>{{"Versão instalada", "4.2.0.15"},
                                                {"Procura em", "https://u.example/versao.json"},
                                                {"Versão disponível", "4.3.0", TCorSituacao::Verde},
                                                {"Tamanho do pacote", "3,5 MB"},
                                                {"Tipo", "atualização obrigatória", TCorSituacao::Vermelho},
                                                {"Recebido", "1,4 MB de 3,5 MB"}}));
    EXPECT_TRUE(s.BarraVisivel);
    EXPECT_EQ(s.BarraPosicao, 40);
    // Single line feeds in the notes are turned into CR LF pairs for display.
    EXPECT_EQ(s.Notas, "linha 1\r\nlinha 2");
    // While busy the three actions are off, but the window may still be closed.
    EXPECT_FALSE(s.Procurar || s.Baixar || s.Instalar);
    EXPECT_TRUE(s.Fechar);
    EXPECT_FALSE(VerificarAoAbrir(baixando));

    TInstantaneoAtualizador pronta = baixando;
    pronta.Ocupado = false;
    pronta.Estado = TEstadoAtualizacao::eaPronta;
    pronta.Pronta = true;
    pronta.VersaoPronta = TVersao::DoTexto("4.3.0.2");
    // With the notes emptied and the manifest read, the text says the server published no list.
    // That differs from the first snapshot, where no manifest had been read.
    pronta.Manifesto.Notas.clear();
    s = MontarSituacao(pronta, false);
    EXPECT_EQ(s.Linhas.last(), (TLinhaSituacao{"Pacote baixado", "versão 4.3.0, conferido e pronto", TCorSituacao::Verde}));
    EXPECT_EQ(s.CorEstado, TCorSituacao::Verde);
    EXPECT_FALSE(s.BarraVisivel);
    EXPECT_EQ(s.Notas, "O servidor não publicou a lista de mudanças desta versão.");
    EXPECT_TRUE(s.Procurar && s.Instalar);
    EXPECT_FALSE(VerificarAoAbrir(pronta));  // a waiting package is not checked again
    // The second argument blocks the window as a whole: even Fechar is off, although the snapshot
    // itself is not busy.
    s = MontarSituacao(pronta, true);
    EXPECT_FALSE(s.Procurar || s.Instalar || s.Fechar);

    TInstantaneoAtualizador disponivel = pronta;
    // Without a ready package the same manifest leads to downloading, and the check at opening is
    // wanted again.
    disponivel.Pronta = false;
    disponivel.Estado = TEstadoAtualizacao::eaDisponivel;
    EXPECT_TRUE(MontarSituacao(disponivel, false).Baixar);
    EXPECT_EQ(MontarSituacao(disponivel, false).CorEstado, TCorSituacao::Laranja);
    EXPECT_TRUE(VerificarAoAbrir(disponivel));

    // The unit is chosen from the byte count before rounding: 1,048,575 bytes is still below 1 MB
    // and shows as 1.024 KB. 1,536 bytes is 1.5 KB and rounds up to 2 KB. MB is the largest unit
    // shown, so 1,288,490,189 bytes gives 1.228,8 MB. Zero and negative sizes give a dash.
    const std::pair<qint64, const char*> tamanhos[] = {
        {0, "-"}, {-5, "-"}, {1536, "2 KB"}, {1'048'575, "1.024 KB"}, {1'048'576, "1,0 MB"}, {1'288'490'189, "1.228,8 MB"}};
    for (const auto& [b, t] : tamanhos) EXPECT_EQ(FormatarTamanho(b), t) << b;
}

namespace {
class InstalarPelaTelaTeste : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos << p;
            // An empty queue answers -1, which is no button index, so an unexpected dialog does
            // not pass for an acceptance.
            return TRespostaDialogo{respostas.isEmpty() ? -1 : respostas.takeFirst(), {}};
        });
        at = std::make_unique<TAtualizador>(Pasta());
        // Takes the place of starting the program and keeps path, delay and folder in one string.
        // Returning true reports a successful start.
        at->IniciarDepois = [this](const QString& exe, int ms, const QString& pasta) {
            iniciados << QString("%1 %2 %3").arg(exe).arg(ms).arg(pasta);
            return true;
        };
        GravarTexto(NaPasta("quintavera.bin"), "velho");
        GravarPacotePronto(Pasta(), "4.3.0.2", {{"quintavera.bin", "novo"}});
    }
    void TearDown() override {
        // The presenter captures this fixture and has to go before the fixture does.
        DefinirApresentadorDialogo({});
        at.reset();
        TesteComPasta::TearDown();
    }
    QList<TPedidoDialogo> pedidos;
    QList<int> respostas;
    QStringList iniciados;
    std::unique_ptr<TAtualizador> at;
};
}

TEST_F(InstalarPelaTelaTeste, PerguntaInstalaEReinicia) {
    bool encerrou = false;
    respostas = {0};  // "Agora não" (the buttons go declining first)
    // Declining leaves the old file, and the package stays ready for the second attempt below.
    EXPECT_FALSE(InstalarPelaTela(*at, [&] { encerrou = true; }));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].titulo, "Instalar a versão 4.3.0?");
    EXPECT_EQ(pedidos[0].botoes, (QStringList{"Agora não", "Instalar e reiniciar"}));
    EXPECT_FALSE(pedidos[0].perigo);
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "velho");

    respostas = {1};
    EXPECT_TRUE(InstalarPelaTela(*at, [&] { encerrou = true; }));
    EXPECT_TRUE(encerrou);
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "novo");
    ASSERT_EQ(iniciados.size(), 1);
    // The restart is asked for with a delay of 4000 ms, for the same executable and the program
    // folder.
    EXPECT_EQ(iniciados[0], PastaDoPrograma::Executavel() + " 4000 " + Pasta());
}

TEST_F(InstalarPelaTelaTeste, FalhaMostraOErroENaoReinicia) {
    // The marker says the package must carry an identity file, and the prepared one has none. The
    // installation therefore fails before the program file is replaced.
    GravarTexto(NaPasta("atualizacao/pronta/_identidade.obrigatoria"), "1");
    // The first answer accepts the installation and the second closes the error dialog that
    // follows.
    respostas = {1, 0};
    EXPECT_FALSE(InstalarPelaTela(*at, [] { FAIL() << "nao devia encerrar"; }));
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].titulo, "Não foi possível instalar");
    EXPECT_EQ(pedidos[1].mensagem, "Falta a identidade obrigatoria do pacote. Entregue a atualizacao novamente.");
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_EQ(LerTexto(NaPasta("quintavera.bin")), "velho");
}
