// An order's services billed through an IPM city's web service (simulated on
// loopback): the note issued at once or received without its number, the
// pending note found by its authenticity code or by the number the user
// reads on the portal (checked against the record before anything is
// written), a note cancelled on the portal found by the consult, the
// cancellation by number, and the test environment's 00206.
#include "services/nfse/LojaNFSeIPM.h"

#include <QDirIterator>

namespace {
class NotaIPM : public LojaNFSeIPM {
protected:
    int Pedidos() const { return static_cast<int>(sim->Pedidos().size()); }
};
}  // namespace

TEST_F(NotaIPM, FaturamentoEmiteANotaComTomadorEItens) {
    Servico(1, "7.02");
    const TResultadoNFSeOS r = Faturar();
    ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Emitidas, 1);
    EXPECT_EQ(Registro(), "2|15");
    const QString xml = Texto(QStringLiteral("select XML from NFSE_MASTER"));
    EXPECT_TRUE(xml.contains(QLatin1String("<tomador>")) && xml.contains(QLatin1String("<numero_nfse>15</numero_nfse>")));
    EXPECT_EQ(Texto(QStringLiteral("select CHAVE_NACIONAL from NFSE_MASTER")).size(), 50);
    EXPECT_TRUE(Texto(QStringLiteral("select LINK from NFSE_MASTER")).contains(QLatin1String("&n=15")));
    const auto nota = sim->Notas().value(0);
    EXPECT_EQ(nota.rps, Texto(QStringLiteral("select NUMERO_RPS from NFSE_MASTER")));
    EXPECT_TRUE(nota.miolo.contains(QLatin1String("<codigo_item_lista_servico>702</codigo_item_lista_servico>")));
    EXPECT_TRUE(nota.valores.contains(QLatin1String("<valor_total>100,00</valor_total>")));
    // The login went enciphered into the database and in the clear only to the city.
    EXPECT_FALSE(Texto(QStringLiteral("select NFSE_WS_SENHA from EMPRESA")).contains(QLatin1String("senha do portal")));
}

TEST_F(NotaIPM, RecebidaSemNumeroFicaPendenteEAConsultaPeloCodigoAFecha) {
    sim->ReceberSemNumero(true);
    Servico(1, "7.02");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_EQ(r.Pendentes, 1) << r.Mensagem.toStdString();
    EXPECT_EQ(Registro(), "1|");
    const QString protocolo = Texto(QStringLiteral("select PROTOCOLO from NFSE_MASTER"));
    EXPECT_EQ(protocolo, sim->Notas().value(0).codigo);
    TDmNFSe& nfse = DmNFSe(*dados);
    EXPECT_FALSE(nfse.PendentePedeNumeroIPM(UltimoRegistro()));   // the code finds it
    QString msg;
    ASSERT_TRUE(nfse.HidratarNotaOficial(UltimoRegistro(), msg)) << msg.toStdString();
    EXPECT_EQ(msg, "NFS-e 15 localizada pelo código de autenticidade e conferida (prestador, tomador e valor).\r\nSituação na "
                   "prefeitura: Emitida");
    EXPECT_EQ(Registro(), "2|15");
    EXPECT_TRUE(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER")).isEmpty());
}

// A pending record without protocol (the answer was lost): the city cannot
// look it up by RPS; the number the user types is checked before writing.
TEST_F(NotaIPM, PendenteSemProtocoloPedeONumeroEConfereAntesDeGravar) {
    sim->ReceberSemNumero(true);
    Servico(1, "7.02");
    Faturar();
    Sql(QStringLiteral("update NFSE_MASTER set PROTOCOLO = null"));
    const int registro = UltimoRegistro();
    TDmNFSe& nfse = DmNFSe(*dados);
    EXPECT_TRUE(nfse.PendentePedeNumeroIPM(registro));
    const int antes = Pedidos();
    QString msg;
    EXPECT_FALSE(nfse.HidratarNotaOficial(registro, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("O IPM não consulta a NFS-e pelo RPS."))) << msg.toStdString();
    EXPECT_EQ(Pedidos(), antes);

    const struct {
        const char* valorDoRegistro;
        const char* numero;
        bool aceita;
        const char* trecho;
    } casos[] = {
        {"100.01", "15", false, "- valor 100.00, e esta nota é de 100.01"},
        {"100", "999", false, "00207 - NFS-e não encontrada"},
        {"100.004", "15", true, "NFS-e 15 localizada pelo número 15 informado e conferida"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valorDoRegistro);
        Sql(QStringLiteral("update NFSE_MASTER set VALOR_SERVICOS = %1").arg(QLatin1String(c.valorDoRegistro)));
        EXPECT_EQ(nfse.HidratarNotaOficial(registro, msg, true, QLatin1String(c.numero)), c.aceita) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
        EXPECT_EQ(Registro(), c.aceita ? "2|15" : "1|");
    }
}

TEST_F(NotaIPM, OutroTomadorNaoEntraNoRegistro) {
    sim->ReceberSemNumero(true);
    Servico(1, "7.02");
    Faturar();
    Sql(QStringLiteral("update NFSE_MASTER set PROTOCOLO = null"));
    Sql(QStringLiteral("update PESSOA set CNPJ = '111.444.777-35' where CODIGO = 50"));
    QString msg;
    EXPECT_FALSE(DmNFSe(*dados).HidratarNotaOficial(UltimoRegistro(), msg, true, QStringLiteral("15")));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("A NFS-e 15 que a prefeitura devolveu NÃO é a desta nota:\r\n- tomador 52998224725, e o "
                                              "cliente desta nota é 11144477735")))
        << msg.toStdString();
    EXPECT_EQ(Registro(), "1|");
}

TEST_F(NotaIPM, ConsultaDaNotaCanceladaNoPortalMarcaCanceladaEGuardaOMotivo) {
    Servico(1, "7.02");
    Faturar();
    Sql(QStringLiteral("update NFSE_MASTER set MOTIVO = 'anotado antes'"));
    QString msg;
    TDmNFSe& nfse = DmNFSe(*dados);
    ASSERT_TRUE(nfse.HidratarNotaOficial(UltimoRegistro(), msg)) << msg.toStdString();
    EXPECT_EQ(msg, QString::fromUtf8("Situação na prefeitura: Emitida"));
    EXPECT_EQ(Registro(), "2|15");
    EXPECT_TRUE(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER")).isEmpty());
    sim->CancelarForaDoSistema(QStringLiteral("15"));
    Sql(QStringLiteral("update NFSE_MASTER set MOTIVO = 'anotado antes'"));
    ASSERT_TRUE(nfse.HidratarNotaOficial(UltimoRegistro(), msg)) << msg.toStdString();
    EXPECT_EQ(msg, QString::fromUtf8("Situação na prefeitura: Cancelada"));
    EXPECT_EQ(Registro(), "3|15");
    EXPECT_EQ(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER")), "anotado antes");
}

TEST_F(NotaIPM, CancelamentoPeloNumeroGuardaORetorno) {
    Servico(1, "7.02");
    Faturar();
    const int registro = UltimoRegistro();
    TDmNFSe& nfse = DmNFSe(*dados);
    QString msg;
    EXPECT_FALSE(nfse.CancelarNota(QStringLiteral("15"), {}, QStringLiteral("1"), 1, D("100"), QDate::currentDate(), {},
                                   QStringLiteral("curto"), msg));
    EXPECT_TRUE(msg.contains(QLatin1String("nf/observacao"))) << msg.toStdString();
    ASSERT_TRUE(nfse.CancelarNota(QStringLiteral("15"), {}, QStringLiteral("1"), 1, D("100"), QDate::currentDate(), {},
                                  QStringLiteral("cliente desistiu do servico"), msg))
        << msg.toStdString();
    EXPECT_TRUE(sim->Notas().value(0).cancelada);
    ASSERT_TRUE(nfse.MarcarCancelada(registro, QStringLiteral("cliente desistiu do servico"), msg)) << msg.toStdString();
    EXPECT_EQ(Registro(), "3|15");
    QDirIterator arquivos(nfse.Configuracao().pastaCanceladas, {QStringLiteral("NFSe_15_canc.xml")}, QDir::Files,
                          QDirIterator::Subdirectories);
    EXPECT_TRUE(arquivos.hasNext());
    // Once cancelled, the city refuses a second request.
    EXPECT_FALSE(nfse.CancelarNota(QStringLiteral("15"), {}, QStringLiteral("1"), 1, D("100"), QDate::currentDate(), {},
                                   QStringLiteral("cliente desistiu do servico"), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("00208 - "))) << msg.toStdString();
}

TEST_F(NotaIPM, HomologacaoValidaSemEmitirECancelarDizQueNaoHaNota) {
    Sql(QStringLiteral("update EMPRESA set NFSE_AMBIENTE = '1'"));
    Servico(1, "7.02");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_EQ(r.Emitidas, 1) << r.Mensagem.toStdString();
    EXPECT_TRUE(r.Mensagem.contains(QLatin1String("TESTE RECEBIDO"))) << r.Mensagem.toStdString();
    EXPECT_EQ(sim->Testes(), 1);
    EXPECT_TRUE(sim->Notas().isEmpty());
    QString msg;
    EXPECT_FALSE(DmNFSe(*dados).CancelarNota(QStringLiteral("1"), {}, QStringLiteral("1"), 1, D("100"), QDate::currentDate(), {},
                                             QStringLiteral("teste de cancelamento em homologacao"), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("00206 - ")));
    EXPECT_TRUE(msg.contains(QStringLiteral("Ambiente de HOMOLOGAÇÃO: a nota de teste não existe na base da prefeitura"))) << msg.toStdString();
}

TEST_F(NotaIPM, SenhaErradaERecusasDoLeiauteFicamComErro) {
    Sql(QStringLiteral("update EMPRESA set NFSE_WS_SENHA = '%1'").arg(ProtegerSegredo(QStringLiteral("outra"))));
    Servico(1, "7.02");
    TResultadoNFSeOS r = Faturar();
    EXPECT_EQ(r.ComErro, 1);
    EXPECT_TRUE(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER")).startsWith(QStringLiteral("00010 - ")));
    EXPECT_TRUE(sim->Notas().isEmpty());
}

// An authorised note is asked again by its number at once, so the record
// holds the city's official note and not only the answer to the send.
TEST_F(NotaIPM, NotaAutorizadaECompletadaPelaConsultaDoNumero) {
    Servico(1, "7.02");
    ASSERT_TRUE(Faturar().Sucesso);
    const auto pedidos = sim->Pedidos();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_TRUE(pedidos[1].corpo.contains("<pesquisa><numero>15</numero>")) << pedidos[1].corpo.toStdString();
    EXPECT_EQ(Registro(), "2|15");
    EXPECT_TRUE(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER")).isEmpty());
}

// A refused record whose sending got no answer: the IPM cannot look it up by
// its RPS. With the note's number (typed) or its code it is consulted and
// takes the note; with neither it goes only once the user confirms the risk,
// and that deletion is logged.
TEST_F(NotaIPM, RegistroSemRespostaSaiSoComConsultaOuRiscoConfirmado) {
    Servico(1, "7.02");
    const struct {
        const char* nome;
        bool notaNaPrefeitura;   // the city made the note before the answer was lost
        const char* codigo;      // the authenticity code the record keeps (null: none)
        const char* digitado;    // the number the user types on F6 (empty: none)
    } casos[] = {
        {"numero digitado", true, nullptr, "15"},
        {"codigo conhecido", true, "codigo", ""},
        {"nada conhecido", false, nullptr, ""},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '3'"));   // frees the line of the earlier case
        if (!c.notaNaPrefeitura) sim->ResponderBruto(502, "<html><head><title>502 Bad Gateway</title></head></html>");
        const TResultadoNFSeOS r = Faturar();
        sim->ResponderBruto(0, {});
        const int registro = UltimoRegistro();
        if (c.notaNaPrefeitura) {
            // The note came and its answer is put back as lost: no number, no code.
            ASSERT_EQ(r.Emitidas, 1) << c.nome;
            const QString codigo = c.codigo ? sim->Notas().last().codigo : QString();
            Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '4', NUMERO_NFSE = null, LINK = null, CODIGO_VERIFICACAO = null, "
                               "PROTOCOLO = %1, ENVIO_SEM_RESPOSTA = current_timestamp where CODIGO = %2")
                    .arg(codigo.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + codigo + QLatin1Char('\''))
                    .arg(registro));
        } else {
            ASSERT_EQ(r.SemResposta, 1) << c.nome << " | " << r.Mensagem.toStdString();
            ASSERT_FALSE(Texto(QStringLiteral("select ENVIO_SEM_RESPOSTA from NFSE_MASTER where CODIGO = %1").arg(registro)).isEmpty());
        }
        ASSERT_EQ(Registro(registro), "4|") << c.nome;
        TDmNFSe& nfse = DmNFSe(*dados);
        EXPECT_EQ(nfse.PendentePedeNumeroIPM(registro), c.codigo == nullptr) << c.nome;
        QString msg;
        bool pede = false;
        if (*c.digitado) {
            ASSERT_TRUE(nfse.HidratarNotaOficial(registro, msg, true, QString::fromLatin1(c.digitado))) << c.nome << " | " << msg.toStdString();
            EXPECT_EQ(Registro(registro), QStringLiteral("2|%1").arg(QLatin1String(c.digitado))) << c.nome;
            continue;
        }
        const int antes = Pedidos();
        const bool excluiu = nfse.ExcluirRegistroNFSe(registro, msg, false, &pede);
        if (c.codigo) {
            EXPECT_FALSE(excluiu) << c.nome;
            EXPECT_FALSE(pede) << c.nome;
            EXPECT_EQ(Registro(registro), QStringLiteral("2|%1").arg(sim->Notas().last().numero)) << c.nome << " | " << msg.toStdString();
            continue;
        }
        EXPECT_FALSE(excluiu) << c.nome;
        EXPECT_TRUE(pede) << c.nome;
        EXPECT_TRUE(msg.startsWith(QStringLiteral("O envio deste RPS pode ter virado NFS-e na prefeitura"))) << msg.toStdString();
        EXPECT_EQ(Pedidos(), antes);
        EXPECT_EQ(Registro(registro), "4|");
        ASSERT_TRUE(nfse.ExcluirRegistroNFSe(registro, msg, true, &pede)) << msg.toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFSE_MASTER where CODIGO = %1").arg(registro)), "0");
        EXPECT_TRUE(LinhasDoLog("NFSe").join('\n').contains(
            QStringLiteral("registro enviado excluido sem consulta, risco confirmado pelo usuario")));
    }
}
