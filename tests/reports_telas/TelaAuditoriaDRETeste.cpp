// The audit window opened by its menu item over a real database: what each
// tab lists, what its keys ask and write, and what they refuse.
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "reports/telas/FrmAuditoriaDRE.h"
#include "reports/telas/RegistroRelatorios.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TelaAuditoriaDRE : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        Sql("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'LOJA', 'LOJA', 3)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.mensagem;
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(resposta))), {}};
        });
        RegistrarTelasRelatorios(registro);
    }
    void TearDown() override {
        tela.reset();
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    void Sql(const QString& s) { ExecutarSql(dados.Conexao, s); }
    QString Valor(const QString& s) { return ValorConfirmado(dados.Conexao, s); }
    void Abrir() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnAuditoriaDRE);
        ASSERT_NE(t, nullptr);
        tela.reset(dynamic_cast<TfrmAuditoriaDRE*>(t->fabrica(TContextoTela{dados, ItemMenu::MnAuditoriaDRE, nullptr})));
        ASSERT_NE(tela, nullptr);
        tela->show();
        QCoreApplication::processEvents();
    }
    void IrPara(int aba) {
        tela->findChild<QTabWidget*>(QStringLiteral("pcAbas"))->setCurrentIndex(aba);
        QCoreApplication::processEvents();
    }
    void Tecla(Qt::Key k) { QTest::keyClick(tela.get(), k); }
    QString Legenda(int aba) { return tela->findChild<QTabWidget*>(QStringLiteral("pcAbas"))->tabText(aba); }
    template <class T>
    T* Filho(const char* nome) { return tela->findChild<T*>(QString::fromLatin1(nome)); }

    TBancoMigrado banco;
    TDados dados;
    TRegistroShell registro;
    std::unique_ptr<TfrmAuditoriaDRE> tela;
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim");
};

TEST_F(TelaAuditoriaDRE, SemContaDeDevolucaoCorrigirTodasRecusaENadaMuda) {
    Sql("DELETE FROM PLANO WHERE UPPER(DESCRICAO) STARTING WITH 'DEVOLU'");
    Sql("INSERT INTO PLANO (CODIGO, DESCRICAO, DC, GRUPO_DRE, SUBGRUPO_DRE) VALUES (901, 'ENERGIA', 'D', 'DOP', 'GERAIS')");
    Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKPLANO, HISTORICO, SAIDA, EMPRESA) VALUES (1, '2026-08-10', 901, 'Devolucao venda 5', 30, 1)");
    Abrir();
    EXPECT_EQ(Legenda(0), QStringLiteral("1 · Devoluções (1)"));
    EXPECT_EQ(Filho<QLabel>("lbResumo")->text(),
              QStringLiteral("30,00 em devolução lançada como despesa   ·   6 aba(s) ainda não conferida(s) — abra cada uma para conferir."));
    Tecla(Qt::Key_F2);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Reclassificar 1 lancamento(s) de devolucao"))) << dialogos[0].toStdString();
    EXPECT_EQ(dialogos[1], QStringLiteral("Nao foi possivel corrigir:\n\nNao existe conta de DEVOLUCAO no plano de contas. Cadastre uma "
                                          "antes de corrigir."));
    EXPECT_EQ(Valor("SELECT FKPLANO FROM CAIXA"), "901");
    EXPECT_EQ(tela->Lista(0).Linhas.size(), 1u);

    Sql("INSERT INTO PLANO (CODIGO, DESCRICAO, DC, GRUPO_DRE) VALUES (950, 'DEVOLUCAO DE MERCADORIA', 'D', 'NAO')");
    dialogos.clear();
    Tecla(Qt::Key_F2);
    EXPECT_EQ(dialogos.value(1), QStringLiteral("1 lancamento(s) reclassificado(s)."));
    EXPECT_EQ(Valor("SELECT FKPLANO || '/' || SAIDA FROM CAIXA"), "950/30.00");
    EXPECT_EQ(Legenda(0), QStringLiteral("1 · Devoluções (0)"));
}

TEST_F(TelaAuditoriaDRE, CustoMilQuatrocentosEOitentaDivididoPorCemSemPergunta) {
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, PR_VENDA, ATIVO) "
        "VALUES (1, 1, 'CAFE', 1, 'UN', '2020-01-01', 1480, 15, 'S')");
    Abrir();
    IrPara(4);
    EXPECT_EQ(Legenda(4), QStringLiteral("5 · Custo irreal (1)"));
    ASSERT_EQ(tela->Lista(4).Linhas.size(), 1u);
    EXPECT_EQ(tela->Lista(4).Linhas[0].Textos.mid(5, 2).join('|'), QStringLiteral("98,7|Casa decimal (dividir por 100)"));
    EXPECT_EQ(Filho<QLineEdit>("edtFator")->text(), QStringLiteral("100"));
    EXPECT_EQ(Filho<QLineEdit>("edtNovoCusto")->text(), QStringLiteral("0,00"));
    Tecla(Qt::Key_F3);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Valor("SELECT PR_CUSTO || '/' || PR_CUSTO_ANTERIOR FROM PRODUTO"), "14.80/1480.00");
    EXPECT_EQ(Legenda(4), QStringLiteral("5 · Custo irreal (0)"));
}

TEST_F(TelaAuditoriaDRE, FatorEmBrancoOuCustoAcimaDoPrecoPerguntaAntes) {
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, PR_VENDA, ATIVO) "
        "VALUES (1, 1, 'CAIXA', 1, 'UN', '2020-01-01', 200, 15, 'S')");
    Abrir();
    IrPara(4);
    EXPECT_EQ(Filho<QLineEdit>("edtFator")->text(), QString());
    Tecla(Qt::Key_F3);
    EXPECT_EQ(dialogos.value(0), QStringLiteral("O fator precisa ser maior que 1. Use 100 quando a vírgula se perdeu, ou o número de "
                                                "unidades da caixa."));
    dialogos.clear();
    Tecla(Qt::Key_F2);  // typed cost still 0,00
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Informe o custo correto ou o fator de divisão."));
    dialogos.clear();
    Filho<QLineEdit>("edtNovoCusto")->setText(QStringLiteral("20"));
    resposta = QStringLiteral("Não");
    Tecla(Qt::Key_F2);
    EXPECT_EQ(dialogos.value(0), QStringLiteral("O custo (20,00) continua MAIOR que o preço de venda (15,00).\n\nGravar assim mesmo?"));
    EXPECT_EQ(Valor("SELECT PR_CUSTO FROM PRODUTO"), "200.00");
    Filho<QLineEdit>("edtFator")->setText(QStringLiteral("24"));
    Tecla(Qt::Key_F3);
    EXPECT_EQ(Valor("SELECT PR_CUSTO || '/' || PR_CUSTO_ANTERIOR FROM PRODUTO"), "8.33/200.00");
}

TEST_F(TelaAuditoriaDRE, VendasVaziasSoAsSemVinculoSaoCanceladas) {
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (1, '2026-11-01', 0, 'F', 1)");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (2, '2026-11-02', 0, 'F', 1)");
    Sql("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, SITUACAO) VALUES (1, 2, 1, 0, 'F')");
    Abrir();
    IrPara(5);
    EXPECT_EQ(Legenda(5), QStringLiteral("6 · Vendas vazias (1 de 2)"));
    Tecla(Qt::Key_F2);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Marcar como CANCELADAS as 1 venda(s) finalizadas sem item nenhum?\n\n")));
    EXPECT_EQ(dialogos[1], QStringLiteral("1 venda(s) marcada(s) como cancelada(s)."));
    EXPECT_EQ(Valor("SELECT LIST(SITUACAO) FROM (SELECT * FROM VENDAS_MASTER ORDER BY CODIGO)"), "C,F");
    EXPECT_EQ(Legenda(5), QStringLiteral("6 · Vendas vazias (0 de 1)"));
}

TEST_F(TelaAuditoriaDRE, TituloSoRecebeAContaEscolhidaEContaGanhaOGrupoSugerido) {
    Sql("INSERT INTO PLANO (CODIGO, DESCRICAO, DC, GRUPO_DRE) VALUES (901, 'ALUGUEL DO GALPAO', 'D', 'DOP')");
    Sql("INSERT INTO PLANO (CODIGO, DESCRICAO, DC) VALUES (907, 'RENDA EXTRA', 'C')");
    Sql("INSERT INTO CPAGAR (CODIGO, DATA, VALOR, FKEMPRESA, FK_PLANO) VALUES (1, '2026-11-03', 40, 1, 0)");
    Abrir();
    IrPara(1);
    Tecla(Qt::Key_F2);
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Escolha a conta antes de aplicar."));
    EXPECT_EQ(Valor("SELECT FK_PLANO FROM CPAGAR"), "0");
    auto* conta = Filho<QComboBox>("cbConta");
    conta->setCurrentIndex(conta->findText(QStringLiteral("ALUGUEL DO GALPAO")));
    Tecla(Qt::Key_F2);
    EXPECT_EQ(Valor("SELECT FK_PLANO FROM CPAGAR"), "901");
    EXPECT_EQ(Legenda(1), QStringLiteral("2 · Títulos (0)"));

    IrPara(3);
    const auto& contas = tela->Lista(3).Linhas;
    const auto i = std::find_if(contas.begin(), contas.end(), [](const TLinhaAuditoria& r) { return r.Chave == 907; });
    ASSERT_NE(i, contas.end());
    tela->SelecionarLinha(3, static_cast<int>(i - contas.begin()));
    EXPECT_EQ(Filho<QComboBox>("cbGrupo")->currentText(), QStringLiteral("Receita de venda"));
    Tecla(Qt::Key_F2);
    EXPECT_EQ(Valor("SELECT GRUPO_DRE FROM PLANO WHERE CODIGO = 907"), "REC");
}
}  // namespace
