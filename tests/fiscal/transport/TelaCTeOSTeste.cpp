// The CT-e OS console and editor on screen (offscreen): F2 numbers a new
// CT-e OS and opens the editor, whose F5 refuses a missing destination (and
// focuses it) and saves a complete one; F4 sends it to the simulated
// authority; F3 on a transmitted one warns; the total search reads a comma.
#include "LojaCTe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/telas/cteos/FrmCadCTeOS.h"
#include "fiscal/transport/telas/cteos/FrmConsCTe.h"
#include "platform/fiscal/ClienteCTe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
class TelaCTeOS : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        Sql("insert into TOMADOR (CODIGO, RAZAO, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, FKEMPRESA, CNPJ, IE) values "
            "(1, 'ESCOLA PASSEIO LTDA', 'RUA DAS FLORES', '20', 'CENTRO', 4305108, 'CAXIAS DO SUL', 'RS', '95010000', 1, "
            "'34.028.316/0001-03', '')");
        Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, PLACA, UFPLACA) values (1, 1, 'ONIBUS TESTE', 'ABC1D23', 'RS')");
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        dados.eSupervisor = true;
        dados.nometerminal = QStringLiteral("BALCAO-CTEOS");
        Sql("insert into VENDAS_TERMINAIS (NOME) values ('BALCAO-CTEOS')");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + ": " + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        tela = std::make_unique<TfrmConsCTe>(dados, nullptr);
        tela->CriarComponente = [this] {
            TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTeOS);
            c.PathSchemas = NotasDeTeste::PastaEsquemas();
            auto comp = std::make_unique<TComponenteCTe>(c, certificado);
            comp->DefinirArquivoCAs(sim->ArquivoCA());
            comp->DefinirLimiteSegundos(2);
            return comp;
        };
        tela->AbrirEditor = [this](int codigo) {
            TfrmCadCTeOS editor(dados, codigo, tela.get());
            editor.show();
            EXPECT_LE(editor.width(), 1366);
            EXPECT_LE(editor.height(), 768);
            const auto escolher = [](QComboBox* cb, int codigo) { cb->setCurrentIndex(cb->findData(codigo)); };
            escolher(editor.cbTomador, 1);
            escolher(editor.cbTransportadora, 1);
            escolher(editor.cbCfop, 5353);
            escolher(editor.cbOrigem, 4314902);
            editor.edDescricao->setText("FRETAMENTO EXCURSAO");
            editor.edTotal->setText("1.500,50");
            editor.edRecebido->setText("1.500,50");
            editor.edTAF->setText("123456789012");
            QTest::keyClick(&editor, Qt::Key_F5);
            EXPECT_EQ(dialogos.value(0), "Falta preencher: Informe o Municipio de Destino");
            EXPECT_EQ(editor.focusWidget(), editor.cbDestino);
            escolher(editor.cbDestino, 4305108);
            EXPECT_EQ(editor.edUFDestino->text(), "RS");   // the city's state beside it
            QTest::keyClick(&editor, Qt::Key_F5);
            EXPECT_EQ(editor.result(), QDialog::Accepted);
        };
        tela->resize(1366, 700);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        DefinirApresentadorDialogo({});
        EnderecosCTe::DefinirBaseDeTeste({});
        sim.reset();
    }
    TDados dados;
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TfrmConsCTe> tela;
    QStringList dialogos;
};
}  // namespace

TEST_F(TelaCTeOS, NovoEscritoTransmitidoENaoMaisAlterado) {
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(Valor("select NUMERO || '|' || SITUACAO || '|' || TOTAL || '|' || MINICIPIOFIM from CTE_MASTER where MODELO = 67"),
              "2|1|1500.50|CAXIAS DO SUL");
    ASSERT_EQ(tela->SituacaoAtual(), "1");
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(Valor("select SITUACAO from CTE_MASTER where MODELO = 67"), "2") << dialogos.join(" | ").toStdString();
    EXPECT_TRUE(tela->btCancelar->isEnabled());
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção: CTe não pode ser alterado!")});
    // A total search of 1500,5 keeps the row of 1500.50; 1500,51 leaves none.
    tela->OrdenarPor(5);
    for (const auto& [texto, linhas] : {std::pair{"1500,5", 1}, {"1500,51", 0}}) {
        tela->edLocalizar->setText(texto);
        tela->AplicarFiltro();
        EXPECT_EQ(tela->grade->model()->rowCount(), linhas) << texto;
    }
}

// F10 sends the authorised CT-e OS's DACTE to the system printer (a stand-in
// `lp` on the PATH records what it was given); F11 asks the number and
// queues the PDF for WhatsApp with the CT-e's number in the message.
TEST_F(TelaCTeOS, DactePelaImpressoraEPeloWhatsApp) {
    QTemporaryDir pasta;
    Sql(QStringLiteral("update VENDAS_PARAMETROS set PATH_PDF_CTE = '%1' where EMPRESA = 1").arg(pasta.path()));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    QTest::keyClick(tela.get(), Qt::Key_F4);
    ASSERT_EQ(tela->SituacaoAtual(), "2") << dialogos.join(" | ").toStdString();
    QDir().mkpath(pasta.filePath("bin"));
    {
        QFile lp(pasta.filePath("bin/lp"));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        lp.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(pasta.filePath("impresso.txt")).toUtf8());
        lp.setPermissions(lp.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", pasta.filePath("bin").toUtf8() + ':' + path);
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F10);
    qputenv("PATH", path);
    const QString chave = Valor("select CHAVE from CTE_MASTER where MODELO = 67");
    const QString pdf = pasta.filePath(chave + "-cte.pdf");
    EXPECT_TRUE(QFileInfo::exists(pdf)) << dialogos.join(" | ").toStdString();
    QFile impresso(pasta.filePath("impresso.txt"));
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly)) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(QString::fromUtf8(impresso.readAll()).trimmed(), pdf);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();

    QStringList titulos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        titulos << p.titulo;
        // The number asked, then Falador's absence acknowledged.
        return p.titulo == QLatin1String("Enviar CT-e por WhatsApp") ? TRespostaDialogo{1, QStringLiteral("51999998888")}
                                                                      : TRespostaDialogo{0, {}};
    });
    QTest::keyClick(tela.get(), Qt::Key_F11);
    ASSERT_FALSE(titulos.isEmpty());
    EXPECT_EQ(titulos.first(), "Enviar CT-e por WhatsApp");
    EXPECT_EQ(Valor("select count(*) from MENSAGEM_ZAP"), "1");
    EXPECT_EQ(Valor("select MENSAGEM from MENSAGEM_ZAP"), "Conforme solicitado, segue o DACTE do CT-e número 2.");
    EXPECT_EQ(Valor("select ORIGEM from MENSAGEM_ZAP"), "CTE");
    EXPECT_EQ(Valor("select ANEXO from MENSAGEM_ZAP"), pdf);
}

// A computer missing from the terminals is told so and the console goes on;
// the key column takes the widest share and the number column shows its
// descending order; Enter walks the period's first date, the second and then
// "Filtrar Período", which lists the new period.
TEST_F(TelaCTeOS, ComputadorDesconhecidoAvisadoEPeriodoPeloEnter) {
    QTest::keyClick(tela.get(), Qt::Key_F2);
    tela.reset();
    dialogos.clear();
    dados.nometerminal = QStringLiteral("NOTEBOOK-VIAGEM");
    tela = std::make_unique<TfrmConsCTe>(dados, nullptr);
    tela->resize(1366, 700);
    tela->show();
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção: Terminal não cadastrado!")});
    ASSERT_EQ(tela->grade->model()->rowCount(), 1);
    EXPECT_NEAR(double(tela->grade->columnWidth(3)) / tela->grade->columnWidth(1), 40.0 / 7.0, 0.05);
    EXPECT_TRUE(tela->grade->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(tela->grade->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(tela->grade->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // A period after today's CT-e OS lists nothing once filtered.
    tela->edInicio->setDate(tela->edFim->date().addDays(1));
    tela->edFim->setDate(tela->edFim->date().addDays(2));
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    tela->edInicio->setFocus();
    QTest::keyClick(tela->edInicio, Qt::Key_Return);
    EXPECT_TRUE(tela->edFim->hasFocus());
    EXPECT_EQ(tela->grade->model()->rowCount(), 1);
    QTest::keyClick(tela->edFim, Qt::Key_Return);
    EXPECT_EQ(tela->grade->model()->rowCount(), 0);
    EXPECT_TRUE(tela->edLocalizar->hasFocus());
}
