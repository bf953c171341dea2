// The update window driven by the updater's situation, and the release notes.
#include "schema/telas/FormAtualizacao.h"
#include "schema/telas/FrmCorrecoes.h"
#include "support/Ambiente.h"
#include "ui/Roteiro.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// These tests need only a temporary program folder and no database; the fixture mainly gives them
// their suite name.
class TelasAtualizacao : public TesteComPasta {};

TInstantaneoAtualizador Pronta() {
    TInstantaneoAtualizador i;
    i.VersaoLocal = TVersao::DoTexto("4.2.0.15");
    i.UrlManifesto = "https://u.example/versao.json";
    i.Manifesto.Lido = true;
    i.Manifesto.Versao = TVersao::DoTexto("4.3.0");
    i.Manifesto.Notas = "Nota fiscal mais rápida";
    i.Pronta = true;
    i.VersaoPronta = TVersao::DoTexto("4.3.0");
    i.Estado = TEstadoAtualizacao::eaPronta;
    return i;
}
}

TEST_F(TelasAtualizacao, SemEnderecoDizQueNaoEstaConfiguradoENaoProcura) {
    // The program folder is empty, so the updater finds no address there.
    TAtualizador at(Pasta());
    TFormAtualizacao janela(at);
    janela.AtualizarTela();
    EXPECT_TRUE(janela.LinhasDaSituacao().contains("Servidor=não configurado")) << janela.LinhasDaSituacao().join(" | ").toStdString();
    EXPECT_TRUE(janela.lblEstado->text().startsWith("Informe o endereço de atualização"));
    EXPECT_FALSE(janela.btnProcurar->isEnabled());
    EXPECT_FALSE(janela.btnInstalar->isEnabled());
    EXPECT_TRUE(janela.btnFechar->isEnabled());
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent delivers the key before returning, so a search started by F5 would already show as
    // busy on the next line.
    QApplication::sendEvent(&janela, &f5);
    EXPECT_FALSE(at.Ocupado()) << "F5 so age com o botao habilitado";
}

TEST_F(TelasAtualizacao, PacoteProntoPedeConfirmacaoERecusadaVoltaOsBotoes) {
    TAtualizador at(Pasta());
    TFormAtualizacao janela(at);
    // Replacing the reader lets the test choose the situation, and the replaced Encerrar counts
    // requests to quit instead of ending the test program.
    janela.Ler = [] { return Pronta(); };
    int encerrou = 0;
    janela.Encerrar = [&] { ++encerrou; };
    janela.AtualizarTela();
    EXPECT_TRUE(janela.btnInstalar->isEnabled());
    EXPECT_FALSE(janela.btnBaixar->isEnabled());
    EXPECT_EQ(janela.memNotas->toPlainText(), janela.memNotas->toPlainText().trimmed());
    Roteiro roteiro;
    // The answer is queued beforehand because Instalar asks and waits in the same call. Index 0 is
    // the first button in the list checked below.
    roteiro.Responde(0);   // "Agora não"
    janela.Instalar();
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_TRUE(roteiro.pedidos[0].titulo.startsWith("Instalar a versão "));
    EXPECT_EQ(roteiro.pedidos[0].botoes, QStringList({"Agora não", "Instalar e reiniciar"}));
    // Refusing must undo the installing state completely: the buttons work again and no quit was
    // requested.
    EXPECT_FALSE(janela.Instalando());
    EXPECT_TRUE(janela.btnInstalar->isEnabled());
    EXPECT_TRUE(janela.btnFechar->isEnabled());
    EXPECT_EQ(encerrou, 0);
}

TEST_F(TelasAtualizacao, NovidadesComChavesBarrasEAcentosComoEscritas) {
    // The notes mix braces, a backslash, a Windows line break and HTML tags, and the second has no
    // date; all must survive formatting.
    const QList<TNotaVersao> notas{{"4.3.0", "2026-12-01", "Corrigido {cupom} em C:\\loja\r\nAção rápida"}, {"4.2.9", "", "<b>sem negrito</b>"}};
    TfrmCorrecoes janela(notas, nullptr);
    // The title takes its version from the first note in the list.
    EXPECT_EQ(janela.windowTitle(), "Novidades da versão 4.3.0");
    EXPECT_EQ(janela.Cabecalho()->Titulo(), "Novidades desta atualização");
    const QString texto = janela.memNotas->toPlainText();
    EXPECT_TRUE(texto.contains("Corrigido {cupom} em C:\\loja")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Ação rápida"));
    // The stored date 2026-12-01 is shown day first.
    EXPECT_TRUE(texto.contains("01/12/2026"));
    // The plain text would lose the tags if the viewer had read them as markup, so finding them
    // proves they were escaped.
    EXPECT_TRUE(texto.contains("<b>sem negrito</b>"));

    // This constructor reads the history from the folder; with nothing recorded there, a
    // placeholder text appears instead of an empty box.
    TfrmCorrecoes historico(Pasta());
    EXPECT_EQ(historico.windowTitle(), "Histórico de atualizações");
    EXPECT_TRUE(historico.memNotas->toPlainText().startsWith("Nenhuma novidade registrada ainda"));
}
