// The ABC panel's host: the page's filter, product, size/colour and preview
// requests over a real database and a page that records its scripts.
#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "reports/telas/FrmRelCurvaABC.h"
#include "reports/telas/PainelWeb.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "ui/reports/PaginaPainel.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Plays the browser in these tests: it records scripts instead of running them, and the tests call
// AoNavegar and AoMensagem on it to act as the page. The widget is a child of dono, which deletes
// it.
class TPaginaDaCurva : public IPaginaPainel {
public:
    explicit TPaginaDaCurva(QWidget* dono) : FWidget(new QWidget(dono)) {}
    QWidget* Widget() override { return FWidget; }
    void Navegar(const QUrl&) override {}
    void RodarScript(const QString& s) override { Scripts << s; }
    QStringList Scripts;

private:
    QWidget* FWidget;
};

// Opening a product or a preview is queued, so tests run the event loop before checking the
// result. The fixed five passes also end when nothing was queued.
void Processar() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class PainelCurvaABC : public TesteComPasta {
protected:
    // The clock is frozen and the hooks are replaced before the form exists. The old hooks are
    // saved first because they are global and would otherwise leak into other tests.
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        Sql("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'LOJA', 'LOJA', 3)");
        Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, QTD_ATUAL, QTD_MIN, GRADE, ATIVO) "
            "VALUES (7, 1, 'CAMISETA', 1, 'UN', '2020-01-01', 10, 1, 0, 'S', 'S')");
        Sql("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD) VALUES (1, 7, 'P', 'AZUL', 1)");
        Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (1, '2026-11-05', 200, 'F', 1)");
        // FK_GRADE ties the sale to the P/AZUL row, which is how the size/colour reply can show 20
        // sold for 200.
        Sql("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, SITUACAO, FK_GRADE) VALUES (1, 1, 7, 20, 200, 'F', 1)");
        ganchos = GanchosPainel();
        exibir = GanchosRelatorio().Exibir;
        GanchosPainel().MotivoIndisponivel = [] { return QString(); };
        // The assignment hands the page to the panel and keeps a pointer to it, so pagina stays
        // null until the panel asks for a page.
        GanchosPainel().CriarPagina = [this](QWidget* dono) { return pagina = new TPaginaDaCurva(dono); };
        GanchosRelatorio().Exibir = [this](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                           const QString&) { exibidos << caminho; };
        apresentador = ApresentadorDialogoAtual();
        // Answers at once, so no message box can block the run; the text is kept for the tests to
        // compare.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        frm = std::make_unique<TfrmRelCurvaABC>(dados, nullptr);
        frm->AoAbrirProduto = [this](int codigo, const QString& modo) { abertos << QStringLiteral("%1:%2").arg(codigo).arg(modo); };
    }
    // The form goes first, while the hooks, the clock and the connection it was built with are
    // still in place. pagina must not be used after that.
    void TearDown() override {
        frm.reset();
        GanchosPainel() = ganchos;
        GanchosRelatorio().Exibir = exibir;
        DefinirApresentadorDialogo(apresentador);
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    void Sql(const QString& s) { ExecutarSql(dados.Conexao, s); }
    // Iniciar creates the page, so it must come before AoNavegar, which reports a finished
    // navigation in the browser's place.
    void Abrir() {
        frm->Painel()->Iniciar();
        pagina->AoNavegar(true, 0);
    }
    // Members are destroyed in reverse order, so banco comes before dados: the connection closes
    // before its database goes away.
    TBancoMigrado banco;
    TDados dados;
    TGanchosPainel ganchos;
    decltype(GanchosRelatorio().Exibir) exibir;
    TApresentadorDialogo apresentador;
    std::unique_ptr<TfrmRelCurvaABC> frm;
    TPaginaDaCurva* pagina = nullptr;
    QStringList abertos, dialogos, exibidos;
};

TEST_F(PainelCurvaABC, FiltroLivreSemAsDuasDatasNaoMudaNadaESemPresetMantemOPeriodo) {
    Abrir();
    // The free period lacks "fim", so the whole request is dropped: not even the valid base "qtd"
    // is taken.
    pagina->AoMensagem(R"({"acao":"filtro","preset":"livre","ini":"2026-11-01","base":"qtd"})");
    EXPECT_TRUE(pagina->Scripts.isEmpty());
    EXPECT_EQ(frm->Filtros().Base, TBaseABC::baFaturamento);
    // Without a preset the period stays at the month's start, 2026-11-01, while the other fields
    // apply. Company 0 stands for all companies.
    pagina->AoMensagem(R"({"acao":"filtro","base":"mrg","emp":0,"grupo":0,"alvo":45,"estoque":1})");
    EXPECT_EQ(frm->Filtros().Base, TBaseABC::baMargem);
    EXPECT_EQ(frm->Filtros().Empresa, 0);
    EXPECT_EQ(frm->Filtros().DiasAlvo, 45);
    EXPECT_TRUE(frm->Filtros().SoEstoque);
    EXPECT_EQ(frm->Filtros().Ini, QDate(2026, 11, 1));
    ASSERT_EQ(pagina->Scripts.size(), 1);  // the page shows its own loader
    EXPECT_TRUE(pagina->Scripts[0].startsWith("aplicarDados({empresa:\"Todas as empresas\",emp:0,"));
    EXPECT_TRUE(pagina->Scripts[0].contains("base:\"mrg\",alvo:45,"));
    // A target that is not a number falls back to 30 instead of keeping the earlier 45. The "sem"
    // preset covers six months counting the current one, so November goes back to 1 June.
    pagina->AoMensagem(R"({"acao":"filtro","preset":"sem","alvo":"x"})");
    EXPECT_EQ(frm->Filtros().Ini, QDate(2026, 6, 1));
    EXPECT_EQ(frm->Filtros().DiasAlvo, 30);
}

TEST_F(PainelCurvaABC, ProdutoSoComCodigoPositivoEForaDoEventoDoNavegador) {
    Abrir();
    // As a supervisor the user is not asked for permission, so the register opens without a modal
    // window.
    dados.eSupervisor = true;
    pagina->AoMensagem(R"({"acao":"produto","id":0,"modo":"kardex"})");
    pagina->AoMensagem(R"({"acao":"produto","id":-3,"modo":"cadastro"})");
    // An unknown mode is not refused: it opens the stock card, hence "7:kardex" below. The id sent
    // as the text "7" in the next request is accepted as a number.
    pagina->AoMensagem(R"({"acao":"produto","id":7,"modo":"qualquer"})");
    pagina->AoMensagem(R"({"acao":"produto","id":"7","modo":"cadastro"})");
    EXPECT_TRUE(abertos.isEmpty());  // queued, not inside the browser's event
    Processar();
    EXPECT_EQ(abertos, QStringList({"7:kardex", "7:cadastro"}));
}

// A user who is not a supervisor gets the supervisor's window before the
// product register; refused, the register never opens. The stock card asks nobody.
TEST_F(PainelCurvaABC, CadastroPedeSupervisorAQuemNaoEAntesDeAbrir) {
    Abrir();
    dados.eSupervisor = false;
    QStringList pedidos;
    QTimer t;
    // The supervisor's window is modal and holds up the test until it closes, so the refusal has
    // to come from a timer that fires inside the window's own event loop.
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* s = qobject_cast<TFrmSupervisor*>(QApplication::activeModalWidget())) {
            pedidos << s->lblMotivo->text() + (abertos.isEmpty() ? QString() : QStringLiteral(" (já aberto)"));
            s->reject();
        }
    });
    t.start(20);
    pagina->AoMensagem(R"({"acao":"produto","id":7,"modo":"cadastro"})");
    Processar();
    t.stop();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos[0].contains(QString::fromUtf8("Abrir o cadastro do produto pelo relatório."))) << pedidos[0].toStdString();
    EXPECT_TRUE(abertos.isEmpty());
    // The timer runs again so that an unexpected prompt would be counted and closed; the count
    // staying at 1 shows the stock card raised none.
    t.start(20);
    pagina->AoMensagem(R"({"acao":"produto","id":7,"modo":"kardex"})");
    Processar();
    t.stop();
    EXPECT_EQ(pedidos.size(), 1);
    EXPECT_EQ(abertos, QStringList{QStringLiteral("7:kardex")});
}

TEST_F(PainelCurvaABC, GradeAntesDoCalculoEIgnoradaDepoisVaiParaAPagina) {
    frm->Painel()->Iniciar();
    // The page exists but nothing has been calculated yet, so the request gets no reply, not even
    // an empty list.
    pagina->AoMensagem(R"({"acao":"grade","id":7})");
    EXPECT_TRUE(pagina->Scripts.isEmpty());
    pagina->AoNavegar(true, 0);
    // The filter calculates at once and sends its own script; the list is cleared next so that
    // only the size/colour reply is counted.
    pagina->AoMensagem(R"({"acao":"filtro","base":"fat"})");
    pagina->Scripts.clear();
    pagina->AoMensagem(R"({"acao":"grade","id":7})");
    ASSERT_EQ(pagina->Scripts.size(), 1);
    EXPECT_EQ(pagina->Scripts[0], "receberGrade(7,[{t:\"P\",c:\"AZUL\",b:\"\",s:1,vd:20,v:200}])");
}

TEST_F(PainelCurvaABC, PreviaSemFornecedorCobreTodosEVaziaAvisa) {
    Abrir();
    pagina->AoMensagem(R"({"acao":"filtro","base":"fat"})");
    // 20 sold in 20 days with 1 in stock: coverage 1 day, 29 to buy at 10.
    pagina->AoMensagem(R"({"acao":"previa"})");
    Processar();
    ASSERT_EQ(exibidos.size(), 1);
    QFile f(exibidos[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("Todos os fornecedores"));
    EXPECT_TRUE(html.contains("Total estimado da compra: R$ 290,00"));
    // No item matches supplier 55, so the user gets a message instead of an empty report.
    pagina->AoMensagem(R"({"acao":"previa","forn":55})");
    Processar();
    EXPECT_EQ(dialogos, QStringList({"Nao ha item de Curva A ou B abaixo do alvo de cobertura para este fornecedor."}));
}
}  // namespace
