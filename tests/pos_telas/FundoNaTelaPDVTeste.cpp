// The till's picture in its photo panel: the installation's setting, the
// picture beside the program when the setting is empty, the built-in image
// without either, and a double click that chooses another file.
#include "BaseTelaPDV.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {
class FundoNaTela : public TesteTelaPDV {
protected:
    void SetUp() override {
        TesteTelaPDV::SetUp();
        Sql("delete from CONFIG");
        Sql("insert into CONFIG (VERSAO) values (1)");
    }
    // A real picture file of one colour.
    QString Imagem(const QString& nome, QColor cor) {
        const QString caminho = NaPasta(nome);
        QDir().mkpath(QFileInfo(caminho).path());
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(cor);
        EXPECT_TRUE(img.save(caminho));
        return caminho;
    }
    // The colour in the middle of the panel's picture; invalid when it shows none.
    QColor CorDoPainel() {
        const QPixmap px = tela->Image2->pixmap();
        if (px.isNull()) return {};
        return px.toImage().pixelColor(px.width() / 2, px.height() / 2);
    }
    QString Configurado() { return Texto("select coalesce(TELA_FUNDO, '') from CONFIG"); }
};

TEST_F(FundoNaTela, AImagemDoCaixaVemDaConfiguracaoOuDaPastaDoPrograma) {
    const QString azul = Imagem("imagens/loja.png", Qt::blue);
    const QString verde = Imagem("Img/logo-pdv.png", Qt::green);
    const struct {
        QString configurado;
        QColor cor;
        QString gravado;  // CONFIG.TELA_FUNDO after the showing
    } casos[] = {
        {azul, Qt::blue, azul},
        {QString(), Qt::green, verde},                  // empty: the picture beside the program, kept in the setting
        {NaPasta("sumiu.png"), Qt::green, NaPasta("sumiu.png")},  // a file that is gone: the one beside the program
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("update CONFIG set TELA_FUNDO = '%1'").arg(c.configurado));
        Abrir();
        EXPECT_EQ(CorDoPainel(), c.cor) << c.configurado.toStdString();
        EXPECT_EQ(tela->FCaminhoFundo, c.cor == QColor(Qt::blue) ? azul : verde);
        EXPECT_EQ(Configurado(), c.gravado);
        tela->FSairSemPerguntar = true;
        tela->close();
        tela.reset();
    }
}

TEST_F(FundoNaTela, SemImagemFicaADoProgramaEUmArquivoQueNaoAbreSoAvisaNoLog) {
    Sql("update CONFIG set TELA_FUNDO = null");
    Abrir();
    EXPECT_FALSE(CorDoPainel().isValid()) << "sem arquivo, a imagem embutida";
    EXPECT_EQ(LinhasDoLog("PDV").filter("imagem de fundo").filter("sem logo: CONFIG.TELA_FUNDO vazio").size(), 1);
    tela->FSairSemPerguntar = true;
    tela->close();
    tela.reset();
    const QString quebrada = NaPasta("quebrada.png");
    GravarTexto(quebrada, QStringLiteral("isto nao e uma imagem"));
    Sql(QStringLiteral("update CONFIG set TELA_FUNDO = '%1'").arg(quebrada));
    Abrir();
    EXPECT_FALSE(CorDoPainel().isValid());
    EXPECT_EQ(LinhasDoLog("PDV").filter("imagem de fundo nao carregou").filter(quebrada).size(), 1);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
}

TEST_F(FundoNaTela, DuploCliqueNaImagemTrocaOArquivoDoCaixa) {
    const QString vermelho = Imagem("imagens/nova.png", Qt::red);
    Sql("update CONFIG set TELA_FUNDO = null");
    Abrir();
    int perguntas = 0;
    // Nothing to write into: said so, and the picture stays.
    Sql("delete from CONFIG");
    tela->EscolherArquivoDoFundo = [&vermelho] { return vermelho; };
    QTest::mouseDClick(tela->Image2, Qt::LeftButton);
    EXPECT_EQ(dialogos.last(),
              QString::fromUtf8("Imagem do caixa / A configuração da instalação ainda não foi gravada: a imagem do caixa não foi trocada."));
    EXPECT_FALSE(CorDoPainel().isValid());
    Sql("insert into CONFIG (VERSAO) values (1)");
    QString escolha;
    tela->EscolherArquivoDoFundo = [&perguntas, &escolha] {
        ++perguntas;
        return escolha;
    };
    // Left without a file: nothing changes.
    QTest::mouseDClick(tela->Image2, Qt::LeftButton);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(Configurado(), "");
    escolha = vermelho;
    QTest::mouseDClick(tela->Image2, Qt::LeftButton);
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(Configurado(), vermelho);
    EXPECT_EQ(CorDoPainel(), QColor(Qt::red));
}
}  // namespace
