// The NFC-e panel's rules without a window: the list and its cards, the
// marking of a voided range, the fiscal stock of a cancelled or recovered
// note, the rebuilding of a note's rows from its XML, and the technical
// details with the queue's switch.
#include "catalog/BaseEstoque.h"
#include "fiscal/nfce/AcoesPainelNFCe.h"
#include "fiscal/nfce/EstoqueFiscalNFCe.h"
#include "fiscal/nfce/PainelNFCe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"

#include <gtest/gtest.h>

using namespace PainelNFCe;

namespace {
class PainelNFCeRegras : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO) values (2, 'OUTRA LOJA')");
        Sql("update EMPRESA set ID_CAIXA_GERAL = 3, EXIBE_ESTOQUE_FISCAL = 'S' where CODIGO = 1");
    }
    void Nota(int codigo, int numero, const char* situacao, const char* total = "10", int empresa = 1, const char* data = "2026-03-10",
              const char* chave = "") {
        Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, TOTAL, DATA_EMISSAO, CHAVE, "
                           "XML) values (%1, %2, '1', '65', %3, '%4', %5, '%6', '%7', 'xml da nota %2')")
                .arg(codigo)
                .arg(numero)
                .arg(empresa)
                .arg(QLatin1String(situacao), QLatin1String(total), QLatin1String(data), QLatin1String(chave)));
    }
    void Item(int codigo, int nota, int produto, const char* qtd, const char* total = "null") {
        Sql(QStringLiteral("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, TOTAL) values (%1, %2, 1, %3, %4, %5)")
                .arg(codigo)
                .arg(nota)
                .arg(produto)
                .arg(QLatin1String(qtd), QLatin1String(total)));
    }
    TFiltroListaNFCe Filtro(const QString& situacao = QStringLiteral("T")) {
        TFiltroListaNFCe f;
        f.empresa = 1;
        f.inicio = QDate(2026, 3, 1);
        f.fim = QDate(2026, 3, 31);
        f.situacao = situacao;
        return f;
    }
    QString Lista(const TFiltroListaNFCe& f) {
        TConsulta q(dados->Conexao);
        AbrirLista(q, f);
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo("NUMERO").ComoTexto();
        q.Fechar();
        dados->Conexao.Transacao().Commit();
        return r.join(',');
    }
};
}  // namespace

TEST_F(PainelNFCeRegras, ListaCartoesEBusca) {
    Nota(1, 1, "T", "150.50");
    Nota(2, 2, "T", "150.49");
    Nota(3, 3, "O", "20");
    Nota(4, 4, "C", "30");
    Nota(5, 5, "T", "99", 1, "2026-04-01");   // outside the period
    Nota(6, 6, "T", "500", 2);                // another company
    EXPECT_EQ(Lista(Filtro()), "1,2");
    const auto n = ContarSituacoesNFCe(dados->Conexao, Filtro());
    EXPECT_EQ((std::vector<int>(n.begin(), n.end())), (std::vector<int>{2, 0, 0, 0, 1, 0, 1, 0}));
    // A situation with no rows lists nothing while the cards still count.
    EXPECT_EQ(Lista(Filtro("R")), "");
    // Search by the total: at least the amount typed, comma or point; a text
    // that is not an amount matches nothing.
    struct {
        const char* busca;
        const char* lista;
    } totais[] = {{"150,5", "1"}, {"150.49", "2,1"}, {"abc", ""}, {"", "2,1"}};   // sorted by the total
    for (const auto& c : totais) {
        TFiltroListaNFCe f = Filtro();
        f.coluna = cnTotal;
        f.busca = QString::fromLatin1(c.busca);
        EXPECT_EQ(Lista(f), c.lista) << c.busca;
    }
    // Typed text reaches the database as a parameter, never as SQL.
    TFiltroListaNFCe f = Filtro();
    f.coluna = cnChave;
    f.busca = QStringLiteral("' or 1=1 --");
    EXPECT_EQ(Lista(f), "");
    f.coluna = cnNumero;
    f.busca.clear();
    f.descendente = true;
    EXPECT_EQ(Lista(f), "2,1");
}

TEST_F(PainelNFCeRegras, TextosDosCartoes) {
    EXPECT_EQ(TextoDaContagem("T", 1), QString::fromUtf8("1 nota transmitida no período"));
    EXPECT_EQ(TextoDaContagem("O", 3), QString::fromUtf8("3 notas em contingência no período"));
    EXPECT_EQ(TextoDaContagem("?", 0), QString::fromUtf8("0 notas transmitidas no período"));
    EXPECT_EQ(IndiceDaSituacaoNFCe("X"), 7);
    EXPECT_EQ(IndiceDaSituacaoNFCe("Z"), 0);
    EXPECT_EQ(CorDaSituacaoNFCe("D"), "#DC3545");
    EXPECT_EQ(CorDaSituacaoNFCe("I"), "#6C757D");
}

// Voiding 10-12: 'G' turns 'I' without XML or items, 'T' stays, a number
// without a note gets a placeholder. 'C', 'X' and 'D' keep their standing.
TEST_F(PainelNFCeRegras, FaixaInutilizada) {
    Nota(10, 10, "G");
    Item(100, 10, 1, "1");
    Nota(11, 11, "T");
    Nota(13, 13, "C");
    Nota(14, 14, "X");
    Nota(15, 15, "D");
    AcoesPainelNFCe::TFaixa f;
    f.serie = QStringLiteral("1");
    f.inicial = 10;
    f.final = 15;
    AcoesPainelNFCe::MarcarFaixaInutilizada(*dados, f);
    EXPECT_EQ(Texto("select list(NUMERO || SITUACAO, ',') from (select NUMERO, SITUACAO from NFCE_MASTER where NUMERO between 10 "
                    "and 15 order by NUMERO)"),
              "10I,11T,12I,13C,14X,15D");
    EXPECT_EQ(Texto("select coalesce(XML, 'sem') from NFCE_MASTER where CODIGO = 10"), "sem");
    EXPECT_EQ(Texto("select count(*) from NFCE_DETALHE where FKVENDA = 10"), "0");
    EXPECT_EQ(Texto("select CHAVE || '|' || FK_CAIXA || '|' || FKEMPRESA || '|' || TOTAL from NFCE_MASTER where NUMERO = 12"),
              "INUTILIZADA|3|1|0.00");
    EXPECT_EQ(Texto("select XML from NFCE_MASTER where CODIGO = 11"), "xml da nota 11");
}

// An off-line note was printed with its key: a range holding one is refused.
TEST_F(PainelNFCeRegras, FaixaComContingenciaRecusada) {
    Nota(20, 20, "G");
    Nota(21, 21, "O");
    AcoesPainelNFCe::TFaixa f;
    f.serie = QStringLiteral("1");
    f.inicial = 19;
    f.final = 22;
    EXPECT_EQ(AcoesPainelNFCe::NumerosEmContingencia(*dados, f), QList<int>{21});
    f.inicial = 22;
    EXPECT_TRUE(AcoesPainelNFCe::NumerosEmContingencia(*dados, f).isEmpty());
}

// What the voiding page may send: a series of the layout and numbers of one
// to nine digits; anything else is refused before the database or the
// authority is asked.
TEST_F(PainelNFCeRegras, FaixaDigitadaConferida) {
    const struct {
        const char* serie;
        int inicial, final;
        bool aceita;
    } casos[] = {{"1", 10, 12, true},        {"999", 1, 999999999, true}, {"", 10, 12, false},
                 {"1A", 10, 12, false},      {"12345678901", 1, 1, false}, {"1000", 1, 1, false},
                 {"1", 0, 12, false},        {"1", -5, 12, false},         {"1", 10, 1000000000, false},
                 {"1", 12, 10, true}};   // reversed: the authority's answer decides, no row is marked
    for (const auto& c : casos) {
        AcoesPainelNFCe::TFaixa f;
        f.serie = QString::fromLatin1(c.serie);
        f.inicial = c.inicial;
        f.final = c.final;
        EXPECT_EQ(AcoesPainelNFCe::ConferirFaixa(f).isEmpty(), c.aceita) << c.serie << " " << c.inicial << "-" << c.final;
    }
}

// The items come back into the fiscal stock only when they went out, and
// leave it only once.
TEST_F(PainelNFCeRegras, EstoqueFiscalSegueAMarcaDaNota) {
    Produto(1, "10", "10");
    Nota(30, 30, "C");   // authorised by the queue: nothing went out
    Item(300, 30, 1, "2");
    Nota(31, 31, "C");   // authorised at the till: its items went out
    Item(310, 31, 1, "3");
    Sql("update NFCE_MASTER set ESTOQUE_FISCAL_SAIU = 'S' where CODIGO = 31");
    EXPECT_FALSE(AcoesPainelNFCe::DepoisDoCancelamento(*dados, 30).isEmpty());   // no sale behind it: said, not raised
    EXPECT_EQ(Fiscal(1).toDouble(), 10);
    AcoesPainelNFCe::DepoisDoCancelamento(*dados, 31);
    EXPECT_EQ(Fiscal(1).toDouble(), 13);
    EXPECT_FALSE(DevolverAoEstoqueFiscal(*dados, 31));   // a second time moves nothing
    EXPECT_EQ(Fiscal(1).toDouble(), 13);
    // Recovery: out once, however many times it runs.
    Nota(32, 32, "T");
    Item(320, 32, 1, "4");
    EXPECT_TRUE(BaixarDoEstoqueFiscal(*dados, 32));
    EXPECT_FALSE(BaixarDoEstoqueFiscal(*dados, 32));
    EXPECT_EQ(Fiscal(1).toDouble(), 9);
    // A company without a fiscal balance moves nothing.
    Sql("update EMPRESA set EXIBE_ESTOQUE_FISCAL = 'N' where CODIGO = 1");
    Nota(33, 33, "T");
    Item(330, 33, 1, "1");
    EXPECT_FALSE(BaixarDoEstoqueFiscal(*dados, 33));
    EXPECT_EQ(Fiscal(1).toDouble(), 9);
}

// The rows of a note rebuilt from the XML the authority received, in one
// write; each item's TOTAL is its vProd less its vDesc, so the items add up
// to the note.
TEST_F(PainelNFCeRegras, ItensRegravadosDoXml) {
    TNFe n = NotasDeTeste::NFCeSimples(40);
    n.infNFe.det[0].prod.cProd = QStringLiteral("7");
    n.infNFe.det[0].prod.vDesc = Decimal::Ler("0.50").value();
    n.infNFe.total.ICMSTot.vDesc = Decimal::Ler("0.50").value();
    n.infNFe.total.ICMSTot.vNF = n.infNFe.total.ICMSTot.vNF - Decimal::Ler("0.50").value();
    const QString xml = QString::fromUtf8(XmlNFe(n));
    Nota(40, 40, "T", "0");
    Item(400, 40, 99, "9");
    AcoesPainelNFCe::RegravarItensDoXML(*dados, 40, xml);
    EXPECT_EQ(Texto("select list(ITEM || ':' || ID_PRODUTO || ':' || QTD || ':' || PRECO || ':' || VDESCONTO || ':' || TOTAL || ':' || "
                    "CST || ':' || ALIQ_ICMS || ':' || CST_PIS, ' ') from (select * from NFCE_DETALHE where FKVENDA = 40 order by ITEM)"),
              "1:7:1.000:10.50:0.50:10.00:000:18.0000:01 2:0:1.000:4.25:0.00:4.25:000:18.0000:01");
    EXPECT_EQ(Texto("select TOTAL || '|' || SUBTOTAL || '|' || DESCONTO || '|' || XML from NFCE_MASTER where CODIGO = 40"),
              "14.25|14.75|0.50|" + xml);
    EXPECT_EQ(Texto("select sum(TOTAL + coalesce(OUTROS, 0)) from NFCE_DETALHE where FKVENDA = 40"), "14.25");
    // An XML that cannot be read leaves every row as it was.
    EXPECT_ANY_THROW(AcoesPainelNFCe::RegravarItensDoXML(*dados, 40, QStringLiteral("<nada")));
    EXPECT_EQ(Texto("select count(*) from NFCE_DETALHE where FKVENDA = 40"), "2");
}

// The period's divergent notes are repaired; a voided one never is.
TEST_F(PainelNFCeRegras, NotasDivergentesCorrigidas) {
    const QString xml = QString::fromUtf8(XmlNFe(NotasDeTeste::NFCeSimples(50)));
    Nota(50, 50, "T", "14.75");
    Nota(51, 51, "I", "14.75");
    Nota(52, 52, "T", "5");
    for (int nota : {50, 51}) {
        Sql(QStringLiteral("update NFCE_MASTER set XML = '%1' where CODIGO = %2").arg(QString(xml).replace("'", "''")).arg(nota));
        Item(nota * 10, nota, 1, "1", "3");
    }
    Item(520, 52, 1, "1", "5");   // adds up: left alone
    EXPECT_EQ(AcoesPainelNFCe::CorrigirNotasDivergentes(*dados, 1, QDate(2026, 3, 1), QDate(2026, 3, 31)), 1);
    EXPECT_EQ(Texto("select count(*) from NFCE_DETALHE where FKVENDA = 50"), "2");
    EXPECT_EQ(Texto("select count(*) from NFCE_DETALHE where FKVENDA = 51"), "1");
}

// The till keeps an item's surcharge share in OUTROS beside its TOTAL: such a
// note adds up and is left alone, its items keeping their grid and codes.
TEST_F(PainelNFCeRegras, AcrescimoDoItemNaoEDivergencia) {
    const QString xml = QString::fromUtf8(XmlNFe(NotasDeTeste::NFCeSimples(53)));
    Nota(53, 53, "T", "15.25");
    Sql(QStringLiteral("update NFCE_MASTER set XML = '%1' where CODIGO = 53").arg(QString(xml).replace("'", "''")));
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, TOTAL, OUTROS, FK_GRADE) values (530, 53, 1, 1, 1, "
        "14.25, 1, 7)");
    EXPECT_EQ(AcoesPainelNFCe::CorrigirNotasDivergentes(*dados, 1, QDate(2026, 3, 1), QDate(2026, 3, 31)), 0);
    EXPECT_EQ(Texto("select list(CODIGO || ':' || FK_GRADE) from NFCE_DETALHE where FKVENDA = 53"), "530:7");
}

TEST_F(PainelNFCeRegras, DetalhesTecnicosEChaveDaFila) {
    Nota(60, 60, "O", "10", 1, "2026-03-10", "35260311222333000181650010000000601000000601");
    TNotaDetalhe n = LerNotaDetalhe(dados->Conexao, 60);
    EXPECT_TRUE(TextoDetalhesTecnicos(dados->Conexao, n).contains("(nenhum evento registrado para esta NFCe)"));
    Sql("insert into LOG_NFCE (CODIGO, FK_NFCE_MASTER, DATAHORA, EVENTO, CSTAT, XMOTIVO, TIPO_EMISSAO) values "
        "(gen_id(GEN_LOG_NFCE, 1), 60, '2026-03-10 10:00:00', 'EXCECAO', 0, 'sem rede', '')");
    Sql("insert into LOG_NFCE (CODIGO, FK_NFCE_MASTER, DATAHORA, EVENTO, CSTAT, XMOTIVO, TIPO_EMISSAO) values "
        "(gen_id(GEN_LOG_NFCE, 1), 60, '2026-03-10 10:05:00', 'RETORNO', 100, 'Autorizado', 'ON')");
    const QString t = TextoDetalhesTecnicos(dados->Conexao, n);
    EXPECT_TRUE(t.contains("[10/03 10:05:00] RETORNO        cStat=100 (ON)\r\n    Autorizado")) << t.toStdString();
    EXPECT_TRUE(t.contains("[10/03 10:00:00] EXCECAO       \r\n    sem rede")) << t.toStdString();
    EXPECT_LT(t.indexOf("RETORNO"), t.indexOf("EXCECAO"));
    // The switch: null counts as on; written for the whole installation.
    Sql("insert into CONFIG (VERSAO) select 1 from RDB$DATABASE where not exists (select 1 from CONFIG)");
    Sql("update CONFIG set AUTO_RETRY_NFCE = null");
    EXPECT_TRUE(FilaLigada(dados->Conexao));
    GravarFilaLigada(dados->Conexao, false);
    EXPECT_FALSE(FilaLigada(dados->Conexao));
    EXPECT_EQ(Texto("select count(*) from CONFIG where AUTO_RETRY_NFCE <> 'N'"), "0");
    const QDateTime agora(QDate(2026, 3, 10), QTime(10, 0));
    EXPECT_EQ(TextoProximaVarredura(agora.addSecs(-120), agora), "em ~3 min");
    EXPECT_EQ(TextoProximaVarredura(agora.addSecs(-420), agora), "a qualquer momento");
    EXPECT_EQ(TextoProximaVarredura(QDateTime(), agora), "aguardando o primeiro ciclo");
}
