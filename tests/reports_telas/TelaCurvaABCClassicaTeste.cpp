// The printed ABC curve's dialog opened by its menu item: the period check,
// nothing to print, and the report with its parameter text.
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "reports/telas/FrmParCurvaABC.h"
#include "reports/telas/RegistroRelatorios.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "ui/kit/Campos.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TelaCurvaABCClassica : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        ExecutarSql(dados.Conexao, "INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'LOJA', 'LOJA', 3)");
        ExecutarSql(dados.Conexao, "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, ATIVO) "
                                   "VALUES (1, 1, 'CAFE MOIDO', 1, 'UN', '2020-01-01', 1, 'S')");
        ExecutarSql(dados.Conexao, "INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) "
                                   "VALUES (1, '2026-11-10', '2026-11-10', 30, 'F', 1)");
        ExecutarSql(dados.Conexao, "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, SITUACAO) VALUES (1, 1, 1, 2, 30, 'F')");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        GanchosRelatorio().Exibir = [this](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                           const QString&) { relatorio = LerTexto(caminho); };
        RegistrarTelasRelatorios(registro);
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnCurvaABC);
        ASSERT_NE(t, nullptr);
        tela.reset(dynamic_cast<TfrmParCurvaABC*>(t->fabrica(TContextoTela{dados, ItemMenu::MnCurvaABC, nullptr})));
        ASSERT_NE(tela, nullptr);
    }
    void TearDown() override {
        tela.reset();
        GanchosRelatorio().Exibir = {};
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    TBancoMigrado banco;
    TDados dados;
    TRegistroShell registro;
    std::unique_ptr<TfrmParCurvaABC> tela;
    QStringList dialogos;
    QString relatorio;
};

TEST_F(TelaCurvaABCClassica, PeriodoSemFimAvisaENadaGrava) {
    EXPECT_EQ(tela->cbEmpresa->currentText(), QStringLiteral("<todas as empresas>"));
    EXPECT_EQ(tela->MaskInicio->Data(), QDate(2026, 11, 1));
    tela->chkPeriodo->setChecked(true);
    tela->MaskFim->Limpar();
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Falta preencher | Informe a data inicial e a final do período.")});
    EXPECT_EQ(ValorConfirmado(dados.Conexao, "SELECT GEN_ID(GEN_CURVA_ABC_EXECUCAO, 0) FROM RDB$DATABASE"), "0");
    EXPECT_TRUE(relatorio.isEmpty());
}

TEST_F(TelaCurvaABCClassica, ImprimeOPeriodoOuDizQueNaoHaNada) {
    tela->chkPeriodo->setChecked(true);
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("PERÍODO DE 01/11/2026 ATÉ 20/11/2026"))) << relatorio.left(2000).toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("CAFE MOIDO")));
    EXPECT_EQ(ValorConfirmado(dados.Conexao, "SELECT COUNT(*) FROM CURVA_ABC"), "0");  // the run's rows went with the report
    relatorio.clear();
    tela->MaskInicio->SetData(QDate(2026, 11, 15));
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Nada encontrado | Não existe nenhum registro para ser visualizado!")});
    EXPECT_TRUE(relatorio.isEmpty());
}
}  // namespace
