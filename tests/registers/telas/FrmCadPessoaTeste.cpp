// The person editor, opened from the program's registry by its name: the
// ordered checks reach the user, a valid person is written, and saving
// forgets the price table the start-up's services keep.
#include "TelaFinanceira.h"

#include "catalog/PrecoVenda.h"
#include "core/data/ItensMenu.h"
#include "registers/ServicosCadastros.h"
#include "registers/telas/FrmCadPessoa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
class TelaPessoa : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505536, 'PARAUAPEBAS', 15, 'PA') "
                           "matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set UF = 'PA', ID_CIDADE = 1505536, CIDADE = 'PARAUAPEBAS'"));
        dados->eSupervisor = true;
        tela.reset(Abrir<TfrmCadPessoa>(TelaShell::CadastroPessoa));
        ASSERT_TRUE(tela);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        LimparCacheTabelaPreco();
        TelaFinanceira::TearDown();
    }
    void Preencher() {
        tela->cbTipo->setCurrentIndex(tela->cbTipo->findText(QString::fromUtf8("FÍSICA")));
        tela->edCnpj->setCursorPosition(0);
        QTest::keyClicks(tela->edCnpj, QStringLiteral("52998224725"));
        tela->edRazao->setText(QStringLiteral("JOANA DARC SOUZA"));
        tela->edEndereco->setText(QStringLiteral("RUA DAS FLORES"));
        tela->edNumero->setText(QStringLiteral("12"));
        tela->edBairro->setText(QStringLiteral("CENTRO"));
        tela->edCep->setCursorPosition(0);
        QTest::keyClicks(tela->edCep, QStringLiteral("68515000"));
        tela->cbRegime->setCurrentIndex(tela->cbRegime->findText(QStringLiteral("SIMPLES")));
    }
    std::unique_ptr<TfrmCadPessoa> tela;
};

TEST_F(TelaPessoa, NovaPessoaValidaEGravadaNaCidadeDaEmpresa) {
    EXPECT_EQ(tela->cbUf->currentText(), QStringLiteral("PA"));
    EXPECT_EQ(tela->cbCidade->currentText(), QStringLiteral("PARAUAPEBAS"));
    EXPECT_EQ(tela->cbIsento->currentText(), QString::fromUtf8("NÃO CONTRIBUINTE"));
    EXPECT_TRUE(tela->ckCliente->isChecked());
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falta preencher / Escolha se o cadastro é de pessoa física ou jurídica.")});
    Preencher();
    EXPECT_EQ(tela->edCnpj->text(), QStringLiteral("529.982.247-25"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Sem e-mail cadastrado / O XML da NF-e é enviado por e-mail. Sem o endereço aqui, "
                                                 "o envio terá de ser feito à mão a cada nota."));
    EXPECT_EQ(tela->result(), QDialog::Accepted);
    ASSERT_GT(tela->Codigo(), 0);
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || CNPJ || '|' || ISENTO || '|' || FANTASIA || '|' || CODMUN || '|' || "
                                   "MUNICIPIO || '|' || UF || '|' || CEP || '|' || CLI || FORN || FUN || ADM || FAB || TRAN || "
                                   "ATIVO || '|' || REFERENCIA || '|' || EMPRESA from PESSOA where CODIGO = %1").arg(tela->Codigo())),
              QString::fromUtf8("FÍSICA|529.982.247-25|2|JOANA DARC SOUZA|1505536|PARAUAPEBAS|PA|68515000|SNNNNNS|%1|1")
                  .arg(tela->Codigo()));
}

TEST_F(TelaPessoa, ContribuinteSemInscricaoVoltaANaoContribuinteEDocumentoRuimERecusado) {
    Preencher();
    tela->edIe->setText(QStringLiteral(" .-/ "));
    tela->cbIsento->setCurrentIndex(0);
    emit tela->cbIsento->activated(0);
    EXPECT_EQ(tela->cbIsento->currentText(), QString::fromUtf8("NÃO CONTRIBUINTE"));
    tela->edIe->setText(QStringLiteral("MG-12.345"));
    emit tela->edIe->editingFinished();
    EXPECT_EQ(tela->cbIsento->currentText(), QStringLiteral("CONTRIBUINTE"));

    // A wrong CPF reaches the user as the error, and nothing is written.
    tela->edIe->clear();
    emit tela->edIe->editingFinished();
    tela->edCnpj->clear();
    tela->edCnpj->setCursorPosition(0);
    QTest::keyClicks(tela->edCnpj, QStringLiteral("52998224726"));
    const QString antes = Texto(QStringLiteral("select count(*) from PESSOA"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogos.last().contains(QStringLiteral("CPF"))) << dialogos.last().toStdString();
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA")), antes);

    // A repeated name answered "Não" writes nothing either.
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                       "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, RAZAO) values (1, 900, 'FÍSICA', "
                       "'', '', 'J', 'R', '1', 'B', 1505536, 'PARAUAPEBAS', 'PA', '0', current_date, 'S', 'N', 'N', 'N', 'N', "
                       "'N', 'S', 'JOANA DARC SOUZA')"));
    tela->edCnpj->clear();
    tela->edCnpj->setCursorPosition(0);
    QTest::keyClicks(tela->edCnpj, QStringLiteral("52998224725"));
    respostas = {0};
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Confirmação / Já existe pessoa cadastrada com este NOME!")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA")), QString::number(antes.toInt() + 1));
    EXPECT_TRUE(tela->isVisible());
}

// As the program starts: saving a person in the editor makes the customer's
// price table be read again.
TEST_F(TelaPessoa, GravarUmaPessoaEsqueceATabelaDePrecoGuardada) {
    Sql(QStringLiteral("update EMPRESA set TABELA_PRECO = 'S' where CODIGO = 1"));
    Sql(QStringLiteral("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) "
                       "values (1, 'MENOS 10', 1, 'S', -10, 'P')"));
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                       "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, RAZAO, TABELA_PRECO_PESSOA) "
                       "values (1, 11, 'FÍSICA', '', '', 'F', 'R', '1', 'B', 1505536, 'PARAUAPEBAS', 'PA', '0', current_date, "
                       "'S', 'N', 'N', 'N', 'N', 'N', 'S', 'CLIENTE DA TABELA', 1)"));
    LimparCacheTabelaPreco();
    InstalarServicosDeCadastros(*dados);
    auto preco = [this] {
        Decimal p = *Decimal::Ler(QStringLiteral("100.00"));
        PrecoDoCliente(*dados, 11, 1, p, p);
        return p.ParaTexto();
    };
    EXPECT_EQ(preco(), QStringLiteral("90.00"));
    Sql(QStringLiteral("update TABELA_PRECO set ACRESCIMO = -20 where CODIGO = 1"));
    EXPECT_EQ(preco(), QStringLiteral("90.00"));
    tela.reset(new TfrmCadPessoa(*dados, 11));
    tela->show();
    tela->cbRegime->setCurrentIndex(tela->cbRegime->findText(QStringLiteral("SIMPLES")));
    tela->cbIsento->setCurrentIndex(tela->cbIsento->findText(QString::fromUtf8("NÃO CONTRIBUINTE")));
    tela->edCep->setCursorPosition(0);
    QTest::keyClicks(tela->edCep, QStringLiteral("68515000"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    ASSERT_EQ(tela->result(), QDialog::Accepted) << dialogos.join('\n').toStdString();
    EXPECT_EQ(preco(), QStringLiteral("80.00"));
}
}  // namespace
