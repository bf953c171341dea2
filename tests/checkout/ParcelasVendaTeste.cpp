// Installments of a term payment line: values, titles written, the total
// check, and deleting them with the bank's write-off first.
#include "VendaDeTeste.h"
#include "checkout/ParcelasVenda.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>

namespace {
// Checks the life of the titles in CRECEBER that split a term payment, from the pure calculation
// of values to their removal. GerarParcelas first removes the titles the payment line already has,
// through the same bank step as ExcluirParcelas, and then writes the new ones;
// ParcelasDiferemDoTotal compares their sum with the expected total. The bank is a replaceable
// handler set by DefinirBaixaBoletoParcela, which lets the tests script acceptance, refusal or an
// exception and see which titles survive.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

class Parcelas : public TesteVenda {
protected:
    // The bank handler outlives a single test, so it is reset here; otherwise a later test would
    // delete titles through this one's fake bank.
    void TearDown() override {
        DefinirBaixaBoletoParcela({});
        TesteVenda::TearDown();
    }
    // Sale 20, method 4, customer 5 and seller 2 are fixed, and the queries below rely on them.
    // Only amount, count, interval in days and option vary.
    TPedidoParcelas Pedido(const char* valor, int n, int intervalo, const QString& opcao = QStringLiteral("F")) {
        TPedidoParcelas p;
        p.vValor = D(valor);
        p.eOpcao = opcao;
        p.idVenda = 20;
        p.idForma = 4;
        p.idCliente = 5;
        p.idvendedor = 2;
        p.Parcelas = n;
        p.Intervalo = intervalo;
        return p;
    }
};

// The bank's answer per title, in the order asked; records what it was asked.
class BancoDeTeste : public IBaixaBoletoParcela {
public:
    // Consumed from the front, one per title. An empty list means the bank accepts everything.
    QList<bool> respostas;
    QStringList pedidos;
    bool BaixarBoletoOnlineDoTitulo(TDados&, int, const QString& origem, const QString& documento,
                                    QString& mensagem) override {
        pedidos << origem + QStringLiteral(" ") + documento;
        // The empty check must come first, since takeFirst needs a list with at least one element.
        const bool ok = respostas.isEmpty() || respostas.takeFirst();
        if (!ok) mensagem = QStringLiteral("Título com pagamento em processamento");
        return ok;
    }
};
}

TEST(ValoresDasParcelas, APrimeiraAbsorveOResto) {
    // Shares are rounded to the cent and the first takes the difference, up or down. 100.00 / 3
    // gives 33.33, three of which make 99.99, so the first becomes 33.34. 0.05 / 3 rounds to 0.02,
    // three of which make 0.06, so the first drops to 0.01.
    const struct {
        const char* valor;
        int n;
        const char* esperado;
    } casos[] = {{"100.00", 3, "33.34 33.33 33.33"}, {"10.00", 3, "3.34 3.33 3.33"}, {"50.00", 2, "25.00 25.00"},
                 {"0.05", 3, "0.01 0.02 0.02"}, {"20.00", 1, "20.00"}};
    for (const auto& c : casos) {
        QStringList t;
        for (const Decimal& v : ValoresDasParcelas(D(c.valor), c.n)) t << v.ParaTexto();
        EXPECT_EQ(t.join(' '), QString::fromLatin1(c.esperado)) << c.valor << " / " << c.n;
    }
    // A count of zero yields no values rather than a division by zero.
    EXPECT_TRUE(ValoresDasParcelas(D("10"), 0).empty());
    EXPECT_EQ(TipoDoTitulo("Q"), "C");
    EXPECT_EQ(TipoDoTitulo("F"), "T");
    EXPECT_EQ(TipoDoTitulo("C"), "R");
    EXPECT_EQ(TipoDoTitulo("E"), "R");
}

TEST_F(Parcelas, CemEmTresACadaTrintaDias) {
    Venda(20, {"100.00"});
    ASSERT_TRUE(GerarParcelas(*dados, Pedido("100.00", 3, 30, "Q")));
    const QDate hoje = Relogio::Agora().date();
    // "CQAN" is TIPO, CARTAO, SITUACAO and REMESSA, where TIPO 'C' comes from option "Q". "5421"
    // is customer 5, method 4, seller 2 and company 1. VL_RESTANTE starts equal to VALOR, and due
    // dates fall at multiples of the interval from today.
    EXPECT_EQ(Coluna("select DOC || ' ' || VALOR || ' ' || VL_RESTANTE || ' ' || DTVENCIMENTO || ' ' || TIPO || CARTAO "
                     "|| SITUACAO || REMESSA || ' ' || FKCLIENTE || FPG_VENDA || ID_VENDEDOR || FKEMPRESA || ' ' || HISTORICO "
                     "from CRECEBER where FK_VENDA = 20 order by DTVENCIMENTO"),
              QStringList({"20/1 33.34 33.34 " + hoje.addDays(30).toString(Qt::ISODate) + " CQAN 5421 REF.VENDA Nº20",
                           "20/2 33.33 33.33 " + hoje.addDays(60).toString(Qt::ISODate) + " CQAN 5421 REF.VENDA Nº20",
                           "20/3 33.33 33.33 " + hoje.addDays(90).toString(Qt::ISODate) + " CQAN 5421 REF.VENDA Nº20"}));
    EXPECT_FALSE(ParcelasDiferemDoTotal(*dados, 20, "Q", 4, D("100.00")));
    // Generating again replaces them.
    ASSERT_TRUE(GerarParcelas(*dados, Pedido("100.00", 2, 15, "Q")));
    // Two rows, not five: the first three titles are gone.
    EXPECT_EQ(Coluna("select VALOR from CRECEBER where FK_VENDA = 20 order by DTVENCIMENTO").join(' '), "50.00 50.00");
}

TEST_F(Parcelas, ContagemOuIntervaloZeroAvisamSemApagarNada) {
    Venda(20, {"100.00"});
    ASSERT_TRUE(GerarParcelas(*dados, Pedido("100.00", 2, 30)));
    // Count and interval are checked before the old titles are deleted, so a bad request leaves
    // the two existing ones in place, as the count below confirms.
    EXPECT_FALSE(GerarParcelas(*dados, Pedido("100.00", 0, 30)));
    EXPECT_FALSE(GerarParcelas(*dados, Pedido("100.00", 3, 0)));
    EXPECT_EQ(dialogos, QStringList({"Falta preencher / Digite o numero de parcelas ",
                                     "Falta preencher / Digite o Intervalo entre parcelas "}));
    EXPECT_EQ(Valor("select count(*) from CRECEBER where FK_VENDA = 20").toInt(), 2);
}

TEST_F(Parcelas, SomaDiferenteDoTotalRecusaConcluir) {
    Venda(20, {"100.00"});
    // With no titles at all there is nothing to compare, and the check lets the sale go on.
    EXPECT_FALSE(ParcelasDiferemDoTotal(*dados, 20, "F", 4, D("100.00"))) << "sem parcelas a janela aceita";
    ASSERT_TRUE(GerarParcelas(*dados, Pedido("100.00", 3, 30)));
    // The sum becomes 33.34 + 40.00 + 33.33 = 106.67, which no longer matches 100.00.
    Sql("update CRECEBER set VALOR = 40, VL_RESTANTE = 40 where DOC = '20/2'");
    EXPECT_TRUE(ParcelasDiferemDoTotal(*dados, 20, "F", 4, D("100.00")));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1),
              "Atenção / Atenção!Não é possivel avançar. Total das parcelas difere do Valor total da venda!");
    // 33.34 + 40.00 + 26.66 is 100.00 again. Only the sum matters; uneven titles are accepted.
    Sql("update CRECEBER set VALOR = 26.66, VL_RESTANTE = 26.66 where DOC = '20/3'");
    EXPECT_FALSE(ParcelasDiferemDoTotal(*dados, 20, "F", 4, D("100.00")));
}

// The bank keeps the second title's boleto: the first title goes with its
// remittance cancelled; the second and third stay, and the second's
// remittance is still live, since its boleto still is at the bank.
TEST_F(Parcelas, BoletoQueOBancoNaoBaixaMantemAParcelaESuaRemessa) {
    Venda(20, {"90.00"});
    ASSERT_TRUE(GerarParcelas(*dados, Pedido("90.00", 3, 30)));
    Sql("insert into CBR_REMESSA (ID_EMPRESA, ID_CBR_REMESSA, ID_CBR_REMESSA_UUID, CANCELADA) values (1, 1, 'R1', 'N')");
    Sql("insert into CBR_REMESSA (ID_EMPRESA, ID_CBR_REMESSA, ID_CBR_REMESSA_UUID, CANCELADA) values (1, 2, 'R2', 'N')");
    // Each remittance is tied to its title by UUID; the third title gets none.
    Sql("update CRECEBER set ID_CBR_REMESSA_UUID = 'R1' where DOC = '20/1'");
    Sql("update CRECEBER set ID_CBR_REMESSA_UUID = 'R2' where DOC = '20/2'");
    auto banco = std::make_shared<BancoDeTeste>();
    // Accepts the first title and refuses the second.
    banco->respostas = {true, false};
    DefinirBaixaBoletoParcela(banco);
    EXPECT_FALSE(ExcluirParcelas(*dados, 20, "F", 4));
    // The third title is never asked about: deletion stops at the first refusal. What was already
    // deleted stays deleted, so the operation is not all or nothing.
    EXPECT_EQ(banco->pedidos, QStringList({"Fechamento parcela 20/1", "Fechamento parcela 20/2"}));
    EXPECT_EQ(Coluna("select DOC from CRECEBER where FK_VENDA = 20 order by DOC").join(' '), "20/2 20/3");
    // R1 was cancelled ('S') along with its title, while R2 remains 'N'.
    EXPECT_EQ(Coluna("select ID_CBR_REMESSA_UUID || CANCELADA from CBR_REMESSA order by 1").join(' '), "R1S R2N");
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Parcela não excluída / Título com pagamento em processamento\n\nA parcela "
                                                 "NÃO foi excluída. Resolva a cobrança no banco (ou tente de novo)."));
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("parcela mantida: boleto nao baixado").size(), 1);
    // A generation that needed the deletion ends there.
    banco->respostas = {false};
    // The request itself is valid; it fails because 20/2, the first title left, is refused. No new
    // title is written beside the old ones.
    EXPECT_FALSE(GerarParcelas(*dados, Pedido("90.00", 1, 30)));
    EXPECT_EQ(Valor("select count(*) from CRECEBER where FK_VENDA = 20").toInt(), 2);
    // Once the bank lets go, they go.
    banco->respostas = {};
    // Retrying picks up the titles that were left, and R2 is cancelled only now that its title
    // goes.
    EXPECT_TRUE(ExcluirParcelas(*dados, 20, "F", 4));
    EXPECT_EQ(Valor("select count(*) from CRECEBER where FK_VENDA = 20").toInt(), 0);
    EXPECT_EQ(Texto("select CANCELADA from CBR_REMESSA where ID_CBR_REMESSA_UUID = 'R2'"), "S");
}

TEST_F(Parcelas, BancoQueFalhaComErroTambemMantemAParcela) {
    struct Falha : IBaixaBoletoParcela {
        bool BaixarBoletoOnlineDoTitulo(TDados&, int, const QString&, const QString&, QString&) override {
            // Stands for a bank call that breaks instead of answering.
            throw std::runtime_error("tempo esgotado");
        }
    };
    Venda(20, {"10.00"});
    ASSERT_TRUE(GerarParcelas(*dados, Pedido("10.00", 1, 30)));
    DefinirBaixaBoletoParcela(std::make_shared<Falha>());
    // The exception does not reach the caller. It is handled as a refusal: the result is false,
    // the title stays and the dialog carries the exception's text.
    EXPECT_FALSE(ExcluirParcelas(*dados, 20, "F", 4));
    EXPECT_EQ(Valor("select count(*) from CRECEBER where FK_VENDA = 20").toInt(), 1);
    EXPECT_TRUE(dialogos.value(dialogos.size() - 1).contains(QString::fromUtf8("Não foi possível baixar a cobrança no banco: tempo esgotado")));
}
