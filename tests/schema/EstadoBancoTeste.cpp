/*
 * Covers what support staff see of a database: the migration state report and the runner for
 * hand-written SQL scripts. The report's texts are checked first on rows built in memory, with no
 * database, through MontarRelatorioEstado; MostrarEstadoBanco then builds it from a real journal
 * and hands it to a callback. The script runner is driven through its permission and backup hooks.
 * Dialogs are captured by a replaced presenter, so no window opens and their texts can be
 * compared.
 */
#include "Fixtures.h"

#include "schema/migrations/EstadoBanco.h"
#include "schema/migrations/ExecutorScript.h"
#include "core/dialogs/Dialogo.h"

#include <gtest/gtest.h>

namespace {
// Builds one report row with the fields the texts depend on; date, error and the rest keep their
// defaults unless the test sets them.
TLinhaEstado Linha(int ordem, const QString& id, const QString& situacao) {
    TLinhaEstado l;
    l.Ordem = ordem;
    l.ID = id;
    l.Situacao = situacao;
    l.Tipo = "unica";
    return l;
}

// Records every dialog and answers with the first button.
class Dialogos {
public:
    Dialogos() {
        // The presenter is global and the lambda keeps a pointer to this object, so the object
        // must stay in place until its destructor removes the presenter.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos.append(p);
            return TRespostaDialogo{0, {}};
        });
    }
    // Clears the presenter instead of putting an earlier one back, so two of these must not be
    // alive at the same time.
    ~Dialogos() { DefinirApresentadorDialogo({}); }
    QList<TPedidoDialogo> pedidos;
};

class Estado : public ComBancoDeTeste {};
}

TEST(RelatorioEstado, BancoEmDiaSemLinhaDeFalha) {
    TLinhaEstado a = Linha(1, "a", "APLICADA");
    // The 9 seconds are there to be dropped: 08:05:09 is shown as 08:05.
    a.AplicadaEm = QDateTime(QDate(2026, 3, 2), QTime(8, 5, 9));
    // Longer than the column allows: 600 characters go in and 500 are expected in the report.
    a.Erro = QString(600, 'e');
    // The empty second list means no table is near the version limit, so the report has just the
    // totals and the up-to-date line.
    const auto r = MontarRelatorioEstado({a, Linha(2, "b", "APLICADA")}, {});
    EXPECT_EQ(r.Titulo, "Estado do Banco de Dados");
    EXPECT_EQ(r.Subtitulo, "Livro de migrações (SCHEMA_MIGRACAO)");
    EXPECT_EQ(r.Informacoes, (QStringList{"2 migrações na versão instalada  |  aplicadas: 2  |  pendentes: 0  |  com erro: 0",
                                          "Banco em dia: nenhuma migração pendente."}));
    EXPECT_EQ(r.Linhas[0].QUANDO, "02/03/2026 08:05");
    EXPECT_EQ(r.Linhas[1].QUANDO, "");
    EXPECT_EQ(r.Linhas[0].ERRO.size(), 500);
    QStringList titulos;
    for (const auto& c : r.Colunas) titulos << c.Titulo;
    EXPECT_EQ(titulos, (QStringList{"#", "Situação", "Descrição", "Identificador", "Aplicada em", "ms", "Tent.", "Erro"}));
}

TEST(RelatorioEstado, PendentesFalhasOrfasEFormatos) {
    // The orphan row stays out of the totals: four rows go in, but the first line counts 3
    // migrations, 1 applied, 1 pending and 1 failed. It gets its own line at the end, after the
    // warning on tables at 210 and 200 versions.
    const auto r = MontarRelatorioEstado({Linha(1, "a", "PENDENTE"), Linha(2, "b", "ERRO"), Linha(3, "c", "APLICADA"),
                                          Linha(0, "velha", "ORFA")},
                                         {{"VENDAS_DETALHE", 210}, {"PRODUTO", 200}});
    EXPECT_EQ(r.Informacoes,
              (QStringList{"3 migrações na versão instalada  |  aplicadas: 1  |  pendentes: 1  |  com erro: 1",
                           "ATENÇÃO: 1 migração(ões) PENDENTE(S) - serão aplicadas na próxima abertura do sistema.",
                           "1 migração(ões) FALHOU/FALHARAM - serão tentadas de novo no próximo login. Veja a coluna Erro.",
                           "ATENÇÃO: VENDAS_DETALHE (210), PRODUTO (200) se aproxima(m) do limite de 255 versões de "
                           "estrutura por tabela do Firebird. Ao chegar lá, as atualizações passam a falhar nessa(s) "
                           "tabela(s). Agende a compactação do banco em Configurações > Comandos.",
                           "1 registro(s) ÓRFÃO(S): constam no livro deste banco mas não existem mais na versão instalada "
                           "(bloco removido ou editado). Não rodam mais."}));
    // At exactly 255 the wording changes from approaching the limit to having reached it. With no
    // orphans, that line is the last one.
    const auto limite = MontarRelatorioEstado({Linha(1, "a", "APLICADA")}, {{"GASTA", 255}});
    EXPECT_TRUE(limite.Informacoes.last().startsWith("LIMITE ATINGIDO: GASTA (255). O Firebird aceita no máximo 255 versões"));
}

TEST_F(Estado, RelatorioDoBancoOuAvisoSemLivro) {
    {
        Dialogos d;
        bool abriu = false;
        // A book holding only the byte order mark has no migrations, so the user gets a notice and
        // the callback that would open the report is not called.
        EXPECT_FALSE(MostrarEstadoBanco(Ambiente(QByteArray("\xEF\xBB\xBF")), [&](const TRelatorioEstadoBanco&) { abriu = true; }));
        EXPECT_FALSE(abriu);
        ASSERT_EQ(d.pedidos.size(), 1);
        EXPECT_EQ(d.pedidos[0].titulo, "Estado do Banco");
        EXPECT_TRUE(d.pedidos[0].mensagem.startsWith("Nao foi possivel ler a fonte de migracoes deste executavel.\n\n"));
    }
    // Applies the same book that is then reported on, so its 4 migrations are all found in the
    // journal.
    Passar(LivroDeTeste("livro_basico.sql"));
    TRelatorioEstadoBanco aberto;
    EXPECT_TRUE(MostrarEstadoBanco(Ambiente(LivroDeTeste("livro_basico.sql")),
                                   [&](const TRelatorioEstadoBanco& r) { aberto = r; }));
    EXPECT_EQ(aberto.Linhas.size(), 4);
    // value(1) gives an empty string when the line is absent, so a shorter list fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(aberto.Informacoes.value(1), "Banco em dia: nenhuma migração pendente.");
}

TEST_F(Estado, ScriptSoRodaComPermissaoEBackupFeito) {
    Dialogos d;
    TExecutorScript exec(*con);
    const QString script = "create table DO_SUPORTE (ID integer);\ninsert into DO_SUPORTE values (1);";
    auto existe = [&] {
        return Valor(*con, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'DO_SUPORTE'").toInt() == 1;
    };
    bool backupPedido = false;
    // This hook would allow the script, so the refusals below can only come from the permission
    // check. The flag staying false shows that permission is asked before any backup starts.
    exec.FazerBackup = [&] { backupPedido = true; return true; };
    EXPECT_FALSE(exec.Executar(script));  // no permission hook: refused
    EXPECT_FALSE(backupPedido);
    exec.PodeExecutar = [] { return false; };
    EXPECT_FALSE(exec.Executar(script));
    EXPECT_FALSE(existe());

    exec.PodeExecutar = [] { return true; };
    exec.FazerBackup = [&] { backupPedido = true; return false; };  // backup window closed without a backup
    EXPECT_FALSE(exec.Executar(script));
    EXPECT_TRUE(backupPedido);
    EXPECT_FALSE(existe());
    EXPECT_TRUE(exec.Mensagem().startsWith("Script não executado"));

    exec.FazerBackup = [] { return true; };
    // Drops the dialogs recorded so far, so that the single one expected below belongs to this
    // run.
    d.pedidos.clear();
    EXPECT_TRUE(exec.Executar(script));
    EXPECT_TRUE(existe());
    EXPECT_EQ(Valor(*con, "select count(*) from DO_SUPORTE").toInt(), 1);
    ASSERT_EQ(d.pedidos.size(), 1);
    EXPECT_EQ(d.pedidos[0].titulo, "Pronto");
    EXPECT_EQ(d.pedidos[0].mensagem, "SQL executado com sucesso!");

    d.pedidos.clear();
    // The first statement works and the second names a table that does not exist. One failure
    // dialog is expected, and the new row joins the earlier one, making 2.
    EXPECT_FALSE(exec.Executar("insert into DO_SUPORTE values (2);\ninsert into NAO_EXISTE values (1);"));
    ASSERT_EQ(d.pedidos.size(), 1);
    EXPECT_EQ(d.pedidos[0].titulo, "Falha");
    EXPECT_TRUE(d.pedidos[0].mensagem.contains("NAO_EXISTE"));
    EXPECT_EQ(Valor(*con, "select count(*) from DO_SUPORTE").toInt(), 2);  // nothing is rolled back by the runner
}
