// The receipts list and the receipt editor through their windows.
#include "TelaFinanceira.h"

#include "core/data/ItensMenu.h"
#include "platform/base/PastaDoPrograma.h"
#include "registers/ServicosCadastros.h"
#include "registers/telas/FrmRecibo.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Painel.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// Each test starts with three receipts of company 1, two in March and one in April, and with the
// list window open over them. The window's two hooks are replaced, so asking for an editor or for
// a supervisor adds an entry to a list that the test can compare.
class TelaRecibos : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Sql(QStringLiteral("update EMPRESA set PESQUISA_POR_PARTE = 'S', CIDADE = 'PARAUAPEBAS', UF = 'PA'"));
        Recibo(5, "2026-03-02", "JOSE DA SILVA", "150.00", "A");
        Recibo(6, "2026-03-20", "MARIA JOSE", "1234.56", "F");
        Recibo(7, "2026-04-02", "ANTONIO", "10.00", "A");
        // Set before the window is made. A test that needs an ordinary user changes this and opens
        // the window again.
        dados->eSupervisor = true;
        // The screen is made without a parent, so this pointer is its sole owner.
        tela.reset(Abrir<TfrmRecibo>(ItemMenu::MnRecibo));
        ASSERT_TRUE(tela);
        tela->AbrirEditor = [this](int codigo) { abertos << codigo; };
        tela->Autorizar = [this](const QString& motivo) {
            motivos << motivo;
            // Read through this at the moment of the call, so a test can change the answer between
            // two key presses.
            return autorizar;
        };
        tela->show();
    }
    void TearDown() override {
        // The window goes first, while the database it was built over and the dialog presenter are
        // still in place.
        tela.reset();
        // The hook is shared by the whole program and the roll test stores a lambda that refers to
        // its own local list, so it must not survive into the next test.
        ServicosCadastros().ImprimirNaBobina = nullptr;
        TelaFinanceira::TearDown();
    }
    // The first half of the reference ends in a space, so the two columns joined read "ALUGUEL DE
    // MARCO". The second arg call fills %2 to %5 in order, which is why situacao is passed before
    // valor there.
    void Recibo(int codigo, const char* data, const char* nominal, const char* valor, const char* situacao) {
        Sql(QStringLiteral("insert into RECIBO (CODIGO, FKEMPRESA, DATA_EMISSAO, NOMINAL, REFERENTE1, REFERENTE2, SITUACAO, VALOR) "
                           "values (%1, 1, '%2', '%3', 'ALUGUEL ', 'DE MARCO', '%4', %5)")
                .arg(codigo).arg(QLatin1String(data), QLatin1String(nominal), QLatin1String(situacao), QLatin1String(valor)));
    }
    // Codes in row order, so one comparison checks both which receipts are listed and how they are
    // sorted.
    QString Codigos() const {
        QStringList c;
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l) c << tela->Modelo()->Valor(l, 0).toString();
        return c.join(',');
    }
    // Moves the grid's current row, which the window's keys act on. A failed ASSERT here leaves
    // this helper but not the calling test.
    void IrPara(int codigo) {
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l)
            if (tela->Modelo()->Valor(l, 0).toInt() == codigo) tela->grade->setCurrentIndex(tela->Modelo()->index(l, 0));
        ASSERT_EQ(tela->CodigoAtual(), codigo);
    }
    std::unique_ptr<TfrmRecibo> tela;
    QList<int> abertos;
    QStringList motivos;
    bool autorizar = true;
};

TEST_F(TelaRecibos, BuscaPorColunaEPeriodoComTotalEExtenso) {
    EXPECT_EQ(Codigos(), QStringLiteral("5,6,7"));
    // 150.00 + 1234.56 + 10.00 for the three receipts.
    EXPECT_EQ(tela->lbTotal->text(), QStringLiteral("1.394,56"));
    EXPECT_EQ(tela->Modelo()->Valor(1, 4).toString(),
              QStringLiteral("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"));
    // "Nominal" matches by the start of the name, whatever the company's partial search.
    tela->EscolherColuna(2);
    EXPECT_EQ(tela->lbBusca->text(), QStringLiteral("Localizar <<Nominal>>"));
    // Lower case finds JOSE DA SILVA. MARIA JOSE has the word too, but not at the start, so
    // receipt 6 stays out.
    tela->edBusca->setText(QStringLiteral("jose"));
    EXPECT_EQ(Codigos(), QStringLiteral("5"));
    tela->EscolherColuna(3);
    // Typed key by key: the letter is dropped and the number stays.
    QTest::keyClicks(tela->edBusca, QStringLiteral("x150,00"));
    EXPECT_EQ(tela->edBusca->text(), QStringLiteral("150,00"));
    // A value search keeps receipts from that value up: 150.00 and 1234.56 stay, 10.00 goes, and
    // the total follows the filter.
    EXPECT_EQ(Codigos(), QStringLiteral("5,6"));
    EXPECT_EQ(tela->lbTotal->text(), QStringLiteral("1.384,56"));
    // Choosing the same column again turns its order round. With 0 as the lower limit all three
    // pass, from the largest value to the smallest.
    tela->EscolherColuna(3);
    tela->edBusca->setText(QStringLiteral("0"));
    EXPECT_EQ(Codigos(), QStringLiteral("6,5,7"));
    tela->EscolherColuna(1);
    tela->edInicio->setDate(QDate(2026, 3, 1));
    tela->edFim->setDate(QDate(2026, 3, 31));
    // F9 applies the period. Receipt 7 is of 2 April and falls outside it.
    QTest::keyClick(tela.get(), Qt::Key_F9);
    EXPECT_EQ(Codigos(), QStringLiteral("5,6"));
}

TEST_F(TelaRecibos, ReciboFechadoSoSeAlteraComOSupervisor) {
    dados->eSupervisor = false;
    Direitos(QStringLiteral("MnRecibo"), "S", "S", "S");
    // The fixture's window was opened for a supervisor, so another is made after the user and the
    // rights are set. It starts without the test's hooks, which are put in again.
    tela.reset(Abrir<TfrmRecibo>(ItemMenu::MnRecibo));
    tela->AbrirEditor = [this](int codigo) { abertos << codigo; };
    tela->Autorizar = [this](const QString& motivo) {
        motivos << motivo;
        return autorizar;
    };
    tela->show();
    IrPara(5);
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_TRUE(motivos.isEmpty()) << "recibo aberto nao pede supervisor";
    IrPara(6);
    autorizar = false;
    QTest::keyClick(tela.get(), Qt::Key_F3);
    // One entry in the list shows both that receipt 5 asked nothing and that receipt 6 asked once.
    // The refusal then keeps 6 out of abertos.
    EXPECT_EQ(motivos, QStringList{QString::fromUtf8("Alterar um recibo já fechado ou cancelado.")});
    EXPECT_EQ(abertos, QList<int>{5});
    autorizar = true;
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(abertos, (QList<int>{5, 6}));

    // Saved in the editor, the closed receipt is open again.
    TfrmCadRecibo editor(*dados, 6);
    editor.show();
    EXPECT_EQ(editor.edExtenso->text(), QStringLiteral("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from RECIBO where CODIGO = 6")), QStringLiteral("A"));
}

TEST_F(TelaRecibos, NovoReciboPedeQuemPagaEAReferenciaENaoMexeNoCaixa) {
    const QString caixaAntes = Texto(QStringLiteral("select count(*) from CAIXA"));
    int novo = 0;
    // The hook runs inside the F2 key click below, so the whole edit is over and novo is filled
    // when that call returns.
    tela->AbrirEditor = [this, &novo](int codigo) {
        TfrmCadRecibo editor(*dados, codigo, tela.get());
        editor.show();
        EXPECT_EQ(editor.lbCodigo->text(), QString::fromUtf8("—"));
        // Nothing is filled in yet. Each F5 reports one missing field and leaves the editor open:
        // first the payer, then, once that is given, the reference.
        QTest::keyClick(&editor, Qt::Key_F5);
        editor.edNominal->setText(QStringLiteral("CONDOMINIO BOA VISTA"));
        QTest::keyClick(&editor, Qt::Key_F5);
        editor.edValor->setText(QStringLiteral("0,01"));
        // The words follow each change of the value, with the singular for one cent and no cents
        // part for a round amount.
        EXPECT_EQ(editor.edExtenso->text(), QStringLiteral("UM CENTAVO"));
        editor.edValor->setText(QStringLiteral("2.500,00"));
        EXPECT_EQ(editor.edExtenso->text(), QStringLiteral("DOIS MIL, QUINHENTOS REAIS"));
        editor.edReferente1->setText(QStringLiteral("TAXA DE "));
        editor.edReferente2->setText(QStringLiteral("ABRIL"));
        QTest::keyClick(&editor, Qt::Key_F5);
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        novo = editor.Codigo();
    };
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos, (QStringList{QStringLiteral("Falta preencher / Informe o campo Recebido de!"),
                                     QStringLiteral("Falta preencher / Informe o campo Referente a!")}));
    // Stops here if nothing was saved, since the query below needs a real code.
    ASSERT_GT(novo, 0);
    EXPECT_EQ(Texto(QStringLiteral("select FKEMPRESA || '|' || SITUACAO || '|' || VALOR || '|' || REFERENTE1 || REFERENTE2 "
                                   "from RECIBO where CODIGO = %1").arg(novo)),
              QStringLiteral("1|A|2500.00|TAXA DE ABRIL"));
    // Issuing a receipt adds no cash movement.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA")), caixaAntes);
}

TEST_F(TelaRecibos, EscDoEditorPergunta) {
    TfrmCadRecibo editor(*dados, 5);
    editor.show();
    // One scripted answer: the first Esc presses button 0 and the editor stays. The script is then
    // empty, so the second Esc gets the default, button 1, and the editor closes as rejected.
    respostas = {0};
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Confirmação / Tem Certeza de que deseja sair do cadastro de recibo?"));
    EXPECT_TRUE(editor.isVisible());
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}

TEST_F(TelaRecibos, BobinaGravaORecibo80mmEOEntregaAImpressora) {
    QStringList impresso;
    ServicosCadastros().ImprimirNaBobina = [&](const QStringList& linhas) { impresso = linhas; };
    IrPara(6);
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_TRUE(tela->pnImpressao->isVisible());
    tela->Bobina();
    // The roll text is written to the program's folder as well as handed to the hook, and the test
    // checks both copies.
    QFile f(QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Recibo.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The number is padded to four digits, 6 becoming 0006, and lines end in CR LF. The file is
    // opened without text mode so that the line ends arrive unchanged.
    EXPECT_TRUE(texto.contains(QStringLiteral("<N><ce>*** RECIBO No. 0006 ***</CE></n>\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Referente a ALUGUEL DE MARCO\r\n")));
    // Counted from zero. value() gives an empty string if the list is shorter, so a missing line
    // fails the comparison without a crash.
    EXPECT_EQ(impresso.value(9), QStringLiteral("Recebi de MARIA JOSE"));
}
}  // namespace
