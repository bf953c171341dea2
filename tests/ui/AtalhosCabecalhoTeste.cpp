// Header shortcuts: captions while the whole row fits, the compact form
// otherwise, and buttons that still do not fit are hidden.
#include "ui/shell/AtalhosCabecalho.h"

#include <gtest/gtest.h>

namespace {
// Every caption measures 6 pixels a character.
int Medir(const QString& t) { return 6 * int(t.size()); }

QList<int> Todas() {
    QList<int> l;
    for (int i = 0; i < 14; ++i) l << i;
    return l;
}
}  // namespace

TEST(AtalhosCabecalho, TabelaESeparadores) {
    ASSERT_EQ(AtalhosCabecalho().size(), 14);
    EXPECT_STREQ(AtalhosCabecalho()[12].Item, "MnContasPagar");
    EXPECT_EQ(QString::fromUtf8(AtalhosCabecalho()[5].Legenda), QStringLiteral("Orçamento"));
    EXPECT_TRUE(SeparadorAntes(8) && SeparadorAntes(11) && SeparadorAntes(13));
    EXPECT_FALSE(SeparadorAntes(0));
    // "PDV": 18 + 14 is under the minimum 40; "Sair" has no caption.
    EXPECT_EQ(LarguraAtalhoCab(7, true, Medir), 40);
    EXPECT_EQ(LarguraAtalhoCab(2, true, Medir), 6 * 8 + 14);
    EXPECT_EQ(LarguraAtalhoCab(13, true, Medir), 34);
    EXPECT_EQ(LarguraAtalhoCab(2, false, Medir), 34);
}

TEST(AtalhosCabecalho, LegendasQuandoCabemSenaoCompactoEOQueSobraSome) {
    const QList<int> linhas = Todas();
    const int total = TotalAtalhosCab(linhas, true, Medir);
    const int inicio = 200;
    // Exactly fits: captions, 46 high (the "Sair" one 34), vertically centred.
    TArranjoAtalhos largo = ArrumarAtalhosCabecalho(linhas, inicio, inicio + total + ReservaDireitaCab, 56, Medir);
    EXPECT_FALSE(largo.Compacto);
    EXPECT_EQ(largo.Botoes[0].R, QRect(200, 5, LarguraAtalhoCab(0, true, Medir), 46));
    EXPECT_EQ(largo.Botoes[13].R.height(), 34);
    for (const auto& b : largo.Botoes) EXPECT_TRUE(b.Visivel);
    // The separator before row 8 moves it 10 further.
    EXPECT_EQ(largo.Botoes[8].R.left(), largo.Botoes[7].R.right() + 1 + 2 + 10);

    // One pixel short: compact, all 34 × 34.
    TArranjoAtalhos compacto = ArrumarAtalhosCabecalho(linhas, inicio, inicio + total + ReservaDireitaCab - 1, 56, Medir);
    EXPECT_TRUE(compacto.Compacto);
    EXPECT_EQ(compacto.Botoes[3].R, QRect(200 + 3 * 36, 11, 34, 34));

    // Room for five compact buttons only: the rest are hidden.
    TArranjoAtalhos estreito = ArrumarAtalhosCabecalho(linhas, inicio, inicio + 5 * 36 + ReservaDireitaCab, 56, Medir);
    int visiveis = 0;
    for (const auto& b : estreito.Botoes) visiveis += b.Visivel ? 1 : 0;
    EXPECT_EQ(visiveis, 5);
    EXPECT_FALSE(estreito.Botoes[13].Visivel);
}
