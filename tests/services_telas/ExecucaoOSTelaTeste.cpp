// "Execução da O.S" opened from the order editor's button: a technician chosen
// for a service, the service started (F6) and finished (F7) with the
// commission preview, hours typed as 130, and a required extra field that
// stops the conclusion until it is filled and saved.
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmExecucaoOS.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
class TelaExecucaoOS : public LojaComOS {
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
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, respostas.isEmpty() ? QString() : respostas.takeFirst()};
            const qsizetype sim = p.botoes.indexOf(QStringLiteral("Sim"));
            return TRespostaDialogo{sim >= 0 ? int(sim) : 0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    QStringList dialogos, respostas;
};
}  // namespace

TEST_F(TelaExecucaoOS, TecnicoServicoHorasECampoObrigatorio) {
    TfrmExecucaoOS f(*dados, 100, false);
    f.show();
    ASSERT_EQ(f.dgServicos->model()->rowCount(), 1);
    // F6 without a technician only warns.
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_TRUE(dialogos.value(0).startsWith(QStringLiteral("Iniciar serviço / Escolha o TÉCNICO"))) << dialogos.value(0).toStdString();
    EXPECT_EQ(Texto("select coalesce(SITUACAO, '') from OS_DETALHE where CODIGO = 1"), "");
    respostas = {QStringLiteral("60")};
    f.EscolherTecnico();
    EXPECT_EQ(f.dgServicos->model()->index(0, 1).data().toString(), "60 - TECNICO X");
    EXPECT_EQ(f.lblComissaoPrev->text(), QStringLiteral("Comissão prevista na conclusão: R$ 15,00   |   TECNICO X: R$ 15,00"));
    dialogos.clear();
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(dialogos.value(1), QStringLiteral("Pronto / Serviço Iniciado com Sucesso!"));
    EXPECT_EQ(f.dgServicos->model()->index(0, 2).data().toString(), "Em andamento");
    EXPECT_EQ(f.dgHoras->model()->rowCount(), 1);
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_EQ(f.dgServicos->model()->index(0, 2).data().toString(), QStringLiteral("Concluído"));
    EXPECT_FALSE(Texto("select DATA_FIM from OS_TECNICO").isEmpty());
    respostas = {QStringLiteral("61"), QStringLiteral("130")};
    f.LancarHoras();
    ASSERT_EQ(f.dgHoras->model()->rowCount(), 2);
    EXPECT_EQ(f.dgHoras->model()->index(1, 6).data().toString(), "01:30");
    // The required field stops the conclusion until it is saved.
    EXPECT_TRUE(Mudar(100, "F", true).Mensagem.contains(QStringLiteral("Placa")));
    auto* placa = f.findChild<QLineEdit*>(QStringLiteral("eav_901"));
    ASSERT_NE(placa, nullptr);
    placa->setText(QStringLiteral("ABC1D23"));
    f.reject();
    EXPECT_EQ(Texto("select VALOR from OS_CAMPO_VALOR where FK_TIPO_OS_CAMPO = 901"), "ABC1D23");
    const TResultadoTransicaoOS r = Mudar(100, "F", true);
    EXPECT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
}

// The hours grid is edited in place: a row typed with its moments is stored
// with the hours between them, an edited hours cell is posted at once, a
// refused edit is shown and the stored row comes back; the technician's name
// is read only.
TEST_F(TelaExecucaoOS, HorasEditadasNaGrade) {
    Sql("insert into OS_TECNICO (CODIGO, FK_OS, FK_PESSOA, HORAS) values (1, 100, 60, 2)");
    Relogio::Congelar(QDateTime(QDate(2026, 7, 23), QTime(10, 0)));
    TfrmExecucaoOS f(*dados, 100, false);
    f.show();
    QAbstractItemModel* m = f.dgHoras->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 1).data().toString(), "TECNICO X");
    EXPECT_TRUE(f.dgHoras->Coluna(1)->SomenteLeitura);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Hora");
    m->setData(m->index(0, 6), QStringLiteral("1:30"));
    QApplication::processEvents();
    EXPECT_EQ(Texto("select HORAS from OS_TECNICO where CODIGO = 1"), "1.50");
    EXPECT_EQ(m->index(0, 6).data().toString(), "01:30");
    // A new row is stored once its technician is typed, with the hours between its moments.
    f.dgHoras->Inserir();
    ASSERT_EQ(m->rowCount(), 2);
    m->setData(m->index(1, 2), QStringLiteral("2307"));
    EXPECT_EQ(Texto("select count(*) from OS_TECNICO"), "1");
    m->setData(m->index(1, 3), QStringLiteral("800"));
    m->setData(m->index(1, 4), QStringLiteral("2307"));
    m->setData(m->index(1, 5), QStringLiteral("920"));
    m->setData(m->index(1, 0), QStringLiteral("60"));
    QApplication::processEvents();
    EXPECT_EQ(Texto("select count(*) || '|' || max(HORAS) || '|' || max(DATA_INICIO) from OS_TECNICO where CODIGO <> 1"),
              QStringLiteral("1|1.33|2026-07-23"));
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(1, 6).data().toString(), "01:20");
    // A refused edit writes nothing and the grid shows the stored row again.
    dialogos.clear();
    m->setData(m->index(0, 0), QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Atenção / Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!"));
    EXPECT_EQ(m->index(0, 0).data().toString(), "60");
    EXPECT_EQ(Texto("select FK_PESSOA from OS_TECNICO where CODIGO = 1"), "60");
    // Seen only: nothing is editable.
    TfrmExecucaoOS ver(*dados, 100, true);
    EXPECT_TRUE(ver.dgHoras->SomenteLeitura());
    EXPECT_FALSE(ver.dgHoras->PodeInserir());
    Relogio::Soltar();
}

// The "Concluído em" cell of each service is its action, coloured by state
// on every row, the selected one included.
TEST_F(TelaExecucaoOS, CelulaDeAcaoColoridaPeloEstado) {
    Sql("update OS_DETALHE set FK_FUNCIONARIO = 60 where CODIGO = 1");
    const struct {
        const char* sit;
        TCor fundo, texto;
    } casos[] = {{"", 0xECF6FD, 0x0069D2}, {"A", 0xFDF3CD, 0x946A15}, {"F", 0xDCF5D8, 0x2E7C1E}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sit);
        Sql(QStringLiteral("update OS_DETALHE set SITUACAO = '%1', DATA_TERMINO = '2026-07-23' where CODIGO = 1").arg(QLatin1String(c.sit)));
        TfrmExecucaoOS f(*dados, 100, false);
        ASSERT_TRUE(f.dgServicos->OnCorDaLinha);
        EXPECT_FALSE(f.dgServicos->OnCorDaLinha(f.dgServicos->model()->index(0, 0)).has_value());   // only the action cell
        const std::optional<TCorDaLinhaBS> k = f.dgServicos->OnCorDaLinha(f.dgServicos->model()->index(0, 4));
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->fundo, c.fundo);
        EXPECT_EQ(k->texto, c.texto);
        EXPECT_TRUE(k->negrito);
        EXPECT_TRUE(k->naLinhaAtual);
    }
}

TEST_F(TelaExecucaoOS, EditorAbreAExecucaoPeloBotao) {
    TfrmCadOS editor(*dados, 100, TModoCadOS::Alteracao);
    editor.show();
    bool abriu = false;
    QTimer::singleShot(50, [&] {
        auto* f = qobject_cast<TfrmExecucaoOS*>(QApplication::activeModalWidget());
        abriu = f != nullptr;
        if (f) {
            EXPECT_EQ(f->paginas->count(), 5);
            EXPECT_EQ(f->paginas->tabText(2), "Campos Extras");
            EXPECT_EQ(f->paginas->tabText(3), "Checklist");
            EXPECT_EQ(f->paginas->tabText(4), "Anexos");
            f->reject();
        }
    });
    auto* botao = editor.findChild<TBotaoBS*>(QStringLiteral("btnExecucao"));
    ASSERT_TRUE(botao);
    EXPECT_EQ(botao->Caption(), QString::fromUtf8("Execução"));
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_TRUE(abriu);
}

// The checklist page loads the type's items and stores an edited answer
// upper-cased (an invalid one is refused and the grid shows the stored one);
// the attachments page copies the chosen file, opens it and removes the row.
TEST_F(TelaExecucaoOS, ChecklistEAnexosNasPaginas) {
    Sql("insert into OS_CHECKLIST_TEMPLATE (CODIGO, FK_OS_TIPO, DESCRICAO) values (900, 1, 'ENTRADA')");
    Sql("insert into OS_CHECKLIST_TEMPLATE_ITEM (CODIGO, FK_TEMPLATE, DESCRICAO, ORDEM) values (901, 900, 'LIGA?', -1)");
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, PATH_ANEXO_OS) values (1, '%1/anexos') matching (EMPRESA)")
            .arg(Pasta()));
    TfrmExecucaoOS f(*dados, 100, false);
    f.show();
    f.findChild<TBotaoBS*>(QStringLiteral("btnCarregarChk"))->Click();
    EXPECT_TRUE(dialogos.value(0).endsWith(QStringLiteral("item(ns) de checklist carregado(s)!"))) << dialogos.value(0).toStdString();
    QAbstractItemModel* m = f.dgChecklist->model();
    ASSERT_GE(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), "LIGA?");
    m->setData(m->index(0, 1), QStringLiteral("sim"));
    QApplication::processEvents();
    EXPECT_EQ(f.dgChecklist->model()->index(0, 1).data().toString(), "SIM");
    m = f.dgChecklist->model();
    m->setData(m->index(0, 1), QStringLiteral("TALVEZ"));
    QApplication::processEvents();
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Resposta invalida! Use SIM, NAO ou N/A."));
    EXPECT_EQ(f.dgChecklist->model()->index(0, 1).data().toString(), "SIM");

    QFile arquivo(Pasta() + "/orcamento.txt");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("ok");
    arquivo.close();
    f.EscolherArquivo = [&] { return arquivo.fileName(); };
    QString aberto;
    f.AbrirArquivo = [&](const QString& c) {
        aberto = c;
        return true;
    };
    f.findChild<TBotaoBS*>(QStringLiteral("btnAddAnexo"))->Click();
    ASSERT_EQ(f.dgAnexos->model()->rowCount(), 1);
    EXPECT_EQ(f.dgAnexos->model()->index(0, 2).data().toString(), "OS_100\\orcamento.txt");   // after the action column
    f.dgAnexos->setCurrentIndex(f.dgAnexos->model()->index(0, 0));
    f.findChild<TBotaoBS*>(QStringLiteral("btnAbrirAnexo"))->Click();
    EXPECT_EQ(aberto, Pasta() + "/anexos/OS_100/orcamento.txt");
    f.findChild<TBotaoBS*>(QStringLiteral("btnExcluirAnexo"))->Click();
    EXPECT_EQ(f.dgAnexos->model()->rowCount(), 0);
    EXPECT_TRUE(QFile::exists(aberto));
    EXPECT_LE(f.height(), 768);
}

// The "Concluído em" cell is the line's action, clicked with the mouse:
// "Iniciar" starts the service, "Concluir" finishes it, then it shows the end.
TEST_F(TelaExecucaoOS, CelulaConcluidoEmIniciaEConclui) {
    TfrmExecucaoOS f(*dados, 100, false);
    f.show();
    respostas = {QStringLiteral("60")};
    f.EscolherTecnico();
    const auto clicar = [&] {
        const QRect r = f.dgServicos->visualRect(f.dgServicos->model()->index(0, 4));
        QTest::mouseClick(f.dgServicos->viewport(), Qt::LeftButton, {}, r.center());
    };
    EXPECT_EQ(f.dgServicos->model()->index(0, 4).data().toString(), "Iniciar");
    clicar();
    EXPECT_EQ(f.dgServicos->model()->index(0, 2).data().toString(), "Em andamento");
    EXPECT_EQ(f.dgServicos->model()->index(0, 4).data().toString(), "Concluir");
    clicar();
    EXPECT_EQ(f.dgServicos->model()->index(0, 2).data().toString(), QStringLiteral("Concluído"));
    EXPECT_EQ(f.dgServicos->model()->index(0, 4).data().toString().size(), 16) << "dd/MM/yyyy HH:mm";
    EXPECT_EQ(Texto("select SITUACAO from OS_DETALHE where CODIGO = 1"), "F");
}

// The pointer is a hand over the action cell, only where a click acts on it;
// the other cells (and a viewed order's) keep the arrow.
TEST_F(TelaExecucaoOS, MaoSobreACelulaDeAcao) {
    const struct {
        bool somenteVer;
        int coluna;
        bool mao;
    } casos[] = {{false, 4, true}, {false, 0, false}, {false, 3, false}, {true, 4, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "ver " << c.somenteVer << " coluna " << c.coluna);
        TfrmExecucaoOS f(*dados, 100, c.somenteVer);
        f.show();
        auto* v = f.dgServicos->viewport();
        const auto mover = [v](const QPoint& p) {
            QMouseEvent e(QEvent::MouseMove, QPointF(p), v->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
        };
        mover(f.dgServicos->visualRect(f.dgServicos->model()->index(0, c.coluna)).center());
        EXPECT_EQ(v->cursor().shape() == Qt::PointingHandCursor, c.mao);
        // Leaving the action cell gives the arrow back.
        mover(f.dgServicos->visualRect(f.dgServicos->model()->index(0, 1)).center());
        EXPECT_NE(v->cursor().shape(), Qt::PointingHandCursor);
    }
}
