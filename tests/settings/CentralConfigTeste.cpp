// The configuration centre through its real window: changes on three pages
// saved together, read back on reopening, logged masked; a failure on the
// last table written leaves every table as it was.
#include "pos/telas/CentralComputador.h"
#include "settings/CentralConfig.h"
#include "access/central/PaginaCentral.h"
#include "access/config/ConfiguracoesController.h"
#include "access/config/DmConfiguracoes.h"
#include "pos/EquipamentosDoComputador.h"
#include "core/DadosDeTeste.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include <QTabWidget>
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Opcoes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Runs the configuration window against a test database with one company and two computers, and
// checks what is saved, refused, shown and logged. A typical test opens the window, types into
// controls found by their "TABLE.COLUMN" name, saves with F2 or GravarTudo, then compares the
// dialogs, the pending-changes label, the tables and the log. Dialogs are answered by the button
// whose caption is in resposta, which a test can change between steps. Tests about permissions
// build the window themselves, handing it a function that decides what the user may do. The window
// must be destroyed before the presenter and the data it uses.
class CentralTela : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF, CNPJ) values (1, 'LOJA', 'LOJA', 'SP', '11222333000181')");
        Sql("insert into VENDAS_TERMINAIS (NOME, TIPOFECHAMENTO, VELOCIDADE, EMPRESA) values ('CAIXA-01', '1', 9600, 1)");
        Sql("insert into VENDAS_TERMINAIS (NOME, TIPOFECHAMENTO, VELOCIDADE, EMPRESA) values ('CAIXA-02', '0', 9600, 1)");
        // The presenter reads resposta when a dialog comes up, not when it is installed, so
        // assigning a new caption changes the next answer. A caption the dialog does not offer
        // gives -1.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " | " + p.mensagem + (p.detalhes.isEmpty() ? QString() : " | " + p.detalhes.join(' '));
            return TRespostaDialogo{p.botoes.indexOf(resposta), texto};
        });
    }
    void TearDown() override {
        // The window goes first, while the presenter and the database still exist; the presenter
        // goes next because it holds this fixture's address.
        janela.reset();
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    void Abrir() {
        // The menu lookup is left empty, and the pages these tests type into are then editable.
        // When a window is already held, the new one is built before the old one is deleted.
        janela = std::make_unique<TfrmCentralConfig>(*dados, TAcharMenuCentral{});
        janela->show();
        QApplication::processEvents();
    }
    // Finds the control bound to a column and casts it to the kind the test expects, a line edit
    // unless told otherwise. A wrong name or kind is reported with the column's name, and null is
    // returned; ASSERT cannot be used in a function that returns a value.
    template <class W = QLineEdit>
    W* Controle(const QString& coluna) {
        auto* w = qobject_cast<W*>(janela->ControleDe(coluna));
        EXPECT_NE(w, nullptr) << coluna.toStdString();
        return w;
    }
    void Digitar(const QString& coluna, const QString& texto) {
        QLineEdit* e = Controle(coluna);
        // The page holding the control is brought forward first, since a control on a hidden page
        // cannot take the keyboard focus. Selecting the old text and deleting it makes the typed
        // text replace it.
        janela->IrPara(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }
    // The key goes to the focused control, as it would from a keyboard, so a save also has to cope
    // with a field that is still being edited. With no focus it goes to the window.
    void F2() { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela.get(), Qt::Key_F2); }
    // Keeps the lines that report a changed option, leaving out other entries logged under the
    // same subject.
    QStringList Alterou() {
        QStringList r;
        for (const QString& l : LinhasDoLog(QStringLiteral("Configuracao")))
            if (l.contains(QStringLiteral("alterou"))) r << l;
        return r;
    }
    // A change on the systems page (a secret), on the sales page and on this computer's page.
    void MudarTresPaginas() {
        // Four options in three tables: VENDAS_PARAMETROS, EMPRESA and VENDAS_TERMINAIS. The tests
        // rely on this when they expect the label to count 4 changes.
        Digitar("VENDAS_PARAMETROS.EMAILSENHA", "segredo-do-email");
        Digitar("EMPRESA.DESCONTO_MAXIMO", "12,5");
        Digitar("VENDAS_TERMINAIS.MODELO", "ELGIN I9");
        QTest::mouseClick(Controle<QCheckBox>("VENDAS_TERMINAIS.USAGAVETA"), Qt::LeftButton, {}, QPoint(4, 4));
    }
    std::unique_ptr<TfrmCentralConfig> janela;
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim"), texto;
};

TEST_F(CentralTela, TresPaginasGravamJuntasVoltamAoReabrirEOLogMascaraOSegredo) {
    Abrir();
    EXPECT_EQ(janela->Pendente()->text(), QStringLiteral("Nenhuma alteração por gravar"));
    MudarTresPaginas();
    EXPECT_EQ(janela->Pendente()->text(), QStringLiteral("4 alterações por gravar (F2)"));
    F2();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    // The label ends with the time of saving, so just its beginning can be compared.
    EXPECT_TRUE(janela->Pendente()->text().startsWith(QStringLiteral("4 alterações gravadas às ")));
    EXPECT_TRUE(janela->Gravou());
    janela->close();
    // After a save nothing is pending, so closing asks no question.
    EXPECT_TRUE(dialogos.isEmpty());

    // The password must be stored in protected form, yet LerSegredo, given the same column name,
    // must return exactly what was typed.
    const QString guardada = Texto("select EMAILSENHA from VENDAS_PARAMETROS where EMPRESA = 1");
    EXPECT_TRUE(EhSegredoProtegido(guardada));
    EXPECT_EQ(LerSegredo(guardada, QStringLiteral("EMAILSENHA")), QStringLiteral("segredo-do-email"));
    Abrir();
    // The field may come back with a point or a comma, so the separator is made uniform. The typed
    // "12,5" returns with two decimals, as 12,50.
    EXPECT_EQ(Controle("EMPRESA.DESCONTO_MAXIMO")->text().replace('.', ','), QStringLiteral("12,50"));
    EXPECT_EQ(Controle("VENDAS_TERMINAIS.MODELO")->text(), QStringLiteral("ELGIN I9"));
    EXPECT_TRUE(Controle<QCheckBox>("VENDAS_TERMINAIS.USAGAVETA")->isChecked());
    // On reopening, the control holds the protected text as stored, not the password in clear, and
    // merely loading it must not count as a change.
    EXPECT_EQ(Controle("VENDAS_PARAMETROS.EMAILSENHA")->text(), guardada);
    EXPECT_EQ(janela->Pendente()->text(), QStringLiteral("Nenhuma alteração por gravar"));

    const QStringList l = Alterou();
    // One line for each changed option, grouped by table: company, parameters, computer. Within
    // the computer USAGAVETA comes before MODELO although the model was typed first.
    ASSERT_EQ(l.size(), 4) << l.join('\n').toStdString();
    EXPECT_TRUE(l[0].contains(QStringLiteral("Desconto máximo sem supervisor (%) (EMPRESA.DESCONTO_MAXIMO): (vazio) -> 12.5")));
    // The log says that the secret changed but shows asterisks in place of its value.
    EXPECT_TRUE(l[1].contains(QStringLiteral("Senha (VENDAS_PARAMETROS.EMAILSENHA): (vazio) -> ***")));
    // The computer's columns in the order of its table.
    EXPECT_TRUE(l[2].contains(QStringLiteral("Abrir a gaveta de dinheiro ao concluir a venda (VENDAS_TERMINAIS.USAGAVETA): N -> S")))
        << l[2].toStdString();
    EXPECT_TRUE(l[3].contains(QStringLiteral("Modelo da impressora de cupom (VENDAS_TERMINAIS.MODELO): (vazio) -> ELGIN I9")));

    // Searches the whole subject, not just the change lines, because the password must not slip
    // out in another message either.
    for (const QString& linha : LinhasDoLog(QStringLiteral("Configuracao")))
        EXPECT_FALSE(linha.contains(QStringLiteral("segredo-do-email")));
}

TEST_F(CentralTela, FalhaNaTerceiraTabelaNaoMudaNenhumaEAsEdicoesFicam) {
    Sql("create exception E_TESTE 'terminal recusado'");
    // The trigger makes the update of the computer's table fail. The company and parameters tables
    // are written before it, so finding them unchanged proves that the three share one
    // transaction.
    Sql("create trigger TR_TESTE for VENDAS_TERMINAIS before update as begin exception E_TESTE; end");
    Abrir();
    MudarTresPaginas();
    F2();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Configurações | Nada foi gravado. Corrija o que a mensagem aponta "
                                                      "e grave de novo.")))
        << dialogos[0].toStdString();
    // Fails when the dialog contains the word "exception" without the database's own text beside
    // it; a message free of that word passes.
    EXPECT_FALSE(dialogos[0].contains(QStringLiteral("exception")) && !dialogos[0].contains(QStringLiteral("terminal recusado")));
    // Both earlier tables are read in one string: an empty password, the bar, then a discount of
    // zero, which gives "|0.00".
    EXPECT_EQ(Texto("select coalesce(EMAILSENHA, '') || '|' || coalesce(DESCONTO_MAXIMO, 0) from VENDAS_PARAMETROS "
                    "join EMPRESA on EMPRESA.CODIGO = VENDAS_PARAMETROS.EMPRESA where EMPRESA = 1"),
              QStringLiteral("|0.00"));
    // An empty model followed by 'N' for the drawer gives "N"; the attempted values would have
    // given "ELGIN I9S".
    EXPECT_EQ(Texto("select coalesce(MODELO, '') || coalesce(USAGAVETA, 'N') from VENDAS_TERMINAIS where NOME = 'CAIXA-01'"),
              QStringLiteral("N"));
    // What the user typed is still on screen and still counted.
    EXPECT_EQ(janela->Pendente()->text(), QStringLiteral("4 alterações por gravar (F2)"));
    EXPECT_EQ(Controle("VENDAS_TERMINAIS.MODELO")->text(), QStringLiteral("ELGIN I9"));
    // No change may be logged when the save was undone.
    EXPECT_TRUE(Alterou().isEmpty());
    // Leaving asks; discarding leaves nothing behind.
    dialogos.clear();
    resposta = QStringLiteral("Descartar");
    janela->close();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Alterações não gravadas")));
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(CentralTela, RegraRecusadaVaiParaAOpcaoEmOutraPagina) {
    Abrir();
    // 6102 has the right length but starts with 6, so it breaks the rule on the first digit.
    Digitar("EMPRESA.CFOP", "6102");
    // Leaving the page on purpose: the refused save has to come back to the option's page and give
    // it the focus, which the checks below confirm.
    janela->Assuntos()->SetIndice(6);  // the systems page is showing
    F2();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0], QStringLiteral("Confira antes de gravar | O CFOP dentro do estado tem 4 dígitos e começa com 5."));
    EXPECT_EQ(QApplication::focusWidget(), janela->ControleDe("EMPRESA.CFOP"));
    EXPECT_TRUE(janela->ControleDe("EMPRESA.CFOP")->isVisible());
    EXPECT_EQ(Texto("select coalesce(CFOP, '') from EMPRESA where CODIGO = 1"), QString());
}

TEST_F(CentralTela, BuscaDestacaEEnterPassaPelasAchadas) {
    Abrir();
    // A single letter is too short to search for and must highlight nothing.
    janela->Busca()->setText(QStringLiteral("c"));
    EXPECT_TRUE(janela->Achadas().isEmpty());
    janela->Busca()->setText(QStringLiteral("gaveta"));
    ASSERT_EQ(janela->Achadas().size(), 1);
    EXPECT_TRUE(janela->Achadas()[0]->Destacada());
    QTest::keyClick(janela->Busca(), Qt::Key_Return);
    EXPECT_EQ(janela->Achada(), 0);
    EXPECT_TRUE(janela->Achadas()[0]->isVisible());
    janela->Busca()->setText(QStringLiteral("cst"));
    const int n = janela->Achadas().size();
    ASSERT_GE(n, 2);
    // The loop presses Enter n + 1 times. The first press lands on match 0, the next n - 1 reach
    // the last one and the final press wraps round; with n = 2 the positions are 0, 1, 0.
    for (int i = 0; i <= n; ++i) QTest::keyClick(janela->Busca(), Qt::Key_Return);
    EXPECT_EQ(janela->Achada(), 0);
}

TEST_F(CentralTela, TrocarDeComputadorPerguntaEAbreAsOpcoesDoOutro) {
    Abrir();
    Digitar("VENDAS_TERMINAIS.MODELO", "X");
    resposta = QStringLiteral("Voltar");
    // Page 5 is the computer's page. The static_cast does not check this, so the index has to
    // follow any change in the order of the pages.
    auto* pagina = static_cast<TfrmCentralComputador*>(janela->Pagina(5));
    // With "Voltar" as the answer the switch reports false and the window stays on CAIXA-01, its
    // edit still pending.
    EXPECT_FALSE(janela->TrocarTerminal(QStringLiteral("CAIXA-02")));
    EXPECT_EQ(janela->DadosCentral().FNomeTerminal, QStringLiteral("CAIXA-01"));
    resposta = QStringLiteral("Descartar");
    // Choosing in the list leads to the same question, now answered with "Descartar". The X typed
    // for CAIXA-01 must not be carried over to the other computer, whose model is empty.
    pagina->Terminais()->SetItemIndex(pagina->Terminais()->Itens().indexOf(QStringLiteral("CAIXA-02")));
    EXPECT_EQ(janela->DadosCentral().FNomeTerminal, QStringLiteral("CAIXA-02"));
    EXPECT_EQ(Controle("VENDAS_TERMINAIS.MODELO")->text(), QString());
    EXPECT_EQ(janela->Pendente()->text(), QStringLiteral("Nenhuma alteração por gravar"));
}

TEST_F(CentralTela, SoEsteComputadorMostraUmAssuntoESemPermissaoFicaSomenteLeitura) {
    // The function returns a plain pointer, which the fixture takes over and deletes. The second
    // argument answers whether a permission key is granted; here MnTerminais is the one refused.
    janela.reset(TfrmCentralConfig::CriarSoEsteComputador(
        *dados, [](const QString& k) { return k != QLatin1String("MnTerminais"); }));
    janela->show();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Este computador"));
    EXPECT_EQ(janela->Assuntos()->Itens().size(), 1);
    // The disabled state is checked two levels above the editor, on the widget that encloses it
    // and its direct parent.
    EXPECT_FALSE(janela->ControleDe("VENDAS_TERMINAIS.MODELO")->parentWidget()->parentWidget()->isEnabled());
}
}

namespace {
TEST_F(CentralTela, ExcluirOutroComputadorPerguntaEVoltaParaEste) {
    Abrir();
    auto* pagina = static_cast<TfrmCentralComputador*>(janela->Pagina(5));
    TCampoLista* lista = pagina->Terminais();
    EXPECT_FALSE(pagina->BotaoExcluir()->isEnabled()) << "este computador nao se exclui";
    // Nothing is pending, so the switch raises no dialog; the count of two at the end relies on
    // that.
    lista->SetItemIndex(static_cast<int>(lista->Itens().indexOf("CAIXA-02")));
    ASSERT_EQ(lista->Texto(), QStringLiteral("CAIXA-02"));
    ASSERT_TRUE(pagina->BotaoExcluir()->isEnabled());
    // Answering "Não" must leave both the row and the selection as they were.
    resposta = QStringLiteral("Não");
    emit pagina->BotaoExcluir()->clicked();
    EXPECT_EQ(Texto("select count(*) from VENDAS_TERMINAIS where NOME = 'CAIXA-02'"), QStringLiteral("1"));
    EXPECT_EQ(lista->Texto(), QStringLiteral("CAIXA-02"));
    resposta = QStringLiteral("Sim");
    emit pagina->BotaoExcluir()->clicked();
    EXPECT_EQ(Texto("select count(*) from VENDAS_TERMINAIS where NOME = 'CAIXA-02'"), QStringLiteral("0"));
    // The deletion must be limited to the chosen computer. The list then falls back to this one,
    // where the button is disabled again.
    EXPECT_EQ(Texto("select count(*) from VENDAS_TERMINAIS where NOME = 'CAIXA-01'"), QStringLiteral("1"));
    EXPECT_FALSE(lista->Itens().contains(QStringLiteral("CAIXA-02")));
    EXPECT_EQ(lista->Texto(), QStringLiteral("CAIXA-01"));
    EXPECT_FALSE(pagina->BotaoExcluir()->isEnabled());
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_EQ(dialogos[1], QStringLiteral("Excluir computador | Excluir \"CAIXA-02\" da lista? As opções dele se perdem; se "
                                          "ele entrar de novo no sistema, volta com as de fábrica."));
    // Two clicks but one log line: the refused deletion leaves no trace in the log.
    EXPECT_EQ(LinhasDoLog("Configuracao").filter("CAIXA-02 saiu da lista").size(), 1);
}

// Without the fiscal permission the fiscal tabs are read-only: the menu item
// disabled, or missing altogether (a key nobody registered grants nothing).
TEST_F(CentralTela, SemAPermissaoFiscalAsAbasFiscaisFicamSomenteLeituraComOMotivo) {
  // Two ways of lacking the permission are tried: the menu item is there but disabled, or it is
  // missing. The window must treat both alike.
  for (const bool existe : {true, false}) {
    SCOPED_TRACE(existe ? "item desabilitado" : "item ausente");
    janela = std::make_unique<TfrmCentralConfig>(*dados, [existe](const QString& nome) {
        TItemDeMenu item;
        const bool fiscal = nome == QLatin1String("MnConfigFiscais");
        // Other keys get an item that exists and is enabled. The fiscal one exists just in the
        // first round and is enabled in neither.
        item.existe = !fiscal || existe;
        item.habilitado = !fiscal;
        return item;
    });
    QWidget* csc = janela->ControleDe("VENDAS_PARAMETROS.TOKEN");
    ASSERT_NE(csc, nullptr);
    QWidget* opcao = csc->parentWidget()->parentWidget();
    EXPECT_FALSE(opcao->isEnabled());
    // The notice is counted label by label on page 0; a matching text adds 1, so the sum is the
    // number of tabs carrying this reason.
    const auto escopos = janela->Pagina(0)->findChildren<QLabel*>(QStringLiteral("lbEscopo"));
    int somenteLeitura = 0;
    for (QLabel* l : escopos)
        somenteLeitura += l->text() == QStringLiteral("Somente leitura: o seu usuário não tem a permissão \"Central: "
                                                      "documentos fiscais, SPED, e-mail e conexões\".");
    EXPECT_EQ(somenteLeitura, 5);   // every tab but the NFS-e link
    // The company's own pages stay editable.
    EXPECT_TRUE(janela->ControleDe("EMPRESA.DESCONTO_MAXIMO")->parentWidget()->parentWidget()->isEnabled());
    janela.reset();
  }
}

// A permission key that TELAS does not register is refused, not free.
TEST_F(CentralTela, PermissaoDeTelaNaoRegistradaERecusada) {
    // The user is not a supervisor, so the answers below come from the permission rows.
    Sql("update or insert into USUARIOS (CODIGO, LOGIN, SUPERVISOR, ATIVO) values (1, 'CAIXA', 'N', 'S') matching (CODIGO)");
    Sql("update or insert into TELAS (CODIGO, TELA, NOME) values (901, 'MnTesteRegistrada', 'Tela de teste') matching (CODIGO)");
    Sql("update or insert into PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR) values (1, 901, 'S') matching (FKUSUARIO, FKTELA)");
    dados->idUsuario = 1;
    EXPECT_TRUE(TfrmCentralConfig::PodePelaPermissao(*dados, "MnTesteRegistrada"));
    EXPECT_FALSE(TfrmCentralConfig::PodePelaPermissao(*dados, "MnQueNinguemRegistrou"));
    // The permission is withdrawn while the program runs and the very next question must reflect
    // it, so an earlier answer may not be kept.
    Sql("update PEMISSOES set VISUALIZAR = 'N' where FKUSUARIO = 1 and FKTELA = 901");
    EXPECT_FALSE(TfrmCentralConfig::PodePelaPermissao(*dados, "MnTesteRegistrada"));
}
}

namespace {
// A SAT that answers, for the branch the default never reaches.
class TSatQueResponde : public TSemEquipamentosConfigurados {
public:
    // Reports success and leaves a reply text. The dialog expected later shows its own wording, so
    // this text need not appear in it.
    bool InicializarSat(TDados&, QString& resposta) override {
        resposta = QStringLiteral("08000|SAT em operação");
        return true;
    }
};

// The tests of the card terminal and the SAT run on this computer only, with
// what is saved; without a TEF manager or SAT library they say so.
TEST_F(CentralTela, TestarTefESatSoNesteComputadorComOQueEstaGravado) {
    Abrir();
    auto* pagina = static_cast<TfrmCentralComputador*>(janela->Pagina(5));
    auto* tef = pagina->findChild<TBotaoBS*>(QStringLiteral("btTestarTef"));
    auto* sat = pagina->findChild<TBotaoBS*>(QStringLiteral("btTestarSat"));
    ASSERT_TRUE(tef && sat);
    EXPECT_TRUE(tef->isEnabled() && sat->isEnabled());

    // An unsaved edit on the page is enough to stop the SAT test, even though it belongs to the
    // TEF settings.
    Digitar("VENDAS_TERMINAIS.TEF_SERVIDOR_PROD", "10.0.0.5");
    sat->Click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Testar o SAT | Grave antes de testar (F2): o teste usa o que está "
                                                   "gravado para este computador.")});
    // The refusal comes before the test starts, so no attempt is logged.
    EXPECT_TRUE(LinhasDoLog("Configuracao").filter("testar o SAT").isEmpty());
    ASSERT_TRUE(janela->GravarTudo());

    dialogos.clear();
    sat->Click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Testar o SAT | O SAT/MF-e não respondeu.\r\nNenhuma biblioteca do SAT "
                                                   "está configurada neste computador.")});
    // An attempt that really ran leaves one line with the computer's name, and the missing library
    // adds one warning with the reason.
    EXPECT_EQ(LinhasDoLog("Configuracao").filter("testar o SAT").filter("CAIXA-01").size(), 1);
    EXPECT_EQ(LinhasDoLog("Configuracao").filter("AVISO").filter("Nenhuma biblioteca do SAT").size(), 1);

    dialogos.clear();
    tef->Click();
    ASSERT_FALSE(dialogos.isEmpty());
    // Other dialogs may come up while the connection is tried, so the last one is compared.
    EXPECT_EQ(dialogos.last(), QStringLiteral("Testar o TEF | Não foi possível ligar o TEF com o que está gravado para este "
                                              "computador. Confira o gerenciador, o servidor e o PIN-pad."));
    EXPECT_EQ(LinhasDoLog("Configuracao").filter("testar o TEF").filter("CAIXA-01").size(), 1);

    DefinirEquipamentosDoComputador(std::make_unique<TSatQueResponde>());
    dialogos.clear();
    sat->Click();
    DefinirEquipamentosDoComputador({});
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Testar o SAT | O SAT/MF-e respondeu e está pronto.")});

    // Another computer chosen: the buttons go grey and a test refuses.
    pagina->Terminais()->SetItemIndex(static_cast<int>(pagina->Terminais()->Itens().indexOf(QStringLiteral("CAIXA-02"))));
    ASSERT_EQ(janela->DadosCentral().FNomeTerminal, QStringLiteral("CAIXA-02"));
    EXPECT_FALSE(tef->isEnabled() || sat->isEnabled());
    dialogos.clear();
    // Called directly because the disabled button would swallow a click: the method has to refuse
    // by itself, naming the computer on which the test can run.
    pagina->TestarTef();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Testar o TEF | O teste roda neste computador: escolha CAIXA-01 no alto.")});
}
}

// A read-only page is read-only at the save as well: a change the window did
// not stop (put straight into the bound row) is refused, naming the field,
// and nothing is written.
namespace {
// The page holding a column's control.
TPaginaCentral* PaginaDe(QWidget* controle) {
    // Climbs from the control through its parents, the control itself included, to the first
    // central page. A null control or one outside such a page gives null.
    for (QWidget* w = controle; w; w = w->parentWidget())
        if (auto* p = qobject_cast<TPaginaCentral*>(w)) return p;
    return nullptr;
}
}  // namespace

TEST_F(CentralTela, CampoSemPermissaoRecusadoAoGravar) {
    janela = std::make_unique<TfrmCentralConfig>(*dados, [](const QString& nome) {
        TItemDeMenu item;
        item.existe = true;
        item.habilitado = nome != QLatin1String("MnConfigFiscais");
        return item;
    });
    janela->show();
    const QString antes = Texto("select coalesce(TOKEN, '') from VENDAS_PARAMETROS where EMPRESA = 1");
    TPaginaCentral* fiscal = PaginaDe(janela->ControleDe("VENDAS_PARAMETROS.TOKEN"));
    ASSERT_NE(fiscal, nullptr);
    // Writes to the row behind the controls, so the disabled editor plays no part and the check
    // made on saving is what gets tested.
    fiscal->PorTextoNoCampo("dsParametros", "TOKEN", "CSC-FORJADO-0000000000000000000000");
    EXPECT_FALSE(janela->GravarTudo());
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("não pode ser alterado por este usuário"))) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto("select coalesce(TOKEN, '') from VENDAS_PARAMETROS where EMPRESA = 1"), antes);
    // The first window is deleted before the second is built, so the two do not exist together.
    janela.reset();

    // "Este computador" without its right.
    janela.reset(TfrmCentralConfig::CriarSoEsteComputador(*dados, [](const QString& k) { return k != QLatin1String("MnTerminais"); }));
    janela->show();
    dialogos.clear();
    TPaginaCentral* computador = PaginaDe(janela->ControleDe("VENDAS_TERMINAIS.MODELO"));
    ASSERT_NE(computador, nullptr);
    computador->PorTextoNoCampo("dsTerminal", "MODELO", "FORJADO");
    EXPECT_FALSE(janela->GravarTudo());
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("não pode ser alterado por este usuário"))) << dialogos.join('\n').toStdString();
    // Looks for the value in every computer's row, so a write to the wrong one would be noticed
    // too.
    EXPECT_EQ(Texto("select count(*) from VENDAS_TERMINAIS where MODELO = 'FORJADO'"), "0");
}
