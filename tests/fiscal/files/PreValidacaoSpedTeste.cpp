// The checks over a run's staged rows before the file is written: each on a
// small month that shows its fault, the 50-line cap with its "e mais" line,
// a check whose query cannot run turned into a "CHECAGEM" finding while the
// others still run, and the documents each check ignores.
#include "fiscal/files/PreValidacaoSped.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"

#include <gtest/gtest.h>

namespace {
// Stages one small month as rows of run 7 of company 1 and compares what the validator reports,
// down to the text and order of the findings. SetUp leaves a state that yields no finding, so a
// test adds just the rows that show its fault, and an extra finding breaks the comparison of sizes
// or titles. Documento stages a note and returns its code, Item hangs lines on that code, and
// Validar reads them back through a new validator, so a test can change rows and validate again.
// The last test needs no database and checks the text helpers.
class PreValidacao : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    // Last codes given out. They are raised before use, so the first document and the first item
    // of each test get code 1.
    int documentos = 0, itens = 0;

    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        X("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, UF, ID_CIDADE, CRT) VALUES "
          "(1, 'LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '12345678000190', 'SP', 3550308, 3) MATCHING (CODIGO)");
        // A CPF with 11 digits keeps the accountant check quiet; the CPF test spoils it.
        X("INSERT INTO CONTADOR (CODIGO, NOME, CPF) VALUES (1, 'MARIA CONTADORA', '52998224725')");
        // Code 7 and company 1 are repeated in Documento, Validar and the direct inserts, and must
        // change together.
        X("INSERT INTO SPED (CODIGO, DATA_INI, DATA_FIM, FK_CONTADOR, FK_EMPRESA) VALUES (7, '2026-03-01', '2026-03-31', 1, 1)");
        // A complete row, with IND_CART 'N' so that a month without card data raises no warning.
        X("INSERT INTO SPED_CONFIG (FK_EMPRESA, IND_PERFIL, IND_ATIV, COD_INC_TRIB, COD_TIPO_CONT, IND_REG_CUM, "
          "COD_REGIME_TRIBUTARIO, COD_REC_DEB_ICMS, IND_CART) VALUES (1, 'A', '1', '2', '1', '1', 'P', '046-2', 'N')");
        // The product test counts on UN being registered and UNI not.
        X("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
    }
    void X(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }

    // A staged document of the run; its key, when given, is built from the series and number it embeds.
    int Documento(const QString& oper, int numero, const QString& serie = "1", const QString& sit = "00", int numeroNaChave = -1,
                  int serieNaChave = -1)
    {
        // With the default of -1 the key stays empty, and such a document raises no key finding.
        QString chave;
        // The key has 44 digits: 22 fixed, 3 of series, 9 of number and 10 fixed. Series 1 and
        // number 1001 become "001" and "000001001", the form the details quote.
        if (numeroNaChave >= 0)
            chave = QStringLiteral("3526031234567800019055%1%2%3")
                        .arg(serieNaChave, 3, 10, QLatin1Char('0'))
                        .arg(numeroNaChave, 9, 10, QLatin1Char('0'))
                        .arg(QStringLiteral("1000000010"));
        // arg fills the lowest places still open, so the calls must follow the numbering: code in
        // %1, then oper, sit and serie together in %2 to %4, number in %5, key in %6. VL_MERC is
        // fixed at 100, the value of one default item.
        X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE, VL_MERC, "
                         "VL_DESC, FK_SPED, FK_EMPRESA) VALUES (%1, '%2', '0', '55', '%3', '%4', %5, '%6', 100, 0, 7, 1)")
              .arg(++documentos).arg(oper, sit, serie).arg(numero).arg(chave));
        return documentos;
    }
    void Item(int documento, const QString& cfop, const QString& cstIcms = "000", const QString& cstIpi = "",
              const QString& cstPis = "01", const QString& cstCofins = "01", const QString& valor = "100")
    {
        // %8 stands twice, so VL_ITEM and VL_OPR are equal. The value goes in unquoted and needs a
        // decimal point, as in "-1234.5". FK_PRODUTO is NULL, which is why the expected details
        // have two spaces between "item" and the description.
        X(QStringLiteral("INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, DESCRICAO, CFOP, CST_ICMS, CST_IPI, CST_PIS, "
                         "CST_COFINS, VL_ITEM, VL_OPR, VL_BC_ICMS, VL_ICMS, FK_EMPRESA) VALUES (%1, %2, NULL, 'ITEM', '%3', '%4', "
                         "'%5', '%6', '%7', %8, %8, 0, 0, 1)")
              .arg(++itens).arg(documento).arg(cfop, cstIcms, cstIpi, cstPis, cstCofins, valor));
    }
    QList<TInconsistencia> Validar()
    {
        TSpedPreValidator v(dados.Conexao, 7, 1);
        return v.Validar();
    }
    // Comparing titles as one list checks count and order at once, and the joined list tells what
    // was found when a size check fails.
    static QStringList Titulos(const QList<TInconsistencia>& l)
    {
        QStringList t;
        for (const auto& i : l)
            t << i.Titulo;
        return t;
    }
};
}

TEST_F(PreValidacao, MesLimpoNaoTemAchados)
{
    // Number 12 and series "1" agree with "000000012" and "001" in the key, so leading zeros do
    // not count as a difference.
    const int d = Documento("1", 12, "1", "00", 12, 1);
    Item(d, "5102", "000", "50");
    EXPECT_EQ(Titulos(Validar()), QStringList());
}

TEST_F(PreValidacao, CentoEVinteChavesErradasDaoCinquentaLinhasEOResto)
{
    // Notes 1 to 120 carry key numbers 1001 to 1120, so none agrees with its own.
    for (int n = 1; n <= 120; ++n)
        Documento("1", n, "1", "00", n + 1000, 1);
    const auto l = Validar();
    ASSERT_EQ(l.size(), 1) << Titulos(l).join('|').toStdString();
    EXPECT_EQ(l[0].Titulo, "120 nota(s) com numero diferente da chave NFe");
    EXPECT_EQ(l[0].Severidade, TInconsistenciaSeveridade::isCritica);
    EXPECT_EQ(l[0].Categoria, "DOCUMENTO");
    // The details end in a line break, checked below; without SkipEmptyParts the split would add
    // an empty 52nd piece.
    const QStringList linhas = l[0].Detalhes.split('\n', Qt::SkipEmptyParts);
    // 50 notes listed and one closing line for the other 120 - 50 = 70.
    ASSERT_EQ(linhas.size(), 51);
    EXPECT_EQ(linhas.first(), "  NF #1 serie 1 - numero na chave: 000001001");
    EXPECT_EQ(linhas[49], "  NF #50 serie 1 - numero na chave: 000001050");
    EXPECT_EQ(linhas.last(), "  ... e mais 70 nota(s)");
    EXPECT_TRUE(l[0].Detalhes.endsWith('\n'));
}

TEST_F(PreValidacao, ContadorComCpfDeDezDigitosOuSemCpf)
{
    // The dash is dropped before counting: "123456789-0" becomes "1234567890", 10 digits.
    X("UPDATE CONTADOR SET CPF = '123456789-0'");
    auto l = Validar();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Titulo, "Contador \"MARIA CONTADORA\" com CPF invalido");
    EXPECT_EQ(l[0].Detalhes, "  Contador #1 \"MARIA CONTADORA\" - CPF \"1234567890\" tem 10 digitos (esperado 11)\n");
    // A missing CPF gives another title than a wrong one, and still a single finding.
    X("UPDATE CONTADOR SET CPF = NULL");
    l = Validar();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Titulo, "Contador \"MARIA CONTADORA\" sem CPF cadastrado");
    EXPECT_TRUE(l[0].Descricao.contains("abrir \"MARIA CONTADORA\" e preencher o campo CPF (11 digitos)."));
}

TEST_F(PreValidacao, CincoProdutosDeUnidadeLivreNumaLinhaComTresExemplos)
{
    X("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'GERAL', 'S') MATCHING (EMPRESA, CODIGO)");
    for (int p = 1; p <= 6; ++p) {
        // Products 1 to 5 use the unregistered UNI and have an empty barcode, which is not
        // reported. Product 6 uses UN and has " sem gtin ", matched despite its spaces and lower
        // case, so each product shows one fault.
        X(QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, PR_VENDA, ATIVO, "
                         "CODBARRA) VALUES (%1, 1, 'PRODUTO %1', 1, '%2', '2020-01-01', 1, 2, 'S', '%3')")
              .arg(p).arg(p <= 5 ? "UNI" : "UN", p == 6 ? " sem gtin " : ""));
        // Links the product to run 7, which is what makes it part of the month under check.
        X(QStringLiteral("INSERT INTO SPED_PRODUTOS (CODIGO, FK_PRODUTO, FK_SPED, FK_EMPRESA) VALUES (%1, %1, 7, 1)").arg(p));
    }
    const auto l = Validar();
    ASSERT_EQ(l.size(), 2) << Titulos(l).join('|').toStdString();
    EXPECT_EQ(l[0].Titulo, "5 produtos usam unidade fora do cadastro padrao");
    EXPECT_EQ(l[0].Severidade, TInconsistenciaSeveridade::isInfo);
    // Products are grouped by unit: the line counts all 5 but names three, and "..." marks the
    // rest.
    EXPECT_EQ(l[0].Detalhes, "  Unidade \"UNI\": 5 produto(s) - ex.: 1 PRODUTO 1, 2 PRODUTO 2, 3 PRODUTO 3, ...\n");
    EXPECT_EQ(l[1].Titulo, "1 produto(s) com codigo de barras invalido (\"SEM GTIN\")");
    EXPECT_EQ(l[1].Detalhes, "  Produto 6 - \"PRODUTO 6\" (codbarra: \"sem gtin\")\n");
}

// CST_ICMS by value: only the codes outside the table are listed, and a
// cancelled document's items are not, while its key still is.
TEST_F(PreValidacao, CstIcmsForaDaTabelaEDocumentoCanceladoIgnorado)
{
    const int d = Documento("1", 1, "1", "00", 1, 1);
    // "060" counts as 60 and passes, like "10" and "102"; "001" counts as 1 and "5" as 5, and both
    // are reported. The five items add up to 500 against a VL_MERC of 100, yet this exit note gets
    // no finding about its total.
    for (const char* cst : {"001", "5", "060", "10", "102"})
        Item(d, "5102", cst);
    // COD_SIT 02 is a cancelled note. Its number 2 against 99 in the key is reported, but its
    // "001" item is not, so the item count below is 2 and not 3.
    const int cancelada = Documento("1", 2, "1", "02", 99, 1);
    Item(cancelada, "5102", "001");
    const auto l = Validar();
    ASSERT_EQ(l.size(), 2) << Titulos(l).join('|').toStdString();
    EXPECT_EQ(l[0].Titulo, "1 nota(s) com numero diferente da chave NFe");
    EXPECT_EQ(l[1].Titulo, "2 item(ns) com CST_ICMS invalido");
    EXPECT_EQ(l[1].Detalhes, "  NF #1 ser 1, item  \"ITEM\" - CFOP: 5102, CST_ICMS: \"001\" (invalido)\n"
                             "  NF #1 ser 1, item  \"ITEM\" - CFOP: 5102, CST_ICMS: \"5\" (invalido)\n");
}

TEST_F(PreValidacao, CstIpiNaoNumericoViraChecagemEAsOutrasContinuam)
{
    const int d = Documento("1", 1);
    // 49 is refused on an exit note, while the clean month above passes with 50.
    Item(d, "5102", "000", "49");
    EXPECT_EQ(Titulos(Validar()), QStringList{"1 item(ns) com CST_IPI invalido em nota de saida"});
    // "XX" cannot be read as a number, so the whole CST_IPI check fails and its place is taken by
    // the CHECAGEM finding. The item with 49, reported a moment ago, is no longer listed.
    Item(d, "5102", "000", "XX");
    Item(d, "1102", "000", "", "50", "50");   // an entry CFOP on an exit note
    const auto l = Validar();
    ASSERT_EQ(l.size(), 2) << Titulos(l).join('|').toStdString();
    EXPECT_EQ(l[0].Titulo, "Checagem \"CST_IPI em saida\" nao pode rodar nesta base");
    EXPECT_EQ(l[0].Categoria, "CHECAGEM");
    EXPECT_EQ(l[0].Severidade, TInconsistenciaSeveridade::isInfo);
    // The prefix alone is compared; the technical text after it is left open.
    EXPECT_TRUE(l[0].Detalhes.startsWith("Erro tecnico: "));
    EXPECT_EQ(l[1].Titulo, "1 item(ns) com CFOP que nao bate com tipo da nota");
    EXPECT_EQ(l[1].Detalhes, "  NF #1 ser 1 (SAIDA), item  \"ITEM\" - CFOP: 1102 (incompativel)\n");
}

// The item checks of CFOP and PIS/COFINS codes, each on the item that shows it.
TEST_F(PreValidacao, CfopECstPisCofinsDosItens)
{
    const int saida = Documento("1", 1);
    // An empty CFOP is shown as "(vazio)" in the details and counted together with the wrong 4102
    // of the next item.
    Item(saida, "", "000", "", "01", "01");
    // 4102 is reported as invalid and not a second time as a CFOP that does not fit an exit note.
    Item(saida, "4102", "000", "", "01", "01");
    // One item with two faults: PIS 48 and COFINS 10 give a finding each.
    Item(saida, "5102", "000", "", "48", "10");
    const int entrada = Documento("0", 2);
    // The item is worth 150 against a VL_MERC of 100, so 50 is missing. PIS 06 is a known code but
    // below 49 on an entry; COFINS 50 is right, and one wrong code of the pair is enough.
    Item(entrada, "1102", "000", "", "06", "50", "150");
    const auto l = Validar();
    // The exit note's three items add up to 300 against 100 and are not reported; the total
    // finding is for the entry note. The outer parentheses keep the macro from splitting the list
    // at its commas.
    EXPECT_EQ(Titulos(l), (QStringList{"1 nota(s) com valor da mercadoria menor que soma dos itens",
                                       "2 item(ns) com CFOP invalido ou vazio", "1 item(ns) com CST_PIS invalido",
                                       "1 item(ns) com CST_COFINS invalido",
                                       "1 item(ns) com CST PIS/COFINS de saida em nota de entrada"}));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].Detalhes, "  NF #2 ser 1 - VL_MERC: 100,00, VL_DESC: 0,00, soma itens: 150,00 (falta 50,00)\n");
    EXPECT_EQ(l[1].Detalhes, "  NF #1 ser 1 mod 55, item  \"ITEM\" - CFOP: \"(vazio)\"\n"
                             "  NF #1 ser 1 mod 55, item  \"ITEM\" - CFOP: \"4102\"\n");
    EXPECT_EQ(l[2].Detalhes, "  NF #1 ser 1 mod 55, item  \"ITEM\" - CST_PIS: \"48\"\n");
    EXPECT_EQ(l[4].Detalhes, "  NF #2 ser 1, item  \"ITEM\" - CFOP 1102 entrada com CST_PIS=06 CST_COFINS=50 (deveriam ser >= 49)\n");
}

TEST_F(PreValidacao, SerieDaChaveECodMunDosParticipantes)
{
    // The number agrees with the key and the series does not: "10" against "101", where a
    // comparison by prefix would miss the difference. The note is cancelled and is reported all
    // the same.
    Documento("1", 5, "10", "02", 5, 101);
    X("INSERT INTO SPED_PARTICIPANTES (CODIGO, COD_PART, NOME, COD_MUN, FK_SPED) VALUES (1, 2001, 'CLIENTE A', 5328115, 7)");
    // Seven digits, but 99 is not a state code, with which IBGE city codes begin.
    X("INSERT INTO SPED_PARTICIPANTES (CODIGO, COD_PART, NOME, COD_MUN, FK_SPED) VALUES (2, 2002, 'CLIENTE B', 9912345, 7)");
    // Six digits, one short of a full city code.
    X("INSERT INTO SPED_PARTICIPANTES (CODIGO, COD_PART, NOME, COD_MUN, FK_SPED) VALUES (3, 2003, 'CLIENTE C', 355030, 7)");
    const auto l = Validar();
    ASSERT_EQ(l.size(), 2) << Titulos(l).join('|').toStdString();
    EXPECT_EQ(l[0].Titulo, "1 nota(s) com SER diferente da serie na chave NFe");
    EXPECT_EQ(l[0].Detalhes, "  NF #5 ser \"10\" mod 55 cod_sit 02 - serie na chave: \"101\"\n");
    EXPECT_EQ(l[1].Titulo, "2 participante(s) com COD_MUN invalido");
    EXPECT_EQ(l[1].Detalhes, "  Participante 2002 \"CLIENTE B\" - COD_MUN \"9912345\"\n"
                             "  Participante 2003 \"CLIENTE C\" - COD_MUN \"355030\"\n");
}

TEST_F(PreValidacao, ItensNegativosContamItensENotas)
{
    const int d = Documento("1", 3);
    Item(d, "5102", "000", "", "01", "01", "-5");
    // Inserted after the -5 item but listed before it, since the details run from the lowest value
    // up.
    Item(d, "5102", "000", "", "01", "01", "-1234.5");
    const auto l = Validar();
    ASSERT_EQ(l.size(), 1) << Titulos(l).join('|').toStdString();
    // Both items are on the same note, so the title gives 2 items and 1 note.
    EXPECT_EQ(l[0].Titulo, "2 itens com valor negativo em 1 nota(s)");
    EXPECT_EQ(l[0].Detalhes, "  NF #3 ser 1, item  \"ITEM\" - VL_OPR: -1.234,50, ICMS: 0,00\n"
                             "  NF #3 ser 1, item  \"ITEM\" - VL_OPR: -5,00, ICMS: 0,00\n");
}

TEST_F(PreValidacao, ConfiguracaoAusenteOuIncompleta)
{
    // With no row there is one finding for the whole configuration, not one for each empty field.
    X("DELETE FROM SPED_CONFIG");
    auto l = Validar();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Titulo, QString::fromUtf8("Configuração do SPED NÃO cadastrada para esta empresa"));
    EXPECT_EQ(l[0].Detalhes, "  Empresa #1 sem registro em SPED_CONFIG\n");
    // IND_ATIV is empty and COD_REC_DEB_ICMS is left NULL, and both are reported as "vazio".
    // IND_CART 'S' adds the third alert because the month has no card data. The other columns left
    // out add nothing here.
    X("INSERT INTO SPED_CONFIG (FK_EMPRESA, IND_PERFIL, IND_ATIV, COD_REGIME_TRIBUTARIO, IND_CART) VALUES (1, 'A', '', 'S', 'S')");
    l = Validar();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Titulo, QString::fromUtf8("3 alerta(s) na configuração do SPED"));
    // One critical line among warnings is enough to make the whole finding critical.
    EXPECT_EQ(l[0].Severidade, TInconsistenciaSeveridade::isCritica);
    const QStringList linhas = l[0].Detalhes.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], "  CRITICO: Atividade da empresa (campo \"IND_ATIV\" vazio)");
    EXPECT_EQ(linhas[1], "  AVISO: Codigo de Receita ICMS (saldo devedor) (campo \"COD_REC_DEB_ICMS\" vazio)");
    EXPECT_TRUE(linhas[2].startsWith("  AVISO: IND_CART='S' mas nao ha dados de cartao no periodo."));
}

TEST_F(PreValidacao, SimplesDoDfRecebeAvisoDoRegime)
{
    // The warning needs both conditions: DF with CRT 3 gives none, and neither does CRT 1 with an
    // empty UF.
    const struct {
        const char* uf;
        int crt;
        bool aviso;
    } casos[] = {{"DF", 1, true}, {"DF", 3, false}, {"", 1, false}};
    for (const auto& c : casos) {
        X(QStringLiteral("UPDATE EMPRESA SET UF = '%1', CRT = %2 WHERE CODIGO = 1").arg(c.uf).arg(c.crt));
        const auto l = Validar();
        // Guards the l[0] below and ends the test at the first wrong case, whose UF and CRT are
        // added to the message.
        ASSERT_EQ(l.size(), c.aviso ? 1 : 0) << c.uf << c.crt;
        if (c.aviso) {
            EXPECT_EQ(l[0].Categoria, "REGIME");
            EXPECT_EQ(l[0].Titulo, "Simples Nacional: confira se sua UF exige a EFD ICMS/IPI (SPED Fiscal)");
            EXPECT_EQ(l[0].Detalhes, "Empresa #1 - UF DF - CRT 1");
            EXPECT_TRUE(l[0].Descricao.contains("(DF)"));
        }
    }
}

TEST(PreValidacaoTextos, SeveridadeEValores)
{
    EXPECT_EQ(TSpedPreValidator::SeveridadeStr(TInconsistenciaSeveridade::isCritica), "CRITICO");
    EXPECT_EQ(TSpedPreValidator::SeveridadeStr(1), "AVISO");
    EXPECT_EQ(TSpedPreValidator::SeveridadeStr(2), "INFO");
    // A number outside the severities gives "?" instead of failing.
    EXPECT_EQ(TSpedPreValidator::SeveridadeStr(7), "?");
    EXPECT_EQ(TSpedPreValidator::FormatarValor(Decimal::DeInteiro(1234567)), "1.234.567,00");
    EXPECT_EQ(TSpedPreValidator::FormatarValor(*Decimal::Ler("0.5")), "0,50");
    // Rounding comes before grouping: -999.999 becomes -1000.00 and only then gets its thousands
    // point.
    EXPECT_EQ(TSpedPreValidator::FormatarValor(*Decimal::Ler("-999.999")), "-1.000,00");
}
