// A printed report saved as spreadsheet, CSV, XML and word-processor file:
// the tables the report builder keeps beside its page, written byte for byte
// (separators, quotes, decimal comma, a text that looks like a formula), read
// back as XML and from inside the spreadsheet's package, and the names offered
// for saving kept inside their folder.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "ui/reports/ExportacaoRelatorio.h"
#include "ui/reports/RelatorioHtml.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <zip.h>

namespace {
using namespace ExportacaoRelatorio;

// Two customers' sales: a description with the CSV's separator and quotes,
// one a spreadsheet would run as a formula, one with markup and a line break,
// a negative value and a sale without date.
const char* const kVendas =
    "select cast('MARIA' as varchar(20)) CLIENTE, cast('Feijão \"carioca\"; 1 kg' as varchar(40)) PRODUTO, "
    "cast(2.5 as numeric(15,3)) QTD, cast(1234.5 as numeric(15,2)) TOTAL, cast('2026-03-05' as date) DATA from rdb$database "
    "union all select 'MARIA', '=HIPERLINK(\"x\")', 1, -8.45, null from rdb$database "
    "union all select 'JOSÉ', '</script><b>a&b</b>' || ascii_char(10) || 'segunda', 0.125, 10, date '2026-12-31' from rdb$database";

class ExportacaoRelatorio_ : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)));
        GanchosRelatorio() = {};
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    // The sales grouped by customer, with totals and a summary figure.
    static void Montar(TRelatorioHtml& r) {
        r.AddInfo(QStringLiteral("Empresa: LOJA {1}"));
        r.AddColuna(QStringLiteral("Produto"), QStringLiteral("PRODUTO"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QStringLiteral("Data"), QStringLiteral("DATA"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Qtd"), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), true);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        r.DefinirGrupo(QStringLiteral("CLIENTE"));
        r.AddGrupoColuna(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), TAlinRel::raEsquerda, {});
        r.AddResumo(QStringLiteral("Saldo"), Decimal(123456, 2), true);
        r.ExecutarSQL(QString::fromUtf8(kVendas));
    }
    static QByteArray DoPacote(const QString& xlsx, const char* parte) {
        int erro = 0;
        zip_t* z = zip_open(QFile::encodeName(xlsx).constData(), ZIP_RDONLY, &erro);
        if (!z) return {};
        QByteArray r;
        if (zip_file_t* f = zip_fopen(z, parte, 0)) {
            char buf[4096];
            for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) r.append(buf, static_cast<int>(n));
            zip_fclose(f);
        }
        zip_close(z);
        return r;
    }
};

TEST_F(ExportacaoRelatorio_, CsvComSeparadorAspasVirgulaEFormulaComoTexto) {
    TRelatorioHtml r(QStringLiteral("Vendas por cliente"), QStringLiteral("Março"));
    Montar(r);
    const QByteArray esperado = QByteArray("\xEF\xBB\xBF") + QStringLiteral(
        "Produto;Data;Qtd;Total R$\r\n"
        "Cliente: MARIA\r\n"
        "\"Feijão \"\"carioca\"\"; 1 kg\";05/03/2026;2,5;1234,5\r\n"
        "\"'=HIPERLINK(\"\"x\"\")\";;1;-8,45\r\n"
        "Subtotal;;3,5;1226,05\r\n"
        "Cliente: JOSÉ\r\n"
        "\"</script><b>a&b</b>\nsegunda\";31/12/2026;0,125;10\r\n"
        "Subtotal;;0,125;10\r\n"
        "TOTAL;;3,625;1236,05\r\n"
        "\r\n"
        "Saldo;1234,56\r\n").toUtf8();
    EXPECT_EQ(Csv(r.Exportacao()), esperado) << Csv(r.Exportacao()).toStdString();
}

TEST_F(ExportacaoRelatorio_, XmlLidoDeVoltaComNumerosDatasEMarcacaoComoTexto) {
    TRelatorioHtml r(QStringLiteral("Vendas por cliente"), QStringLiteral("Março & abril"));
    Montar(r);
    QXmlStreamReader x(Xml(r.Exportacao()));
    QStringList vistos;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = x.attributes();
        if (x.name() == QLatin1String("relatorio"))
            vistos << QStringLiteral("relatorio|") + a.value(QStringLiteral("titulo")).toString() + u'|' +
                          a.value(QStringLiteral("filtros")).toString();
        else if (x.name() == QLatin1String("linha"))
            vistos << QStringLiteral("linha|") + a.value(QStringLiteral("tipo")).toString();
        else if (x.name() == QLatin1String("valor") || x.name() == QLatin1String("resumo")) {
            const QString nome = a.value(x.name() == QLatin1String("valor") ? QStringLiteral("coluna") : QStringLiteral("rotulo")).toString();
            const QString valor = a.hasAttribute(QStringLiteral("numero")) ? QStringLiteral("n=") + a.value(QStringLiteral("numero")).toString()
                                  : a.hasAttribute(QStringLiteral("data")) ? QStringLiteral("d=") + a.value(QStringLiteral("data")).toString()
                                                                           : QString();
            vistos << nome + u'|' + valor + u'|' + x.readElementText();
        }
    }
    ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
    const QStringList esperado = {
        QStringLiteral("relatorio|Vendas por cliente|Março & abril"),
        QStringLiteral("linha|grupo"), QStringLiteral("||Cliente: MARIA"),
        QStringLiteral("linha|dado"), QStringLiteral("Produto||Feijão \"carioca\"; 1 kg"), QStringLiteral("Data|d=2026-03-05|05/03/2026"),
        QStringLiteral("Qtd|n=2.5|2,5"), QStringLiteral("Total R$|n=1234.5|1.234,50"),
        QStringLiteral("linha|dado"), QStringLiteral("Produto||=HIPERLINK(\"x\")"), QStringLiteral("Data||"),
        QStringLiteral("Qtd|n=1|1"), QStringLiteral("Total R$|n=-8.45|-8,45"),
        QStringLiteral("linha|subtotal"), QStringLiteral("Produto||Subtotal"), QStringLiteral("Data||"),
        QStringLiteral("Qtd|n=3.5|3,50"), QStringLiteral("Total R$|n=1226.05|1.226,05"),
        QStringLiteral("linha|grupo"), QString::fromUtf8("||Cliente: JOSÉ"),
        QStringLiteral("linha|dado"), QStringLiteral("Produto||</script><b>a&b</b>\nsegunda"), QStringLiteral("Data|d=2026-12-31|31/12/2026"),
        QStringLiteral("Qtd|n=0.125|0,125"), QStringLiteral("Total R$|n=10|10,00"),
        QStringLiteral("linha|subtotal"), QStringLiteral("Produto||Subtotal"), QStringLiteral("Data||"),
        QStringLiteral("Qtd|n=0.125|0,13"), QStringLiteral("Total R$|n=10|10,00"),
        QStringLiteral("linha|total"), QStringLiteral("Produto||TOTAL"), QStringLiteral("Data||"),
        QStringLiteral("Qtd|n=3.625|3,63"), QStringLiteral("Total R$|n=1236.05|1.236,05"),
        QStringLiteral("Saldo|n=1234.56|1.234,56"),
    };
    EXPECT_EQ(vistos, esperado) << vistos.join(QStringLiteral("\n")).toStdString();
}

TEST_F(ExportacaoRelatorio_, RtfEscapaChavesEAcentos) {
    TRelatorioHtml r(QStringLiteral("Vendas {por} cliente"), QString());
    Montar(r);
    const QByteArray rtf = Rtf(r.Exportacao());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    for (const char ch : rtf) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "only ASCII in the file";
    EXPECT_TRUE(rtf.contains("Vendas \\{por\\} cliente"));
    EXPECT_TRUE(rtf.contains("LOJA \\{1\\}"));
    EXPECT_TRUE(rtf.contains("Feij\\u227?o \"carioca\"; 1 kg"));
    EXPECT_TRUE(rtf.contains("JOS\\u201?"));
    EXPECT_TRUE(rtf.contains("</script><b>a&b</b>\\line segunda"));
    EXPECT_TRUE(rtf.contains("\\qr {\\b 1.236,05}\\cell"));
    // Every group opened is closed: a reader would drop the rest otherwise.
    int nivel = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') { ++i; continue; }
        if (rtf[i] == '{') ++nivel;
        if (rtf[i] == '}') ASSERT_GE(--nivel, 0) << i;
    }
    EXPECT_EQ(nivel, 0);
}

TEST_F(ExportacaoRelatorio_, PlanilhaGuardaNumerosDatasETextoSemFormula) {
    TRelatorioHtml r(QStringLiteral("Vendas por cliente"), QString());
    Montar(r);
    const QString xlsx = NaPasta(QStringLiteral("vendas.xlsx"));
    QString erro;
    ASSERT_TRUE(Gravar(r.Exportacao(), TFormatoExportacao::Planilha, xlsx, erro)) << erro.toStdString();
    const QString folha = QString::fromUtf8(DoPacote(xlsx, "xl/worksheets/sheet1.xml"));
    const QString textos = QString::fromUtf8(DoPacote(xlsx, "xl/sharedStrings.xml"));
    ASSERT_FALSE(folha.isEmpty());
    EXPECT_FALSE(folha.contains(QStringLiteral("<f>"))) << "no text became a formula";
    EXPECT_TRUE(textos.contains(QStringLiteral("=HIPERLINK(&quot;x&quot;)")) || textos.contains(QStringLiteral("=HIPERLINK(\"x\")")));
    EXPECT_TRUE(textos.contains(QString::fromUtf8("Feijão &quot;carioca&quot;; 1 kg")) ||
                textos.contains(QString::fromUtf8("Feijão \"carioca\"; 1 kg")));
    // Numbers are numbers (as doubles: -8.45 is written -8.449999999999999).
    static const QRegularExpression valor(QStringLiteral("<c r=\"[A-Z]+[0-9]+\"(?: s=\"[0-9]+\")?><v>([^<]+)</v>"));
    std::vector<double> numeros;
    for (auto it = valor.globalMatch(folha); it.hasNext();) numeros.push_back(it.next().captured(1).toDouble());
    const double serial = QDate(1899, 12, 30).daysTo(QDate(2026, 3, 5));  // the date as a date
    for (const double esperado : {1234.5, -8.45, 0.125, 1226.05, 1236.05, 1234.56, 3.625, serial})
        EXPECT_TRUE(std::any_of(numeros.begin(), numeros.end(), [&](double x) { return std::abs(x - esperado) < 1e-9; })) << esperado;
    // No temporary file left beside it.
    EXPECT_EQ(QDir(QFileInfo(xlsx).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vendas.xlsx")});
}

TEST_F(ExportacaoRelatorio_, PastaInexistenteNaoGravaNadaEDizEmPortugues) {
    TRelatorioHtml r(QStringLiteral("Vendas"), QString());
    Montar(r);
    for (const TFormatoExportacao f : {TFormatoExportacao::Planilha, TFormatoExportacao::CSV, TFormatoExportacao::XML, TFormatoExportacao::Texto}) {
        const QString caminho = NaPasta(QStringLiteral("nao/existe/vendas.") + Codigo(f));
        QString erro;
        EXPECT_FALSE(Gravar(r.Exportacao(), f, caminho, erro)) << Codigo(f).toStdString();
        EXPECT_TRUE(erro.startsWith(QStringLiteral("A pasta")) || erro.startsWith(QStringLiteral("Não foi possível gravar")))
            << erro.toStdString();
        EXPECT_FALSE(QFileInfo::exists(caminho));
    }
}

// The page carries the tables as a block no description can close; paged
// reports give one table of all their rows; the model comes back whole.
TEST_F(ExportacaoRelatorio_, BlocoDaPaginaNaoSeFechaPeloTextoEPaginasViramUmaTabela) {
    TRelatorioHtml r(QStringLiteral("Vendas por cliente"), QString());
    r.LinhasPorPagina = 1;
    r.Exportacoes = {TFormatoExportacao::CSV, TFormatoExportacao::PDF};
    Montar(r);
    const QString pagina = r.Documento();
    EXPECT_TRUE(pagina.contains(QStringLiteral("<button id=\"exp-csv\" onclick=\"exportar('csv')\">CSV</button>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<button id=\"exp-pdf\" onclick=\"exportar('pdf')\">PDF</button>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("exp-xlsx")));
    static const QRegularExpression bloco(QStringLiteral("<script type=\"application/json\" id=\"dados-exportacao\">([^<]*)</script>"));
    const auto m = bloco.match(pagina);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_FALSE(pagina.contains(QStringLiteral("</script><b>")));
    const std::optional<TDocumentoExportado> d = DoJson(m.captured(1).toUtf8());
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->tabelas.size(), 1);
    EXPECT_EQ(d->tabelas[0].linhas.size(), 8);  // 2 groups, 3 rows, 2 subtotals, the total
    EXPECT_EQ(ParaJson(*d), ParaJson(r.Exportacao()));
    EXPECT_EQ(d->tabelas[0].linhas[2].celulas[0].texto, QStringLiteral("=HIPERLINK(\"x\")"));
    // Without formats the page has neither buttons nor block.
    TRelatorioHtml simples(QStringLiteral("Vendas"), QString());
    Montar(simples);
    EXPECT_FALSE(simples.Documento().contains(QStringLiteral("dados-exportacao")));
    EXPECT_FALSE(simples.Documento().contains(QStringLiteral("exportar(")));
}

TEST(ExportacaoRelatorioRegras, NomeSugeridoFicaNaPastaEExtensaoCompleta) {
    const QDateTime quando(QDate(2026, 3, 5), QTime(14, 5, 9));
    struct Caso { const char* titulo; const char* nome; };
    const Caso casos[] = {
        {"Relação de Aniversariantes", "Rela_o_de_Aniversariantes20260305_140509.xlsx"},
        {"../../etc/passwd", "etc_passwd20260305_140509.xlsx"},
        {"/root/.ssh/x", "root_ssh_x20260305_140509.xlsx"},
    };
    for (const Caso& k : casos) {
        const QString nome = NomeSugerido(QStringLiteral("/tmp/rel"), QString::fromUtf8(k.titulo), TFormatoExportacao::Planilha, quando);
        EXPECT_EQ(nome, QStringLiteral("/tmp/rel/") + QString::fromUtf8(k.nome)) << k.titulo;
    }
    struct Ext { const char* escolhido; TFormatoExportacao f; const char* gravado; };
    const Ext exts[] = {
        {"/tmp/a/vendas", TFormatoExportacao::CSV, "/tmp/a/vendas.csv"},
        {"/tmp/a/vendas.CSV", TFormatoExportacao::CSV, "/tmp/a/vendas.CSV"},
        {"/tmp/a/vendas.csv", TFormatoExportacao::Planilha, "/tmp/a/vendas.csv.xlsx"},
        {"/tmp/a/v.1", TFormatoExportacao::Texto, "/tmp/a/v.1.rtf"},
        {"", TFormatoExportacao::XML, ""},
    };
    for (const Ext& k : exts) EXPECT_EQ(ComExtensao(QString::fromUtf8(k.escolhido), k.f), QString::fromUtf8(k.gravado)) << k.escolhido;
    for (const TFormatoExportacao f : {TFormatoExportacao::PDF, TFormatoExportacao::Planilha, TFormatoExportacao::CSV,
                                       TFormatoExportacao::XML, TFormatoExportacao::Texto})
        EXPECT_EQ(DoCodigo(Codigo(f)), f);
    EXPECT_EQ(DoCodigo(QStringLiteral("exe")), std::nullopt);
}
}  // namespace
