// The order list as the menu opens it: a title click makes the column the
// search column and the order (its hint, the code and total columns typed as
// numbers only), the counter cards choose the tab, an action's button is
// disabled while it runs, and the user's rights hide the actions they lack.
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmConsOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>

namespace {
class TelaListaOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        const char* linhas[] = {"1, 'BETO', 'A', 10", "2, 'ANA', 'C', 1234.5", "3, 'ANA', 'F', 1234.49", "4, 'CAIO', 'A', 40"};
        for (const char* l : linhas)
            Sql(QStringLiteral("insert into OS_MASTER (CODIGO, NOME, SITUACAO, TOTAL_GERAL, FK_EMPRESA, DATA_EMISSAO) values (%1, 1, "
                               "'2026-05-04')")
                    .arg(QLatin1String(l)));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            if (aoPerguntar) aoPerguntar();
            const qsizetype nao = p.botoes.indexOf(QString::fromUtf8("Não"));
            return TRespostaDialogo{nao >= 0 ? int(nao) : 0, {}};
        });
        RegistrarTelasServicos(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    std::unique_ptr<TfrmConsOS> AbrirLista() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnServicos);
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        std::unique_ptr<TfrmConsOS> f(qobject_cast<TfrmConsOS*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnServicos, nullptr})));
        f->resize(1366, 700);
        f->show();
        return f;
    }
    static QString Codigos(TfrmConsOS& f) {
        QStringList r;
        for (int i = 0; i < f.dgOS->model()->rowCount(); ++i) r << f.dgOS->model()->index(i, 0).data().toString();
        return r.join(QLatin1Char(','));
    }
    TRegistroShell registro;
    QStringList dialogos;
    std::function<void()> aoPerguntar;
};
}  // namespace

TEST_F(TelaListaOS, TituloEscolheBuscaEOrdem) {
    dados->eSupervisor = true;
    auto f = AbrirLista();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Codigos(*f), "4,3,2,1");
    EXPECT_EQ(f->edtLoc->placeholderText(), "Localizar por Cliente...");
    EXPECT_EQ(f->lblQtd->text(), QString::fromUtf8("4 O.S no período"));
    EXPECT_EQ(f->lblTotal->text(), "R$ 2.518,99");
    EXPECT_EQ(f->SituacaoNaLinha(1), QString::fromUtf8("CONCLUÍDA"));
    f->edtLoc->setText(QStringLiteral("AN"));
    f->ClicarTitulo(5);   // Cliente: ascending, the search text cleared
    EXPECT_TRUE(f->edtLoc->text().isEmpty());
    EXPECT_EQ(Codigos(*f), "3,2,1,4");
    EXPECT_EQ(f->dgOS->horizontalHeader()->sortIndicatorSection(), 5);
    QTest::mouseClick(f->dgOS->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f->dgOS->horizontalHeader()->sectionViewportPosition(5) + 5, 5));
    EXPECT_EQ(Codigos(*f), "4,1,3,2");   // the same title again: descending
    EXPECT_EQ(f->dgOS->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The code column: only digits reach the box.
    f->ClicarTitulo(0);
    EXPECT_EQ(f->edtLoc->placeholderText(), "Localizar por OS...");
    QTest::keyClicks(f->edtLoc, QStringLiteral("2x"));
    EXPECT_EQ(f->edtLoc->text(), "2");
    EXPECT_EQ(Codigos(*f), "2");
    // The total column: digits and the comma; 1234,5 lists totals from 1234.50.
    f->ClicarTitulo(7);
    QTest::keyClicks(f->edtLoc, QStringLiteral("1234,5a"));
    EXPECT_EQ(f->edtLoc->text(), "1234,5");
    EXPECT_EQ(Codigos(*f), "2");
    EXPECT_EQ(f->lblQtd->text(), QString::fromUtf8("1 O.S no período"));
    f->ClicarTitulo(3);
    EXPECT_EQ(f->edtLoc->placeholderText(), QString::fromUtf8("Início: use o período ao lado"));
    // Up and Down in the box move the list.
    f->ClicarTitulo(0);
    f->ClicarTitulo(0);
    f->dgOS->setCurrentIndex(f->dgOS->model()->index(0, 0));
    QTest::keyClick(f->edtLoc, Qt::Key_Down);
    EXPECT_EQ(f->dgOS->currentIndex().row(), 1);
}

// A card chooses its tab; the counters keep counting every situation of the
// period; the quotes card shows only with a quote or a type starting as one.
TEST_F(TelaListaOS, CartoesEscolhemAAba) {
    dados->eSupervisor = true;
    auto f = AbrirLista();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cartaoAberta->text(), "EM ABERTO  2");
    EXPECT_FALSE(f->cartaoOrcamento->isVisible());
    f->cartaoCancelada->click();
    EXPECT_EQ(f->abas->currentIndex(), 3);
    EXPECT_EQ(Codigos(*f), "2");
    EXPECT_EQ(f->cartaoAberta->text(), "EM ABERTO  2");
    EXPECT_EQ(f->cartaoConcluida->text(), QString::fromUtf8("CONCLUÍDAS  1"));
    Sql("update OS_MASTER set SITUACAO = 'O' where CODIGO = 4");
    f->cartaoOrcamento->click();
    EXPECT_EQ(f->abas->currentIndex(), 5);
    EXPECT_TRUE(f->cartaoOrcamento->isVisible());
    EXPECT_EQ(f->cartaoOrcamento->text(), QString::fromUtf8("ORÇAMENTOS  1"));
}

// While an action asks its questions its button is disabled; it comes back
// on whatever way the action ends.
TEST_F(TelaListaOS, BotaoDesligadoEnquantoAAcaoRoda) {
    dados->eSupervisor = true;
    auto f = AbrirLista();
    ASSERT_NE(f, nullptr);
    f->PosicionarEm(4);
    const struct {
        TBotaoBS* botao;
        std::function<void()> acao;
    } casos[] = {
        {f->btCancelar, [&] { QTest::keyClick(f.get(), Qt::Key_F4); }},
        {f->btExcluir, [&] { f->btExcluir->Click(); }},
    };
    for (const auto& c : casos) {
        bool ligadoNaPergunta = true;
        aoPerguntar = [&] { ligadoNaPergunta = c.botao->isEnabled(); };
        dialogos.clear();
        c.acao();
        EXPECT_FALSE(dialogos.isEmpty());
        EXPECT_FALSE(ligadoNaPergunta);
        EXPECT_TRUE(c.botao->isEnabled());
    }
    EXPECT_EQ(Situacao(4), "A");   // "Não" left it as it was
}

// A user without the rights to include, edit or delete sees none of those
// actions, and their keys do nothing.
TEST_F(TelaListaOS, DireitosEscondemAsAcoes) {
    dados->eSupervisor = false;
    Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'OFICINA', 'S', 'N') matching (CODIGO)");
    Sql("insert into TELAS (CODIGO, TELA) select coalesce(max(CODIGO), 0) + 1, 'MnServicos' from TELAS where not exists (select 1 "
        "from TELAS where TELA = 'MnServicos')");
    Sql("delete from PEMISSOES where FKUSUARIO = 1 and FKTELA in (select CODIGO from TELAS where TELA = 'MnServicos')");
    Sql("insert into PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR) select 1, CODIGO, 'S', 'N', 'N', 'N' from "
        "TELAS where TELA = 'MnServicos'");
    auto f = AbrirLista();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->btNova->isVisible());
    EXPECT_FALSE(f->btAlterar->isVisible());
    EXPECT_FALSE(f->btCancelar->isVisible());
    EXPECT_FALSE(f->btExcluir->isVisible());
    EXPECT_TRUE(f->btVisualizar->isVisible());
    const QString antes = Texto("select count(*) from OS_MASTER");
    QTest::keyClick(f.get(), Qt::Key_F2);
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(Texto("select count(*) from OS_MASTER"), antes);
    EXPECT_TRUE(dialogos.isEmpty());
}
