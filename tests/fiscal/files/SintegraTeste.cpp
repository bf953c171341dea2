// The Sintegra file: 126-character lines, numeric fields that never lose a
// sign nor widen a line, and the type-90 totals.
#include "ArquivosDeTeste.h"

#include "fiscal/files/sintegra/GeracaoSintegra.h"
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "platform/fiscal/sintegra/EscritorSintegra.h"

#include <gtest/gtest.h>

using namespace ArquivosDeTeste;

namespace {
// Drives the Sintegra generator with rows held in memory, so no database is involved, and compares
// the output with stored reference files and fixed field positions. TFonteFixa passes its lists to
// the generator through callbacks, while Empresa, Nota and Pedido supply the usual company,
// document and February 2024 request, and a case changes only the values it is about. Other tests
// call the register builders, the register 50 rule and the period functions directly. Amounts are
// written as decimal text, which keeps them exact.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

// CNPJ, IE, telephone and CEP carry punctuation and the names carry accents, so the registers have
// to clean and convert them to keep their fixed widths.
TEmpresaSintegra Empresa()
{
    TEmpresaSintegra e;
    e.Cnpj = "12.345.678/0001-90";
    e.Ie = "111.111.111.111";
    e.Razao = QStringLiteral("Loja Exemplo Comércio Ltda");
    e.Cidade = QStringLiteral("São Paulo");
    e.Uf = "SP";
    e.Fone = "(11) 3333-4444";
    e.Endereco = "Rua A";
    e.Numero = "10";
    e.Bairro = "Centro";
    e.Cep = "01001-000";
    e.Responsavel = "Ana";
    return e;
}

// A source that hands over fixed rows.
struct TFonteFixa : IFonteSintegra {
    // A list left empty hands over no rows, so a test fills only the registers it needs.
    QList<TDocumentoSintegra> d50, d53;
    QList<TItemSintegra> i54;
    QList<TResumoDiarioSintegra> r61;
    QList<TResumoProdutoSintegra> r61r;
    QList<TInventarioSintegra> r74;
    QList<TProdutoSintegra> p75;
    // Calls the receiver once per row in list order. The generator therefore sees rows exactly as
    // the test arranged them.
    template <class T>
    static void Dar(const QList<T>& l, const Receber<T>& r) { for (const T& x : l) r(x); }
    void Documentos50(const Receber<TDocumentoSintegra>& r) override { Dar(d50, r); }
    void Documentos53(const Receber<TDocumentoSintegra>& r) override { Dar(d53, r); }
    void Itens54(const Receber<TItemSintegra>& r) override { Dar(i54, r); }
    void Resumos61(const Receber<TResumoDiarioSintegra>& r) override { Dar(r61, r); }
    void Resumos61R(const Receber<TResumoProdutoSintegra>& r) override { Dar(r61r, r); }
    void Inventario74(const Receber<TInventarioSintegra>& r) override { Dar(r74, r); }
    void Produtos75(const Receber<TProdutoSintegra>& r) override { Dar(p75, r); }
};

// Builds an 18% purchase document with CFOP 1102 and no IE. The base equals the total, but the tax
// is a fixed 18, which matches the rate only for a total of 100.
TDocumentoSintegra Nota(qint64 numero, const char* total)
{
    TDocumentoSintegra d;
    d.Cnpj = "11222333000181";
    d.Ie = "";
    d.Uf = "SP";
    d.Serie = "1";
    d.Cfop = "1102";
    d.Emitente = "T";
    d.Situacao = "N";
    d.Data = QDate(2024, 2, 10);
    d.Numero = numero;
    d.Total = D(total);
    d.BaseIcms = D(total);
    d.Icms = D("18");
    d.Aliquota = D("18");
    // Applied last because it depends on the CFOP, rate, base and total set above. A test that
    // changes one of these afterwards has to apply the rule again or set the dependent fields
    // itself.
    RegistrosSintegra::AplicarRegraDoRegistro50(d, D("0"));
    return d;
}

class Sintegra : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Requests made within one test share the folder and the period, so they lead to the same
    // path, Sintegra/022024.txt.
    TPedidoSintegra Pedido() const
    {
        TPedidoSintegra p;
        p.Empresa = Empresa();
        p.Cabecalho.Inicio = QDate(2024, 2, 1);
        p.Cabecalho.Fim = QDate(2024, 2, 29);
        p.PastaDoPrograma = dir.path();
        return p;
    }
    QStringList Linhas(const QString& caminho) const
    {
        return QString::fromLatin1(Ler(caminho)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};
}

TEST_F(Sintegra, MesSemDocumentoTem10_11EUm90ComTotal3)
{
    TFonteFixa fonte;
    const QString caminho = GeracaoSintegra::Gerar(Pedido(), fonte);
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("/Sintegra/022024.txt")));
    Guardar(caminho, QStringLiteral("sintegra"), QStringLiteral("mes_vazio_022024.txt"));
    // Compared byte for byte, so any change in layout, padding or line breaks also needs a new
    // reference file.
    EXPECT_EQ(Ler(caminho), Ler(Dourado(QStringLiteral("sintegra/mes_vazio_022024.txt"))));
    const QStringList l = Linhas(caminho);
    // Stops here on a wrong count, since the checks below index the list directly.
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].startsWith("10"));
    EXPECT_TRUE(l[1].startsWith("11"));
    // Type 99 is the grand total and counts the 90 line itself: one 10, one 11 and one 90 make 3.
    EXPECT_EQ(l[2].mid(30, 10), QStringLiteral("9900000003"));
    // The last character of the line tells how many type-90 lines the file has.
    EXPECT_EQ(l[2].at(125), QLatin1Char('1'));
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 126);
    EXPECT_TRUE(ConferenciaSintegra::Conferir(caminho).isEmpty()) << ConferenciaSintegra::Conferir(caminho).join('\n').toStdString();
}

TEST_F(Sintegra, CincoLinhas50EDuas54DaoOsDoisRegistros90)
{
    TFonteFixa fonte;
    for (int i = 1; i <= 5; ++i)
        fonte.d50 << Nota(1000 + i, "1234.56");
    TItemSintegra item;
    item.Cnpj = "11222333000181";
    item.Serie = "1";
    item.Cfop = "1102";
    item.Cst = "000";
    item.Numero = 1001;
    item.Produto = "10";
    item.Quantidade = D("2");
    item.Valor = D("1234.56");
    item.Item = 1;
    fonte.i54 << item;
    // Same product, only the item number differs, so the blank code checked below can come from
    // nothing but the number 991.
    item.Item = 991;
    fonte.i54 << item;
    const QString caminho = GeracaoSintegra::Gerar(Pedido(), fonte);
    Guardar(caminho, QStringLiteral("sintegra"), QStringLiteral("cinco_notas_022024.txt"));
    EXPECT_EQ(Ler(caminho), Ler(Dourado(QStringLiteral("sintegra/cinco_notas_022024.txt"))));
    const QStringList l = Linhas(caminho);
    // One 10, one 11, five 50, two 54 and two 90. That puts the first 50 at index 2, the 54 lines
    // at 7 and 8 and the 90 lines at 9 and 10.
    ASSERT_EQ(l.size(), 11);
    // Five lines of type 50 and two of type 54, each count in eight digits. The grand total stands
    // only in the next line.
    EXPECT_EQ(l[9].mid(30, 20), QStringLiteral("50000000055400000002"));
    // Both 90 lines carry the number of 90 lines, 2, not their own position.
    EXPECT_EQ(l[9].at(125), QLatin1Char('2'));
    EXPECT_EQ(l[10].mid(30, 10), QStringLiteral("9900000011"));
    EXPECT_EQ(l[10].at(125), QLatin1Char('2'));
    // 1,234.56 in an N13 field.
    EXPECT_EQ(l[2].mid(56, 13), QStringLiteral("0000000123456"));
    // An item numbered above 990 has no product code.
    EXPECT_EQ(l[8].mid(34, 3), QStringLiteral("991"));
    EXPECT_EQ(l[8].mid(37, 14), QString(14, ' '));
    EXPECT_EQ(l[7].mid(37, 14), QStringLiteral("10").leftJustified(14));
    // A participant without IE and the company's IE.
    EXPECT_EQ(l[2].mid(16, 14), QStringLiteral("ISENTO        "));
    // The IE loses its dots and is then padded with blanks to 14.
    EXPECT_EQ(l[0].mid(16, 14), QStringLiteral("111111111111  "));
    EXPECT_TRUE(ConferenciaSintegra::Conferir(caminho).isEmpty()) << ConferenciaSintegra::Conferir(caminho).join('\n').toStdString();
}

TEST_F(Sintegra, ValorNegativoOuLongoDemaisParaONomeandoRegistroDocumentoECampo)
{
    struct Caso {
        const char* total;
        const char* mensagem;
    };
    // The second amount has 12 whole digits; with two implied decimals it needs 14 positions and
    // the field has 13.
    const Caso casos[] = {
        {"-1.00", "Sintegra, registro 50, documento NF 777, campo \"Valor total\": valor negativo (-1,00) não pode ser informado."},
        {"123456789012.00", "Sintegra, registro 50, documento NF 777, campo \"Valor total\": o valor 123456789012,00 não cabe em 13 posições."},
    };
    for (const Caso& c : casos) {
        TPedidoSintegra p = Pedido();
        const QString anterior = QDir(p.PastaDoPrograma).filePath(QStringLiteral("Sintegra/022024.txt"));
        QDir().mkpath(QFileInfo(anterior).absolutePath());
        // Stands for the file of an earlier run, placed at the exact path Gerar would write to.
        Gravar(anterior, "arquivo anterior");
        TFonteFixa fonte;
        TDocumentoSintegra d = Nota(777, "10");
        // Set after Nota has applied the rule, so the bad amount reaches the register as it is.
        // Isenta holds the same amount, yet the message must name the total.
        d.Total = D(c.total);
        d.Isenta = d.Total;
        fonte.d50 << d;
        try {
            GeracaoSintegra::Gerar(p, fonte);
            // Reached only when Gerar raises nothing, which would otherwise let the case pass
            // silently.
            ADD_FAILURE() << c.total;
        } catch (const TErroArquivoFiscal& e) {
            EXPECT_EQ(e.Mensagem().toStdString(), std::string(c.mensagem));
        }
        // A failed generation must leave the earlier file untouched, neither emptied nor half
        // written.
        EXPECT_EQ(Ler(anterior), QByteArray("arquivo anterior"));
    }
}

TEST_F(Sintegra, RegraDoRegistro50PeloCfop)
{
    // Nota has already applied the rule: with CFOP 1102 and a rate of 18, the base stays at 100
    // and nothing is exempt.
    TDocumentoSintegra tributada = Nota(1, "100");
    EXPECT_EQ(tributada.BaseIcms, D("100"));
    EXPECT_EQ(tributada.Isenta, D("0"));
    TDocumentoSintegra isenta = Nota(2, "100");
    // With a zero rate the whole total moves to Isenta. The base is set to 100 again to show that
    // the rule clears it.
    isenta.Aliquota = D("0");
    isenta.BaseIcms = D("100");
    RegistrosSintegra::AplicarRegraDoRegistro50(isenta, D("0"));
    EXPECT_EQ(isenta.Isenta, D("100"));
    EXPECT_EQ(isenta.BaseIcms, D("0"));
    TDocumentoSintegra outra = Nota(3, "100");
    // Here the total goes to Outras, and both the base of 100 and the rate of 18 are cleared
    // although they were filled in.
    outra.Cfop = "1403";
    outra.BaseIcms = D("100");
    RegistrosSintegra::AplicarRegraDoRegistro50(outra, D("5"));
    EXPECT_EQ(outra.Outras, D("100"));
    EXPECT_EQ(outra.BaseIcms, D("0"));
    EXPECT_EQ(outra.Aliquota, D("0"));
}

TEST_F(Sintegra, TodosOsRegistrosTem126Caracteres)
{
    TCabecalhoSintegra c;
    c.Inicio = QDate(2024, 2, 1);
    c.Fim = QDate(2024, 2, 29);
    const TDocumentoSintegra d = Nota(123456789, "10");
    // Includes an item with nothing filled in and a nine-digit document number, because neither
    // missing nor oversized input may change the width of a line.
    const QStringList linhas{
        RegistrosSintegra::Registro10(Empresa(), c).Texto(),
        RegistrosSintegra::Registro11(Empresa()).Texto(),
        RegistrosSintegra::Registro50(d).Texto(),
        RegistrosSintegra::Registro53(d, D("100"), D("18")).Texto(),
        RegistrosSintegra::Registro54(TItemSintegra{}).Texto(),
        RegistrosSintegra::Registro61(TResumoDiarioSintegra{QDate(2024, 2, 2), 65, "1", 1, 9, D("10"), D("10"), D("1.8"), D("18")}).Texto(),
        RegistrosSintegra::Registro61R(TResumoProdutoSintegra{QDate(2024, 2, 1), "10", D("1.5"), D("10"), D("10"), D("18")}).Texto(),
        RegistrosSintegra::Registro74(TInventarioSintegra{QDate(2023, 12, 31), "10", "SP", D("3"), D("4.5")}).Texto(),
        RegistrosSintegra::Registro75(TProdutoSintegra{c.Inicio, c.Fim, "10", "09012100", QStringLiteral("Café"), "UN"}).Texto(),
    };
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 126) << l.toStdString();
    // The document number keeps its last six digits.
    EXPECT_EQ(linhas[2].mid(45, 6), QStringLiteral("456789"));
}

TEST(PeriodoSintegra, PadraoEConferencia)
{
    QDate ini, fim, inv;
    // The three dates come back through the reference arguments: the whole previous month, 29 days
    // in the leap year 2024, and 31 December of the year before.
    GeracaoSintegra::PeriodoPadrao(QDate(2024, 3, 10), ini, fim, inv);
    EXPECT_EQ(ini, QDate(2024, 2, 1));
    EXPECT_EQ(fim, QDate(2024, 2, 29));
    EXPECT_EQ(inv, QDate(2023, 12, 31));
    const QDate hoje(2024, 3, 10);
    // An empty text means the period is accepted; an end date equal to today still is, and one day
    // later is not.
    EXPECT_EQ(GeracaoSintegra::ConferirPeriodo(ini, hoje, hoje), QString());
    EXPECT_EQ(GeracaoSintegra::ConferirPeriodo(ini, hoje.addDays(1), hoje),
              QStringLiteral("Data Final não pode ser maior que a data atual"));
    EXPECT_EQ(GeracaoSintegra::ConferirPeriodo(fim, ini, hoje), QStringLiteral("Data Final não pode ser menor que a inicial"));
    // An invalid date gets a message of its own instead of being compared with the others.
    EXPECT_EQ(GeracaoSintegra::ConferirPeriodo(QDate(), fim, hoje),
              QStringLiteral("A data inicial e a data final não formam um intervalo válido."));
}
