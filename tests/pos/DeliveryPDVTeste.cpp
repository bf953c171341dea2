// Delivery at the till: the phone that finds the customer, the order header,
// the phone check before a quick registration and the customer's order
// brought back.
#include "BaseCaixa.h"
#include "pos/DeliveryPDV.h"

#include <gtest/gtest.h>

namespace {
class Delivery : public TesteCaixa {
protected:
    // RAZAO is stored as the FANTASIA text plus " RAZAO", so a test can tell which of the two
    // names a result shows. Omitted arguments end up between quotes in the SQL, so they are stored
    // as empty text, not null.
    void Pessoa(int codigo, const QString& fantasia, const QString& celular, const QString& fone = {},
                const QString& endereco = {}, const QString& numero = {}, const QString& bairro = {},
                const QString& complemento = {}) {
        Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, CELULAR1, FONE1, ENDERECO, "
                           "NUMERO, BAIRRO, COMPLEMENTO, CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, "
                           "ATIVO) values (1, %1, 'FISICA', '', '', '%2 RAZAO', '%2', '%3', '%4', '%5', '%6', '%7', '%8', "
                           "3550308, 'SAO PAULO', 'SP', '01001000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')")
                .arg(codigo)
                .arg(fantasia, celular, fone, endereco, numero, bairro, complemento));
    }
    // Keeps the order of the search result, so comparing with a list checks the order as well as
    // the names.
    QStringList Achados(const QString& fone) {
        QStringList r;
        for (const TClienteFone& c : BuscarClientePorTelefone(*dados, fone)) r << c.Fantasia;
        return r;
    }
};
}

TEST(TelefoneDelivery, DigitosEDDD) {
    struct Caso {
        const char* digitado;
        const char* semDDD;
        bool busca;
    };
    // With 11 or 10 digits the first two are dropped as the area code, leaving 9 or 8; eight
    // digits stay as they are. 876543 is also left untouched, but six digits are too few to search
    // with.
    const Caso casos[] = {
        {"(11) 98765-4321", "987654321", true}, {"11987654321", "987654321", true}, {"9876-5432", "98765432", true},
        {"(13) 3333-4444", "33334444", true},   {"876543", "876543", false},         {"", "", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TelefoneSemDDD(c.digitado), c.semDDD) << c.digitado;
        EXPECT_EQ(TelefoneBuscavel(c.digitado), c.busca) << c.digitado;
    }
    EXPECT_EQ(LimparTelefone("(11) 9.8765-43/21_"), "11987654321");
}

TEST(TelefoneDelivery, CelularParaCadastroPrecisaDoDDD) {
    EXPECT_NO_THROW(ValidarCelularDelivery("(11) 98765-4321"));
    EXPECT_NO_THROW(ValidarCelularDelivery("(13) 3333-4444"));
    try {
        // Ten characters but nine digits: the count in the message leaves out the hyphen.
        ValidarCelularDelivery("98765-4321");
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8("Informe o celular com DDD: 11 dígitos (ou 10, se for telefone fixo). "
                                                          "Foram digitados 9."));
    }
}

TEST(TelefoneDelivery, EnderecoPorPartes) {
    // The separator goes in front of the part being added, and a blank part returns the text
    // unchanged. So RUA A passes through two blank parts without gaining a stray comma, and the
    // last call adds its own separator and FUNDOS.
    QString e = AcrescentarParte({}, "RUA A", {});
    e = AcrescentarParte(e, " ", ", ");
    e = AcrescentarParte(e, "", QString::fromUtf8("  ·  "));
    e = AcrescentarParte(e, "FUNDOS", QString::fromUtf8("  ·  "));
    EXPECT_EQ(e, QString::fromUtf8("RUA A  ·  FUNDOS"));
    EXPECT_EQ(AcrescentarParte({}, "", ", "), "");
}

TEST_F(Delivery, BuscaPorQualquerTelefoneSemODDD) {
    // The same number is stored in two columns with different punctuation, so the match cannot
    // depend on how either was typed. CARLA's is stored with its area code and searched for
    // without it.
    Pessoa(40, "ANA", "(11)98765-4321");
    Pessoa(41, "BRUNO", "", "11 98765.4321");
    Pessoa(42, "CARLA", "11912345678");
    EXPECT_EQ(Achados("(11) 98765-4321"), (QStringList{"ANA", "BRUNO"}));
    EXPECT_EQ(Achados("912345678"), (QStringList{"CARLA"}));
    EXPECT_TRUE(Achados("").isEmpty());
    // The field's 15 digits still search; more are refused in Portuguese.
    EXPECT_TRUE(Achados("551198765432100").isEmpty());
    try {
        BuscarClientePorTelefone(*dados, QString(16, '9'));
        ADD_FAILURE() << "16 digitos buscaram";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8("Telefone com dígitos demais: digite o celular com DDD (até 15 dígitos)."));
    }
}

TEST_F(Delivery, CabecalhoDoPedido) {
    // Number and district are empty, so the address line has to skip them and join street and
    // complement directly.
    Pessoa(40, "ANA", "11987654321", {}, "RUA DAS FLORES", "", "", "FUNDOS");
    Pessoa(41, "BETO", "11912345678");
    TVendaPDV delivery(*dados, TAbaPDV::Delivery);
    // The sale has to exist before its header can be read by code; at this point it has no
    // customer.
    delivery.VendaExiste();
    EXPECT_TRUE(CabecalhoDelivery(*dados, delivery.Codigo()).SemCliente);
    EXPECT_EQ(CabecalhoDelivery(*dados, delivery.Codigo()).Cliente, QString::fromUtf8("Cliente não identificado"));
    const int v = AbrirPedidoDoCliente(delivery, 40);
    const TCabecalhoDelivery c = CabecalhoDelivery(*dados, v);
    EXPECT_EQ(c.Cliente, "ANA RAZAO");
    EXPECT_EQ(c.Endereco, QString::fromUtf8("RUA DAS FLORES  ·  FUNDOS"));
    const int w = AbrirPedidoDoCliente(delivery, 41);
    EXPECT_EQ(CabecalhoDelivery(*dados, w).Endereco, QString::fromUtf8("Sem endereço cadastrado — a entrega vai precisar dele"));
}

TEST_F(Delivery, ClienteComPedidoAbertoRecebeOMesmoPedido) {
    Pessoa(40, "ANA", "11987654321");
    TVendaPDV delivery(*dados, TAbaPDV::Delivery);
    const int primeiro = AbrirPedidoDoCliente(delivery, 40);
    // Three columns joined: type D, screen DELIVERY, customer 40.
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || TELA || ID_CLIENTE from VENDAS_MASTER where CODIGO = %1").arg(primeiro)),
              "DDELIVERY40");
    // This second object shares only the database with the first, so the open order must be found
    // there by its customer. It then takes over that sale's code instead of opening another order.
    TVendaPDV outro(*dados, TAbaPDV::Delivery);
    EXPECT_EQ(AbrirPedidoDoCliente(outro, 40), primeiro);
    EXPECT_EQ(outro.Codigo(), primeiro);
}
