// The till's price look-up and the list of card payments made through the
// card-payment service (without the service's client: what is stored).
#include "BaseCaixa.h"
#include "platform/db/Consulta.h"
#include "pos/ConsultasDoCaixa.h"

#include <gtest/gtest.h>

// The second argument is the prefix that marks a scale label. "2000123005001" starts with "2", so
// it is cut to its first six characters, 200012, and the remaining 3005001 takes no part in the
// search. Other text is kept whole. The "%" added at the end makes it a starts-with pattern.
TEST(BuscaDePreco, EtiquetaDeBalancaProcuraOsSeisPrimeiros) {
    EXPECT_EQ(TextoDaBuscaDePreco("2000123005001", "2"), "200012%");
    EXPECT_EQ(TextoDaBuscaDePreco("7891", "2"), "7891%");
    EXPECT_EQ(TextoDaBuscaDePreco("ARROZ", ""), "ARROZ%");
}

TEST(ConsultaSuperTEF, PeriodoEDetalhe) {
    EXPECT_NO_THROW(PeriodoSuperTEF("01/12/2026", "18/12/2026"));
    // Each row breaks one check: a day February does not have, an empty date mask, and two valid
    // dates in reverse order. The expected message doubles as the failure text, so a row accepted
    // by mistake can be told from the others.
    const char* erros[][3] = {{"31/02/2026", "18/12/2026", "Informe uma data inicial valida."},
                              {"01/12/2026", "  /  /    ", "Informe uma data final valida."},
                              {"18/12/2026", "01/12/2026", "A data final deve ser maior ou igual à data inicial."}};
    for (const auto& e : erros) {
        try {
            PeriodoSuperTEF(e[0], e[1]);
            ADD_FAILURE() << e[2];
        } catch (const std::exception& x) {
            EXPECT_EQ(MensagemDaExcecao(x), QString::fromUtf8(e[2]));
        }
    }
    EXPECT_EQ(TextoDoDetalheSuperTEF(std::nullopt, std::nullopt), "Selecione uma transacao para visualizar os detalhes.");
    TLinhaSuperTEF l;
    l.Id = 991;
    // Unscaled digits and number of decimals: 12345 with 2 is 123.45, shown below with a decimal
    // comma.
    l.Valor = Decimal(12345, 2);
    l.Bandeira = "VISA";
    const QString resumo = TextoDoDetalheSuperTEF(l, std::nullopt);
    EXPECT_TRUE(resumo.contains("Valor: R$ 123,45"));
    EXPECT_FALSE(resumo.contains("Detalhes sincronizados"));
    // The order id sits one level down, created_at is an explicit null, and description and POS
    // are absent. Null and absent values both keep their label, with nothing after it.
    QJsonObject d{{"payment_message", "Aprovado"}, {"payment_order", QJsonObject{{"order_id", "A1"}}}, {"created_at", QJsonValue()}};
    const QString completo = TextoDoDetalheSuperTEF(l, d);
    EXPECT_TRUE(completo.contains("Mensagem: Aprovado\nOrder ID: A1\nDescricao: \nPOS: \nCriado em: "));
    EXPECT_EQ(TipoTEF("2"), "Credito");
    EXPECT_EQ(TipoTEF("9"), "9");
}

namespace {
class ConsultasDoCaixa : public TesteCaixa {};
}

TEST_F(ConsultasDoCaixa, PrecoDoProdutoPelaDescricaoOuCodigoDeBarras) {
    Produto(10, "1234.5", "5", {"CODBARRA='7891000100103'"});
    Sql("update PRODUTO set DESCRICAO = 'ARROZ TIPO 1' where CODIGO = 10");
    const auto p = BuscarPreco(*dados, "7891");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Produto, "10 - ARROZ TIPO 1");
    EXPECT_EQ(p->Preco, "R$ 1.234,50");
    EXPECT_TRUE(BuscarPreco(*dados, "ARR").has_value());
    // Blank text finds nothing although a product exists; reduced to a bare starts-with pattern it
    // could match any product.
    EXPECT_FALSE(BuscarPreco(*dados, "  ").has_value());
    EXPECT_FALSE(BuscarPreco(*dados, "FEIJAO").has_value());
}

// A description longer than the barcode column is typed at the look-up as
// any other: it finds the product, and a text longer than any column finds
// nothing, never the database's error.
TEST_F(ConsultasDoCaixa, PrecoPorDescricaoLongaOuTextoAlemDeQualquerColuna) {
    Produto(10, "8.90", "5", {"CODBARRA='7891000100103'"});
    Sql("update PRODUTO set DESCRICAO = 'CERVEJA PILSEN LATA 350ML GELADA' where CODIGO = 10");
    const auto p = BuscarPreco(*dados, "CERVEJA PILSEN LATA 350");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Produto, "10 - CERVEJA PILSEN LATA 350ML GELADA");
    EXPECT_FALSE(BuscarPreco(*dados, QString(101, 'C')).has_value());
}

TEST_F(ConsultasDoCaixa, PagamentosDoServicoPorBandeiraEStatusSemDiferencaDeCaixa) {
    Sql("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA, TOTAL) values (5, '2026-12-10', 'F', 1, 100)");
    // QString::arg fills the lowest marker still left, so the calls must follow the numbering: %1,
    // then %2 with %3, %4, and %5 with %6.
    const auto linha = [this](int codigo, const QString& bandeira, const QString& status, int id, const QString& tef, const QString& data) {
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, BANDEIRA, TEF_STATUS, CODIGOPAGAMENTO, "
                           "FEZ_TEF, DT_TEF, VALORPAGAMENTO, TIPO_TEF) values (%1, 5, 1, 50, '%2', '%3', %4, '%5', '%6', 50, '2')")
                .arg(codigo)
                .arg(bandeira, status)
                .arg(id)
                .arg(tef, data));
    };
    linha(1, "Visa", "Pago", 991, "S", "2026-12-10 10:00:00");
    linha(2, "MASTER", "Recusado", 992, "S", "2026-12-11 10:00:00");
    linha(3, "Elo", "Pago", 0, "S", "2026-12-11 11:00:00");  // a card terminal's line: no service id
    linha(4, "Visa", "Pago", 994, "S", "2026-11-30 10:00:00");
    // Elo is missing because its one line has service id 0; Visa, on two lines, is listed once.
    EXPECT_EQ(BandeirasSuperTEF(*dados), (QStringList{"Todas", "MASTER", "Visa"}));
    const auto codigos = [this](const QString& bandeira, const QString& status) {
        TConsulta q(dados->Conexao);
        PrepararTransacoesSuperTEF(*dados, QDate(2026, 12, 1), QDate(2026, 12, 18), bandeira, status, q);
        q.Abrir();
        QStringList r;
        for (q.Primeiro(); !q.Eof(); q.Proximo()) r << q.Campo("ID_SUPERTEF").ComoTexto();
        return r;
    };
    // 992 was paid on the 11th and 991 on the 10th, so the later one comes first. 994, from
    // November, falls outside the period. The next two filters differ in case from the stored text
    // and still match.
    EXPECT_EQ(codigos("Todas", "Todos"), (QStringList{"992", "991"}));
    EXPECT_EQ(codigos("VISA", "Todos"), (QStringList{"991"}));
    EXPECT_EQ(codigos("Todas", "recusado"), (QStringList{"992"}));
}
