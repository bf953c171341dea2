/*
 * Checks the dialog routines and the error hook without opening a window. A Roteiro stands in for
 * the user: it hands out queued answers in order and records each request, so a test can inspect
 * what would have been shown. The dialog texts and answers also go to the "Tela" log, which the
 * fixture reads back. The hook tests follow an exception from there on: it is logged under
 * "Sistema", classified as a rule refusal or a failure, and then shown through the same dialogs.
 */
#include "Roteiro.h"
#include "platform/db/ErroBanco.h"
#include "support/Ambiente.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Aplicacao.h"

#include <gtest/gtest.h>

class Dialogos : public TesteComPasta {
protected:
    // The part of the last "Tela" log line after the context ("[INFO ] ... | ").
    QString UltimaLinha() const {
        // Callers look for the level with contains and for the message with endsWith, as the start
        // of a line varies. With no log yet, an empty string comes back and those checks fail
        // instead of crashing.
        const QStringList l = LinhasDoLog("Tela");
        return l.isEmpty() ? QString() : l.last();
    }
};

// One routine with the request it must make, the scripted answer and the expected result. resposta
// is the index of the pressed button, or -1 for leaving without a choice; esperado is what the
// routine returns for it.
struct CasoRotina {
    const char* nome;
    std::function<int()> chamar;
    TTipoDialogo tipo;
    QStringList botoes;
    int padrao;
    int resposta;
    int esperado;
    const char* nivel;
    const char* fimDaLinha;
};

TEST_F(Dialogos, CadaRotinaPedeResponde_E_Loga) {
    // The return values differ on leaving: Avisar passes the -1 on, while Confirmar turns it into
    // false, so Esc can't confirm anything. Escolher maps an index with no button, such as 7 with
    // two buttons, to -1. With no buttons at all the log line ends at the message, without a note
    // on the answer.
    const QList<CasoRotina> casos = {
        {"Informar", [] { return Informar("Cadastro", "Gravado."); }, TTipoDialogo::tdInfo, {"Entendi"}, 0, 0, 0,
         "[INFO ]", "| Cadastro | Gravado."},
        {"Avisar", [] { return Avisar("Estoque", "Sem saldo."); }, TTipoDialogo::tdAviso, {"Entendi"}, 0, -1, -1,
         "[AVISO]", "| Estoque | Sem saldo."},
        {"MostrarErro", [] { return MostrarErro("Falha", "Sem rede."); }, TTipoDialogo::tdErro, {"Fechar"}, 0, 0, 0,
         "[ERRO ]", "| Falha | Sem rede."},
        {"InformarSucesso", [] { return InformarSucesso("NFC-e", "Autorizada."); }, TTipoDialogo::tdSucesso,
         {"Entendi"}, 0, 0, 0, "[INFO ]", "| NFC-e | Autorizada."},
        {"Confirmar sim", [] { return int(Confirmar("Excluir", "Excluir o item?")); }, TTipoDialogo::tdPergunta,
         {"Não", "Sim"}, 1, 1, 1, "[INFO ]", "| Excluir | Excluir o item? | respondeu: Sim"},
        {"Confirmar Esc", [] { return int(Confirmar("Excluir", "Excluir o item?")); }, TTipoDialogo::tdPergunta,
         {"Não", "Sim"}, 1, -1, 0, "[INFO ]", "| Excluir | Excluir o item? | saiu sem responder"},
        {"Escolher", [] { return Escolher("Imprimir", "Qual via?", {"A4", "Bobina", "PDF"}, {}, {}, 2); },
         TTipoDialogo::tdPergunta, {"A4", "Bobina", "PDF"}, 2, 1, 1, "[INFO ]", "| Imprimir | Qual via? | respondeu: Bobina"},
        {"Escolher fora", [] { return Escolher("Imprimir", "Qual via?", {"A4", "PDF"}); }, TTipoDialogo::tdPergunta,
         {"A4", "PDF"}, 0, 7, -1, "[INFO ]", "| Imprimir | Qual via? | saiu sem responder"},
        {"Escolher vazio", [] { return Escolher("Nada", "Sem botões.", {}); }, TTipoDialogo::tdPergunta, {}, 0, -1,
         -1, "[INFO ]", "| Nada | Sem botões."},
    };
    for (const CasoRotina& c : casos) {
        // A new script per case, so no answer or request is left over from the previous one. The
        // log does carry over, which is why only its last line is checked.
        Roteiro r;
        r.Responde(c.resposta);
        EXPECT_EQ(c.chamar(), c.esperado) << c.nome;
        // Stops the test here if no dialog was asked for; reading the first request would
        // otherwise go out of range.
        ASSERT_EQ(r.pedidos.size(), 1) << c.nome;
        const TPedidoDialogo& p = r.pedidos[0];
        EXPECT_EQ(p.tipo, c.tipo) << c.nome;
        EXPECT_EQ(p.botoes, c.botoes) << c.nome;
        EXPECT_EQ(p.padrao, c.padrao) << c.nome;
        const QString linha = UltimaLinha();
        EXPECT_TRUE(linha.contains(QString::fromUtf8(c.nivel))) << c.nome << ": " << linha.toStdString();
        EXPECT_TRUE(linha.endsWith(QString::fromUtf8(c.fimDaLinha))) << c.nome << ": " << linha.toStdString();
    }
}

TEST_F(Dialogos, ConfirmarComPerigoMantemOPadraoNoConfirmar) {
    Roteiro r;
    r.Responde(1);
    EXPECT_TRUE(Confirmar("Cancelar nota", "Cancelar a NF-e?", {}, "Não pode ser desfeito.", "Cancelar NF-e",
                          "Voltar", true));
    const TPedidoDialogo& p = r.pedidos[0];
    EXPECT_TRUE(p.perigo);
    // The cancel button comes first, so index 1 confirms. The danger flag marks the request but
    // does not move the default away from that index.
    EXPECT_EQ(p.botoes, QStringList({"Voltar", "Cancelar NF-e"}));
    EXPECT_EQ(p.padrao, 1);
    EXPECT_EQ(p.nota, "Não pode ser desfeito.");
}

// Typed text, pressed button and outcome. The decimals are given as digits and scale: Decimal(225,
// 2) is 2.25.
struct CasoValor {
    const char* digitado;
    int botao;
    bool aplicado;
    Decimal valor;
    const char* fimDaLinha;
};

TEST_F(Dialogos, PedirValor) {
    // Both point and comma serve as decimal separator, but a thousands separator makes the text
    // invalid. The value keeps all its digits while the log rounds to four places: 1,23456 is
    // returned whole and logged as 1,2346.
    const CasoValor casos[] = {
        {"1.5", 1, true, Decimal(15, 1), "| Peso | Quantos quilos? | digitou: 1,5 kg"},
        {" 2,25 ", 1, true, Decimal(225, 2), "| Peso | Quantos quilos? | digitou: 2,25 kg"},
        {"-3", 1, true, Decimal(-3, 0), "| Peso | Quantos quilos? | digitou: -3 kg"},
        {",5", 1, true, Decimal(5, 1), "| Peso | Quantos quilos? | digitou: 0,5 kg"},
        {"1,23456", 1, true, Decimal(123456, 5), "| Peso | Quantos quilos? | digitou: 1,2346 kg"},
        // Text that is not a number is refused, never taken as zero.
        {"abc", 1, false, Decimal(), "| Peso | Quantos quilos? | valor invalido: abc"},
        {"", 1, false, Decimal(), "| Peso | Quantos quilos? | valor invalido: "},
        {"1.234,5", 1, false, Decimal(), "| Peso | Quantos quilos? | valor invalido: 1.234,5"},
        {"7", 0, false, Decimal(), "| Peso | Quantos quilos? | saiu sem informar valor"},
        {"7", -1, false, Decimal(), "| Peso | Quantos quilos? | saiu sem informar valor"},
    };
    for (const CasoValor& c : casos) {
        Roteiro r;
        r.Responde(c.botao, QString::fromUtf8(c.digitado));
        // Starts at 99 to show that a refused or cancelled request resets the value to Decimal()
        // and does not leave the old one. The caller must therefore test the returned bool before
        // using it.
        Decimal v(99, 0);
        EXPECT_EQ(PedirValor("Peso", "", "Quantos quilos?", v, "kg"), c.aplicado) << c.digitado;
        EXPECT_EQ(v, c.valor) << c.digitado;
        const TPedidoDialogo& p = r.pedidos[0];
        EXPECT_EQ(p.forma, TPedidoDialogo::Forma::Valor);
        // Button 0 cancels and button 1 applies; the scripted answers rely on this order.
        EXPECT_EQ(p.botoes, QStringList({"Esc · Cancelar", "Enter · Aplicar"}));
        EXPECT_EQ(p.unidade, "kg");
        EXPECT_TRUE(UltimaLinha().endsWith(QString::fromUtf8(c.fimDaLinha))) << UltimaLinha().toStdString();
        EXPECT_TRUE(UltimaLinha().contains("[INFO ]"));
    }
}

TEST_F(Dialogos, PedirTexto) {
    {
        Roteiro r;
        r.Responde(1, "  Maria  ");
        QString t = "inicial";
        EXPECT_TRUE(PedirTexto("Cliente", "Guia", "Nome?", t, 40, "nota", false, {}, "Buscar"));
        // The blanks around the typed text are removed before it is returned.
        EXPECT_EQ(t, "Maria");
        const TPedidoDialogo& p = r.pedidos[0];
        EXPECT_EQ(p.textoInicial, "inicial");
        EXPECT_EQ(p.tamanhoMaximo, 40);
        EXPECT_EQ(p.botoes, QStringList({"Esc · Cancelar", "Enter · Buscar"}));
        EXPECT_TRUE(UltimaLinha().endsWith("| Cliente | resposta: Maria")) << UltimaLinha().toStdString();
    }
    {
        Roteiro r;
        // Text was typed but the dialog was left, so the variable must keep its earlier content.
        r.Responde(-1, "outro");
        QString t = "antes";
        EXPECT_FALSE(PedirTexto("Cliente", "", "Nome?", t, 0, "", true, {}, " "));
        EXPECT_EQ(t, "antes");
        EXPECT_TRUE(r.pedidos[0].soDigitos);
        // A blank caption falls back to "Confirmar"; the key name in front is added by the
        // routine.
        EXPECT_EQ(r.pedidos[0].botoes[1], "Enter · Confirmar");
        EXPECT_TRUE(UltimaLinha().endsWith("| Cliente | cancelado")) << UltimaLinha().toStdString();
    }
    {
        Roteiro r;
        r.Responde(1, QString(100, 'x'));
        QString t;
        EXPECT_TRUE(PedirTexto("Obs", "", "Texto?", t));
        // The log keeps only the first 80 of the 100 characters.
        EXPECT_TRUE(UltimaLinha().endsWith("| Obs | resposta: " + QString(80, 'x'))) << UltimaLinha().toStdString();
    }
}

TEST_F(Dialogos, PedirTextoSoConfirmaOQueOValidadorAceita) {
    // Accepts exactly eight characters. Libera decides whether the text may be confirmed; Nivel
    // and Texto are the message that goes with it.
    auto validar = [](const QString& t, TEstadoCampo& e) {
        e.Libera = t.size() == 8;
        e.Nivel = e.Libera ? TTipoDialogo::tdSucesso : TTipoDialogo::tdAviso;
        e.Texto = e.Libera ? "CEP completo" : "Digite os 8 dígitos";
    };
    Roteiro r;
    // One answer for each of the two calls below, used in this order.
    r.Responde(1, "123").Responde(1, "12345678");
    QString t = "1";
    // Button 1 was pressed, but "123" is refused by the validator, so the call counts as cancelled
    // and the variable stays at "1".
    EXPECT_FALSE(PedirTexto("CEP", "", "CEP?", t, 8, "", true, validar));
    EXPECT_EQ(t, "1");
    // The validator also runs on the text the field opens with, so the confirm button has the
    // right state before anything is typed.
    EXPECT_FALSE(r.estadosIniciais[0].Libera);   // the initial text is refused
    EXPECT_TRUE(UltimaLinha().endsWith("| CEP | cancelado"));
    EXPECT_TRUE(PedirTexto("CEP", "", "CEP?", t, 8, "", true, validar));
    EXPECT_EQ(t, "12345678");
}

TEST_F(Dialogos, LinhasDe) {
    // "\r\n" is one break, not two, so no empty line appears between "a" and "b"; a lone "\r" or
    // "\n" breaks as well.
    EXPECT_EQ(LinhasDe("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
}

// An exception class and message with the dialog title they must lead to.
struct CasoGancho {
    const char* classe;
    const char* texto;
    const char* titulo;
};

TEST(GanchoErro, EscolheEntreNaoPermitidoEFalha) {
    // The class is looked at before the text: database, memory and access errors stay "Falha" even
    // when the message reads like a business rule. For other classes the wording decides,
    // regardless of case, and "JA FOI" shows that it matches without the accent too.
    const CasoGancho casos[] = {
        {"Exception", "Não é possível excluir um cliente com vendas.", "Não permitido"},
        {"EDatabaseError", "Não é possível excluir um cliente com vendas.", "Falha"},
        {"Exception", "Informe a quantidade.", "Não permitido"},
        {"Exception", "JA FOI emitida.", "Não permitido"},
        {"Exception", "Existem parcelas em aberto.", "Não permitido"},
        {"Exception", "Existem", "Falha"},   // needs the trailing blank
        {"Exception", "Erro inesperado no cálculo.", "Falha"},
        {"FDException", "Informe o código.", "Falha"},
        {"EAccessViolation", "Selecione um item.", "Falha"},
        {"EOutOfMemory", "apenas", "Falha"},
        {"ESemFd", "apenas isto.", "Não permitido"},   // "fd" counts only at the start
        {"EConvertError", "'x' is not a valid integer value", "Falha"},
    };
    for (const CasoGancho& c : casos)
        EXPECT_EQ(TituloDoGancho(QString::fromUtf8(c.classe), QString::fromUtf8(c.texto)), QString::fromUtf8(c.titulo))
            << c.classe << " / " << c.texto;
    // A message of blanks only counts as empty and is replaced by a sentence that names the class,
    // so the user does not get an empty dialog.
    EXPECT_EQ(TextoDoGancho("EFoo", "   "), "Ocorreu uma falha sem descrição (EFoo).");
}

// Adds nothing to the base; it gives the hook tests a suite name of their own with the same log
// handling.
class Gancho : public Dialogos {};

TEST_F(Gancho, RecusaDeRegraViraAvisoNaoPermitido) {
    Roteiro r;
    TGanchoErro* g = InstalarGanchoErro();
    // Installing again returns the existing hook, so code may call this freely to get at it.
    EXPECT_EQ(InstalarGanchoErro(), g);   // the same hook object
    g->AoFalhar(nullptr, Excecao("Não é possível excluir: existe parcela paga."));
    ASSERT_EQ(r.pedidos.size(), 1);
    EXPECT_EQ(r.pedidos[0].tipo, TTipoDialogo::tdAviso);
    EXPECT_EQ(r.pedidos[0].titulo, "Não permitido");
    EXPECT_EQ(r.pedidos[0].mensagem, "Não é possível excluir: existe parcela paga.");
    const QStringList sistema = LinhasDoLog("Sistema");
    // One exception leaves traces in two logs at different levels: an error under "Sistema" with
    // class and message, and a warning under "Tela" for the dialog that was shown.
    ASSERT_EQ(sistema.size(), 1);
    EXPECT_TRUE(sistema[0].contains("[ERRO ]"));
    EXPECT_TRUE(sistema[0].endsWith("| excecao nao tratada | Exception: Não é possível excluir: existe parcela paga."));
    EXPECT_TRUE(UltimaLinha().contains("[AVISO]"));
    EXPECT_TRUE(UltimaLinha().endsWith("| Não permitido | Não é possível excluir: existe parcela paga."));
    // Handed to the exception trace with the context "gancho".
    const QStringList rastro = LinhasDoLog("Excecoes");
    ASSERT_EQ(rastro.size(), 1);
    EXPECT_TRUE(rastro[0].contains("gancho")) << rastro[0].toStdString();
}

TEST_F(Gancho, ErroDeBancoViraFalhaEMensagemVaziaGanhaTexto) {
    Roteiro r;
    // The message opens like a rule refusal, yet the database type makes it a failure.
    InstalarGanchoErro()->AoFalhar(nullptr, EBancoDeDados("Não é possível gravar.", {335544345}));
    InstalarGanchoErro()->AoFalhar(nullptr, std::runtime_error(""));
    ASSERT_EQ(r.pedidos.size(), 2);
    EXPECT_EQ(r.pedidos[0].tipo, TTipoDialogo::tdErro);
    EXPECT_EQ(r.pedidos[0].titulo, "Falha");
    EXPECT_EQ(r.pedidos[1].titulo, "Falha");
    EXPECT_EQ(r.pedidos[1].mensagem, "Ocorreu uma falha sem descrição (std::runtime_error).");
    EXPECT_TRUE(UltimaLinha().contains("[ERRO ]"));
}

TEST_F(Gancho, AbortNaoMostraNemLoga) {
    Roteiro r;
    // EAbort ends an operation silently: no dialog, and no line in either log.
    InstalarGanchoErro()->AoFalhar(nullptr, EAbort());
    EXPECT_TRUE(r.pedidos.isEmpty());
    EXPECT_TRUE(LinhasDoLog("Sistema").isEmpty());
    EXPECT_TRUE(LinhasDoLog("Tela").isEmpty());
}

TEST_F(Gancho, CodigoDeTelaSobOGanchoNaoDerrubaOPrograma) {
    Roteiro r;
    InstalarGanchoErro();
    // True means that the code ran to its end; an exception is passed to the hook and gives false
    // instead of travelling further up.
    EXPECT_TRUE(ExecutarSobGancho(nullptr, [] {}));
    EXPECT_FALSE(ExecutarSobGancho(nullptr, [] { throw Excecao("Selecione um cliente."); }));
    // Something that is not an exception object is caught too. It has no message or class to
    // report, so the text below names the generic "Exception".
    EXPECT_FALSE(ExecutarSobGancho(nullptr, [] { throw 42; }));
    // Two requests for three runs: the first one threw nothing and so showed nothing.
    ASSERT_EQ(r.pedidos.size(), 2);
    EXPECT_EQ(r.pedidos[0].titulo, "Não permitido");
    EXPECT_EQ(r.pedidos[1].titulo, "Falha");
    EXPECT_EQ(r.pedidos[1].mensagem, "Ocorreu uma falha sem descrição (Exception).");
}
