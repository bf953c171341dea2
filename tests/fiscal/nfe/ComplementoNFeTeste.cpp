// The NF-e's smaller tabs: carrier, volumes, texts, the referred key and the
// contingency reason, through the rules and through the editor.
#include "fiscal/nfe/LojaNFe.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/ComplementoNFe.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/telas/AbasComplementoNFe.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The last digit is the modulo 11 check digit. The first 43 digits, weighted 2 to 9 from the
// right, add up to 322; 322 mod 11 is 3, and 11 - 3 gives 8.
const QString kChave = QStringLiteral("35261211222333000181550010000000011000000018");

class ComplementoNFe : public TesteLojaNFe {
protected:
    void SetUp() override {
        // The base class must run first: the statements and the note below use the database it
        // prepares.
        TesteLojaNFe::SetUp();
        // Carrier 31 has a vehicle and 32 has none, so the tests can check both filling in the
        // plate and clearing it.
        Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, ATIVO, PLACA, UFPLACA, RNTC) values (31, 1, 'RAPIDO SUL', "
            "'S', 'ABC1D23', 'PR', '1234567890')");
        Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, ATIVO) values (32, 1, 'A PE', 'S')");
        // The header is saved so that NFE_MASTER has a row for the tabs to update; its code is
        // kept because the note object ends with SetUp.
        TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
        nota.Cabecalho().ID_CLIENTE = 5;
        nota.Cabecalho().CFOP = 5102;
        nota.GravarCabecalho();
        codigo = nota.Cabecalho().CODIGO;
    }
    // Returns the refusal's message, or "gravado" when the save went through, so one comparison
    // covers both outcomes. Each call starts from a fresh complement, which leaves the field
    // changed by the lambda as the only possible cause of a refusal.
    QString Recusa(const std::function<void(TComplementoNFe&)>& mudar) {
        TComplementoNFe c;
        mudar(c);
        try {
            GravarComplementoNFe(*dados, codigo, c);
            return QStringLiteral("gravado");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    int codigo = 0;
};
} // namespace

TEST_F(ComplementoNFe, VeiculoDaTransportadoraERecusasSemGravarNada) {
    TComplementoNFe c;
    CopiarVeiculo(c, TransportadoraNFe(dados->Conexao, 31));
    // The carrier's RNTC has ten digits, 1234567890, and the copy keeps the first eight.
    EXPECT_EQ(c.PLACA + "|" + c.UFPLACA + "|" + c.RNTC, "ABC1D23|PR|12345678") << "o RNTC cabe na coluna da nota";
    // Copied over the same object on purpose: the plate of carrier 31 must not stay with carrier
    // 32.
    CopiarVeiculo(c, TransportadoraNFe(dados->Conexao, 32));
    EXPECT_EQ(c.ID_TRANSPORTADOR, 32);
    EXPECT_EQ(c.PLACA + "|" + c.UFPLACA + "|" + c.RNTC, "||") << "transportadora sem placa limpa a placa";

    EXPECT_EQ(Recusa([](TComplementoNFe& c) { c.PLACA = "ABCD12345"; }), "A placa aceita no máximo 7 caracteres.");
    EXPECT_EQ(Recusa([](TComplementoNFe& c) { c.PESOB = Dec("-1"); }),
              "O peso bruto deve ser um peso entre 0 e 999.999.999 kg.");
    EXPECT_EQ(Recusa([](TComplementoNFe& c) { c.QVOL = -3; }), "A quantidade de volumes deve ficar entre 0 e 999999.");
    EXPECT_EQ(Recusa([](TComplementoNFe& c) { c.TIPO_FRETE = "9"; }),
              "Frete por conta de: escolha uma das opções da lista.");
    // One character over the limit of 100, so a limit moved by one would show. The two texts below
    // are tested the same way, with 2001 and 4901.
    EXPECT_EQ(Recusa([](TComplementoNFe& c) { c.MOTIVO_CONTIGENCIA = QString(101, 'x'); }),
              "O motivo da contingência aceita no máximo 100 caracteres.");
    // The document's limits: the texts beyond them would fail the layout check in English.
    EXPECT_EQ(Recusa([](TComplementoNFe& c) { c.OBSFISCO = QString(2001, 'x'); }),
              "O texto para o fisco aceita no máximo 2000 caracteres.");
    EXPECT_EQ(Recusa([](TComplementoNFe& c) { c.OBSCONTRIBUINTE = QString(4901, 'x'); }),
              "O texto das informações complementares aceita no máximo 4900 caracteres.");
    // After all the refusals both columns are still null, each shown as "-". The coalesce is
    // needed per column, because one null would make the whole concatenation null.
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(PLACA, '-') || coalesce(TIPO_FRETE, '-') from NFE_MASTER where CODIGO = %1")
                        .arg(codigo)),
              "--");

    EXPECT_EQ(Recusa([](TComplementoNFe& c) {
                  c.ID_TRANSPORTADOR = 31;
                  c.TIPO_FRETE = "1";
                  c.PLACA = "abc1d23";
                  c.ESPECIE = "CAIXA";
                  c.QVOL = 3;
                  c.PESOL = Dec("10.5");
                  c.PESOB = Dec("11");
                  c.OBSFISCO = "Fisco";
                  c.MOTIVO_CONTIGENCIA = "Sefaz fora do ar";
              }),
              "gravado");
    const TComplementoNFe lido = LerComplementoNFe(dados->Conexao, codigo);
    EXPECT_EQ(lido.ID_TRANSPORTADOR, 31);
    // Typed as abc1d23 and read back in capitals: the plate is normalised on its way to the table.
    EXPECT_EQ(lido.PLACA, "ABC1D23");
    EXPECT_EQ(lido.TIPO_FRETE + lido.ESPECIE + lido.OBSFISCO + lido.MOTIVO_CONTIGENCIA, "1CAIXAFiscoSefaz fora do ar");
    EXPECT_EQ(lido.QVOL, 3);
    EXPECT_EQ(lido.PESOL, Dec("10.5"));
}

TEST_F(ComplementoNFe, ChaveReferenciadaSo44DigitosEUmaLinhaPorNota) {
    // In order: 43 digits, a letter at the end, 45 digits, a wrong check digit (0 for 8), and an
    // Arabic-Indic eight. The last has the right value, so only a test for the plain digits 0 to 9
    // refuses it.
    for (const QString& ruim : {kChave.left(43), kChave.left(43) + "X", kChave + "1", kChave.left(43) + "0",
                                kChave.left(43) + QString::fromUtf8("٨")}) {
        EXPECT_THROW(GravarReferenciaDaNota(*dados, codigo, ruim), std::exception) << ruim.toStdString();
    }
    // No reference is stored yet, so purpose "3", the return, lacks one, while "0" does not need
    // it.
    EXPECT_TRUE(FaltaReferencia(dados->Conexao, codigo, "3"));
    EXPECT_FALSE(FaltaReferencia(dados->Conexao, codigo, "0"));
    // The blank after the twentieth digit is dropped before the key is stored. Saving the same key
    // again must leave one row, which the count below proves.
    GravarReferenciaDaNota(*dados, codigo, kChave.left(20) + " " + kChave.mid(20));
    GravarReferenciaDaNota(*dados, codigo, kChave);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '|' || max(REFERENCIA) from NFE_REFERENCIA where FK_NFE = %1").arg(codigo)),
              "1|" + kChave);
    EXPECT_FALSE(FaltaReferencia(dados->Conexao, codigo, "3"));
    // An empty key is not refused like the malformed ones: it removes the note's reference.
    GravarReferenciaDaNota(*dados, codigo, QString());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_REFERENCIA where FK_NFE = %1").arg(codigo)), "0");
}

// Through the editor: a return without the referred key is not saved; the
// carrier's code typed brings its plate; what the tabs hold is saved with F2.
TEST_F(ComplementoNFe, EditorCobraAChaveNaDevolucaoEGravaAsAbas) {
    QStringList dialogos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{0, {}};
    });
    TRegistroShell registro;
    RegistrarTelasNFe(registro);
    // The factory is given no parent, so the unique_ptr owns the window. The cast gives null if
    // the registry builds another type.
    std::unique_ptr<TfrmCadNFe> f(qobject_cast<TfrmCadNFe*>(
        registro.Achar(TelaShell::EditorNFe)->fabrica(TContextoTela{*dados, ItemMenu::MnNFe, nullptr})));
    f->show();
    EXPECT_LE(f->height(), 768);
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    f->edProduto->setText("1");
    // Enter in product, quantity and price, in that order, is what adds the item; the note must
    // have one line afterwards.
    QTest::keyClick(f->edProduto, Qt::Key_Return);
    QTest::keyClick(f->edQtd, Qt::Key_Return);
    QTest::keyClick(f->edPreco, Qt::Key_Return);
    ASSERT_EQ(f->Nota().Linhas().size(), 1u) << dialogos.join('\n').toStdString();
    auto* abas = f->findChild<TAbasComplementoNFe*>();
    ASSERT_NE(abas, nullptr);
    abas->edCodTransp->setText("31");
    // setText does not emit editingFinished, so the signal is sent by hand to start the carrier
    // lookup.
    emit abas->edCodTransp->editingFinished();
    EXPECT_EQ(abas->edPlaca->text(), "ABC1D23");
    EXPECT_EQ(abas->cbTransportadora->currentText(), "RAPIDO SUL");
    abas->edEspecie->setText("CAIXA");

    f->cbFinalidade->setCurrentIndex(f->cbFinalidade->findData("3"));
    EXPECT_FALSE(f->Gravar());
    // Being the first dialog recorded, it also shows that nothing before the refused save
    // complained. value(0) gives an empty string if there was none.
    EXPECT_EQ(dialogos.value(0), "Falta preencher / Informe a chave referenciada");
    abas->edReferencia->setText(kChave);
    // The refusal leaves the editor usable: filling in the key is enough for the same window to
    // save.
    EXPECT_TRUE(f->Gravar()) << dialogos.join('\n').toStdString();
    const int nota = f->Nota().Cabecalho().CODIGO;
    EXPECT_EQ(Texto(QStringLiteral("select ID_TRANSPORTADOR || '|' || PLACA || '|' || ESPECIE from NFE_MASTER where CODIGO = %1")
                        .arg(nota)),
              "31|ABC1D23|CAIXA");
    EXPECT_EQ(ReferenciaDaNota(dados->Conexao, nota), kChave);
    // The presenter writes to this test's local list, so it cannot outlive the test.
    DefinirApresentadorDialogo({});
}
