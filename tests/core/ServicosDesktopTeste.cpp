// Card-terminal start-up and the desktop services: browser, outside programs,
// working folders, canned answers.
#include "core/DadosDeTeste.h"
#include "core/data/ServicosDesktop.h"
#include "core/data/ServicosVizinhos.h"
#include "core/data/Tef.h"
#include "support/TefSimulado.h"
#include "platform/base/Excecao.h"
#include "core/dialogs/Dialogo.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Replaces the program-wide hooks for the card terminal, the status window, outside programs,
// waits, key strokes and dialogs with recorders that fill the members below. A test acts through
// the real functions and then reads those members; one that needs the program's own behaviour puts
// back the saved vizinhos or desktop.
class ServicosDesktop : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // Both tables are copied before any hook is replaced, since TearDown restores them from
        // these copies.
        vizinhos = ServicosVizinhos();
        desktop = Desktop();
        // The terminal object outlives a call to InicializaTef, so one left by an earlier test
        // would be reused and CriarTef below would not run.
        DescartarTef();
        ServicosVizinhos().CriarTef = [this] {
            auto tef = std::make_unique<TTefSimulado>();
            tef->FalhaAoAtivar = falhaDoTef;
            // Ownership passes to the caller with the returned pointer; simulado only looks at the
            // object and is good until DescartarTef.
            simulado = tef.get();
            return std::unique_ptr<ITef>(std::move(tef));
        };
        // Showing adds "+" and the text, closing adds "-", so one list tells whether each status
        // shown was closed again, and in what order.
        ServicosVizinhos().MostrarStatus = [this](const QString& t) { status << QStringLiteral("+") + t; };
        ServicosVizinhos().FecharStatus = [this] { status << QStringLiteral("-"); };
        ServicosVizinhos().DesfazerTEFSemTerceiraPerna = [this](const QString&) { ++desfeitas; return 0; };
        Desktop().IniciarDestacado = [this](const QString& programa, const QStringList& argumentos) {
            iniciados << (QStringList{programa} + argumentos);
            return true;
        };
        // The wait is noted and not slept, which keeps the tests quick and lets them check its
        // length.
        Desktop().Esperar = [this](int ms) { esperas << ms; };
        Desktop().TeclarEnter = [this] { ++enters; };
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        // The hooks capture this fixture, so they must be gone before it is destroyed; a later
        // call through one would reach a dead object.
        DefinirApresentadorDialogo({});
        DescartarTef();
        ServicosVizinhos() = vizinhos;
        Desktop() = desktop;
        TesteComDados::TearDown();
    }
    void TerminalComTef() {
        // The pending option 'x' can't be read as a number and the start-up option is null; with
        // the QR option emptied below, they lead to the defaults that the first test checks.
        Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, TEF_LOG, TEF_TERMINAL_AUTOATENDIMENTO, TEF_VIA_REDUZIDA, "
                           "TEF_CONFIRMA_TRANS_AUTO, TEF_SUPORTA_DESCONTO, TEF_SUPORTA_SAQUE, TEF_REGISTRO, "
                           "TEF_SERVIDOR_PROD, TEF_VIA_CLIENTE, TEF_TRANSACAO_PENDENTE, TEF_PENDENCIA_INICIALIZACAO, "
                           "TEF_GERENCIADOR) values ('CAIXA-01', '/var/log/tef', 'N', 'S', 'S', 'N', 'S', 'REG-7', "
                           "'tef.exemplo:443', '2', 'x', null, 3)"));
        Sql(QStringLiteral("update VENDAS_TERMINAIS set TEF_QRCODE = '' where NOME = 'CAIXA-01'"));
        Sql(QStringLiteral("insert into CONFIG (VERSAO, EMPRESA, CNPJ) values (1, 'REVENDA SOFT', '11222333000181')"));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, CNPJ) values (1, 'LOJA DO BAIRRO', '99888777000166')"));
    }

    TServicosVizinhos vizinhos;
    TDesktop desktop;
    // Null until InicializaTef calls CriarTef.
    TTefSimulado* simulado = nullptr;
    // Copied into the simulator when it is created, so a test sets it before InicializaTef; later
    // changes go through simulado.
    QString falhaDoTef;
    QStringList status, dialogos;
    // One entry for each program started: its name first, then its arguments.
    QList<QStringList> iniciados;
    QList<int> esperas;
    int desfeitas = 0, enters = 0;
};

TEST_F(ServicosDesktop, TefIniciaUmaVezComAsConfiguracoesDoTerminal) {
    TerminalComTef();
    ASSERT_TRUE(InicializaTef(*dados));
    ASSERT_NE(simulado, nullptr);
    const TConfiguracaoTef& c = simulado->Configuracao();
    EXPECT_EQ(c.FLog, QStringLiteral("/var/log/tef"));
    // The row holds N, S, S, N, S for these five, and S alone becomes true.
    EXPECT_EQ(QList<bool>({c.FAutoAtendimento, c.FImprimirViaReduzida, c.FConfirmarAutomaticamente, c.FSuportaDesconto,
                           c.FSuportaSaque}),
              QList<bool>({false, true, true, false, true}));
    // The software house comes from CONFIG and the shop from EMPRESA. The terminal row names no
    // pin-pad port, and AUTO comes out.
    EXPECT_EQ(QStringList({c.FSwhRazaoSocial, c.FSwhCNPJ, c.FEstRazaoSocial, c.FEstCNPJ, c.FTermCodEmpresa,
                           c.FTermCodFilial, c.FTermCodTerminal, c.FTermPortaPinPad, c.FTermServidor}),
              QStringList({"REVENDA SOFT", "11222333000181", "LOJA DO BAIRRO", "99888777000166", "1", "1", "REG-7",
                           "AUTO", "tef.exemplo:443"}));
    // Empty QR option and unreadable or null pending options take their defaults.
    EXPECT_EQ(QList<int>({c.FQRCodeItemIndex, c.FImprimeViaItemIndex, c.FTratamentoPendenteItemIndex,
                          c.FTratamentoInicializacaoItemIndex}),
              QList<int>({1, 2, 0, 1}));
    EXPECT_EQ(simulado->Tipo(), 3);
    EXPECT_EQ(desfeitas, 1);
    EXPECT_EQ(status, QStringList({QStringLiteral("+Aguarde, Iniciando o TEF... "), QStringLiteral("-")}));

    // A terminal already started is taken as it is: no new status, no second configuration, and
    // still true.
    EXPECT_TRUE(InicializaTef(*dados));
    EXPECT_EQ(status.size(), 2);
    EXPECT_EQ(simulado->Configuracoes(), 1);
    EXPECT_TRUE(dialogos.isEmpty());
}

TEST_F(ServicosDesktop, FalhaDoTefApareceEDevolveFalso) {
    TerminalComTef();
    falhaDoTef = QStringLiteral("PinPad ausente");
    EXPECT_FALSE(InicializaTef(*dados));
    EXPECT_EQ(dialogos, QStringList({QStringLiteral("Falha / Falha ao inicializar o TEF Digital: PinPad ausente")}));
    // The status is closed on the failing path too, or the wait message would stay on the screen.
    EXPECT_EQ(status.last(), QStringLiteral("-"));
    // A later attempt that succeeds reuses the window.
    simulado->FalhaAoAtivar.clear();
    EXPECT_TRUE(InicializaTef(*dados));
}

TEST_F(ServicosDesktop, SemTerminalDeCartaoOTefNaoInicia) {
    // The program's own default, not the simulator: no device is reported.
    TerminalComTef();
    ServicosVizinhos().CriarTef = vizinhos.CriarTef;
    EXPECT_FALSE(InicializaTef(*dados));
    EXPECT_EQ(dialogos, QStringList({QStringLiteral("Falha / Falha ao inicializar o TEF Digital: este computador não "
                                                    "tem terminal de cartão (TEF) instalado.")}));
    // The failed object is kept but not marked as started, so the next call tries again and fails
    // again instead of returning true.
    ASSERT_NE(TefAtual(), nullptr);
    EXPECT_FALSE(TefAtual()->Iniciado());
    EXPECT_FALSE(InicializaTef(*dados));
}

TEST_F(ServicosDesktop, NavegadorSoRecebeHttpOuHttps) {
    const QStringList recusados = {QStringLiteral("file:///etc/passwd"),
                                   QStringLiteral("javascript:alert(1)"),
                                   QStringLiteral("ftp://exemplo.com/x"),
                                   QStringLiteral("--new-window"),
                                   QStringLiteral("http://"),
                                   QStringLiteral("web.whatsapp.com/send"),
                                   QStringLiteral("/usr/bin/xterm"),
                                   QString()};
    for (const QString& url : recusados) {
        // The address is checked before anything else happens: after all refusals nothing was
        // started, no wait was made and no key was sent.
        EXPECT_THROW(AbrirWhatsweb(QStringLiteral("5594999990000"), QStringLiteral("oi"), url), Excecao) << url.toStdString();
        EXPECT_FALSE(EnderecoDeNavegador(url)) << url.toStdString();
    }
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_TRUE(esperas.isEmpty());
    EXPECT_EQ(enters, 0);

    AbrirWhatsweb(QStringLiteral("5594999990000"), QStringLiteral("oi"),
                  QStringLiteral("https://web.whatsapp.com/send?phone=5594999990000&text=Ol%C3%A1"));
    ASSERT_EQ(iniciados.size(), 1);
    // The whole address is one argument, so its & and % reach the browser unchanged.
    EXPECT_EQ(iniciados[0], QStringList({QStringLiteral("xdg-open"),
                                         QStringLiteral("https://web.whatsapp.com/send?phone=5594999990000&text=Ol%C3%A1")}));
    EXPECT_EQ(esperas, QList<int>({2500}));
    EXPECT_EQ(enters, 1);
}

TEST_F(ServicosDesktop, LinhaDeComandoSemShell) {
    // This test runs real commands, so the program's own hooks come back in place of the
    // recorders.
    Desktop() = desktop;
    EXPECT_EQ(ExecuteAndWaitEx(QStringLiteral("false")), 1);
    // The quotes keep the path together as one argument and are not part of it.
    EXPECT_EQ(ExecuteAndWaitEx(QStringLiteral("test -d \"%1\"").arg(Pasta())), 0);
    // Shell syntax is handed over as plain arguments.
    const QString marca = NaPasta(QStringLiteral("marca"));
    EXPECT_EQ(ExecuteAndWaitEx(QStringLiteral("echo a; touch %1").arg(marca)), 0);
    EXPECT_EQ(ExecuteAndWaitEx(QStringLiteral("echo $(touch %1)").arg(marca)), 0);
    // echo got the words and printed them; had a shell read either line, touch would have made
    // this file.
    EXPECT_FALSE(QFile::exists(marca));
    // A program that can't be started throws, which keeps it apart from one that ran and returned
    // an exit code.
    EXPECT_THROW(ExecuteAndWaitEx(NaPasta(QStringLiteral("nao-existe"))), Excecao);
}

TEST_F(ServicosDesktop, PythonAusenteMostraFalha) {
    ExecutarPython();
    EXPECT_EQ(dialogos, QStringList({QStringLiteral("Falha / Falha ao executar o Python.")}));
}

TEST_F(ServicosDesktop, PastasDeTrabalhoUmNivelPorVez) {
    CriaPastas();
    const QDir base(Pasta());
    for (const char* p : {"Temp", "Sped", "CTe/Inutilizacao", "MDFe/PDF", "CFe/Remessa", "MFe/Saida"})
        EXPECT_TRUE(base.exists(QLatin1String(p))) << p;
    // CriaPastas doesn't make NFe itself, and the folder inside it is passed over without an
    // exception. Once NFe exists, a second call adds it.
    EXPECT_FALSE(base.exists(QStringLiteral("NFe")));
    EXPECT_FALSE(base.exists(QStringLiteral("NFe/Inutilizacao")));
    ASSERT_TRUE(base.mkdir(QStringLiteral("NFe")));
    CriaPastas();
    EXPECT_TRUE(base.exists(QStringLiteral("NFe/Inutilizacao")));
}

TEST_F(ServicosDesktop, RespostasProntas) {
    Sql(QStringLiteral("insert into GESTOR_GPT (REFERENCIA, RESPOSTA) values ('COMO EMITIR NOTA', 'Menu Fiscal')"));
    // The doubled quote is SQL's way to write one, so the stored reference is ESTOQUE D'AGUA.
    Sql(QStringLiteral("insert into GESTOR_GPT (REFERENCIA, RESPOSTA) values ('ESTOQUE D''AGUA', 'Ajuste')"));
    // Part of the reference is enough, and case doesn't matter.
    EXPECT_EQ(GptGestor(*dados, QStringLiteral("emitir nota")), QStringLiteral("Menu Fiscal"));
    EXPECT_EQ(GptGestor(*dados, QStringLiteral("d'agua")), QStringLiteral("Ajuste"));
    // The quotes are looked up as text. Were they read as SQL, the condition would hold for every
    // row and a stored answer would come back.
    EXPECT_EQ(GptGestor(*dados, QStringLiteral("x' or '1'='1")),
              QString::fromUtf8("Ainda Não Tenho a resposta, mais estou trabalhando nisso."));
}

TEST_F(ServicosDesktop, ConsultaDeClienteSemJanelaNaoEscolheNinguem) {
    int codigo = -1;
    QString razao = QStringLiteral("x"), fantasia = QStringLiteral("y");
    // With the program's own hooks no client is chosen, and the three results are cleared instead
    // of keeping the -1, x and y they came in with.
    ServicosVizinhos() = vizinhos;
    ConsultaCliente(codigo, razao, fantasia);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(razao.isEmpty() && fantasia.isEmpty());
    ServicosVizinhos().ConsultarCliente = [] { return TClienteEscolhido{7, QStringLiteral("ACME LTDA"), QStringLiteral("ACME")}; };
    ConsultaCliente(codigo, razao, fantasia);
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(codigo).arg(razao, fantasia), QStringLiteral("7 ACME LTDA ACME"));
}
}  // namespace
