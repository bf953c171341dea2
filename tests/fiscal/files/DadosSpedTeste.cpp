// The stagers: a month of purchases, NF-e and NFC-e copied into one header's
// work rows, by company, with the values the layout needs.
#include "ArquivosDeTeste.h"

#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/DadosSped.h"
#include "fiscal/files/efd/GeracaoEfdIcms.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/sped/ConferenciaEfd.h"
#include "support/BancoMigrado.h"

#include <gtest/gtest.h>

using namespace ArquivosDeTeste;

namespace {
class Encenacao : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    QTemporaryDir pasta;

    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        for (int e : {1, 2})
            X(QStringLiteral("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, UF, ID_CIDADE, CRT) VALUES "
                             "(%1, 'LOJA %1', 'LOJA %1', '1234567800019%1', 'SP', 3550308, 3) MATCHING (CODIGO)").arg(e));
        X("INSERT INTO CONTADOR (CODIGO, NOME) VALUES (1, 'MARIA')");
        Pessoa(57, "11222333000181", "FORNECEDOR");
        Pessoa(58, "123.456.789-09", "CLIENTE");
        X("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
        X("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) "
          "VALUES (10, 1, 'CAFÉ', 1, '2020-01-01', 'UN', '00 - REVENDA', '09012100')");
        X("update or insert into CFOP (CODIGO, DESCRICAO, TIPO) VALUES (5102, 'VENDA', 'S') matching (CODIGO)");
        X("update or insert into CFOP (CODIGO, DESCRICAO, TIPO) VALUES (1202, 'DEVOLUCAO', 'E') matching (CODIGO)");
        // A purchase whose total exceeds its parts by 10.00 (ICMS base 500.00).
        Compra(1, 1, "1000", "F");
        Item(1, 1, "100", "0", "06");
        Item(2, 1, "100", "100", "49");   // ST base 100, no ST value: 100 × 18/120
        Compra(2, 1, "50", "C");
        Item(3, 2, "50", "0", "01");
        Compra(3, 2, "70", "F");          // another company's purchase
        Item(4, 3, "70", "0", "01");
        // NFC-e: one authorised, one cancelled.
        X("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_EMITENTE, DATA_EMISSAO, TOTAL, SUBTOTAL, SITUACAO) "
          "VALUES (1, 77, '1', 1, 1, '2024-03-11', 30, 30, 'T')");
        X("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, VALOR_ITEM, TOTAL, "
          "VDESCONTO, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS) VALUES (1, 1, 1, 10, 'UN', '5102', '0', '49', 1, 30, 30, 0, 30, 18, 5.4)");
        X("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_EMITENTE, DATA_EMISSAO, TOTAL, SITUACAO) "
          "VALUES (2, 78, '1', 1, 1, '2024-03-11', 10, 'C')");
        X("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, CFOP, CST, QTD, TOTAL) VALUES (2, 2, 1, 10, '5102', '0', 1, 10)");
        // Exit NF-e: authorised with PIS 02, voided number (situation 5); own entry NF-e cancelled.
        Nfe(1, 501, "2", 5102, "02");
        Nfe(2, 502, "5", 5102, "01");
        Nfe(3, 503, "3", 1202, "01");
    }
    void X(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }
    QString V(const QString& sql)
    {
        TConsulta q(dados.Conexao, sql);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    }
    void Pessoa(int codigo, const char* doc, const char* nome)
    {
        X(QStringLiteral("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                         "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) VALUES (1, %1, 'JURIDICA', '%2', "
                         "'', '%3', '%3', '', '1', 'CENTRO', 0, 'X', 'SP', '01000000', '2020-01-01', 'S', 'S', 'N', 'N', 'N', 'N', 'S')")
              .arg(codigo).arg(doc).arg(nome));
    }
    void Compra(int id, int empresa, const char* total, const char* status)
    {
        X(QStringLiteral("INSERT INTO COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, MODELO, SERIE, SUBTOTAL, FRETE, "
                         "SEGURO, DESPESAS, DESCONTO, BASE_ICM, TOTAL_ICM, BASE_ST, TOTAL_ST, BASE_IPI, TOTAL_IPI, BASE_PIS, TOTAL_PIS, "
                         "BASE_COF, TOTAL_COF, TOTAL, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, LEUXML, STATUS) VALUES "
                         "(%1, %2, '2024-03-05', '2024-03-04', 57, '%1', '55', '1', 972, 0, 0, 0, 0, 500, 90, 120, 18, 0, 0, 0, 0, "
                         "0, 0, %3, 'N', 'N', 'N', 'N', 'S', 'N', '%4')").arg(id).arg(empresa).arg(total).arg(status));
    }
    void Item(int id, int compra, const char* baseIcms, const char* baseSt, const char* cstPis)
    {
        X(QStringLiteral("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, CST_PIS, QTD, "
                         "VL_UNITARIO, VL_ITEM, DESCONTO, FRETE1, SEGURO, DESPESA, BASE_ICMS, ALIQ_ICMS, VL_ICMS, BASE_ST, VL_ST) "
                         "VALUES (%1, %2, 1, %1, '1102', 10, '060', '%5', 1, 486, 486, 0, 0, 0, 0, %3, 18, 18, %4, 0)")
              .arg(id).arg(compra).arg(baseIcms).arg(baseSt).arg(cstPis));
    }
    void Nfe(int codigo, int numero, const char* situacao, int cfop, const char* cstPis)
    {
        X(QStringLiteral("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, ID_EMITENTE, ID_CLIENTE, DATA_EMISSAO, "
                         "CFOP, SITUACAO, TOTAL, SUBTOTAL) VALUES (%1, %2, '1', '55', 1, 1, 58, '2024-03-12', %3, '%4', 100, 100)")
              .arg(codigo).arg(numero).arg(cfop).arg(situacao));
        X(QStringLiteral("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, TOTAL, "
                         "BASE_ICMS, ALIQ_ICMS, VALOR_ICMS) VALUES (%1, %1, 1, 10, 'UN', '%2', '00', '%3', 1, 100, 100, 18, 18)")
              .arg(codigo).arg(cfop).arg(cstPis));
    }
};
}

TEST_F(Encenacao, MesDaEmpresaComOsValoresDoLeiaute)
{
    TPedidoCabecalhoSped pc;
    pc.Empresa = 1;
    pc.Inicio = QDate(2024, 3, 1);
    pc.Fim = QDate(2024, 3, 31);
    pc.Contador = 1;
    TCabecalhoSped cab(dados, pc);
    TDadosSped(dados, cab.Codigo(), 1, pc.Inicio, pc.Fim, false, pasta.path()).ImportarTudo();

    // Purchase: 1000 against 990 (972 + ST 18): 10.00 more in VL_OUT_DA.
    EXPECT_EQ(V("SELECT VL_OUT_DA FROM SPED_C100 WHERE TABELA = 'COMPRA' AND COD_SIT = '00'"), "10.00");
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED_C100 WHERE TABELA = 'COMPRA'"), "2") << "the other company's purchase stays out";
    // The item with an ST base: ST 18 on 120 gives 15; its VL_OPR takes 100 × 10/500 = 2.
    // (486 of the item, its own ST value 0, and that share)
    EXPECT_EQ(V("SELECT VL_ICMS_ST || ' ' || VL_OPR FROM SPED_C170 WHERE VL_BC_ICMS_ST > 0"), "15.00 488.00");
    EXPECT_EQ(V("SELECT VL_OPR FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 WHERE C.TABELA = 'COMPRA' "
                "AND I.VL_BC_ICMS_ST = 0"), "486.00");
    // Entry PIS codes as credit codes, for COFINS too; the ICMS code as the layout wants it.
    EXPECT_EQ(V("SELECT LIST(CST_PIS || '/' || CST_COFINS || '/' || CST_ICMS, ' ') FROM (SELECT CST_PIS, CST_COFINS, CST_ICMS "
                "FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 WHERE C.TABELA = 'COMPRA' ORDER BY I.VL_BC_ICMS_ST)"),
              "50/50/60 99/99/60");
    // The cancelled purchase: COD_SIT 02 and no items.
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 WHERE C.COD_SIT = '02'"), "0");
    // Exit NF-e: PIS 02 becomes 01; the voided number is 05 without items; the
    // cancelled own entry NF-e keeps no items either.
    EXPECT_EQ(V("SELECT I.CST_PIS || I.CST_COFINS FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 WHERE C.NUM_DOC = 501"), "0101");
    EXPECT_EQ(V("SELECT COD_SIT FROM SPED_C100 WHERE NUM_DOC = 502"), "05");
    EXPECT_EQ(V("SELECT COD_SIT || ' ' || IND_OPER FROM SPED_C100 WHERE NUM_DOC = 503"), "02 0");
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 WHERE C.NUM_DOC IN (502, 503)"), "0");
    // NFC-e: the cancelled one has no items; the item keeps its PIS code for both.
    EXPECT_EQ(V("SELECT LIST(COD_SIT) FROM (SELECT COD_SIT FROM SPED_C100 WHERE COD_MOD = '65' ORDER BY NUM_DOC)"), "00,02");
    EXPECT_EQ(V("SELECT I.CST_PIS || I.CST_COFINS || ' ' || I.CST_ICMS FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 "
                "WHERE C.COD_MOD = '65'"), "4949 00");
    // Participants: 157 supplier, 258 customer, with CPF only.
    EXPECT_EQ(V("SELECT LIST(COD_PART) FROM (SELECT COD_PART FROM SPED_PARTICIPANTES ORDER BY COD_PART)"), "157,258");
    EXPECT_EQ(V("SELECT COALESCE(CNPJ, '-') || ' ' || CPF || ' ' || COD_MUN || ' ' || ENDERECO FROM SPED_PARTICIPANTES WHERE COD_PART = 258"),
              "- 12345678909 3550308 SEM ENDERE?O");
    EXPECT_EQ(V("SELECT TIPO_ITEM || ' ' || DESCRICAO FROM SPED_PRODUTOS"), "00 CAFÉ");
    // C190 per document of models 55/65 that counts: the NF-e 501 and the NFC-e 77 and the purchase.
    EXPECT_EQ(V("SELECT COUNT(DISTINCT FK_C100) FROM SPED_C190"), "3");

    // The file from these rows passes our own check.
    TPedidoEfdIcms p;
    p.Empresa = 1;
    p.Contador = 1;
    p.Sped = cab.Codigo();
    p.Inicio = pc.Inicio;
    p.Fim = pc.Fim;
    p.PastaDoPrograma = pasta.path();
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, p);
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("encenado_SPF_32024.txt"));
    EXPECT_TRUE(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho).isEmpty())
        << ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho).join('\n').toStdString();
    EXPECT_TRUE(QString::fromLatin1(Ler(r.Caminho)).contains("|C100|1|0||55|05|1|00000502|"));
}

TEST_F(Encenacao, UmMesSemDocumentosNaoEncenaNadaNemRegistraAviso)
{
    TPedidoCabecalhoSped pc;
    pc.Empresa = 1;
    pc.Inicio = QDate(2024, 5, 1);
    pc.Fim = QDate(2024, 5, 31);
    TCabecalhoSped cab(dados, pc);
    TDadosSped(dados, cab.Codigo(), 1, pc.Inicio, pc.Fim, false, pasta.path()).ImportarTudo();
    for (const char* t : {"SPED_C100", "SPED_C170", "SPED_C190", "SPED_PRODUTOS", "SPED_UNIDADE"})
        EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), "0") << t;
    EXPECT_FALSE(QFile::exists(pasta.filePath("Sped/sped_diag.log")));
}

// A product only sold this month (no purchase) still gets its unit staged,
// so its 0200 has an inventory unit declared in a 0190.
TEST_F(Encenacao, ProdutoSoVendidoTemSuaUnidadeEncenada)
{
    X("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('PC', 'PECA') MATCHING (CODIGO)");
    X("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) "
      "VALUES (11, 1, 'XICARA', 1, '2020-01-01', 'PC', '00 - REVENDA', '69120000')");
    X("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, VALOR_ITEM, TOTAL) "
      "VALUES (3, 1, 2, 11, 'PC', '5102', '0', '49', 1, 5, 5)");
    TPedidoCabecalhoSped pc;
    pc.Empresa = 1;
    pc.Inicio = QDate(2024, 3, 1);
    pc.Fim = QDate(2024, 3, 31);
    pc.Contador = 1;
    TCabecalhoSped cab(dados, pc);
    TDadosSped(dados, cab.Codigo(), 1, pc.Inicio, pc.Fim, false, pasta.path()).ImportarTudo();
    EXPECT_EQ(V("SELECT LIST(TRIM(UNIDADE), ' ') FROM (SELECT UNIDADE FROM SPED_UNIDADE ORDER BY UNIDADE)"), "PC UN");
    EXPECT_EQ(V("SELECT TRIM(U.UNIDADE) FROM SPED_PRODUTOS P JOIN SPED_UNIDADE U ON U.CODIGO = P.FK_UNIDADE WHERE P.FK_PRODUTO = 11"),
              "PC");
}

// The inventory of block H: the company's stock at the start of the day
// (two bought, one sold by NFC-e; the cancelled purchase, the cancelled
// NFC-e and the other company's purchase count for nothing), valued at its
// cost with the ICMS code as the layout wants it; a day without stock
// writes no inventory at all.
TEST_F(Encenacao, InventarioDaEmpresaNoBlocoH)
{
    X("UPDATE PRODUTO SET PR_CUSTO = 486, ALIQ_ICM = 18, CSTICMS = '060' WHERE CODIGO = 10");
    TPedidoCabecalhoSped pc;
    pc.Empresa = 1;
    pc.Inicio = QDate(2024, 3, 1);
    pc.Fim = QDate(2024, 3, 31);
    pc.Contador = 1;
    TCabecalhoSped cab(dados, pc);
    TDadosSped stager(dados, cab.Codigo(), 1, pc.Inicio, pc.Fim, false, pasta.path());
    stager.ImportaInventario(QDate(2024, 1, 1));
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED_H005"), "0");
    stager.ImportaInventario(QDate(2024, 4, 1));
    EXPECT_EQ(V("SELECT DT_INVE || ' ' || VL_INV FROM SPED_H005"), "2024-04-01 486.00");
    EXPECT_EQ(V("SELECT FK_PRODUTO || ' ' || FK_UNIDADE || ' ' || QTD || ' ' || VL_UNIT || ' ' || VL_ITEM || ' ' || CST_ICMS || ' ' "
                "|| BC_ICMS || ' ' || VL_ICMS FROM SPED_H010"), "10 UN 1.0000 486.00 486.00 60 486.00 87.48");
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED_PRODUTOS"), "1") << "the product staged once";

    TPedidoEfdIcms p;
    p.Empresa = 1;
    p.Contador = 1;
    p.Sped = cab.Codigo();
    p.Inicio = pc.Inicio;
    p.Fim = pc.Fim;
    p.Inventario = true;
    p.DataInventario = QDate(2024, 3, 31);
    p.PastaDoPrograma = pasta.path();
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, p);
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("inventario_SPF_32024.txt"));
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho), QStringList());
    const QString texto = QString::fromLatin1(Ler(r.Caminho));
    EXPECT_TRUE(texto.contains(QStringLiteral("|H005|31032024|486,00|01|\r\n|H010|10|UN|1,000|486,000000|486,00|0|||1||\r\n")))
        << texto.toStdString();
    cab.Abandonar();
}

// Register 1601 of the company's finished sales: by the acquirer recorded at
// the terminal ("A": a document of no person left out) or by the default
// acquirer of each payment type ("C"); cancelled sales, another company's
// sales and payments without a card stay out.
TEST_F(Encenacao, Registro1601PorAdquirente)
{
    Pessoa(60, "01.027.058/0001-91", "ADQUIRENTE CREDITO");
    Pessoa(61, "02.038.232/0001-64", "ADQUIRENTE DEBITO");
    X("INSERT INTO SPED_CONFIG (FK_EMPRESA, IND_CART, ADM_PADRAO_CARTAO_CRE, ADM_PADRAO_CARTAO_DEB) VALUES (1, 'S', 60, 61)");
    const struct {
        int venda, empresa;
        const char* situacao;
    } vendas[] = {{1, 1, "F"}, {2, 2, "F"}, {3, 1, "C"}};
    for (const auto& v : vendas)
        X(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA) VALUES (%1, '2024-03-10', '%2', %3)")
              .arg(v.venda).arg(v.situacao).arg(v.empresa));
    const struct {
        int codigo, venda;
        const char *tipo, *valor, *tef, *rede;
    } pagamentos[] = {{1, 1, "C", "100", "S", "01027058000191"}, {2, 1, "E", "50", "S", "99999999000199"},
                      {3, 1, "D", "30", "N", ""},                 {4, 2, "C", "70", "S", "01027058000191"},
                      {5, 3, "C", "40", "S", "01027058000191"}};
    for (const auto& f : pagamentos)
        X(QStringLiteral("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR, FEZ_TEF, REDECNPJ) VALUES (%1, %2, '%3', %4, '%5', '%6')")
              .arg(f.codigo).arg(f.venda).arg(f.tipo, f.valor, f.tef, f.rede));
    TPedidoCabecalhoSped pc;
    pc.Empresa = 1;
    pc.Inicio = QDate(2024, 3, 1);
    pc.Fim = QDate(2024, 3, 31);
    TCabecalhoSped cab(dados, pc);
    TDadosSped stager(dados, cab.Codigo(), 1, pc.Inicio, pc.Fim, false, pasta.path());
    const struct {
        const char *modo, *linhas;
    } casos[] = {{"A", "360 100.00"}, {"C", "360 100.00;361 50.00"}, {"X", ""}};
    for (const auto& c : casos) {
        X("DELETE FROM SPED_1601");
        stager.Importa1601(QString::fromLatin1(c.modo));
        EXPECT_EQ(V("SELECT LIST(L, ';') FROM (SELECT COD_PART_IP || ' ' || TOT_VS L FROM SPED_1601 ORDER BY COD_PART_IP)"),
                  QString::fromLatin1(c.linhas)) << c.modo;
    }
    // "M": the rows typed under the company's earlier header move to this one.
    X(QStringLiteral("INSERT INTO SPED (CODIGO, FK_EMPRESA, DATA_INI, DATA_FIM) VALUES (900, 1, '2024-02-01', '2024-02-29')"));
    X(QStringLiteral("INSERT INTO SPED (CODIGO, FK_EMPRESA, DATA_INI, DATA_FIM) VALUES (901, 2, '2024-02-01', '2024-02-29')"));
    X("INSERT INTO SPED_1601 (CODIGO, COD_PART_IP, TOT_VS, FK_SPED) VALUES (900, '360', 10, 900)");
    X("INSERT INTO SPED_1601 (CODIGO, COD_PART_IP, TOT_VS, FK_SPED) VALUES (901, '360', 20, 901)");
    stager.Importa1601(QStringLiteral("M"));
    EXPECT_EQ(V("SELECT LIST(FK_SPED, ';') FROM (SELECT FK_SPED FROM SPED_1601 WHERE CODIGO >= 900 ORDER BY CODIGO)"),
              QStringLiteral("%1;901").arg(cab.Codigo()));
    cab.Abandonar();
}
