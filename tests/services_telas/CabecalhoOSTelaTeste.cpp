// The order editor's header beyond the object: phone and document, the
// start, promise and end of the work (bad input refused at the rules with
// nothing written), and the customer chosen from the list under the name,
// which brings the code, document and phone and tells of the customer's
// other orders still under warranty.
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmCadOS.h"
#include "ui/kit/ListaDeClientesBS.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {
class TelaCabecalhoOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 7, 20), QTime(10, 0)));
        OS(100, "A");
        Sql("update OS_MASTER set DATA_INICIO = '2026-07-20', HORA_INICIO = '08:00' where CODIGO = 100");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    QString Datas() {
        return Texto("select coalesce(DATA_INICIO, '') || ' ' || coalesce(HORA_INICIO, '') || ';' || coalesce(PREVISAO_ENTREGA, '') || ';' || "
                     "coalesce(DATA_TERMINO, '') || ' ' || coalesce(HORA_TERMINO, '') || ';' || coalesce(FONE1, '') || ';' || "
                     "coalesce(DOCUMENTO, '') from OS_MASTER where CODIGO = 100");
    }
    QStringList dialogos;
};
}  // namespace

TEST_F(TelaCabecalhoOS, DatasDigitadasLidasOuRecusadas) {
    const struct {
        const char* texto;
        bool ok;
        QDate data;
    } datas[] = {{"23/07/2026", true, QDate(2026, 7, 23)},
                 {"//", true, {}},
                 {"  /  /    ", true, {}},
                 {"", true, {}},
                 {"31/02/2026", false, {}},
                 {"01/01/1899", false, {}},
                 {"01/01/2101", false, {}},
                 {"1/1/2026", false, {}},
                 {"12/03/", false, {}},
                 {"-1/03/2026", false, {}},
                 {"\u0661\u0662/03/2026", false, {}},   // Arabic-Indic digits
                 {"\uFF11\uFF12/03/2026", false, {}},   // full-width digits
                 {"23/07/20260", false, {}}};
    for (const auto& c : datas) {
        SCOPED_TRACE(c.texto);
        QDate d(2000, 1, 1);
        QString erro;
        EXPECT_EQ(LerDataDaTelaOS(QString::fromUtf8(c.texto), QStringLiteral("Início"), d, erro), c.ok);
        EXPECT_EQ(d, c.data);
        EXPECT_EQ(erro.isEmpty(), c.ok);
        if (!c.ok) EXPECT_EQ(erro, QString::fromUtf8("Data inválida em Início (dd/mm/aaaa)."));
    }
    const struct {
        const char* texto;
        bool ok;
        QTime hora;
    } horas[] = {{"08:30", true, QTime(8, 30)}, {":", true, {}},        {"23:59", true, QTime(23, 59)}, {"24:00", false, {}},
                 {"12:60", false, {}},          {"8:30", false, {}},    {"ab:cd", false, {}},           {"\uFF10\uFF18:30", false, {}}};
    for (const auto& c : horas) {
        SCOPED_TRACE(c.texto);
        QTime h(1, 1);
        QString erro;
        EXPECT_EQ(LerHoraDaTelaOS(QString::fromUtf8(c.texto), QString::fromUtf8("Término"), h, erro), c.ok);
        EXPECT_EQ(h, c.hora);
        if (!c.ok) EXPECT_EQ(erro, QString::fromUtf8("Hora inválida em Término (hh:mm)."));
    }
}

// What reaches the rules past the boxes is refused there, nothing written.
TEST_F(TelaCabecalhoOS, CabecalhoComDatasOuTextosErradosNaoGrava) {
    const QString antes = Datas();
    const struct {
        const char* nome;
        std::function<void(TCabecalhoOS&)> mudar;
        const char* erro;
    } casos[] = {
        {"termino antes do inicio", [](TCabecalhoOS& c) { c.DataTermino = QDate(2026, 7, 19); }, "O término não pode ser antes do início."},
        {"termino na mesma data mais cedo",
         [](TCabecalhoOS& c) {
             c.DataTermino = QDate(2026, 7, 20);
             c.HoraTermino = QTime(7, 59);
         },
         "O término não pode ser antes do início."},
        {"hora de termino sem data", [](TCabecalhoOS& c) { c.HoraTermino = QTime(9, 0); }, "Informe a data do término."},
        {"inicio apagado", [](TCabecalhoOS& c) { c.DataInicio = {}; }, "Informe a data e a hora de início."},
        {"hora de inicio apagada", [](TCabecalhoOS& c) { c.HoraInicio = {}; }, "Informe a data e a hora de início."},
        {"previsao fora da faixa", [](TCabecalhoOS& c) { c.Previsao = QDate(2200, 1, 1); }, "Data de previsão inválida."},
        {"inicio fora da faixa", [](TCabecalhoOS& c) { c.DataInicio = QDate(1800, 1, 1); }, "Data de início inválida."},
        {"fone longo", [](TCabecalhoOS& c) { c.Fone = QString(15, QLatin1Char('9')); }, "O fone passa de 14 caracteres."},
        {"documento longo", [](TCabecalhoOS& c) { c.Documento = QString(21, QLatin1Char('1')); }, "O documento passa de 20 caracteres."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        TCabecalhoOS c = LerCabecalhoOS(*dados, 100);
        k.mudar(c);
        EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString::fromUtf8(k.erro));
        EXPECT_EQ(Datas(), antes);
    }
    // The same end typed on the screen: the warning, and nothing written.
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    f.edtDataTermino->setText(QStringLiteral("19/07/2026"));
    f.edtFone->setText(QStringLiteral("91 99999-0000"));
    emit f.edtFone->textEdited(f.edtFone->text());
    EXPECT_FALSE(f.GravarCabecalho());
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / O término não pode ser antes do início."));
    EXPECT_EQ(Datas(), antes);
}

TEST_F(TelaCabecalhoOS, DatasFoneEDocumentoGravadosPelaTela) {
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.edtDataInicio->text(), "20/07/2026");
    EXPECT_EQ(f.edtHoraInicio->text(), "08:00");
    f.edtPrevisao->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edtPrevisao, QStringLiteral("25072026"));
    f.edtDataTermino->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edtDataTermino, QStringLiteral("2107x2026"));   // the mask takes only digits
    f.edtHoraTermino->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edtHoraTermino, QStringLiteral("1745"));
    f.edtFone->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edtFone, QStringLiteral("91 3346-0000"));
    f.edtDocumento->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edtDocumento, QStringLiteral("MG-12.345"));
    ASSERT_TRUE(f.GravarCabecalho()) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Datas().toStdString(), "2026-07-20 08:00:00.0000;2026-07-25;2026-07-21 17:45:00.0000;91 3346-0000;MG-12.345");
    EXPECT_EQ(f.edtDataTermino->text(), "21/07/2026");
    // A half-typed date is refused on the screen, nothing written.
    f.edtPrevisao->clear();
    f.edtPrevisao->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edtPrevisao, QStringLiteral("2507"));
    EXPECT_FALSE(f.GravarCabecalho());
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Data inválida em Previsão (dd/mm/aaaa)."));
    EXPECT_EQ(Texto("select cast(PREVISAO_ENTREGA as varchar(10)) from OS_MASTER where CODIGO = 100"), "2026-07-25");
}

TEST_F(TelaCabecalhoOS, FoneDoClientePeloPrimeiroPreenchido) {
    const struct {
        const char *c1, *c2, *f1, *f2, *fone;
    } casos[] = {{"91 9000-0001", "91 9000-0002", "3346-0001", "3346-0002", "91 9000-0001"},
                 {" ", "91 9000-0002", "3346-0001", "", "91 9000-0002"},
                 {"", "", "3346-0001", "3346-0002", "3346-0001"},
                 {"", " ", "", " 3346-0002 ", "3346-0002"},
                 {"", "", "", "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fone);
        EXPECT_EQ(FoneDoClienteOS(QLatin1String(c.c1), QLatin1String(c.c2), QLatin1String(c.f1), QLatin1String(c.f2)), QLatin1String(c.fone));
    }
}

// Typing a name opens the list of customers, moved by Down and Up; Enter
// takes the current one with its code, state registration as document and first phone, then
// the notice lists its three orders whose warranties end last.
TEST_F(TelaCabecalhoOS, ClienteDaListaComDocumentoFoneEGarantia) {
    Sql(SqlPessoa(70, QStringLiteral("MARCOS LIMA")));
    Sql("update PESSOA set IE = '15.123.456-7', CELULAR1 = '', CELULAR2 = null, FONE1 = '', FONE2 = '94 3346-1000' where CODIGO = 70");
    Sql(SqlPessoa(71, QStringLiteral("JOAO MARQUES")));   // not a prefix: out without PESQUISA_POR_PARTE
    Sql(SqlPessoa(72, QStringLiteral("MARTA FORNECEDORA"), false, true));   // not a customer
    const struct {
        int os;
        const char* sit;
        const char* fim;
        const char* descricao;
    } ordens[] = {{201, "F", "2026-08-01", "NOTEBOOK DELL"},
                  {202, "I", "2026-12-01", "IMPRESSORA MULTIFUNCIONAL COM SCANNER DE MESA A4 E WIFI"},
                  {203, "F", "2026-09-15", ""},
                  {204, "I", "2026-07-21", "MOUSE"},   // the fourth: left out
                  {205, "A", "2027-01-01", "ABERTA"},   // still open
                  {206, "F", "2026-07-19", "VENCIDA"}};
    for (const auto& o : ordens)
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME, GARANTIA_FIM, DESCRICAO) "
                           "values (%1, 1, 1, '%2', 70, 'MARCOS LIMA', '%3', '%4')")
                .arg(o.os)
                .arg(QLatin1String(o.sit), QLatin1String(o.fim), QLatin1String(o.descricao)));
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    f.edtNome->setFocus();
    f.edtNome->selectAll();
    QTest::keyClicks(f.edtNome, QStringLiteral("mar"));
    ASSERT_TRUE(f.lstClientes->isVisible());
    ASSERT_EQ(f.lstClientes->rowCount(), 2);
    EXPECT_EQ(f.lstClientes->item(0, 0)->text(), "MARCOS LIMA");
    EXPECT_EQ(f.lstClientes->item(1, 0)->text(), "MARIA");
    QTest::keyClick(f.edtNome, Qt::Key_Down);
    QTest::keyClick(f.edtNome, Qt::Key_Up);
    QTest::keyClick(f.edtNome, Qt::Key_Return);
    EXPECT_FALSE(f.lstClientes->isVisible());
    EXPECT_EQ(f.edtCliente->text(), "70");
    EXPECT_EQ(f.edtNome->text(), "MARCOS LIMA");
    EXPECT_EQ(f.edtDocumento->text(), "15.123.456-7");
    EXPECT_EQ(f.edtFone->text(), "94 3346-1000");
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0], QString::fromUtf8("Retorno em garantia / Este cliente tem serviço EM GARANTIA:\r\n"
                                             "OS 202 - garantia até 01/12/2026 (IMPRESSORA MULTIFUNCIONAL COM SCANNER DE)\r\n"
                                             "OS 203 - garantia até 15/09/2026\r\n"
                                             "OS 201 - garantia até 01/08/2026 (NOTEBOOK DELL)\r\n"
                                             "Verifique antes de cobrar um retrabalho."));
    ASSERT_TRUE(f.GravarCabecalho());
    EXPECT_EQ(Texto("select FK_CLIENTE || ';' || NOME || ';' || DOCUMENTO || ';' || FONE1 from OS_MASTER where CODIGO = 100"),
              "70;MARCOS LIMA;15.123.456-7;94 3346-1000");
    // The order itself does not count as its own warranty.
    EXPECT_EQ(AvisoDeGarantiaOS(*dados, 70, 202, Relogio::Agora().date()).count(QStringLiteral("OS ")), 3);
    EXPECT_FALSE(AvisoDeGarantiaOS(*dados, 70, 202, Relogio::Agora().date()).contains(QStringLiteral("OS 202")));
    EXPECT_TRUE(AvisoDeGarantiaOS(*dados, 50, 0, Relogio::Agora().date()).isEmpty());
}

// The list searches by the document's start too, and a name typed that
// matches nobody stays as typed (a walk-in customer), with no notice.
TEST_F(TelaCabecalhoOS, ClientePeloDocumentoOuDePassagem) {
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.edtNome->setFocus();
    f.edtNome->selectAll();
    QTest::keyClicks(f.edtNome, QStringLiteral("529.982"));
    ASSERT_EQ(f.lstClientes->rowCount(), 1);
    EXPECT_EQ(f.lstClientes->item(0, 0)->text(), "MARIA");
    f.edtNome->selectAll();
    QTest::keyClicks(f.edtNome, QStringLiteral("ZE DA ESQUINA"));
    EXPECT_EQ(f.lstClientes->rowCount(), 0);
    f.edtDescricao->setFocus();   // leaving takes no one
    EXPECT_FALSE(f.lstClientes->isVisible());
    EXPECT_EQ(f.edtNome->text(), "ZE DA ESQUINA");
    EXPECT_EQ(f.edtCliente->text(), "50");
    EXPECT_TRUE(dialogos.isEmpty());
    // A "%" typed only widens the search: it is a parameter, not SQL.
    EXPECT_EQ(ClientesParaOS(*dados, QStringLiteral("%' or 1=1 --")).size(), 0);
}
