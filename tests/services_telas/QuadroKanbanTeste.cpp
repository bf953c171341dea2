// The board's layout, scrolling and mouse: column widths, card stacking,
// wheel steps, the drag threshold and the two signals.
#include "services/telas/QuadroKanban.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
TEST(QuadroKanban, LarguraDasColunas) {
    const struct {
        int largura, n, esperado;
    } casos[] = {{1000, 4, 235}, {1000, 8, 170}, {1000, 1, 300}, {400, 2, 182}};
    for (const auto& c : casos) EXPECT_EQ(TQuadroKanban::LarguraDaColuna(c.largura, c.n), c.esperado) << c.n;
}

class Quadro : public ::testing::Test {
protected:
    void SetUp() override {
        q.resize(1000, 400);
        q.AddColuna(QStringLiteral("A"), QStringLiteral("EM ABERTO"), 0x0D6EFD);
        q.AddColuna(QStringLiteral("F"), QString::fromUtf8("CONCLUÍDA"), 0x198754);
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(q.AddCartao(QStringLiteral("a"), i, QStringLiteral("OS %1").arg(i), {}, {}));
        EXPECT_FALSE(q.AddCartao(QStringLiteral("X"), 9, {}, {}, {}));
        q.Montado();
        q.show();
    }
    QPoint CentroDoCartao(int i) const { return q.Colunas()[0].Cartoes[i]->Retangulo.center(); }
    TQuadroKanban q;
};

TEST_F(Quadro, CartoesEmpilhadosEConteudo) {
    EXPECT_TRUE(q.TemColuna(QStringLiteral("f")));
    EXPECT_EQ(q.Colunas()[0].Cartoes[2]->Retangulo.bottom() + 1 + 8, 310);
    EXPECT_EQ(q.AlturaConteudo(), 322);
    EXPECT_EQ(q.Colunas()[1].Retangulo.left(), 12 + 300 + 12);
}

TEST_F(Quadro, RodaDoMouse) {
    for (int i = 4; i <= 5; ++i) q.AddCartao(QStringLiteral("A"), i, {}, {}, {});
    q.Montado();
    ASSERT_EQ(q.AlturaConteudo(), 490);
    auto roda = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), q.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(&q, &e);
    };
    roda(-120);
    EXPECT_EQ(q.Rolagem(), 60);
    roda(-120);
    EXPECT_EQ(q.Rolagem(), 90);
    roda(120);
    EXPECT_EQ(q.Rolagem(), 30);
}

TEST_F(Quadro, CincoPixelsNaoArrastamSeisSim) {
    QSignalSpy abrir(&q, &TQuadroKanban::AbrirCartao), soltar(&q, &TQuadroKanban::SoltarCartao);
    const QPoint p = CentroDoCartao(0);
    QTest::mousePress(&q, Qt::LeftButton, {}, p);
    QMouseEvent m5(QEvent::MouseMove, QPointF(p + QPoint(5, 0)), q.mapToGlobal(QPointF(p + QPoint(5, 0))), Qt::NoButton,
                   Qt::LeftButton, {});
    QApplication::sendEvent(&q, &m5);
    EXPECT_FALSE(q.Arrastando());
    QTest::mouseRelease(&q, Qt::LeftButton, {}, p + QPoint(5, 0));
    ASSERT_EQ(abrir.count(), 1);
    EXPECT_EQ(abrir[0][0].toInt(), 1);

    QTest::mousePress(&q, Qt::LeftButton, {}, p);
    const QPoint destino = q.Colunas()[1].Retangulo.center();
    for (const QPoint& ponto : {p + QPoint(6, 0), destino}) {
        QMouseEvent m(QEvent::MouseMove, QPointF(ponto), q.mapToGlobal(QPointF(ponto)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&q, &m);
    }
    EXPECT_TRUE(q.Arrastando());
    QTest::mouseRelease(&q, Qt::LeftButton, {}, destino);
    ASSERT_EQ(soltar.count(), 1);
    EXPECT_EQ(soltar[0][0].toInt(), 1);
    EXPECT_EQ(soltar[0][1].toString(), "F");
    // Dropped back on its own column: nothing.
    QTest::mousePress(&q, Qt::LeftButton, {}, p);
    QMouseEvent m(QEvent::MouseMove, QPointF(p + QPoint(0, 40)), q.mapToGlobal(QPointF(p + QPoint(0, 40))), Qt::NoButton,
                  Qt::LeftButton, {});
    QApplication::sendEvent(&q, &m);
    QTest::mouseRelease(&q, Qt::LeftButton, {}, p + QPoint(0, 40));
    EXPECT_EQ(soltar.count(), 1);
    EXPECT_EQ(abrir.count(), 1);
}
}  // namespace
