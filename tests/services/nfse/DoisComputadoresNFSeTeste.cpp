// The NFS-e billing of one order on a real Firebird server on loopback, with
// the national issuer and with an ISSNet city's web service: two computers
// billing it at once put each line on one live note, and a billing killed
// while the answer is on its way leaves a pending record whose note is then
// found (by its DPS, or by its RPS at the city), never sent again. Two
// computers cancelling one note, and a cancellation killed before it was
// recorded, leave one cancellation at the city and one on the record.
#include "services/nfse/ConsoleNFSe.h"
#include "services/nfse/LojaNFSeNacional.h"
#include "sim/nfse/NFSeISSNetSimulada.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <csignal>
#include <functional>
#include <thread>

namespace {
// Set in the child's environment when the provider is an ISSNet city's web service.
const char* const kFilhoNoISSNet = "ARERAV_NFSE_ISSNET";

void ConectarComoFilho(TDados& d) {
    ConectarOutroComputador(d);
    const QString base = qEnvironmentVariable("ARERAV_NFSE_BASE"), ca = qEnvironmentVariable("ARERAV_NFSE_CA");
    if (qEnvironmentVariableIsSet(kFilhoNoISSNet))
        TDmNFSe::DefinirISSNetLocal(base, ca);
    else
        TDmNFSe::DefinirNacionalLocal(base, ca);
    TDmNFSe::DefinirPastaCertificados(qEnvironmentVariable("ARERAV_NFSE_CERTIFICADOS"));
}

QString Resumo(const TResultadoNFSeOS& r) { return QStringLiteral("%1|%2").arg(r.Emitidas).arg(r.ComErro); }

// What the child printed after "RESULTADO ", once it ended.
QString ResultadoDoFilho(QProcess& outro) {
    const QString saida = SaidaDoOutroComputador(outro);
    const qsizetype inicio = saida.indexOf(QStringLiteral("RESULTADO "));
    return inicio < 0 ? QStringLiteral("(sem resultado) ") + saida : saida.mid(inicio + 10).trimmed();
}

// The shop on the server (the company, its customer and order 100 with two
// 7.02 lines), this computer's certificates and its connection.
class LojaNFSeNoServidor : public ::testing::Test {
protected:
    void SetUp() override {
        motor.Iniciar();
        p = CopiaMigradaNoServidor(motor);
        Executar(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF, CRT) values (1, 'OFICINA', 'OFICINA', 'PA', '3')"));
        Executar(SqlPessoa(50, QStringLiteral("MARIA")));
        Executar(QStringLiteral("update PESSOA set CNPJ = '529.982.247-25' where CODIGO = 50"));
        for (const QString& s : LojaNFSe::Cadastro()) Executar(s);
        Executar(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values (100, 1, 1, 'F', "
                                "50, 'MARIA')"));
        for (int linha : {1, 2})
            Executar(QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, QTD, PRECO, TOTAL, DISCRIMINACAO, "
                                    "COD_SERVICO_LC116, ALIQ_ISS) values (%1, 100, 'S', 1, 100, 100, 'ITEM %1', '7.02', 5)")
                         .arg(linha));
        LojaNFSe::GravarCertificado(certificados.path());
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
        TDmNFSe::DefinirISSNetLocal({}, {});
        TDmNFSe::DefinirPastaCertificados({});
    }
    void Executar(const QString& sql) { ExecutarNoServidor(p, sql); }
    void IniciarOutro(QProcess& outro, const QString& rotina, const QString& base, const QString& ca, bool issnet) {
        QList<QPair<QString, QString>> ambiente{{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                                                {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))},
                                                {QStringLiteral("ARERAV_NFSE_BASE"), base},
                                                {QStringLiteral("ARERAV_NFSE_CA"), ca},
                                                {QStringLiteral("ARERAV_NFSE_CERTIFICADOS"), certificados.path()}};
        if (issnet) ambiente.append({QString::fromLatin1(kFilhoNoISSNet), QStringLiteral("1")});
        IniciarFilho(outro, rotina, ambiente);
        ASSERT_TRUE(outro.waitForStarted(30000));
    }
    // Both computers bill order 100 at once: both read the billable lines
    // while the order row is held, so both go on to write them; the row's
    // lock and the check under it let one through. The child's summary.
    QString FaturarAoMesmoTempo(TResultadoNFSeOS& oMeu, const QString& base, const QString& ca, bool issnet) {
        TConexao trava;
        trava.Params = p;
        trava.Conectar();
        TTransacao tr(trava);
        tr.Iniciar();
        TConsulta(trava, QStringLiteral("select CODIGO from OS_MASTER where CODIGO = 100 with lock"), &tr).Abrir();
        QProcess outro;
        IniciarOutro(outro, QStringLiteral("OutroComputadorFaturaNFSe"), base, ca, issnet);
        std::thread soltar([&] {
            std::this_thread::sleep_for(std::chrono::seconds(4));
            tr.Rollback();
        });
        oMeu = TOSController::FaturarServicosOS(d, 100);
        soltar.join();
        return ResultadoDoFilho(outro);
    }
    // Each line of the order on one live record, and every record's RPS its own.
    void UmaNotaSoPorLinha() {
        EXPECT_EQ(Valor(p, QStringLiteral("select list(N, ',') from (select count(*) N from NFSE_DETALHE D join NFSE_MASTER M on "
                                          "M.CODIGO = D.FK_NFSE where M.SITUACAO in ('1', '2') group by D.FK_OS_DETALHE)")),
                  "1,1");
        EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || count(distinct NUMERO_RPS) from NFSE_MASTER")), "1|1");
    }

    // Takes the order history's next keys in a transaction left open: an
    // event written meanwhile waits on its key until they are let go.
    void PrenderEventos() {
        trava.Params = p;
        trava.Conectar();
        travaEventos = std::make_unique<TTransacao>(trava);
        travaEventos->Iniciar();
        TConsulta(trava,
                  QStringLiteral("execute block as declare k bigint; declare i integer = 1; begin k = maxvalue(gen_id(GEN_OS_EVENTO_ID, 0), "
                                 "coalesce((select max(CODIGO) from OS_EVENTO), 0)); while (i <= 20) do begin insert into OS_EVENTO "
                                 "(CODIGO, FK_OS, DATA_HORA, TIPO, DESCRICAO) values (:k + :i, 100, current_timestamp, 'TRAVA', 'trava'); "
                                 "i = i + 1; end end"),
                  travaEventos.get())
            .Executar();
    }
    void SoltarEventos() {
        travaEventos->Rollback();
        travaEventos.reset();
        trava.Desconectar();
    }
    // Another connection is waiting to write an order's event.
    bool EventoEsperando() {
        return Valor(p, QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> "
                                       "current_connection and MON$SQL_TEXT containing 'INSERT INTO OS_EVENTO'")) != "0";
    }
    QString EventosDaOS(const char* comeco) {
        return Valor(p, QStringLiteral("select count(*) from OS_EVENTO where FK_OS = 100 and DESCRICAO starting with '%1'")
                            .arg(QLatin1String(comeco)));
    }

    TServidorFirebird motor;
    TParametrosConexao p;
    QTemporaryDir certificados;
    TDados d;
    TConexao trava;
    std::unique_ptr<TTransacao> travaEventos;
};

class NFSeNoServidor : public LojaNFSeNoServidor {
protected:
    void SetUp() override {
        LojaNFSeNoServidor::SetUp();
        sim = std::make_unique<TNFSeNacionalSimulada>();
        ASSERT_TRUE(TDmNFSe::DefinirNacionalLocal(sim->Base(), sim->ArquivoCA()));
    }
    void IniciarOutro(QProcess& outro, const QString& rotina) {
        LojaNFSeNoServidor::IniciarOutro(outro, rotina, sim->Base(), sim->ArquivoCA(), false);
    }
    // The other computer bills order 100 and is killed once the national
    // environment made the note, before its answer arrived.
    void FaturamentoMortoNoEnvio() {
        sim->AtrasarProxima(6000);
        QProcess outro;
        IniciarOutro(outro, QStringLiteral("FaturamentoNFSeInterrompido"));
        for (int i = 0; i < 300 && sim->Notas().isEmpty() && outro.state() == QProcess::Running; ++i) QThread::msleep(100);
        ASSERT_EQ(sim->Notas().size(), 1) << "pedidos " << sim->Pedidos().size() << " | "
                                          << QString::fromUtf8(outro.readAllStandardOutput()).toStdString();
        ::kill(static_cast<pid_t>(outro.processId()), SIGKILL);
        outro.waitForFinished(10000);
    }
    std::unique_ptr<TNFSeNacionalSimulada> sim;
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
    TResultadoNFSeOS meu;
    const QString dele = FaturarAoMesmoTempo(meu, sim->Base(), sim->ArquivoCA(), false);
    QSet<QString> resultados{Resumo(meu), dele};
    EXPECT_EQ(resultados, (QSet<QString>{QStringLiteral("1|0"), QStringLiteral("0|0")})) << meu.Mensagem.toStdString();
    UmaNotaSoPorLinha();
    EXPECT_EQ(sim->Notas().size(), 1);
}

FILHO_DE_TESTE(FaturamentoNFSeInterrompido) {
    TDados d;
    ConectarComoFilho(d);
    TOSController::FaturarServicosOS(d, 100);
    return 0;
}

TEST_F(NFSeNoServidor, FaturamentoMortoNoEnvioRecuperaANotaPelaDPS) {
    ASSERT_NO_FATAL_FAILURE(FaturamentoMortoNoEnvio());
    // Written before sending, with the environment it went to: the lines are held.
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO || '|' || AMBIENTE from NFSE_MASTER")), "1|0");
    EXPECT_EQ(TOSController::FaturarServicosOS(d, 100).Mensagem.toStdString(), "Nenhum servico pendente de NFS-e nesta OS.");
    TDmNFSe& nfse = DmNFSe(d);
    QString msg, numero;
    ASSERT_TRUE(nfse.ConfigurarEmpresa(msg)) << msg.toStdString();
    const int registro = Valor(p, QStringLiteral("select CODIGO from NFSE_MASTER")).toInt();
    // The record's dates are taken from the note found, not kept from the write before sending.
    Executar(QStringLiteral("update NFSE_MASTER set DATA_EMISSAO = '2020-01-01', HORA_EMISSAO = null, COMPETENCIA = null"));
    EXPECT_EQ(nfse.RecuperarNotaPelaDPS(registro, numero, msg), TRecuperacaoDPS::rdpsRecuperada) << msg.toStdString();
    EXPECT_EQ(numero, QStringLiteral("1"));
    EXPECT_EQ(Valor(p, QStringLiteral("select SITUACAO || '|' || NUMERO_NFSE || '|' || char_length(CHAVE_NACIONAL) from "
                                      "NFSE_MASTER")),
              "2|1|50");
    const QString dps = sim->Notas().value(0).dps;
    const QRegularExpressionMatch emitida = QRegularExpression(QStringLiteral("<dhEmi>(\\d{4}-\\d\\d-\\d\\d)T(\\d\\d:\\d\\d:\\d\\d)")).match(dps);
    const QRegularExpressionMatch competencia = QRegularExpression(QStringLiteral("<dCompet>([^<]+)</dCompet>")).match(dps);
    ASSERT_TRUE(emitida.hasMatch() && competencia.hasMatch()) << dps.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select DATA_EMISSAO || '|' || substring(cast(HORA_EMISSAO as varchar(13)) from 1 for 8) || '|' || "
                                      "COMPETENCIA from NFSE_MASTER")),
              emitida.captured(1) + QLatin1Char('|') + emitida.captured(2) + QLatin1Char('|') + competencia.captured(1));
    EXPECT_EQ(sim->Notas().size(), 1);
    EXPECT_EQ(sim->Recebidas().size(), 1);
}

FILHO_DE_TESTE(OutroComputadorRecuperaPelaDPS) {
    TDados d;
    ConectarComoFilho(d);
    TDmNFSe& nfse = DmNFSe(d);
    QString msg, numero;
    if (nfse.ConfigurarEmpresa(msg)) {
        TConsulta q(d.Conexao, QStringLiteral("select max(CODIGO) from NFSE_MASTER"));
        q.Abrir();
        const int registro = q.Campo(0).ComoInteiro();
        q.Fechar();
        nfse.RecuperarNotaPelaDPS(registro, numero, msg);
    }
    DescartarDmNFSe();
    ImprimirResultado(msg);
    return 0;
}

// A recovery killed after it updated the record but before the order's event
// was written leaves neither: the record is still pending, and the next
// recovery writes both.
TEST_F(NFSeNoServidor, RecuperacaoPelaDPSMortaAntesDoEventoNaoGravaNadaPelaMetade) {
    ASSERT_NO_FATAL_FAILURE(FaturamentoMortoNoEnvio());
    PrenderEventos();
    QProcess outro;
    IniciarOutro(outro, QStringLiteral("OutroComputadorRecuperaPelaDPS"));
    for (int i = 0; i < 600 && !EventoEsperando() && outro.state() == QProcess::Running; ++i) QThread::msleep(50);
    ASSERT_TRUE(EventoEsperando()) << SaidaDoOutroComputador(outro).toStdString();
    ::kill(static_cast<pid_t>(outro.processId()), SIGKILL);
    outro.waitForFinished(10000);
    SoltarEventos();
    EXPECT_EQ(Valor(p, QStringLiteral("select trim(SITUACAO) || '|' || coalesce(NUMERO_NFSE, '') || '|' || coalesce(CHAVE_NACIONAL, '') "
                                      "from NFSE_MASTER")),
              "1||");
    EXPECT_EQ(EventosDaOS("NFS-e 1 autorizada"), "0");
    QString msg, numero;
    ASSERT_TRUE(DmNFSe(d).ConfigurarEmpresa(msg)) << msg.toStdString();
    EXPECT_EQ(DmNFSe(d).RecuperarNotaPelaDPS(Valor(p, QStringLiteral("select CODIGO from NFSE_MASTER")).toInt(), numero, msg),
              TRecuperacaoDPS::rdpsRecuperada)
        << msg.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select trim(SITUACAO) || '|' || NUMERO_NFSE from NFSE_MASTER")), "2|1");
    EXPECT_EQ(EventosDaOS("NFS-e 1 autorizada - achada pela DPS"), "1");
    EXPECT_EQ(sim->Notas().size(), 1);
}

namespace {
// The same shop moved to Goiânia, a city of the ISSNet web service (the ABRASF layout).
class ISSNetNoServidor : public LojaNFSeNoServidor {
protected:
    void SetUp() override {
        LojaNFSeNoServidor::SetUp();
        Executar(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (5208707, 'GOIANIA', 52, 'GO') "
                                "matching (CODIGO)"));
        Executar(QStringLiteral("update EMPRESA set CIDADE = 'GOIANIA', UF = 'GO', NFSE_PROVEDOR = null where CODIGO = 1"));
        sim = std::make_unique<TNFSeISSNetSimulada>(LojaNFSe::Cnpj, QStringLiteral("123456"));
        ASSERT_TRUE(TDmNFSe::DefinirISSNetLocal(sim->Base(), sim->ArquivoCA()));
    }
    void IniciarOutro(QProcess& outro, const QString& rotina) {
        LojaNFSeNoServidor::IniciarOutro(outro, rotina, sim->Base(), sim->ArquivoCA(), true);
    }
    // The requests of an operation that reached the city.
    int PedidosDe(const char* operacao) const {
        int n = 0;
        for (const auto& pedido : sim->Pedidos())
            if (pedido.corpo.contains(operacao)) ++n;
        return n;
    }
    // "SITUACAO|NUMERO_NFSE" of every record.
    QString Registros() {
        return Valor(p, QStringLiteral("select list(trim(SITUACAO) || '|' || coalesce(trim(NUMERO_NFSE), ''), ',') from NFSE_MASTER"));
    }
    int Registro() { return Valor(p, QStringLiteral("select max(CODIGO) from NFSE_MASTER")).toInt(); }
    // Kills the child once the city did what it asked: its answer is held back, so nothing of it was recorded.
    void MatarQuandoAPrefeituraAtendeu(QProcess& outro, const std::function<bool()>& atendeu) {
        for (int i = 0; i < 300 && !atendeu() && outro.state() == QProcess::Running; ++i) QThread::msleep(100);
        ASSERT_TRUE(atendeu()) << "pedidos " << sim->Pedidos().size() << " | "
                               << QString::fromUtf8(outro.readAllStandardOutput()).toStdString();
        ::kill(static_cast<pid_t>(outro.processId()), SIGKILL);
        outro.waitForFinished(10000);
    }
    bool Cancelada() const { return sim->Notas().value(0).cancelada; }
    std::unique_ptr<TNFSeISSNetSimulada> sim;
};

const QString kMotivo = QStringLiteral("servico faturado em duplicidade");

// What the console's F4 does with the order's note: the cancellation at the
// city, then the record marked. "cancelado", or the step that stopped and why.
QString CancelarComoOConsole(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select max(CODIGO) from NFSE_MASTER"));
    q.Abrir();
    const int codigo = q.Campo(0).ComoInteiro();
    q.Fechar();
    const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
    TDmNFSe& nfse = DmNFSe(d);
    QString msg;
    if (!nfse.CancelarNota(r.numero, r.codigoVerificacao, r.serie, r.rps, r.valor, r.emissao, nfse.GarantirChaveNacional(codigo), kMotivo, msg))
        return QStringLiteral("recusado|") + msg;
    if (!nfse.MarcarCancelada(codigo, kMotivo, msg)) return QStringLiteral("nao marcado|") + msg;
    return QStringLiteral("cancelado");
}
}  // namespace

FILHO_DE_TESTE(OutroComputadorCancelaNFSe) {
    TDados d;
    ConectarComoFilho(d);
    const QString r = CancelarComoOConsole(d);
    DescartarDmNFSe();
    ImprimirResultado(r);
    return 0;
}

TEST_F(ISSNetNoServidor, DoisComputadoresFaturamAMesmaOSUmaNotaNaPrefeitura) {
    TResultadoNFSeOS meu;
    const QString dele = FaturarAoMesmoTempo(meu, sim->Base(), sim->ArquivoCA(), true);
    QSet<QString> resultados{Resumo(meu), dele};
    EXPECT_EQ(resultados, (QSet<QString>{QStringLiteral("1|0"), QStringLiteral("0|0")})) << meu.Mensagem.toStdString();
    UmaNotaSoPorLinha();
    EXPECT_EQ(Registros(), "2|31");
    EXPECT_EQ(sim->Notas().size(), 1);
    EXPECT_EQ(PedidosDe("RecepcionarLoteRpsSincrono"), 1);
}

// The batch reached the city and its note was made, but the billing died
// before the answer came: the record written before sending holds the lines,
// and the console's consult finds the note by the RPS instead of sending again.
TEST_F(ISSNetNoServidor, FaturamentoMortoNaRespostaFicaPendenteEAConsultaTrazANota) {
    sim->AtrasarProxima(8000);
    QProcess outro;
    IniciarOutro(outro, QStringLiteral("FaturamentoNFSeInterrompido"));
    MatarQuandoAPrefeituraAtendeu(outro, [&] { return !sim->Notas().isEmpty(); });
    EXPECT_EQ(Registros(), "1|");
    EXPECT_EQ(TOSController::FaturarServicosOS(d, 100).Mensagem.toStdString(), "Nenhum servico pendente de NFS-e nesta OS.");
    QString msg;
    ASSERT_TRUE(DmNFSe(d).HidratarNotaOficial(Registro(), msg)) << msg.toStdString();
    EXPECT_EQ(msg, QStringLiteral("NFS-e 31 localizada pelo RPS %1.").arg(sim->Notas().value(0).rps));
    EXPECT_EQ(Registros(), "2|31");
    UmaNotaSoPorLinha();
    EXPECT_EQ(sim->Notas().size(), 1);
    EXPECT_EQ(PedidosDe("RecepcionarLoteRpsSincrono"), 1);
}

// The other computer's cancellation is at the city, its answer still on the
// way, when this one cancels the same note: the city refuses the second, and
// the record and the order get one cancellation.
TEST_F(ISSNetNoServidor, DoisComputadoresCancelamANotaUmaVez) {
    ASSERT_EQ(TOSController::FaturarServicosOS(d, 100).Emitidas, 1);
    sim->AtrasarProxima(5000);
    QProcess outro;
    IniciarOutro(outro, QStringLiteral("OutroComputadorCancelaNFSe"));
    for (int i = 0; i < 300 && !Cancelada() && outro.state() == QProcess::Running; ++i) QThread::msleep(100);
    ASSERT_TRUE(Cancelada());
    const QString meu = CancelarComoOConsole(d);
    EXPECT_TRUE(meu.startsWith(QStringLiteral("recusado|E79 - "))) << meu.toStdString();
    EXPECT_EQ(ResultadoDoFilho(outro), "cancelado");
    EXPECT_EQ(Registros(), "3|31");
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from OS_EVENTO where FK_OS = 100 and DESCRICAO starting with 'NFS-e 31 CANCELADA'")),
              "1");
    EXPECT_EQ(PedidosDe("CancelarNfse"), 2);
}

// A cancellation killed after the city accepted it leaves the record
// authorised; the console's consult brings the cancellation from the city.
TEST_F(ISSNetNoServidor, CancelamentoMortoAntesDeGravarAConsultaTrazACancelada) {
    ASSERT_EQ(TOSController::FaturarServicosOS(d, 100).Emitidas, 1);
    sim->AtrasarProxima(8000);
    QProcess outro;
    IniciarOutro(outro, QStringLiteral("OutroComputadorCancelaNFSe"));
    MatarQuandoAPrefeituraAtendeu(outro, [&] { return Cancelada(); });
    EXPECT_EQ(Registros(), "2|31");
    EXPECT_EQ(EventosDaOS("NFS-e 31 CANCELADA"), "0");
    QString msg;
    // The order's event cannot be written: the record is not marked either.
    PrenderEventos();
    EXPECT_ANY_THROW(DmNFSe(d).HidratarNotaOficial(Registro(), msg));
    SoltarEventos();
    EXPECT_EQ(Registros(), "2|31");
    ASSERT_TRUE(DmNFSe(d).HidratarNotaOficial(Registro(), msg)) << msg.toStdString();
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Situação na prefeitura: CANCELADA"))) << msg.toStdString();
    EXPECT_EQ(Registros(), "3|31");
    EXPECT_EQ(EventosDaOS("NFS-e 31 CANCELADA"), "1");
    // Consulted again, the note already cancelled here gets no second event.
    ASSERT_TRUE(DmNFSe(d).HidratarNotaOficial(Registro(), msg)) << msg.toStdString();
    EXPECT_EQ(EventosDaOS("NFS-e 31 CANCELADA"), "1");
    EXPECT_EQ(PedidosDe("CancelarNfse"), 1);
}
