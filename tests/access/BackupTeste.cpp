// The database backup through its window, against a real server on
// loopback: the server writes the dated file into one of its folders, and
// the file restores with gbak into a database that holds the same rows.
#include "access/Backup.h"
#include "access/frmBackup.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class BackupTela : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        servidor.Iniciar();
        params = servidor.CriarBanco(QStringLiteral("loja.fdb"));
        dados = std::make_unique<TDados>();
        dados->Conexao.Params = params;
        dados->Conexao.Conectar();
        TConsulta(dados->Conexao, "create table VENDA_TESTE (ID integer not null primary key, NOME varchar(30))").Executar();
        TConsulta(dados->Conexao, "execute block as declare i integer = 1; begin while (i <= 500) do begin "
                                  "insert into VENDA_TESTE values (:i, 'VENDA ' || :i); i = i + 1; end end")
            .Executar();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " | " + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        dados.reset();
        TesteComPasta::TearDown();
    }
    TServidorFirebird servidor;
    TParametrosConexao params;
    std::unique_ptr<TDados> dados;
    QStringList dialogos;
};

TEST(NomeDoBackup, DiaMesHoraMinutoSegundo) {
    EXPECT_EQ(BackupBanco::NomeDoArquivo(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))), QStringLiteral("07 03 09 05 02.fbk"));
}

TEST_F(BackupTela, BancoEmUsoRestauraComGbakComAsMesmasLinhas) {
    // Another computer is writing while the backup runs.
    auto outro = std::make_unique<TConexao>();
    outro->Params = params;
    outro->Conectar();
    TTransacao emAndamento(*outro);
    emAndamento.Iniciar();
    TConsulta(*outro, "insert into VENDA_TESTE values (9999, 'AINDA NAO GRAVADA')", &emAndamento).Executar();

    TfrmBackup janela(*dados);
    janela.show();
    EXPECT_EQ(janela.edtbanco->text(), params.Valor("Database"));
    ASSERT_FALSE(janela.ComboBox1->Itens().isEmpty());
    EXPECT_EQ(janela.ComboBox1->Texto(), servidor.Pasta());
    EXPECT_TRUE(QRegularExpression("^\\d\\d \\d\\d \\d\\d \\d\\d \\d\\d\\.fbk$").match(janela.Edit2->text()).hasMatch());
    QTest::keyClick(&janela, Qt::Key_F10);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(janela.memo->toPlainText().endsWith(QStringLiteral("Backup concluído com sucesso!")));
    EXPECT_GT(janela.memo->toPlainText().count('\n'), 10);   // the service's verbose lines
    EXPECT_TRUE(janela.btExecutar->isEnabled());
    emAndamento.Rollback();

    const QString arquivo = servidor.Pasta() + '/' + janela.Edit2->text();
    ASSERT_TRUE(QFile::exists(arquivo));
    const QString restaurado = Pasta() + QStringLiteral("restaurado.fdb");
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), SenhaDeTeste(), arquivo, restaurado});
    ASSERT_TRUE(gbak.waitForFinished(120000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    TConexao volta;
    volta.Params = params;
    volta.Params.Definir(QStringLiteral("Server"), QString());
    volta.Params.Definir(QStringLiteral("Database"), restaurado);
    volta.Conectar();
    TConsulta q(volta, "select count(*), sum(ID), max(NOME) from VENDA_TESTE");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 500);
    EXPECT_EQ(q.Campo(1).ComoInt64(), 125250);
    EXPECT_EQ(q.Campo(2).ComoTexto(), QStringLiteral("VENDA 99"));
}

TEST_F(BackupTela, PastaQueOServidorNaoGravaDizOErroECampoVazioNaoFazNada) {
    TfrmBackup janela(*dados);
    janela.ComboBox1->SetItens({QStringLiteral("/pasta/que/nao/existe")});
    janela.ComboBox1->SetItemIndex(0);
    janela.Executar();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0], QStringLiteral("Falha | Erro a gerar backup\r\nO servidor do banco não gerou a cópia em "
                                          "/pasta/que/nao/existe. Confira se a pasta existe no computador servidor e se "
                                          "o Firebird pode gravar nela."));
    EXPECT_TRUE(janela.btExecutar->isEnabled());
    janela.Edit2->clear();
    janela.Executar();
    EXPECT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(janela.memo->toPlainText().isEmpty());
}
}
