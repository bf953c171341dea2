// The login window's failed-update face, wired as the start-up wires it: F9
// opens the database-state report in the viewer, F10 (only after a table
// reached the format limit) opens the compaction with that table's
// explanation, and Enter goes on.
#include "access/frmAcesso.h"
#include "app/mainwindow/frmPrincipal.h"
#include "core/data/Dados.h"
#include "schema/telas/FormCompactar.h"
#include "ui/kit/Botao.h"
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
