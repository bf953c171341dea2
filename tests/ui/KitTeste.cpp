#include "support/Ambiente.h"
#include "ui/kit/AbasFechaveis.h"
#include "ui/kit/Dica.h"
#include "ui/kit/Espera.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Splash.h"
#include "ui/kit/Tema.h"
#include "ui/kit/Veu.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A shown, active top-level form.
struct Form : QWidget {
    Form() {
        resize(600, 400);
        show();
        activateWindow();
        QApplication::processEvents();
    }
};
}

TEST(Veu, UmVeuPorFormERecorte) {
    Form f;
    TVeu* v1 = EscurecerForm(&f);
    ASSERT_NE(v1, nullptr);
    EXPECT_TRUE(FormTemVeu(&f));
    EXPECT_EQ(v1->geometry(), f.rect());
    EXPECT_EQ(EscurecerForm(&f), nullptr);   // never veiled twice
    f.resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(v1->geometry(), f.rect());   // follows the form
    const QRect fora(f.mapToGlobal(QPoint(10, 10)), QSize(50, 40));
    AjustarVeu(v1, fora);
    EXPECT_FALSE(v1->mask().contains(QPoint(20, 20)));
    EXPECT_TRUE(v1->mask().contains(QPoint(100, 100)));
    ClarearFundo(v1);
    EXPECT_EQ(v1, nullptr);
    EXPECT_FALSE(FormTemVeu(&f));
    VeuLigado = false;
    EXPECT_EQ(EscurecerForm(&f), nullptr);
    VeuLigado = true;
    QWidget oculto;
    EXPECT_EQ(EscurecerForm(&oculto), nullptr);
}

TEST(Espera, RegrasDaJanelaDeStatus) {
    EXPECT_EQ(Espera::MensagemLimpa("  Gravando..."), "Gravando");
    EXPECT_EQ(Espera::MensagemLimpa("   "), "Aguarde");
    EXPECT_EQ(Espera::LarguraDoStatus(10), 372);
    EXPECT_EQ(Espera::LarguraDoStatus(400), 508);
    EXPECT_EQ(Espera::LarguraDoStatus(900), 640);
    EXPECT_EQ(Espera::AlfaDoPonto(3, 3), 255);
    EXPECT_EQ(Espera::AlfaDoPonto(2, 3), 50);   // the one just before is the faintest
    EXPECT_EQ(Espera::AlfaDoPonto(4, 3), 226);
    EXPECT_EQ(Espera::CentroDoPonto(0, 54), QPoint(41, 39));
    EXPECT_EQ(Espera::CentroDoPonto(2, 54), QPoint(56, 54));
    EXPECT_EQ(Espera::LarguraPreenchida(5, 10, 274), 137);
    EXPECT_EQ(Espera::LarguraPreenchida(5, 0, 274), 0);
}

TEST(Espera, StatusComProgressoEVeu) {
    Form f;
    TfrmStatus s;
    s.ShowStatus("Importando notas...", 10, false);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(FormTemVeu(&f));
    EXPECT_EQ(s.Mensagem(), "Importando notas");
    EXPECT_TRUE(s.ProgressoDeterminado());
    s.UpdateProgress(5);
    const int fase = s.Fase();
    s.Avancar();
    EXPECT_EQ(s.Fase(), (fase + 1) % 8);
    EXPECT_EQ(s.Rotulo()->x(), 80);
    EXPECT_EQ(s.Rotulo()->width(), s.width() - 98);
    s.UpdateMessage(QString(200, 'W'));
    EXPECT_EQ(s.width(), 640);
    // Half the track filled in blue.
    const QImage img = s.grab().toImage();
    const int cy = s.height() / 2 + 17;
    const int inicio = 80, fim = s.width() - 18;
    EXPECT_EQ(img.pixelColor(inicio + (fim - inicio) / 4, cy), QColor(0x0D, 0x6E, 0xFD));
    EXPECT_EQ(img.pixelColor(inicio + 3 * (fim - inicio) / 4, cy), QColor(0xDE, 0xE5, 0xE6));
    s.CloseStatus();
    EXPECT_FALSE(FormTemVeu(&f));
}

// A window that asks (modal) opening over the status puts it aside until it closes.
TEST(Espera, StatusSaiDaFrenteDaJanelaQuePergunta) {
    Form f;
    f.show();
    TfrmStatus s;
    s.ShowStatus("Gravando o financeiro da venda", 0, false);
    QWidget solta;   // not modal: the status stays
    solta.show();
    EXPECT_TRUE(s.isVisible());
    QDialog pergunta;
    pergunta.setModal(true);
    pergunta.show();
    EXPECT_FALSE(s.isVisible());
    pergunta.hide();
    EXPECT_TRUE(s.isVisible());
    s.CloseStatus();
    pergunta.show();
    pergunta.hide();
    EXPECT_FALSE(s.isVisible()) << "fechada, nao volta";
}

TEST(Espera, AguardeUnico) {
    Form f;
    MostrarAguarde("Carregando", "produtos");
    TFrmLoading* a = AguardeAtual();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(FormTemVeu(&f));
    MostrarAguarde("Carregando", "clientes");
    EXPECT_EQ(AguardeAtual(), a);
    EXPECT_EQ(a->Detalhe(), "clientes");
    AtualizarAguarde("Quase", "");
    EXPECT_EQ(a->Titulo(), "Quase");
    FecharAguarde();
    EXPECT_EQ(AguardeAtual(), nullptr);
    EXPECT_FALSE(FormTemVeu(&f));
    AtualizarAguarde("nada", "");   // without an overlay nothing happens
    EXPECT_EQ(AguardeAtual(), nullptr);
}

TEST(FocoSublinhado, RegrasPorClasse) {
    EXPECT_TRUE(SublinhadoAparece("QLineEdit", true, "TPainelBS"));
    EXPECT_TRUE(SublinhadoAparece("QComboBox", true, "QWidget"));
    EXPECT_TRUE(SublinhadoAparece("QPlainTextEdit", true, "QWidget"));
    EXPECT_FALSE(SublinhadoAparece("QLineEdit", true, "TCaixaCampo"));
    EXPECT_FALSE(SublinhadoAparece("QLineEdit", true, "TCampoData"));
    EXPECT_FALSE(SublinhadoAparece("TCampoLista", true, "QWidget"));
    EXPECT_FALSE(SublinhadoAparece("QLineEdit", true, "TLinhaFormaPagto"));
    EXPECT_FALSE(SublinhadoAparece("QLineEdit", true, "TCampoValorBS"));
    EXPECT_FALSE(SublinhadoAparece("TBotaoBS", true, "TPainelBS"));
    EXPECT_FALSE(SublinhadoAparece("QLineEdit", false, ""));
}

TEST(FocoSublinhado, SegueOCampoFocado) {
    Form f;
    auto* painel = new TPainelBS(&f);
    painel->setGeometry(20, 30, 400, 200);
    auto* edit = new QLineEdit(painel);
    edit->setGeometry(10, 20, 150, 24);
    auto* botao = new TBotaoBS(painel);
    botao->move(10, 80);
    painel->show();
    TFocoSublinhado* s = InstalarFocoSublinhado(&f);
    EXPECT_EQ(s->objectName(), "focoSublinhado");
    edit->setFocus();
    QApplication::processEvents();
    s->FocoMudou(edit);
    EXPECT_TRUE(s->isVisibleTo(&f));
    EXPECT_EQ(s->geometry(), QRect(30, 30 + 20 + 24, 150, 2));
    s->FocoMudou(botao);
    EXPECT_FALSE(s->isVisibleTo(&f));
}

TEST(NomearControles, UmContadorParaTodosOsTipos) {
    QWidget form;
    auto* painel = new TPainelBS(&form);
    new TBotaoBS(&form);
    new QLineEdit(&form);
    NomearControles(&form);
    EXPECT_EQ(painel->objectName(), "painel1");
    EXPECT_NE(form.findChild<TBotaoBS*>("botao2"), nullptr);
    EXPECT_NE(form.findChild<QLineEdit*>("lineEdit3"), nullptr);

    QWidget outro;
    auto* ocupado = new QWidget(&outro);
    ocupado->setObjectName("botao2");
    auto* p2 = new TPainelBS(&outro);
    auto* b2 = new TBotaoBS(&outro);
    NomearControles(&outro);
    EXPECT_EQ(p2->objectName(), "painel1");
    EXPECT_EQ(b2->objectName(), "botao3");   // a taken name is skipped
}

TEST(Dica, MedidasELugarNoMonitor) {
    EXPECT_EQ(TDicaBS::Medir("").width(), 56);   // never narrower
    const QSize longa = TDicaBS::Medir(QString(300, 'x').replace(QRegularExpression("(.{10})"), "\\1 "));
    EXPECT_LE(longa.width(), 340 + 26 + 12);
    const QRect monitor(0, 0, 1920, 1080);
    EXPECT_EQ(TDicaBS::AjustarAoMonitor(QRect(1900, 10, 100, 50), monitor), QRect(1820, 10, 100, 50));
    EXPECT_EQ(TDicaBS::AjustarAoMonitor(QRect(-30, 1070, 100, 50), monitor), QRect(0, 1030, 100, 50));
    EXPECT_EQ(TDicaBS::AjustarAoMonitor(QRect(0, 0, 3000, 2000), monitor), monitor);
    // Above the monitor but reaching into it: left where asked.
    EXPECT_EQ(TDicaBS::AjustarAoMonitor(QRect(100, -20, 100, 50), monitor), QRect(100, -20, 100, 50));
    EXPECT_EQ(TDicaBS::AjustarAoMonitor(QRect(100, -80, 100, 50), monitor), QRect(100, 0, 100, 50));
    QWidget w;
    w.setGeometry(200, 300, 100, 40);
    const QRect r = TDicaBS::Lugar(&w, "Excluir");
    EXPECT_EQ(r.bottom() + 1, w.mapToGlobal(QPoint(0, 4)).y());
    EXPECT_EQ(r.center().x(), w.mapToGlobal(QPoint(49, 0)).x());
}

TEST(Painel, CartaoECaminhoRapido) {
    TPainelBS p;
    p.SetCartao(true);
    EXPECT_EQ(p.Raio(), 10);
    EXPECT_EQ(p.CorBorda(), Neutro::Linha);
    EXPECT_EQ(p.CorAtras(), Neutro::Pagina);
    p.SetCartao(false);
    EXPECT_EQ(p.Raio(), 0);
    EXPECT_EQ(p.CorBorda(), clNenhuma);
    EXPECT_TRUE(TPainelBS::UsaCaminhoRapido(10, Neutro::Linha, Neutro::Pagina, 26, 26));
    EXPECT_FALSE(TPainelBS::UsaCaminhoRapido(10, Neutro::Linha, Neutro::Pagina, 25, 200));
    EXPECT_FALSE(TPainelBS::UsaCaminhoRapido(10, clNenhuma, Neutro::Pagina, 200, 200));
    // Both paths paint the same card.
    TPainelBS largo, estreito;
    largo.ComoCartao(Neutro::Pagina);
    largo.resize(200, 100);
    const QImage a = largo.grab().toImage();
    EXPECT_EQ(a.pixelColor(0, 0), QColor(0xF4, 0xF6, 0xF9));
    EXPECT_EQ(a.pixelColor(100, 0), QColor(0xDE, 0xE5, 0xE6));
    EXPECT_EQ(a.pixelColor(100, 50), Qt::white);
}

TEST(Cabecalho, AlturaSegueOSubtitulo) {
    Form form;
    TCabecalhoBS* c = CriarCabecalho(&form, "Produtos", "Cadastro de produtos");
    EXPECT_EQ(c->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(c->width(), 600);
    const int umaLinha = c->height();
    EXPECT_EQ(umaLinha, 50 + c->RotuloSubtitulo()->height());
    c->SetSubtitulo(QStringList(12, "texto longo").join(' '));
    EXPECT_GT(c->height(), umaLinha);
    form.resize(1800, 400);
    QApplication::processEvents();
    EXPECT_EQ(c->width(), 1800);
    EXPECT_EQ(c->height(), umaLinha) << c->RotuloSubtitulo()->width() << " " << c->RotuloSubtitulo()->font().pixelSize();
}

namespace {
struct Abas {
    Form f;
    TTabCloseButton* pc;
    QList<QWidget*> paginas;
    QList<QWidget*> fechadas;
    Abas(int n) {
        pc = new TTabCloseButton(&f);
        pc->setGeometry(0, 0, 600, 300);
        for (int i = 0; i < n; ++i) {
            auto* w = new QWidget;
            paginas << w;
            pc->addTab(w, QStringLiteral("Tela %1").arg(i));
        }
        QObject::connect(pc, &TTabCloseButton::OnCloseClick, [this](QWidget* p) { fechadas << p; });
        pc->show();
        pc->Barra()->repaint();
        QApplication::processEvents();
    }
    QTabBar* barra() { return pc->Barra(); }
    QPoint X(int i) { return pc->Barra()->RetanguloDoFecharDa(i).center(); }
    QPoint Meio(int i) { return pc->Barra()->tabRect(i).center() - QPoint(20, 0); }
};
}

TEST(AbasFechaveis, RegrasPuras) {
    EXPECT_EQ(PaginaDaAbaVisivel({true, false, true, true}, 2), 3);
    EXPECT_EQ(PaginaDaAbaVisivel({true, false, true}, 2), -1);
    EXPECT_EQ(PaginaDaAbaVisivel({true}, -1), -1);
    EXPECT_EQ(RetanguloDoFechar(QRect(0, 0, 100, 28)), QRect(74, 6, 16, 16));
    EXPECT_EQ(CaixaDoTituloDaAba(QRect(0, 0, 100, 28), true).right(), 70);
    EXPECT_EQ(CaixaDoTituloDaAba(QRect(0, 0, 100, 28), false).right(), 89);
}

TEST(AbasFechaveis, FecharComCliqueNoXEMeioClique) {
    Abas a(3);
    a.pc->setCurrentIndex(0);
    a.barra()->repaint();
    // Press on the close button, leave it, release elsewhere: nothing closes.
    QTest::mousePress(a.barra(), Qt::LeftButton, {}, a.X(0));
    QTest::mouseMove(a.barra(), a.Meio(1));
    QTest::mouseRelease(a.barra(), Qt::LeftButton, {}, a.Meio(1));
    EXPECT_TRUE(a.fechadas.isEmpty());
    a.pc->setCurrentIndex(0);
    a.barra()->repaint();
    QTest::mouseClick(a.barra(), Qt::LeftButton, {}, a.X(0));
    ASSERT_EQ(a.fechadas.size(), 1);
    EXPECT_EQ(a.fechadas[0], a.paginas[0]);
    // A middle click on an inactive tab activates and closes it.
    QTest::mouseClick(a.barra(), Qt::MiddleButton, {}, a.Meio(2));
    EXPECT_EQ(a.pc->currentIndex(), 2);
    ASSERT_EQ(a.fechadas.size(), 2);
    EXPECT_EQ(a.fechadas[1], a.paginas[2]);
    // A right press activates and closes nothing.
    QTest::mouseClick(a.barra(), Qt::RightButton, {}, a.Meio(1));
    EXPECT_EQ(a.pc->currentIndex(), 1);
    EXPECT_EQ(a.fechadas.size(), 2);
}

TEST(AbasFechaveis, AbaFixaSemXEQuenteComAbasOcultas) {
    Abas a(4);
    a.paginas[0]->setProperty("Tag", TagAbaFixa);
    a.barra()->setTabVisible(1, false);
    a.barra()->repaint();
    EXPECT_TRUE(a.pc->Barra()->RetanguloDoFecharDa(0).isEmpty());
    EXPECT_FALSE(a.pc->Barra()->RetanguloDoFecharDa(2).isEmpty());
    EXPECT_TRUE(a.pc->Barra()->RetanguloDoFecharDa(1).isEmpty());
    QTest::mouseMove(a.barra(), a.Meio(2));
    EXPECT_EQ(a.pc->Barra()->AbaQuente(), 2);
    QTest::mouseMove(a.barra(), a.X(3));
    EXPECT_EQ(a.pc->Barra()->XQuente(), 3);
}

TEST(Splash, TrocaAImagemSoSemBloqueio) {
    QTemporaryDir dir;
    const QString png = dir.filePath("loja.png");
    QImage(20, 20, QImage::Format_RGB32).save(png);
    QString guardado;
    bool bloqueado = true;
    TConfigAbertura c;
    c.caminho = [&] { return guardado; };
    c.bloqueado = [&] { return bloqueado; };
    c.gravar = [&](const QString& s) { guardado = s; };
    c.escolherArquivo = [&] { return png; };
    TfrmSplash s(c);
    s.CarregarImagem();
    EXPECT_FALSE(s.TemImagem());
    s.TrocarImagem();
    EXPECT_TRUE(guardado.isEmpty());
    bloqueado = false;
    s.TrocarImagem();
    EXPECT_EQ(guardado, png);
    EXPECT_TRUE(s.TemImagem());
    EXPECT_TRUE(s.Temporizador().isActive());
    EXPECT_EQ(s.Temporizador().interval(), 3000);
}

class LigacaoDoTema : public TesteComPasta {};

TEST_F(LigacaoDoTema, NiveisVaoParaOLogEFalhasParaORastro) {
    AoRegistrarTema = nullptr;
    RegistrarTema(1, "Tema", "antes", "sem destino");   // nothing set: nothing happens
    LigarTemaAoLog();
    RegistrarTema(0, "Tema", "info", "a");
    RegistrarTema(1, "Tema", "aviso", "b");
    RegistrarTema(2, "Tema", "erro", "c");
    RegistrarTema(7, "Tema", "outro", "d");
    const QStringList l = LinhasDoLog("Tema");
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[0].contains("[INFO ]") && l[0].endsWith("| info | a"));
    EXPECT_TRUE(l[1].contains("[AVISO]") && l[1].endsWith("| aviso | b"));
    EXPECT_TRUE(l[2].contains("[ERRO ]") && l[2].endsWith("| erro | c"));
    EXPECT_TRUE(l[3].contains("[INFO ]"));
    RegistrarFalhaTema("desenho", std::runtime_error("quebrou"));
    const QStringList r = LinhasDoLog("Excecoes");
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].contains("desenho"));
    // A callback that raises is swallowed.
    AoRegistrarTema = [](int, const QString&, const QString&, const QString&) { throw std::runtime_error("x"); };
    EXPECT_NO_THROW(RegistrarTema(0, "Tema", "e", "t"));
    AoRegistrarTema = nullptr;
    AoFalharTema = nullptr;
}
