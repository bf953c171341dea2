// The payment-methods register through its window: the list and its cards,
// the save checks on the form's tabs, the form's rules, delete or inactivate.
#include "TelaFinanceira.h"

#include "core/data/ItensMenu.h"
#include "registers/telas/FrmFPG.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {
class TelaFPG : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Sql(QStringLiteral("delete from FORMA_PAGAMENTO"));
        for (const char* sql : {
                 "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'BANCO', 'B')",
                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATALHO, USAVD, ATIVO) values (1, 'DINHEIRO', 'D', 'X', 'D', 'S', 'S')",
                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, USAVD, ATIVO) values (2, 'FIADO', 'F', 'R', 'N', null)",
                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (3, 'CHEQUE VELHO', 'Q', 'Z', 'N')",
             })
            Sql(QLatin1String(sql));
        dados->eSupervisor = true;
        tela.reset(Abrir<TfrmFPG>(ItemMenu::MnFormadePagamento));
        ASSERT_TRUE(tela);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        TelaFinanceira::TearDown();
    }
    QString Linhas() const {
        QStringList l;
        for (int r = 0; r < tela->Modelo()->rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < tela->Modelo()->columnCount(); ++k) c << tela->Modelo()->Valor(r, k).toString();
            l << c.join('|');
        }
        return l.join('\n');
    }
    void IrPara(int codigo) {
        for (int r = 0; r < tela->Modelo()->rowCount(); ++r)
            if (tela->Modelo()->Valor(r, 0).toInt() == codigo) tela->grade->setCurrentIndex(tela->Modelo()->index(r, 0));
        ASSERT_EQ(tela->CodigoAtual(), codigo);
    }
    void Escolher(QComboBox* c, const QString& texto) {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
    }
    std::unique_ptr<TfrmFPG> tela;
};

TEST_F(TelaFPG, ListaComCartoesEBusca) {
    EXPECT_EQ(Linhas(), QString::fromUtf8("3|CHEQUE VELHO|Cheque|(não definido)||SIM|INATIVA\n"
                                          "1|DINHEIRO|Dinheiro|Entra no caixa|D|SIM|ATIVA\n"
                                          "2|FIADO|Crédito loja|Contas a receber||NÃO|ATIVA"));
    EXPECT_EQ(tela->lbResumo->text(),
              QString::fromUtf8("3 forma(s) cadastrada(s)   ·   2 ativa(s)   ·   1 oferecida(s) no fechamento da venda"));
    QTest::mouseClick(tela->btCartao[2], Qt::LeftButton);
    EXPECT_EQ(tela->Modelo()->rowCount(), 1);
    EXPECT_TRUE(tela->btCartao[2]->Caption().startsWith(QStringLiteral("INATIVAS")));
    tela->EscolherSituacao(0);
    tela->edBusca->setText(QStringLiteral("fi"));
    EXPECT_EQ(tela->Modelo()->rowCount(), 1);
    tela->EscolherColuna(0);
    QTest::keyClicks(tela->edBusca, QStringLiteral("a1"));
    EXPECT_EQ(tela->edBusca->text(), QStringLiteral("1"));
    EXPECT_EQ(tela->Modelo()->Valor(0, 1).toString(), QStringLiteral("DINHEIRO"));
}

TEST_F(TelaFPG, ConferenciasDoCadastroMostramAAbaDoCampo) {
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_TRUE(tela->NoFormulario());
    EXPECT_TRUE(tela->ckAtiva->isChecked());
    EXPECT_EQ(tela->edParcelas->text(), QStringLiteral("1"));
    tela->edNome->setText(QStringLiteral("Dinheiro "));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Nome repetido / Já existe outra forma de pagamento chamada \"Dinheiro\".")))
        << dialogos.last().toStdString();
    tela->edNome->setText(QString::fromUtf8("CARTÃO CRÉDITO"));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_TRUE(dialogos.last().startsWith(QStringLiteral("Falta escolher / Escolha o tipo do pagamento.")));
    Escolher(tela->cbTipo, QString::fromUtf8("CARTÃO DE CRÉDITO"));
    Escolher(tela->cbAtalho, QStringLiteral("D"));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_TRUE(dialogos.last().startsWith(QStringLiteral("Atalho repetido / A letra \"D\"")));
    Escolher(tela->cbAtalho, QStringLiteral("C"));
    Escolher(tela->cbDestino, QStringLiteral("Nenhum movimento financeiro"));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_TRUE(dialogos.last().startsWith(QStringLiteral("Falta escolher / Escolha a conta de destino.")));

    // A title-opening cheque needs its interval: the form goes to that tab.
    Escolher(tela->cbTipo, QStringLiteral("CHEQUE"));
    Escolher(tela->cbDestino, QString::fromUtf8("Gera título no contas a receber"));
    tela->edParcelas->clear();
    tela->edIntervalo->setText(QStringLiteral("0"));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Falta preencher / Com o destino \"Gera título no contas a receber\"")));
    EXPECT_EQ(tela->abas->currentIndex(), 1);
    EXPECT_TRUE(tela->NoFormulario());
    tela->edIntervalo->setText(QStringLiteral("30"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_FALSE(tela->NoFormulario()) << dialogos.last().toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || GERACR || GERACH || ECARTAO || ATALHO || ENTRADA || coalesce(PARCELAS, '-') || "
                                   "INTERVALO || USA_TEF || USA_SUPERTEF || ATIVO || USAVD || USACR from FORMA_PAGAMENTO where "
                                   "DESCRICAO = 'CARTÃO CRÉDITO'")),
              QStringLiteral("QRNNC0.00-30NNSSS"));
}

TEST_F(TelaFPG, OFormularioSegueOTipoEASituacao) {
    QTest::keyClick(tela.get(), Qt::Key_F2);
    Escolher(tela->cbTipo, QString::fromUtf8("CARTÃO DE DÉBITO"));
    EXPECT_TRUE(tela->cbProvedor->isEnabled());
    EXPECT_FALSE(tela->cbFinanciamento->isEnabled());
    tela->cbProvedor->setCurrentIndex(1);
    EXPECT_EQ(tela->cbFinanciamento->count(), 2);
    EXPECT_TRUE(tela->cbFinanciamento->isEnabled());
    Escolher(tela->cbTipo, QString::fromUtf8("PAGAMENTO INSTANTÂNEO (PIX)"));
    EXPECT_FALSE(tela->cbFinanciamento->isEnabled());
    Escolher(tela->cbDestino, QString::fromUtf8("Gera título no contas a receber"));
    EXPECT_TRUE(tela->cbAdministradora->isEnabled());
    tela->ckAtiva->setChecked(false);
    EXPECT_FALSE(tela->cbTipo->isEnabled());
    EXPECT_FALSE(tela->cbAdministradora->isEnabled());
    EXPECT_FALSE(tela->cbProvedor->isEnabled());

    respostas = {0};  // "Continuar editando"
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Descartar as alterações / O que foi digitado nesta forma de pagamento será "
                                                 "perdido. Deseja sair mesmo assim?"));
    EXPECT_TRUE(tela->NoFormulario());
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_FALSE(tela->NoFormulario());
}

TEST_F(TelaFPG, ExcluiANuncaUsadaEInativaAUsada) {
    Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, EMISSAO, FPG, ENTRADA, SAIDA) values (1, 1, current_date, 1, 5, 0)"));
    Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, EMISSAO, FPG, ENTRADA, SAIDA) values (2, 1, current_date, 3, 5, 0)"));
    // Used and already inactive: only told.
    IrPara(3);
    tela->Excluir();
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Esta forma já foi usada / A forma \"CHEQUE VELHO\" não pode ser "
                                                             "excluída porque já aparece no histórico. Ela já está inativa")));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from FORMA_PAGAMENTO where CODIGO = 3")), QStringLiteral("1"));
    // Used and active: made inactive when the user agrees.
    IrPara(1);
    respostas = {0};
    tela->Excluir();
    EXPECT_EQ(Texto(QStringLiteral("select ATIVO from FORMA_PAGAMENTO where CODIGO = 1")), QStringLiteral("S"));
    tela->Excluir();
    EXPECT_EQ(Texto(QStringLiteral("select ATIVO from FORMA_PAGAMENTO where CODIGO = 1")), QStringLiteral("N"));
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Forma inativada / A forma \"DINHEIRO\" deixou de ser oferecida. O histórico "
                                                 "dela continua onde estava."));
    // Never used: deleted.
    IrPara(2);
    tela->Excluir();
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from FORMA_PAGAMENTO where CODIGO = 2")), QStringLiteral("0"));
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Forma excluída / A forma \"FIADO\" saiu do cadastro."));
}
}  // namespace
