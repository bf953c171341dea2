// Quick return at the till: how the typed search reads, the open return and
// its lines, the returnable balance with its half-thousandth of tolerance,
// the return removed when left unfinished, and the finishing handed to the
// returns controller.
#include "BaseCaixa.h"
#include "platform/base/Excecao.h"
#include "pos/DevolucaoPDV.h"

#include <gtest/gtest.h>

namespace {
// Stored with the NFC-e of sale 57. The ChaveBipada case below types the same 44 digits in groups
// of four, so the search has to drop the blanks.
const char* kChave = "35261212345678000190650010000001231000001234";

class DevolucaoPDV : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Produto(10, "5.00", "100");
        Produto(11, "4.00", "100");
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
            "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, LIMITE) values (1, 40, 'FISICA', '987.654.321-00', '', "
            "'MARIA', 'MARIA', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', "
            "'N', 'N', 'N', 'S', 1000)");
        // The two sales reach a CPF by different routes. Sale 57 carries it in CPF_NOTA while its
        // customer is 1; sale 58 has none of its own and is found through customer 40's
        // registration. Both are stored with dots and hyphen, so digits typed without them must
        // still match.
        Sql("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, TOTAL, SUBTOTAL, ID_CLIENTE, CPF_NOTA, FKEMPRESA) values "
            "(57, '2026-03-10', 'F', 18, 18, 1, '123.456.789-09', 1)");
        Sql("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, TOTAL, SUBTOTAL, ID_CLIENTE, FKEMPRESA) values (58, "
            "'2026-03-11', 'F', 5, 5, 40, 1)");
        // Sale 57 has two lines with nothing returned yet: 2 x 5.00 and 2 x 4.00, which make its
        // total of 18. The line of sale 58 is sold 1, returned 1, so that sale has no balance
        // left.
        Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, QTD_DEVOLVIDA) values "
            "(501, 57, 1, 10, 2, 5, 10, 10, 0)");
        Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, QTD_DEVOLVIDA) values "
            "(502, 57, 2, 11, 2, 4, 8, 8, 0)");
        Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, QTD_DEVOLVIDA) values "
            "(503, 58, 1, 10, 1, 5, 5, 5, 1)");
        // The NFC-e number, 123, differs from the sale's code, 57, so a search that mixes up the
        // two kinds of number fails.
        Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FKEMPRESA, NUMERO, SERIE, MODELO, FK_VENDA, SITUACAO, CHAVE) values (7, 1, "
                           "123, '1', '65', 57, 'T', '%1')").arg(QLatin1String(kChave)));
    }
    QString Abertas() { return Texto("select count(*) from DEVOLUCAO_MASTER where SITUACAO = 'A'"); }
    // Returned quantities of sale 57 in line order, as one text such as "2.0000 0.0000". The cast
    // fixes the number of decimals, coalesce turns null into zero, and the inner query sets the
    // order in which list() receives the rows.
    QString Devolvido() {
        return Texto("select list(cast(coalesce(QTD_DEVOLVIDA, 0) as numeric(18,4)), ' ') from (select QTD_DEVOLVIDA from VENDAS_DETALHE "
                     "where FKVENDA = 57 order by CODIGO)");
    }
};

// One typed search and what it must give. nome becomes the suffix of the test's name, so it must
// be unique and made of letters and digits. venda is the sale found or, for a CPF, the one
// expected in its list; notices use 0.
struct TBuscaCaso {
    const char* nome;
    const char* texto;
    bool porNFCe;
    TBuscaDevolucao::TTipo tipo;
    int venda;
    const char* mensagem;
};

class BuscaDaDevolucao : public DevolucaoPDV, public ::testing::WithParamInterface<TBuscaCaso> {};

// Stands in for the returns controller and records what it is handed. Its credit of 5 is fixed and
// differs from the 4.00 being returned in the finishing test, which shows that the result comes
// from the controller and not from the return's total.
class ControladorDeTeste : public IControladorDevolucao {
public:
    bool VendaTemDocFiscal(int, QString& modelo, QString&) override {
        modelo = QStringLiteral("NFC-e");
        return true;
    }
    void FinalizarDevolucaoVenda(int devolucao, int destino, TResultadoDevolucaoPDV& r, bool emitirNFe) override {
        // The flag is written as a number, so "do not issue" ends the record with 0.
        chamadas << QStringLiteral("%1 %2 %3").arg(devolucao).arg(destino).arg(emitirNFe);
        r.Credito = Decimal::DeInteiro(5);
    }
    QStringList chamadas;
};
}

TEST_P(BuscaDaDevolucao, OQueADigitacaoAcha) {
    const TBuscaCaso& c = GetParam();
    TDevolucaoPDV dev(*dados);
    const TBuscaDevolucao b = dev.Localizar(QString::fromUtf8(c.texto), c.porNFCe);
    EXPECT_EQ(b.Tipo, c.tipo);
    // A CPF lists its sales: the one expected comes in the list.
    if (c.tipo != TBuscaDevolucao::ListaCPF) EXPECT_EQ(b.CodigoVenda, c.venda);
    EXPECT_EQ(b.Mensagem, QString::fromUtf8(c.mensagem));
    if (b.Tipo == TBuscaDevolucao::ListaCPF) {
        // The search result carries the cleaned digits, and those, not the typed text, feed the
        // list of sales. The size is asserted first because first() must not be called on an empty
        // list.
        const QList<TVendaDoCPF> vendas = dev.VendasDoCPF(b.Digitos);
        ASSERT_EQ(vendas.size(), 1);
        EXPECT_EQ(vendas.first().Codigo, c.venda);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BuscaDaDevolucao,
    ::testing::Values(
        TBuscaCaso{"ChaveBipada", "3526 1212 3456 7800 0190 6500 1000 0001 2310 0000 1234", false, TBuscaDevolucao::Venda, 57, ""},
        TBuscaCaso{"CPFComPontosETraco", "123.456.789-09", false, TBuscaDevolucao::ListaCPF, 57, ""},
        TBuscaCaso{"CPFDoCadastroDoCliente", "98765432100", false, TBuscaDevolucao::ListaCPF, 58, ""},
        TBuscaCaso{"NumeroDaVenda", "57", false, TBuscaDevolucao::Venda, 57, ""},
        TBuscaCaso{"NumeroDaNFCe", "123", true, TBuscaDevolucao::Venda, 57, ""},
        TBuscaCaso{"CNPJNaoEReconhecido", "12345678000190", false, TBuscaDevolucao::Aviso, 0,
                   "Entrada não reconhecida: use a chave (44 dígitos), o número da venda ou o CPF (11 dígitos)."},
        TBuscaCaso{"ChaveDeOutraLoja", "35261212345678000190650010000009991000009999", false, TBuscaDevolucao::Aviso, 0,
                   "Chave não localizada nas NFC-e deste banco. Use o número da venda ou o CPF."},
        TBuscaCaso{"Vazio", "  ", false, TBuscaDevolucao::Aviso, 0,
                   "Bipe a chave da NFC-e do cupom, digite o número da venda ou o CPF do cliente."}),
    [](const auto& info) { return std::string(info.param.nome); });

// A line takes back up to its balance plus half a thousandth; the sale line's
// returned quantity follows the open return, and leaving without finishing
// removes the return and gives the quantity back.
TEST_F(DevolucaoPDV, SaldoDevolvivelEDescarteSemRastro) {
    {
        // The inner block matters: leaving it destroys dev, and that is what removes the
        // unfinished return. The checks after the block read the database once this has happened.
        TDevolucaoPDV dev(*dados);
        // The second value of the pair is the refusal message; empty means the return was opened.
        ASSERT_EQ(dev.CarregarVenda(57).second, "");
        EXPECT_EQ(Abertas(), "1");
        EXPECT_EQ(Texto(QStringLiteral("select list(ITEM || ':' || FK_DEVOLUCAO_ITEM || ':' || cast(QTD_VENDIDA as integer) || ':' || PRECO, "
                                       "' ') from (select * from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = %1 order by CODIGO)")
                            .arg(dev.Devolucao())),
                  "1:501:2:5.00 2:502:2:4.00");
        const int linha = Valor(QStringLiteral("select min(CODIGO) from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = %1").arg(dev.Devolucao())).toInt();
        try {
            // The limit is 2 + 0.0005. 2.001 is above it and refused; 2.0004 below is within it
            // and is stored as 2.000. The empty condition passed there becomes REVENDA.
            dev.GravarLinha(linha, *Decimal::Ler(QStringLiteral("2.001")), QStringLiteral("AVARIADO"));
            ADD_FAILURE() << "aceitou 2.001";
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Quantidade maior que o saldo devolvível deste item (2)."));
        }
        dev.GravarLinha(linha, *Decimal::Ler(QStringLiteral("2.0004")), QString());
        EXPECT_EQ(Texto(QStringLiteral("select QTD || '|' || STATUS_RETORNO from DEVOLUCAO_DETALHE where CODIGO = %1").arg(linha)),
                  "2.000|REVENDA");
        // The sale line is updated as soon as the return line is saved, before any finishing. The
        // total to return is 2 x 5.00 = 10.
        EXPECT_EQ(Devolvido(), "2.0000 0.0000");
        EXPECT_EQ(dev.TotalADevolver(), Decimal::DeInteiro(10));
    }
    EXPECT_EQ(Abertas(), "0");
    EXPECT_EQ(Texto("select count(*) from DEVOLUCAO_DETALHE"), "0");
    EXPECT_EQ(Devolvido(), "0.0000 0.0000");
}

TEST_F(DevolucaoPDV, VendaJaDevolvidaNaoAbreNada) {
    TDevolucaoPDV dev(*dados);
    const auto [titulo, mensagem] = dev.CarregarVenda(58);
    EXPECT_EQ(mensagem, QString::fromUtf8("A venda 58 já foi devolvida integralmente."));
    // Counts returns in any state: the refusal must come before a header is written, not leave one
    // to be removed later.
    EXPECT_EQ(Texto("select count(*) from DEVOLUCAO_MASTER"), "0");
}

// Finishing stores the destination and the total and hands the return to
// the controller; a finished return stays.
TEST_F(DevolucaoPDV, FinalizarEntregaAoControlador) {
    auto controlador = std::make_shared<ControladorDeTeste>();
    // The controller is set for the whole program, not for one return, so it is cleared again at
    // the end to keep it out of other tests.
    DefinirControladorDevolucao(controlador);
    {
        TDevolucaoPDV dev(*dados);
        ASSERT_EQ(dev.CarregarVenda(57).second, "");
        // The highest code is the second line, product 11 at 4.00, so one unit makes the stored
        // total 4.00.
        const int linha = Valor(QStringLiteral("select max(CODIGO) from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = %1").arg(dev.Devolucao())).toInt();
        dev.GravarLinha(linha, Decimal::DeInteiro(1), QStringLiteral("GARANTIA"));
        // Position 2 in the list is the third destination. The controller receives it as number 3,
        // while the header stores its text, GERA CREDITO.
        const TResultadoDevolucaoPDV r = dev.Finalizar(DestinosDevolucao().at(2), false);
        EXPECT_EQ(r.Credito, Decimal::DeInteiro(5));
        EXPECT_EQ(controlador->chamadas, QStringList{QStringLiteral("%1 3 0").arg(dev.Devolucao())});
    }
    DefinirControladorDevolucao(nullptr);
    EXPECT_EQ(Texto("select TIPO_DEVOLUCAO || '|' || TOTAL || '|' || SITUACAO from DEVOLUCAO_MASTER"), "GERA CREDITO|4.00|A");
}

// Two returns opened on one sale (two tills, or the window opened twice):
// what the first took is out of the second's balance, refused in Portuguese
// before the database's own guard is reached.
TEST_F(DevolucaoPDV, SegundaDevolucaoDaMesmaVendaSoTemOQueSobrou) {
    TDevolucaoPDV primeira(*dados), segunda(*dados);
    ASSERT_EQ(primeira.CarregarVenda(57).second, "");
    ASSERT_EQ(segunda.CarregarVenda(57).second, "");
    const auto linha = [this](int devolucao) {
        return Valor(QStringLiteral("select min(CODIGO) from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = %1").arg(devolucao)).toInt();
    };
    primeira.GravarLinha(linha(primeira.Devolucao()), *Decimal::Ler(QStringLiteral("1.5")), QString());
    try {
        // Both returns were opened while the balance was 2, so it has to be read again on saving:
        // 2 - 1.5 leaves 0.5, and 0.6 is beyond that even with the tolerance.
        segunda.GravarLinha(linha(segunda.Devolucao()), *Decimal::Ler(QStringLiteral("0.6")), QString());
        ADD_FAILURE() << "aceitou 0.6 de 0.5";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Quantidade maior que o saldo devolvível deste item (0,5)."));
    }
    segunda.GravarLinha(linha(segunda.Devolucao()), *Decimal::Ler(QStringLiteral("0.5")), QString());
    // Its own quantity counts back when the line is typed again.
    segunda.GravarLinha(linha(segunda.Devolucao()), *Decimal::Ler(QStringLiteral("0.5")), QString());
    // 1.5 + 0.5 = 2. Had the repeated entry been added instead of replacing the earlier one, this
    // would be 2.5; had its own 0.5 not been given back first, the balance would have been zero
    // and the entry refused.
    EXPECT_EQ(Devolvido(), "2.0000 0.0000");
}
