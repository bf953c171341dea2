// The income statement panel's host over a page that records what it is
// told: the first load after the navigation, the page's requests, the
// fallback without the browser.
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "reports/telas/FrmRelDRE.h"
#include "reports/telas/PainelWeb.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "ui/reports/PaginaPainel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// Stays outside the unnamed namespace to keep external linkage; inside it, code in other files
// could not link to it.
bool TestesPrecisamDeTela() { return true; }

namespace {
// Besides the scripts it keeps the address it was sent to, so a test can check the navigation
// without loading anything.
class TPaginaGravada : public IPaginaPainel {
public:
    explicit TPaginaGravada(QWidget* dono) : FWidget(new QWidget(dono)) {}
    QWidget* Widget() override { return FWidget; }
    void Navegar(const QUrl& e) override { Endereco = e; }
    void RodarScript(const QString& s) override { Scripts << s; }
    QUrl Endereco;
    QStringList Scripts;

private:
    QWidget* FWidget;
};

// Each test builds its own form, which lets it change a hook first. The form is local, so it is
// gone before TearDown restores the hooks.
class PainelDRE : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        // The markup in the company name is there to check how text is escaped when written into
        // the page's script.
        ExecutarSql(dados.Conexao, "INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'LOJA <b>x</b>', 'LOJA', 3)");
        ExecutarSql(dados.Conexao, "INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, DESCONTO, SITUACAO, FKEMPRESA) "
                                   "VALUES (1, '2026-11-05', 100, 0, 'F', 1)");
        ganchos = GanchosPainel();
        GanchosPainel().MotivoIndisponivel = [] { return QString(); };
        GanchosPainel().CriarPagina = [this](QWidget* dono) { return pagina = new TPaginaGravada(dono); };
    }
    void TearDown() override {
        GanchosPainel() = ganchos;
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    // Reads the file afresh on each call, because the panel rewrites it between checks: first with
    // null, later with the data. If it cannot be opened the result is empty.
    QString Arquivo() const {
        QFile f(PastaDoPrograma::Arquivo("Relatorio/html/dre.html"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    TBancoMigrado banco;
    TDados dados;
    TGanchosPainel ganchos;
    TPaginaGravada* pagina = nullptr;
};

TEST_F(PainelDRE, SemONavegadorOArquivoJaTemOsDadosEOPainelDeFalhaAparece) {
    // Must be set before the form starts: with a reason given, the panel creates no page and shows
    // the failure panel with that reason.
    GanchosPainel().MotivoIndisponivel = [] { return QStringLiteral("falta o QtWebEngineProcess"); };
    TfrmRelDRE frm(dados, nullptr);
    QUrl aberto;
    TPainelWeb::AbrirNoSistema() = [&aberto](const QUrl& u) { aberto = u; };
    frm.Painel()->Iniciar();
    ASSERT_NE(frm.Painel()->PainelFalha(), nullptr);
    EXPECT_EQ(pagina, nullptr);
    EXPECT_TRUE(frm.Painel()->PainelFalha()->findChild<QLabel*>("lblFalha")->text().contains("Motivo: falta o QtWebEngineProcess"));
    const QString html = Arquivo();
    // The slash in a closing tag is escaped, so a name holding a closing script tag could not end
    // the script block early. JavaScript reads <\/b> as the same text.
    EXPECT_TRUE(html.contains("window.__DADOS__ = {empresa:\"LOJA <b>x<\\/b>\""));
    EXPECT_FALSE(html.contains("</b>"));
    auto* botao = frm.Painel()->PainelFalha()->findChild<QWidget*>("btnAbrirNavegador");
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
    EXPECT_EQ(aberto, QUrl::fromLocalFile(frm.Painel()->Arquivo()));
    // TearDown does not restore this hook, and the earlier lambda refers to the local variable
    // aberto, so it is replaced before that variable goes away.
    TPainelWeb::AbrirNoSistema() = [](const QUrl&) {};
}

TEST_F(PainelDRE, DadosSoDepoisDaNavegacaoEPedidoDaPaginaTomaOLugarDoTimer) {
    TfrmRelDRE frm(dados, nullptr);
    frm.Painel()->Iniciar();
    ASSERT_NE(pagina, nullptr);
    // With a browser the file starts without data; the figures arrive later through aplicarDados.
    EXPECT_TRUE(Arquivo().contains("window.__DADOS__ = null;"));
    EXPECT_EQ(pagina->Endereco, TPainelWeb::EnderecoDaPagina(frm.Painel()->Arquivo()));
    EXPECT_TRUE(pagina->Scripts.isEmpty());
    pagina->AoNavegar(true, 0);
    // The navigation only arms the timer for the first load; the request below is answered
    // directly and stops it, so the data is not sent twice.
    ASSERT_TRUE(frm.Painel()->TimerDados()->isActive());
    pagina->AoMensagem(R"({"acao":"periodo","preset":"mesant"})");
    ASSERT_EQ(pagina->Scripts.size(), 2);
    EXPECT_EQ(pagina->Scripts[0], "mostrarCarregando()");
    EXPECT_TRUE(pagina->Scripts[1].startsWith("aplicarDados({empresa:"));
    // The comparison period has the same length and ends the day before: October has 31 days, so
    // it runs from 31 August to 30 September.
    EXPECT_TRUE(pagina->Scripts[1].contains("ini:\"2026-10-01\",fim:\"2026-10-31\",iniAnt:\"2026-08-31\",fimAnt:\"2026-09-30\""));
    EXPECT_FALSE(frm.Painel()->TimerDados()->isActive());
    // The timer's turn comes anyway (as it would with a request in flight): it does nothing.
    frm.Painel()->TimerDados()->start(0);
    // Leaves as soon as the timer has fired; the limit of 50 passes keeps a timer that never fires
    // from hanging the test.
    for (int i = 0; i < 50 && frm.Painel()->TimerDados()->isActive(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(frm.Painel()->TimerDados()->isActive());
    EXPECT_EQ(pagina->Scripts.size(), 2);
    EXPECT_TRUE(Arquivo().contains("window.__DADOS__ = {empresa:"));
}

TEST_F(PainelDRE, PedidosQueOPainelNaoConheceNaoMudamNada) {
    TfrmRelDRE frm(dados, nullptr);
    frm.Painel()->Iniciar();
    pagina->AoNavegar(true, 0);
    // In order: an unknown action, text that is not JSON, JSON that is not an object, a free
    // period without its end, and a date that does not exist (30 February).
    for (const char* m : {R"({"acao":"outra"})", "nao e json", "[1,2]", R"({"acao":"periodo","preset":"livre","ini":"2026-01-01"})",
                          R"({"acao":"periodo","preset":"livre","ini":"2026-02-30","fim":"2026-03-01"})"})
        pagina->AoMensagem(QString::fromLatin1(m));
    EXPECT_TRUE(pagina->Scripts.isEmpty());
    EXPECT_EQ(frm.Periodo().Preset, "mes");
    // Reversed dates are swapped rather than refused, so the period starts on 1 November. The two
    // scripts are the loading notice and the data.
    pagina->AoMensagem(R"({"acao":"periodo","preset":"livre","ini":"2026-11-30","fim":"2026-11-01"})");
    EXPECT_EQ(frm.Periodo().Ini, QDate(2026, 11, 1));
    EXPECT_EQ(pagina->Scripts.size(), 2);
}

TEST_F(PainelDRE, NavegacaoQueFalhaTrocaONavegadorPeloPainelUmaVezSo) {
    TfrmRelDRE frm(dados, nullptr);
    frm.Painel()->Iniciar();
    pagina->AoNavegar(false, 404);
    ASSERT_NE(frm.Painel()->PainelFalha(), nullptr);
    QWidget* primeiro = frm.Painel()->PainelFalha();
    EXPECT_TRUE(primeiro->findChild<QLabel*>("lblFalha")->text().contains("A pagina do painel nao carregou (erro 404)."));
    // The failed navigation also writes the data into the file, since a browser opened outside the
    // program has no host to send it scripts.
    EXPECT_TRUE(Arquivo().contains("window.__DADOS__ = {empresa:"));
    // A second failure keeps the same panel. The page object must outlive the first one, as its
    // callback is still called here.
    pagina->AoNavegar(false, 500);
    EXPECT_EQ(frm.Painel()->PainelFalha(), primeiro);
}

TEST(EnderecoDoPainel, BrancosViramPorCentoVinte) {
    // The address is compared fully encoded, because a QUrl's default text form may show the blank
    // decoded.
    EXPECT_EQ(TPainelWeb::EnderecoDaPagina("/opt/minha loja/Relatorio/html/dre.html").toString(QUrl::FullyEncoded),
              "file:///opt/minha%20loja/Relatorio/html/dre.html");
}
}  // namespace
