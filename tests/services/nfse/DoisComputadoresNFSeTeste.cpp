// The NFS-e billing of one order on a real Firebird server on loopback: two
// computers billing it at once put each line on one live note, and a billing
// killed while the issuer's answer is on its way leaves a pending record
// whose note is then found by its DPS, never sent again.
#include "services/nfse/LojaNFSeNacional.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <QSet>
#include <QThread>
#include <csignal>
#include <thread>

namespace {
QList<QPair<QString, QString>> AmbienteDoFilho(const TParametrosConexao& p, const TNFSeNacionalSimulada& sim,
                                               const QString& certificados) {
    return {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
            {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))},
            {QStringLiteral("ARERAV_NFSE_BASE"), sim.Base()},
            {QStringLiteral("ARERAV_NFSE_CA"), sim.ArquivoCA()},
            {QStringLiteral("ARERAV_NFSE_CERTIFICADOS"), certificados}};
}

// The shop on the server: the company, its customer and order 100 with two 7.02 lines.
TParametrosConexao LojaNoServidor(TServidorFirebird& motor) {
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    ExecutarNoServidor(p, QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF, CRT) values (1, 'OFICINA', 'OFICINA', "
                                         "'PA', '3')"));
    ExecutarNoServidor(p, SqlPessoa(50, QStringLiteral("MARIA")));
    ExecutarNoServidor(p, QStringLiteral("update PESSOA set CNPJ = '529.982.247-25' where CODIGO = 50"));
    for (const QString& s : LojaNFSe::Cadastro()) ExecutarNoServidor(p, s);
    ExecutarNoServidor(p, QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values "
                                         "(100, 1, 1, 'F', 50, 'MARIA')"));
    for (int linha : {1, 2})
        ExecutarNoServidor(p, QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, QTD, PRECO, TOTAL, DISCRIMINACAO, "
                                             "COD_SERVICO_LC116, ALIQ_ISS) values (%1, 100, 'S', 1, 100, 100, 'ITEM %1', '7.02', 5)")
                                  .arg(linha));
    return p;
}

void ConectarComoFilho(TDados& d) {
    ConectarOutroComputador(d);
    TDmNFSe::DefinirNacionalLocal(qEnvironmentVariable("ARERAV_NFSE_BASE"), qEnvironmentVariable("ARERAV_NFSE_CA"));
    TDmNFSe::DefinirPastaCertificados(qEnvironmentVariable("ARERAV_NFSE_CERTIFICADOS"));
}

QString Resumo(const TResultadoNFSeOS& r) { return QStringLiteral("%1|%2").arg(r.Emitidas).arg(r.ComErro); }

class NFSeNoServidor : public ::testing::Test {
protected:
    void SetUp() override {
        motor.Iniciar();
        p = LojaNoServidor(motor);
        LojaNFSe::GravarCertificado(certificados.path());
        sim = std::make_unique<TNFSeNacionalSimulada>();
        ASSERT_TRUE(TDmNFSe::DefinirNacionalLocal(sim->Base(), sim->ArquivoCA()));
        TDmNFSe::DefinirPastaCertificados(certificados.path());
        DescartarDmNFSe();
        d.Conexao.Params = p;
        d.Conexao.Conectar();
        d.idEmpresa = 1;
        d.idUsuario = 1;
    }
    void TearDown() override {
        DescartarDmNFSe();
        TDmNFSe::DefinirNacionalLocal({}, {});
        TDmNFSe::DefinirPastaCertificados({});
    }
    TServidorFirebird motor;
    TParametrosConexao p;
    QTemporaryDir certificados;
    std::unique_ptr<TNFSeNacionalSimulada> sim;
    TDados d;
};
}  // namespace

FILHO_DE_TESTE(OutroComputadorFaturaNFSe) {
    TDados d;
    ConectarComoFilho(d);
    const TResultadoNFSeOS r = TOSController::FaturarServicosOS(d, 100);
    DescartarDmNFSe();
    ImprimirResultado(Resumo(r));
    return 0;
}

TEST_F(NFSeNoServidor, DoisComputadoresFaturamAMesmaOSUmaVez) {
    // Both computers read the billable lines while the order row is held, so
    // both go on to write them; the row's lock and the check under it let one through.
    TConexao trava;
    trava.Params = p;
    trava.Conectar();
    TTransacao tr(trava);
    tr.Iniciar();
    TConsulta(trava, QStringLiteral("select CODIGO from OS_MASTER where CODIGO = 100 with lock"), &tr).Abrir();
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("OutroComputadorFaturaNFSe"), AmbienteDoFilho(p, *sim, certificados.path()));
    ASSERT_TRUE(outro.waitForStarted(30000));
    std::thread soltar([&] {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        tr.Rollback();
    });
    const TResultadoNFSeOS meu = TOSController::FaturarServicosOS(d, 100);
    soltar.join();
    const QString saida = SaidaDoOutroComputador(outro);
    const qsizetype inicio = saida.indexOf(QStringLiteral("RESULTADO "));
    ASSERT_GE(inicio, 0) << saida.toStdString();
    const QString dele = saida.mid(inicio + 10).trimmed();
    QSet<QString> resultados{Resumo(meu), dele};
    EXPECT_EQ(resultados, (QSet<QString>{QStringLiteral("1|0"), QStringLiteral("0|0")})) << meu.Mensagem.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select list(N, ',') from (select count(*) N from NFSE_DETALHE D join NFSE_MASTER M on "
                                      "M.CODIGO = D.FK_NFSE where M.SITUACAO in ('1', '2') group by D.FK_OS_DETALHE)")),
              "1,1");
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || count(distinct NUMERO_RPS) from NFSE_MASTER")), "1|1");
    EXPECT_EQ(sim->Notas().size(), 1);
}

FILHO_DE_TESTE(FaturamentoNFSeInterrompido) {
    TDados d;
    ConectarComoFilho(d);
    TOSController::FaturarServicosOS(d, 100);
    return 0;
}

TEST_F(NFSeNoServidor, FaturamentoMortoNoEnvioRecuperaANotaPelaDPS) {
    sim->AtrasarProxima(6000);
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("FaturamentoNFSeInterrompido"), AmbienteDoFilho(p, *sim, certificados.path()));
    ASSERT_TRUE(outro.waitForStarted(30000));
    for (int i = 0; i < 300 && sim->Notas().isEmpty() && outro.state() == QProcess::Running; ++i) QThread::msleep(100);
    ASSERT_EQ(sim->Notas().size(), 1) << "pedidos " << sim->Pedidos().size() << " | "
                                      << QString::fromUtf8(outro.readAllStandardOutput()).toStdString();
    ::kill(static_cast<pid_t>(outro.processId()), SIGKILL);
    outro.waitForFinished(10000);
    // Written before sending, with the environment it went to: the lines are held.
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO || '|' || AMBIENTE from NFSE_MASTER")), "1|0");
    EXPECT_EQ(TOSController::FaturarServicosOS(d, 100).Mensagem.toStdString(), "Nenhum servico pendente de NFS-e nesta OS.");
    TDmNFSe& nfse = DmNFSe(d);
    QString msg, numero;
    ASSERT_TRUE(nfse.ConfigurarEmpresa(msg)) << msg.toStdString();
    const int registro = Valor(p, QStringLiteral("select CODIGO from NFSE_MASTER")).toInt();
    EXPECT_EQ(nfse.RecuperarNotaPelaDPS(registro, numero, msg), TRecuperacaoDPS::rdpsRecuperada) << msg.toStdString();
    EXPECT_EQ(numero, QStringLiteral("1"));
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO || '|' || NUMERO_NFSE || '|' || char_length(CHAVE_NACIONAL) from "
                                      "NFSE_MASTER")),
              "2|1|50");
    EXPECT_EQ(sim->Notas().size(), 1);
    EXPECT_EQ(sim->Recebidas().size(), 1);
}
