// The average-ticket dashboard's host: its page's "sair", "atualizar" and
// "periodo" requests.
#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "reports/telas/FrmDashboard.h"
#include "reports/telas/PainelWeb.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "ui/reports/PaginaPainel.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
class TPaginaDoDashboard : public IPaginaPainel {
public:
    explicit TPaginaDoDashboard(QWidget* dono) : FWidget(new QWidget(dono)) {}
    QWidget* Widget() override { return FWidget; }
    void Navegar(const QUrl&) override {}
    void RodarScript(const QString& s) override { Scripts << s; }
    QStringList Scripts;

private:
    QWidget* FWidget;
};

class PainelDashboard : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 11, 16), QTime(9, 0)));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        ganchos = GanchosPainel();
        GanchosPainel().MotivoIndisponivel = [] { return QString(); };
        GanchosPainel().CriarPagina = [this](QWidget* dono) { return pagina = new TPaginaDoDashboard(dono); };
    }
    void TearDown() override {
        GanchosPainel() = ganchos;
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    TBancoMigrado banco;
    TDados dados;
    TGanchosPainel ganchos;
    TPaginaDoDashboard* pagina = nullptr;
};

TEST_F(PainelDashboard, PeriodoAtualizarESair) {
    auto* frm = new Tfrmdashboard(dados, nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Tfrmdashboard> vivo(frm);
    frm->show();
    ASSERT_NE(pagina, nullptr);
    pagina->AoNavegar(true, 0);
    pagina->AoMensagem(R"({"acao":"periodo","preset":"livre","ini":"2026-11-01","fim":""})");
    EXPECT_EQ(frm->Periodo().Preset, "mes");
    ASSERT_EQ(pagina->Scripts.size(), 1);
    EXPECT_TRUE(pagina->Scripts[0].contains("preset:\"mes\""));
    pagina->AoMensagem(R"({"acao":"periodo","preset":"7d"})");
    EXPECT_EQ(frm->Periodo().Ini, QDate(2026, 11, 10));
    pagina->AoMensagem(R"({"acao":"atualizar"})");
    EXPECT_EQ(frm->Periodo().Ini, QDate(2026, 11, 10));
    EXPECT_EQ(pagina->Scripts.size(), 3);
    pagina->AoMensagem("{nao json");
    pagina->AoMensagem(R"({"acao":"outra"})");
    EXPECT_EQ(pagina->Scripts.size(), 3);
    pagina->AoMensagem(R"({"acao":"sair"})");
    EXPECT_TRUE(vivo);
    for (int i = 0; i < 5 && vivo; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(vivo);
}
}  // namespace
