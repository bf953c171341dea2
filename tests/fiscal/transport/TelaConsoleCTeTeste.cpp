// The road CT-e console on screen (offscreen): F2 creates a numbered CT-e,
// F3 sends the selected one to the simulated authority, F4 cancels it.
#include "LojaCTe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/telas/FrmConsCTeRodo.h"
#include "platform/fiscal/ClienteCTe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QTabBar>
#include <QTest>

bool TestesPrecisamDeTela() { return true; }

namespace {
class TelaConsoleCTe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo;
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, QStringLiteral("Frete desfeito pelo cliente hoje")};
            return TRespostaDialogo{p.botoes.contains("Sim") ? int(p.botoes.indexOf("Sim")) : 0, {}};
        });
        tela = std::make_unique<TfrmConsCTe_Rodo>(dados, nullptr);
        tela->CriarComponente = [this] {
            auto c = std::make_unique<TComponenteCTe>(config, certificado);
            c->DefinirArquivoCAs(sim->ArquivoCA());
            c->DefinirLimiteSegundos(2);
            return c;
        };
        tela->resize(1366, 700);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        DefinirApresentadorDialogo({});
        EnderecosCTe::DefinirBaseDeTeste({});
        sim.reset();
    }
    int Linhas() { return tela->grade->model()->rowCount(); }
    TDados dados;
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TfrmConsCTe_Rodo> tela;
    QStringList dialogos;
};
}  // namespace

TEST_F(TelaConsoleCTe, NovoTransmitirECancelarPelasTeclas) {
    EXPECT_EQ(Linhas(), 0);   // the "Transmitido" tab: nothing yet
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos.value(0), "CT-e novo");
    EXPECT_EQ(tela->abas->currentIndex(), 1);   // "Aberto"
    EXPECT_EQ(Linhas(), 2);                     // the fixture's CT-e and the new one
    EXPECT_EQ(Valor("select max(NUMERO) from CTE_MASTER"), "2");
    // The fixture's CT-e (number 1) goes out: F3 with the authority up asks nothing.
    tela->grade->setCurrentIndex(tela->grade->model()->index(0, 1));
    ASSERT_EQ(tela->CodigoAtual(), cte.Codigo);
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(dialogos, QStringList{"CT-e autorizado"});
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), "T");
    tela->abas->setCurrentIndex(0);
    EXPECT_EQ(Linhas(), 1);
    EXPECT_TRUE(tela->btCancelar->isVisible());
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.last(), "Pronto") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), "C");
    EXPECT_EQ(Linhas(), 0);
    EXPECT_LE(tela->width(), 1366);
}
