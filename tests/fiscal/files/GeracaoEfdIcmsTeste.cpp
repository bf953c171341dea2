// The EFD ICMS/IPI file from a run's staged rows: our own check passes, the
// golden month matches, cancelled and voided documents are identification
// only, and the month's credit balance opens the next month's E110.
#include "ArquivosDeTeste.h"

#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/SpedApuracao.h"
#include "fiscal/files/efd/GeracaoEfdIcms.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/sped/ConferenciaEfd.h"
#include "support/BancoMigrado.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ArquivosDeTeste;

namespace {
class GeracaoEfdIcmsTeste : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    QTemporaryDir pasta;

    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        X("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, UF, ID_CIDADE, CEP, ENDERECO, NUMERO, BAIRRO, "
          "FONE, EMAIL, CRT) VALUES (1, 'LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '12.345.678/0001-90', '111.111.111.111', 'SP', "
          "3550308, '01001000', 'RUA A', '10', 'CENTRO', '(11) 3333-4444', 'loja@exemplo.com.br', 3) MATCHING (CODIGO)");
        X("INSERT INTO CONTADOR (CODIGO, NOME, CPF, CRC, CEP, ENDERECO, NUMERO, BAIRRO, COD_MUN, FONE, EMAIL) VALUES "
          "(1, 'MARIA CONTADORA', '12345678909', 'SP123456', '01001000', 'RUA B', '20', 'CENTRO', 3550308, '1133335555', "
          "'maria@exemplo.com.br')");
        X("INSERT INTO SPED_CONFIG (FK_EMPRESA, IND_PERFIL, IND_ATIV, COD_REGIME_TRIBUTARIO, COD_REC_DEB_ICMS) "
          "VALUES (1, 'A', 'C', 'R', '046-2')");
    }
    void X(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }

    TPedidoCabecalhoSped Cabecalho(int mes) const
    {
        TPedidoCabecalhoSped p;
        p.Empresa = 1;
        p.Inicio = QDate(2024, mes, 1);
        p.Fim = p.Inicio.addDays(p.Inicio.daysInMonth() - 1);
        p.Contador = 1;
        p.Usuario = 1;
        return p;
    }
    TPedidoEfdIcms Pedido(int sped, int mes) const
    {
        TPedidoEfdIcms p;
        p.Empresa = 1;
        p.Contador = 1;
        p.Sped = sped;
        p.Inicio = QDate(2024, mes, 1);
        p.Fim = p.Inicio.addDays(p.Inicio.daysInMonth() - 1);
        p.PastaDoPrograma = pasta.path();
        return p;
    }

    // The staged month: a purchase with its item, a cancelled and a voided
    // own exit NF-e (both with items staged), an NFC-e.
    void MesEncenado(int s)
    {
        X(QStringLiteral("INSERT INTO SPED_PARTICIPANTES (CODIGO, FK_SPED, COD_PART, NOME, COD_PAIS, CNPJ, IE, COD_MUN, ENDERECO, NUMERO, BAIRRO) "
                         "VALUES (1, %1, 157, 'FORNECEDOR SÃO JOÃO', '1058', '11222333000181', '222222222222', 3550308, ' RUA C ', '30', 'CENTRO')").arg(s));
        X(QStringLiteral("INSERT INTO SPED_UNIDADE (CODIGO, FK_SPED, UNIDADE, DESCRICAO) VALUES (1, %1, 'UN', 'UN-UNIDADE')").arg(s));
        X(QStringLiteral("INSERT INTO SPED_PRODUTOS (CODIGO, FK_SPED, FK_PRODUTO, DESCRICAO, COD_BARRA, TIPO_ITEM, COD_NCM, FK_UNIDADE) "
                         "VALUES (1, %1, 10, 'CAFÉ 500G', 'SEM GTIN', '00', '09012100', 1)").arg(s));
        X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE, DT_DOC, DT_E_S, "
                         "VL_DOC, VL_DESC, VL_MERC, IND_FRT, VL_SEGURO, VL_OUT_DA, VL_FRETE, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, "
                         "VL_IPI, VL_PIS, VL_COFINS, FK_PARTICIPANTES) VALUES (1, %1, '0', '1', '55', '00', '1', 1234, "
                         "'35240311222333000181550010000012341000012345', '2024-03-05', '2024-03-06', 1000, 0, 990, 2, 0, 10, 0, 500, 1200, "
                         "0, 0, 0, 16.5, 76, 157)").arg(s));
        X("INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, FK_UNIDADE, DESCRICAO, QTD, VL_ITEM, VL_DESC, IND_MOV, CFOP, CST_ICMS, "
          "VL_BC_ICMS, ALIQ_ICM, VL_ICMS, CST_IPI, CST_PIS, VL_BC_PIS, ALIQ_PIS_PERC, VL_PIS, CST_COFINS, VL_BC_COFINS, ALIQ_COFINS_PERC, "
          "VL_COFINS, VL_OPR) VALUES (1, 1, 10, 1, 'CAFÉ 500G', 100, 990, 0, '0', '1102', '00', 500, 18, 1200, '99', '50', 990, 1.65, "
          "16.34, '50', 990, 7.6, 75.24, 1000)");
        X("INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI) "
          "VALUES (1, 1, '00', '1102', 18, 1000, 500, 1200, 0, 0, 0)");
        for (const auto& [codigo, sit] : {std::pair{2, "02"}, std::pair{3, "05"}}) {
            X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, DT_DOC, DT_E_S, "
                             "VL_DOC, FK_PARTICIPANTES) VALUES (%1, %2, '1', '0', '55', '%3', '1', %4, '2024-03-10', '2024-03-10', 500, 257)")
                  .arg(codigo).arg(s).arg(sit).arg(500 + codigo));
            X(QStringLiteral("INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, FK_UNIDADE, QTD, VL_ITEM, CFOP) "
                             "VALUES (%1, %1, 10, 1, 1, 500, '5102')").arg(codigo));
        }
        X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, DT_DOC, DT_E_S, "
                         "VL_DOC, VL_MERC, IND_FRT, VL_BC_ICMS, VL_ICMS, FK_PARTICIPANTES) VALUES (4, %1, '1', '0', '65', '00', '1', 77, "
                         "'2024-03-11', '2024-03-11', 50, 50, 9, 50, 9, 2)").arg(s));
        X("INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, FK_UNIDADE, QTD, VL_ITEM, CFOP, VL_OPR) VALUES (4, 4, 10, 1, 1, 50, '5102', 50)");
        X("INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS) VALUES (4, 4, '00', '5102', 18, 50, 50, 9)");
    }
};
}

TEST_F(GeracaoEfdIcmsTeste, MesPequenoDoBancoSaiConferidoEIgualAoDourado)
{
    TCabecalhoSped c(dados, Cabecalho(3));
    MesEncenado(c.Codigo());
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, Pedido(c.Codigo(), 3));
    EXPECT_TRUE(r.Caminho.endsWith(QStringLiteral("/Sped/12345678000190_SPF_32024.txt")));
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("banco_12345678000190_SPF_32024.txt"));
    EXPECT_TRUE(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho).isEmpty());
    EXPECT_EQ(Ler(r.Caminho), Ler(Dourado(QStringLiteral("sped/banco_12345678000190_SPF_32024.txt"))));
    const QString texto = QString::fromLatin1(Ler(r.Caminho));
    // Cancelled and voided: identification only, no items, no C190.
    EXPECT_TRUE(texto.contains(QStringLiteral("|C100|1|0||55|02|1|00000502||10032024|10032024|||||||||||||||||||\r\n|C100|1|0||55|05|")));
    EXPECT_EQ(texto.count(QStringLiteral("\r\n|C170|")), 1) << "only the purchase's item";
    EXPECT_TRUE(texto.contains(QStringLiteral("|0200|10|CAFE 500G||")));
    EXPECT_TRUE(texto.contains(QStringLiteral("|0150|157|FORNECEDOR SAO JOAO|1058|")));
    // Credits 1200 over debits 9: 1191 carried.
    EXPECT_EQ(r.E110.VlSldCredorTransportar, Decimal(119100, 2));
    EXPECT_FALSE(QFile::exists(r.Caminho + QStringLiteral(".gerando")));
}

TEST_F(GeracaoEfdIcmsTeste, SaldoCredorDeUmMesAbreOE110DoSeguinte)
{
    {
        TCabecalhoSped fevereiro(dados, Cabecalho(2));
        X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, NUM_DOC) VALUES (10, %1, '0', '1', '55', '00', 1)")
              .arg(fevereiro.Codigo()));
        X("INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, VL_ICMS) VALUES (10, 10, '00', '1102', 1200)");
        X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, NUM_DOC) VALUES (11, %1, '1', '0', '55', '00', 2)")
              .arg(fevereiro.Codigo()));
        X("INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, VL_ICMS) VALUES (11, 11, '00', '5102', 900)");
        const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, Pedido(fevereiro.Codigo(), 2));
        EXPECT_EQ(r.E110.VlSldCredorTransportar, Decimal(30000, 2));
        fevereiro.Encerrar(r.E110.VlSldCredorTransportar);
        // February's inventory reference is the previous 31 December.
        EXPECT_TRUE(Ler(r.Caminho).contains("|H005|31122023|0,00|01|"));
    }
    TCabecalhoSped marco(dados, Cabecalho(3));
    QStringList log;
    TPedidoEfdIcms p = Pedido(marco.Codigo(), 3);
    p.Registrar = [&](const QString& l) { log << l; };
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, p);
    EXPECT_TRUE(Ler(r.Caminho).contains("|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|300,00|0,00|0,00|0,00|300,00|0,00|"));
    EXPECT_TRUE(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho).isEmpty());
}

TEST_F(GeracaoEfdIcmsTeste, SaldoDevedorSemCodigoDeReceitaAvisaEGeraOE116)
{
    X("UPDATE SPED_CONFIG SET COD_REC_DEB_ICMS = NULL WHERE FK_EMPRESA = 1");
    TCabecalhoSped c(dados, Cabecalho(3));
    X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, NUM_DOC) VALUES (1, %1, '1', '0', '55', '00', 1)")
          .arg(c.Codigo()));
    X("INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, VL_ICMS) VALUES (1, 1, '00', '5102', 1800)");
    QStringList log;
    TPedidoEfdIcms p = Pedido(c.Codigo(), 3);
    p.Registrar = [&](const QString& l) { log << l; };
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, p);
    EXPECT_EQ(r.E110.VlIcmsRecolher, Decimal(180000, 2));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("AVISO IMPORTANTE: SPED tem saldo devedor de ICMS R$ 1.800,00 mas")));
    const QString texto = QString::fromLatin1(Ler(r.Caminho));
    EXPECT_TRUE(texto.contains(QStringLiteral("|E116|000|1800,00|30042024|||||Apuração mensal - saldo devedor de ICMS|032024|"))) << texto.toStdString();
}

// A product bought in boxes and sold by the unit it is counted in: one 0220
// for the box, right under its 0200, and none for the inventory unit.
TEST_F(GeracaoEfdIcmsTeste, UnidadeDeCompraDiferenteDaDoEstoqueGanha0220)
{
    TCabecalhoSped c(dados, Cabecalho(3));
    MesEncenado(c.Codigo());
    X(QStringLiteral("INSERT INTO SPED_UNIDADE (CODIGO, FK_SPED, UNIDADE, DESCRICAO) VALUES (2, %1, 'CX', 'CX-CAIXA')").arg(c.Codigo()));
    X("UPDATE SPED_C170 SET FK_UNIDADE = 2 WHERE CODIGO = 1");
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, Pedido(c.Codigo(), 3));
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("conversao_12345678000190_SPF_32024.txt"));
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho), QStringList());
    const QString texto = QString::fromLatin1(Ler(r.Caminho));
    EXPECT_EQ(texto.count(QStringLiteral("\r\n|0220|")), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\|0200\\|10\\|[^\\r]*\\|UN\\|[^\\r]*\\r\\n\\|0220\\|CX\\|1,000000\\|\\|\\r\\n"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("|9900|0220|1|")));
}

// ICMS-ST by state: retained on an exit inside the state, credited on an
// interstate entry from the participant's state (RJ by its IBGE code); an
// interstate row without participant and a cancelled note count for nothing.
TEST_F(GeracaoEfdIcmsTeste, SubstituicaoTributariaPorEstadoNoE200E210)
{
    TCabecalhoSped c(dados, Cabecalho(3));
    const int s = c.Codigo();
    MesEncenado(s);
    X(QStringLiteral("INSERT INTO SPED_PARTICIPANTES (CODIGO, FK_SPED, COD_PART, NOME, COD_PAIS, CNPJ, COD_MUN) "
                     "VALUES (2, %1, 158, 'DISTRIBUIDORA RIO', '1058', '33444555000181', 3304557)").arg(s));
    const struct {
        int codigo;
        const char* oper;
        const char* sit;
        int participante;
        const char* cfop;
        const char* base;
        const char* st;
    } linhas[] = {{20, "1", "00", 157, "5403", "100", "18"},
                  {21, "0", "00", 158, "2403", "60", "10"},
                  {22, "0", "00", 0, "2403", "50", "7"},
                  {23, "1", "02", 157, "5403", "100", "99"}};
    for (const auto& l : linhas) {
        X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, DT_DOC, DT_E_S, "
                         "VL_DOC, FK_PARTICIPANTES) VALUES (%1, %2, '%3', '0', '55', '%4', '1', %1, '2024-03-12', '2024-03-12', 100, %5)")
              .arg(l.codigo).arg(s).arg(l.oper, l.sit).arg(l.participante ? QString::number(l.participante) : QStringLiteral("NULL")));
        X(QStringLiteral("INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, "
                         "VL_ICMS_ST, VL_IPI) VALUES (%1, %1, '10', '%2', 0, 100, 0, 0, %3, %4, 0)")
              .arg(l.codigo).arg(l.cfop, l.base, l.st));
    }
    const QList<TE210Totais> t = TSpedApuracao::ObterTotaisIcmsST_PorUF(dados, s, QStringLiteral(" sp "));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].Uf, "SP");
    EXPECT_EQ(t[0].VlRetencaoST, Decimal(1800, 2));
    EXPECT_EQ(t[0].VlOutCredST, Decimal(0, 2));
    EXPECT_EQ(t[1].Uf, "RJ");
    EXPECT_EQ(t[1].VlOutCredST, Decimal(1000, 2));
    EXPECT_EQ(t[1].VlBcIcmsSt, Decimal(6000, 2));
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, Pedido(s, 3));
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("st_12345678000190_SPF_32024.txt"));
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho), QStringList());
    const QString texto = QString::fromLatin1(Ler(r.Caminho));
    EXPECT_TRUE(texto.contains(QStringLiteral("|E200|SP|01032024|31032024|\r\n"
                                              "|E210|1|0,00|0,00|0,00|0,00|0,00|18,00|0,00|0,00|18,00|0,00|18,00|0,00|0,00|\r\n"
                                              "|E200|RJ|01032024|31032024|\r\n"
                                              "|E210|1|0,00|0,00|0,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|10,00|0,00|\r\n")))
        << texto.toStdString();
}

// A month of 1,234 documents over three pages of the document walk: both
// directions, own and third-party, NF-e and NFC-e, cancelled ones, numbers
// shared by several documents, documents with none to three items (some
// worth more than the document's goods) and none to two analytic rows. The
// file is pinned byte for byte: the way the items and the analytic rows are
// read may change, what the file says may not.
TEST_F(GeracaoEfdIcmsTeste, MesDeMuitosDocumentosSaiIgualByteAByte)
{
    TCabecalhoSped c(dados, Cabecalho(3));
    const int s = c.Codigo();
    X(QStringLiteral("INSERT INTO SPED_UNIDADE (CODIGO, FK_SPED, UNIDADE, DESCRICAO) VALUES (1, %1, 'UN', 'UN-UNIDADE')").arg(s));
    for (int p = 10; p <= 12; ++p)
        X(QStringLiteral("INSERT INTO SPED_PRODUTOS (CODIGO, FK_SPED, FK_PRODUTO, DESCRICAO, TIPO_ITEM, COD_NCM, FK_UNIDADE) "
                         "VALUES (%1, %2, %1, 'PRODUTO %1', '00', '09012100', 1)").arg(p).arg(s));
    X(QStringLiteral("INSERT INTO SPED_PARTICIPANTES (CODIGO, FK_SPED, COD_PART, NOME, COD_PAIS, CNPJ, COD_MUN) "
                     "VALUES (1, %1, 157, 'FORNECEDOR', '1058', '11222333000181', 3550308)").arg(s));
    X(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE D INTEGER; BEGIN "
        "WHILE (I <= 1234) DO BEGIN D = I + 100; "
        "INSERT INTO SPED_C100 (CODIGO, FK_SPED, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, DT_DOC, DT_E_S, VL_DOC, "
        "VL_DESC, VL_MERC, IND_FRT, VL_BC_ICMS, VL_ICMS, FK_PARTICIPANTES) VALUES (:D, %1, MOD(:I, 2), IIF(MOD(:I, 3) = 0, '1', '0'), "
        "IIF(MOD(:I, 4) = 0, '65', '55'), CASE MOD(:I, 7) WHEN 0 THEN '02' WHEN 1 THEN '06' ELSE '00' END, '1', "
        "IIF(MOD(:I, 97) = 0, NULL, MOD(:I * 37, 500)), DATE '2024-03-01' + MOD(:I, 28), DATE '2024-03-01' + MOD(:I, 28), "
        ":I, MOD(:I, 5), MOD(:I, 13) * 10, 9, :I, :I / 10.0, IIF(MOD(:I, 2) = 0, 157, NULL)); "
        "K = 1; WHILE (K <= MOD(:I, 4)) DO BEGIN "
        "INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_PRODUTO, FK_UNIDADE, DESCRICAO, QTD, VL_ITEM, VL_DESC, IND_MOV, CFOP, CST_ICMS, "
        "VL_BC_ICMS, ALIQ_ICM, VL_ICMS, CST_IPI, CST_PIS, ALIQ_PIS_PERC, VL_BC_PIS, VL_PIS, CST_COFINS, ALIQ_COFINS_PERC, "
        "VL_BC_COFINS, VL_COFINS) VALUES (:D * 10 + 4 - :K, :D, 10 + MOD(:K * :I, 3), 1, 'ITEM ' || :K, :K, MOD(:I * :K, 17) * 5 + :K, 0, "
        "'0', '5102', IIF(MOD(:K, 2) = 0, '00', '60'), :K * 3, 18, :K * 0.54, IIF(MOD(:K, 2) = 0, '50', '99'), '01', "
        "IIF(MOD(:I, 3) = 0, 1.65, 0), :K, :K * 0.0165, '01', IIF(MOD(:I, 3) = 0, 7.6, 0), :K, :K * 0.076); K = K + 1; END "
        "IF (MOD(:I, 5) <> 0) THEN INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, "
        "VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI) VALUES (:D * 10, :D, '00', '5102', 18, :I, :I, :I * 0.18, 0, 0, 0, 0); "
        "IF (MOD(:I, 3) = 0) THEN INSERT INTO SPED_C190 (CODIGO, FK_C100, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, "
        "VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI) VALUES (:D * 10 + 9, :D, '60', '5405', 0, :I / 2, 0, 0, :I, :I * 0.1, 0, 1); "
        "I = I + 1; END END").arg(s));
    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, Pedido(s, 3));
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("muitos_12345678000190_SPF_32024.txt"));
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho), QStringList());
    const QByteArray texto = Ler(r.Caminho);
    EXPECT_EQ(texto.count("\r\n|C100|"), 1234);
    EXPECT_EQ(QCryptographicHash::hash(texto, QCryptographicHash::Sha256).toHex(), QByteArray("5a39a7156e5736521a3931da23ca6acb1a28b93c55d23c61f68a863e5b510dc8"));
}
