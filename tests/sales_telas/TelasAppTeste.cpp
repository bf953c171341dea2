// The two windows of the sales-force app exchange, driven by keys against a
// real MariaDB server on loopback: the waiting orders listed and pulled, the
// registers pushed, and a server that is not configured.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/app/AppTeste.h"
#include "sales/telas/TelasApp.h"

#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TelasApp : public TesteLojaDoPedido {
protected:
    void SetUp() override {
        TesteLojaDoPedido::SetUp();
        app.Conectar(AppDeTeste::Parametros());
        AppDeTeste::RecriarTabelas(app);
        Sql("delete from CONFIG");
        Sql(QStringLiteral("insert into CONFIG (VERSAO, SERVIDOR_APP, DATABASE_APP, USUARIO_APP, SENHA_APP) values (1, "
                           "'127.0.0.1:%1', '%2', '%3', '%4')")
                .arg(AppDeTeste::Servidor().Porta())
                .arg(ProtegerSegredo(AppDeTeste::kBanco), ProtegerSegredo(AppDeTeste::kUsuario),
                     ProtegerSegredo(AppDeTeste::kSenha)));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteLojaDoPedido::TearDown();
    }
    QString NoApp(const QString& sql, const QVariantList& p = {}) { return AppDeTeste::Um(app, sql, p); }
    void Executar(TFrmSincronizar& tela, std::initializer_list<QCheckBox*> marcar) {
        for (QCheckBox* c : marcar) c->setChecked(true);
        QTest::keyClick(&tela, Qt::Key_F2);
    }
    TConexaoMySQL app;
    QStringList dialogos;
};
}  // namespace

TEST_F(TelasApp, PedidosWebListaEBaixaOsPedidosDoApp) {
    const int cliente = AppDeTeste::Cliente(app, QStringLiteral("12345678901"), QStringLiteral("ANA DO APP"));
    const int pedido = AppDeTeste::Pedido(app, cliente, {"1:3:10.00"});
    TFrmPedidoWeb tela(*dados, QStringLiteral("MnPedidosWeb"));
    tela.resize(1000, 600);
    tela.show();
    QTest::keyClick(&tela, Qt::Key_F5);
    ASSERT_EQ(tela.grade->model()->rowCount(), 1);
    EXPECT_EQ(tela.grade->Coluna(0)->Titulo(), "Data do Pedido");
    EXPECT_EQ(tela.grade->Coluna(0)->Largura(), 130);
    EXPECT_EQ(tela.grade->Coluna(1)->Titulo(), "Cliente");
    EXPECT_EQ(tela.grade->Coluna(2)->Titulo(), "Total");
    EXPECT_EQ(tela.grade->model()->index(0, 1).data().toString(), "ANA DO APP");

    QTest::keyClick(&tela, Qt::Key_F2);
    EXPECT_EQ(dialogos.last(), QStringLiteral("Atenção | Sincronização Conluida!"));
    EXPECT_EQ(tela.grade->model()->rowCount(), 0);
    EXPECT_TRUE(tela.btnSalvar->isEnabled());
    // The customer came in first, so the quote names it.
    EXPECT_EQ(Texto(QStringLiteral("select CLIENTE || '|' || CNPJ || '|' || TOTAL from ORCAMENTO where CODIGO_WEB = %1").arg(pedido)),
              "ANA DO APP|123.456.789-01|30.00");
    EXPECT_EQ(NoApp(QStringLiteral("select situacao from orcamento where codigo = ?"), {pedido}), "B");
}

TEST_F(TelasApp, ServidorNaoConfiguradoMostraOErroEDevolveOBotao) {
    Sql("update CONFIG set SERVIDOR_APP = null");
    TFrmPedidoWeb tela(*dados, QStringLiteral("MnPedidosWeb"));
    tela.show();
    QTest::keyClick(&tela, Qt::Key_F2);
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_EQ(dialogos.last(), QStringLiteral("Falha | Erro de conexão com o banco de dados do servidor o servidor do App Força "
                                              "de Vendas não está configurado (Central de Configurações, Sistema)"));
    EXPECT_TRUE(tela.btnSalvar->isEnabled());
}

TEST_F(TelasApp, SincronizarEnviaOsCadastrosMarcados) {
    // Two customers with the same document digits, one without a mobile; an inactive one stays out.
    Sql("update PESSOA set CNPJ = '123.456.789-01', CELULAR1 = null, RAZAO = 'PRIMEIRO' where CODIGO = 5");
    Pessoa(6, "SEGUNDO");
    Sql("update PESSOA set CNPJ = '12345678901', CELULAR1 = '11988887777', IE = '12.345-6' where CODIGO = 6");
    Pessoa(7, "INATIVO");
    Sql("update PESSOA set ATIVO = 'N', CNPJ = '99999999999' where CODIGO = 7");
    Sql("update PESSOA set ATIVO = 'N' where CODIGO not in (5, 6, 7)");
    Sql("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (3550308, 'SAO PAULO', 35, 'SP') matching (CODIGO)");
    TFrmSincronizar tela(*dados, QStringLiteral("MnSincronizar"));
    tela.PausaMs = 0;
    tela.show();
    for (QCheckBox* c : {tela.chkCidades, tela.chkClientes, tela.chkProdutos, tela.chkVendedores}) EXPECT_FALSE(c->isChecked());

    // Nothing ticked: only the message.
    QTest::keyClick(&tela, Qt::Key_F2);
    EXPECT_EQ(dialogos.last(), QStringLiteral("Atenção | Sincronização Conluida!"));
    EXPECT_EQ(NoApp(QStringLiteral("select count(*) from pessoa")), "0");

    Executar(tela, {tela.chkClientes, tela.chkCidades});
    EXPECT_EQ(tela.Progresso->value(), 50);
    EXPECT_EQ(NoApp(QStringLiteral("select count(*) from pessoa")), "1");
    EXPECT_EQ(NoApp(QStringLiteral("select concat_ws('|', cnpj, razao, celular1, ie, codigolocal, isento, complemento) from pessoa")),
              "12345678901|SEGUNDO|11988887777|123456|6|0|");
    EXPECT_EQ(NoApp(QStringLiteral("select descricao from cidade where codigo = 3550308")), "SAO PAULO");

    // The first alone again: no mobile becomes "0000000000"; a renamed city keeps its old name.
    Sql("update PESSOA set ATIVO = 'N' where CODIGO = 6");
    Sql("update CIDADE set DESCRICAO = 'SAMPA' where CODIGO = 3550308");
    tela.chkProdutos->setChecked(false);
    Executar(tela, {tela.chkClientes, tela.chkCidades});
    EXPECT_EQ(NoApp(QStringLiteral("select concat_ws('|', razao, celular1, codigolocal) from pessoa")), "PRIMEIRO|0000000000|5");
    EXPECT_EQ(NoApp(QStringLiteral("select descricao from cidade where codigo = 3550308")), "SAO PAULO");

    tela.chkClientes->setChecked(false);
    tela.chkCidades->setChecked(false);
    Executar(tela, {tela.chkProdutos, tela.chkVendedores});
    EXPECT_EQ(tela.Progresso->value(), 100);
    EXPECT_EQ(NoApp(QStringLiteral("select concat_ws('|', descricao, codbarra, unidade, pr_venda, qtd_atual) from produto where "
                                   "codigo = 1")),
              "COLA LATA|7890000000001|UN|10.00|100.00");
    EXPECT_EQ(NoApp(QStringLiteral("select nome from vendedor where codigo = 2")), "JOAO");
    Sql("update PRODUTO set PR_VENDA = 11.5 where CODIGO = 1");
    QTest::keyClick(&tela, Qt::Key_F2);
    EXPECT_EQ(NoApp(QStringLiteral("select concat(count(*), '|', max(pr_venda)) from produto where codigo = 1")), "1|11.50");
}
