// The transport registers' rules: sender and recipient checks and saves,
// and the tractor search by plate.
#include "LojaCTe.h"

#include "fiscal/transport/CadastrosTransporte.h"
#include "platform/base/Excecao.h"

namespace {
class CadastrosCTe : public LojaCTe {};

TParteCadastro Juridica() {
    TParteCadastro p;
    p.Pessoa = "JURÍDICA";
    p.CNPJ = "11.444.777/0001-61";
    p.Nome = "Atacado Sul";
    p.Endereco = "Rua C";
    p.Bairro = "Centro";
    p.Cidade = "PORTO ALEGRE";
    p.IdCidade = 4314902;
    p.UF = "RS";
    p.CEP = "90.010-000";
    return p;
}
}  // namespace

TEST_F(CadastrosCTe, RemetenteJuridicoSemIERecusadoDestinatarioGravado) {
    const TParteCadastro p = Juridica();
    EXPECT_THROW(GravarParte(*con, p, true, 1, 1), Excecao);
    ASSERT_TRUE(ConferirParte(p, true));
    EXPECT_EQ(ConferirParte(p, true)->campo, "IE");
    const int codigo = GravarParte(*con, p, false, 1, 1);
    EXPECT_GT(codigo, 1);
    EXPECT_EQ(Valor(QStringLiteral("select NOME || '|' || CEP || '|' || FK_EMPRESA from CTE_DESTINATARIO where CODIGO = %1").arg(codigo)),
              "ATACADO SUL|90010000|1");
    TParteCadastro comIe = p;
    comIe.IE = "0960000011";
    EXPECT_GT(GravarParte(*con, comIe, true, 1, 1), 1);
    // A new row never lands on an existing one.
    EXPECT_EQ(Valor("select count(*) from CTE_REMETENTE"), "2");
    EXPECT_EQ(Valor("select NOME from CTE_REMETENTE where CODIGO = 1"), "INDUSTRIA REMETENTE SA");
}

TEST_F(CadastrosCTe, ConferenciasDoCadastroNaOrdem) {
    struct Caso { std::function<void(TParteCadastro&)> mudar; const char* mensagem; } casos[] = {
        {[](TParteCadastro& p) { p.Pessoa.clear(); }, "Digite o Tipo de Pessoa!"},
        {[](TParteCadastro& p) { p.CNPJ = "  "; }, "Digite CNPJ!"},
        {[](TParteCadastro& p) { p.Nome.clear(); }, "Digite NOME!"},
        {[](TParteCadastro& p) { p.CNPJ = "11.444.777/0001-62"; }, "CNPJ inválido!"},
        {[](TParteCadastro& p) { p.Pessoa = "FÍSICA"; p.CNPJ = "123.456.789-00"; }, "CPF inválido!"},
        {[](TParteCadastro& p) { p.Endereco.clear(); }, "Digite ENDEREÇO!"},
        {[](TParteCadastro& p) { p.UF.clear(); p.IE.clear(); }, "Digite UF!"},
        {[](TParteCadastro& p) { p.Nome = QString(51, 'A'); }, "O nome tem no máximo 50 caracteres."},
        {[](TParteCadastro& p) { p.CEP = "9001000٠"; }, "O CEP tem 8 dígitos."},
    };
    for (const auto& k : casos) {
        TParteCadastro p = Juridica();
        k.mudar(p);
        const auto r = ConferirParte(p, false);
        ASSERT_TRUE(r) << k.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(k.mensagem));
    }
    TParteCadastro fisica = Juridica();
    fisica.Pessoa = "FÍSICA";
    fisica.CNPJ = "000.000.000-00";
    EXPECT_FALSE(ConferirParte(fisica, true));   // the placeholder CPF is not checked
    EXPECT_EQ(Valor("select count(*) from CTE_REMETENTE"), "1");
}

TEST_F(CadastrosCTe, PlacaPorPrefixoComLetras) {
    Sql("insert into VEICULOS_CAVALO (PLACA, DESCRICAO, ATIVO) values ('ABC1234', 'VOLVO', 'S')");
    EXPECT_EQ(BuscarPlacas(*con, "ABC1D23"), QStringList{"ABC1D23"});
    EXPECT_EQ(BuscarPlacas(*con, "abc-1"), QStringList({"ABC1234", "ABC1D23"}));
    EXPECT_EQ(BuscarPlacas(*con, "abc1d"), QStringList{"ABC1D23"});
    EXPECT_EQ(BuscarPlacas(*con, "x' or '1'='1"), QStringList{});
}
