// The exchange search on a migrated database: products found by code,
// barcode, description or reference, and the history of a product's sales
// limited to finalised sales and lines, the period and registered customers.
#include "core/DadosDeTeste.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/TrocaPDV.h"

#include <gtest/gtest.h>

namespace {
class TrocaDeProduto : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') matching "
                           "(EMPRESA, CODIGO)"));
        Produto(12, "CAMISA POLO AZUL", "7891234567895", "CP-AZ");
        Produto(34, "CALCA JEANS", "7890000000017", "CJ-12");
        // Sale 7 (MARIA, in April) has the shirt twice: one line finalised, one cancelled.
        Venda(7, 'F', "2026-04-10", "50");
        Linha(71, 7, 1, 12, 'F', "2", "10", "20");
        Linha(72, 7, 2, 12, 'C', "1", "10", "10");
        Venda(8, 'A', "2026-04-11", "50");     // still open
        Linha(81, 8, 1, 12, 'F', "1", "10", "10");
        Venda(9, 'F', "2026-03-31", "50");     // before the period
        Linha(91, 9, 1, 12, 'F', "1", "10", "10");
        Venda(10, 'F', "2026-04-12", "777");   // customer not registered
        Linha(101, 10, 1, 12, 'F', "1", "10", "10");
        Venda(11, 'F', "2026-04-30", "50");    // the period's last day
        Linha(111, 11, 1, 12, 'F', "3", "9", "27");
    }
    void Produto(int codigo, const char* descricao, const char* barras, const char* referencia) {
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO, CODBARRA, "
                           "REFERENCIA, PR_VENDA) values (%1, 1, '%2', 1, '2026-01-01', 10, 'N', '%3', '%4', 10)")
                .arg(codigo)
                .arg(QLatin1String(descricao), QLatin1String(barras), QLatin1String(referencia)));
    }
    void Venda(int codigo, char situacao, const char* data, const char* cliente) {
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE, DATA_EMISSAO, DATA_SAIDA) values (%1, "
                           "'%2', 1, %3, '%4', '%4')")
                .arg(codigo)
                .arg(QLatin1Char(situacao))
                .arg(QLatin1String(cliente), QLatin1String(data)));
    }
    void Linha(int codigo, int venda, int item, int produto, char situacao, const char* qtd, const char* preco, const char* total) {
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, SITUACAO, QTD, PRECO, TOTAL) values (%1, %2, "
                           "%3, %4, '%5', %6, %7, %8)")
                .arg(codigo)
                .arg(venda)
                .arg(item)
                .arg(produto)
                .arg(QLatin1Char(situacao))
                .arg(QLatin1String(qtd), QLatin1String(preco), QLatin1String(total)));
    }
    QList<int> Achados(const QString& texto) {
        QList<int> r;
        for (const TrocaPDV::TProduto& p : TrocaPDV::PesquisarProdutos(*dados, texto)) r << p.Codigo;
        return r;
    }
};

TEST_F(TrocaDeProduto, AchaOProdutoPorCodigoBarrasDescricaoOuReferencia) {
    const struct {
        QString texto;
        QList<int> esperados;
    } casos[] = {
        {QStringLiteral("12"), {34, 12}},            // the code 12 and the reference CJ-12
        {QStringLiteral("34"), {34, 12}},            // the code 34 and inside the shirt's barcode
        {QStringLiteral("4567"), {12}},              // inside the barcode
        {QStringLiteral("polo"), {12}},              // inside the description, typed in lower case
        {QStringLiteral("  CJ-"), {34}},             // the reference, blanks trimmed
        {QStringLiteral("CA"), {34, 12}},            // both descriptions, by description
        {QStringLiteral(""), {}},                    // nothing typed: nothing listed
        {QStringLiteral("   "), {}},
        {QString::fromUtf8("١٢"), {}},               // Arabic-Indic digits are no code
        {QStringLiteral("99999999999999"), {}},      // beyond any code: no error, nothing found
        {QStringLiteral("' or 1=1 --"), {}},         // read as a pattern, not SQL
    };
    for (const auto& c : casos) EXPECT_EQ(Achados(c.texto), c.esperados) << c.texto.toStdString();
}

TEST_F(TrocaDeProduto, HistoricoSoDeVendasFinalizadasDoPeriodoComClienteCadastrado) {
    const QList<TrocaPDV::TVendaDoProduto> h = TrocaPDV::Historico(*dados, 12, QDate(2026, 4, 1), QDate(2026, 4, 30));
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].Venda, 11);
    EXPECT_EQ(h[0].Total.ComEscala(2).ParaTexto(), QStringLiteral("27.00"));
    EXPECT_EQ(h[0].Qtd.ComEscala(3).ParaTexto(), QStringLiteral("3.000"));
    EXPECT_EQ(h[1].Venda, 7);
    EXPECT_EQ(h[1].Data, QDate(2026, 4, 10));
    EXPECT_EQ(h[1].Cliente, 50);
    EXPECT_EQ(h[1].NomeCliente, QStringLiteral("MARIA"));
    EXPECT_EQ(h[1].Total.ComEscala(2).ParaTexto(), QStringLiteral("20.00"));
    // The period's first day includes March's sale; another product has none.
    EXPECT_EQ(TrocaPDV::Historico(*dados, 12, QDate(2026, 3, 31), QDate(2026, 3, 31)).size(), 1);
    EXPECT_TRUE(TrocaPDV::Historico(*dados, 34, QDate(2026, 1, 1), QDate(2026, 12, 31)).isEmpty());
    EXPECT_TRUE(TrocaPDV::Historico(*dados, 12, QDate(2026, 5, 1), QDate(2026, 4, 1)).isEmpty());
    EXPECT_THROW(TrocaPDV::Historico(*dados, 12, QDate(), QDate(2026, 4, 1)), std::exception);
    EXPECT_THROW(TrocaPDV::Historico(*dados, 12, QDate(1200, 1, 1), QDate(2026, 4, 1)), std::exception);
}
}  // namespace
