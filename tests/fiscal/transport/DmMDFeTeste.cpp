// The MDF-e cancellation event against the simulated authority: registered,
// the manifest goes to 'C' with one event row; refused, nothing is stored.
#include "LojaCTe.h"

#include "fiscal/transport/DmMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "sim/sefaz/SefazSimulada.h"

namespace {
// Each test gets a fresh simulated authority and one manifest in 'T', the state the cancellation
// starts from.
class EventosMDFe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        // This address is set outside the fixture object, so it would stay in force for later
        // tests unless TearDown cleared it.
        EnderecosMDFe::DefinirBaseDeTeste(sim->Base());
        comp.tpAmb = 2;
        comp.pastaEsquemas = NotasDeTeste::PastaEsquemas();
        comp.arquivoCAs = sim->ArquivoCA();
        comp.limiteSegundos = 2;
        comp.certificado = certificado;
        // The 42 digits here plus the "7" make 43, and Digito supplies the 44th; model 58, series
        // 001 and number 000000007 match the row inserted below.
        const QString semDv = QStringLiteral("432612112223330001815800100000000710000000");
        chave = semDv + "7" + QString::number(ChaveAcesso::Digito(semDv + "7"));
        Sql(QStringLiteral("insert into MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, SITUACAO, CHAVE, PROTOCOLO, "
                           "FK_TRANSPORTADOR, UF_FIM, ID_MUNICIPIO, QTD_CTE, VALOR_CARGA) values (1, 1, 1, 7, 'T', '%1', "
                           "'943000000000001', 0, 'RS', '4305108', 1, 100)").arg(chave));
    }
    void TearDown() override {
        // The address is cleared before the simulator is destroyed, so it never points at a server
        // that has gone.
        EnderecosMDFe::DefinirBaseDeTeste({});
        sim.reset();
    }
    std::unique_ptr<TSefazSimulada> sim;
    TComponenteMDFe comp;
    QString chave;
};
}  // namespace

TEST_F(EventosMDFe, CancelamentoRegistradoGuardaUmEventoERecusadoNada) {
    TDmMDFe dm(*con, comp, 7);
    // Only one answer is scripted, so the first send gets 220 and the second falls to the
    // simulator's own reply, stored below as 135.
    sim->Roteirizar([] { TSefazSimulada::TPasso p; p.cStat = 220; p.xMotivo = "Rejeicao: prazo de cancelamento superior"; return p; }());
    try {
        dm.EnviarCancelamento(chave, "943000000000001", "Viagem desfeita pelo cliente", "11.222.333/0001-81");
        // Without this a send that did not throw would slip past the catch unnoticed.
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "220 - Rejeicao: prazo de cancelamento superior");
    }
    EXPECT_EQ(Valor("select count(*) from MDFE_EVENTOS"), "0");
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER"), "T");
    EXPECT_TRUE(dm.EnviarCancelamento(chave, "943000000000001", "Viagem desfeita pelo cliente", "11.222.333/0001-81"))
        << sim->UltimoErro().toStdString();
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER"), "C");
    // With a count of 1, each max() simply reads that row's value; USUARIO is the 7 given to the
    // constructor.
    EXPECT_EQ(Valor("select count(*) || '|' || max(TIPO_EVENTO) || '|' || max(CSTAT) || '|' || max(USUARIO) || '|' || "
                    "max(FK_MDFE_MASTER) from MDFE_EVENTOS"), "1|110111|135|7|1");
    EXPECT_THROW(dm.EnviarCancelEncerramento(chave, "1", "Viagem desfeita pelo cliente", "11222333000181"), Excecao);
}
