// The static PIX code and the charge of a sale's PIX at the conclusion: what
// is charged, what is not charged twice, and what a missing PIX stops.
#include "VendaDeTeste.h"

#include "checkout/CobrancaPix.h"
#include "checkout/PixEstatico.h"
#include "platform/base/Excecao.h"

namespace {
// Checks the static PIX text by building it and reading it back, then runs `TCobrancaPix` on
// payment lines stored for sale 70. The fixture's callback replaces the payment window: it records
// each request in `pedidos` and returns a bool the test controls. A test inserts its lines before
// calling `ReceberPIX`, then judges the call by whether it raised and by what was requested.
// Repeated calls go to one `TCobrancaPix` object, so a test can see what an earlier answer
// changed.
TEST(BRCodePix, CrcDoExemploPublicadoDoPadrao) {
    // The input ends in 6304, the tag and length of the CRC field itself: these count in the
    // checksum, its four digits do not.
    EXPECT_EQ(CRC16BRCode("00020126360014BR.GOV.BCB.PIX0114+5511943214321520400005303986540566.665802BR5907EMPRESA6008BRASILIA"
                          "62080503***6304"),
              QStringLiteral("170E"));
}

TEST(BRCodePix, CodigoEstaticoLidoDeVoltaComValorTxidENomesSemAcento) {
    // Name and city exceed their limits once accents are removed: the name is cut at 25
    // characters, the city at 15, so "DEL-REI" loses its last letter.
    TRecebedorPix r{QStringLiteral("11222333000181"), QString::fromUtf8("Padaria São João do Grão-Pará Ltda"),
                    QString::fromUtf8("São João del-Rei"), QStringLiteral("36300-000"), QString()};
    // Amounts round to cents, so 0.004 becomes zero and is left out. The txid keeps only letters
    // and digits, is cut from 30 to 25, and becomes *** when empty.
    const struct {
        const char *valor, *txid, *esperadoValor, *esperadoTxid;
    } casos[] = {{"10.5", "123", "10.50", "123"},
                 {"0.004", "12-3/4", "", "1234"},           // nothing to charge: the payer types the amount
                 {"1234.5678", "", "1234.57", "***"},
                 {"7", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "7.00", "ABCDEFGHIJKLMNOPQRSTUVWXY"}};
    for (const auto& c : casos) {
        const QString codigo =
            MontarBRCodeEstatico(r, *Decimal::Ler(QLatin1String(c.valor)), QLatin1String(c.txid), QStringLiteral("PV123"));
        const TBRCodeLido l = LerBRCode(codigo);
        ASSERT_TRUE(l.Valido) << codigo.toStdString();
        EXPECT_EQ(l.Chave, QStringLiteral("11222333000181"));
        EXPECT_EQ(l.Valor, QLatin1String(c.esperadoValor)) << c.valor;
        EXPECT_EQ(l.TxId, QLatin1String(c.esperadoTxid)) << c.txid;
        EXPECT_EQ(l.Informacao, QStringLiteral("PV123"));
        EXPECT_EQ(l.Nome, QStringLiteral("PADARIA SAO JOAO DO GRAO-"));
        EXPECT_EQ(l.Cidade, QStringLiteral("SAO JOAO DEL-RE"));
        EXPECT_EQ(l.Cep, QStringLiteral("36300000"));
        EXPECT_TRUE(codigo.startsWith(QStringLiteral("000201")));
    }
}

TEST(BRCodePix, CodigoAlteradoNaoPassaNoCrc) {
    const QString bom = MontarBRCodeEstatico({QStringLiteral("loja@exemplo.com.br"), QStringLiteral("LOJA"), QStringLiteral("BELEM"),
                                              QString(), QString()},
                                             Decimal(1050, 2), QStringLiteral("9"), QStringLiteral("PV9"));
    ASSERT_TRUE(LerBRCode(bom).Valido);
    QString mexido = bom;
    // The replacement has the same length, so every field still parses and only the checksum can
    // reveal the change.
    mexido.replace(QStringLiteral("10.50"), QStringLiteral("90.50"));
    EXPECT_FALSE(LerBRCode(mexido).Valido);
    // Ten characters remove the whole eight-character CRC field and two more from the field before
    // it.
    EXPECT_FALSE(LerBRCode(bom.left(bom.size() - 10)).Valido);
    EXPECT_FALSE(LerBRCode(QStringLiteral("6304ABCD")).Valido);
}

class CobrancaPix : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        Sql("update EMPRESA set API_PIX_BANCO = 5, CHAVE_PIX = '11222333000181' where CODIGO = 1");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (31, 'PIX', 'I', 'S')");
        // Same type as form 31, so only USA_TEF separates them. Form 31 leaves that column unset,
        // which must count as not TEF.
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_TEF) values (32, 'PIX NA MAQUININHA', 'I', 'S', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (33, 'DINHEIRO', 'D', 'S')");
        Venda(70, {"100"});
    }
    void Linha(int codigo, int forma, const char* tipo, const char* valor) {
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, 70, %2, '%3', %4)")
                .arg(codigo)
                .arg(forma)
                .arg(QLatin1String(tipo), QLatin1String(valor)));
    }
    // The static window answers `resposta` and writes down what it was asked.
    TCobrancaPix Cobranca(bool& resposta) {
        // `resposta` is captured by reference: changing it later changes the next answer, and it
        // must outlive the returned object.
        return TCobrancaPix([&](TDados&, const TPedidoPixEstatico& p) {
            pedidos << p.Valor.ComEscala(2).ParaTexto() + '|' + p.CodVenda + '|' + p.NVenda;
            return resposta;
        });
    }
    QStringList pedidos;
};

TEST_F(CobrancaPix, SoAsLinhasPixForaDoTefEntramNoTotal) {
    Linha(1, 31, "I", "40");
    Linha(2, 32, "I", "25");   // charged on the card terminal
    Linha(3, 31, "I", "0");
    Linha(4, 33, "D", "35");
    EXPECT_EQ(TotalPIXDaVenda(*dados, 70).ComEscala(2).ParaTexto(), QStringLiteral("40.00"));
    EXPECT_TRUE(TotalPIXDaVenda(*dados, 71).EhZero());
}

TEST_F(CobrancaPix, NaoRecebidoParaAConclusaoERecebidoNaoSeCobraDeNovo) {
    Linha(1, 31, "I", "40");
    bool resposta = false;
    TCobrancaPix cobranca = Cobranca(resposta);
    try {
        cobranca.ReceberPIX(*dados, 70);
        ADD_FAILURE() << "um PIX nao recebido devia parar a conclusao";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("PAGAMENTO PIX NÃO RECEBIDO, TENTE NOVAMENTE!"));
    }
    resposta = true;
    cobranca.ReceberPIX(*dados, 70);
    // Concluding again (a card refused after the PIX) asks nothing.
    cobranca.ReceberPIX(*dados, 70);
    // Three calls, two requests: the refused one is asked again, the accepted one is not.
    EXPECT_EQ(pedidos, (QStringList{"40.00|70|PV70", "40.00|70|PV70"}));
    // A second PIX line added later: only what is missing is charged.
    Linha(2, 31, "I", "60");
    cobranca.ReceberPIX(*dados, 70);
    // The lines now total 100 and 40 is already received, so 60 is requested.
    EXPECT_EQ(pedidos.value(2), QStringLiteral("60.00|70|PV70"));
    EXPECT_EQ(cobranca.JaRecebido(70).ComEscala(2).ParaTexto(), QStringLiteral("100.00"));
}

TEST_F(CobrancaPix, SemLinhaPixOuComProvedorDinamicoSemModuloNadaSeAbre) {
    // The answer is yes, so a window opened by mistake would raise nothing; only the empty
    // `pedidos` proves none was.
    bool resposta = true;
    TCobrancaPix cobranca = Cobranca(resposta);
    Linha(4, 33, "D", "100");
    cobranca.ReceberPIX(*dados, 70);
    Linha(1, 31, "I", "40");
    Sql("update EMPRESA set API_PIX_BANCO = 0 where CODIGO = 1");
    cobranca.ReceberPIX(*dados, 70);
    EXPECT_TRUE(pedidos.isEmpty());
    // A shop that never chose a PIX provider takes the line as entered, even with the module.
    Sql("update EMPRESA set API_PIX_BANCO = null where CODIGO = 1");
    // Both callbacks refuse, and a refused static charge raises, so this passes only if
    // `ReceberPIX` returns quietly.
    TCobrancaPix comModulo([](TDados&, const TPedidoPixEstatico&) { return false; },
                           [](TDados&, int, const Decimal&) { return false; });
    comModulo.ReceberPIX(*dados, 70);
}
}  // namespace
