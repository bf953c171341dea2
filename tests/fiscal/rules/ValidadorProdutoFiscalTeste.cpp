// The product's fiscal validator over a real migrated database (its IBPT
// table decides whether an NCM exists): a complete product passes, and each
// kind of mistake gives the register's message, in the order of the checks.
#include "fiscal/rules/ValidadorProdutoFiscal.h"

#include "BancoFiscalDeTeste.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
using namespace BancoFiscalDeTeste;

class ValidadorProdutoFiscal : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Abrir();
        Sql("insert into IBPT (CODIGO, DESCRICAO) values ('22021000', 'AGUAS MINERAIS')");
        Sql("insert into IBPT (CODIGO, DESCRICAO) values ('27101921', 'OLEO DIESEL')");
        Sql("insert into IBPT (CODIGO, DESCRICAO) values ('27111910', 'GLP')");
    }
    static void TearDownTestSuite() { Fechar(); }

    // A fiscal product of a Simples Nacional company with nothing to correct.
    static QVariantMap Completo() {
        return {{"DESCRICAO", "AGUA MINERAL 500ML"}, {"GRUPO", 1},         {"FK_MARCA", 2},     {"UNIDADE", "UN"},
                {"SERVICO", "N"},                    {"EFISCAL", "S"},     {"COMBUSTIVEL", "N"}, {"NCM", "22021000"},
                {"CSOSN", "102"},                    {"CSTICMS", ""},      {"CSTS", "49"},      {"CFOP", "5102"},
                {"PR_VENDA", "2.50"},                {"ORIGEM", 0},        {"MODBCST", 4},      {"CCLASSTRIB", "000001"},
                {"CST_IBS_CBS", "000"}};
    }
    // The problems of a product, without the heading.
    static QStringList Problemas(const QVariantMap& p, int crt = 1, bool reforma = true, bool recolheFCP = false,
                                 TValidadorProdutoFiscal::TNomenclaturaNCM nomenclatura = {}) {
        TValidadorProdutoFiscal v(p, *g_con, std::move(nomenclatura), crt, reforma, recolheFCP);
        QString mensagem;
        const bool ok = v.Validar(mensagem);
        EXPECT_EQ(ok, mensagem.isEmpty());
        EXPECT_EQ(ok, v.Erros().isEmpty());
        return v.Erros();
    }
    static QVariantMap Com(QVariantMap p, const QVariantMap& mudancas) {
        for (auto it = mudancas.cbegin(); it != mudancas.cend(); ++it) p.insert(it.key(), it.value());
        return p;
    }
};

TEST_F(ValidadorProdutoFiscal, ProdutoCompletoPassaEMensagemListaCadaProblemaEmOrdem) {
    EXPECT_EQ(Problemas(Completo()), QStringList());
    TValidadorProdutoFiscal v(Com(Completo(), {{"DESCRICAO", "  "}, {"NCM", "1234567X"}, {"CSTS", ""}}), *g_con, {}, 1,
                              true, false);
    QString mensagem;
    EXPECT_FALSE(v.Validar(mensagem));
    EXPECT_EQ(mensagem, QString::fromUtf8("Não foi possível salvar o produto. Corrija os itens abaixo:\r\n\r\n"
                                          "• Descrição do produto é obrigatória.\r\n"
                                          "• NCM deve conter apenas números.\r\n"
                                          "• CST de SAÍDA de PIS/COFINS (campo CSTS) é obrigatório para emissão de "
                                          "NFe/NFCe. Use 49 (\"Outras Operações de Saída\") se não houver código mais "
                                          "específico.\r\n"));
    // Run again over the same product: the list starts empty each time.
    EXPECT_FALSE(v.Validar(mensagem));
    EXPECT_EQ(v.Erros().size(), 3);
}

// One change to the complete product and the problems it gives (each
// problem by its beginning), the company regime and switches as given.
TEST_F(ValidadorProdutoFiscal, CadaRegraDaTabela) {
    struct Caso {
        const char* nome;
        QVariantMap mudancas;
        QStringList esperado;
        int crt = 1;
        bool recolheFCP = false;
    };
    const QString naoExiste = QString::fromUtf8("NCM \"22029999\" não existe ou está inativo (consultado em IBPT local e SISCOMEX).");
    const QList<Caso> casos = {
        {"cadastro", {{"GRUPO", 0}, {"FK_MARCA", QVariant()}, {"UNIDADE", " "}},
         {"Grupo é obrigatório.", "Marca é obrigatória.", "Unidade de medida é obrigatória."}},
        {"servico sem NCM", {{"SERVICO", "S"}, {"NCM", ""}}, {}},
        {"servico com NCM curto", {{"SERVICO", "S"}, {"NCM", "1234"}}, {"NCM deve conter exatamente 8 dígitos."}},
        {"sem NCM", {{"NCM", ""}}, {"NCM deve conter exatamente 8 dígitos.", "NCM não informado."}},
        {"NCM zerado", {{"NCM", "00000000"}}, {"NCM inválido (00000000)."}},
        {"NCM fora do IBPT", {{"NCM", "22029999"}}, {naoExiste}},
        {"CSOSN e CST juntos no Simples", {{"CSTICMS", "00"}}, {}},
        {"CST invalido no Simples", {{"CSTICMS", "99"}}, {"CST ICMS inválido: \"99\". Valores aceitos: 00, 02"}},
        {"Simples sem CSOSN", {{"CSOSN", ""}}, {"Empresa no Simples Nacional/MEI (CRT=1). CSOSN é obrigatório"}},
        {"regime normal sem CST", {}, {"Empresa apura ICMS no Regime Normal (CRT=3). CST ICMS é obrigatório"}, 3},
        {"regime desconhecido", {}, {"CRT da empresa = 0 não reconhecido."}, 0},
        {"natureza da receita", {{"CSTICMS", "00"}, {"CSTS", "06"}}, {"CST PIS/COFINS de saída = \"06\" exige NAT_REC_PIS"}, 3},
        {"natureza preenchida", {{"CSTICMS", "00"}, {"CSTS", "06"}, {"NAT_REC_PIS", "401"}, {"NAT_REC_COFINS", "401"}}, {}, 3},
        {"preco pelo custo e margem", {{"PR_VENDA", 0}, {"PR_CUSTO", "10"}, {"PERC_CUSTO", 0}, {"MARGEM", "30"}}, {}},
        {"sem preco", {{"PR_VENDA", 0}, {"PR_CUSTO", "10"}}, {"Preço de venda é obrigatório."}},
        {"ST sem CEST", {{"CSOSN", "500"}}, {"Informe o CEST (Tributação > ICMS e enquadramento): o CSOSN 500 é de mercadoria"}},
        {"900 com MVA sem CEST", {{"CSOSN", "900"}, {"MVA", "40"}},
         {"Informe o CEST (Tributação > ICMS e enquadramento): com o CSOSN 900 e MVA"}},
        {"ST com CEST e MVA", {{"CSOSN", "201"}, {"CEST", "0300700"}, {"MVA", "40"}}, {}},
        {"ST sem MVA", {{"CSOSN", "201"}, {"CEST", "0300700"}}, {"Situação com ICMS-ST (CST/CSOSN) e MVA zerada"}},
        {"ST por pauta zerada", {{"CSOSN", "201"}, {"CEST", "0300700"}, {"MODBCST", 5}}, {"A modalidade da base do ICMS-ST escolhida usa valor por unidade"}},
        {"modalidade 7", {{"MODBCST", 7}}, {"Modalidade da base do ICMS-ST inválida."}},
        {"FCP no Simples", {{"FCP", "2"}}, {"Percentual de FCP informado num produto de empresa do Simples Nacional"}, 1, true},
        {"FCP sem ICMS proprio", {{"CSTICMS", "40"}, {"FCP", "2"}}, {"Percentual de FCP informado, mas o CST 40 não comporta"}, 3, true},
        {"FCP com empresa que nao recolhe", {{"CSTICMS", "00"}, {"FCP", "2"}}, {"Este produto tem FCP cadastrado"}, 3},
        {"FCP-ST sem ST", {{"FCP_ST", "2"}}, {"Percentual de FCP-ST informado", "Este produto tem FCP cadastrado"}},
        {"FCP-ST retido sem ST retida", {{"VFCPSTRET", "1.5"}}, {"FCP-ST retido anteriormente informado"}},
        {"faixas", {{"CSTICMS", "00"}, {"RED_BC_ST", "101"}, {"FCP", "120"}},
         {"Percentual de redução da base do ICMS-ST", "Percentual de FCP fora da faixa de 0 a 100."}, 3, true},
        {"origem 9", {{"ORIGEM", 9}}, {"Origem da mercadoria inválida (9)."}},
        {"CFOP vazio", {{"CFOP", ""}}, {"CFOP de saída é obrigatório (operação interna)."}},
        {"CFOP curto", {{"CFOP", "510"}}, {"CFOP \"510\" inválido: deve ter 4 dígitos."}},
        {"CFOP com letra", {{"CFOP", "51A2"}}, {"CFOP \"51A2\" inválido: deve conter apenas números."}},
        {"CFOP de 4", {{"CFOP", "4102"}}, {"CFOP \"4102\" inicia com dígito inválido."}},
        {"externo sem CSOSN", {{"CFOP_EXTERNO", "6102"}}, {"CFOP externo \"6102\" preenchido, mas CSOSN externo está vazio."}},
        {"externo com letra e CST ruim", {{"CFOP_EXTERNO", "61X2"}, {"CSOSN_EXTERNO", "102"}, {"CST_EXTERNO", "77"}},
         {"CFOP externo \"61X2\" inválido: deve conter apenas números.", "CST ICMS externo inválido: \"77\""}},
        {"externo no regime normal", {{"CSTICMS", "00"}, {"CFOP_EXTERNO", "6102"}},
         {"CFOP externo \"6102\" preenchido, mas CST ICMS externo está vazio."}, 3},
        {"reforma sem classe", {{"CCLASSTRIB", ""}, {"CST_IBS_CBS", ""}}, {"Classificação Tributária (cClassTrib) está vazia.", "CST IBS/CBS está vazio."}},
        {"classe 620 sem monofasico", {{"CCLASSTRIB", "620001"}}, {"Classificacao Tributaria \"620001\" e monofasica"}},
        {"monofasico incompleto", {{"IND_MONOFASICO_IBSCBS", "S"}},
         {"Produto marcado como Monofasico IBS/CBS, porem", "Produto marcado como Monofásico IBS/CBS exige CST_IBSCBS_MONO",
          "Produto Monofásico IBS/CBS exige QTD_BC_MONO", "Produto Monofásico IBS/CBS exige ao menos um ad-rem"}},
        {"devolucao sem CFOP", {{"CST_IBS_DEVOL", "000"}}, {"CST IBS Devolução preenchido (\"000\"), porém CFOP de Devolução está vazio."}},
        {"devolucao com CFOP de 7", {{"CST_IBS_DEVOL", "000"}, {"CFOP_DEVOLUCAO", "7201"}}, {"CFOP de Devolução \"7201\" tem 1º dígito inválido."}},
        {"exportacao sem CST exterior", {{"CFOP", "7102"}}, {"CFOP de saída \"7102\" indica exportação"}},
        {"IS com unidade igual e fator 2,5", {{"ALIQ_IS", "5"}, {"UNIDADE_TRIBUTAVEL", "un"}, {"FATOR_CONV_TRIBUTAVEL", "2.5"}},
         {"Unidade comercial igual à tributável (\"UN\"), porém fator de conversão é 2,5. Deve ser 1"}},
        {"IS com unidade diferente sem fator", {{"ALIQ_IS", "5"}, {"UNIDADE_TRIBUTAVEL", "LT"}},
         {"Unidade tributável \"LT\" diferente da comercial \"UN\", mas fator de conversão é zero ou negativo."}},
        {"nao fiscal so cadastro, NCM e preco", {{"EFISCAL", "N"}, {"CSOSN", ""}, {"CSTS", ""}, {"CFOP", ""}}, {}},
    };
    for (const Caso& c : casos) {
        const QStringList obtido = Problemas(Com(Completo(), c.mudancas), c.crt, true, c.recolheFCP);
        ASSERT_EQ(obtido.size(), c.esperado.size()) << c.nome << "\n" << obtido.join('\n').toStdString();
        for (int i = 0; i < obtido.size(); ++i)
            EXPECT_TRUE(obtido[i].startsWith(c.esperado[i])) << c.nome << "\n" << obtido[i].toStdString();
    }
    // The reform's checks stay off with the reform off.
    EXPECT_EQ(Problemas(Com(Completo(), {{"CCLASSTRIB", ""}, {"CST_IBS_CBS", ""}}), 1, false), QStringList());
}

TEST_F(ValidadorProdutoFiscal, CombustiveisPelaTabela) {
    const QVariantMap diesel = Com(Completo(), {{"COMBUSTIVEL", "S"}, {"NCM", "27101921"}, {"ANP", "320102001"}, {"PBIO", "15"}});
    const QVariantMap glp = Com(Completo(), {{"COMBUSTIVEL", "S"}, {"NCM", "27111910"}, {"ANP", "210203001"}, {"GLP", "60"},
                                             {"GNN", "30"}, {"GNI", "10"}, {"FATOR_CONV_TRIBUTAVEL", "13"}});
    struct Caso {
        const char* nome;
        QVariantMap produto;
        QStringList esperado;
    };
    const QList<Caso> casos = {
        {"diesel com PBIO 15", diesel, {"PBIO para este produto deve ser 32,00% conforme legislação."}},
        {"diesel com PBIO 32", Com(diesel, {{"PBIO", "32"}}), {}},
        {"PBIO com virgula", Com(diesel, {{"ANP", "420101005"}, {"PBIO", "12,5"}}), {}},
        {"PBIO com tres casas", Com(diesel, {{"ANP", "420101005"}, {"PBIO", "12,555"}}), {"PBIO deve ter no máximo 2 casas decimais."}},
        {"PBIO texto", Com(diesel, {{"PBIO", "abc"}}), {"PBIO deve ser um valor numérico válido."}},
        {"PBIO acima de 100", Com(diesel, {{"ANP", "420101005"}, {"PBIO", "150"}}), {"PBIO deve estar entre 0 e 100."}},
        {"sem ANP", Com(diesel, {{"ANP", ""}}), {"Código ANP obrigatório para combustível.", "ANP inválido para validação de gasolina."}},
        {"NCM que nao e de combustivel", Com(diesel, {{"NCM", "22021000"}}), {"NCM incompatível com combustível. Deve iniciar com 27."}},
        {"GLP completo", glp, {}},
        {"GLP sem fator", Com(glp, {{"FATOR_CONV_TRIBUTAVEL", 0}}), {"GLP exige Fator de conversao"}},
        {"GLP que nao soma 100", Com(glp, {{"GNI", "5"}}), {"Soma GLP+GNn+GNi deve ser 100,00 (atual: 95,00)."}},
        {"percentuais de GLP no diesel", Com(diesel, {{"PBIO", "32"}, {"GLP", "10"}}), {"Percentuais GLP/GNn/GNi sao exclusivos do GLP"}},
        {"nao combustivel com ANP", Com(Completo(), {{"ANP", "320102001"}}), {"Produto com CST monofasico (\"\") ou codigo ANP informado"}},
        {"nao combustivel com CST 61", Com(Completo(), {{"CSTICMS", "061"}}), {"Produto com CST monofasico (\"61\")"}},
    };
    for (const Caso& c : casos) {
        const QStringList obtido = Problemas(c.produto);
        ASSERT_EQ(obtido.size(), c.esperado.size()) << c.nome << "\n" << obtido.join('\n').toStdString();
        for (int i = 0; i < obtido.size(); ++i)
            EXPECT_TRUE(obtido[i].startsWith(c.esperado[i])) << c.nome << "\n" << obtido[i].toStdString();
    }
}

// An NCM missing from the local IBPT table may still be in the national
// nomenclature the program keeps; a failing look-up counts as not found.
TEST_F(ValidadorProdutoFiscal, NomenclaturaDecideONCMForaDoIBPT) {
    const QVariantMap p = Com(Completo(), {{"NCM", "22029999"}});
    EXPECT_EQ(Problemas(p, 1, true, false, [](const QString& ncm) { return ncm == QLatin1String("22029999"); }), QStringList());
    EXPECT_EQ(Problemas(p, 1, true, false, [](const QString&) -> bool { throw std::runtime_error("arquivo corrompido"); }).size(), 1);
    EXPECT_EQ(Problemas(p, 1, true, false, [](const QString&) { return false; }).size(), 1);
}
}  // namespace
