// The two support windows of "Configurações > Comandos": the database-state
// report rendered into the HTML viewer, and the script runner's window with
// its backup step, each answered through the scripted dialog seam.
#include "schema/Fixtures.h"
#include "schema/telas/FormScript.h"
#include "schema/telas/RelatorioEstado.h"
#include "ui/Roteiro.h"
#include "ui/kit/Botao.h"
#include "ui/reports/RelatorioHtml.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
// Adds to the database fixture a table lookup and the clean-up of the report hook.
class EstadoEScript : public ComBancoDeTeste {
protected:
    void TearDown() override {
        // The hook is global and the test's lambda refers to its local variables, so it must be
        // cleared before another test can call it.
        GanchosRelatorio().Exibir = nullptr;
        ComBancoDeTeste::TearDown();
    }
    // Firebird stores unquoted names in upper case, so the name must be passed that way. The count
    // is 1 when the table exists and 0 when it does not.
    bool Existe(const QString& tabela) {
        return Valor(*con, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '" + tabela + "'").toInt() == 1;
    }
};
}

TEST_F(EstadoEScript, RelatorioDoEstadoAbreNoVisualizadorComAsLinhasDoLivro) {
    QString caminho, titulo;
    // Replacing the viewer captures the path and title of the generated report without opening a
    // window. An empty path later means that nothing was shown.
    GanchosRelatorio().Exibir = [&](const QString& c, const QString& t, const std::function<void()>&, const QString&, const QString&) {
        caminho = c;
        titulo = t;
    };
    {
        // No readable book: the warning, and nothing opens.
        Roteiro roteiro;
        // The book holds only a UTF-8 byte order mark, so there is no migration text to report on.
        MostrarEstadoDoBanco(Ambiente(QByteArray("\xEF\xBB\xBF")));
        EXPECT_TRUE(caminho.isEmpty());
        ASSERT_EQ(roteiro.pedidos.size(), 1);
        EXPECT_EQ(roteiro.pedidos[0].titulo, "Estado do Banco");
    }
    const QByteArray livro = LivroDeTeste("livro_basico.sql");
    // The book is applied before the report is asked for; otherwise its migrations would be listed
    // as pending and the "em dia" line would be missing.
    Passar(livro);
    MostrarEstadoDoBanco(Ambiente(livro));
    ASSERT_FALSE(caminho.isEmpty()) << "o relatorio abriu no visualizador";
    EXPECT_EQ(titulo, "Estado do Banco de Dados");
    const QString html = LerTexto(caminho);
    EXPECT_TRUE(html.contains("Livro de migrações (SCHEMA_MIGRACAO)"));
    EXPECT_TRUE(html.contains("Banco em dia: nenhuma migração pendente."));
    EXPECT_TRUE(html.contains("APLICADA"));
    // The angle brackets tie the match to a whole table cell, so the same word inside other text
    // does not count.
    EXPECT_TRUE(html.contains(">Identificador<")) << "as colunas do relatorio";
    EXPECT_FALSE(html.contains(">TIPO<")) << "o tipo e carregado mas nao mostrado";

}

TEST_F(EstadoEScript, JanelaDoScriptPedeSupervisorEBackupAntesDeRodar) {
    Roteiro roteiro;
    bool supervisor = false;
    bool backupFeito = false;   // what the backup window answers
    int janelasDeBackup = 0;
    // Both callbacks read the local variables when they are called, so the test changes the
    // answers between runs of the same window.
    TfrmScript janela(*con, [&] { return supervisor; }, [&] {
        ++janelasDeBackup;
        return backupFeito;
    });
    janela.memScript->setPlainText("create table DO_SUPORTE (ID integer);\ninsert into DO_SUPORTE values (1);");
    EXPECT_FALSE(janela.ExecutarSql());
    EXPECT_EQ(janela.lblMensagem->text(), "Você não tem permissão para executar scripts no banco de dados.");
    EXPECT_FALSE(Existe("DO_SUPORTE"));
    // Permission is checked before the backup step: a user without it never reaches the backup
    // window.
    EXPECT_EQ(janelasDeBackup, 0);

    supervisor = true;
    // Earlier dialogs are dropped before each run so that the count of 1 refers to that run alone.
    roteiro.pedidos.clear();
    EXPECT_FALSE(janela.ExecutarSql());   // the backup window closed without a backup
    EXPECT_EQ(janelasDeBackup, 1);
    EXPECT_TRUE(janela.lblMensagem->text().startsWith("Script não executado"));
    EXPECT_FALSE(Existe("DO_SUPORTE"));
    // This dialog belongs to the missing backup. The successful run below also shows a single
    // dialog, but it is the final "Pronto".
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Executar Script");

    backupFeito = true;
    roteiro.pedidos.clear();
    EXPECT_TRUE(janela.ExecutarSql());
    EXPECT_TRUE(Existe("DO_SUPORTE"));
    EXPECT_EQ(janela.lblMensagem->text(), "SQL executado com sucesso!");
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Pronto");

    // A failing script shows the engine's error in the error dialog and the label.
    roteiro.pedidos.clear();
    // Permission and backup are still granted from the previous run, so the failure can only come
    // from the engine rejecting the statement.
    janela.memScript->setPlainText("insert into NAO_EXISTE values (1);");
    EXPECT_FALSE(janela.ExecutarSql());
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Falha");
    // The table name can reach the label only through the engine's own message, which shows that
    // the error is passed on and not replaced by a generic text.
    EXPECT_TRUE(janela.lblMensagem->text().contains("NAO_EXISTE"));
}
