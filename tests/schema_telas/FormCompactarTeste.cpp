// The compaction window over a real database: the situation read from the
// engine, the refusal while another terminal is connected and the run with
// its confirmation and outcome through the dialog routines.
#include "schema/Fixtures.h"
#include "schema/telas/FormCompactar.h"
#include "ui/Roteiro.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
// The diagnosis runs against a real temporary database while the compaction is simulated and
// counted, so the tests see whether and how often the window would start it.
class FormCompactar : public TesteComPasta {
protected:
    TFormCompactar::TRotinas Rotinas(bool resultado, const QString& erroDoBackup = {}) {
        TFormCompactar::TRotinas r;
        r.Diagnosticar = [this] { return DiagnosticarBanco(*con, "CAIXA01"); };
        // The result and error text are captured by value because the window calls this after
        // Rotinas has returned. The references are outputs: the path of the previous database and
        // the error message.
        r.Compactar = [this, resultado, erroDoBackup](const TPreVoo& pre, const TAndamento& andamento, QString& anterior,
                                                      QString& erro) {
            ++compactacoes;
            // Progress text goes through the window's own callback, just as a real run would
            // report it.
            andamento("Gerando a cópia de segurança em " + pre.Caminho + ".fbk");
            anterior = pre.Caminho + "_ANTES";
            erro = erroDoBackup;
            return resultado;
        };
        return r;
    }
    // Declaration order matters: con is opened from banco, so banco must come first. Destruction
    // runs in reverse and closes the connection before the database goes.
    TBancoTemporario banco;
    std::unique_ptr<TConexao> con = banco.Conectar();
    int compactacoes = 0;
};
}

TEST_F(FormCompactar, OutroTerminalImpedeEF5DepoisDeleSairLibera) {
    // An extra connection is all it takes to play the other terminal; the diagnosis counts it from
    // the engine.
    auto outra = banco.Conectar();
    TFormCompactar janela(Rotinas(true), {});
    janela.Rever();
    // An empty second argument selects the standard explanation; the next test passes its own
    // text, which replaces it.
    EXPECT_TRUE(janela.memExplicacao->toPlainText().startsWith("Compactar o banco é uma manutenção de rotina"));
    const QStringList linhas = janela.LinhasDaSituacao();
    EXPECT_TRUE(linhas.contains("Servidor=este computador")) << linhas.join(" | ").toStdString();
    EXPECT_TRUE(linhas.contains("Tempo estimado=cerca de 1 minuto(s)"));
    EXPECT_TRUE(linhas.filter("Outros terminais=1 conectado(s)").size() == 1) << linhas.join(" | ").toStdString();
    EXPECT_FALSE(janela.lblImpedimento->isHidden());
    EXPECT_TRUE(janela.lblImpedimento->text().startsWith("Ainda há 1 conexão(ões)"));
    EXPECT_FALSE(janela.btnCompactar->isEnabled());
    Roteiro roteiro;
    // Calling the method directly bypasses the disabled button, so the method must refuse by
    // itself, before asking anything.
    janela.CompactarAgora();
    EXPECT_EQ(compactacoes, 0);
    EXPECT_TRUE(roteiro.pedidos.isEmpty());

    // Resetting the pointer closes the other connection. The window notices only when it reads the
    // situation again, which F5 triggers.
    outra.reset();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&janela, &f5);
    EXPECT_TRUE(janela.LinhasDaSituacao().contains("Outros terminais=nenhum — o banco está livre"));
    EXPECT_TRUE(janela.lblImpedimento->isHidden());
    EXPECT_TRUE(janela.btnCompactar->isEnabled());
}

TEST_F(FormCompactar, ConfirmadaCompactaInformaEFechaRecusadaNaoFazNada) {
    TFormCompactar janela(Rotinas(true), "A tabela VENDAS_DETALHE chegou ao limite");
    janela.Rever();
    EXPECT_EQ(janela.memExplicacao->toPlainText(), "A tabela VENDAS_DETALHE chegou ao limite");
    Roteiro roteiro;
    // Answers refer to button positions: 0 refuses and the later 1 picks "Compactar agora".
    roteiro.Responde(0);   // "Agora não"
    janela.CompactarAgora();
    EXPECT_EQ(compactacoes, 0);
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Compactar o banco");
    EXPECT_EQ(roteiro.pedidos[0].botoes, QStringList({"Agora não", "Compactar agora"}));

    roteiro.Responde(1);
    janela.CompactarAgora();
    EXPECT_EQ(compactacoes, 1);
    // The list was not cleared, so the three entries are the refused confirmation, the accepted
    // one and the outcome at index 2.
    ASSERT_EQ(roteiro.pedidos.size(), 3);
    EXPECT_EQ(roteiro.pedidos[2].titulo, "Banco compactado");
    // The second detail line must be the path the compaction routine returned, so the user learns
    // where the previous database is. value() gives an empty text instead of crashing if the line
    // is missing.
    EXPECT_EQ(roteiro.pedidos[2].detalhes.value(1), janela.Pre().Caminho + "_ANTES");
    EXPECT_TRUE(janela.Concluido());
    // The window was never run modally, so the accepted result shows that it closed itself after
    // success.
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_FALSE(janela.btnCompactar->isEnabled()) << "uma vez concluida, nao compacta de novo";
    EXPECT_TRUE(janela.memLog->toPlainText().contains("Concluído."));
}

TEST_F(FormCompactar, FalhaMostraOErroEDeixaVerificarDeNovo) {
    TFormCompactar janela(Rotinas(false, "Falha ao gerar a cópia de segurança: disco cheio"), {});
    janela.Rever();
    Roteiro roteiro;
    roteiro.Responde(1);
    janela.CompactarAgora();
    // One confirmation and one failure dialog. The routine's error text is shown unchanged in the
    // dialog and with a "FALHOU: " prefix in the log.
    ASSERT_EQ(roteiro.pedidos.size(), 2);
    EXPECT_EQ(roteiro.pedidos[1].titulo, "Não foi possível compactar");
    EXPECT_EQ(roteiro.pedidos[1].mensagem, "Falha ao gerar a cópia de segurança: disco cheio");
    EXPECT_TRUE(janela.memLog->toPlainText().contains("FALHOU: Falha ao gerar a cópia de segurança: disco cheio"));
    EXPECT_FALSE(janela.Concluido());
    // A failure does not lock the window: the user can check again or leave, unlike after success,
    // where compacting stays disabled.
    EXPECT_TRUE(janela.btnVerificar->isEnabled());
    EXPECT_TRUE(janela.btnFechar->isEnabled());
}
