// The person editor, opened from the program's registry by its name: the
// ordered checks reach the user, a valid person is written, and saving
// forgets the price table the start-up's services keep.
#include "TelaFinanceira.h"

#include "catalog/PrecoVenda.h"
#include "core/data/ItensMenu.h"
#include "registers/ServicosCadastros.h"
#include "registers/telas/FrmCadPessoa.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// Drives the person editor as a user would, with keys, clicks and combo choices, and reads the
// outcome from the database. SetUp gives the company a city and opens the editor for a new person;
// Preencher fills in what a save requires, and F5 saves. Messages gather in dialogos as "title /
// text", and answers to questions are put in respostas before the action that asks them. The
// contact and size tests also depend on the editor saving the person before it accepts their rows.
class TelaPessoa : public TelaFinanceira {
protected:
    // City and company are written before the editor opens, because a new person starts with the
    // company's city and state and the city must be there to be chosen.
    void SetUp() override {
        TelaFinanceira::SetUp();
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505536, 'PARAUAPEBAS', 15, 'PA') "
                           "matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set UF = 'PA', ID_CIDADE = 1505536, CIDADE = 'PARAUAPEBAS'"));
        // Tests start as a supervisor; the size test turns this off to reach the authorization.
        dados->eSupervisor = true;
        tela.reset(Abrir<TfrmCadPessoa>(TelaShell::CadastroPessoa));
        ASSERT_TRUE(tela);
        tela->show();
    }
    // The editor goes first, while the data it was opened on still exists. Clearing the price
    // cache keeps one test's prices out of the next.
    void TearDown() override {
        tela.reset();
        LimparCacheTabelaPreco();
        TelaFinanceira::TearDown();
    }
    // State and city are left alone: they come from the company. The e-mail also stays empty,
    // which a save mentions but accepts.
    void Preencher() {
        tela->cbTipo->setCurrentIndex(tela->cbTipo->findText(QString::fromUtf8("FÍSICA")));
        // The digits are typed from the first position, key by key, so the field formats them as
        // it does for a user: 52998224725 shows as 529.982.247-25.
        tela->edCnpj->setCursorPosition(0);
        QTest::keyClicks(tela->edCnpj, QStringLiteral("52998224725"));
        tela->edRazao->setText(QStringLiteral("JOANA DARC SOUZA"));
        tela->edEndereco->setText(QStringLiteral("RUA DAS FLORES"));
        tela->edNumero->setText(QStringLiteral("12"));
        tela->edBairro->setText(QStringLiteral("CENTRO"));
        tela->edCep->setCursorPosition(0);
        QTest::keyClicks(tela->edCep, QStringLiteral("68515000"));
        tela->cbRegime->setCurrentIndex(tela->cbRegime->findText(QStringLiteral("SIMPLES")));
    }
    // Finds the button by its object name. A failed ASSERT_TRUE leaves this helper only, and the
    // calling test carries on.
    void Clicar(const char* botao) {
        TBotaoBS* b = tela->findChild<TBotaoBS*>(QLatin1String(botao));
        ASSERT_TRUE(b) << botao;
        b->Click();
    }
    // A text that is not in the list gives index -1, which leaves the combo with nothing chosen.
    void Escolher(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }
    // Owned by the fixture; a reset destroys the editor, and tests may replace it with one opened
    // on another person.
    std::unique_ptr<TfrmCadPessoa> tela;
};

TEST_F(TelaPessoa, NovaPessoaValidaEGravadaNaCidadeDaEmpresa) {
    EXPECT_EQ(tela->cbUf->currentText(), QStringLiteral("PA"));
    EXPECT_EQ(tela->cbCidade->currentText(), QStringLiteral("PARAUAPEBAS"));
    EXPECT_EQ(tela->cbIsento->currentText(), QString::fromUtf8("NÃO CONTRIBUINTE"));
    EXPECT_TRUE(tela->ckCliente->isChecked());
    // Saving the untouched form shows a single message, for the first check that fails.
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falta preencher / Escolha se o cadastro é de pessoa física ou jurídica.")});
    Preencher();
    EXPECT_EQ(tela->edCnpj->text(), QStringLiteral("529.982.247-25"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    // The notice about the e-mail comes last and does not stop the save: the editor still closes
    // as accepted.
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Sem e-mail cadastrado / O XML da NF-e é enviado por e-mail. Sem o endereço aqui, "
                                                 "o envio terá de ser feito à mão a cada nota."));
    EXPECT_EQ(tela->result(), QDialog::Accepted);
    ASSERT_GT(tela->Codigo(), 0);
    // SNNNNNS is the six roles followed by ATIVO, so the person is an active customer and nothing
    // else. The trade name is copied from the name and REFERENCIA takes the new code. The CPF
    // keeps its punctuation, while the CEP is stored as digits.
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || CNPJ || '|' || ISENTO || '|' || FANTASIA || '|' || CODMUN || '|' || "
                                   "MUNICIPIO || '|' || UF || '|' || CEP || '|' || CLI || FORN || FUN || ADM || FAB || TRAN || "
                                   "ATIVO || '|' || REFERENCIA || '|' || EMPRESA from PESSOA where CODIGO = %1").arg(tela->Codigo())),
              QString::fromUtf8("FÍSICA|529.982.247-25|2|JOANA DARC SOUZA|1505536|PARAUAPEBAS|PA|68515000|SNNNNNS|%1|1")
                  .arg(tela->Codigo()));
}

TEST_F(TelaPessoa, ContribuinteSemInscricaoVoltaANaoContribuinteEDocumentoRuimERecusado) {
    Preencher();
    // A registration made of blanks and punctuation counts as empty.
    tela->edIe->setText(QStringLiteral(" .-/ "));
    tela->cbIsento->setCurrentIndex(0);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it to
    // run the editor's reaction.
    emit tela->cbIsento->activated(0);
    EXPECT_EQ(tela->cbIsento->currentText(), QString::fromUtf8("NÃO CONTRIBUINTE"));
    tela->edIe->setText(QStringLiteral("MG-12.345"));
    // setText does not emit editingFinished either. Once a registration is typed, the person turns
    // into a contributor without touching the combo.
    emit tela->edIe->editingFinished();
    EXPECT_EQ(tela->cbIsento->currentText(), QStringLiteral("CONTRIBUINTE"));

    // A wrong CPF reaches the user as the error, and nothing is written.
    tela->edIe->clear();
    emit tela->edIe->editingFinished();
    tela->edCnpj->clear();
    tela->edCnpj->setCursorPosition(0);
    // The last digit is 6 where the valid CPF has 5, so only the check digits are wrong.
    QTest::keyClicks(tela->edCnpj, QStringLiteral("52998224726"));
    const QString antes = Texto(QStringLiteral("select count(*) from PESSOA"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogos.last().contains(QStringLiteral("CPF"))) << dialogos.last().toStdString();
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA")), antes);

    // A repeated name answered "Não" writes nothing either.
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                       "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, RAZAO) values (1, 900, 'FÍSICA', "
                       "'', '', 'J', 'R', '1', 'B', 1505536, 'PARAUAPEBAS', 'PA', '0', current_date, 'S', 'N', 'N', 'N', 'N', "
                       "'N', 'S', 'JOANA DARC SOUZA')"));
    // The valid CPF is put back so that the save gets past that check and reaches the question
    // about the repeated name.
    tela->edCnpj->clear();
    tela->edCnpj->setCursorPosition(0);
    QTest::keyClicks(tela->edCnpj, QStringLiteral("52998224725"));
    // 0 answers "Não".
    respostas = {0};
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Confirmação / Já existe pessoa cadastrada com este NOME!")))
        << dialogos.join('\n').toStdString();
    // The one extra row is the person inserted by hand above, not one saved by the editor.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA")), QString::number(antes.toInt() + 1));
    EXPECT_TRUE(tela->isVisible());
}

// As the program starts: saving a person in the editor makes the customer's
// price table be read again.
TEST_F(TelaPessoa, GravarUmaPessoaEsqueceATabelaDePrecoGuardada) {
    // Turns on price tables for the company; without it the customer's table might have no say in
    // the price.
    Sql(QStringLiteral("update EMPRESA set TABELA_PRECO = 'S' where CODIGO = 1"));
    Sql(QStringLiteral("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) "
                       "values (1, 'MENOS 10', 1, 'S', -10, 'P')"));
    Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                       "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, RAZAO, TABELA_PRECO_PESSOA) "
                       "values (1, 11, 'FÍSICA', '', '', 'F', 'R', '1', 'B', 1505536, 'PARAUAPEBAS', 'PA', '0', current_date, "
                       "'S', 'N', 'N', 'N', 'N', 'N', 'S', 'CLIENTE DA TABELA', 1)"));
    // Starts from an empty cache, so the first price below is read from the rows just inserted.
    LimparCacheTabelaPreco();
    // Installs the services as at start-up; through them a save in the editor reaches the price
    // cache.
    InstalarServicosDeCadastros(*dados);
    // p goes in as 100.00 and holds the customer's price afterwards. An ACRESCIMO of -10 in mode P
    // takes off ten per cent and gives 90.00.
    auto preco = [this] {
        Decimal p = *Decimal::Ler(QStringLiteral("100.00"));
        PrecoDoCliente(*dados, 11, 1, p, p);
        return p.ParaTexto();
    };
    EXPECT_EQ(preco(), QStringLiteral("90.00"));
    Sql(QStringLiteral("update TABELA_PRECO set ACRESCIMO = -20 where CODIGO = 1"));
    // The table was changed by plain SQL, which tells the cache nothing, so the old 90.00 still
    // comes back. This proves the price really was cached before the save.
    EXPECT_EQ(preco(), QStringLiteral("90.00"));
    // Replaces the editor from SetUp with one opened on customer 11.
    tela.reset(new TfrmCadPessoa(*dados, 11));
    tela->show();
    // The row inserted by SQL has no regime and a CEP of '0', so the fields are completed before
    // saving.
    tela->cbRegime->setCurrentIndex(tela->cbRegime->findText(QStringLiteral("SIMPLES")));
    tela->cbIsento->setCurrentIndex(tela->cbIsento->findText(QString::fromUtf8("NÃO CONTRIBUINTE")));
    tela->edCep->setCursorPosition(0);
    QTest::keyClicks(tela->edCep, QStringLiteral("68515000"));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    ASSERT_EQ(tela->result(), QDialog::Accepted) << dialogos.join('\n').toStdString();
    // The save dropped the cached table, so the new -20 is read and 100.00 becomes 80.00.
    EXPECT_EQ(preco(), QStringLiteral("80.00"));
}

// A contact or a size belongs to a saved person: on a brand-new person with
// nothing typed both are refused with the warning and nothing is written;
// once the person is typed, the first contact saves the person itself.
TEST_F(TelaPessoa, ContatosDaPessoaNovaGravamAPessoaAntesEListamDoMaisNovo) {
    const QString falta = QString::fromUtf8("Falta preencher / Complete o cadastro da pessoa e grave (F5) antes de lançar %1. O que "
                                            "você lança aqui fica preso ao cadastro, então o cadastro precisa existir primeiro.");
    // One text with the counts of persons, contacts and sizes. RDB$DATABASE is Firebird's table
    // with a single row, which makes it fit for a select without a table of its own.
    const QString contagem = QStringLiteral("select (select count(*) from PESSOA) || '|' || (select count(*) from PESSOA_CONTATO) || "
                                            "'|' || (select count(*) from TAM_ESPECIAL) from RDB$DATABASE");
    const QString antes = Texto(contagem);
    // Both buttons give the same warning apart from the word put in for %1, and each refusal
    // leaves one line in the log.
    for (const auto& [botao, oque] : {std::pair{"btNovoContato", "um contato"}, std::pair{"btIncluirTamanho", "um tamanho"}}) {
        dialogos.clear();
        Clicar(botao);
        EXPECT_EQ(dialogos.last(), falta.arg(QLatin1String(oque)));
        EXPECT_EQ(LinhasDoLog("Pessoas").filter(QStringLiteral("novo ") + QLatin1String(oque)).size(), 1);
    }
    EXPECT_EQ(Texto(contagem), antes);
    // Confirms that there were no contacts or sizes to begin with, so the exact lists compared
    // later hold just what this test adds.
    EXPECT_TRUE(antes.endsWith(QStringLiteral("|0|0"))) << antes.toStdString();

    Preencher();
    // With the form filled in, the same button now saves the person first, and the new code shows
    // in the label without closing the editor.
    Clicar("btNovoContato");
    ASSERT_GT(tela->Codigo(), 0) << dialogos.join('\n').toStdString();
    EXPECT_EQ(tela->lbCodigo->text(), QString::number(tela->Codigo()));
    EXPECT_EQ(Texto(QStringLiteral("select RAZAO from PESSOA where CODIGO = %1").arg(tela->Codigo())),
              QStringLiteral("JOANA DARC SOUZA"));
    // A contact needs its reason.
    Clicar("btGravarContato");
    EXPECT_EQ(dialogos.last(), QStringLiteral("Falta preencher / Digite o motivo do contato."));
    tela->edRetorno->setDate(QDate(2027, 1, 15));
    tela->edTituloContato->setText(QStringLiteral("COBRANCA"));
    tela->edDescricaoContato->setPlainText(QStringLiteral("ligar depois do dia 15"));
    Clicar("btGravarContato");
    // Moves the first contact back by one day. The two are saved moments apart, and the
    // newest-first order needs clearly different times.
    Sql(QStringLiteral("update PESSOA_CONTATO set DATA_HORA = DATA_HORA - 1"));
    // The second contact gets no return date. The '-' expected below shows that starting a new
    // contact clears the date of the previous one.
    Clicar("btNovoContato");
    tela->edTituloContato->setText(QStringLiteral("visita"));
    Clicar("btGravarContato");
    // Titles are stored in capitals, and each contact carries the user, the company and the
    // person.
    EXPECT_EQ(Texto(QStringLiteral("select list(TITULO || '/' || coalesce(DATA_RETORNO, '-') || '/' || FK_USUARIO || '/' || "
                                   "FK_EMPRESA || '/' || FK_PESSOA, ';') from (select * from PESSOA_CONTATO order by CODIGO)")),
              QStringLiteral("COBRANCA/2027-01-15/%1/1/%2;VISITA/-/%1/1/%2").arg(dados->idUsuario).arg(tela->Codigo()));
    ASSERT_EQ(tela->gradeContatos->model()->rowCount(), 2);
    // Row 0 is the newer VISITA, with no return date; row 1 is COBRANCA, its date shown as day,
    // month and year.
    EXPECT_EQ(tela->gradeContatos->model()->index(0, 1).data().toString(), QString());
    EXPECT_EQ(tela->gradeContatos->model()->index(1, 1).data().toString(), QStringLiteral("15/01/2027"));
    EXPECT_EQ(tela->gradeContatos->model()->index(0, 2).data().toString(), QStringLiteral("JOANA DARC SOUZA"));

    // Choosing the older one and altering it keeps its code; deleting asks first.
    tela->gradeContatos->setCurrentIndex(tela->gradeContatos->model()->index(1, 0));
    EXPECT_EQ(tela->edTituloContato->text(), QStringLiteral("COBRANCA"));
    tela->edTituloContato->setText(QStringLiteral("COBRANCA PAGA"));
    Clicar("btGravarContato");
    // The count stays at two, so the row was altered and not added. VISITA is the highest title in
    // alphabetical order; the next query looks for the altered one.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '|' || max(TITULO) from PESSOA_CONTATO")), QStringLiteral("2|VISITA"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA_CONTATO where TITULO = 'COBRANCA PAGA'")), QStringLiteral("1"));
    // The older contact is chosen again before each deletion, since saving or answering may have
    // changed the selection.
    tela->gradeContatos->setCurrentIndex(tela->gradeContatos->model()->index(1, 0));
    respostas = {0};
    Clicar("btExcluirContato");
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Excluir contato / Excluir este contato do histórico?"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from PESSOA_CONTATO")), QStringLiteral("2"));
    tela->gradeContatos->setCurrentIndex(tela->gradeContatos->model()->index(1, 0));
    // 1 confirms, and this time the contact goes from both the table and the grid.
    respostas = {1};
    Clicar("btExcluirContato");
    EXPECT_EQ(Texto(QStringLiteral("select list(TITULO) from PESSOA_CONTATO")), QStringLiteral("VISITA"));
    EXPECT_EQ(tela->gradeContatos->model()->rowCount(), 1);
}

TEST_F(TelaPessoa, TamanhosPedemTamanhoEModeloEExclusaoPedeConfirmacaoESupervisor) {
    Preencher();
    // As with contacts, the first size saves the person before anything else.
    Clicar("btIncluirTamanho");
    ASSERT_GT(tela->Codigo(), 0) << dialogos.join('\n').toStdString();
    const int pessoa = tela->Codigo();
    // Brings the last tab to the front, so the focus checks below concern controls the user can
    // see.
    tela->abas->setCurrentIndex(tela->abas->count() - 1);
    EXPECT_EQ(tela->abas->tabText(tela->abas->currentIndex()), QStringLiteral("Especial"));
    // Each case leaves one of the two required fields blank and names the control that must
    // receive the focus along with the warning.
    struct {
        const char* tamanho;
        const char* modelo;
        const char* aviso;
        QWidget* foco;
    } casos[] = {{"", "BOTA", "Falta preencher / Escolha o tamanho.", tela->cbTamanho},
                 {"44", "", "Falta preencher / Escolha o modelo.", tela->cbModelo}};
    for (const auto& c : casos) {
        Escolher(tela->cbTamanho, QLatin1String(c.tamanho));
        Escolher(tela->cbModelo, QLatin1String(c.modelo));
        Clicar("btGravarTamanho");
        EXPECT_EQ(dialogos.last(), QString::fromUtf8(c.aviso));
        EXPECT_EQ(tela->focusWidget(), c.foco) << c.aviso;
    }
    // Size 44 is still chosen from the last case of the loop, so adding the model completes the
    // entry.
    Escolher(tela->cbModelo, QStringLiteral("BOTA"));
    Escolher(tela->cbCor, QStringLiteral("PRETO"));
    tela->edObsTamanho->setText(QStringLiteral("cano alto"));
    Clicar("btGravarTamanho");
    // A new entry starts with colour and note cleared: the 46/BLUSA row is expected with both
    // empty.
    Clicar("btIncluirTamanho");
    Escolher(tela->cbTamanho, QStringLiteral("46"));
    Escolher(tela->cbModelo, QStringLiteral("BLUSA"));
    Clicar("btGravarTamanho");
    // The same size and model twice is refused.
    Clicar("btIncluirTamanho");
    Escolher(tela->cbTamanho, QStringLiteral("44"));
    Escolher(tela->cbModelo, QStringLiteral("BOTA"));
    Clicar("btGravarTamanho");
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Já cadastrado / Este cliente já tem o tamanho 44 no modelo BOTA."));
    // Reads this person's sizes in order of TAMANHO, with empty text in place of nulls so that a
    // size without colour or note still appears in the list.
    auto tamanhos = [&] {
        return Texto(QStringLiteral("select list(TAMANHO || '/' || MODELO_PREF || '/' || coalesce(COR_PREF, '') || '/' || "
                                    "coalesce(OBSERVACAO, ''), ';') from (select * from TAM_ESPECIAL where FKCLIENTE = %1 order by "
                                    "TAMANHO)").arg(pessoa));
    };
    // Two rows and not three: the refused repeat of 44/BOTA left nothing behind. The note is
    // stored in capitals.
    EXPECT_EQ(tamanhos(), QStringLiteral("44/BOTA/PRETO/CANO ALTO;46/BLUSA//"));
    // Altering the first row changes that row, not a new one.
    tela->gradeTamanhos->setCurrentIndex(tela->gradeTamanhos->model()->index(0, 0));
    // Loads the chosen row into the fields. Saving then changes that row even when the size itself
    // goes from 44 to 45.
    Clicar("btAlterarTamanho");
    EXPECT_EQ(tela->cbCor->currentText(), QStringLiteral("PRETO"));
    Escolher(tela->cbCor, QStringLiteral("AZUL"));
    Escolher(tela->cbTamanho, QStringLiteral("45"));
    Clicar("btGravarTamanho");
    EXPECT_EQ(tamanhos(), QStringLiteral("45/BOTA/AZUL/CANO ALTO;46/BLUSA//"));

    // Deleting: the confirmation, then a supervisor; refusing either keeps the row.
    dados->eSupervisor = false;
    QStringList motivos;
    bool consente = false;
    // Stands in for the supervisor's authorization: it notes each reason asked and gives the
    // answer the current round sets.
    tela->Autorizar = [&](const QString& motivo) {
        motivos << motivo;
        return consente;
    };
    // Three rounds: not confirmed, confirmed but not authorized, and both granted. Only the last
    // may delete the row.
    for (const auto& [confirma, autoriza] : {std::pair{0, false}, std::pair{1, false}, std::pair{1, true}}) {
        // Row 1 is 46/BLUSA; it must be chosen again in each round because the earlier rounds
        // leave it in place.
        tela->gradeTamanhos->setCurrentIndex(tela->gradeTamanhos->model()->index(1, 0));
        respostas = {confirma};
        consente = autoriza;
        Clicar("btExcluirTamanho");
        EXPECT_EQ(dialogos.last(), QString::fromUtf8("Excluir tamanho / Esta exclusão não tem volta."));
    }
    // Two requests for three rounds: when the user does not confirm, the supervisor is not asked.
    EXPECT_EQ(motivos, QStringList(2, QStringLiteral("Excluir um tamanho especial do cliente.")));
    EXPECT_EQ(tamanhos(), QStringLiteral("45/BOTA/AZUL/CANO ALTO"));
}
}  // namespace

namespace {
// The "?" beside the regime and the contributor type: the installation's
// stored answer when it has one, the program's own help otherwise (also when
// the stored answer is the assistant's "not yet").
TEST_F(TelaPessoa, AjudasMostramPrimeiroARespostaDaInstalacao) {
    Clicar("btAjudaRegime");
    // Checked first because last() on an empty list is not allowed.
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Regime Tributário / É o regime DESTA pessoa")));
    Sql(QStringLiteral("insert into GESTOR_GPT (REFERENCIA, RESPOSTA) values ('REGIME TRIBUTARIO', 'NA NOSSA LOJA: PERGUNTE AO "
                       "CONTADOR')"));
    // This stored text counts as having no answer, so the program's own help must still appear for
    // the contributor type.
    Sql(QStringLiteral("insert into GESTOR_GPT (REFERENCIA, RESPOSTA) values ('TIPO DE CONTRIBUINTE', 'Ainda Nao sei')"));
    Clicar("btAjudaRegime");
    // A stored answer is shown under its REFERENCIA as title. It was inserted while the editor was
    // open, so the lookup happens on each click.
    EXPECT_EQ(dialogos.last(), QStringLiteral("REGIME TRIBUTARIO / NA NOSSA LOJA: PERGUNTE AO CONTADOR"));
    Clicar("btAjudaContribuinte");
    EXPECT_TRUE(dialogos.last().startsWith(QStringLiteral("Tipo de Contribuinte / Diz se esta pessoa")));
}
}  // namespace
