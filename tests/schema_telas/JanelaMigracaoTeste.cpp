// The migration engine's own window: a pass that fails waits on "Fechar"
// with its details, a clean pass closes by itself, and "Atualiza Tabelas e
// Campos" says what is left through the dialog routines.
#include "schema/Fixtures.h"
#include "schema/telas/JanelaMigracao.h"
#include "schema/telas/RegistroEsquema.h"
#include "ui/Roteiro.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// This text is appended to a valid book. The leading line break keeps the marker at the start of
// its own line, and the missing table guarantees an engine error.
const QByteArray MigracaoQueFalha =
    "\n--#migracao 20260901_01_falha | Coluna numa tabela que nao existe\nALTER TABLE NAO_EXISTE ADD X INTEGER;\n";

// Runs `acao` once on the migration window when it shows its "Fechar".
void QuandoPedirFechar(std::function<void(TJanelaMigracao*)> acao) {
    // The migration call blocks in its own event loop, so the action has to be scheduled before
    // it. The timer lives on the heap because it must outlast this function, and it deletes itself
    // on both ways out.
    auto* timer = new QTimer;
    // The counter is shared through a pointer because the lambda holds its captures as constant
    // copies.
    auto voltas = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, voltas] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* j = qobject_cast<TJanelaMigracao*>(w);
            // The window can be visible for the whole pass; it is ready for the action only once
            // its "Fechar" button is no longer hidden.
            if (!j || !j->isVisible() || j->btnFechar->isHidden()) continue;
            // Stopping before the action keeps it to a single run, even if the action lets further
            // events be processed.
            timer->stop();
            timer->deleteLater();
            acao(j);
            return;
        }
        // At 10 ms a tick, 3000 ticks are about 30 seconds. After that the failure is recorded,
        // but the window is not closed from here.
        if (++*voltas > 3000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "a janela nao pediu Fechar";
        }
    });
    timer->start(10);
}

class JanelaMigracao : public ComBancoDeTeste {};
}

TEST_F(JanelaMigracao, ErroEsperaOFecharComDetalhesESoEntaoSegue) {
    QString titulo, operacao, detalhes;
    int barra = -1;
    bool detalhesAbertos = false;
    // The window's texts are copied inside the callback, while it is known to exist, and compared
    // after the blocking call returns. Pressing "Fechar" comes last because it is what lets that
    // call finish.
    QuandoPedirFechar([&](TJanelaMigracao* j) {
        titulo = j->lblTitulo->text();
        operacao = j->lblOperacao->text();
        barra = j->barra->value();
        EXPECT_TRUE(j->memDetalhes->isHidden());
        j->btnDetalhes->Click();
        detalhesAbertos = !j->memDetalhes->isHidden();
        EXPECT_EQ(j->btnDetalhes->Caption(), "Ocultar detalhes");
        detalhes = j->memDetalhes->toPlainText();
        j->btnFechar->Click();
    });
    const int pendentes = RodarMigracaoComJanela(Ambiente(LivroDeTeste("livro_basico.sql") + MigracaoQueFalha), nullptr);
    // The valid migrations of the book were applied, so only the appended one is left pending.
    EXPECT_EQ(pendentes, 1);
    EXPECT_EQ(titulo, "Atualização concluída com 1 migração(ões) com erro");
    EXPECT_EQ(operacao, "Será tentado de novo no próximo login — veja os detalhes");
    EXPECT_EQ(barra, 100);
    EXPECT_TRUE(detalhesAbertos);
    EXPECT_TRUE(detalhes.contains("ERRO")) << detalhes.toStdString();
    // The failure is also kept in the database, where the row of the failed migration is marked
    // 'E'.
    EXPECT_EQ(Valor(*con, "select SITUACAO from SCHEMA_MIGRACAO where ID = '20260901_01_falha'").toString(), "E");
}

TEST_F(JanelaMigracao, PassagemLimpaFechaSozinhaENadaPendenteNemAparece) {
    Roteiro roteiro;
    // No callback is prepared to press "Fechar", so this call returns only if the clean pass
    // closes its window by itself.
    AtualizarTabelasECampos(Ambiente(LivroDeTeste("livro_basico.sql")), nullptr);
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].mensagem, "Comandos executados com sucesso!");
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TJanelaMigracao*>(w) && w->isVisible());
    // A second pass has nothing to apply: no window at all.
    EXPECT_EQ(RodarMigracaoComJanela(Ambiente(LivroDeTeste("livro_basico.sql")), nullptr), 0);
}

TEST_F(JanelaMigracao, AtualizaTabelasComPendenciaAvisaPeloRoteiro) {
    Roteiro roteiro;
    QuandoPedirFechar([](TJanelaMigracao* j) {
        // Esc does not close while "Fechar" shows; Enter presses it.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to the window and not to the button, so the window itself must turn Enter
        // into a press of "Fechar".
        QApplication::sendEvent(j, &enter);
    });
    AtualizarTabelasECampos(Ambiente(LivroDeTeste("livro_basico.sql") + MigracaoQueFalha), nullptr);
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    // The failed migration must change the final dialog: the success message would hide that one
    // update is still missing.
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Atualização incompleta");
    EXPECT_TRUE(roteiro.pedidos[0].mensagem.startsWith("1 atualização(ões) do banco não foram concluídas"));
}

TEST_F(JanelaMigracao, DesistirDeEsperarOutroTerminalNaoDizSucesso) {
    {
        // The first pass applies the whole book and leaves the lock table in place for the update
        // below. The inner scope ends this script of answers so that its dialog is not counted
        // later.
        Roteiro roteiro;
        AtualizarTabelasECampos(Ambiente(LivroDeTeste("livro_basico.sql")), nullptr);
    }
    // Another terminal holds the migration lock for the whole wait.
    auto outro = banco.Conectar();
    TTransacao trava(*outro);
    trava.Iniciar();
    // The change is left uncommitted, so the row stays held by this transaction until the rollback
    // and the migration cannot take the lock.
    TConsulta(*outro, "UPDATE SCHEMA_MIGRACAO_LOCK SET DONO = 'OUTRO' WHERE ID = 1", &trava).Executar();
    Roteiro roteiro;
    QuandoPedirFechar([](TJanelaMigracao* j) { j->btnFechar->Click(); });
    TAmbienteMigracao amb = Ambiente(LivroDeTeste("livro_basico.sql") +
                                     "\n--#migracao 20260902_01_nova | Tabela nova\nCREATE TABLE NOVA (ID INTEGER);\n");
    // The limit of 1 second makes the pass give up quickly; the other transaction is never going
    // to let go during the call.
    amb.EsperaMaximaTravaS = 1;
    AtualizarTabelasECampos(amb, nullptr);
    trava.Rollback();
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Atualização incompleta");
    // The count is 1 because everything except the new table was applied by the first pass, and
    // giving up leaves that one undone.
    EXPECT_TRUE(roteiro.pedidos[0].mensagem.startsWith("1 atualização(ões) do banco não foram concluídas"))
        << roteiro.pedidos[0].mensagem.toStdString();
}

TEST_F(JanelaMigracao, LivroIlegivelDaOAvisoDoRecurso) {
    // The bytes ff and fe cannot occur in valid UTF-8, so the book cannot be decoded even though
    // its marker line is well formed.
    TAmbienteMigracao amb = Ambiente(QByteArray("--#migracao 20260903_01_x | X\nCREATE TABLE \xff\xfe (ID INTEGER);\n"));
    TfrmExecute passagem(amb);
    // Building the object is enough to read the book and record the problem; the log must carry
    // the warning exactly once.
    EXPECT_EQ(passagem.Registro().filter("AVISO - Falha lendo o recurso MIGRACOES: o texto nao e UTF-8").size(), 1)
        << passagem.Registro().join('\n').toStdString();
}
