// The "Receber da OS" arithmetic: how a typed amount is read and which
// amount of each row is recorded once the change comes out of the cash rows.
#include "services/os/ReceberOSFormas.h"

#include <gtest/gtest.h>

namespace {
// The result of Ler is dereferenced without a check, so only text that Ler can read may be passed
// here.
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

TFormaRecebimentoOS Forma(const char* tipo) {
    TFormaRecebimentoOS f;
    f.Tipo = QLatin1String(tipo);
    return f;
}

// With a comma present the dot groups thousands, without one it is the decimal mark, so "1.234,56"
// and "1234.56" give the same amount. Negative, unreadable, non-ASCII or oversized input counts as
// zero instead of raising an error.
TEST(TrocoReceberOS, ValorDigitado) {
    const struct {
        const char* texto;
        const char* valor;
    } casos[] = {{"1.234,56", "1234.56"}, {"1234.56", "1234.56"}, {"1234,5", "1234.50"}, {" 80 ", "80.00"}, {"-5", "0"},
                 {"abc", "0"},           {"", "0"},              {"١٢", "0"},         {"99999999999999", "0"}};
    for (const auto& c : casos) EXPECT_EQ(ValorDigitadoOS(QString::fromUtf8(c.texto)), D(c.valor)) << c.texto;
}

// The change is the typed total minus what is owed, and cash rows give it up from the first on.
// For 30 and 70 in cash against 80, the change of 20 leaves 10 and 70. A total short of the debt,
// 40 plus 40 against 100, is recorded as typed.
TEST(TrocoReceberOS, TrocoSaiDasLinhasDeDinheiroEmOrdem) {
    const struct {
        std::vector<const char*> tipos, valores;
        const char* pendente;
        std::vector<const char*> gravados;
    } casos[] = {
        {{"D"}, {"100"}, "80", {"80"}},
        {{"D", "D"}, {"30", "70"}, "80", {"10", "70"}},
        {{"D", "C"}, {"20", "100"}, "100", {"0", "100"}},
        {{"C", "D", "D"}, {"50", "0", "60"}, "100", {"50", "0", "50"}},
        {{"D", "C"}, {"40", "40"}, "100", {"40", "40"}},
    };
    for (const auto& c : casos) {
        QList<TFormaRecebimentoOS> formas;
        std::vector<Decimal> valores, esperado;
        for (size_t i = 0; i < c.tipos.size(); ++i) {
            formas.append(Forma(c.tipos[i]));
            valores.push_back(D(c.valores[i]));
            esperado.push_back(D(c.gravados[i]));
        }
        EXPECT_EQ(ValoresAGravarOS(formas, valores, D(c.pendente)), esperado) << c.pendente;
    }
}

// Excess is covered while the cash typed is at least as large: 5 in cash covers an excess of
// exactly 5, but no cash leaves 0.01 uncovered.
TEST(TrocoReceberOS, ExcessoSemDinheiroNaoECoberto) {
    const QList<TFormaRecebimentoOS> formas{Forma("D"), Forma("C")};
    const TTotaisReceberOS t = TotaisReceberOS(formas, {D("10"), D("100")}, D("100"));
    EXPECT_TRUE(t.TemExcesso());
    EXPECT_TRUE(t.TrocoCoberto());
    const TTotaisReceberOS u = TotaisReceberOS(formas, {D("5"), D("100")}, D("100"));
    EXPECT_EQ(u.Excesso, D("5"));
    EXPECT_TRUE(u.TrocoCoberto());
    const TTotaisReceberOS v = TotaisReceberOS(formas, {D("0"), D("100.01")}, D("100"));
    EXPECT_TRUE(v.TemExcesso());
    EXPECT_FALSE(v.TrocoCoberto());
}
}  // namespace
