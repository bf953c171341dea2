// The NCM suggestion of the product register, through the window, with the
// prediction service simulated on loopback as Servicos.ini names it.
#include "catalog/telas/FrmCadProduto.h"
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/rules/NCMResolverService.h"
#include "platform/base/PastaDoPrograma.h"
#include "sim/produtos/ServicoWebSimulado.h"
#include "ui/kit/Botao.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QByteArray Previsao(double primeira, double segunda) {
    return QStringLiteral("event: complete\ndata: [{\"label\":\"22021000\",\"confidences\":[{\"label\":\"22021000\","
                          "\"confidence\":%1},{\"label\":\"22029900\",\"confidence\":%2}]},\"Águas minerais\"]\n\n")
        .arg(primeira)
        .arg(segunda)
        .toUtf8();
}

class SugestaoNCM : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA TESTE') matching (CODIGO)");
        NCMResolver().LimparCache();
        NCMResolver().ValidadorVigencia = {};
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos << p;
            return TRespostaDialogo{p.titulo == QStringLiteral("Confirme o NCM") ? escolha : 0, {}};
        });
        sim.Responder("POST", "/gradio_api/call/PredictNCM", {200, "{\"event_id\":\"ev\"}"});
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        NCMResolver().LimparCache();
        TesteComDados::TearDown();
    }
    void Ligar() {
        QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Consultas/NCM"), sim.Base());
    }
    void Prever(double primeira, double segunda) {
        sim.Responder("GET", "/gradio_api/call/PredictNCM/ev", {200, Previsao(primeira, segunda), "text/event-stream"});
    }
    // Types the description in the register, the active window, and leaves it with Tab.
    static void SairDaDescricao(TFrmCadProduto& f, const QString& texto) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QLineEdit* e = f.Texto("DESCRICAO");
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    static QStringList Historico(TFrmCadProduto& f) { return f.txtHistorico->toPlainText().split('\n'); }
    int Perguntas() const {
        int n = 0;
        for (const TPedidoDialogo& p : pedidos) n += p.titulo == QStringLiteral("Confirme o NCM");
        return n;
    }

    TServicoWebSimulado sim;
    QList<TPedidoDialogo> pedidos;
    int escolha = 0;
};

// Leaving the description of a product without NCM: a sure answer fills the
// NCM at once; a short description asks nothing; with the service off the
// history says why and the NCM stays.
TEST_F(SugestaoNCM, SaindoDaDescricaoPreencheQuandoHaCerteza) {
    TFrmCadProduto desligado(*dados, 0);
    desligado.show();
    SairDaDescricao(desligado, "AGUA MINERAL");
    EXPECT_EQ(desligado.Texto("NCM")->text(), "00000000");
    EXPECT_TRUE(Historico(desligado).first().startsWith(
        QString::fromUtf8("Não foi possível obter o NCM: A sugestão de NCM pela descrição não está ligada")));
    EXPECT_TRUE(sim.Pedidos().isEmpty());

    Ligar();
    Prever(0.92, 0.05);
    TFrmCadProduto f(*dados, 0);
    f.show();
    SairDaDescricao(f, "AGUA");
    EXPECT_TRUE(sim.Pedidos().isEmpty());
    SairDaDescricao(f, "AGUA MINERAL 500ML");
    EXPECT_EQ(f.Texto("NCM")->text(), "22021000");
    EXPECT_EQ(Historico(f), (QStringList{"Sugestão: 22021000 (92%)", "Águas minerais", "   22021000   92%", "   22029900   5%",
                                         "NCM preenchido automaticamente."}));
    EXPECT_TRUE(pedidos.isEmpty());
}

// A medium-confidence answer leaves the NCM and, once the event is over,
// offers the choice: a suggestion chosen is written; leaving it blank is
// respected, and the same description is not asked about again.
TEST_F(SugestaoNCM, ConfiancaMediaPerguntaUmaVezDepoisDoEvento) {
    Ligar();
    Prever(0.55, 0.3);
    TFrmCadProduto f(*dados, 0);
    f.show();
    escolha = 2;  // "Deixar em branco"
    SairDaDescricao(f, "REFRIGERANTE DE GUARANA");
    EXPECT_EQ(Perguntas(), 0) << "a pergunta espera o evento acabar";
    EXPECT_EQ(Historico(f).last(), QString::fromUtf8("Sugestão com confiança média (55%): o campo NCM não foi alterado. Use a "
                                                     "lupa ao lado do NCM para escolher."));
    QTest::qWait(50);
    ASSERT_EQ(Perguntas(), 1);
    const TPedidoDialogo& p = pedidos.last();
    EXPECT_EQ(p.botoes, (QStringList{"22021000   (55%)", "22029900   (30%)", "Deixar em branco"}));
    EXPECT_EQ(p.detalhes, QStringList{"22021000 - Águas minerais"});
    EXPECT_EQ(p.nota, "Confiança da primeira opção: 55%");
    EXPECT_EQ(Historico(f).last(), "O operador preferiu deixar o NCM em branco.");
    EXPECT_EQ(f.Texto("NCM")->text(), "00000000");

    SairDaDescricao(f, "REFRIGERANTE DE GUARANA");
    QTest::qWait(50);
    EXPECT_EQ(Perguntas(), 1);

    escolha = 1;
    SairDaDescricao(f, "REFRIGERANTE DE LIMAO");
    QTest::qWait(50);
    ASSERT_EQ(Perguntas(), 2);
    EXPECT_EQ(f.Texto("NCM")->text(), "22029900");
    EXPECT_EQ(Historico(f).last(), "NCM escolhido pelo operador: 22029900   (30%)");
}

// The search button beside the NCM: an NCM already typed is kept and nothing
// is asked; otherwise the choice comes at once, with the low-confidence note.
TEST_F(SugestaoNCM, LupaDoNCMPerguntaOuDizQueJaEstaPreenchido) {
    Ligar();
    Prever(0.2, 0.1);
    TFrmCadProduto f(*dados, 0);
    f.show();
    f.Texto("DESCRICAO")->setText("PARAFUSO SEXTAVADO");
    f.Texto("NCM")->setText("73181500");
    QTest::mouseClick(f.findChild<TBotaoBS*>("btBuscarNCM"), Qt::LeftButton);
    EXPECT_EQ(Historico(f).last(), QString::fromUtf8("O NCM já está preenchido (73181500). Apague o NCM para buscar de novo."));
    EXPECT_TRUE(sim.Pedidos().isEmpty());

    f.Texto("NCM")->setText("00000000");
    escolha = 0;
    QTest::mouseClick(f.findChild<TBotaoBS*>("btBuscarNCM"), Qt::LeftButton);
    ASSERT_EQ(Perguntas(), 1);
    const TPedidoDialogo& p = pedidos.last();
    EXPECT_EQ(p.mensagem, QString::fromUtf8("A busca automática não teve certeza deste produto. Escolha o NCM ou deixe em "
                                            "branco para preencher depois."));
    EXPECT_EQ(p.detalhes.last(), QString::fromUtf8("A busca teve pouca certeza aqui. Confira o código antes de aceitar -- NCM "
                                                   "errado não é recusado pela Sefaz, aparece depois na apuração."));
    EXPECT_EQ(p.padrao, 0);
    EXPECT_EQ(f.Texto("NCM")->text(), "22021000");
    EXPECT_EQ(Historico(f).last(), "NCM escolhido pelo operador: 22021000   (20%)");
}
}  // namespace
