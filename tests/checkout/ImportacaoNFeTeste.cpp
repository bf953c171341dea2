// The NF-e editor's F6 without its window: closed sales (their discounts
// added, cancelled lines left out), an authorised NFC-e (complementary, CFOP
// by state, its key referred to once) and a quote become the open note's
// content in one write, through the editor's own line rules.
#include "checkout/ImportacaoNFe.h"
#include "fiscal/nfe/LojaNFe.h"
#include "fiscal/nfe/NotaNFe.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <gtest/gtest.h>

using namespace ImportacaoNFe;

namespace {
class ImportacaoParaNFe : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        for (const char* c : {"(5929, 'LANC. COMPLEMENTAR', 'S', 'I', 'S')", "(6929, 'LANC. COMPLEMENTAR', 'S', 'E', 'S')"})
            Sql(QStringLiteral("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values %1 matching (CODIGO)")
                    .arg(QLatin1String(c)));
    }
    // A closed sale of the company to customer 5: lines (product, qty, price, situation).
    void Venda(int codigo, const char* desconto, const QList<std::tuple<int, int, int, const char*>>& linhas,
               const char* situacao = "F") {
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, DESCONTO, TOTAL, ID_CLIENTE, FK_VENDEDOR, "
                           "DATA_EMISSAO) values (%1, 1, '%2', %3, 100, 5, 3, '2026-12-10')")
                .arg(codigo)
                .arg(QLatin1String(situacao), QLatin1String(desconto)));
        int item = 0;
        for (const auto& [produto, qtd, preco, sit] : linhas)
            Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
                               "values (%1, %2, %3, %4, %5, %6, %6, '%7')")
                    .arg(codigo)
                    .arg(produto)
                    .arg(++item)
                    .arg(qtd)
                    .arg(preco)
                    .arg(qtd * preco)
                    .arg(QLatin1String(sit)));
    }
    TNotaNFe NotaAberta() {
        TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
        nota.Cabecalho().ID_CLIENTE = 5;
        nota.Cabecalho().CFOP = 5102;
        nota.GravarCabecalho();
        return TNotaNFe(*dados, nota.Cabecalho().CODIGO);
    }
    QString Nota(const TNotaNFe& n, const QString& expr) {
        return Texto(QStringLiteral("select %1 from NFE_MASTER where CODIGO = %2").arg(expr).arg(n.Cabecalho().CODIGO));
    }
    QString Itens(const TNotaNFe& n) {
        return Texto(QStringLiteral("select list(ID_PRODUTO || 'x' || cast(QTD as integer), ',') from (select ID_PRODUTO, QTD from "
                                    "NFE_DETALHE where FKNFE = %1 order by ITEM)").arg(n.Cabecalho().CODIGO));
    }
};
}  // namespace

// Two marked sales with discounts 5,00 and 7,50: the note's discount is
// 12,50, its items are both sales' live lines (a line cancelled during the
// sale stays out) replacing what the note had, and the stock stays with the sales.
TEST_F(ImportacaoParaNFe, DuasVendasSomamODescontoSemAsLinhasCanceladas) {
    Venda(101, "5", {{1, 2, 10, "F"}, {2, 1, 10, "C"}});
    Venda(102, "7.5", {{2, 3, 10, "F"}});
    TNotaNFe nota = NotaAberta();
    const auto primeira = DasVendas(*dados, {101});
    ASSERT_TRUE(primeira);
    Importar(*dados, nota, *primeira);
    EXPECT_EQ(Itens(nota), "1x2");
    const auto o = DasVendas(*dados, {101, 102});
    ASSERT_TRUE(o);
    Importar(*dados, nota, *o);
    EXPECT_EQ(Itens(nota), "1x2,2x3") << "a segunda importacao substitui a primeira";
    EXPECT_EQ(Nota(nota, "cast(DESCONTO as numeric(18,2))"), "12.50");
    EXPECT_EQ(Nota(nota, "GERA_ES || FK_VENDEDOR || ID_CLIENTE"), "N35");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_DETALHE where FKNFE = %1 and EVENDA = 'S'").arg(nota.Cabecalho().CODIGO)),
              "2");
    EXPECT_EQ(nota.Linhas().size(), 2u);
    EXPECT_FALSE(DasVendas(*dados, {999})) << "venda inexistente";
    Venda(103, "0", {{1, 1, 10, "F"}}, "A");
    EXPECT_FALSE(DasVendas(*dados, {103})) << "venda aberta";
    // The picker lists the closed sales; a typed text is a value, never SQL.
    const struct {
        int coluna;
        const char* busca;
        const char* vendas;
    } casos[] = {{2, "MERC", "101,102"}, {0, "102", "102"}, {0, "1 or 1=1", ""}, {5, "100", "101,102"}, {5, "abc", ""}};
    for (const auto& c : casos) {
        TTransacao tr(dados->Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(dados->Conexao, &tr);
        AbrirVendasFechadas(q, {1, {2026, 12, 1}, {2026, 12, 31}, c.coluna, QString::fromLatin1(c.busca)});
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto();
        EXPECT_EQ(r.join(','), QString::fromLatin1(c.vendas)) << c.busca;
        q.Fechar();
        tr.Commit();
    }
}

// A failure half-way (the second line's NCM missing from the IBPT table)
// leaves the note as it was: its lines, header and discount untouched.
TEST_F(ImportacaoParaNFe, FalhaNoMeioDeixaANotaComoEstava) {
    Venda(111, "0", {{1, 1, 10, "F"}});
    Venda(112, "4", {{1, 3, 10, "F"}, {2, 1, 10, "F"}});
    Sql("update PRODUTO set NCM = '99999999' where CODIGO = 2");
    TNotaNFe nota = NotaAberta();
    Importar(*dados, nota, *DasVendas(*dados, {111}));
    ASSERT_EQ(Itens(nota), "1x1");
    EXPECT_THROW(Importar(*dados, nota, *DasVendas(*dados, {112})), std::exception);
    EXPECT_EQ(Itens(nota), "1x1");
    EXPECT_EQ(Nota(nota, "cast(DESCONTO as numeric(18,2))"), "0.00");
    EXPECT_EQ(nota.Linhas().size(), 1u);
}

// An authorised NFC-e: complementary note, CFOP 5929 within the state (6929
// outside), its key referred to once however often it is imported, and the
// note's own customer kept. A series that is not digits is refused.
TEST_F(ImportacaoParaNFe, NFCeComplementarComAChaveReferidaUmaVez) {
    const QString chave = QStringLiteral("35261211222333000181650010000000451000000451");
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, TOTAL, DESCONTO, ID_CLIENTE, "
                       "CHAVE) values (45, 45, '1', '65', 1, 'T', 20, 1, 9, '%1')").arg(chave));
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) values (451, 45, 1, 2, 2, 10, 20)");
    EXPECT_FALSE(ConferirSerieNFCe("1A").isEmpty());
    EXPECT_TRUE(ConferirSerieNFCe("").isEmpty());
    EXPECT_FALSE(DaNFCe(*dados, 45, "")) << "serie vazia nao acha nada";
    EXPECT_FALSE(DaNFCe(*dados, 46, "1"));
    TNotaNFe nota = NotaAberta();
    for (int vez = 0; vez < 2; ++vez) {
        const auto o = DaNFCe(*dados, 45, "1");
        ASSERT_TRUE(o);
        Importar(*dados, nota, *o);
    }
    EXPECT_EQ(Nota(nota, "FINALIDADE || '|' || CFOP || '|' || ID_CLIENTE"), "1|5929|5");
    EXPECT_EQ(Itens(nota), "2x2");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '|' || max(REFERENCIA) from NFE_REFERENCIA where FK_NFE = %1")
                        .arg(nota.Cabecalho().CODIGO)),
              "1|" + chave);
    Cliente(5, "MG");
    Importar(*dados, nota, *DaNFCe(*dados, 45, "1"));
    EXPECT_EQ(Nota(nota, "CFOP"), "6929");
}

// A closed quote: its salesperson and customer, saving moves stock again.
TEST_F(ImportacaoParaNFe, OrcamentoFechadoBaixaEstoqueNoGravar) {
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, FKVENDEDOR, FK_CLIENTE) values (7, 'F', 4, 5)");
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO) values (71, 7, 1, 1, 4, 10)");
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, FK_CLIENTE) values (8, 'A', 5)");
    EXPECT_FALSE(DoOrcamento(*dados, 8));
    TNotaNFe nota = NotaAberta();
    Importar(*dados, nota, *DoOrcamento(*dados, 7));
    EXPECT_EQ(Itens(nota), "1x4");
    EXPECT_EQ(Nota(nota, "coalesce(GERA_ES, '-') || FK_VENDEDOR"), "-4");
}
