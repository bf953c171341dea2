// The app's pull from two computers on one real Firebird server and one real
// MariaDB server on loopback: a pull killed after its quote was committed,
// and two pulls of the same order at once. Nothing is doubled.
#include "sales/app/AppTeste.h"
#include "support/OutroComputador.h"

#include "platform/db/Consulta.h"
#include "registers/PessoaDeTeste.h"
#include "sales/app/PedidosWeb.h"
#include "sales/app/SincronizacaoApp.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace AppForcaVendas;

namespace {
TParametrosConexao LojaNoServidor(TServidorFirebird& motor) {
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const char* sql :
         {"update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)",
          "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, ATIVO) values "
          "(1, 1, 'COLA LATA', 1, '2020-01-01', 10, 10, 'S')",
          "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, ATIVO) values "
          "(2, 1, 'AGUA', 1, '2020-01-01', 10, 2.5, 'S')"})
        ExecutarNoServidor(p, QLatin1String(sql));
    return p;
}

// The child's pull, the app's server named by ARERAV_APP_PORTA.
TResultadoBaixa BaixarNoOutroComputador(const TAcompanhamentoBaixa& acompanhar) {
    TDados d;
    ConectarOutroComputador(d);
    TConexaoMySQL app;
    TParamsMySQL p;
    p.servidor = QStringLiteral("127.0.0.1");
    p.porta = qEnvironmentVariableIntValue("ARERAV_APP_PORTA");
    p.banco = AppDeTeste::kBanco;
    p.usuario = AppDeTeste::kUsuario;
    p.senha = AppDeTeste::kSenha;
    app.Conectar(p);
    TResultadoBaixa r;
    BaixarPedidos(d, app, r, acompanhar);
    return r;
}

void Iniciar(QProcess& outro, const QString& rotina, const TParametrosConexao& p) {
    IniciarFilho(outro, rotina,
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))},
                  {QStringLiteral("ARERAV_APP_PORTA"), QString::number(AppDeTeste::Servidor().Porta())}});
    ASSERT_TRUE(outro.waitForStarted(30000));
}

// Waits (a minute at most) until the child printed `marca`.
bool EsperarSaida(QProcess& outro, const QString& marca, QString& saida) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        saida += QString::fromUtf8(outro.readAllStandardOutput());
        if (saida.contains(marca)) return true;
        if (outro.state() == QProcess::NotRunning) return false;
        outro.waitForReadyRead(200);
    }
    return false;
}

class DoisComputadoresApp : public ::testing::Test {
protected:
    void SetUp() override {
        p = LojaNoServidor(motor);
        app.Conectar(AppDeTeste::Parametros());
        AppDeTeste::RecriarTabelas(app);
        pedido = AppDeTeste::Pedido(app, AppDeTeste::Cliente(app, QString(), QStringLiteral("BALCAO"), 99),
                                    {"1:2:10.00", "2:1:2.50"});
        d.Conexao.Params = p;
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
    }
    QString NoBanco(const QString& sql) { return Valor(p, sql); }
    TServidorFirebird motor;
    TParametrosConexao p;
    TConexaoMySQL app;
    TDados d;
    int pedido = 0;
};
}  // namespace

// Pushes the customers, telling when its customers' step starts.
FILHO_DE_TESTE(OutroComputadorSincronizaClientes) {
    TDados d;
    ConectarOutroComputador(d);
    TConexaoMySQL app;
    TParamsMySQL p = AppDeTeste::Parametros();
    p.porta = qEnvironmentVariableIntValue("ARERAV_APP_PORTA");
    app.Conectar(p);
    TEscolhaSincronizacao escolha;
    escolha.Clientes = true;
    Sincronizar(d, app, escolha, {[](TEtapaApp) { ImprimirResultado(QStringLiteral("CLIENTES")); }, {}});
    ImprimirResultado(QStringLiteral("SINCRONIZOU"));
    return 0;
}

// Dies right after its quote was committed, before the app hears of it.
FILHO_DE_TESTE(ComputadorMortoBaixandoPedido) {
    BaixarNoOutroComputador({{}, [](int, int orcamento) {
                                 ImprimirResultado(QStringLiteral("GRAVADO %1").arg(orcamento));
                                 QThread::sleep(120);
                             }});
    return 0;
}

TEST_F(DoisComputadoresApp, PuxadaMortaDepoisDoCommitNaoDobraOOrcamento) {
    QProcess outro;
    Iniciar(outro, QStringLiteral("ComputadorMortoBaixandoPedido"), p);
    QString saida;
    ASSERT_TRUE(EsperarSaida(outro, QStringLiteral("GRAVADO"), saida)) << saida.toStdString();
    outro.kill();
    outro.waitForFinished(10000);
    EXPECT_EQ(NoBanco(QStringLiteral("select count(*) from ORCAMENTO where CODIGO_WEB = %1").arg(pedido)), "1");
    EXPECT_EQ(AppDeTeste::Um(app, QStringLiteral("select situacao from orcamento where codigo = ?"), {pedido}), "A");

    TResultadoBaixa r;
    BaixarPedidos(d, app, r);
    EXPECT_EQ(r.Pedidos, 1);
    EXPECT_EQ(NoBanco(QStringLiteral("select count(*) from ORCAMENTO where CODIGO_WEB = %1").arg(pedido)), "1");
    EXPECT_EQ(NoBanco(QStringLiteral("select count(*) from ORCAMENTO_ITEM I join ORCAMENTO O on O.CODIGO = I.FK_ORCAMENTO "
                                     "where O.CODIGO_WEB = %1").arg(pedido)),
              "2");
    EXPECT_EQ(AppDeTeste::Um(app, QStringLiteral("select situacao from orcamento where codigo = ?"), {pedido}), "B");
    EXPECT_TRUE(saida.contains(QStringLiteral("GRAVADO ") +
                               NoBanco(QStringLiteral("select CODIGO from ORCAMENTO where CODIGO_WEB = %1").arg(pedido))));
}

// Holds the order it claimed for a while before writing its quote.
FILHO_DE_TESTE(OutroComputadorBaixaDevagar) {
    const TResultadoBaixa r = BaixarNoOutroComputador({[](int) {
        ImprimirResultado(QStringLiteral("TOMADO"));
        QThread::sleep(3);
    }, {}});
    ImprimirResultado(QStringLiteral("BAIXADOS %1").arg(r.Pedidos));
    return 0;
}

TEST_F(DoisComputadoresApp, DuasPuxadasDoMesmoPedidoSoUmaGrava) {
    QProcess outro;
    Iniciar(outro, QStringLiteral("OutroComputadorBaixaDevagar"), p);
    QString saida;
    ASSERT_TRUE(EsperarSaida(outro, QStringLiteral("TOMADO"), saida)) << saida.toStdString();
    // This computer's pull waits for the other's claim, then finds the order pulled.
    TResultadoBaixa r;
    BaixarPedidos(d, app, r);
    ASSERT_TRUE(EsperarSaida(outro, QStringLiteral("BAIXADOS"), saida)) << saida.toStdString();
    outro.waitForFinished(30000);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO BAIXADOS 1"))) << saida.toStdString();
    EXPECT_EQ(r.Pedidos, 0);
    EXPECT_EQ(NoBanco(QStringLiteral("select count(*) from ORCAMENTO where CODIGO_WEB = %1").arg(pedido)), "1");
    EXPECT_EQ(NoBanco(QStringLiteral("select count(*) from ORCAMENTO_ITEM")), "2");
    EXPECT_EQ(AppDeTeste::Um(app, QStringLiteral("select situacao from orcamento where codigo = ?"), {pedido}), "B");
}

// Two computers pushing the same new customer at once: the app gets it once.
TEST_F(DoisComputadoresApp, DuasSincronizacoesAoMesmoTempoNaoDobramOCliente) {
    ExecutarNoServidor(p, SqlPessoa(70, QStringLiteral("CLIENTE NOVO")));
    ExecutarNoServidor(p, QStringLiteral("update PESSOA set CNPJ = '123.456.789-09' where CODIGO = 70"));
    // Each insert of a customer in the app takes 3 s, so the pushes really overlap.
    app.Executar(QStringLiteral("create trigger espera_pessoa before insert on pessoa for each row set @espera = sleep(3)"));
    QProcess outro;
    Iniciar(outro, QStringLiteral("OutroComputadorSincronizaClientes"), p);
    QString saida;
    ASSERT_TRUE(EsperarSaida(outro, QStringLiteral("CLIENTES"), saida)) << saida.toStdString();
    TEscolhaSincronizacao escolha;
    escolha.Clientes = true;
    Sincronizar(d, app, escolha);
    ASSERT_TRUE(EsperarSaida(outro, QStringLiteral("SINCRONIZOU"), saida)) << saida.toStdString();
    outro.waitForFinished(30000);
    EXPECT_EQ(AppDeTeste::Um(app, QStringLiteral("select count(*) from pessoa where cnpj = ?"), {QStringLiteral("12345678909")}), "1");
    EXPECT_EQ(AppDeTeste::Um(app, QStringLiteral("select codigolocal from pessoa where cnpj = ?"), {QStringLiteral("12345678909")}), "70");
}
