// The Sintegra file from the operational tables: a purchase and an NFC-e of
// the company give registers 50, 54, 61, 61R and 75 and totals that check;
// the menu opens the window and its generation.
#include "ArquivosDeTeste.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/files/sintegra/FonteSintegraBanco.h"
#include "fiscal/files/telas/FrmSintegra.h"
#include "fiscal/files/telas/RegistroArquivosFiscais.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/sintegra/EscritorSintegra.h"
#include "support/BancoMigrado.h"
#include "ui/kit/Campos.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ArquivosDeTeste;

namespace {
// Runs the monthly Sintegra generation against a migrated test database, first by calling the
// generator and then through the window behind the menu item. SetUp seeds one company, supplier,
// product, purchase and NFC-e, with the documents dated February 2024, and the tests read the
// written file back line by line. The window tests also freeze the clock at 10 March 2024 and
// replace the dialog presenter; both are global and are put back before the test ends. Fields are
// checked by fixed offset, so line order and field widths are part of what is tested.
class SintegraDoBanco : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    QTemporaryDir pasta;
    void SetUp() override
    {
        // The parameters have to be in place before Conectar, and the inserts below run on this
        // same connection.
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        // The empty IE is what register 10 later shows as ISENTO. MATCHING (CODIGO) makes this
        // work whether or not the migrated database already has a company 1.
        X("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, UF, CIDADE, ID_CIDADE, CEP, ENDERECO, NUMERO, BAIRRO, "
          "FONE, CRT) VALUES (1, 'LOJA EXEMPLO LTDA', 'LOJA', '12.345.678/0001-90', '', 'SP', 'SAO PAULO', 3550308, "
          "'01001000', 'RUA A', '10', 'CENTRO', '(11) 3333-4444', 3) MATCHING (CODIGO)");
        X("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
          "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) VALUES (1, 57, 'JURIDICA', '11222333000181', '', 'FORNECEDOR', "
          "'F', 'RUA', '1', 'CENTRO', 3550308, 'X', 'SP', '01000000', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')");
        X("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
        // Product 10 is used by both the purchase item and the NFC-e item, so the file needs a
        // single register 75 line for it.
        X("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) "
          "VALUES (10, 1, 'CAFÉ', 1, '2020-01-01', 'UN', '00', '09012100')");
        X("INSERT INTO COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, MODELO, SERIE, SUBTOTAL, FRETE, SEGURO, "
          "DESPESAS, DESCONTO, BASE_ICM, TOTAL_ICM, BASE_ST, TOTAL_ST, BASE_IPI, TOTAL_IPI, BASE_PIS, TOTAL_PIS, BASE_COF, "
          "TOTAL_COF, TOTAL, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, LEUXML, STATUS) VALUES (1, 1, '2024-02-05', "
          "'2024-02-04', 57, '1234', '55', '1', 1234.56, 0, 0, 0, 0, 1234.56, 222.22, 0, 0, 0, 0, 0, 0, 0, 0, 1234.56, "
          "'N', 'N', 'N', 'N', 'S', 'N', 'F')");
        // The figures agree with the purchase header: 2 x 617.28 = 1234.56, and 18% of that is
        // 222.2208, stored as 222.22.
        X("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, VL_UNITARIO, VL_ITEM, DESCONTO, "
          "FRETE1, SEGURO, DESPESA, BASE_ICMS, ALIQ_ICMS, VL_ICMS) VALUES (1, 1, 1, 1, '1102', 10, '000', 2, 617.28, 1234.56, 0, "
          "0, 0, 0, 1234.56, 18, 222.22)");
        X("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_EMITENTE, DATA_EMISSAO, TOTAL, SITUACAO) "
          "VALUES (1, 77, '1', 1, 1, '2024-02-11', 30, 'T')");
        // Selling 1.5 of the 2 units bought leaves 0.5, which the inventory test relies on. The
        // tax is 18% of 30 = 5.4.
        X("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, CFOP, QTD, VALOR_ITEM, TOTAL, BASE_ICMS, ALIQ_ICMS, "
          "VALOR_ICMS) VALUES (1, 1, 1, 10, '5102', 1.5, 30, 30, 30, 18, 5.4)");
    }
    // Issues no commit itself. The code under test receives the same dados, so it reads through
    // the connection that wrote the rows.
    void X(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }
};
}

TEST_F(SintegraDoBanco, CompraENfceDoMesSaemConferidas)
{
    TPedidoSintegra p;
    p.Empresa = TFonteSintegraBanco::Empresa(dados, 1);
    p.Cabecalho.Inicio = QDate(2024, 2, 1);
    p.Cabecalho.Fim = QDate(2024, 2, 29);
    // Output goes to a temporary folder that is removed together with the fixture.
    p.PastaDoPrograma = pasta.path();
    // The source gets the same dates as the header, so the rows selected match the period that
    // register 10 declares.
    TFonteSintegraBanco fonte(dados, 1, p.Cabecalho.Inicio, p.Cabecalho.Fim);
    const QString caminho = GeracaoSintegra::Gerar(p, fonte);
    Guardar(caminho, QStringLiteral("sintegra"), QStringLiteral("banco_022024.txt"));
    // Conferir returns the problems it found, so an empty list means the file passed; the second
    // call only supplies the failure text.
    EXPECT_TRUE(ConferenciaSintegra::Conferir(caminho).isEmpty()) << ConferenciaSintegra::Conferir(caminho).join('\n').toStdString();
    // Latin-1 is one byte per character, so string offsets equal file offsets. Skipping empty
    // parts drops the piece after the last line break.
    const QStringList l = QString::fromLatin1(Ler(caminho)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList tipos;
    for (const QString& linha : l)
        tipos << (linha.startsWith("61R") ? QStringLiteral("61R") : linha.left(2));
    // The single NFC-e yields two lines, the daily 61 and the per-product 61R, while the purchase
    // yields one 50 and one 54.
    EXPECT_EQ(tipos.join(' '), QStringLiteral("10 11 50 54 61 61R 75 90 90"));
    // The company without IE, and 1,234.56 in the register 50 total.
    EXPECT_EQ(l[0].mid(16, 14), QStringLiteral("ISENTO        "));
    // Thirteen digits with two implied decimals: 1234.56 becomes 123456, filled with zeros on the
    // left.
    EXPECT_EQ(l[2].mid(56, 13), QStringLiteral("0000000123456"));
    // Each total is a two-digit type followed by an eight-digit count: 50 has 1, 54 has 1, 61 has
    // 2 and 75 has 1. The 61 and 61R lines are counted together under 61.
    EXPECT_EQ(l[7].mid(30, 40), QStringLiteral("5000000001540000000161000000027500000001"));
}

TEST_F(SintegraDoBanco, OMenuAbreAJanelaQueGeraOArquivoDoMesAnterior)
{
    PastaDoPrograma::Definir(pasta.path());
    // The frozen day decides both the default period, which is the month before it, and the latest
    // end date the window accepts.
    Relogio::Congelar(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    QStringList avisos;
    // Records each message and answers at once, so the click runs without anyone at the screen.
    // The lambda holds avisos by reference and must be removed before that list goes out of scope.
    DefinirApresentadorDialogo([&](const TPedidoDialogo& d) {
        avisos << d.titulo + QStringLiteral(": ") + d.mensagem;
        return TRespostaDialogo{0, {}};
    });
    TRegistroShell registro;
    RegistrarTelasArquivosFiscais(registro);
    const TTelaRegistrada* tela = registro.Achar(ItemMenu::MnSintegra);
    ASSERT_NE(tela, nullptr);
    std::unique_ptr<QWidget> janela(tela->fabrica(TContextoTela{dados, ItemMenu::MnSintegra, nullptr}));
    // The cast proves that the menu item is registered to this window and not merely to some
    // widget.
    auto* form = qobject_cast<TfrmSintegra*>(janela.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->MaskEdit1->Data(), QDate(2024, 2, 1));
    EXPECT_EQ(form->MaskEdit2->Data(), QDate(2024, 2, 29));
    const QString caminho = form->Button1Click();
    EXPECT_EQ(caminho, QDir(pasta.path()).filePath(QStringLiteral("Sintegra/022024.txt")));
    EXPECT_TRUE(form->Memo1->toPlainText().startsWith(QStringLiteral("1012345678000190ISENTO")));
    // value(0) gives an empty text when no message was shown, so a missing message fails the check
    // instead of indexing an empty list.
    EXPECT_EQ(avisos.value(0), QStringLiteral("Informação: Geração concluída"));
    // An end date after today stops before anything is read.
    form->MaskEdit2->SetData(QDate(2024, 3, 11));
    // A refused click returns an empty path, and its reason arrives as the second message.
    EXPECT_TRUE(form->Button1Click().isEmpty());
    EXPECT_EQ(avisos.value(1), QStringLiteral("Erro: Data Final não pode ser maior que a data atual"));
    DefinirApresentadorDialogo({});
    Relogio::Soltar();
}

// "Gerar Inventário": register 74 of each product with stock at the
// inventory date (2 bought less 1,5 sold: 0,500 at 600,00 is 300,00), none
// for a product sold beyond what was bought, and the 90 counts it.
TEST_F(SintegraDoBanco, InventarioDoDiaNoRegistro74)
{
    // SetUp gives neither E_MEDIO nor PR_CUSTO a value, so this test fills in both for product 10.
    X("UPDATE COMPRA_ITENS SET E_MEDIO = 2 WHERE ID = 1");
    X("UPDATE PRODUTO SET PR_CUSTO = 600 WHERE CODIGO = 10");
    X("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM, PR_CUSTO) "
      "VALUES (11, 1, 'ACUCAR', 1, '2020-01-01', 'UN', '00', '17019900', 5)");
    // Product 11 has no purchase, so selling 1 leaves it at -1 and it must not appear in register
    // 74.
    X("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, CFOP, QTD, VALOR_ITEM, TOTAL) VALUES (2, 1, 2, 11, '5102', 1, 5, 5)");
    PastaDoPrograma::Definir(pasta.path());
    Relogio::Congelar(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    QStringList avisos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& d) {
        avisos << d.titulo + QStringLiteral(": ") + d.mensagem;
        return TRespostaDialogo{0, {}};
    });
    TfrmSintegra form(dados);
    // The inventory date starts at the last day of the previous year, not at the end of the file's
    // period.
    EXPECT_EQ(form.MaskEdit3->Data(), QDate(2023, 12, 31));
    form.CheckBox1->setChecked(true);
    // One day past the frozen today, which is the first date that must be refused.
    form.MaskEdit3->SetData(QDate(2024, 3, 11));
    EXPECT_TRUE(form.Button1Click().isEmpty()) << "an inventory after today";
    form.MaskEdit3->SetData(QDate(2024, 2, 29));
    const QString caminho = form.Button1Click();
    // The presenter and the clock are released before the ASSERT lines, because a failing ASSERT
    // returns at once and would leave both in place for later tests.
    DefinirApresentadorDialogo({});
    Relogio::Soltar();
    ASSERT_FALSE(caminho.isEmpty()) << avisos.join('\n').toStdString();
    Guardar(caminho, QStringLiteral("sintegra"), QStringLiteral("inventario_022024.txt"));
    EXPECT_TRUE(ConferenciaSintegra::Conferir(caminho).isEmpty()) << ConferenciaSintegra::Conferir(caminho).join('\n').toStdString();
    const QStringList l = QString::fromLatin1(Ler(caminho)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList registro74;
    for (const QString& linha : l)
        if (linha.startsWith(QStringLiteral("74")))
            registro74 << linha;
    ASSERT_EQ(registro74.size(), 1) << l.join('\n').toStdString();
    // The widths add up to the 126 of a line: 2 type, 8 date, 14 code, 13 quantity, 13 value, 1,
    // 14 zeros, 14 blanks, 2 state and 45 blanks. Quantity has three implied decimals (0.500 is
    // 500) and value has two (300.00 is 30000).
    EXPECT_EQ(registro74[0], QStringLiteral("7420240229") + QStringLiteral("10").leftJustified(14) + QStringLiteral("0000000000500")
                                 + QStringLiteral("0000000030000") + QStringLiteral("1") + QString(14, '0') + QString(14, ' ')
                                 + QStringLiteral("SP") + QString(45, ' '));
    EXPECT_TRUE(l.filter(QRegularExpression("^90.*7400000001")).size() == 1) << l.join('\n').toStdString();
    // The first message belongs to the refused click; the accepted click only adds its own after
    // it.
    EXPECT_EQ(avisos.value(0), QStringLiteral("Erro: Informe uma data de inventário válida, até hoje."));
}
