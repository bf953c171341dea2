// A note billed through the simulated national issuer, consulted and
// cancelled: in step when nothing changed, cancelled when the portal
// cancelled it, cancelled at the issuer and marked only while authorised,
// and never consulted in another environment than the one it went to.
#include "services/nfse/LojaNFSeNacional.h"

namespace {
class NotaNacional : public LojaNFSeNacional {
protected:
    void SetUp() override {
        LojaNFSeNacional::SetUp();
        Servico(1, "7.02");
        ASSERT_TRUE(Faturar().Sucesso);
        registro = Texto("select CODIGO from NFSE_MASTER").toInt();
        chave = Texto("select CHAVE_NACIONAL from NFSE_MASTER");
    }
    int registro = 0;
    QString chave;
};
}  // namespace

TEST_F(NotaNacional, ConsultaSemMudancaMantemAutorizada) {
    QString msg;
    EXPECT_TRUE(DmNFSe(*dados).HidratarNotaOficial(registro, msg)) << msg.toStdString();
    EXPECT_EQ(msg.toStdString(), "Nota sincronizada com o ambiente nacional.");
    EXPECT_EQ(Registros(), "2|1");
    // The four cancellation events were asked, and none exists.
    EXPECT_EQ(sim->Contar("GET", QStringLiteral("/SefinNacional/nfse/") + chave + QStringLiteral("/eventos/")), 4);
}

TEST_F(NotaNacional, CanceladaNoPortalFicaCanceladaComOEventoDaOS) {
    sim->CancelarForaDoSistema(chave, QStringLiteral("105102"), QStringLiteral("servico prestado em outra data"));
    QString msg;
    EXPECT_TRUE(DmNFSe(*dados).HidratarNotaOficial(registro, msg)) << msg.toStdString();
    EXPECT_TRUE(msg.startsWith(QStringLiteral("A NFS-e 1 está CANCELADA no ambiente nacional: Cancelamento de NFS-e por Substituição, "
                                              "em 20/12/2026 10:30.")))
        << msg.toStdString();
    EXPECT_EQ(Registros(), "3|1");
    EXPECT_EQ(Texto("select MOTIVO from NFSE_MASTER").toStdString(),
              "CANCELADA no ambiente nacional: Cancelamento de NFS-e por Substituição em 20/12/2026 10:30 - servico prestado em "
              "outra data");
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where FK_OS = 100 and DESCRICAO starting with 'NFS-e 1 CANCELADA no ambiente'"),
              "1");
    // The lines are free again for a new note.
    EXPECT_EQ(Faturar().Emitidas, 1);
}

TEST_F(NotaNacional, CancelamentoAceitoMarcaSoAAutorizada) {
    TDmNFSe& nfse = DmNFSe(*dados);
    QString msg;
    ASSERT_TRUE(nfse.CancelarNota(nfse.GarantirChaveNacional(registro), QStringLiteral("cliente desistiu do servico"), msg))
        << msg.toStdString();
    EXPECT_EQ(sim->Notas().value(0).cancelamento, QStringLiteral("101101"));
    EXPECT_TRUE(nfse.MarcarCancelada(registro, QStringLiteral("cliente desistiu do servico"), msg)) << msg.toStdString();
    EXPECT_EQ(Texto("select SITUACAO || '|' || MOTIVO from NFSE_MASTER").toStdString(), "3|CANCELADA: cliente desistiu do servico");
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where DESCRICAO = 'NFS-e 1 CANCELADA: cliente desistiu do servico'"), "1");
    // Marked once: a second mark (another computer's screen) changes nothing.
    EXPECT_FALSE(nfse.MarcarCancelada(registro, QStringLiteral("outro motivo qualquer aqui"), msg));
    EXPECT_EQ(Texto("select MOTIVO from NFSE_MASTER").toStdString(), "CANCELADA: cliente desistiu do servico");
    // The issuer refuses a second cancellation.
    EXPECT_FALSE(nfse.CancelarNota(chave, QStringLiteral("cliente desistiu do servico"), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("E0840 - "))) << msg.toStdString();
    EXPECT_FALSE(nfse.CancelarNota({}, QStringLiteral("cliente desistiu do servico"), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Nota sem a CHAVE NACIONAL"))) << msg.toStdString();
}

TEST_F(NotaNacional, ConsultaEmOutroAmbienteNaoEFeita) {
    Sql(QStringLiteral("update EMPRESA set NFSE_AMBIENTE = '1' where CODIGO = 1"));
    const int pedidos = sim->Pedidos().size();
    QString msg;
    EXPECT_FALSE(DmNFSe(*dados).HidratarNotaOficial(registro, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Esta NFS-e foi enviada em PRODUÇÃO, e o Ambiente da Config. NFS-e está em HOMOLOGAÇÃO.")))
        << msg.toStdString();
    EXPECT_EQ(sim->Pedidos().size(), pedidos);
    EXPECT_EQ(Registros(), "2|1");
}

// How the event consults end: an answer that is not the service's (a
// gateway's page) leaves the cancellation undecided and stops at once; the
// service's own "not found" means no event of that type; any other refusal
// leaves it undecided, the other types still asked. The note stays authorised.
TEST_F(NotaNacional, ConsultaDosEventosSemRespostaOuSemEvento) {
    const struct {
        const char* nome;
        int http;
        const char* corpo;
        int pedidos;    // event consults made
        const char* mensagem;
    } casos[] = {
        {"pagina do gateway", 502, "<html><head><title>502 Bad Gateway</title></head></html>", 1,
         "Nota sincronizada com o ambiente nacional, mas não deu para conferir se ela foi cancelada:\r\nHTTP: 502\r\nA situação continua "
         "AUTORIZADA. Consulte de novo mais tarde."},
        {"nao encontrado no JSON", 400, R"({"erros":[{"Codigo":"E2001","Descricao":"Evento não encontrado"}]})", 4,
         "Nota sincronizada com o ambiente nacional."},
        {"recusa no JSON", 500, R"({"erros":[{"Codigo":"E9000","Descricao":"Falha interna"}]})", 4,
         "Nota sincronizada com o ambiente nacional, mas não deu para conferir se ela foi cancelada:\r\nE9000 - Falha interna\r\nA "
         "situação continua AUTORIZADA. Consulte de novo mais tarde."},
    };
    const QString eventos = QStringLiteral("/SefinNacional/nfse/") + chave + QStringLiteral("/eventos/");
    for (const auto& c : casos) {
        sim->ResponderEventos(c.http, c.corpo);
        const int antes = sim->Contar("GET", eventos);
        QString msg;
        EXPECT_TRUE(DmNFSe(*dados).HidratarNotaOficial(registro, msg)) << c.nome;
        EXPECT_EQ(msg.toStdString(), c.mensagem) << c.nome;
        EXPECT_EQ(sim->Contar("GET", eventos) - antes, c.pedidos) << c.nome;
        EXPECT_EQ(Registros(), "2|1") << c.nome;
    }
}

// An event that comes in the answer's list of XMLs (plain Base64) is read too.
TEST_F(NotaNacional, EventoNaListaDaRespostaCancelaONota) {
    sim->EventosEmLista(true);
    sim->CancelarForaDoSistema(chave, QStringLiteral("101101"), QStringLiteral("cliente & fornecedor em acordo"));
    QString msg;
    EXPECT_TRUE(DmNFSe(*dados).HidratarNotaOficial(registro, msg)) << msg.toStdString();
    EXPECT_EQ(Registros(), "3|1");
    EXPECT_EQ(Texto("select MOTIVO from NFSE_MASTER").toStdString(),
              "CANCELADA no ambiente nacional: Cancelamento de NFS-e em 20/12/2026 10:30 - cliente & fornecedor em acordo");
}

// The consult of a record without its note finds the note of its DPS made
// for another taker: a pending record becomes refused with that reason, an
// authorised one is left as it is; the message is only that reason (no
// advice to delete or bill again, which fits only a DPS without a note).
TEST_F(LojaNFSeNacional, ConsultaAchaADPSComNotaDeOutroTomador) {
    sim->Registrar(QStringLiteral("DPS15014022") + LojaNFSe::Cnpj + QStringLiteral("00001") + QStringLiteral("1").rightJustified(15, '0'));
    Servico(1, "7.02");
    ASSERT_EQ(Faturar().ComErro, 1);
    const int registro = Texto("select CODIGO from NFSE_MASTER").toInt();
    const struct {
        const char* situacao;
        const char* depois;
    } casos[] = {{"1", "4|1"}, {"2", "2|1"}};
    for (const auto& c : casos) {
        Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '%1', MOTIVO = null, XML = null, CHAVE_NACIONAL = null, LINK = null")
                .arg(QLatin1String(c.situacao)));
        QString msg;
        EXPECT_FALSE(DmNFSe(*dados).HidratarNotaOficial(registro, msg)) << c.situacao;
        EXPECT_TRUE(msg.startsWith(QStringLiteral("E0014 (outra nota): o RPS 1 já gerou a NFS-e 1"))) << msg.toStdString();
        EXPECT_TRUE(msg.endsWith(QStringLiteral("cancele-a no portal nacional antes de faturar de novo."))) << msg.toStdString();
        EXPECT_EQ(Registros(), QString::fromLatin1(c.depois)) << c.situacao;
        EXPECT_EQ(Texto("select MOTIVO from NFSE_MASTER").startsWith(QStringLiteral("E0014 (outra nota): ")), *c.situacao == '1') << c.situacao;
    }
}
