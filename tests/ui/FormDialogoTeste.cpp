#include "Roteiro.h"
#include "support/Ambiente.h"
#include "ui/kit/Aplicacao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FormDialogo.h"
#include "ui/kit/Veu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
TPedidoDialogo Padrao(QStringList botoes, int padrao = 0, TTipoDialogo tipo = TTipoDialogo::tdPergunta) {
    TPedidoDialogo p;
    p.tipo = tipo;
    p.titulo = "Título";
    p.mensagem = "Mensagem curta.";
    p.botoes = botoes;
    p.padrao = padrao;
    return p;
}

std::unique_ptr<TFormDialogo> Aberta(const TPedidoDialogo& p) {
    auto d = std::make_unique<TFormDialogo>(p);
    d->show();
    d->activateWindow();
    QApplication::processEvents();
    return d;
}

QWidget* Foco(TFormDialogo& d) { return d.focusWidget(); }

void Tecla(TFormDialogo& d, Qt::Key k) {
    QTest::keyClick(Foco(d) ? Foco(d) : static_cast<QWidget*>(&d), k);
}
}

TEST(FormDialogo, EnterEscEEspacoRespondem) {
    {
        auto d = Aberta(Padrao({"Não", "Sim"}, 1));
        EXPECT_EQ(Foco(*d), d->Botoes()[1]);
        Tecla(*d, Qt::Key_Return);
        EXPECT_EQ(d->Resultado(), 1);
        EXPECT_FALSE(d->isVisible());
    }
    {
        auto d = Aberta(Padrao({"Não", "Sim"}, 1));
        Tecla(*d, Qt::Key_Escape);
        EXPECT_EQ(d->Resultado(), -1);
        EXPECT_FALSE(d->isVisible());
    }
    {
        auto d = Aberta(Padrao({"A", "B", "C"}, 0));
        Tecla(*d, Qt::Key_Right);
        Tecla(*d, Qt::Key_Space);
        EXPECT_EQ(d->Resultado(), 1);
    }
}

TEST(FormDialogo, SetasAndamEntreBotoesDandoAVolta) {
    auto d = Aberta(Padrao({"A", "B", "C"}, 1));
    const auto& b = d->Botoes();
    Tecla(*d, Qt::Key_Right);
    EXPECT_EQ(Foco(*d), b[2]);
    Tecla(*d, Qt::Key_Right);
    EXPECT_EQ(Foco(*d), b[0]);
    Tecla(*d, Qt::Key_Left);
    EXPECT_EQ(Foco(*d), b[2]);
    Tecla(*d, Qt::Key_Left);
    Tecla(*d, Qt::Key_Return);
    EXPECT_EQ(d->Resultado(), 1);
}

TEST(FormDialogo, PadraoForaDaListaDeixaOEnterSemEfeito) {
    auto d = Aberta(Padrao({"A", "B"}, 5));
    EXPECT_EQ(d->TagPadrao(), -1);
    Tecla(*d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    d->Botoes()[0]->setFocus();
    Tecla(*d, Qt::Key_Return);
    EXPECT_EQ(d->Resultado(), 0);
}

TEST(FormDialogo, SemBotoesSoEscFecha) {
    auto d = Aberta(Padrao({}, 0));
    EXPECT_TRUE(d->Botoes().isEmpty());
    Tecla(*d, Qt::Key_Return);
    Tecla(*d, Qt::Key_Space);
    EXPECT_TRUE(d->isVisible());
    Tecla(*d, Qt::Key_Escape);
    EXPECT_EQ(d->Resultado(), -1);
}

TEST(FormDialogo, IconeDeFecharResponde) {
    auto d = Aberta(Padrao({"A", "B"}, 1));
    auto* fechar = d->findChild<TBotaoIcone*>("fechar");
    ASSERT_NE(fechar, nullptr);
    EXPECT_EQ(fechar->geometry(), QRect(620 - 54, 23, 30, 30));
    QTest::mouseClick(fechar, Qt::LeftButton);
    EXPECT_EQ(d->Resultado(), -1);
    EXPECT_FALSE(d->isVisible());
}

TEST(FormDialogo, BotoesDaDireitaParaAEsquerdaComEstiloDoTipo) {
    TPedidoDialogo p = Padrao({"Voltar", "Excluir"}, 1);
    p.perigo = true;
    TFormDialogo d(p);
    const auto& b = d.Botoes();
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[1]->x() + b[1]->width() - 4, 620 - 24);
    EXPECT_EQ(b[1]->x() - 10 + 4 - 4, b[0]->x() + b[0]->width() - 8 + 4 - 4);
    EXPECT_EQ(b[0]->width(), 118 + 8);   // short captions take the minimum slot
    EXPECT_EQ(b[1]->y(), d.height() - 59);
    EXPECT_EQ(b[1]->Estilo(), ebPerigo);
    EXPECT_EQ(b[0]->Estilo(), ebSecundario);
    TFormDialogo s(Padrao({"Entendi"}, 0, TTipoDialogo::tdSucesso));
    EXPECT_EQ(s.Botoes()[0]->Estilo(), ebSucesso);
    EXPECT_EQ(AparenciaDoTipo(TTipoDialogo::tdAviso).principal, 0xB98900u);
    EXPECT_EQ(AparenciaDoTipo(TTipoDialogo::tdErro).alternativa, "X");
}

TEST(FormDialogo, MedidasDaMensagemEDosDetalhes) {
    TPedidoDialogo p = Padrao({"Fechar"});
    for (int i = 0; i < 40; ++i) p.detalhes << QStringLiteral("linha %1").arg(i);
    {
        TFormDialogo d(p);
        EXPECT_EQ(d.width(), 620);
        EXPECT_EQ(d.AltDetalhe(), 360);
        EXPECT_EQ(d.CaixaDeDetalhes()->height(), 350);
    }
    p.detalhes = {"curta"};
    {
        TFormDialogo d(p);
        EXPECT_EQ(d.AltDetalhe(), 90);
    }
    p.detalhes = {QString(200, 'w')};
    {
        TFormDialogo d(p);
        EXPECT_EQ(d.width(), 940);
        auto* caixa = qobject_cast<QPlainTextEdit*>(d.CaixaDeDetalhes());
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    p.detalhes.clear();
    p.mensagem = QStringList(60, "Uma linha de uma mensagem muito comprida.").join('\n');
    {
        TFormDialogo d(p);
        auto* caixa = qobject_cast<QPlainTextEdit*>(d.CaixaDaMensagem());
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->height(), 300);
        EXPECT_LT(d.height(), 92 + 300 + 14 + 64 + 1);
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(caixa->verticalScrollBar()->value(), 0);   // starts at its first line
        EXPECT_GT(caixa->verticalScrollBar()->maximum(), 0);
    }
    EXPECT_EQ(MedidasDialogo::Largura(true, 10), 620);
    EXPECT_EQ(MedidasDialogo::Largura(true, 700), 776);
    EXPECT_EQ(MedidasDialogo::AlturaDosDetalhes(15, 10, true), 17 * 10 + 10 + 18);
    EXPECT_EQ(MedidasDialogo::AlturaDosDetalhes(15, 3, true), 90);
    EXPECT_EQ(MedidasDialogo::Legenda("C:\\Programas\\quintavera.exe"), "quintavera");
    EXPECT_EQ(MedidasDialogo::Legenda("Sistema DEZ Arerav"), "Sistema DEZ Arerav");
}

TEST(FormDialogo, TextoComValidadorSoConfirmaQuandoAceito) {
    TPedidoDialogo p = Padrao({"Esc · Cancelar", "Enter · Confirmar"}, 1);
    p.forma = TPedidoDialogo::Forma::Texto;
    p.textoInicial = "12";
    p.validar = [](const QString& t, TEstadoCampo& e) {
        e.Libera = t.size() == 4;
        e.Nivel = e.Libera ? TTipoDialogo::tdInfo : TTipoDialogo::tdErro;
        e.Texto = e.Libera ? "Ok" : "Faltam dígitos";
    };
    auto d = Aberta(p);
    EXPECT_EQ(Foco(*d), d->Campo());
    EXPECT_FALSE(d->BotaoOk()->isEnabled());
    EXPECT_EQ(d->Estado()->text(), "Faltam dígitos");
    Tecla(*d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d->Campo(), Qt::Key_End);
    QTest::keyClicks(d->Campo(), "34");
    EXPECT_TRUE(d->BotaoOk()->isEnabled());
    EXPECT_EQ(d->Estado()->text(), "Ok");
    Tecla(*d, Qt::Key_Return);
    EXPECT_EQ(d->Resultado(), 1);
    EXPECT_EQ(d->TextoDoCampo(), "1234");
}

TEST(FormDialogo, TextoSoDigitosELimite) {
    TPedidoDialogo p = Padrao({"Esc · Cancelar", "Enter · Confirmar"}, 1);
    p.forma = TPedidoDialogo::Forma::Texto;
    p.soDigitos = true;
    p.tamanhoMaximo = 5;
    auto d = Aberta(p);
    QTest::keyClicks(d->Campo(), "1a2b345678");
    EXPECT_EQ(d->TextoDoCampo(), "12345");
    Tecla(*d, Qt::Key_Return);   // without a validator Enter confirms
    EXPECT_EQ(d->Resultado(), 1);
}

TEST(FormDialogo, ValorRecusaLetrasEContinuaAberto) {
    TPedidoDialogo p = Padrao({"Esc · Cancelar", "Enter · Aplicar"}, 1);
    p.forma = TPedidoDialogo::Forma::Valor;
    p.unidade = "kg";
    auto d = Aberta(p);
    EXPECT_EQ(Foco(*d), d->Campo());
    QTest::keyClicks(d->Campo(), "abc");
    Tecla(*d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Estado()->text().startsWith("Valor inválido"));
    QTest::mouseClick(d->BotaoOk(), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    d->Campo()->clear();
    EXPECT_TRUE(d->Estado()->text().isEmpty());
    QTest::keyClicks(d->Campo(), "1.5");
    Tecla(*d, Qt::Key_Return);
    EXPECT_EQ(d->Resultado(), 1);
    EXPECT_EQ(d->TextoDoCampo(), "1.5");
}

// A value field takes ASCII digits with a decimal comma (or point) and
// nothing else: no other script's digits, no exponent, no grouping.
TEST(FormDialogo, ValorSoNasFormasBrasileirasDeDigitosAscii) {
    struct Caso { const char* texto; bool aceito; };
    const Caso casos[] = {{"１", false}, {"١٢", false}, {"1e3", false}, {"1.234,56", false},
                          {"-0", true},   {"", false},   {"abc", false}, {"12,5", true}};
    for (const Caso& c : casos) {
        TPedidoDialogo p = Padrao({"Esc · Cancelar", "Enter · Aplicar"}, 1);
        p.forma = TPedidoDialogo::Forma::Valor;
        auto d = Aberta(p);
        d->Campo()->setText(QString::fromUtf8(c.texto));
        Tecla(*d, Qt::Key_Return);
        EXPECT_EQ(d->isVisible(), !c.aceito) << c.texto;
        EXPECT_EQ(d->Estado()->text().startsWith("Valor inválido"), !c.aceito) << c.texto;
    }
}

class JanelaDeDialogo : public TesteComPasta {};

TEST_F(JanelaDeDialogo, RotinasPelaJanelaComVeuSobreOFormPrincipal) {
    QWidget principal;
    principal.resize(900, 600);
    principal.show();
    principal.activateWindow();
    QApplication::processEvents();
    DefinirFormPrincipal(&principal);
    InstalarJanelaDeDialogo();

    bool veuDuranteODialogo = false;
    QTimer::singleShot(0, [&] {
        veuDuranteODialogo = FormTemVeu(&principal);
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(Confirmar("Sair", "Fechar o sistema?"));
    EXPECT_TRUE(veuDuranteODialogo);
    EXPECT_FALSE(FormTemVeu(&principal));
    EXPECT_TRUE(LinhasDoLog("Tela").last().endsWith("| Sair | Fechar o sistema? | saiu sem responder"));

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFormDialogo*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->Campo(), "2,5");
        QTest::keyClick(d->Campo(), Qt::Key_Return);
    });
    Decimal v;
    EXPECT_TRUE(PedirValor("Quantidade", "Produto X", "Quantas unidades?", v, "un"));
    EXPECT_EQ(v, Decimal(25, 1));

    DefinirApresentadorDialogo({});
    DefinirFormPrincipal(nullptr);
}

// A message box carries the program's title, not the executable's name; an
// installation that names the system sees its own name.
TEST(FormDialogo, TituloDoProgramaOuODaInstalacao) {
    const TPedidoDialogo p = Padrao({"Enter · OK"}, 0);
    qApp->setProperty("tituloDoSistema", QVariant());
    {
        TFormDialogo d(p);
        EXPECT_EQ(d.windowTitle(), "Quintavera");
    }
    qApp->setProperty("tituloDoSistema", "LOJA DO BAIRRO");
    {
        TFormDialogo d(p);
        EXPECT_EQ(d.windowTitle(), "LOJA DO BAIRRO");
    }
    qApp->setProperty("tituloDoSistema", QVariant());
}

// The toolkit's standard windows speak Portuguese: the file chooser of the
// IBPT import showed "Look in", "File name" and "Cancel".
TEST(FormDialogo, JanelasDoToolkitEmPortugues) {
    ASSERT_TRUE(InstalarTraducaoDoToolkit(*qApp));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

