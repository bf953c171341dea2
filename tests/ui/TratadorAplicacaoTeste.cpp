// The data module's handler in front of the application's error hook: the
// start-up's wiring puts it there, an outage shown twice within 5 s appears
// once, and the handler that was there before comes back when the data
// module ends.
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "platform/db/ErroBanco.h"
#include "support/Ambiente.h"
#include "ui/kit/Aplicacao.h"

#include <gtest/gtest.h>

namespace {
class TratadorAplicacao : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        InstalarGanchoErro();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    static void Queda() {
        ExecutarSobGancho(nullptr, [] {
            throw EBancoDeDados(QStringLiteral("Error reading data from the connection."), {CodigoFb::NetReadErr});
        });
    }
    QStringList dialogos;
};
}

TEST_F(TratadorAplicacao, QuedaRepetidaEm5sApareceUmaVezEOAvisoDaJanelaRodaSempre) {
    ASSERT_FALSE(TratadorDaAplicacao());
    {
        TDados dados;
        InstalarRecuperacaoESentinela(dados);  // the start-up's wiring
        dados.Ganchos.CriarRecuperacao(dados);  // the data module's first step
        ASSERT_TRUE(TratadorDaAplicacao());
        int ofertas = 0;
        dados.Recuperacao->AoAvisarQueda = [&] { ++ofertas; };
        Queda();
        Relogio::Avancar(4000);
        Queda();
        ASSERT_EQ(dialogos.size(), 1) << dialogos.join('\n').toStdString();
        EXPECT_EQ(dialogos[0], QStringLiteral("Falha / ") + dados.Recuperacao->TextoDaQueda());
        EXPECT_EQ(ofertas, 2);
        EXPECT_EQ(LinhasDoLog("Sistema").filter("aviso da queda repetido, nao mostrado").size(), 1);
        EXPECT_EQ(LinhasDoLog("Banco").filter("texto do banco (o operador viu a frase em portugues)").size(), 1);
        // Past 5 s the outage is shown again; a rule's refusal is always shown.
        Relogio::Avancar(5001);
        Queda();
        ExecutarSobGancho(nullptr, [] { throw Excecao(QStringLiteral("Estoque insuficiente.")); });
        EXPECT_EQ(dialogos.size(), 3);
    }
    EXPECT_FALSE(TratadorDaAplicacao()) << "o tratador anterior volta quando o modulo de dados acaba";
    ExecutarSobGancho(nullptr, [] { throw Excecao(QStringLiteral("Depois do fim.")); });
    EXPECT_EQ(dialogos.size(), 4);
}

// The start-up's status window for the data module's slow steps.
#include "core/data/ServicosVizinhos.h"
#include "ui/kit/Espera.h"

#include <QApplication>

namespace {
QList<TfrmStatus*> StatusVisiveis() {
    QList<TfrmStatus*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmStatus*>(w); s && s->isVisible()) r << s;
    return r;
}
}

TEST(StatusDosServicos, MostrarEFecharUsamAJanelaDeStatus) {
    const TServicosVizinhos antes = ServicosVizinhos();
    InstalarStatusDosServicos();
    ServicosVizinhos().MostrarStatus(QStringLiteral("Aguarde, Iniciando o TEF... "));
    QApplication::processEvents();
    ASSERT_EQ(StatusVisiveis().size(), 1);
    EXPECT_EQ(StatusVisiveis()[0]->Mensagem(), Espera::MensagemLimpa(QStringLiteral("Aguarde, Iniciando o TEF... ")));
    ServicosVizinhos().FecharStatus();
    QApplication::processEvents();
    EXPECT_TRUE(StatusVisiveis().isEmpty());
    ServicosVizinhos() = antes;
}
