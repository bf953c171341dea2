// An order's services billed through an ISSNet city's web service (the
// ABRASF layout 2.04, simulated on loopback): the signed batch accepted with
// its note, a batch the city processes later closed by the consult (by RPS,
// then by protocol), a rejected batch marking the record, and the city's
// refusals of what does not follow its layout or its register.
#include "services/nfse/LojaNFSeISSNet.h"

#include "core/data/Formatacao.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace {
class NotaISSNet : public LojaNFSeISSNet {
protected:
    // xmlsec1 itself verifies both signatures of a batch kept as a file.
    static bool AssinaturasConferem(const QString& arquivo) {
        for (const char* caminho : {"//*[local-name()='Rps']/*[local-name()='Signature']",
                                    "/*/*[local-name()='Signature']"}) {
            QProcess p;
            p.start("xmlsec1", {"--verify", "--insecure", "--id-attr:Id", "http://www.abrasf.org.br/nfse.xsd:InfDeclaracaoPrestacaoServico",
                                "--id-attr:Id", "http://www.abrasf.org.br/nfse.xsd:LoteRps", "--node-xpath", caminho, arquivo});
            p.waitForFinished(30000);
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
        }
        return true;
    }
};
}  // namespace

TEST_F(NotaISSNet, FaturamentoEmiteANotaComOLoteAssinado) {
    Servico(1, "7.02");
    const TResultadoNFSeOS r = Faturar();
    ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Emitidas, 1);
    EXPECT_EQ(Registro(), "2|31");
    const auto nota = sim->Notas().value(0);
    EXPECT_EQ(Texto(QStringLiteral("select CODIGO_VERIFICACAO from NFSE_MASTER")), nota.codigo);
    EXPECT_EQ(nota.rps, Texto(QStringLiteral("select NUMERO_RPS from NFSE_MASTER")));
    EXPECT_EQ(nota.item, "07.02");
    EXPECT_EQ(nota.valor, "100.00");
    EXPECT_EQ(nota.tomador, SoAlfanumericoMaiusculo(Texto(QStringLiteral("select CNPJ from PESSOA where CODIGO = 50"))));
    EXPECT_TRUE(Texto(QStringLiteral("select XML from NFSE_MASTER")).contains(QLatin1String("<Numero>31</Numero>")));
    const QString arquivo = QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/NFSe_ISSNet_lote_RPS_%1.xml").arg(nota.rps);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(nota.lote.toUtf8());
    f.close();
    EXPECT_TRUE(AssinaturasConferem(arquivo));
}

TEST_F(NotaISSNet, LoteProcessadoDepoisFicaPendenteEAConsultaOFecha) {
    sim->ProcessarDepois(true);
    Servico(1, "7.02");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_EQ(r.Pendentes, 1) << r.Mensagem.toStdString();
    EXPECT_EQ(Registro(), "1|");
    const QString protocolo = sim->Notas().value(0).protocolo;
    EXPECT_EQ(Texto(QStringLiteral("select PROTOCOLO from NFSE_MASTER")), protocolo);
    TDmNFSe& nfse = DmNFSe(*dados);
    QString msg;
    EXPECT_FALSE(nfse.HidratarNotaOficial(UltimoRegistro(), msg));
    EXPECT_EQ(msg, QStringLiteral("Lote (protocolo %1) ainda em processamento na prefeitura. Tente de novo daqui a alguns minutos.").arg(protocolo));
    EXPECT_EQ(Registro(), "1|");
    sim->Processar();
    ASSERT_TRUE(nfse.HidratarNotaOficial(UltimoRegistro(), msg)) << msg.toStdString();
    EXPECT_EQ(msg, QStringLiteral("NFS-e 31 localizada pelo RPS %1.").arg(sim->Notas().value(0).rps));
    EXPECT_EQ(Registro(), "2|31");
    EXPECT_EQ(Texto(QStringLiteral("select CODIGO_VERIFICACAO from NFSE_MASTER")), sim->Notas().value(0).codigo);
    EXPECT_TRUE(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER")).isEmpty());
}

TEST_F(NotaISSNet, LoteRejeitadoMarcaORegistroComOMotivoDaPrefeitura) {
    sim->ProcessarDepois(true);
    Servico(1, "7.02");
    Faturar();
    sim->Processar(true);
    const QString protocolo = sim->Notas().value(0).protocolo;
    QString msg;
    EXPECT_FALSE(DmNFSe(*dados).HidratarNotaOficial(UltimoRegistro(), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("A prefeitura REJEITOU o lote (protocolo %1):\r\nE35 - ").arg(protocolo))) << msg.toStdString();
    EXPECT_EQ(Registro(), "4|");
    EXPECT_TRUE(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER"))
                    .startsWith(QStringLiteral("Lote %1 rejeitado pela prefeitura:\r\nE35 - ").arg(protocolo)));
    // The services went back to the order: billing again sends a new RPS.
    sim->ProcessarDepois(false);
    const TResultadoNFSeOS r = Faturar();
    EXPECT_EQ(r.Emitidas, 1) << r.Mensagem.toStdString();
    EXPECT_EQ(Registro(), "2|32");
}

// What the city refuses comes back as its code, and the record keeps it.
TEST_F(NotaISSNet, RecusasDaPrefeituraFicamNoRegistro) {
    const struct {
        const char* im;
        const char* codigo;
    } casos[] = {
        {"999", "E46 - "},
        {"1234567890123456", "E160 - Arquivo em desacordo com o XML Schema"},
    };
    Servico(1, "7.02");
    for (const auto& c : casos) {
        Sql(QStringLiteral("update EMPRESA set IM = '%1' where CODIGO = 1").arg(QLatin1String(c.im)));
        DescartarDmNFSe();
        const TResultadoNFSeOS r = Faturar();
        EXPECT_EQ(r.ComErro, 1) << c.codigo;
        EXPECT_EQ(r.SemResposta, 0) << c.codigo;
        EXPECT_EQ(Registro(), "4|") << c.codigo;
        const QString motivo = Texto(QStringLiteral("select first 1 MOTIVO from NFSE_MASTER order by CODIGO desc"));
        EXPECT_TRUE(motivo.startsWith(QLatin1String(c.codigo))) << motivo.toStdString();
    }
    EXPECT_TRUE(sim->Notas().isEmpty());
}

// A refused record whose sending got no answer goes only after the city says
// it has no note for its RPS: a note found is stored instead, and no answer
// keeps the record.
TEST_F(NotaISSNet, RegistroSemRespostaSoSaiDepoisDaConsulta) {
    const struct {
        const char* nome;
        bool notaSaiu;             // the city made the note before the answer was lost
        bool consultaSemResposta;  // the consult before deleting is not answered either
        bool excluido;
        const char* registro;      // what is left of it
    } casos[] = {
        {"nota feita", true, false, false, "2|31"},
        {"consulta sem resposta", true, true, false, "4|"},
        {"nada na prefeitura", false, false, true, ""},
    };
    Servico(1, "7.02");
    for (const auto& c : casos) {
        Sql(QStringLiteral("delete from NFSE_DETALHE"));
        Sql(QStringLiteral("delete from NFSE_MASTER"));
        if (c.notaSaiu)
            sim->PerderProximaResposta();
        else
            sim->ResponderBruto(502, "<html><head><title>502 Bad Gateway</title></head></html>");
        const TResultadoNFSeOS r = Faturar();
        ASSERT_EQ(r.SemResposta, 1) << c.nome << " | " << r.Mensagem.toStdString();
        ASSERT_EQ(Registro(), "4|") << c.nome;
        if (c.consultaSemResposta) sim->ResponderBruto(503, "<html><head><title>Manutencao</title></head></html>");
        QString msg;
        EXPECT_EQ(DmNFSe(*dados).ExcluirRegistroNFSe(UltimoRegistro(), msg), c.excluido) << c.nome << " | " << msg.toStdString();
        EXPECT_EQ(Registro(), QString::fromLatin1(c.registro)) << c.nome << " | " << msg.toStdString();
        if (c.consultaSemResposta) {
            EXPECT_TRUE(msg.startsWith(QStringLiteral("O envio deste RPS ficou sem resposta do provedor"))) << msg.toStdString();
            // Once the city answers, the note is found and the record takes it.
            EXPECT_FALSE(DmNFSe(*dados).ExcluirRegistroNFSe(UltimoRegistro(), msg));
            EXPECT_EQ(Registro(), "2|32") << msg.toStdString();
        }
        Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '3'"));   // frees the line for the next case
    }
}

// A refused record (the city answered) goes at once, without a consult.
TEST_F(NotaISSNet, RegistroRecusadoSaiSemConsulta) {
    Sql(QStringLiteral("update EMPRESA set IM = '999' where CODIGO = 1"));
    Servico(1, "7.02");
    Faturar();
    ASSERT_EQ(Registro(), "4|");
    const auto antes = sim->Pedidos().size();
    QString msg;
    EXPECT_TRUE(DmNFSe(*dados).ExcluirRegistroNFSe(UltimoRegistro(), msg)) << msg.toStdString();
    EXPECT_EQ(sim->Pedidos().size(), antes);
    EXPECT_EQ(Registro(), "");
}

// The note is cancelled by its number with a signed request; the city
// refuses a second one, and every request is kept.
TEST_F(NotaISSNet, CancelamentoPeloNumeroAssinado) {
    Servico(1, "7.02");
    ASSERT_TRUE(Faturar().Sucesso);
    const int registro = UltimoRegistro();
    TDmNFSe& nfse = DmNFSe(*dados);
    const auto nota = sim->Notas().value(0);
    QString msg;
    ASSERT_TRUE(nfse.CancelarNota(nota.numero, nota.codigo, QStringLiteral("1"), nota.rps.toInt(), Decimal(100, 0), QDate::currentDate(),
                                  {}, QStringLiteral("servico faturado em duplicidade"), msg))
        << msg.toStdString();
    EXPECT_TRUE(sim->Notas().value(0).cancelada);
    ASSERT_TRUE(nfse.MarcarCancelada(registro, QStringLiteral("servico faturado em duplicidade"), msg)) << msg.toStdString();
    EXPECT_EQ(Registro(), "3|31");
    QDirIterator arquivos(nfse.Configuracao().pastaCanceladas, {QStringLiteral("NFSe_31_canc.xml")}, QDir::Files,
                          QDirIterator::Subdirectories);
    EXPECT_TRUE(arquivos.hasNext());
    EXPECT_FALSE(nfse.CancelarNota(nota.numero, nota.codigo, QStringLiteral("1"), nota.rps.toInt(), Decimal(100, 0), QDate::currentDate(),
                                   {}, QStringLiteral("servico faturado em duplicidade"), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("E79 - "))) << msg.toStdString();
}

// In homologation a batch the city processed later is only a test: the
// consult marks it TESTE OK; a record from before the environment was kept
// is left as it is.
TEST_F(NotaISSNet, LoteDeTesteProcessadoDepoisFicaTesteOK) {
    Sql(QStringLiteral("update EMPRESA set NFSE_AMBIENTE = '1' where CODIGO = 1"));
    sim->ProcessarDepois(true);
    const struct {
        const char* ambiente;   // the record's environment (null: not recorded)
        bool atualiza;
        const char* inicio;     // of the message
    } casos[] = {
        {"'1'", true, "TESTE OK: a prefeitura processou o RPS "},
        {"null", false, "A homologação da prefeitura tem a NFS-e "},
    };
    Servico(1, "7.02");
    for (const auto& c : casos) {
        Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '3'"));   // frees the line of the earlier case
        Faturar();
        const int registro = UltimoRegistro();
        ASSERT_TRUE(Texto(QStringLiteral("select MOTIVO from NFSE_MASTER where CODIGO = %1").arg(registro)).startsWith(QLatin1String("TESTE RECEBIDO")));
        Sql(QStringLiteral("update NFSE_MASTER set AMBIENTE = %1 where CODIGO = %2").arg(QLatin1String(c.ambiente)).arg(registro));
        sim->Processar();
        QString msg;
        EXPECT_EQ(DmNFSe(*dados).HidratarNotaOficial(registro, msg), c.atualiza) << msg.toStdString();
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.inicio))) << msg.toStdString();
        const QString motivo = Texto(QStringLiteral("select MOTIVO from NFSE_MASTER where CODIGO = %1").arg(registro));
        EXPECT_EQ(motivo.startsWith(QStringLiteral("TESTE OK (homologação)")), c.atualiza) << motivo.toStdString();
        EXPECT_EQ(Registro(), "4|");
    }
}

// An authorised note is consulted by its number (the range of that one
// number): right after the authorisation, and again from the console, which
// brings in a cancellation made at the city; a number the city does not have
// leaves the record as it was.
TEST_F(NotaISSNet, NotaAutorizadaConsultadaPeloNumero) {
    Servico(1, "7.02");
    ASSERT_TRUE(Faturar().Sucesso);
    const int registro = UltimoRegistro();
    int faixas = 0;
    for (const auto& p : sim->Pedidos())
        if (p.corpo.contains("ConsultarNfsePorFaixa") && p.corpo.contains("NumeroNfseInicial&gt;31&lt;")) ++faixas;
    EXPECT_EQ(faixas, 1);
    EXPECT_TRUE(Texto(QStringLiteral("select XML from NFSE_MASTER")).contains(QLatin1String("<ConsultarNfseFaixaResposta")));
    const struct {
        const char* nome;
        bool cancelarNaPrefeitura;
        const char* numero;     // the record's number before the consult
        bool atualiza;
        const char* registro;   // after
        const char* mensagem;   // its start
    } casos[] = {
        {"autorizada", false, "31", true, "2|31", "Situação na prefeitura: NORMAL"},
        {"numero que a prefeitura nao tem", false, "77", false, "2|77", "E81 - "},
        {"cancelada na prefeitura", true, "31", true, "3|31", "Situação na prefeitura: CANCELADA"},
    };
    for (const auto& c : casos) {
        if (c.cancelarNaPrefeitura) {
            QString msg;
            const auto nota = sim->Notas().value(0);
            ASSERT_TRUE(DmNFSe(*dados).CancelarNota(nota.numero, nota.codigo, QStringLiteral("1"), nota.rps.toInt(), Decimal(100, 0),
                                                    QDate::currentDate(), {}, QStringLiteral("servico faturado em duplicidade"), msg))
                << msg.toStdString();
        }
        Sql(QStringLiteral("update NFSE_MASTER set NUMERO_NFSE = '%1', XML = 'antes' where CODIGO = %2").arg(QLatin1String(c.numero)).arg(registro));
        QString msg;
        EXPECT_EQ(DmNFSe(*dados).HidratarNotaOficial(registro, msg, true), c.atualiza) << c.nome << " | " << msg.toStdString();
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.mensagem))) << c.nome << " | " << msg.toStdString();
        EXPECT_EQ(Registro(), QString::fromLatin1(c.registro)) << c.nome;
        const QString xml = Texto(QStringLiteral("select XML from NFSE_MASTER where CODIGO = %1").arg(registro));
        EXPECT_EQ(xml == QLatin1String("antes"), !c.atualiza) << c.nome;
        EXPECT_EQ(xml.contains(QLatin1String("<NfseCancelamento>")), c.cancelarNaPrefeitura) << c.nome;
    }
}
