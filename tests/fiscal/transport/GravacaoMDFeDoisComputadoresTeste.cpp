// Writes of an open or authorised manifest on a real server on loopback,
// and two companies refreshing their lists of manifests not closed at once,
// with a second computer: one key typed by two computers at once enters
// once; a program killed while its payment's components are being written
// leaves no payment behind, and one killed removing an insurer leaves it
// with its endorsements; one killed after the authority registered its
// payment event, before the answer is written down, leaves the event
// pending, and the next try sends that same event again instead of a new
// one the authority would refuse as a duplicate.
#include "fiscal/transport/DmMDFe.h"
#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "fiscal/transport/mdfe/NaoEncerradosMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Script.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/OutroComputador.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
QString ChaveDoManifesto() {
    const QString semDv = QStringLiteral("4326121122233300018158001000000001110000000");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}
QString ChaveNFe() {
    const QString semDv = QStringLiteral("4326121144477700016155001000001001100000001");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}

// The company, its MDF-e series and manifest 1 in `situacao` (authorised ones with their key and protocol).
void Preparar(const TParametrosConexao& p, const char* situacao) {
    ExecutarNoServidor(p, "update or insert into EMPRESA (CODIGO, CNPJ, RAZAO, UF) values (1, '11222333000181', 'TRANSPORTES TESTE LTDA', "
                          "'RS') matching (CODIGO)");
    ExecutarNoServidor(p, "update or insert into VENDAS_PARAMETROS (EMPRESA, MDFE_SERIE) values (1, 1) matching (EMPRESA)");
    ExecutarNoServidor(p, QStringLiteral("insert into MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, SITUACAO, FK_TRANSPORTADOR, UF_FIM, "
                                         "ID_MUNICIPIO, QTD_CTE, VALOR_CARGA, CHAVE, PROTOCOLO) values (1, 1, 1, 1, '%1', 5, 'RS', '0', 0, 0, "
                                         "'%2', '143260000000001')")
                              .arg(QLatin1String(situacao), ChaveDoManifesto()));
}

// A trigger of the test that keeps the statement writing `tabela` busy for a few seconds (while `condicao` holds),
// so the other computer is caught inside it.
void Retardar(const TParametrosConexao& p, const char* tabela, const char* quando, const char* condicao) {
    TConexao c;
    c.Params = p;
    c.Conectar();
    ExecutarScript(c, QStringLiteral("set term ^ ;\n"
                                     "create trigger TESTE_LENTO for %1 %2 as\n"
                                     "  declare variable t0 timestamp;\n"
                                     "begin\n"
                                     "  if (%3) then begin\n"
                                     "    t0 = cast('NOW' as timestamp);\n"
                                     "    while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 4000) do t0 = t0;\n"
                                     "  end\n"
                                     "end^\n"
                                     "set term ; ^\ncommit;\n")
                          .arg(QLatin1String(tabela), QLatin1String(quando), QLatin1String(condicao)));
    c.Desconectar();
}

// Waits until the other computer's statement containing `texto` is running.
bool EsperarDentro(const TParametrosConexao& p, QProcess& outro, const QString& texto) {
    const QString dentro = QStringLiteral("select count(*) from MON$STATEMENTS S join MON$ATTACHMENTS A on A.MON$ATTACHMENT_ID = "
                                          "S.MON$ATTACHMENT_ID where S.MON$STATE = 1 and A.MON$ATTACHMENT_ID <> current_connection "
                                          "and S.MON$SQL_TEXT containing '%1'").arg(texto);
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 60000 && outro.state() == QProcess::Running) {
        if (Valor(p, dentro) != QLatin1String("0")) return true;
        QThread::msleep(50);
    }
    return false;
}

// The other computer killed; the server undoes its open transaction once its statement ends.
void Matar(const TParametrosConexao& p, QProcess& outro) {
    ::kill(static_cast<pid_t>(outro.processId()), SIGKILL);
    outro.waitForFinished(10000);
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 30000 && Valor(p, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                                                "current_connection and MON$REMOTE_PROTOCOL is not null")) != "0")
        QThread::msleep(100);
    ExecutarNoServidor(p, QStringLiteral("drop trigger TESTE_LENTO"));
}

TConexao& Conectar(TConexao& c, const TParametrosConexao& p) {
    c.Params = p;
    c.Conectar();
    return c;
}

EditorMDFe::TPagamentoMDFe Pagamento() {
    EditorMDFe::TPagamentoMDFe p;
    p.Nome = QStringLiteral("JOAO DA SILVA");
    p.CpfCnpj = QStringLiteral("52998224725");
    p.ValorContrato = *Decimal::Ler(QStringLiteral("1500"));
    p.Componentes = {{3, *Decimal::Ler(QStringLiteral("1400")), QStringLiteral("FRETE")},
                     {4, *Decimal::Ler(QStringLiteral("100")), QStringLiteral("CARGA")}};
    return p;
}

TMDFePagtoEvento PagamentoDoEvento() {
    TMDFePagtoEvento p;
    p.xNome = "JOAO DA SILVA";
    p.CPFCNPJ = "529.982.247-25";
    p.vContrato = 1500;
    p.comp = {{3, 1400, "FRETE"}, {4, 100, "CARGA"}};
    p.codBanco = "001";
    p.codAgencia = "1234";
    return p;
}

// The simulated authority trusts the test CA of the parent's process: both computers sign with the parent's certificate.
TComponenteMDFe Componente(const QString& arquivoCAs, const QByteArray& pfx) {
    TComponenteMDFe c;
    c.tpAmb = 2;
    c.pastaEsquemas = NotasDeTeste::PastaEsquemas();
    c.arquivoCAs = arquivoCAs;
    c.limiteSegundos = 30;
    c.certificado = TCertificadoA1::DeBytes(pfx, "pfx");
    return c;
}

void IniciarOutro(QProcess& outro, const char* rotina, const TParametrosConexao& p, const QList<QPair<QString, QString>>& mais = {}) {
    QList<QPair<QString, QString>> variaveis = {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                                                {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}};
    variaveis += mais;
    IniciarFilho(outro, QString::fromLatin1(rotina), variaveis);
    ASSERT_TRUE(outro.waitForStarted(30000));
}

TParametrosConexao DoAmbiente() { return CopiaNoServidorDoAmbiente("ARERAV_OUTRO_BANCO", "ARERAV_OUTRO_PORTA"); }
}  // namespace

FILHO_DE_TESTE(OutroComputadorDigitaAMesmaChave) {
    TConexao c;
    try {
        EditorMDFe::AdicionarDocumento(Conectar(c, DoAmbiente()), 1, ChaveNFe(), 0, *Decimal::Ler("100"), *Decimal::Ler("10"));
        ImprimirResultado(QStringLiteral("GRAVOU"));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

// The other computer is inside its insert when this one types the same key: the second is told, one row is stored.
TEST(DocumentosMDFeDoisComputadores, AMesmaChaveDigitadaAoMesmoTempoEntraUmaVez) {
    TServidorFirebird servidor;
    servidor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    Preparar(p, "A");
    Retardar(p, "MDFE_DETALHE", "after insert", "1 = 1");
    QProcess outro;
    IniciarOutro(outro, "OutroComputadorDigitaAMesmaChave", p);
    ASSERT_TRUE(EsperarDentro(p, outro, QStringLiteral("insert into MDFE_DETALHE"))) << SaidaDoOutroComputador(outro).toStdString();
    TConexao c;
    QString erro;
    try {
        EditorMDFe::AdicionarDocumento(Conectar(c, p), 1, ChaveNFe(), 0, *Decimal::Ler("200"), *Decimal::Ler("20"));
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    EXPECT_EQ(erro, QStringLiteral("Esta chave já está no manifesto."));
    EXPECT_TRUE(SaidaDoOutroComputador(outro).contains(QStringLiteral("RESULTADO GRAVOU")));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || max(VALOR) from MDFE_DETALHE where FK_MDFE_MASTER = 1")), "1|100.00");
    EXPECT_EQ(Valor(p, QStringLiteral("select QTD_CTE || '|' || VALOR_CARGA from MDFE_MASTER where CODIGO = 1")), "1|100.00");
}

FILHO_DE_TESTE(OutroComputadorGravaOPagamento) {
    TConexao c;
    EditorMDFe::AdicionarPagamento(Conectar(c, DoAmbiente()), 1, Pagamento());
    ImprimirResultado(QStringLiteral("GRAVOU"));
    return 0;
}

// Killed between the payment and its second component: nothing of it stays, and typing it again stores it once.
TEST(PagamentoMDFeInterrompido, ProgramaMortoNosComponentesNaoDeixaPagamentoPelaMetade) {
    TServidorFirebird servidor;
    servidor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    Preparar(p, "A");
    Retardar(p, "MDFE_PAGTO_COMP", "before insert", "new.TP_COMP = 4");
    QProcess outro;
    IniciarOutro(outro, "OutroComputadorGravaOPagamento", p);
    ASSERT_TRUE(EsperarDentro(p, outro, QStringLiteral("MDFE_PAGTO_COMP"))) << SaidaDoOutroComputador(outro).toStdString();
    Matar(p, outro);
    const QString estado = QStringLiteral("select (select count(*) from MDFE_PAGTO) || '|' || (select count(*) from MDFE_PAGTO_COMP) from "
                                          "RDB$DATABASE");
    EXPECT_EQ(Valor(p, estado), "0|0");
    TConexao c;
    EditorMDFe::AdicionarPagamento(Conectar(c, p), 1, Pagamento());
    EXPECT_EQ(Valor(p, estado), "1|2");
}

FILHO_DE_TESTE(OutroComputadorEnviaOPagamento) {
    TConexao c;
    EnderecosMDFe::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_MDFE_SEFAZ"));
    QFile pfx(qEnvironmentVariable("ARERAV_MDFE_PFX"));
    if (!pfx.open(QIODevice::ReadOnly)) return 2;
    TDmMDFe dm(Conectar(c, DoAmbiente()), Componente(qEnvironmentVariable("ARERAV_MDFE_CA"), pfx.readAll()), 2);
    dm.EnviarPagtoOperacao(ChaveDoManifesto(), "11222333000181", PagamentoDoEvento(), ProximaSequenciaEventoMDFe(c, ChaveDoManifesto()));
    ImprimirResultado(QStringLiteral("REGISTRADO"));
    return 0;
}

// The authority registered the payment event; the program died writing its answer down. The event stays pending
// with its sequence; the next payment sends that same event (the authority says it has it) and the change that
// follows takes the next sequence: one event of each at the authority, one row of each here.
TEST(EventoMDFeInterrompido, ProgramaMortoAntesDeAnotarARespostaReenviaOMesmoEvento) {
    TServidorFirebird servidor;
    servidor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    Preparar(p, "T");
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    const QByteArray pfx = CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "TRANSPORTES TESTE LTDA", "pfx");
    const QString arquivoPfx = servidor.Pasta() + QStringLiteral("/mdfe-teste.pfx");
    CertificadosDeTeste::Gravar(arquivoPfx, pfx);
    Retardar(p, "MDFE_EVENTOS", "before insert or update", "new.CSTAT is not null");
    QProcess outro;
    IniciarOutro(outro, "OutroComputadorEnviaOPagamento", p,
                 {{QStringLiteral("ARERAV_MDFE_SEFAZ"), sim.Base()}, {QStringLiteral("ARERAV_MDFE_CA"), sim.ArquivoCA()},
                  {QStringLiteral("ARERAV_MDFE_PFX"), arquivoPfx}});
    ASSERT_TRUE(EsperarDentro(p, outro, QStringLiteral("UPDATE MDFE_EVENTOS"))) << SaidaDoOutroComputador(outro).toStdString();
    Matar(p, outro);
    const QString eventos = QStringLiteral("select list(TIPO_EVENTO || '|' || N_SEQ_EVENTO || '|' || coalesce(CSTAT, 0), ',') from "
                                           "(select * from MDFE_EVENTOS order by CODIGO)");
    EXPECT_EQ(Valor(p, eventos), "110116|1|0");
    EXPECT_EQ(sim.Requisicoes().count(QStringLiteral("eventoMDFe")), 1);

    EnderecosMDFe::DefinirBaseDeTeste(sim.Base());
    TConexao c;
    TDmMDFe dm(Conectar(c, p), Componente(sim.ArquivoCA(), pfx), 7);
    EXPECT_TRUE(dm.EnviarPagtoOperacao(ChaveDoManifesto(), "11222333000181", PagamentoDoEvento(),
                                       ProximaSequenciaEventoMDFe(c, ChaveDoManifesto())));
    EXPECT_EQ(Valor(p, eventos), "110116|1|631");
    EXPECT_TRUE(dm.EnviarAlteracaoPagto(ChaveDoManifesto(), "11222333000181", PagamentoDoEvento(),
                                        ProximaSequenciaEventoMDFe(c, ChaveDoManifesto())));
    EXPECT_EQ(Valor(p, eventos), "110116|1|631,110117|2|135");
    EXPECT_EQ(sim.Requisicoes().count(QStringLiteral("eventoMDFe")), 3);
    EnderecosMDFe::DefinirBaseDeTeste({});
}

FILHO_DE_TESTE(OutroComputadorRemoveASeguradora) {
    TConexao c;
    EditorMDFe::RemoverSeguradora(Conectar(c, DoAmbiente()), 1, qEnvironmentVariable("ARERAV_MDFE_SEGURADORA").toInt());
    ImprimirResultado(QStringLiteral("REMOVEU"));
    return 0;
}

// Killed after its endorsements were deleted and before the insurer: both stay, and removing it again takes both.
TEST(SeguradoraMDFeInterrompida, ProgramaMortoNaRemocaoDeixaASeguradoraComSuasAverbacoes) {
    TServidorFirebird servidor;
    servidor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    Preparar(p, "A");
    TConexao c;
    Conectar(c, p);
    const int seguradora = EditorMDFe::AdicionarSeguradora(c, 1, QStringLiteral("Emitente"), QStringLiteral("11222333000181"),
                                                           QStringLiteral("SEGURADORA NORTE"), QStringLiteral("APO1"));
    EditorMDFe::AdicionarAverbacao(c, 1, seguradora, QStringLiteral("AVB1"));
    EditorMDFe::AdicionarAverbacao(c, 1, seguradora, QStringLiteral("AVB2"));
    Retardar(p, "MDFE_SEGURADORA", "before delete", "1 = 1");
    QProcess outro;
    IniciarOutro(outro, "OutroComputadorRemoveASeguradora", p, {{QStringLiteral("ARERAV_MDFE_SEGURADORA"), QString::number(seguradora)}});
    ASSERT_TRUE(EsperarDentro(p, outro, QStringLiteral("delete from MDFE_SEGURADORA"))) << SaidaDoOutroComputador(outro).toStdString();
    Matar(p, outro);
    const QString estado = QStringLiteral("select (select count(*) from MDFE_SEGURADORA) || '|' || (select list(AVERBACAO, ',') from "
                                          "(select AVERBACAO from MDFE_AVERBACAO order by CODIGO)) from RDB$DATABASE");
    EXPECT_EQ(Valor(p, estado), "1|AVB1,AVB2");
    EditorMDFe::RemoverSeguradora(c, 1, seguradora);
    EXPECT_EQ(Valor(p, QStringLiteral("select (select count(*) from MDFE_SEGURADORA) || '|' || (select count(*) from MDFE_AVERBACAO) from "
                                      "RDB$DATABASE")),
              "0|0");
}

namespace {
// The not-closed manifest of each company, as the authority holds them (company 1 and company 2).
QString ChaveNaoEncerrada(const char* cnpj) {
    const QString semDv = QStringLiteral("432612") + QLatin1String(cnpj) + QStringLiteral("58001000000009110000009");
    return semDv + QString::number(ChaveAcesso::Digito(semDv));
}
const char* const kCnpjOutraEmpresa = "34028316000103";

// Ten queries of one company's list, one after another.
void ConsultarDezVezes(TConexao& c, const TComponenteMDFe& comp, int empresa) {
    for (int i = 0; i < 10; ++i) TNaoEncerradosMDFe(c, comp, empresa, 1).Pesquisar();
}
}  // namespace

FILHO_DE_TESTE(OutraEmpresaConsultaNaoEncerrados) {
    TConexao c;
    EnderecosMDFe::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_MDFE_SEFAZ"));
    QFile pfx(qEnvironmentVariable("ARERAV_MDFE_PFX"));
    if (!pfx.open(QIODevice::ReadOnly)) return 2;
    std::printf("PRONTO\n");
    std::fflush(stdout);
    ConsultarDezVezes(Conectar(c, DoAmbiente()), Componente(qEnvironmentVariable("ARERAV_MDFE_CA"), pfx.readAll()), 2);
    ImprimirResultado(QStringLiteral("CONSULTOU"));
    return 0;
}

// Two companies of one database refresh their lists at the same time, ten times each: each keeps its own manifest.
TEST(NaoEncerradosMDFeDuasEmpresas, ConsultasAoMesmoTempoGuardamCadaUmaSuaLista) {
    TServidorFirebird servidor;
    servidor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    Preparar(p, "A");
    ExecutarNoServidor(p, QStringLiteral("update or insert into EMPRESA (CODIGO, CNPJ, RAZAO, UF) values (2, '%1', 'OUTRA TRANSPORTADORA "
                                         "LTDA', 'RS') matching (CODIGO)").arg(QLatin1String(kCnpjOutraEmpresa)));
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    sim.AutorizarMDFe(ChaveNaoEncerrada("11222333000181"), QStringLiteral("143260000000091"));
    sim.AutorizarMDFe(ChaveNaoEncerrada(kCnpjOutraEmpresa), QStringLiteral("143260000000092"));
    const QByteArray pfx = CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "TRANSPORTES TESTE LTDA", "pfx");
    const QString arquivoPfx = servidor.Pasta() + QStringLiteral("/mdfe-teste.pfx");
    CertificadosDeTeste::Gravar(arquivoPfx, pfx);
    QProcess outro;
    IniciarOutro(outro, "OutraEmpresaConsultaNaoEncerrados", p,
                 {{QStringLiteral("ARERAV_MDFE_SEFAZ"), sim.Base()}, {QStringLiteral("ARERAV_MDFE_CA"), sim.ArquivoCA()},
                  {QStringLiteral("ARERAV_MDFE_PFX"), arquivoPfx}});
    ASSERT_TRUE(outro.waitForReadyRead(60000));
    EnderecosMDFe::DefinirBaseDeTeste(sim.Base());
    TConexao c;
    ConsultarDezVezes(Conectar(c, p), Componente(sim.ArquivoCA(), pfx), 1);
    EXPECT_TRUE(SaidaDoOutroComputador(outro).contains(QStringLiteral("RESULTADO CONSULTOU")));
    EnderecosMDFe::DefinirBaseDeTeste({});
    EXPECT_EQ(Valor(p, QStringLiteral("select list(FK_EMPRESA || '|' || CHAVE, ',') from (select * from MDFE_ENCERRAR order by FK_EMPRESA)")),
              "1|" + ChaveNaoEncerrada("11222333000181") + ",2|" + ChaveNaoEncerrada(kCnpjOutraEmpresa));
    EXPECT_GE(sim.Requisicoes().count(QStringLiteral("consMDFeNaoEnc")), 20);
}
