// F3 of the road CT-e against the simulated authority, with every dialog
// recorded and answered by script: the normal road, a send without an
// answer and its resend, the off-line emission (renumbering a pending
// number) and its later transmission.
#include "LojaCTe.h"

#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "fiscal/transport/TransmissaoCTe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ClienteCTe.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QRegularExpression>

namespace {
class FluxoCTe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        comp = std::make_unique<TComponenteCTe>(config, certificado);
        comp->DefinirArquivoCAs(sim->ArquivoCA());
        comp->DefinirLimiteSegundos(2);
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            dialogos << p.titulo;
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{textos.isEmpty() ? -1 : 1, textos.isEmpty() ? QString() : textos.takeFirst()};
            for (int i = 0; i < respostas.size(); ++i)
                if (p.botoes.contains(respostas[i])) return TRespostaDialogo{int(p.botoes.indexOf(respostas.takeAt(i))), {}};
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        EnderecosCTe::DefinirBaseDeTeste({});
        comp.reset();
        sim.reset();
    }
    TSefazSimulada::TPasso Passo(int cStat, int semResposta = 0, const QString& xMotivo = {}) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.segundosSemResposta = semResposta;
        p.xMotivo = xMotivo;
        return p;
    }
    QString F3() {
        dialogos.clear();
        pedidos.clear();
        TTransmissaoCTe t(*con, *comp, cte.Codigo);
        t.Transmitir();
        EXPECT_EQ(comp->FormaEmissao(), TFormaEmissao::teNormal);
        return Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo));
    }
    QString Coluna(const char* c) {
        return Valor(QStringLiteral("select %1 from CTE_MASTER where CODIGO = %2").arg(QLatin1String(c)).arg(cte.Codigo));
    }
    // The first send reaches nobody and the key query does not know it.
    void PrimeiroEnvioSemResposta() {
        sim->Roteirizar(Passo(107));           // status
        sim->Roteirizar(Passo(999, 5));        // the CT-e: held, never answered
        sim->Roteirizar(Passo(217));           // the key query
        EXPECT_EQ(F3(), "A");
        EXPECT_EQ(dialogos, QStringList{"A Sefaz não respondeu"});
        EXPECT_FALSE(Coluna("ENVIO_SEM_RESPOSTA").isEmpty());
        EXPECT_EQ(Coluna("char_length(CHAVE)"), "44");
    }

    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TComponenteCTe> comp;
    QStringList dialogos, respostas, textos;
    std::vector<TPedidoDialogo> pedidos;
};
}  // namespace

TEST_F(FluxoCTe, AutoridadeNoArSemPerguntaEAutoriza) {
    EXPECT_EQ(F3(), "T");
    EXPECT_EQ(dialogos, QStringList{"CT-e autorizado"});
    EXPECT_EQ(Coluna("PROTOCOLO"), sim->CTeAutorizados().value(Coluna("CHAVE")));
    EXPECT_TRUE(Coluna("XML").startsWith("<?xml"));
    EXPECT_TRUE(Coluna("XML").contains("<protCTe"));
    EXPECT_TRUE(Coluna("ENVIO_SEM_RESPOSTA").isEmpty());
}

TEST_F(FluxoCTe, SemRespostaEEnviarNormalReenviaOMesmoXml) {
    PrimeiroEnvioSemResposta();
    const QString chave = Coluna("CHAVE");
    const QString xml = Coluna("XML");
    respostas << "Enviar normal";
    EXPECT_EQ(F3(), "T");
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.front().titulo, "Sefaz RS sem resposta");
    EXPECT_EQ(pedidos.front().botoes.value(pedidos.front().padrao), "Enviar normal");
    EXPECT_EQ(Coluna("CHAVE"), chave);   // the same signed document
    const QString assinatura = xml.section("<SignatureValue>", 1).section("</SignatureValue>", 0, 0);
    EXPECT_FALSE(assinatura.isEmpty());
    EXPECT_TRUE(Coluna("XML").contains(assinatura));
    EXPECT_EQ(Valor("select count(*) from DFE_NUMERO_PENDENTE"), "0");
}

TEST_F(FluxoCTe, RespostaPerdidaDeUmCTeAutorizadoERecuperadaNoProximoF3) {
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(100, 5));   // authorised, the answer lost
    sim->Roteirizar(Passo(217, 5));   // and the key query lost too
    EXPECT_EQ(F3(), "A");
    EXPECT_EQ(F3(), "T");
    EXPECT_EQ(dialogos.value(0), "CT-e já autorizado");
}

TEST_F(FluxoCTe, ProducaoAntesDaDataNaoOfereceOffline) {
    Sql("update VENDAS_PARAMETROS set AMBIENTE = 0 where EMPRESA = 1");
    config = TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTe);
    config.PathSchemas = NotasDeTeste::PastaEsquemas();
    comp = std::make_unique<TComponenteCTe>(config, certificado);
    comp->DefinirArquivoCAs(sim->ArquivoCA());
    comp->DefinirLimiteSegundos(2);
    Relogio::Congelar(QDateTime(QDate(2026, 11, 10), QTime(10, 0)));
    sim->Roteirizar(Passo(108));
    respostas << "Aguardar";
    EXPECT_EQ(F3(), "A");
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.front().titulo, "Sefaz RS fora do ar");
    EXPECT_FALSE(pedidos.front().botoes.contains("Off-line"));
    EXPECT_TRUE(pedidos.front().detalhes.join('\n').contains("a partir de 16/11/2026"));
    EXPECT_TRUE(Coluna("CHAVE").isEmpty());   // nothing built, nothing sent
}

TEST_F(FluxoCTe, OfflineNumNumeroPendenteRenumeraEDepoisAutoriza) {
    PrimeiroEnvioSemResposta();
    const QString antiga = Coluna("CHAVE");
    sim->Roteirizar(Passo(217));   // the key query of the next F3
    sim->Roteirizar(Passo(108));   // the authoriser is out
    sim->Roteirizar(Passo(108));   // and so is the state's SVC
    respostas << "Off-line";
    textos << "Sefaz do RS fora do ar desde cedo";
    EXPECT_EQ(F3(), "O") << dialogos.join(" | ").toStdString();
    EXPECT_TRUE(dialogos.contains("Número novo"));
    EXPECT_TRUE(dialogos.contains("CT-e em contingência"));
    EXPECT_EQ(Coluna("NUMERO"), "2");
    EXPECT_EQ(Coluna("substring(CHAVE from 35 for 1)"), "2");
    EXPECT_EQ(Coluna("MOTIVO_CONTINGENCIA"), "Sefaz do RS fora do ar desde cedo");
    EXPECT_EQ(Valor("select NUMERO || '|' || SITUACAO || '|' || CHAVE from DFE_NUMERO_PENDENTE"), "1|P|" + antiga);
    CertificadosDeTeste::Gravar(Artefato("cte-rodoviario-offline-emitido.xml"), Coluna("XML").toUtf8());

    // Refused for its emission type: stays O with the refusal.
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(215, 0, "Rejeicao: Falha no schema XML: tpEmis"));
    EXPECT_EQ(F3(), "O");
    EXPECT_EQ(Coluna("CONT_RECUSA"), "215");
    EXPECT_EQ(dialogos.value(0), "CT-e em contingência recusado");

    // 170 hours later, still out: the note says the 168 hours have passed.
    Relogio::Congelar(QDateTime::currentDateTime().addSecs(170 * 3600));
    sim->Roteirizar(Passo(108));
    EXPECT_EQ(F3(), "O");
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.front().titulo, "A Sefaz ainda não voltou");
    EXPECT_TRUE(pedidos.front().nota.contains("Já passou de 168 horas da emissão")) << pedidos.front().nota.toStdString();
    Relogio::Soltar();

    // Back: the off-line CT-e is authorised with its key, and the old number (unknown to the authority) settled.
    Sql("update DFE_NUMERO_PENDENTE set DATAHORA = DATEADD(-1 HOUR TO LOCALTIMESTAMP)");
    const QString chave = Coluna("CHAVE");
    EXPECT_EQ(F3(), "T") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Coluna("CHAVE"), chave);
    EXPECT_TRUE(sim->CTeAutorizados().contains(chave));
    EXPECT_EQ(Valor("select SITUACAO from DFE_NUMERO_PENDENTE"), "N");
    EXPECT_TRUE(dialogos.contains("Números regularizados"));
}

TEST_F(FluxoCTe, OfflineSemMotivoNaoMexeNaLinha) {
    sim->Roteirizar(Passo(108));
    sim->Roteirizar(Passo(108));
    respostas << "Off-line";   // and no text: the reason dialog is declined
    EXPECT_EQ(F3(), "A");
    EXPECT_TRUE(Coluna("CHAVE").isEmpty());
    EXPECT_TRUE(Coluna("DH_CONTINGENCIA").isEmpty());
    EXPECT_EQ(Coluna("NUMERO"), "1");
}
