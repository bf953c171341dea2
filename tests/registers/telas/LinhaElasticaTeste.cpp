// The elastic row of captioned fields.
#include "registers/telas/LinhaElastica.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// A row of captions and fields with given starting widths. The labels and edits are children of
// pai, which deletes them.
struct TLinha {
    QWidget pai;
    QList<QWidget*> legendas, campos;
    explicit TLinha(int largura, QList<int> larguras) {
        pai.resize(largura, 60);
        for (int w : larguras) {
            auto* l = new QLabel(&pai);
            auto* c = new QLineEdit(&pai);
            c->resize(w, 24);
            legendas << l;
            campos << c;
        }
    }
};

TEST(LinhaElastica, PesosDividemOQueSobra) {
    // 10 + 400 + 10 free around a 100-pixel fixed field and two gaps of 5.
    TLinha l(10 + 100 + 5 + 5 + 400 + 10, {100, 50, 50});
    // Weight 0 keeps the field's own 100 pixels. The other 400 are split 1 to 3 into 100 and 300,
    // so the fields start at 10, 10 + 100 + 5 = 115 and 115 + 100 + 5 = 220.
    AjustarLinhaElastica(l.legendas, l.campos, {0, 1, 3}, 10, 10, 5);
    EXPECT_EQ(l.campos[0]->x(), 10);
    EXPECT_EQ(l.campos[1]->width(), 100);
    EXPECT_EQ(l.campos[2]->width(), 300);
    EXPECT_EQ(l.campos[1]->x(), 115);
    EXPECT_EQ(l.legendas[2]->x(), l.campos[2]->x());
    EXPECT_EQ(l.campos[2]->x(), 220);
}

TEST(LinhaElastica, PoucoEspacoDaSessentaACadaUm) {
    TLinha l(100, {40, 40});
    // An even split of 100 would give 50 each, which is below the least width of 60.
    AjustarLinhaElastica(l.legendas, l.campos, {1, 1}, 0, 0, 0);
    EXPECT_EQ(l.campos[0]->width(), 60);
    EXPECT_EQ(l.campos[1]->width(), 60);
    EXPECT_EQ(l.campos[1]->x(), 60);  // the row overflows to the right
}

TEST(LinhaElastica, ListasDeTamanhosDiferentesNaoMexem) {
    TLinha l(500, {40, 40});
    l.campos[1]->move(7, 0);
    // Two fields but one weight: the call returns with position and width as they were.
    AjustarLinhaElastica(l.legendas, l.campos, {1}, 0, 0, 0);
    EXPECT_EQ(l.campos[1]->x(), 7);
    EXPECT_EQ(l.campos[1]->width(), 40);
}
}  // namespace
