// The customer picker and the till's quick registration, through their windows.
#include "TelaFinanceira.h"

#include "platform/base/PastaDoPrograma.h"
#include "registers/PessoaDeTeste.h"
#include "registers/telas/FrmCadPessoaRapido.h"
#include "registers/telas/FrmConsCliente.h"
#include "sim/cadastro/ConsultaCadastroSimulada.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabBar>
#include <QTest>

namespace {
class Clientes : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Sql(SqlPessoa(50, QStringLiteral("MARIA SOUZA")));
        Sql(SqlPessoa(51, QStringLiteral("MARCOS LIMA")));
        Sql(SqlPessoa(52, QStringLiteral("MARTA INATIVA")));
        Sql(SqlPessoa(53, QStringLiteral("MARIO FORNECEDOR"), false, true));
        Sql(SqlPessoa(54, QStringLiteral("MARINA OUTRA LOJA")));
        Sql(QStringLiteral("update PESSOA set ATIVO = 'N' where CODIGO = 52"));
        Sql(QStringLiteral("update PESSOA set EMPRESA = 2 where CODIGO = 54"));
    }
    static QStringList Codigos(TModeloConsulta* m) {
        QStringList c;
        for (int l = 0; l < m->rowCount(); ++l) c << m->Valor(l, 0).toString();
        return c;
    }
};

TEST_F(Clientes, ConsultaSoClientesAtivosDaEmpresaEEscolheComEnter) {
    TfrmConsCliente c(*dados);
    c.show();
    // Only active customers of this company; the counter customer of a migrated base is among them.
    EXPECT_FALSE(Codigos(c.Modelo()).contains(QStringLiteral("52")));
    EXPECT_FALSE(Codigos(c.Modelo()).contains(QStringLiteral("53")));
    EXPECT_FALSE(Codigos(c.Modelo()).contains(QStringLiteral("54")));
    // On the code column letters cannot be typed.
    QTest::keyClicks(c.edBusca, QStringLiteral("MA"));
    EXPECT_EQ(c.edBusca->text(), QString());
    QTest::keyClick(&c, Qt::Key_F7);
    EXPECT_EQ(c.Coluna(), 1);
    QTest::keyClicks(c.edBusca, QStringLiteral("ria"));
    EXPECT_EQ(c.edBusca->text(), QStringLiteral("RIA"));
    EXPECT_EQ(Codigos(c.Modelo()), (QStringList{QStringLiteral("50")}));
    EXPECT_EQ(c.lbRodape->text(), QStringLiteral("1 cliente"));
    // Back to the code column: the typed name goes.
    c.EscolherColuna(0);
    EXPECT_EQ(c.edBusca->text(), QString());
    c.EscolherColuna(1);
    c.edBusca->setText(QStringLiteral("MAR"));
    EXPECT_EQ(Codigos(c.Modelo()), (QStringList{QStringLiteral("51"), QStringLiteral("50")}));
    QTest::keyClick(c.edBusca, Qt::Key_Down);
    QTest::keyClick(c.edBusca, Qt::Key_Return);
    EXPECT_EQ(c.Escolhido().Codigo, 50);
    EXPECT_EQ(c.Escolhido().Razao, QStringLiteral("MARIA SOUZA"));
    TfrmConsCliente nada(*dados);
    nada.show();
    QTest::keyClick(&nada, Qt::Key_Escape);
    EXPECT_EQ(nada.Escolhido().Codigo, 0);
}

TEST_F(Clientes, CadastroRapidoConfereNaOrdemEPerguntaPeloNomeIgual) {
    TConsultaCadastroSimulada sim;
    QSettings(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Consultas/CEP"), sim.Base() + QStringLiteral("/ws/{cep}/json/"));
    sim.Responder(QStringLiteral("/ws/68500000/json/"), R"({"tipo_logradouro":"Rua","logradouro":"Nova","bairro":"Centro",
                      "localidade":"Cidade Sem Tabela","uf":"PA","ibge":"1599999"})");
    TfrmCadPessoaRapido j(*dados, 0, QStringLiteral("91988887777"));
    j.show();
    EXPECT_EQ(j.edCelular->text(), QStringLiteral("91988887777"));
    j.edNome->setText(QStringLiteral("MARIA SOUZA"));
    j.edCep->setText(QStringLiteral("68500-000"));
    QTest::keyClick(j.edCep, Qt::Key_F2);
    EXPECT_EQ(j.edEndereco->text(), QStringLiteral("RUA NOVA"));
    EXPECT_EQ(j.edCodMun->text(), QStringLiteral("0"));  // a city the table does not have
    j.edNumero->setText(QStringLiteral("7"));
    j.cbUf->setCurrentIndex(0);
    respostas = {1};  // yes, go on with the same name
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_TRUE(dialogos[dialogos.size() - 2].startsWith(QString::fromUtf8("Confirmação / Já existe pessoa cadastrada com este NOME!")));
    EXPECT_EQ(dialogos.last(), QStringLiteral("Falta preencher / Digite o MUNICIPIO!"));
    Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505502, 'PARAUAPEBAS', 15, 'PA') "
                       "matching (CODIGO)"));
    j.cbUf->setCurrentIndex(j.cbUf->findText(QStringLiteral("PA")));
    j.cbCidade->setCurrentIndex(j.cbCidade->findData(1505502));
    j.edNome->setText(QStringLiteral("Maria souza"));  // another case: not the same name
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(j.result(), QDialog::Accepted);
    EXPECT_EQ(Texto(QStringLiteral("select RAZAO || '|' || FANTASIA || '|' || CELULAR1 || '|' || CLI || '|' || CODMUN from PESSOA "
                                   "where CODIGO = %1").arg(j.Pessoa().Codigo)),
              QStringLiteral("MARIA SOUZA|MARIA SOUZA|91988887777|S|1505502"));
}
}  // namespace
