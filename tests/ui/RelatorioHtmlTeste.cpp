// The HTML report builder: rows from a real query, groups, subtotals and
// totals, escaping of data, the company header and the written file.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "ui/kit/Espera.h"
#include "ui/reports/EsperaRelatorio.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
using namespace RelatorioHtml;

TEST(RelatorioHtmlRegras, NomeDoArquivoPeloTitulo) {
    const QDateTime quando(QDate(2026, 3, 5), QTime(14, 5, 9));
    struct Caso { const char* titulo; const char* nome; };
    const Caso casos[] = {
        {"Lista de NFC-e", "Lista_de_NFC_e20260305_140509.html"},
        {"Histórico de Movimentação", "Hist_rico_de_Movimenta_o20260305_140509.html"},
        {"Vendas!", "Vendas_20260305_140509.html"},
        {"  ../Caixa  ", "Caixa_20260305_140509.html"},
        {"!!! --- ", "20260305_140509.html"},
    };
    for (const Caso& k : casos) EXPECT_EQ(NomeDoArquivo(QString::fromUtf8(k.titulo), quando), QString::fromUtf8(k.nome)) << k.titulo;
}

TEST(RelatorioHtmlRegras, NumerosComSeparadoresBrasileiros) {
    struct Caso { Decimal v; int min, max; bool agrupar; const char* texto; };
    const Caso casos[] = {
        {Decimal(123456789, 2), 2, 2, true, "1.234.567,89"},
        {Decimal(-1234565, 3), 2, 2, true, "-1.234,57"},
        {Decimal(25, 1), 0, 3, true, "2,5"},
        {Decimal(1000, 0), 0, 3, true, "1.000"},
        {Decimal(12345678, 4), 0, 3, true, "1.234,568"},
        {Decimal(-4, 3), 2, 2, true, "0,00"},
        {Decimal(12345, 1), 0, 0, false, "1235"},
        {Decimal(0, 0), 2, 2, true, "0,00"},
        {Decimal(5, 3), 2, 2, true, "0,01"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(FormatarNumero(k.v, k.min, k.max, k.agrupar), QString::fromUtf8(k.texto)) << k.texto;
}

TEST(RelatorioHtmlRegras, EscapeDeTextoEAtributo) {
    EXPECT_EQ(EscaparTexto(QStringLiteral("<b>&\"x\"")), QStringLiteral("&lt;b&gt;&amp;\"x\""));
    EXPECT_EQ(EscaparAtributo(QStringLiteral("Obs \"livre\" & <x>")), QStringLiteral("Obs &quot;livre&quot; &amp; &lt;x&gt;"));
}

class RelatorioHtmlLogo : public TesteComPasta {};

TEST_F(RelatorioHtmlLogo, LogoPeloTamanhoEFormato) {
    EXPECT_EQ(LogoComoDataUri(QByteArray("\x89PNG", 4)), QStringLiteral("data:image/png;base64,iVBORw=="));
    EXPECT_TRUE(LogoComoDataUri(QByteArray("\xFF\xD8\xFF\xE0", 4)).startsWith(QStringLiteral("data:image/jpeg;base64,")));
    EXPECT_TRUE(LogoComoDataUri(QByteArray("BM00")).startsWith(QStringLiteral("data:image/bmp;base64,")));
    EXPECT_TRUE(LogoComoDataUri(QByteArray("GIF89a")).startsWith(QStringLiteral("data:image/gif;base64,")));
    EXPECT_EQ(LogoComoDataUri(QByteArray("\x89PN", 3)), QString());
    EXPECT_EQ(LogoComoDataUri(QByteArray("RIFF....WEBP")), QString());
    QByteArray grande(2'097'153, 'x');
    grande[0] = '\x89'; grande[1] = 'P'; grande[2] = 'N';
    EXPECT_EQ(LogoComoDataUri(grande), QString());
    grande.chop(1);
    EXPECT_FALSE(LogoComoDataUri(grande).isEmpty());
    const QStringList log = LinhasDoLog(QStringLiteral("Relatorio"));
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].contains(QStringLiteral("| logo fora do cabecalho | tamanho 3 bytes"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains(QStringLiteral("| logo fora do cabecalho | formato desconhecido"))) << log[1].toStdString();
    EXPECT_TRUE(log[2].contains(QStringLiteral("| logo fora do cabecalho | tamanho 2097153 bytes"))) << log[2].toStdString();
}

// Rows A, A, B, A: the last A is a group of its own (groups are runs).
const char* const kVendas =
    "select cast('A' as varchar(10)) ORIGEM, cast('NF 1' as varchar(20)) DOC, cast(2.5 as numeric(15,3)) QTD, "
    "cast(1234.5 as numeric(15,2)) TOTAL, cast('2026-03-01' as date) DATA, cast('<b>&\"x\"' as varchar(20)) OBS, "
    "cast(12.5 as numeric(9,2)) PERC from rdb$database "
    "union all select 'A', 'NF 2', 1, 10.25, date '2026-03-02', null, null from rdb$database "
    "union all select 'B', 'NF 3', 1000, 0.1, date '2026-03-03', ' livre ', 3 from rdb$database "
    "union all select 'A', 'NF 4', 0.125, 5, null, '', 0 from rdb$database "
    "union all select cast(:ORIGEM as varchar(10)), 'NF 5', 1, 1, null, '', 0 from rdb$database where 1 = :TEM";

class RelatorioHtml : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)));
        GanchosRelatorio() = {};
    }
    void TearDown() override {
        GanchosRelatorio() = {};
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    static void ColunasDeVenda(TRelatorioHtml& r) {
        r.AddColuna(QStringLiteral("Documento"), QStringLiteral("DOC"), TAlinRel::raEsquerda, QStringLiteral("texto"), false);
        r.AddColuna(QStringLiteral("Data"), QStringLiteral("DATA"), TAlinRel::raCentro, QStringLiteral("DATA"), false);
        r.AddColuna(QStringLiteral("Qtd"), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), true);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("Moeda"), true);
        r.AddColuna(QStringLiteral("Obs \"livre\""), QStringLiteral("OBS"), TAlinRel::raEsquerda, QString(), false);
    }
    static int Conta(const QString& texto, const QString& trecho) { return texto.count(trecho); }
};

TEST_F(RelatorioHtml, GruposSubtotaisETotais) {
    TRelatorioHtml r(QStringLiteral("Vendas <por> origem"), QStringLiteral("Março & abril"));
    ColunasDeVenda(r);
    r.DefinirGrupo(QStringLiteral("ORIGEM"));
    r.AddGrupoColuna(QStringLiteral("Origem"), QStringLiteral("ORIGEM"), TAlinRel::raEsquerda, QString());
    r.AddGrupoColuna(QStringLiteral("Sem valor"), QStringLiteral("OBS_INEXISTENTE"), TAlinRel::raEsquerda, QString());
    r.AddGrupoColuna(QString(), QStringLiteral("DOC"), TAlinRel::raEsquerda, QString());
    r.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("Z"), 0});
    EXPECT_EQ(r.QtdLinhas(), 4);
    EXPECT_EQ(r.QtdGrupos(), 3);
    const QString d = r.Documento();
    EXPECT_EQ(Conta(d, QStringLiteral("<tr class=\"grp\">")), 3);
    EXPECT_TRUE(d.contains(QStringLiteral("<tr class=\"grp\"><td data-g=\"1\" colspan=\"5\">Origem: A   |   NF 1</td></tr>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<table class=\"comgrupo\"><thead><tr><th>Documento</th><th class=\"cen\">Data</th>"
                                          "<th class=\"dir\">Qtd</th><th class=\"dir\">Total R$</th><th>Obs \"livre\"</th></tr>")));
    // One row, cell by cell.
    EXPECT_TRUE(d.contains(QStringLiteral(
        "<tr><td data-l=\"Documento\">NF 1</td><td data-l=\"Data\" class=\"cen\">01/03/2026</td>"
        "<td data-l=\"Qtd\" class=\"dir\">2,5</td><td data-l=\"Total R$\" class=\"dir\">1.234,50</td>"
        "<td data-l=\"Obs &quot;livre&quot;\">&lt;b&gt;&amp;\"x\"</td></tr>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<td data-l=\"Qtd\" class=\"dir\">1.000</td>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<td data-l=\"Obs &quot;livre&quot;\">livre</td>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<td data-l=\"Data\" class=\"cen\"></td>")));
    // Subtotals per run of the group, always with two decimals.
    const QString sub = QStringLiteral("<tr class=\"sub\"><td>Subtotal</td><td></td><td class=\"dir\" data-l=\"Subtotal Qtd\">%1</td>"
                                       "<td class=\"dir\" data-l=\"Subtotal Total R$\">%2</td><td></td></tr>");
    EXPECT_TRUE(d.contains(sub.arg(QStringLiteral("3,50"), QStringLiteral("1.244,75"))));
    EXPECT_TRUE(d.contains(sub.arg(QStringLiteral("1.000,00"), QStringLiteral("0,10"))));
    EXPECT_TRUE(d.contains(sub.arg(QStringLiteral("0,13"), QStringLiteral("5,00"))));
    EXPECT_EQ(Conta(d, QStringLiteral("<tr class=\"sub\">")), 3);
    EXPECT_TRUE(d.contains(QStringLiteral("<tfoot><tr><td>TOTAL</td><td></td><td class=\"dir\" data-l=\"TOTAL Qtd\">1.003,63</td>"
                                          "<td class=\"dir\" data-l=\"TOTAL Total R$\">1.249,85</td><td></td></tr></tfoot></table>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<title>Vendas &lt;por&gt; origem</title>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<div class=\"sub\">Março &amp; abril</div>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<div class=\"meta\">Emitido em 05/03/2026 14:05 &nbsp;|&nbsp; 3 documento(s), 4 item(ns)</div>")));
    EXPECT_TRUE(d.contains(QStringLiteral("Montando Vendas &lt;por&gt; origem...</div><div class=\"lsub\">4 registro(s)</div>")));
}

// Printed in pages: the same rows in order, cut every N, each page closed by
// "Página: N" and its legend, the totals only on the last; a report without
// pages has no footer at all, and with no rows there is still page 1.
TEST_F(RelatorioHtml, PaginasNumeradasNoRodape) {
    const auto corpos = [](const QString& d) {
        QString r;
        static const QRegularExpression corpo(QStringLiteral("<tbody>\n(.*?)</tbody>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (auto m = corpo.globalMatch(d); m.hasNext();) r += m.next().captured(1);
        return r;
    };
    TRelatorioHtml corrido(QStringLiteral("Vendas"), QString());
    ColunasDeVenda(corrido);
    corrido.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("Z"), 1});
    const QString semPaginas = corrido.Documento();
    EXPECT_FALSE(semPaginas.contains(QString::fromUtf8("Página:")));
    EXPECT_FALSE(semPaginas.contains(QStringLiteral("class=\"pagina")));

    struct Caso { int porPagina, paginas; };
    for (const Caso k : {Caso{2, 3}, Caso{5, 1}, Caso{4, 2}, Caso{30, 1}}) {
        TRelatorioHtml r(QStringLiteral("Vendas"), QString());
        ColunasDeVenda(r);
        r.LinhasPorPagina = k.porPagina;
        r.LegendaDaPagina = QStringLiteral("Legenda: [Rc - Recusado] <x>");
        r.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("Z"), 1});
        const QString d = r.Documento();
        EXPECT_EQ(corpos(d), corpos(semPaginas)) << k.porPagina;
        EXPECT_EQ(Conta(d, QStringLiteral("<tbody>")), k.paginas);
        EXPECT_EQ(Conta(d, QStringLiteral("<div class=\"pagina quebra\">")), k.paginas - 1);
        EXPECT_EQ(Conta(d, QStringLiteral("<tfoot>")), 1);
        for (int p = 1; p <= k.paginas; ++p)
            EXPECT_TRUE(d.contains(QString::fromUtf8("<span>Legenda: [Rc - Recusado] &lt;x&gt;</span><span>Página: %1</span></div>").arg(p)))
                << k.porPagina << " " << p;
        EXPECT_FALSE(d.contains(QString::fromUtf8("Página: %1<").arg(k.paginas + 1)));
        // The totals close the last page, above its footer.
        EXPECT_LT(d.indexOf(QStringLiteral("<tfoot>")), d.indexOf(QString::fromUtf8("Página: %1<").arg(k.paginas)));
        EXPECT_GT(d.indexOf(QStringLiteral("<tfoot>")), d.lastIndexOf(QStringLiteral("<div class=\"pagina quebra\">")));
    }
    TRelatorioHtml vazio(QStringLiteral("Vendas"), QString());
    ColunasDeVenda(vazio);
    vazio.LinhasPorPagina = 2;
    vazio.ExecutarSQL(QStringLiteral("select * from (") + QString::fromUtf8(kVendas) + QStringLiteral(") where DOC = 'nenhum'"),
                      {QStringLiteral("Z"), 0});
    const QString d = vazio.Documento();
    EXPECT_TRUE(d.contains(QString::fromUtf8("<span></span><span>Página: 1</span>")));
    EXPECT_FALSE(d.contains(QStringLiteral("pagina quebra")));
}

TEST_F(RelatorioHtml, SemLinhasMostraCabecalhoETotalZerado) {
    TRelatorioHtml vazio(QStringLiteral("Vendas"), QString());
    ColunasDeVenda(vazio);
    vazio.ExecutarSQL(QStringLiteral("select * from (") + QString::fromUtf8(kVendas) + QStringLiteral(") where DOC = 'nenhum'"),
                      {QStringLiteral("Z"), 0});
    EXPECT_EQ(vazio.QtdLinhas(), 0);
    const QString d = vazio.Documento();
    EXPECT_TRUE(d.contains(QStringLiteral("<table><thead><tr><th>Documento</th>")));
    EXPECT_TRUE(d.contains(QStringLiteral("</tr></thead><tbody>\n</tbody><tfoot><tr><td>TOTAL</td><td></td>"
                                          "<td class=\"dir\" data-l=\"TOTAL Qtd\">0,00</td>")));
    EXPECT_TRUE(d.contains(QStringLiteral(" &nbsp;|&nbsp; 0 registro(s)</div>")));
    EXPECT_FALSE(d.contains(QStringLiteral("<h2>")));
    EXPECT_FALSE(d.contains(QStringLiteral("class=\"infos\"")));
    EXPECT_FALSE(d.contains(QStringLiteral("class=\"resumo\"")));
    EXPECT_FALSE(d.contains(QStringLiteral("class=\"assin\"")));
}

TEST_F(RelatorioHtml, GrupoSemCampoSaiSemGruposMasComClasse) {
    TRelatorioHtml r(QStringLiteral("Vendas"), QString());
    ColunasDeVenda(r);
    r.DefinirGrupo(QStringLiteral("FILIAL"));
    r.AddColuna(QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR"), TAlinRel::raEsquerda, QString(), false);
    r.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("C"), 1});
    EXPECT_EQ(r.QtdLinhas(), 5);
    EXPECT_EQ(r.QtdGrupos(), 0);
    const QString d = r.Documento();
    EXPECT_TRUE(d.contains(QStringLiteral("<table class=\"comgrupo\">")));
    EXPECT_FALSE(d.contains(QStringLiteral("<tr class=\"grp\">")));
    EXPECT_FALSE(d.contains(QStringLiteral("<tr class=\"sub\">")));
    EXPECT_EQ(Conta(d, QStringLiteral("<td data-l=\"Vendedor\"></td>")), 5);
    EXPECT_TRUE(d.contains(QStringLiteral(" &nbsp;|&nbsp; 5 registro(s)</div>")));
}

TEST_F(RelatorioHtml, SecoesGuardamSeusTotais) {
    TRelatorioHtml r(QStringLiteral("Caixa"), QString());
    r.NovaSecao(QStringLiteral("Entradas"));
    r.AddColuna(QStringLiteral("Doc"), QStringLiteral("DOC"), TAlinRel::raEsquerda, QString(), false);
    r.AddColuna(QStringLiteral("Valor"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    r.DefinirGrupo(QStringLiteral("ORIGEM"));
    r.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("Z"), 0});
    r.NovaSecao(QStringLiteral("Saídas & ajustes"));
    r.AddColuna(QStringLiteral("Doc"), QStringLiteral("DOC"), TAlinRel::raEsquerda, QString(), false);
    r.AddColuna(QStringLiteral("Percentual"), QStringLiteral("PERC"), TAlinRel::raDireita, QStringLiteral("perc"), false);
    r.AddColuna(QStringLiteral("Valor"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("inteiro"), true);
    r.ExecutarSQL(QStringLiteral("select * from (") + QString::fromUtf8(kVendas) + QStringLiteral(") where ORIGEM = 'B'"),
                  {QStringLiteral("Z"), 0});
    r.AddInfo(QStringLiteral("Período: 01/03 a 05/03 <todos>"));
    r.AddResumo(QStringLiteral("Saldo"), Decimal(124985, 2), true);
    r.AddResumo(QStringLiteral("Taxas"), Decimal(-15, 1), false);
    r.RotuloAssinatura = QStringLiteral("Responsável & caixa");
    EXPECT_EQ(r.QtdLinhas(), 5);
    EXPECT_EQ(r.QtdGrupos(), 3);
    ASSERT_EQ(r.Secoes().size(), 2);
    EXPECT_TRUE(r.Secoes()[0].Cols.isEmpty());  // the heading-only first call
    EXPECT_TRUE(r.Secoes()[1].ComGrupo);
    EXPECT_EQ(r.Secoes()[1].Cols[1].Total, Decimal(124985, 2));
    const QString d = r.Documento();
    const qsizetype entradas = d.indexOf(QStringLiteral("<h2>Entradas</h2>"));
    const qsizetype saidas = d.indexOf(QStringLiteral("<h2>Saídas &amp; ajustes</h2>"));
    ASSERT_GE(entradas, 0);
    ASSERT_GT(saidas, entradas);
    EXPECT_TRUE(d.mid(entradas, saidas - entradas).contains(QStringLiteral("data-l=\"TOTAL Valor\">1.249,85</td>")));
    EXPECT_TRUE(d.mid(saidas).contains(QStringLiteral("<table><thead>")));
    EXPECT_TRUE(d.mid(saidas).contains(QStringLiteral("data-l=\"TOTAL Valor\">0,10</td>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<td data-l=\"Percentual\" class=\"dir\">3,00%</td>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<td data-l=\"Valor\" class=\"dir\">0</td>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<div class=\"infos\">\n<div>Período: 01/03 a 05/03 &lt;todos&gt;</div>\n</div>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<div class=\"forte\"><span>Saldo</span><span>1.249,85</span></div>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<div><span>Taxas</span><span>-1,50</span></div>")));
    EXPECT_TRUE(d.contains(QStringLiteral("<div class=\"assin\"><div class=\"linha\"></div>Responsável &amp; caixa</div>")));
    EXPECT_TRUE(d.contains(QStringLiteral("3 documento(s), 5 item(ns)")));
}

TEST_F(RelatorioHtml, CabecalhoDaEmpresaELogo) {
    Sql(QStringLiteral("delete from EMPRESA"));
    {
        auto outra = banco->Conectar();
        TConsulta q(*outra, QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, CNPJ, LOGOMARCA) values (1, :R, :C, :L)"));
        q.Param(QStringLiteral("R")).ComoTexto(QStringLiteral(" Loja <Centro> & Cia "));
        q.Param(QStringLiteral("C")).ComoTexto(QStringLiteral("12345678000195"));
        q.Param(QStringLiteral("L")).ComoBytes(QByteArray("\x89PNG\r\n", 6));
        q.Executar();
    }
    c->qryEmpresa.Abrir();
    dados->vUsuario = QStringLiteral(" Ana <adm> ");
    TRelatorioHtml r(QStringLiteral("Clientes"), QString());
    r.ContatoEmpresa = QStringLiteral("  (48) 3222-1111 & zap ");
    r.ComLogo = true;
    const QString d = r.Documento();
    EXPECT_TRUE(d.contains(QStringLiteral("<header>\n<img class=\"logo\" alt=\"\" src=\"data:image/png;base64,iVBORw0K\">\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("<div class=\"empresa\">Loja &lt;Centro&gt; &amp; Cia &nbsp;|&nbsp; CNPJ: 12345678000195"
                                          " &nbsp;|&nbsp; (48) 3222-1111 &amp; zap</div>")));
    EXPECT_TRUE(d.contains(QStringLiteral("Emitido em 05/03/2026 14:05 por Ana &lt;adm&gt; &nbsp;|&nbsp; 0 registro(s)")));
    r.ComLogo = false;
    EXPECT_FALSE(r.Documento().contains(QStringLiteral("<img")));
}

TEST_F(RelatorioHtml, ArquivoUtf8ComBomNaPastaDeRelatorios) {
    QStringList passos;
    GanchosRelatorio().AbrirEspera = [&](const QString& t) { passos << QStringLiteral("abrir ") + t; };
    GanchosRelatorio().FecharEspera = [&] { passos << QStringLiteral("fechar"); };
    GanchosRelatorio().Exibir = [&](const QString& caminho, const QString& titulo, const std::function<void()>& termica,
                                    const QString& fone, const QString& nome) {
        passos << QStringLiteral("exibir ") + caminho + u' ' + titulo + (termica ? QStringLiteral(" 80") : QString()) + fone + nome;
    };
    const QString esperado = NaPasta(QStringLiteral("Relatorio/html/Lista_de_NFC_e20260305_140509.html"));
    GravarTexto(esperado, QStringLiteral("antigo"));
    {
        TRelatorioHtml r(QStringLiteral("Lista de NFC-e"), QString());
        ColunasDeVenda(r);
        r.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("Ç"), 1});
        r.Abrir([] {});
    }
    ASSERT_EQ(passos.size(), 3);
    EXPECT_EQ(passos[0], QStringLiteral("abrir Montando Lista de NFC-e"));
    EXPECT_EQ(passos[1], QStringLiteral("fechar"));
    EXPECT_EQ(passos[2], QStringLiteral("exibir ") + esperado + QStringLiteral(" Lista de NFC-e 80"));
    QFile f(esperado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html><html lang=\"pt-BR\"><head>\r\n<meta charset=\"utf-8\">\r\n"));
    EXPECT_TRUE(bytes.endsWith("</body></html>\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("<td data-l=\"Documento\">NF 5</td>").toUtf8()));
    EXPECT_TRUE(bytes.contains("<td data-l=\"Obs &quot;livre&quot;\">&lt;b&gt;&amp;\"x\"</td>"));
    EXPECT_TRUE(bytes.contains("setTimeout(esconderCarregando,8000);\r\n</script>\r\n"));
    EXPECT_EQ(QDir(NaPasta(QStringLiteral("Relatorio/html"))).entryList(QDir::Files).size(), 1);
}

TEST_F(RelatorioHtml, EsperaFechaSemLinhasENaDestruicao) {
    int abertas = 0;
    GanchosRelatorio().AbrirEspera = [&](const QString&) { ++abertas; };
    GanchosRelatorio().FecharEspera = [&] { --abertas; };
    {
        TRelatorioHtml r(QStringLiteral("Nada"), QString());
        ColunasDeVenda(r);
        r.ExecutarSQL(QStringLiteral("select * from (") + QString::fromUtf8(kVendas) + QStringLiteral(") where 1 = 0"),
                      {QStringLiteral("Z"), 0});
        EXPECT_EQ(abertas, 0);
        r.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("Z"), 0});
        EXPECT_EQ(abertas, 1);
        EXPECT_ANY_THROW(r.ExecutarSQL(QStringLiteral("select * from TABELA_QUE_NAO_EXISTE")));
        EXPECT_EQ(abertas, 1);
    }
    EXPECT_EQ(abertas, 0);
}
}  // namespace

namespace {
TfrmStatus* JanelaDeEspera() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmStatus*>(w); s && s->isVisible()) return s;
    return nullptr;
}

TEST_F(RelatorioHtml, JanelaDeEsperaNaTela) {
    InstalarEsperaDoRelatorio();
    {
        TRelatorioHtml r(QStringLiteral("Estoque"), QString());
        ColunasDeVenda(r);
        r.ExecutarSQL(QString::fromUtf8(kVendas), {QStringLiteral("Z"), 0});
        TfrmStatus* espera = JanelaDeEspera();
        ASSERT_NE(espera, nullptr);
        EXPECT_EQ(espera->Mensagem(), QStringLiteral("Montando Estoque"));
        r.Abrir();
        EXPECT_EQ(JanelaDeEspera(), nullptr);
    }
    EXPECT_EQ(JanelaDeEspera(), nullptr);
}
}  // namespace
