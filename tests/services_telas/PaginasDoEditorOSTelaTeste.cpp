// The order editor's page strip: the timeline of the order, the hours, the
// checklist, the attachments and the extra fields beside the finance and the
// notes; an attachment opened, removed or added from its action cell; the
// extra fields typed on the editor's page saved by F2, counted by the
// conclusion (F3) and kept in step with the execution window.
#include "core/dialogs/Dialogo.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmExecucaoOS.h"
#include "services/telas/PaginasExecucaoOS.h"
#include "ui/grid/Grade.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
class TelaPaginasDoEditorOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        OS(100, "A");
        Item(1, 100, "S", 0, "1", "150");
        Sql("update OS_MASTER set SUBTOTAL_SERVICOS = 150, TOTAL_SERVICOS = 150 where CODIGO = 100");
        Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, ROTULO, TIPO_DADO, OBRIGATORIO, ORDEM) values (901, 1, 'PLACA', 'Placa', "
            "'C', 'S', 1)");
        dados->eSupervisor = true;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            // Only the question aimed at gets the answer; any other gets "Não".
            const bool alvo = pergunta.isEmpty() || p.mensagem.contains(pergunta);
            qsizetype i = p.botoes.indexOf(alvo ? resposta : QString::fromUtf8("Não"));
            if (i < 0) i = p.botoes.indexOf(resposta);
            return TRespostaDialogo{i >= 0 ? int(i) : 0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    static QString Celula(TGradeBS* g, int linha, int coluna) { return g->model()->index(linha, coluna).data().toString(); }
    static QLineEdit* Placa(QWidget& w) { return w.findChild<QLineEdit*>(QStringLiteral("eav_901")); }
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim"), pergunta;
};
}  // namespace

TEST_F(TelaPaginasDoEditorOS, PaginasNaFaixaELinhaDoTempoDaMaisNova) {
    Sql("insert into USUARIOS (CODIGO, LOGIN) values (7, 'ANA')");
    Sql("insert into OS_EVENTO (CODIGO, FK_OS, DATA_HORA, TIPO, DESCRICAO, STATUS_DE, STATUS_PARA, FK_USUARIO) values "
        "(10, 100, '2026-07-01 08:00:00', 'CRIACAO', 'OS criada', null, 'A', 7)");
    Sql("insert into OS_EVENTO (CODIGO, FK_OS, DATA_HORA, TIPO, DESCRICAO, STATUS_DE, STATUS_PARA, FK_USUARIO) values "
        "(11, 100, '2026-07-02 09:30:00', 'SERVICO', 'Serviço iniciado: ITEM 1', null, null, null)");
    // Another order's event stays out.
    OS(101, "A");
    Sql("insert into OS_EVENTO (CODIGO, FK_OS, DATA_HORA, TIPO, DESCRICAO) values (12, 101, '2026-07-03 10:00:00', 'CRIACAO', 'outra')");
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    QStringList abas;
    for (int i = 0; i < f.PageControl1->count(); ++i) abas << f.PageControl1->tabText(i);
    EXPECT_EQ(abas, QStringList({"Linha do Tempo", "Financeiro", "Horas Trabalhadas", "Checklist", "Anexos", "Campos Extras",
                                 QString::fromUtf8("Observações")}));
    EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->currentIndex()), "Financeiro");
    TGradeBS* g = f.Execucao()->dgEventos;
    ASSERT_EQ(g->model()->rowCount(), 2);
    const QStringList maisNova{Celula(g, 0, 0), Celula(g, 0, 1), Celula(g, 0, 2), Celula(g, 0, 5)};
    EXPECT_EQ(maisNova, QStringList({"02/07/2026 09:30", "SERVICO", QString::fromUtf8("Serviço iniciado: ITEM 1"), ""}));
    const QStringList primeira{Celula(g, 1, 1), Celula(g, 1, 3), Celula(g, 1, 4), Celula(g, 1, 5)};
    EXPECT_EQ(primeira, QStringList({"CRIACAO", "", "A", "ANA"}));
    // An event written by an action of the editor shows once it reloads.
    TOSController::GravarEvento(*dados, 100, QStringLiteral("OBS"), QStringLiteral("nota nova"));
    dados->Transacao.Commit();
    f.RecarregarOS();
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(Celula(g, 0, 2), "nota nova");
    EXPECT_LE(f.height(), 768);
}

// The hours typed on the editor's page go through the same posting as the
// execution window's: "130" is stored as 1.5 and shown as 01:30.
TEST_F(TelaPaginasDoEditorOS, HorasDigitadasNaPaginaDoEditor) {
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    TGradeBS* g = f.Execucao()->dgHoras;
    g->Inserir();
    QAbstractItemModel* m = g->model();
    const int linha = m->rowCount() - 1;
    m->setData(m->index(linha, 6), QStringLiteral("130"));
    m->setData(m->index(linha, 0), QStringLiteral("60"));
    QApplication::processEvents();
    EXPECT_EQ(Texto("select FK_PESSOA || ';' || HORAS from OS_TECNICO where FK_OS = 100"), "60;1.50");
    ASSERT_EQ(g->model()->rowCount(), 1);
    EXPECT_EQ(Celula(g, 0, 6), "01:30");
    EXPECT_TRUE(Texto("select count(*) from OS_TECNICO") == "1");
}

// Column 0 of the attachments: the left half opens the file, the right half
// removes the row (the file stays), the title "+ Anexar" adds one; an order
// only viewed still opens but neither removes nor adds.
TEST_F(TelaPaginasDoEditorOS, AnexoPelaCelulaDeAcao) {
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, PATH_ANEXO_OS) values (1, '%1/anexos') matching (EMPRESA)")
            .arg(Pasta()));
    ASSERT_TRUE(QDir().mkpath(Pasta() + "/anexos/OS_100"));
    for (const char* nome : {"/anexos/OS_100/laudo.txt", "/novo.txt"}) {
        QFile arquivo(Pasta() + QLatin1String(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("ok");
    }
    enum Onde { Esquerda, Direita, Titulo };
    const struct Caso {
        TModoCadOS modo;
        Onde onde;
        bool abre;
        int anexosDepois;   // rows stored after the click (one before)
    } casos[] = {{TModoCadOS::Alteracao, Esquerda, true, 1},    {TModoCadOS::Alteracao, Direita, false, 0},
                 {TModoCadOS::Alteracao, Titulo, false, 2},     {TModoCadOS::Visualizacao, Esquerda, true, 1},
                 {TModoCadOS::Visualizacao, Direita, false, 1}, {TModoCadOS::Visualizacao, Titulo, false, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "modo " << int(c.modo) << " onde " << c.onde);
        Sql("delete from OS_ANEXO");
        QFile::remove(Pasta() + "/anexos/OS_100/novo.txt");
        Sql("insert into OS_ANEXO (CODIGO, FK_OS, DESCRICAO, ARQUIVO, DATA_HORA) values (900, 100, 'laudo.txt', 'OS_100\\laudo.txt', "
            "current_timestamp)");
        TfrmCadOS f(*dados, 100, c.modo);
        f.show();
        f.PageControl1->setCurrentIndex(4);
        TPaginasExecucaoOS* p = f.Execucao();
        QString aberto;
        p->AbrirArquivo = [&](const QString& caminho) {
            aberto = caminho;
            return true;
        };
        p->EscolherArquivo = [&] { return Pasta() + "/novo.txt"; };
        TGradeBS* g = p->dgAnexos;
        ASSERT_EQ(g->model()->rowCount(), 1);
        EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), "+ Anexar");
        dialogos.clear();
        const QRect r = g->visualRect(g->model()->index(0, 0));
        ASSERT_TRUE(r.isValid());
        if (c.onde == Titulo) {
            QHeaderView* h = g->horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 10, h->height() / 2));
        } else {
            const int x = c.onde == Esquerda ? r.left() + r.width() / 4 : r.right() - r.width() / 4;
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
        }
        QApplication::processEvents();
        EXPECT_EQ(aberto.isEmpty(), !c.abre);
        if (c.abre) EXPECT_EQ(aberto, Pasta() + "/anexos/OS_100/laudo.txt");
        EXPECT_EQ(Texto("select count(*) from OS_ANEXO"), QString::number(c.anexosDepois));
        EXPECT_EQ(g->model()->rowCount(), c.anexosDepois);
        if (c.modo == TModoCadOS::Alteracao && c.onde == Direita)
            EXPECT_EQ(dialogos, QStringList{"Confirmacao / Excluir o anexo selecionado? (o arquivo fisico e mantido na pasta)"});
    }
    EXPECT_TRUE(QFile::exists(Pasta() + "/anexos/OS_100/laudo.txt"));
}

// A missing file is only reported.
TEST_F(TelaPaginasDoEditorOS, AnexoSumidoSoAvisa) {
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, PATH_ANEXO_OS) values (1, '%1') matching (EMPRESA)").arg(Pasta()));
    Sql("insert into OS_ANEXO (CODIGO, FK_OS, DESCRICAO, ARQUIVO) values (900, 100, 'sumiu', 'OS_100\\sumiu.pdf')");
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    bool abriu = false;
    f.Execucao()->AbrirArquivo = [&](const QString&) { return abriu = true; };
    f.Execucao()->dgAnexos->setCurrentIndex(f.Execucao()->dgAnexos->model()->index(0, 1));
    f.Execucao()->AbrirAnexo();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(dialogos.join(" | ").toStdString(), ("Nada encontrado / Arquivo nao encontrado: " + QDir::cleanPath(Pasta()) + "/OS_100/sumiu.pdf").toStdString());
}

// The required extra field typed on the editor's page: F3 counts it (it is
// saved before the check), F2 saves it with its message.
TEST_F(TelaPaginasDoEditorOS, CampoExtraDoEditorSalvoNoF2EContadoNoF3) {
    {
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        ASSERT_NE(Placa(f), nullptr);
        Placa(f)->setText(QStringLiteral("ABC1D23"));
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_EQ(dialogos.value(0), "Pronto / OS salva com sucesso!");
        EXPECT_EQ(Texto("select VALOR from OS_CAMPO_VALOR where FK_OS = 100 and FK_TIPO_OS_CAMPO = 901"), "ABC1D23");
    }
    Sql("delete from OS_CAMPO_VALOR");
    dialogos.clear();
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    Placa(f)->setText(QStringLiteral("XYZ9A88"));
    pergunta = QStringLiteral("FINALIZAR OS");   // no WhatsApp, no billing afterwards
    Sql("update OS_DETALHE set FK_FUNCIONARIO = 60 where CODIGO = 1");   // nothing left for the commission to ask
    f.Finalizar();
    EXPECT_EQ(Texto("select SITUACAO from OS_MASTER where CODIGO = 100"), "F") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Texto("select VALOR from OS_CAMPO_VALOR where FK_OS = 100"), "XYZ9A88");
}

// The execution window opened from the editor shows what was typed on the
// editor's page; what it saves is shown back, and leaving the editor then
// keeps it (no older value written over it).
TEST_F(TelaPaginasDoEditorOS, CampoExtraEmSintoniaComAExecucao) {
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    Placa(f)->setText(QStringLiteral("AAA1111"));
    QString visto;
    QTimer::singleShot(50, [&] {
        auto* e = qobject_cast<TfrmExecucaoOS*>(QApplication::activeModalWidget());
        if (!e) return;
        visto = Placa(*e)->text();
        Placa(*e)->setText(QStringLiteral("BBB2222"));
        e->reject();
    });
    f.AbrirExecucao();
    EXPECT_EQ(visto, "AAA1111");
    EXPECT_EQ(Placa(f)->text(), "BBB2222");
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(Texto("select VALOR from OS_CAMPO_VALOR where FK_OS = 100"), "BBB2222");
}
