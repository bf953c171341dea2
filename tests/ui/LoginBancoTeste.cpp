// The login window's failed-update face, wired as the start-up wires it: F9
// opens the database-state report in the viewer, F10 (only after a table
// reached the format limit) opens the compaction with that table's
// explanation, and Enter goes on.
#include "access/frmAcesso.h"
#include "app/AbrirSistema.h"
#include "app/mainwindow/frmPrincipal.h"
#include "core/data/Dados.h"
#include "core/data/ComandosDaAbertura.h"
#include "platform/db/PlanoDoComando.h"
#include "schema/telas/FormCompactar.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "ui/Roteiro.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {
class LoginBanco : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        dados = std::make_unique<TDados>();
        dados->Conexao.Params = banco.Parametros();
        dados->Conexao.Conectar();
        InstalarJanelasDoBancoNoLogin();
        GanchosRelatorio().Exibir = [this](const QString& c, const QString&, const std::function<void()>&, const QString&,
                                           const QString&) { relatorio = c; };
    }
    void TearDown() override {
        GanchosRelatorio().Exibir = nullptr;
        JanelasDoBancoNoLogin() = {};
        dados.reset();
        TesteComPasta::TearDown();
    }
    TBancoMigrado banco;
    std::unique_ptr<TDados> dados;
    QString relatorio;
};

// Runs `acao` once on the compaction window when it shows.
void QuandoCompactar(std::function<void(TFormCompactar*)> acao) {
    auto* timer = new QTimer;
    auto voltas = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, voltas] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<TFormCompactar*>(w);
            if (!f || !f->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            acao(f);
            return;
        }
        if (++*voltas > 3000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "a compactacao nao abriu";
        }
    });
    timer->start(10);
}
}

TEST_F(LoginBanco, F9AbreOEstadoEF10ACompactacaoDaTabelaNoLimite) {
    TfrmAcesso janela(nullptr, false);
    janela.IniciarAtualizacao();
    janela.MigMensagem("ERRO", "unsuccessful metadata update\nTABLE PRODUTOS\ntoo many versions");
    EXPECT_EQ(janela.TabelaNoLimite(), "PRODUTOS");
    QString explicacao;
    QString atalhos;
    QTimer::singleShot(20, &janela, [&] {
        atalhos = janela.TextoDosAtalhos();
        QTest::keyClick(&janela, Qt::Key_F9);
        QuandoCompactar([&](TFormCompactar* f) {
            explicacao = f->memExplicacao->toPlainText();
            f->btnFechar->Click();
        });
        QTest::keyClick(&janela, Qt::Key_F10);
        QTest::keyClick(&janela, Qt::Key_Return);
    });
    janela.MigConcluir(1, 0);   // waits on the failed face until Enter
    EXPECT_EQ(atalhos, "Enter continuar   F10 compactar   F9 relatório");
    ASSERT_FALSE(relatorio.isEmpty()) << "F9 abriu o relatorio no visualizador";
    EXPECT_TRUE(LerTexto(relatorio).contains("Estado do Banco de Dados"));
    EXPECT_TRUE(explicacao.contains("A tabela PRODUTOS chegou ao limite")) << explicacao.toStdString();
    EXPECT_FALSE(TfrmAcesso::CompactadoNoLogin()) << "fechada sem compactar, o login segue";
}

TEST_F(LoginBanco, SemErroDeLimiteF10NaoAbreACompactacao) {
    int compactacoes = 0;
    JanelasDoBancoNoLogin().Compactar = [&](TConexao&, const QString&) { return ++compactacoes, false; };
    TfrmAcesso janela(nullptr, false);
    janela.IniciarAtualizacao();
    janela.MigMensagem("ERRO", "Table unknown\n-NAO_EXISTE");
    QTimer::singleShot(20, &janela, [&] {
        QTest::keyClick(&janela, Qt::Key_F10);
        QTest::keyClick(&janela, Qt::Key_Return);
    });
    janela.MigConcluir(1, 0);
    EXPECT_EQ(compactacoes, 0);
}

// The whole way from the start-up: a pending migration fails because its
// table reached Firebird's limit of format versions; on the login's failed
// face the operator presses F10 and compacts. The start-up then ends without
// the main window, and the next start applies the migration to the rebuilt
// database.
TEST_F(LoginBanco, CompactarNoLoginEncerraEAProximaAberturaAplicaAMigracao) {
    const QString id = QStringLiteral("20261401_03_cbr_titulos_reenviar");
    ExecutarScript(dados->Conexao, "ALTER TABLE CBR_TITULOS DROP REMESSA_REENVIAR;");
    // Each committed change of a table's structure is a format version: spend
    // the rest of them, each change in a transaction of its own.
    TConsulta formatos(dados->Conexao, "SELECT COUNT(*) FROM RDB$FORMATS F JOIN RDB$RELATIONS R ON R.RDB$RELATION_ID = "
                                       "F.RDB$RELATION_ID WHERE R.RDB$RELATION_NAME = 'CBR_TITULOS'");
    formatos.Abrir();
    const int faltam = 255 - formatos.Campo(0).ComoInteiro();
    formatos.Fechar();
    ExecutarScript(dados->Conexao,
                   QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "IN AUTONOMOUS TRANSACTION DO EXECUTE STATEMENT 'ALTER TABLE CBR_TITULOS ADD GASTA' || I || ' INTEGER'; "
                                  "IF (2 * I + 1 < %2) THEN IN AUTONOMOUS TRANSACTION DO "
                                  "EXECUTE STATEMENT 'ALTER TABLE CBR_TITULOS DROP GASTA' || I; I = I + 1; END END^\nSET TERM ; ^\n")
                       .arg((faltam + 1) / 2)
                       .arg(faltam));
    {
        TConsulta q(dados->Conexao, "DELETE FROM SCHEMA_MIGRACAO WHERE ID = :ID");
        q.Param("ID") = id;
        q.Executar();
    }
    Roteiro roteiro;
    roteiro.Responde(1);   // "Compactar agora"
    bool compactou = false;
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [&, espera] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* login = qobject_cast<TfrmAcesso*>(w);
            if (!login || !login->isVisible() || login->TabelaNoLimite().isEmpty()) continue;
            if (!login->TextoDosAtalhos().contains("F10")) continue;
            espera->stop();
            espera->deleteLater();
            QuandoCompactar([&](TFormCompactar* f) {
                compactou = f->btnCompactar->isEnabled();
                if (compactou) f->btnCompactar->Click();
                else f->btnFechar->Click();
            });
            QTest::keyClick(login, Qt::Key_F10);
            return;
        }
    });
    espera->start(20);

    EXPECT_EQ(AbrirSistema(*dados), 0);
    ASSERT_TRUE(compactou) << "a compactacao estava impedida";
    EXPECT_TRUE(TfrmAcesso::CompactadoNoLogin());
    EXPECT_TRUE(dados->vFechaPrograma);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmPrincipal*>(w), nullptr) << "a janela principal nao abre depois da compactacao";
    bool informou = false;
    for (const TPedidoDialogo& p : roteiro.pedidos) informou |= p.titulo == "Banco compactado";
    EXPECT_TRUE(informou);
    delete TfrmAcesso::TomarAntecipada();

    // The next start: the rebuilt database takes the migration.
    TDados outra;
    outra.Conexao.Params = banco.Parametros();
    outra.Conexao.Conectar();
    QString erro;
    EXPECT_TRUE(TfrmAcesso::AtualizarBanco(outra, erro)) << erro.toStdString();
    delete TfrmAcesso::TomarAntecipada();
    TConsulta q(outra.Conexao, "SELECT SITUACAO FROM SCHEMA_MIGRACAO WHERE ID = :ID");
    q.Param("ID") = id;
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "O");
    TConsulta coluna(outra.Conexao, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CBR_TITULOS' "
                                    "AND RDB$FIELD_NAME = 'REMESSA_REENVIAR'");
    coluna.Abrir();
    EXPECT_EQ(coluna.Campo(0).ComoInteiro(), 1);
}

// The start-up builds the login window before the database is attached: the
// update (when a migration is pending) and then the login take that window,
// never a second one, and the login's lists are what the database holds when
// the login takes it (a user added after the window was built included).
TEST_F(LoginBanco, AJanelaMontadaAntesDoBancoServeAAtualizacaoEOLogin) {
    for (const bool pendente : {false, true}) {
        SCOPED_TRACE(pendente ? "com uma migracao pendente" : "banco em dia");
        if (pendente) {
            ExecutarScript(dados->Conexao, "ALTER TABLE CBR_TITULOS DROP REMESSA_REENVIAR;");
            TConsulta q(dados->Conexao, "DELETE FROM SCHEMA_MIGRACAO WHERE ID = '20261401_03_cbr_titulos_reenviar'");
            q.Executar();
        }
        const auto janelas = [] {
            QList<TfrmAcesso*> r;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* j = qobject_cast<TfrmAcesso*>(w)) r << j;
            return r;
        };
        TfrmAcesso::MontarAntecipada();
        ASSERT_EQ(janelas().size(), 1);
        TfrmAcesso* montada = janelas().first();
        const QString login = pendente ? QStringLiteral("DEPOIS_DA_MONTAGEM_2") : QStringLiteral("DEPOIS_DA_MONTAGEM_1");
        TConsulta u(dados->Conexao, "insert into USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR) values (:C, :L, 'x', 'S', 'N')");
        u.Param("C") = pendente ? 902 : 901;
        u.Param("L") = login;
        u.Executar();
        const int telas = LinhasDoLog("Atualizacao").filter("em modo atualizacao").size();
        QString erro;
        ASSERT_TRUE(TfrmAcesso::AtualizarBanco(*dados, erro)) << erro.toStdString();
        EXPECT_EQ(LinhasDoLog("Atualizacao").filter("em modo atualizacao").size(), telas + (pendente ? 1 : 0));
        EXPECT_EQ(janelas().size(), 1) << "a atualizacao montou outra janela";
        TfrmAcesso* tomada = TfrmAcesso::TomarAntecipada();
        ASSERT_EQ(tomada, montada);
        tomada->PrepararParaLogin();
        EXPECT_TRUE(tomada->FCbUsuario->Itens().contains(login)) << tomada->FCbUsuario->Itens().join(',').toStdString();
        delete tomada;
        TfrmAcesso::DescartarAntecipada();
    }
}

// Every read the steps before the login declare for the early attachment
// prepares on a database of the current schema: a text left behind by a
// change of its table would only stop saving time, silently.
TEST_F(LoginBanco, AsLeiturasDaAberturaPreparamNoBancoEmDia) {
    const QStringList leituras = ComandosDaAbertura(TMomentoDaAbertura::AntesDoLogin);
    EXPECT_GE(leituras.size(), 7) << "leituras da abertura que nao entraram no programa";
    for (const QString& sql : leituras) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NO_THROW(PrepararSemRodar(dados->Conexao, sql));
    }
}
