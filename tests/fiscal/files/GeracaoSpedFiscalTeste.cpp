// One run of the SPED Fiscal as the form starts it, and the form itself:
// MEI dispensed, a month generated again only when confirmed, the file in
// the program's Sped folder with its diagnostic log beside it.
#include "ArquivosDeTeste.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/files/efd/GeracaoSpedFiscal.h"
#include "fiscal/files/telas/FrmPreValidacaoSped.h"
#include "fiscal/files/telas/FrmSpedSf.h"
#include "fiscal/files/telas/RegistroArquivosFiscais.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/sped/ConferenciaEfd.h"
#include "support/BancoMigrado.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ArquivosDeTeste;

// The form is drawn (offscreen).
bool TestesPrecisamDeTela() { return true; }

namespace {
// Runs the SPED Fiscal generation over a migrated database and a temporary folder, first by
// calling the generator and then through the form and its F2 key. The fixture replaces the
// program's dialog presenter with one that notes each dialog in a list and answers it from a
// field, so a test sets the answer before a run and reads the list after it. The pre-validation
// window is a real modal one, answered by a timer that must be armed before the key is pressed.
// Results are judged by the returned record, the file on disk, the log and the rows in SPED.
class RodadaSpedFiscal : public ::testing::Test {
protected:
    // Declared before dados so that it outlives it: members are destroyed in reverse order, so the
    // connection goes before the database it was opened on.
    TBancoMigrado banco;
    TDados dados;
    // Google Test builds a new fixture for each test, so a file written by one test is not found
    // by the next.
    QTemporaryDir pasta;
    // Holds "title: message" for each dialog in the order shown, plain notices included, such as
    // the closing "Pronto: ..." one.
    QStringList perguntas;
    int resposta = 1;   // button chosen on each question (1 is "Sim")

    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        // The CNPJ is stored with its punctuation while the expected file name has digits alone.
        // CRT 3 is the normal case; the MEI test changes it to 4.
        X("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, UF, ID_CIDADE, CRT) VALUES "
          "(1, 'LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '12.345.678/0001-90', 'SP', 3550308, 3) MATCHING (CODIGO)");
        // The CPF is left out on purpose. Filling it in would change the "2 pendencia(s)" that two
        // tests expect.
        X("INSERT INTO CONTADOR (CODIGO, NOME) VALUES (1, 'MARIA CONTADORA')");
        // The lambda reads resposta when the dialog comes up, not when it is installed, so a test
        // can change the answer between two runs.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            perguntas << p.titulo + QStringLiteral(": ") + p.mensagem;
            return TRespostaDialogo{resposta, {}};
        });
    }
    // The presenter holds this fixture's address, so it is removed before the fixture is
    // destroyed.
    void TearDown() override { DefinirApresentadorDialogo({}); }
    void X(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }
    // Answers the pre-validation window once it is open, keeping its title and list.
    QString tituloPreValidacao, textoPreValidacao;
    // Call it before the action that opens the window, since that action does not return until the
    // window is closed. Each tick of 20 ms looks for the window and does nothing until it is the
    // active modal one.
    void ResponderPreValidacao(bool gerar)
    {
        auto* t = new QTimer(qApp);
        QObject::connect(t, &QTimer::timeout, [this, t, gerar] {
            auto* w = qobject_cast<TFrmPreValidacaoSped*>(QApplication::activeModalWidget());
            if (!w)
                return;
            // Stopped before the window is answered, so no later tick answers it again. The timer
            // is running this very slot, hence deleteLater instead of delete.
            t->stop();
            t->deleteLater();
            tituloPreValidacao = w->windowTitle();
            textoPreValidacao = w->memo->toPlainText();
            if (gerar)
                w->btGerar->click();
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        t->start(20);
    }
    // The request for March 2024, as the form would fill it. Its month is what puts "32024" in the
    // expected file names.
    TPedidoSpedFiscal Pedido() const
    {
        TPedidoSpedFiscal p;
        p.Empresa = 1;
        p.Contador = 1;
        p.Usuario = 1;
        p.Inicio = QDate(2024, 3, 1);
        p.Fim = QDate(2024, 3, 31);
        p.PastaDoPrograma = pasta.path();
        return p;
    }
};
}

TEST_F(RodadaSpedFiscal, MesSemMovimentoGeraArquivoConferidoELogNaPastaSped)
{
    QStringList log;
    // The third argument receives the log lines; the other direct runs pass an empty function and
    // do without them.
    const TResultadoSpedFiscal r = GeracaoSpedFiscal::Gerar(dados, Pedido(), [&](const QString& l) { log << l; });
    ASSERT_TRUE(r.Gerado);
    EXPECT_EQ(r.Caminho, QDir(pasta.path()).filePath("Sped/12345678000190_SPF_32024.txt"));
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("rodada_vazia_SPF_32024.txt"));
    EXPECT_TRUE(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho).isEmpty());
    // Compared by its ending, because the logged line has other text in front of the message.
    EXPECT_TRUE(log.first().endsWith(QStringLiteral("  Consultando dados...")));
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("SPED Fiscal finalizado com sucesso!")));
    EXPECT_TRUE(Ler(pasta.filePath("Sped/sped_diag.log")).contains("Regime detectado: Lucro Presumido (Competencia)"));
    // A first run asks nothing, even though the fixture's data has pending findings.
    EXPECT_TRUE(perguntas.isEmpty());
}

TEST_F(RodadaSpedFiscal, MesJaGeradoSoDeNovoQuandoConfirmado)
{
    ASSERT_TRUE(GeracaoSpedFiscal::Gerar(dados, Pedido(), {}).Gerado);
    const QString caminho = QDir(pasta.path()).filePath("Sped/12345678000190_SPF_32024.txt");
    // Known text takes the place of the generated file, so a refused run can be told from one that
    // wrote over it.
    Gravar(caminho, "arquivo do mes");
    resposta = 0;   // "Não"
    EXPECT_FALSE(GeracaoSpedFiscal::Gerar(dados, Pedido(), {}).Gerado);
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].contains(QStringLiteral("O SPED Fiscal deste mês já foi gerado!")));
    EXPECT_EQ(Ler(caminho), QByteArray("arquivo do mes"));
    resposta = 1;   // "Sim"
    EXPECT_TRUE(GeracaoSpedFiscal::Gerar(dados, Pedido(), {}).Gerado);
    EXPECT_NE(Ler(caminho), QByteArray("arquivo do mes"));
    // Two completed runs of the same month still leave one header: the second does not add
    // another.
    TConsulta q(dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 1);
}

TEST_F(RodadaSpedFiscal, MeiDispensadoSemCabecalhoNemArquivo)
{
    X("UPDATE EMPRESA SET CRT = 4 WHERE CODIGO = 1");
    const TResultadoSpedFiscal r = GeracaoSpedFiscal::Gerar(dados, Pedido(), {});
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Titulo, QStringLiteral("MEI dispensado"));
    // The refusal comes before the header is written, so the month is not marked as generated.
    TConsulta q(dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 0);
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath("Sped/12345678000190_SPF_32024.txt")));
}

TEST_F(RodadaSpedFiscal, OMenuAbreATelaEF2GeraOArquivo)
{
    // The form gets no request from the test, so the output folder has to be set here before F2.
    PastaDoPrograma::Definir(pasta.path());
    TRegistroShell registro;
    RegistrarTelasArquivosFiscais(registro);
    const TTelaRegistrada* tela = registro.Achar(ItemMenu::MnSpedFiscal);
    ASSERT_NE(tela, nullptr);
    // The factory hands back a plain pointer that the test owns; form below is another view of the
    // same object and must not be deleted.
    std::unique_ptr<QWidget> janela(tela->fabrica(TContextoTela{dados, ItemMenu::MnSpedFiscal, nullptr}));
    auto* form = qobject_cast<TFrmSpedSf*>(janela.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SPED Fiscal"));
    form->resize(1366, 768);
    // A day in mid-month is enough: 15 March gives 31 March as the end and 3 as the month in the
    // file name.
    form->dtIni->SetData(QDate(2024, 3, 15));
    emit form->dtIni->OnTrocar();
    EXPECT_EQ(form->dtFim->Data(), QDate(2024, 3, 31));
    EXPECT_EQ(form->edArq->text(), QStringLiteral("12345678000190_SPF_32024.txt"));
    EXPECT_EQ(form->cbContador->currentText(), QStringLiteral("MARIA CONTADORA"));
    form->show();
    // The accountant has no CPF and the company no SPED settings: the window
    // lists both, and the user generates anyway.
    ResponderPreValidacao(true);
    // Returns after the whole run, window included, so the results can be checked on the next
    // line.
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(tituloPreValidacao, QStringLiteral("Pre-validacao SPED - 2 pendencia(s)"));
    EXPECT_TRUE(textoPreValidacao.contains(QStringLiteral("[CRITICO] CADASTRO - Contador \"MARIA CONTADORA\" sem CPF cadastrado\n")));
    EXPECT_TRUE(textoPreValidacao.endsWith(QString(80, '=') + QStringLiteral("\nTotal: 2 pendencia(s).")));
    EXPECT_TRUE(form->memoLog->toPlainText().contains(QStringLiteral("Pre-validacao: 2 pendencia(s) detectada(s).")));
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath("Sped/12345678000190_SPF_32024.txt")));
    // Stops the test here if no dialog came up, because last() needs a list that is not empty.
    ASSERT_FALSE(perguntas.isEmpty());
    EXPECT_TRUE(perguntas.last().startsWith(QStringLiteral("Pronto: Sped Fiscal Gerado com sucesso")));
    EXPECT_TRUE(form->memoLog->toPlainText().contains(QStringLiteral("SPED Fiscal finalizado com sucesso!")));
}

// "Cancelar - vou corrigir" (Esc) ends the run without a file; the header
// and the staged rows stay, and the header is free for the next run.
TEST_F(RodadaSpedFiscal, PreValidacaoCanceladaNaoGravaArquivo)
{
    PastaDoPrograma::Definir(pasta.path());
    TFrmSpedSf form(dados);
    form.dtIni->SetData(QDate(2024, 3, 1));
    emit form.dtIni->OnTrocar();
    form.show();
    ResponderPreValidacao(false);
    // Drops whatever was noted while the form opened, so the comparison below covers the F2 run
    // alone.
    perguntas.clear();
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(tituloPreValidacao, QStringLiteral("Pre-validacao SPED - 2 pendencia(s)"));
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath("Sped/12345678000190_SPF_32024.txt")));
    EXPECT_TRUE(form.memoLog->toPlainText().trimmed().endsWith(QStringLiteral("Geração cancelada pelo usuário (pre-validação).")));
    EXPECT_EQ(perguntas, QStringList());
    TConsulta q(dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED WHERE FK_EMPRESA = 1"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 1);
    // Without the window the findings are only logged and the file is written.
    resposta = 1;
    // The cancelled run left a header for this month; with "Sim" as the answer, a question about
    // it would not stop this run.
    const TResultadoSpedFiscal r = GeracaoSpedFiscal::Gerar(dados, Pedido(), {});
    EXPECT_TRUE(r.Gerado);
}

// The inventory box: its date follows the period's end until ticked, and an
// inventory after the period stops the run before the header is written.
TEST_F(RodadaSpedFiscal, InventarioDaJanelaSegueOPeriodoEFicaDentroDele)
{
    PastaDoPrograma::Definir(pasta.path());
    TFrmSpedSf form(dados);
    form.dtIni->SetData(QDate(2024, 3, 1));
    emit form.dtIni->OnTrocar();
    EXPECT_EQ(form.dtInventario->Data(), QDate(2024, 3, 31));
    EXPECT_FALSE(form.dtInventario->isEnabled());
    form.ckInventario->setChecked(true);
    EXPECT_TRUE(form.dtInventario->isEnabled() && form.cbMotivo->isEnabled());
    // One day past the end of the period, 31 March, which is the smallest date that must be
    // refused.
    form.dtInventario->SetData(QDate(2024, 4, 1));
    perguntas.clear();
    form.cxGerarClick();
    // The whole list is compared, so a second dialog after the refusal would fail the test too.
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Sped Fiscal: A data do inventário deve ser válida e não pode passar do fim do período.")});
    TConsulta q(dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 0);
}
