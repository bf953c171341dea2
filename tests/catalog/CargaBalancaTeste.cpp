// The scale load: PLU and price of each product, the 113-character MGV item
// lines, what is left out and why, on a real database and real files.
#include "catalog/labels/CargaBalanca.h"
#include "core/DadosDeTeste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Builds a product with just the fields the rules read. Whatever else a test needs it sets
// afterwards, so 12.34 is the regular price wherever PrVenda is not replaced.
TProdutoBalanca Produto(int codigo, const QString& barras, const QString& balanca) {
    TProdutoBalanca p;
    p.Codigo = codigo;
    p.CodBarra = barras;
    p.PrefixoBalanca = balanca;
    p.Descricao = QStringLiteral("PRODUTO");
    p.Unidade = QStringLiteral("UN");
    p.PrVenda = *Decimal::Ler(QStringLiteral("12.34"));
    return p;
}
}  // namespace

// Each row is one step of the fallback from barcode to scale code to product code. In the last row
// the barcode is 0, and the scale code 20 without its prefix 2 is 0 again, so the product code 5
// is used.
TEST(PluDaBalanca, PelaOrdemDasRegras) {
    struct {
        int codigo;
        const char* barras;
        const char* balanca;
        int plu;
    } casos[] = {
        {5, "1234", "2001100", 1234},             // a short numeric barcode wins over the scale code
        {5, "7891000100103", "2001100", 1100},    // 13 digits: the scale code decides, prefix removed
        {5, "", "9001100", 1100},                 // not starting with the prefix: its first character dropped
        {5, "ABC", "X", 5},                       // nothing usable: the product code
        {1234567, "ABC", "ABC", -1},              // and a code above 999999 has no PLU at all
        {5, "0", "20", 5},                        // zero is not a PLU
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.barras);
        EXPECT_EQ(PluDoProduto(Produto(c.codigo, QString::fromLatin1(c.barras), QString::fromLatin1(c.balanca)),
                               QStringLiteral("2")),
                  c.plu);
    }
}

// The promotion holds through its last day. With today at 18 December, a period of 15 to 18 gives
// 9.99, while one that ended on the 17th gives the regular 12.34.
TEST(PrecoDaBalanca, PromocaoSoEnquantoVale) {
    const QDate hoje(2026, 12, 18);
    TProdutoBalanca p = Produto(1, {}, QStringLiteral("2000001"));
    p.PrecoPromo = *Decimal::Ler(QStringLiteral("9.99"));
    p.InicioPromocao = hoje.addDays(-3);
    p.FimPromocao = hoje;
    EXPECT_EQ(PrecoDaCarga(p, hoje), p.PrecoPromo);
    p.FimPromocao = hoje.addDays(-1);
    EXPECT_EQ(PrecoDaCarga(p, hoje), p.PrVenda);
    // The end moves to the 23rd before the start moves to the 19th, so only the future start can
    // turn the promotion down.
    p.FimPromocao = hoje.addDays(5);
    p.InicioPromocao = hoje.addDays(1);
    EXPECT_EQ(PrecoDaCarga(p, hoje), p.PrVenda);
}

// The offsets follow from the widths: type 3, PLU 6, price in cents 6, validity 3, description 25
// + 25 and a fixed tail of 45, which add up to 113.
TEST(ArquivoItensMgv, CamposDaLinha) {
    struct {
        const char* unidade;
        const char* validade;
        const char* tipo;
        const char* campoValidade;
    } casos[] = {{"kg ", "5", "011", "005"}, {"UN", "", "010", "000"}, {"Kg", "1000", "011", "100"}, {"PC", "30", "010", "030"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidade);
        TProdutoBalanca p = Produto(1, {}, {});
        // Spaces and letter case in the unit do not matter: "kg " and "Kg" both give type 011,
        // while UN and PC give 010. The validity is padded to three digits, an empty one becomes
        // 000, and 1000 keeps its first three digits, 100.
        p.Unidade = QString::fromLatin1(c.unidade);
        p.ValidadeBal = QString::fromLatin1(c.validade);
        p.Descricao = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY") + QStringLiteral("abcdefghijklmnopqrstuvwxy") +
                      QStringLiteral("0123456789");
        // The price in the line is the argument, not the product's own 12.34: 12.345 is 1234.5
        // cents and rounds to 001235.
        const QString l = LinhaItensMgv(p, 1100, *Decimal::Ler(QStringLiteral("12.345")));
        // Stops the test on a wrong width, since the fixed offsets below would then read the wrong
        // fields.
        ASSERT_EQ(l.size(), 113);
        EXPECT_EQ(l.left(3), QString::fromLatin1(c.tipo));
        EXPECT_EQ(l.mid(3, 6), QStringLiteral("001100"));
        EXPECT_EQ(l.mid(9, 6), QStringLiteral("001235"));
        EXPECT_EQ(l.mid(15, 3), QString::fromLatin1(c.campoValidade));
        EXPECT_EQ(l.mid(18, 25), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
        EXPECT_EQ(l.mid(43, 25), QStringLiteral("abcdefghijklmnopqrstuvwxy"));   // 51-60 are not sent
        EXPECT_EQ(l.mid(68), QStringLiteral("000000000000011000000000000000000000000000000"));
    }
    // A short description is filled with spaces to its full 50 characters, otherwise the tail
    // after it would shift.
    TProdutoBalanca curto = Produto(1, {}, {});
    curto.Descricao = QStringLiteral("PAO");
    EXPECT_EQ(LinhaItensMgv(curto, 1, Decimal()).mid(18, 50), QStringLiteral("PAO").leftJustified(50, ' '));
    // R$ 9.999,99 still fits; R$ 10.000,00 does not and is never cut.
    EXPECT_EQ(LinhaItensMgv(curto, 1, *Decimal::Ler(QStringLiteral("9999.99"))).mid(9, 6), QStringLiteral("999999"));
    // 10000 is 1000000 cents, seven digits for a field of six. The empty line means there is no
    // record, so a caller must check for it before writing.
    EXPECT_TRUE(LinhaItensMgv(curto, 1, *Decimal::Ler(QStringLiteral("10000"))).isEmpty());
}

// A line break in the description cannot split the record: one line of the
// fixed width, the break a space.
TEST(ArquivoItensMgv, QuebraDeLinhaNaDescricaoUmRegistroSo) {
    TProdutoBalanca p = Produto(1, {}, {});
    // The text after the break starts with digits like an item line does, so a break that got
    // through would read as a second product.
    p.Descricao = QStringLiteral("CAFE\r\n0100000100999000CAFE FALSO");
    p.MedidaCaseira = QStringLiteral("1\nCOLHER");
    const QString l = LinhaItensMgv(p, 1, *Decimal::Ler(QStringLiteral("5")));
    EXPECT_EQ(l.size(), 113);
    EXPECT_FALSE(l.contains('\r') || l.contains('\n'));
    // CR and LF become one space each, which is why two spaces stand between CAFE and 01.
    EXPECT_EQ(l.mid(18, 8), QStringLiteral("CAFE  01"));
    const QString n = LinhaNutricionalMgv(p, 1);
    EXPECT_FALSE(n.contains('\n'));
    EXPECT_EQ(n.right(30).trimmed(), QStringLiteral("1 COLHER"));
}

// The PLU takes 6 characters, the numbers the next 54 in zero-padded groups of 6, and the
// household measure the last 30, trimmed first and then padded.
TEST(ArquivoNutricional, NoventaCaracteres) {
    TProdutoBalanca p = Produto(1, {}, {});
    p.Calorias = *Decimal::Ler(QStringLiteral("250"));
    p.Proteinas = *Decimal::Ler(QStringLiteral("12.5"));
    p.Sodio = *Decimal::Ler(QStringLiteral("0.4"));
    p.MedidaCaseira = QStringLiteral(" 1 FATIA ");
    const QString l = LinhaNutricionalMgv(p, 42);
    ASSERT_EQ(l.size(), 90);
    EXPECT_EQ(l.left(6), QStringLiteral("000042"));
    EXPECT_EQ(l.mid(6, 6), QStringLiteral("000250"));
    EXPECT_EQ(l.mid(18, 6), QStringLiteral("000013"));   // 12.5 rounded half away from zero
    EXPECT_EQ(l.mid(48, 6), QStringLiteral("000000"));
    EXPECT_EQ(l.mid(60), QStringLiteral("1 FATIA").leftJustified(30, ' '));
}

class CargaNoBanco : public TesteComDados {
protected:
    // The base SetUp runs before the first Sql call. Both statements match on their key, so they
    // work whether or not the row is already there.
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)");
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, PREFIXO_BALANCA) values (1, '2') matching (EMPRESA)");
    }
    // Inserts a product sold by weight, hiding the free function of the same name inside these
    // tests. A null scale code is stored as SQL null, while an empty barcode stays an empty
    // string. The last argument is one optional COLUMN=value pair.
    void Produto(int codigo, const QString& descricao, const QString& barras, const QString& balanca, const QString& preco,
                 const QString& mais = {}) {
        // VALIDADE_BAL=3 adds ", VALIDADE_BAL" to the columns and ", 3" to the values; without a
        // pair both places stay empty. The texts go in through a single arg call, so a percent
        // sign inside one is not taken for another placeholder.
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, CODBARRA, PREFIXO_BALANCA, "
                           "PR_VENDA, UNIDADE, PRODUTO_PESADO%6) values (%1, 1, '%2', 1, '2026-01-01', '%3', %4, %5, 'KG', 'S'%7)")
                .arg(codigo)
                .arg(descricao, barras, balanca.isNull() ? QStringLiteral("null") : "'" + balanca + "'", preco,
                     mais.isEmpty() ? QString() : QStringLiteral(", ") + mais.section('=', 0, 0),
                     mais.isEmpty() ? QString() : QStringLiteral(", ") + mais.section('=', 1)));
    }
};

// Products 10 and 11 go in, 1234567 is ignored for want of a PLU, and 12 is listed for its price.
// Product 13 has a null scale code and enters none of these results; only the diagnosis shows it.
TEST_F(CargaNoBanco, ArquivoEmWindows1252ComOsForaNomeados) {
    Produto(10, QString::fromUtf8("PÃO FRANCÊS"), "1234", "2000010", "14.90", "VALIDADE_BAL=3");
    Produto(11, "PICANHA", "7891000100103", "2001100", "89.90");
    Produto(1234567, "SEM PLU", "ABC", "ABC", "5");
    Produto(12, "TRUFA BRANCA", "", "2000012", "10000");
    Produto(13, "PESADO SEM CODIGO", "", QString(), "3");
    QTemporaryDir pasta;
    QString erro, titulo;
    // Neither level of this path exists yet, and the slash at the end must be gone from the folder
    // returned.
    const QString saida = PrepararPastaDaCarga(pasta.filePath(QStringLiteral("carga/toledo/")), erro, titulo);
    ASSERT_TRUE(erro.isEmpty());
    EXPECT_FALSE(saida.endsWith('/'));
    const TResultadoCarga r = GerarCargaMgv(*dados, saida, true, QDate(2026, 12, 18));
    EXPECT_EQ(r.Incluidos, 2);
    EXPECT_EQ(r.Ignorados, 1);
    EXPECT_EQ(r.PrecoAlto, QStringList{QStringLiteral("12 - TRUFA BRANCA")});
    QFile f(QDir(saida).filePath(QStringLiteral("itensmgv.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Splitting at LF leaves the CR on each line and an empty piece after the last one.
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 3);   // two lines and the end after the last CR LF
    // Reads as type 011, PLU 001234, price 001490, validity 003. In Windows-1252 the accented
    // letters take one byte each, so the 11 letters and 14 spaces fill the first 25 bytes; in
    // UTF-8 they would take two and push the later fields along.
    EXPECT_EQ(linhas[0], QByteArray("011001234001490003P\xC3O FRANC\xCAS              ").append(25, ' ').append(
                             "000000000000011000000000000000000000000000000\r"));
    // The 13-digit barcode is passed over, so the PLU 1100 comes from the scale code, followed by
    // 89.90 as 008990.
    EXPECT_TRUE(linhas[1].startsWith("011001100008990"));
    EXPECT_TRUE(QFile::exists(QDir(saida).filePath(QStringLiteral("Nutricionaismgv.txt"))));
    const QString m = MensagemDaCarga(r);
    EXPECT_TRUE(m.contains(QString::fromUtf8("2 produto(s) incluído(s) na carga.")));
    EXPECT_TRUE(m.contains(QString::fromUtf8("1 produto(s) ignorado(s)")));
    EXPECT_TRUE(m.contains(QStringLiteral("12 - TRUFA BRANCA")));

    // The diagnosis has a row for each of the five products, also those left out. The hash by code
    // makes the checks independent of row order.
    const QList<TLinhaDiagnostico> d = DiagnosticoDaCarga(*dados, QDate(2026, 12, 18));
    ASSERT_EQ(d.size(), 5);
    QHash<int, QString> situacao;
    for (const TLinhaDiagnostico& l : d) situacao[l.Codigo] = l.Situacao;
    EXPECT_EQ(situacao[10], QStringLiteral("ENTRA (PLU = Cod. Barras)"));
    EXPECT_EQ(situacao[11], QStringLiteral("ENTRA (PLU do Cod. Balanca)"));
    EXPECT_EQ(situacao[13], QStringLiteral("FORA: sem Cod. Balanca no cadastro (aba Balanca)"));
    EXPECT_TRUE(situacao[12].startsWith(QStringLiteral("FORA: preco")));
    EXPECT_TRUE(situacao[1234567].startsWith(QStringLiteral("FORA: sem PLU")));
}

TEST_F(CargaNoBanco, PastaVaziaOuQueNaoSeCriaParaAntes) {
    QString erro, titulo;
    EXPECT_TRUE(PrepararPastaDaCarga(QStringLiteral("   "), erro, titulo).isEmpty());
    EXPECT_EQ(erro, QString::fromUtf8("Informe a pasta onde os arquivos serão gerados."));
    QTemporaryDir pasta;
    // A plain file stands where the path needs a folder, so ocupado/sub cannot be created.
    QFile arquivo(pasta.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_TRUE(PrepararPastaDaCarga(pasta.filePath(QStringLiteral("ocupado/sub")), erro, titulo).isEmpty());
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8("Não foi possível criar a pasta: ")));
}

TEST(ModelosDaBalanca, SoOMgvTemLayout) {
    const QStringList m = ModelosDeBalanca();
    // The size is asserted first because the default model is an index into this list.
    ASSERT_EQ(m.size(), 11);
    EXPECT_EQ(m[ModeloPadraoDeBalanca()], QStringLiteral("modToledoMGV7"));
    EXPECT_FALSE(ModeloGeraItensMgv(QStringLiteral("modFilizola")));
    EXPECT_FALSE(ModeloGeraItensMgv(QStringLiteral("modUranoURF32")));
    EXPECT_TRUE(ModeloGeraItensMgv(QStringLiteral("modToledoMGV5Ver1")));
}
