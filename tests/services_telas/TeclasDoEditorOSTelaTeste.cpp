// The order editor's keys: F4 and F5 open the product and people registers
// for the users allowed to see them (the attendants read again afterwards);
// F6 and F7, and a click on the line's "Concluído Em" cell, start and finish
// the service of the current line in the editor's own grid, each step on the
// timeline and the technician's hours row opened and closed; viewing an
// order none of them acts.
#include "catalog/telas/FrmCadProduto.h"
#include "core/dialogs/Dialogo.h"
#include "registers/telas/CadastrosDosEditores.h"
#include "registers/telas/FrmCadPessoa.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmExecucaoOS.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {
class TeclasDoEditorOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 7, 23), QTime(9, 0)));
        OS(100, "A");
        Item(1, 100, "S", 0, "1", "150");
        Item(2, 100, "P", 0, "1", "20");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, tecnico};
            const qsizetype i = p.botoes.indexOf(naoPara.isEmpty() || !p.mensagem.contains(naoPara) ? QStringLiteral("Sim")
                                                                                                   : QString::fromUtf8("Não"));
            return TRespostaDialogo{i >= 0 ? int(i) : 0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    QString Estado() { return Texto("select coalesce(SITUACAO, '') from OS_DETALHE where CODIGO = 1"); }
    static QString Acao(TfrmCadOS& f) { return f.dgItens->model()->index(0, 6).data().toString(); }
    static void ClicarNaCelula(TfrmCadOS& f, int coluna) {
        const QRect r = f.dgItens->visualRect(f.dgItens->model()->index(0, coluna));
        ASSERT_TRUE(r.isValid()) << "coluna " << coluna << " fora da tela";
        QTest::mouseClick(f.dgItens->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The class of the modal window the key opened (closed at once), or "".
    static QString Abriu(QWidget& tela, Qt::Key tecla, const std::function<void()>& enquantoAberta = {}) {
        QString classe;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || w == &tela) return;
            classe = QString::fromLatin1(w->metaObject()->className());
            if (enquantoAberta) enquantoAberta();
            w->reject();
        });
        QTest::keyClick(&tela, tecla);
        QApplication::processEvents();
        return classe;
    }
    QStringList dialogos;
    QString naoPara;  // the question answered "Não"
    QString tecnico;  // the code typed when asked
};
}  // namespace

TEST_F(TeclasDoEditorOS, RegistrosSoParaQuemPodeVer) {
    const struct {
        bool produto, pessoa;
    } usuarios[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& u : usuarios) {
        SCOPED_TRACE(testing::Message() << "produto " << u.produto << " pessoa " << u.pessoa);
        dados->vLiberaProduto = u.produto;
        dados->vLiberaPessoa = u.pessoa;
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        auto* produtos = f.findChild<TBotaoBS*>(QStringLiteral("cxProdutos"));
        auto* pessoas = f.findChild<TBotaoBS*>(QStringLiteral("cxPessoas"));
        ASSERT_TRUE(produtos && pessoas);
        EXPECT_EQ(produtos->Caption(), QString::fromUtf8("F4 · Produtos"));
        EXPECT_EQ(pessoas->Caption(), QString::fromUtf8("F5 · Pessoas"));
        EXPECT_EQ(produtos->toolTip(), "Abre o cadastro de produtos");
        EXPECT_EQ(pessoas->toolTip(), "Abre o cadastro de pessoas");
        EXPECT_EQ(produtos->isVisible(), u.produto);
        EXPECT_EQ(pessoas->isVisible(), u.pessoa);
        EXPECT_EQ(Abriu(f, Qt::Key_F4), u.produto ? "TFrmCadProduto" : "");
        bool desligadoAberto = false;
        EXPECT_EQ(Abriu(f, Qt::Key_F5, [&] { desligadoAberto = !pessoas->isEnabled(); }), u.pessoa ? "TfrmCadPessoa" : "");
        EXPECT_EQ(desligadoAberto, u.pessoa) << "F5 desligado enquanto o cadastro esta aberto";
        EXPECT_TRUE(pessoas->isEnabled());
        // The keys the sales editors give the registers are the service lines' here.
        EXPECT_EQ(Abriu(f, Qt::Key_F6), "");
        EXPECT_EQ(Abriu(f, Qt::Key_F8), "");
        EXPECT_FALSE(f.findChild<QDialog*>(QStringLiteral("frmExecucaoOS"))) << "F5 nao abre mais a execucao";
    }
}

// A person registered through F5 who attends customers is in the attendants'
// list when the register closes; the attendant already chosen stays chosen.
TEST_F(TeclasDoEditorOS, AtendenteCadastradoPeloF5NaLista) {
    Sql("update PESSOA set ATENDENTE = 'S' where CODIGO = 61");
    dados->vLiberaPessoa = true;
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    f.cpAtendente->SetItemIndex(1);  // TECNICO Y
    const QString escolhido = f.cpAtendente->Texto();
    ASSERT_FALSE(escolhido.isEmpty());
    EXPECT_EQ(Abriu(f, Qt::Key_F5,
                    [&] {
                        Sql(SqlPessoa(70, QStringLiteral("ANA BALCAO")));
                        Sql("update PESSOA set ATENDENTE = 'S' where CODIGO = 70");
                    }),
              "TfrmCadPessoa");
    EXPECT_TRUE(f.cpAtendente->Itens().contains(QStringLiteral("ANA BALCAO"))) << f.cpAtendente->Itens().join(",").toStdString();
    EXPECT_EQ(f.cpAtendente->Texto(), escolhido);
}

// The service line goes "" → A (F6) → F (F7) → A (a click restarts it) → F
// (a click finishes it), each step stored, on the timeline and in the
// technician's hours; F6/F7 follow the line's state and the cell shows the
// next action in its colours.
TEST_F(TeclasDoEditorOS, ServicoDaLinhaPelasTeclasEPelaCelula) {
    Sql("update OS_DETALHE set FK_FUNCIONARIO = 60 where CODIGO = 1");
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    ASSERT_EQ(f.Aba(), "S");
    ASSERT_EQ(f.dgItens->model()->rowCount(), 1);
    EXPECT_EQ(f.dgItens->model()->headerData(6, Qt::Horizontal).toString(), QString::fromUtf8("Concluído Em"));
    EXPECT_EQ(f.dgItens->model()->index(0, 5).data().toString(), "TECNICO X");
    const struct Passo {
        const char* como;  // "F6", "F7" or "clique"
        const char* estado;
        const char* acao;
        TCor fundo, texto;
        bool f6, f7;
        const char* evento;
        const char* horas;  // open/closed hours rows: "abertas/fechadas"
    } passos[] = {
        {"", "", "Iniciar", 0xECF6FD, 0x0069D2, true, false, nullptr, "0/0"},
        {"F6", "A", "Concluir", 0xFDF3CD, 0x946A15, false, true, "Serviço iniciado: item 1", "1/0"},
        {"F7", "F", "23/07/2026", 0xDCF5D8, 0x2E7C1E, true, false, "Serviço finalizado: item 1", "0/1"},
        {"clique", "A", "Concluir", 0xFDF3CD, 0x946A15, false, true, "Serviço reiniciado: item 1", "1/1"},
        {"clique", "F", "23/07/2026", 0xDCF5D8, 0x2E7C1E, true, false, "Serviço finalizado: item 1", "0/2"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(std::string(p.como) + " -> " + p.estado);
        if (QLatin1String(p.como) == QLatin1String("F6")) QTest::keyClick(&f, Qt::Key_F6);
        else if (QLatin1String(p.como) == QLatin1String("F7")) QTest::keyClick(&f, Qt::Key_F7);
        else if (*p.como) ClicarNaCelula(f, 6);
        EXPECT_EQ(Estado(), p.estado) << dialogos.join(" | ").toStdString();
        EXPECT_EQ(Acao(f), p.acao);
        const std::optional<TCorDaLinhaBS> k = f.dgItens->OnCorDaLinha(f.dgItens->model()->index(0, 6));
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->fundo, p.fundo);
        EXPECT_EQ(k->texto, p.texto);
        EXPECT_TRUE(k->negrito);
        EXPECT_FALSE(f.dgItens->OnCorDaLinha(f.dgItens->model()->index(0, 1)).has_value()) << "so a celula de acao";
        EXPECT_EQ(f.cxAbrir->isEnabled(), p.f6);
        EXPECT_EQ(f.cxFechar->isEnabled(), p.f7);
        if (p.evento)
            EXPECT_EQ(Texto("select first 1 TIPO || ': ' || DESCRICAO from OS_EVENTO where FK_OS = 100 order by CODIGO desc"),
                      QStringLiteral("SERVICO: ") + QString::fromUtf8(p.evento));
        EXPECT_EQ(Texto("select coalesce(sum(iif(DATA_FIM is null, 1, 0)), 0) || '/' || coalesce(sum(iif(DATA_FIM is null, 0, 1)), 0) "
                        "from OS_TECNICO where FK_OS = 100 and FK_PESSOA = 60"),
                  p.horas);
    }
    // The timeline page shows the steps without reopening the order.
    ASSERT_TRUE(f.Execucao()->dgEventos);
    EXPECT_EQ(f.Execucao()->dgEventos->model()->rowCount(), 4);
    // F6 on a service in progress and F7 on a finished one do nothing.
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_EQ(Estado(), "F");
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where FK_OS = 100"), "4");
    // The parts tab has no service to start: its columns and keys are off.
    f.abas->setCurrentIndex(1);
    EXPECT_FALSE(f.dgItens->Coluna(6)->Visivel());
    EXPECT_FALSE(f.dgItens->Coluna(5)->Visivel());
    EXPECT_FALSE(f.cxAbrir->isEnabled());
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(Texto("select coalesce(SITUACAO, '') from OS_DETALHE where CODIGO = 2"), "");
}

// Without a technician F6 only warns; F7 asks first and, answered "Não",
// leaves the service running; answered "Sim" it finishes with no hours row.
TEST_F(TeclasDoEditorOS, ServicoSemTecnico) {
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    QTest::keyClick(&f, Qt::Key_F6);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8("Iniciar serviço / Escolha o TÉCNICO da linha antes de iniciar o serviço.")))
        << dialogos[0].toStdString();
    EXPECT_EQ(Estado(), "");
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where FK_OS = 100"), "0");
    // Started earlier with a technician who was then taken off the line.
    Sql("update OS_DETALHE set SITUACAO = 'A', DATA_INICIO = '2026-07-23', HORA_INICIO = '08:00' where CODIGO = 1");
    f.RecarregarOS();
    ASSERT_TRUE(f.cxFechar->isEnabled());
    dialogos.clear();
    naoPara = QStringLiteral("SEM TÉCNICO");
    QTest::keyClick(&f, Qt::Key_F7);
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8("Técnico / Este serviço está SEM TÉCNICO"))) << dialogos[0].toStdString();
    EXPECT_EQ(Estado(), "A");
    naoPara.clear();
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_EQ(Estado(), "F") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Texto("select count(*) from OS_TECNICO where FK_OS = 100"), "0");
}

// Viewing an order, F6, F7 and the cell act on nothing and the cell is no link.
TEST_F(TeclasDoEditorOS, SomenteVerNaoIniciaNemConclui) {
    Sql("update OS_DETALHE set FK_FUNCIONARIO = 60 where CODIGO = 1");
    for (const char* estado : {"", "A"}) {
        SCOPED_TRACE(estado);
        Sql(QStringLiteral("update OS_DETALHE set SITUACAO = '%1' where CODIGO = 1").arg(QLatin1String(estado)));
        TfrmCadOS f(*dados, 100, TModoCadOS::Visualizacao);
        f.show();
        EXPECT_FALSE(f.cxAbrir->isEnabled());
        EXPECT_FALSE(f.cxFechar->isEnabled());
        EXPECT_FALSE(f.dgItens->Coluna(6)->Mao);
        QTest::keyClick(&f, Qt::Key_F6);
        QTest::keyClick(&f, Qt::Key_F7);
        ClicarNaCelula(f, 6);
        EXPECT_EQ(Estado(), estado);
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();
    }
}

// A double click on a service line's "Técnico" cell asks the technician's
// code: a person of the register is stored and shown, an unknown code or
// anything but ASCII digits is refused with nothing written (never read as
// "nobody"), an empty one takes the technician off;
// viewing the order nothing is asked.
TEST_F(TeclasDoEditorOS, TecnicoDigitadoNaCelulaDaLinha) {
    Sql("update OS_DETALHE set FK_FUNCIONARIO = 60 where CODIGO = 1");
    const struct {
        const char* digitado;
        TModoCadOS modo;
        const char* gravado;
        const char* mostrado;
        bool recusado;
    } casos[] = {{"61", TModoCadOS::Alteracao, "61", "TECNICO Y", false},
                 {"999", TModoCadOS::Alteracao, "60", "TECNICO X", true},
                 {"abc", TModoCadOS::Alteracao, "60", "TECNICO X", true},
                 {"99999999999", TModoCadOS::Alteracao, "60", "TECNICO X", true},
                 {"\xd9\xa6\xd9\xa1", TModoCadOS::Alteracao, "60", "TECNICO X", true},  // "61" in Arabic-Indic digits
                 {"-61", TModoCadOS::Alteracao, "60", "TECNICO X", true},
                 {"", TModoCadOS::Alteracao, "", "", false},
                 {"61", TModoCadOS::Visualizacao, "60", "TECNICO X", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        Sql("update OS_DETALHE set FK_FUNCIONARIO = 60 where CODIGO = 1");
        dialogos.clear();
        tecnico = QString::fromUtf8(c.digitado);
        TfrmCadOS f(*dados, 100, c.modo);
        f.show();
        emit f.dgItens->doubleClicked(f.dgItens->model()->index(0, 5));
        EXPECT_EQ(Texto("select coalesce(FK_FUNCIONARIO, '') from OS_DETALHE where CODIGO = 1"), c.gravado);
        EXPECT_EQ(f.dgItens->model()->index(0, 5).data().toString(), c.mostrado);
        EXPECT_EQ(dialogos.size(), c.modo == TModoCadOS::Visualizacao ? 0 : (c.recusado ? 2 : 1)) << dialogos.join(" | ").toStdString();
        if (c.recusado) EXPECT_TRUE(dialogos.last().contains("Informe o codigo do tecnico")) << dialogos.last().toStdString();
    }
}

// F3 on an open order asks, in this order, about the service still running,
// the priced service nobody was assigned to and the technician without a
// commission rate, then the usual confirmation; a "Não" to any of them
// leaves the order as it was (no end written), and "Sim" to all concludes it
// with its end at the moment of the finish.
TEST_F(TeclasDoEditorOS, F3PerguntaOQueAConclusaoDeixaPendente) {
    Sql(SqlPessoa(62, QStringLiteral("TECNICO Z"), false));
    Sql("update PESSOA set COMISSAO_PADRAO = 0 where CODIGO = 62");
    Sql("update OS_DETALHE set SITUACAO = 'A', FK_FUNCIONARIO = 62 where CODIGO = 1");
    Item(3, 100, "S", 0, "1", "50");
    const QStringList perguntas = {
        QString::fromUtf8("Serviços em execução / 1 serviço(s) iniciado(s) e ainda NÃO finalizado(s) (F7).\r\nConcluir a OS mesmo "
                          "assim?"),
        QString::fromUtf8("Comissão / 1 serviço(s) sem técnico atribuído não gerarão comissão.\r\nConcluir mesmo assim?"),
        QString::fromUtf8("Comissão / Técnico(s) sem % de comissão no cadastro: TECNICO Z.\r\nA comissão deles sairá R$ 0,00 - "
                          "configure o campo Comissão no cadastro de Pessoas.\r\nConcluir mesmo assim?"),
        QString::fromUtf8("Confirmação / Tem certeza que FINALIZAR OS?")};
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    const QString semTermino = f.edtDataTermino->text();
    for (int n = 0; n < perguntas.size(); ++n) {
        SCOPED_TRACE(perguntas[n].toStdString());
        dialogos.clear();
        naoPara = perguntas[n].section(QStringLiteral(" / "), 1);
        QTest::keyClick(&f, Qt::Key_F3);
        EXPECT_EQ(dialogos, perguntas.mid(0, n + 1));
        EXPECT_EQ(Texto("select SITUACAO from OS_MASTER where CODIGO = 100"), "A");
        EXPECT_EQ(Texto("select coalesce(DATA_TERMINO || ' ' || HORA_TERMINO, '-') from OS_MASTER where CODIGO = 100"), "-");
        EXPECT_EQ(f.edtDataTermino->text(), semTermino);
    }
    dialogos.clear();
    naoPara = QStringLiteral("Deseja FATURAR agora");
    Relogio::Congelar(QDateTime(QDate(2026, 7, 23), QTime(17, 45, 30)));
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(dialogos.mid(0, perguntas.size()), perguntas);
    EXPECT_EQ(Texto("select SITUACAO from OS_MASTER where CODIGO = 100"), "F") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Texto("select DATA_TERMINO || ' ' || HORA_TERMINO from OS_MASTER where CODIGO = 100"), "2026-07-23 17:45:00.0000");
    EXPECT_EQ(f.edtDataTermino->text(), "23/07/2026");
    EXPECT_EQ(f.edtHoraTermino->text(), "17:45");
}

// The finish button says what F3 does to the order's status, and while one
// run of F3 waits on its questions a second press starts nothing.
TEST_F(TeclasDoEditorOS, F3DizOQueFazEUmaVezSo) {
    OS(101, "O");
    Item(3, 101, "S", 0, "1", "80");
    const auto legenda = [](TfrmCadOS& f) { return f.findChild<TBotaoBS*>(QStringLiteral("btnFinalizar"))->Caption(); };
    {
        TfrmCadOS orcamento(*dados, 101, TModoCadOS::Alteracao);
        orcamento.show();
        EXPECT_EQ(legenda(orcamento), QString::fromUtf8("F3 · Aprovar"));
    }
    Sql("update PESSOA set COMISSAO_PADRAO = 10 where CODIGO in (select FK_FUNCIONARIO from OS_DETALHE where FK_FUNCIONARIO > 0)");
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    EXPECT_EQ(legenda(f), QString::fromUtf8("F3 · Finalizar OS"));
    int perguntasDeConfirmacao = 0;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        if (p.mensagem.contains(QStringLiteral("FINALIZAR OS"))) {
            // Pressed again while the first question is up (only then, so a
            // second run, if it started, would end on its own question).
            if (++perguntasDeConfirmacao == 1) QTest::keyClick(&f, Qt::Key_F3);
            return TRespostaDialogo{int(p.botoes.indexOf(QString::fromUtf8("Não"))), {}};
        }
        const qsizetype i = p.botoes.indexOf(QStringLiteral("Sim"));
        return TRespostaDialogo{i >= 0 ? int(i) : 0, {}};
    });
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(perguntasDeConfirmacao, 1) << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Texto("select SITUACAO from OS_MASTER where CODIGO = 100"), "A");
    EXPECT_TRUE(f.findChild<TBotaoBS*>(QStringLiteral("btnFinalizar"))->isEnabled());
}
