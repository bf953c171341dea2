// The home cards' figures on a migrated database: what counts, for which
// company and in which period, and how it is written on the cards.
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"
#include "app/mainwindow/CardsInicio.h"
#include "app/mainwindow/PainelCards.h"

#include <gtest/gtest.h>

namespace {
const QDate Hoje(2026, 3, 10);

class CardsTeste : public ::testing::Test {
protected:
    void SetUp() override { c = banco.Conectar(); }
    void Exec(const QString& sql, const QVariantList& valores) {
        TConsulta q(*c, sql);
        const QStringList nomes = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                   QStringLiteral("E"), QStringLiteral("F")};
        for (int i = 0; i < valores.size(); ++i) q.Param(nomes[i]) = valores[i];
        q.Executar();
    }
    void Conta(const QString& tabela, int codigo, int empresa, const char* situacao, QDate venc, const char* valor,
               const QVariant& restante = {}) {
        Exec(QStringLiteral("INSERT INTO ") + tabela +
                 QStringLiteral(" (CODIGO, FKEMPRESA, SITUACAO, DTVENCIMENTO, VALOR, VL_RESTANTE) VALUES (:A, :B, :C, :D, :E, :F)"),
             {codigo, empresa, QString::fromLatin1(situacao), venc, QVariant::fromValue(*Decimal::Ler(valor)), restante});
    }
    void Venda(int codigo, int empresa, const char* situacao, QDate saida, const char* total) {
        Exec(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, DATA_SAIDA, TOTAL) VALUES (:A, :B, :C, :D, :E)"),
             {codigo, empresa, QString::fromLatin1(situacao), saida, QVariant::fromValue(*Decimal::Ler(total))});
    }
    TBancoMigrado banco;
    std::unique_ptr<TConexao> c;
};

Decimal D(const char* t) { return *Decimal::Ler(t); }
}  // namespace

TEST_F(CardsTeste, ContasAPagarSoAbertasEAReceberNuncaQuitadas) {
    Conta(QStringLiteral("CPAGAR"), 1, 1, "A", Hoje, "100.00");
    Conta(QStringLiteral("CPAGAR"), 2, 1, "A", Hoje.addDays(5), "50.00", QVariant::fromValue(D("20.00")));  // partly paid
    Conta(QStringLiteral("CPAGAR"), 3, 1, "A", Hoje.addDays(-20), "7.50");                                 // last month
    Conta(QStringLiteral("CPAGAR"), 4, 1, "P", Hoje, "999.00");                                            // paid
    Conta(QStringLiteral("CPAGAR"), 5, 2, "A", Hoje, "888.00");                                            // other company
    Conta(QStringLiteral("CRECEBER"), 1, 1, "A", Hoje, "30.00");
    Conta(QStringLiteral("CRECEBER"), 2, 1, "T", Hoje, "999.00");  // settled
    Conta(QStringLiteral("CRECEBER"), 3, 1, "P", Hoje.addDays(-1), "12.00");
    Conta(QStringLiteral("CRECEBER"), 4, 1, "A", Hoje.addMonths(1), "40.00");  // next month
    const TContadoresInicio r = LerContadoresInicio(*c, 1, Hoje);
    EXPECT_EQ(r.PagarHoje, D("100.00"));
    EXPECT_EQ(r.PagarMes, D("120.00"));
    EXPECT_EQ(r.PagarVencidos, D("7.50"));
    EXPECT_EQ(r.ReceberHoje, D("30.00"));
    EXPECT_EQ(r.ReceberMes, D("42.00"));
    EXPECT_EQ(r.ReceberVencidos, D("12.00"));
}

TEST_F(CardsTeste, OrcamentosAbertosFechadosEVencidosDaEmpresa) {
    const QString sql = QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, FKEMPRESA, SITUACAO, DATA, VALIDADE) VALUES (:A, :B, :C, :D, :E)");
    Exec(sql, {1, 1, QStringLiteral("A"), Hoje.addDays(-10), 15});  // still valid
    Exec(sql, {2, 1, QStringLiteral("A"), Hoje.addDays(-10), 5});   // past validity
    Exec(sql, {3, 1, QStringLiteral("A"), Hoje.addDays(-1), 1});    // valid until today
    Exec(sql, {4, 1, QStringLiteral("F"), Hoje.addDays(-30), 5});
    Exec(sql, {5, 2, QStringLiteral("A"), Hoje.addDays(-30), 5});   // other company
    const TContadoresInicio r = LerContadoresInicio(*c, 1, Hoje);
    EXPECT_EQ(r.OrcamentosAbertos, 3);
    EXPECT_EQ(r.OrcamentosFechados, 1);
    EXPECT_EQ(r.OrcamentosVencidos, 1);
}

TEST_F(CardsTeste, BancoVazioDaZeroEmTudo) {
    const TContadoresInicio r = LerContadoresInicio(*c, 1, Hoje);
    EXPECT_EQ(r.OrcamentosAbertos, 0);
    EXPECT_TRUE(r.PagarMes.EhZero());
    EXPECT_TRUE(r.ReceberVencidos.EhZero());
    const TTicketMedio t = LerTicketMedio(*c, 1, Hoje);
    EXPECT_EQ(TextoValorCard(t.TicketMes()), QStringLiteral("0,00"));
    EXPECT_EQ(TextoContagemCard(t.QtdMes), QStringLiteral("0000"));
}

TEST_F(CardsTeste, TicketMedioDoMesEDoAnteriorSoComVendasFinalizadas) {
    Venda(1, 1, "F", Hoje, "100.00");
    Venda(2, 1, "F", Hoje.addDays(-5), "50.00");
    Venda(3, 1, "C", Hoje, "500.00");                 // cancelled
    Venda(4, 1, "F", QDate(2026, 2, 3), "30.00");     // last month
    Venda(5, 1, "F", QDate(2026, 1, 31), "999.00");   // two months ago
    Venda(6, 2, "F", Hoje, "999.00");                 // other company
    const TTicketMedio t = LerTicketMedio(*c, 1, Hoje);
    EXPECT_EQ(t.QtdMes, 2);
    EXPECT_EQ(t.VlMes, D("150.00"));
    EXPECT_EQ(t.QtdAnt, 1);
    EXPECT_EQ(TextoValorCard(t.TicketMes()), QStringLiteral("75,00"));
    EXPECT_EQ(TextoValorCard(t.TicketAnt()), QStringLiteral("30,00"));
}

TEST_F(CardsTeste, OrdensDeServicoDoMes) {
    const QString sql = QStringLiteral("INSERT INTO OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, DATA_EMISSAO, TOTAL_GERAL) VALUES (:A, :B, :C, :D, :E)");
    Exec(sql, {1, 1, QStringLiteral("A"), Hoje, QVariant::fromValue(D("10.00"))});
    Exec(sql, {2, 1, QVariant(), Hoje, QVariant::fromValue(D("5.00"))});
    Exec(sql, {3, 1, QStringLiteral("I"), Hoje, QVariant::fromValue(D("70.00"))});
    Exec(sql, {4, 1, QStringLiteral("F"), Hoje, QVariant::fromValue(D("1.00"))});
    Exec(sql, {5, 1, QStringLiteral("A"), Hoje.addMonths(-1), QVariant::fromValue(D("900.00"))});
    const TCardOS os = LerCardOS(*c, 1, Hoje);
    EXPECT_EQ(os.Abertas, 2);
    EXPECT_EQ(os.Concluidas, 1);
    EXPECT_EQ(os.Faturadas, 1);
    EXPECT_EQ(os.VlFaturado, D("70.00"));
    EXPECT_EQ(os.VlAberto, D("15.00"));
}

TEST(CardsTexto, FormatosDicasEIdentidade) {
    EXPECT_EQ(TextoContagemCard(7), QStringLiteral("0007"));
    EXPECT_EQ(TextoContagemCard(12345), QStringLiteral("12345"));
    EXPECT_EQ(TextoValorCard(*Decimal::Ler("1234.5")), QStringLiteral("1234,50"));
    EXPECT_EQ(DicaDoCard({{0, QStringLiteral("gravada(s) sem transmitir")}, {0, QStringLiteral("rejeitada(s)")}}),
              QStringLiteral("Nada pendente no mês"));
    EXPECT_EQ(DicaDoCard({{2, QStringLiteral("gravada(s) sem transmitir")}, {0, QStringLiteral("x")}, {1, QStringLiteral("rejeitada(s)")}}),
              QStringLiteral("2 gravada(s) sem transmitir · 1 rejeitada(s)"));
    QString glifo;
    unsigned cor = 0;
    EXPECT_TRUE(IdentidadeDoCard(QStringLiteral("PNL_NFCE"), glifo, cor));
    EXPECT_EQ(glifo, QString(QChar(0xF543)));
    EXPECT_EQ(cor, 0xE83E8Cu);
    EXPECT_FALSE(IdentidadeDoCard(QStringLiteral("pnl_nada"), glifo, cor));
    EXPECT_TRUE(glifo.isEmpty());
    EXPECT_EQ(cor, 0x6C757Du);
    EXPECT_EQ(ItemDoCard(QStringLiteral("pnl_ticket")), QStringLiteral("NovoDashboard1"));
}

TEST(CardsArranjo, TresColunasLinhasPelaMaiorEAreaMinima) {
    const TArranjoCards vazio = ArranjarCards({}, 200);
    EXPECT_EQ(vazio.Area, QSize(24 + 200 + 16, 200));
    const TArranjoCards a = ArranjarCards({50, 120, 90, 60}, 200);
    ASSERT_EQ(a.Cards.size(), 4);
    // Row 1 as high as its highest card (120 + 16); short ones take at least 77 + 16.
    EXPECT_EQ(a.Cards[0], QRect(24, 24, 290, 136));
    EXPECT_EQ(a.Cards[2], QRect(24 + 612, 24, 290, 136));
    EXPECT_EQ(a.Cards[3], QRect(24, 24 + 136 + 16, 290, 93));
    EXPECT_EQ(a.Area, QSize(3 * 306 + 8 + 200 + 16, 24 + 136 + 16 + 93 + 24));
    EXPECT_EQ(ArranjarCards({10, 10}, 100).Area.width(), 2 * 306 + 8 + 100 + 16);
}

TEST_F(CardsTeste, VendaComNFCeENFeContaUmaVezNoFiscal) {
    Venda(1, 1, "F", Hoje, "100.00");  // NFC-e and NF-e
    Venda(2, 1, "F", Hoje, "40.00");   // no document
    Venda(3, 1, "F", Hoje, "25.00");   // NFC-e not authorised
    Venda(4, 1, "C", Hoje, "70.00");
    Exec("INSERT INTO NFCE_MASTER (CODIGO, MODELO, FKEMPRESA, FK_VENDA, DATA_EMISSAO, TOTAL, SITUACAO, SERIE, NUMERO) VALUES (:A, '65', 1, :B, :C, 100, :D, 1, 1)",
         {1, 1, Hoje, QStringLiteral("T")});
    Exec("INSERT INTO NFCE_MASTER (CODIGO, MODELO, FKEMPRESA, FK_VENDA, DATA_EMISSAO, TOTAL, SITUACAO, SERIE, NUMERO) VALUES (:A, '65', 1, :B, :C, 25, :D, 1, 2)",
         {2, 3, Hoje, QStringLiteral("R")});
    Exec("INSERT INTO NFE_MASTER (CODIGO, MODELO, FKEMPRESA, FKVENDA, DATA_EMISSAO, TOTAL, SITUACAO) VALUES (:A, '55', 1, :B, :C, 100, :D)",
         {1, 1, Hoje, QStringLiteral("2")});
    const TCardVendas v = LerCardVendas(*c, 1, Hoje);
    EXPECT_EQ(v.Total, D("165.00"));
    EXPECT_EQ(v.Fiscal, D("100.00"));
    EXPECT_EQ(v.NaoFiscal(), D("65.00"));
    EXPECT_EQ(v.Canceladas, 1);
    const TCardDocumentos nfce = LerCardNFCe(*c, 1, Hoje);
    EXPECT_EQ(nfce.Autorizadas, 1);
    EXPECT_EQ(nfce.Valor, D("100.00"));
    EXPECT_EQ(nfce.Rejeitadas, 1);
    const TCardDocumentos nfe = LerCardNFe(*c, 1, Hoje);
    EXPECT_EQ(nfe.Autorizadas, 1);
    EXPECT_EQ(nfe.Pendentes, 0);
}
