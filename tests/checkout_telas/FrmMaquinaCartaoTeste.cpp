// The card-machine register, opened from the program's registry: a machine
// saved with its brands, bad input refused with nothing written, the search
// and the user's rights.
#include "checkout/MaquinasCartao.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "checkout/telas/FrmMaquinaCartao.h"
#include "checkout/telas/FrmVinculaPagamento.h"
#include "core/data/ItensMenu.h"
#include "registers/telas/TelaFinanceira.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// Drives the card-machine register and the payment binding window against a test database,
// checking both what the screen shows and what the tables hold. The fixture adds the closing
// screens to the registry, opens the register through its menu item and keeps the window for the
// test. Tests act by keys, by setting fields or by calling GravarMaquina directly, then read back
// through SQL, the grid's rows or the recorded dialogs.
class TelaMaquinas : public TelaFinanceira {
protected:
    // The base must run first, because registro and dados are used right after it. The user starts
    // as supervisor, so a test about rights has to turn that off before opening the window.
    void SetUp() override {
        TelaFinanceira::SetUp();
        RegistrarTelasFechamento(registro);
        dados->eSupervisor = true;
    }
    void TearDown() override {
        // The window is destroyed before the base takes down what it was opened on.
        tela.reset();
        TelaFinanceira::TearDown();
    }
    // Can be called again in one test: the new window is created first, then the old one is
    // deleted. ASSERT_TRUE needs a void function, so the window is left in tela and not returned.
    void AbrirTela() {
        tela.reset(Abrir<TfrmMaquinaCartao>(ItemMenu::MnMaquinaCartao));
        ASSERT_TRUE(tela);
        tela->show();
    }
    // The inner select orders the rows before list() joins them, so the text can be compared
    // exactly, as in "01,99". With no brands list() gives null, which reads as an empty string.
    QString Bandeiras(int maquina) {
        return Valor(QStringLiteral("select list(trim(COD_BANDEIRA), ',') from (select COD_BANDEIRA from CARTAO_MAQUINA_BANDEIRA "
                                    "where FK_MAQUINA = %1 order by COD_BANDEIRA)").arg(maquina)).toString();
    }
    // Joins column 1 in the order of the grid's rows, so one comparison checks both the filter and
    // the sort.
    QString Nomes() {
        QStringList n;
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l) n << tela->Modelo()->Valor(l, 1).toString().trimmed();
        return n.join(',');
    }
    std::unique_ptr<TfrmMaquinaCartao> tela;
};

TEST_F(TelaMaquinas, NovaMaquinaGravaAsBandeirasMarcadasETomaOCodigoSeguinte) {
    // With 7 already taken, the new machine must be saved as 8, the code the queries below look
    // for.
    Sql(QStringLiteral("insert into CARTAO_MAQUINA (CODIGO, NOME) values (7, 'ANTIGA')"));
    AbrirTela();
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_TRUE(tela->NoFormulario());
    EXPECT_TRUE(tela->ckAtivo->isChecked());
    QTest::keyClicks(tela->edNome, QStringLiteral("stone balcao"));
    tela->edCnpj->setText(QStringLiteral("16.501.555/0001-57"));
    tela->edTaxa->setText(QStringLiteral("2,5"));
    tela->findChild<QCheckBox*>(QStringLiteral("chkBandeira0"))->setChecked(true);   // Visa
    tela->findChild<QCheckBox*>(QStringLiteral("chkBandeira10"))->setChecked(true);  // Outros
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_FALSE(tela->NoFormulario()) << dialogos.join('\n').toStdString();
    // One string checks all four columns, since a null in any of them would make the whole
    // concatenation null. The name comes back in capitals, the CNPJ as bare digits, and "2,5" as
    // 2.50.
    EXPECT_EQ(Valor(QStringLiteral("select NOME || '|' || CNPJ_ADQUIRENTE || '|' || TAXA || '|' || ATIVO from CARTAO_MAQUINA "
                                   "where CODIGO = 8")).toString(),
              QStringLiteral("STONE BALCAO|16501555000157|2.50|S"));
    EXPECT_EQ(Bandeiras(8), QStringLiteral("01,99"));

    // Unchecking every brand leaves the machine with none.
    QTest::keyClick(tela.get(), Qt::Key_F3);
    ASSERT_TRUE(tela->NoFormulario());
    // The box comes back checked from the saved rows, which also shows that F3 opened machine 8:
    // ANTIGA has no brands.
    EXPECT_TRUE(tela->chkBandeiras[0]->isChecked());
    for (QCheckBox* c : tela->chkBandeiras) c->setChecked(false);
    tela->ckAtivo->setChecked(false);
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_TRUE(Bandeiras(8).isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("select ATIVO from CARTAO_MAQUINA where CODIGO = 8")).toString(), QStringLiteral("N"));
}

TEST_F(TelaMaquinas, EntradaRuimERecusadaSemGravarNada) {
    // Each row spoils a single field, so the message must be that field's own. The rates cover
    // below zero, not a number, just over 100 and far too many digits; the CNPJs cover a wrong
    // check digit (58 where 57 is valid) and a short number.
    const struct {
        const char *nome, *cnpj, *taxa, *mensagem;
    } casos[] = {
        {"  ", "", "", "Digite o Nome da maquina!"},
        {"CIELO", "", "-1", "A taxa deve ser um percentual de 0 a 100."},
        {"CIELO", "", "abc", "A taxa deve ser um percentual de 0 a 100."},
        {"CIELO", "", "100,01", "A taxa deve ser um percentual de 0 a 100."},
        {"CIELO", "", "99999999999999999999", "A taxa deve ser um percentual de 0 a 100."},
        {"CIELO", "16.501.555/0001-58", "", "CNPJ do adquirente inválido."},
        {"CIELO", "123", "", "CNPJ do adquirente inválido."},
    };
    for (const auto& c : casos) {
        TMaquinaCartao m;
        m.Nome = QString::fromUtf8(c.nome);
        m.CnpjAdquirente = QLatin1String(c.cnpj);
        m.Taxa = QLatin1String(c.taxa);
        // A brand is always given, so a refusal that came after the brands were written would show
        // in the second count below.
        m.Bandeiras = {QStringLiteral("01")};
        const TRecusa r = GravarMaquina(*dados, m);
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem)) << c.nome << " " << c.cnpj << " " << c.taxa;
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CARTAO_MAQUINA")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CARTAO_MAQUINA_BANDEIRA")).toInt(), 0);

    // Through the window the form stays open with what was typed.
    AbrirTela();
    QTest::keyClick(tela.get(), Qt::Key_F2);
    tela->edNome->setText(QStringLiteral("REDE"));
    tela->edTaxa->setText(QStringLiteral("x"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_TRUE(tela->NoFormulario());
    EXPECT_EQ(tela->edNome->text(), QStringLiteral("REDE"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CARTAO_MAQUINA")).toInt(), 0);
}

TEST_F(TelaMaquinas, BuscaPeloCodigoSoDigitosEPeloNomeComOuSemParte) {
    Sql(QStringLiteral("insert into CARTAO_MAQUINA (CODIGO, NOME, INSTITUICAO) values (1, 'CABAL', 'BANCO B')"));
    Sql(QStringLiteral("insert into CARTAO_MAQUINA (CODIGO, NOME, INSTITUICAO) values (2, 'ARCA', 'BANCO A')"));
    AbrirTela();
    QTest::keyClicks(tela->edBusca, QStringLiteral("x2"));
    EXPECT_EQ(tela->edBusca->text(), QStringLiteral("2"));
    EXPECT_EQ(Nomes(), QStringLiteral("ARCA"));
    tela->EscolherColuna(1);
    tela->edBusca->setText(QStringLiteral("ca"));
    // By default the text must start the name, whatever its case: "ca" finds CABAL but not ARCA,
    // which only ends with it.
    EXPECT_EQ(Nomes(), QStringLiteral("CABAL"));
    // Two clicks on the institution sort it descending; its text filters nothing.
    tela->EscolherColuna(2);
    tela->EscolherColuna(2);
    tela->edBusca->setText(QStringLiteral("zzz"));
    // Descending puts BANCO B before BANCO A, hence CABAL first; ascending would give the reverse.
    EXPECT_EQ(Nomes(), QStringLiteral("CABAL,ARCA"));
    Sql(QStringLiteral("update EMPRESA set PESQUISA_POR_PARTE = 'S'"));
    // Opened again after the setting changes. Now "ca" matches anywhere in the name, so ARCA is
    // found too.
    AbrirTela();
    tela->EscolherColuna(1);
    tela->edBusca->setText(QStringLiteral("ca"));
    EXPECT_EQ(Nomes(), QStringLiteral("ARCA,CABAL"));
}

TEST_F(TelaMaquinas, SemDireitoDeIncluirNaoHaNovo) {
    dados->eSupervisor = false;
    Direitos(QStringLiteral("MnMaquinaCartao"), "N", "S", "N");
    AbrirTela();
    EXPECT_FALSE(tela->btNovo->isVisible());
    // Hiding the button is not enough: the shortcut must be refused as well.
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_FALSE(tela->NoFormulario());
}

// The binding window lists the active machines; a machine's brands come in
// code order (a code outside the table shows as itself); each missing field
// is asked for, and OK answers the machine's acquirer and terminal.
TEST_F(TelaMaquinas, VinculacaoListaAsAtivasEPedeCadaCampo) {
    Sql(QStringLiteral("insert into CARTAO_MAQUINA (CODIGO, NOME, CNPJ_ADQUIRENTE, ID_TERMINAL, ATIVO) values "
                       "(1, 'STONE', '16501555000157', 'T-1', 'S')"));
    Sql(QStringLiteral("insert into CARTAO_MAQUINA (CODIGO, NOME, ATIVO) values (2, 'VELHA', 'N')"));
    // Inserted out of order on purpose, so the order seen in the combo must come from sorting by
    // code.
    for (const char* b : {"99", "01", "08"})
        Sql(QStringLiteral("insert into CARTAO_MAQUINA_BANDEIRA (FK_MAQUINA, COD_BANDEIRA) values (1, '%1')").arg(QLatin1String(b)));
    TfrmVinculaPagamento janela(*dados);
    janela.show();
    ASSERT_EQ(janela.cbMaquina->count(), 1);
    EXPECT_EQ(janela.cbMaquina->currentText(), QStringLiteral("STONE"));
    QStringList bandeiras;
    for (int i = 0; i < janela.cbBandeira->count(); ++i) bandeiras << janela.cbBandeira->itemText(i);
    EXPECT_EQ(bandeiras, (QStringList{"Visa", "08", "Outros"}));
    // No brand is chosen beforehand, so the first Confirmar must stop at the brand.
    EXPECT_EQ(janela.cbBandeira->currentIndex(), -1);
    janela.Confirmar();
    // value() gives an empty string when no dialog was recorded, so the check fails instead of
    // reading out of range.
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QStringLiteral("Falta preencher / Selecione a bandeira do cartao."));
    janela.cbBandeira->setCurrentIndex(0);
    // Blanks alone count as a missing authorization.
    janela.edtAutorizacao->setText(QStringLiteral("   "));
    janela.Confirmar();
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QStringLiteral("Falta preencher / Informe o numero de autorizacao do comprovante."));
    EXPECT_TRUE(janela.isVisible());
    janela.edtAutorizacao->setText(QStringLiteral(" 123456 "));
    janela.Confirmar();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // The brand is answered by its name, not its code 01, and the authorization loses its outer
    // spaces.
    EXPECT_EQ(janela.Resultado.Cnpj + '|' + janela.Resultado.IdTerminal + '|' + janela.Resultado.Bandeira + '|' +
                  janela.Resultado.Autorizacao,
              QStringLiteral("16501555000157|T-1|Visa|123456"));
}
}  // namespace
