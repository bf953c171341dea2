// The EFD-Contribuições: the file of a staged month in each incidence regime
// (cumulative revenue in blocks F and 1, non-cumulative documents in block C
// with the entries' credits), the run from the operational tables over the
// establishments of one CNPJ root, the dispensed companies, and the window.
#include "ArquivosDeTeste.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/RegrasSped.h"
#include "fiscal/files/efd/GeracaoEfdContribuicoes.h"
#include "fiscal/files/efd/GeracaoSpedContribuicoes.h"
#include "fiscal/files/telas/FrmPreValidacaoSped.h"
#include "fiscal/files/telas/FrmSpedSf.h"
#include "fiscal/files/telas/RegistroArquivosFiscais.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/sped/ConferenciaEfd.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"
#include "ui/kit/Campos.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ArquivosDeTeste;

namespace {
class Contribuicoes : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    QTemporaryDir pasta;
    QStringList perguntas;

    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        X("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, UF, ID_CIDADE, CRT) VALUES "
          "(1, 'LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '12.345.678/0001-90', '111.111.111.111', 'SP', 3550308, 3) MATCHING (CODIGO)");
        X("INSERT INTO CONTADOR (CODIGO, NOME, CPF, CRC, COD_MUN) VALUES (1, 'MARIA CONTADORA', '12345678909', 'SP123456', 3550308)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            perguntas << p.titulo + QStringLiteral(": ") + p.mensagem;
            return TRespostaDialogo{1, {}};
        });
    }
    void TearDown() override { DefinirApresentadorDialogo({}); }
    void X(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }
    QString V(const QString& sql)
    {
        TConsulta q(dados.Conexao, sql);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    }
    void Incidencia(const char* codIncTrib, const char* indRegCum = "2")
    {
        X(QStringLiteral("UPDATE OR INSERT INTO SPED_CONFIG (FK_EMPRESA, IND_ATIV, COD_REGIME_TRIBUTARIO, COD_INC_TRIB, IND_REG_CUM, "
                         "IND_APRO_CRED, COD_TIPO_CONT) VALUES (1, 'C', '%1', '%2', '%3', '1', '1') MATCHING (FK_EMPRESA)")
              .arg(QString::fromLatin1(codIncTrib) == "2" ? "P" : "R", codIncTrib, indRegCum));
    }

    // ---- staged rows ----
    void Documento(int s, int codigo, const char* oper, const char* modelo, const char* sit, int num)
    {
        X(QStringLiteral("INSERT INTO SPED_C100 (CODIGO, FK_SPED, FK_EMPRESA, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC, "
                         "DT_DOC, DT_E_S, VL_DOC, VL_MERC, VL_DESC, FK_PARTICIPANTES) VALUES (%1, %2, 1, '%3', '%4', '%5', '%6', '1', %7, "
                         "'2024-03-10', '2024-03-10', 100, 100, 0, %8)")
              .arg(codigo).arg(s).arg(oper, QString::fromLatin1(oper) == "0" ? "1" : "0", modelo, sit).arg(num)
              .arg(QString::fromLatin1(oper) == "0" ? "157" : "258"));
    }
    // An item: CFOP, PIS code (nullptr for none), VL_OPR, PIS base and rate, COFINS base and rate.
    int item_ = 0;
    void Item(int doc, const char* cfop, const char* cst, const char* opr, const char* bc, const char* aliqPis,
              const char* aliqCofins)
    {
        const QString base = QString::fromLatin1(bc);
        auto valor = [&](const char* aliq) { return QStringLiteral("CAST(%1 * %2 / 100 AS NUMERIC(18, 2))").arg(base, aliq); };
        X(QStringLiteral("INSERT INTO SPED_C170 (CODIGO, FK_C100, FK_EMPRESA, FK_PRODUTO, FK_UNIDADE, DESCRICAO, QTD, VL_ITEM, VL_DESC, CFOP, "
                         "CST_ICMS, CST_PIS, VL_OPR, VL_BC_PIS, ALIQ_PIS_PERC, VL_PIS, VL_BC_COFINS, ALIQ_COFINS_PERC, VL_COFINS) VALUES "
                         "(%1, %2, 1, 10, 1, 'CAFE', 1, %3, 0, '%4', '00', %5, %3, %6, %7, %8, %6, %9, %10)")
              .arg(++item_).arg(doc).arg(opr, cfop, cst ? QStringLiteral("'%1'").arg(cst) : QStringLiteral("NULL"), base, aliqPis,
                                          valor(aliqPis))
              .arg(aliqCofins, valor(aliqCofins)));
    }
    void Cadastros(int s)
    {
        X("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
        X("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) "
          "VALUES (10, 1, 'CAFE', 1, '2020-01-01', 'UN', '00 - REVENDA', '09012100')");
        X(QStringLiteral("INSERT INTO SPED_UNIDADE (CODIGO, FK_SPED, UNIDADE, DESCRICAO) VALUES (1, %1, 'UN', 'UN-UNIDADE')").arg(s));
        X(QStringLiteral("INSERT INTO SPED_PRODUTOS (CODIGO, FK_SPED, FK_PRODUTO, DESCRICAO, TIPO_ITEM, COD_NCM, FK_UNIDADE) "
                         "VALUES (1, %1, 10, 'CAFE', '00', '09012100', 1)").arg(s));
        // The same supplier staged by two establishments: one 0150.
        for (int c : {1, 2})
            X(QStringLiteral("INSERT INTO SPED_PARTICIPANTES (CODIGO, FK_SPED, COD_PART, NOME, COD_PAIS, CNPJ, COD_MUN) "
                             "VALUES (%1, %2, 157, 'FORNECEDOR', '1058', '11222333000181', 3550308)").arg(c).arg(s));
    }

    TPedidoCabecalhoSped Cabecalho() const
    {
        TPedidoCabecalhoSped p;
        p.Arquivo = TArquivoSped::Contribuicoes;
        p.Empresa = 1;
        p.Inicio = QDate(2024, 3, 1);
        p.Fim = QDate(2024, 3, 31);
        p.Contador = 1;
        return p;
    }
    QString Arquivo(int s, const QString& guardarComo)
    {
        GeracaoEfdContribuicoes::PrepararDados(dados, s, 1, QDate(2024, 3, 1));
        TPedidoEfdContribuicoes p;
        p.Empresa = 1;
        p.Contador = 1;
        p.Sped = s;
        p.Inicio = QDate(2024, 3, 1);
        p.Fim = QDate(2024, 3, 31);
        p.PastaDoPrograma = pasta.path();
        const TResultadoEfdContribuicoes r = GeracaoEfdContribuicoes::Gerar(dados, p);
        EXPECT_TRUE(r.Caminho.endsWith(QStringLiteral("/Sped/12345678000190_SPC_32024.txt"))) << r.Caminho.toStdString();
        Guardar(r.Caminho, QStringLiteral("sped"), guardarComo);
        EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::Contribuicoes, r.Caminho), QStringList());
        return QString::fromLatin1(Ler(r.Caminho));
    }
    QString Linha(const QString& texto, const QString& inicio)
    {
        for (const QString& l : texto.split(QStringLiteral("\r\n")))
            if (l.startsWith(inicio))
                return l;
        return {};
    }
    // A month of a shop: an NFC-e with a taxed and a zero-rate item, an exit
    // NF-e, a cancelled NF-e and a purchase under CST 50.
    void MesDeLoja(int s, const char* aliqPis, const char* aliqCofins, const char* compra)
    {
        Cadastros(s);
        Documento(s, 1, "1", "65", "00", 77);
        Item(1, "5102", "01", "100", "100", aliqPis, aliqCofins);
        Item(1, "5102", "06", "50", "0", "0", "0");
        Documento(s, 2, "1", "55", "00", 501);
        Item(2, "5405", "01", "200", "200", aliqPis, aliqCofins);
        Documento(s, 3, "1", "55", "02", 502);
        Documento(s, 4, "0", "55", "00", 1234);
        Item(4, "1102", "50", compra, compra, "1.65", "7.6");
    }
    QStringList Linhas(const QString& texto, const QString& reg)
    {
        QStringList r;
        for (const QString& l : texto.split(QStringLiteral("\r\n")))
            if (l.startsWith(QLatin1Char('|') + reg + QLatin1Char('|')))
                r << l;
        return r;
    }
};

}

TEST(RegrasSpedContribuicoes, VersaoDoLeiauteENomeDoArquivo)
{
    const struct {
        QDate inicio;
        const char* versao;
    } casos[] = {{QDate(2012, 6, 1), "002"}, {QDate(2012, 7, 1), "003"}, {QDate(2018, 6, 1), "003"}, {QDate(2018, 7, 1), "004"},
                 {QDate(2019, 7, 15), "005"}, {QDate(2020, 6, 1), "005"}, {QDate(2020, 7, 1), "006"}, {QDate(2024, 3, 1), "006"}};
    for (const auto& c : casos)
        EXPECT_EQ(RegrasSped::CodVerEfdContribuicoes(c.inicio), QString::fromLatin1(c.versao)) << c.inicio.toString().toStdString();
    EXPECT_EQ(RegrasSped::NomeArquivoSpedContribuicoes("12.345.678/0001-90", QDate(2024, 3, 1)), "12345678000190_SPC_32024.txt");
    EXPECT_EQ(GeracaoSpedContribuicoes::ConferirRecibo(""), QStringLiteral("Digite o número do recibo do sped declarado anteriomente!"));
    EXPECT_EQ(GeracaoSpedContribuicoes::ConferirRecibo(" 3A.1B.00.7F-9 "), QString());
    for (const QString& ruim : {QString(42, 'A'), QStringLiteral("12;DROP"), QStringLiteral("١٢٣")})
        EXPECT_FALSE(GeracaoSpedContribuicoes::ConferirRecibo(ruim).isEmpty()) << ruim.toStdString();
}

// Cumulative: block C without data, the revenue per CST/CFOP in F550 (F500
// under the cash regime) and 1900, M200/M600 with the cumulative fields and
// their revenue codes, and 0900 in block F.
TEST_F(Contribuicoes, CumulativoDeclaraAReceitaNosBlocosFE1)
{
    for (const char* regCum : {"2", "1"}) {
        SCOPED_TRACE(regCum);
        X("DELETE FROM SPED_C170");
        X("DELETE FROM SPED_C100");
        X("DELETE FROM SPED_PRODUTOS");
        X("DELETE FROM SPED_PARTICIPANTES");
        X("DELETE FROM SPED_UNIDADE");
        X("DELETE FROM PRODUTO WHERE CODIGO = 10");
        Incidencia("2", regCum);
        TCabecalhoSped c(dados, Cabecalho());
        MesDeLoja(c.Codigo(), "0.65", "3", "300");
        const QString reg = QString::fromLatin1(regCum) == "1" ? "F500" : "F550";
        const QString t = Arquivo(c.Codigo(), QStringLiteral("cumulativo_%1_SPC_32024.txt").arg(regCum));
        EXPECT_TRUE(t.startsWith(QStringLiteral("|0000|006|0|||01032024|31032024|LOJA EXEMPLO LTDA|12345678000190|SP|3550308||00|2|\r\n")))
            << t.toStdString();
        EXPECT_EQ(Linha(t, "|0110|"), QStringLiteral("|0110|2|1|1|%1|").arg(regCum));
        EXPECT_TRUE(t.contains(QStringLiteral("|C001|1|\r\n|C990|2|\r\n")));
        EXPECT_EQ(Linhas(t, "0150").size(), 1);
        EXPECT_EQ(Linhas(t, reg), (QStringList{
            QStringLiteral("|%1|100,00|01|0,00|100,00|0,65|0,65|01|0,00|100,00|3,00|3,00||5102|||").arg(reg),
            QStringLiteral("|%1|50,00|06|0,00|0,00|0,00|0,00|06|0,00|0,00|0,00|0,00||5102|||").arg(reg),
            QStringLiteral("|%1|200,00|01|0,00|200,00|0,65|1,30|01|0,00|200,00|3,00|6,00||5405|||").arg(reg)}))
            << t.toStdString();
        EXPECT_EQ(Linha(t, "|M200|"), QStringLiteral("|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|1,95|0,00|0,00|1,95|1,95|"));
        EXPECT_EQ(Linhas(t, "M205"), QStringList{QStringLiteral("|M205|12|810902|1,95|")});
        EXPECT_EQ(Linha(t, "|M210|"), QStringLiteral("|M210|51|300,00|300,00|0,00|0,00|300,00|0,65|||1,95|0,00|0,00|0,00|0,00|1,95|"));
        EXPECT_EQ(Linhas(t, "M605"), QStringList{QStringLiteral("|M605|12|217201|9,00|")});
        EXPECT_EQ(Linhas(t, "M100"), QStringList()) << "no credits outside the non-cumulative regime";
        // The zero-rate revenue without a nature code.
        EXPECT_TRUE(t.contains(QStringLiteral("|M400|06|50,00|01||\r\n|M410|999|50,00|01|Receita nao tributada - revenda|\r\n")));
        EXPECT_EQ(Linhas(t, "1900"), (QStringList{QStringLiteral("|1900|12345678000190|55|1||00|200,00|1|01|01|5405|||"),
                                                  QStringLiteral("|1900|12345678000190|65|1||00|100,00|1|01|01|5102|||"),
                                                  QStringLiteral("|1900|12345678000190|65|1||00|50,00|1|06|06|5102|||")}));
        EXPECT_EQ(Linha(t, "|0900|"),
                  QStringLiteral("|0900|0,00|0,00|0,00|0,00|0,00|0,00|350,00|0,00|0,00|0,00|0,00|0,00|350,00|0,00|"));
        c.Abandonar();
    }
}

// Non-cumulative: the documents in C100/C170/C175 under one C010, the
// purchases' credits in M100/M105 reduce the debt, never below zero.
TEST_F(Contribuicoes, NaoCumulativoDeclaraDocumentosECreditos)
{
    Incidencia("1");
    const struct {
        const char* compra;
        const char* credito;
        const char* m200;
        const char* m205;
    } casos[] = {
        // debt 300 × 1,65% = 4,95; credit 100 × 1,65% = 1,65
        {"100", "1,65", "|M200|4,95|1,65|0,00|3,30|0,00|0,00|3,30|0,00|0,00|0,00|0,00|3,30|", "|M205|08|691201|3,30|"},
        {"1000", "16,50", "|M200|4,95|16,50|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.compra);
        X("DELETE FROM SPED_C170");
        X("DELETE FROM SPED_C100");
        X("DELETE FROM SPED_PRODUTOS");
        X("DELETE FROM SPED_PARTICIPANTES");
        X("DELETE FROM SPED_UNIDADE");
        X("DELETE FROM PRODUTO WHERE CODIGO = 10");
        TCabecalhoSped c(dados, Cabecalho());
        const int s = c.Codigo();
        MesDeLoja(s, "1.65", "7.6", caso.compra);
        // On the exit NF-e: an item without PIS code, two outside the declared CFOPs, and the taxed one.
        Item(2, "5102", nullptr, "10", "0", "0", "0");
        Item(2, "X102", "01", "0", "0", "1.65", "7.6");
        Item(2, "9999", "01", "0", "0", "1.65", "7.6");
        // An NFC-e pair whose items sum to nothing gets no C175.
        Item(1, "5405", "06", "0", "0", "0", "0");
        const QString t = Arquivo(s, QStringLiteral("nao_cumulativo_%1_SPC_32024.txt").arg(caso.compra));
        EXPECT_EQ(Linha(t, "|C010|"), QStringLiteral("|C010|12345678000190|2|"));
        EXPECT_TRUE(t.contains(QStringLiteral("|C100|1|0||55|02|1|00000502||10032024|10032024|||||||||||||||||||\r\n")))
            << t.toStdString();
        EXPECT_EQ(Linhas(t, "C175"), (QStringList{QStringLiteral("|C175|5102|100,00|0,00|01|100,00|1,65|||1,65|01|100,00|7,60|||7,60|01||"),
                                                  QStringLiteral("|C175|5102|50,00|0,00|06|0,00|0,00|||0,00|06|0,00|0,00|||0,00|01||")}));
        const QStringList c170 = Linhas(t, "C170");
        ASSERT_EQ(c170.size(), 3) << t.toStdString();
        // Entries come first: the purchase's item, then the exit NF-e's two declared items.
        EXPECT_TRUE(c170[0].startsWith(QStringLiteral("|C170|1|10|CAFE|"))) << c170[0].toStdString();
        EXPECT_TRUE(c170[1].startsWith(QStringLiteral("|C170|1|10|CAFE|1,00000|UN|200,00|0,00|1|00|5405|"))) << c170[1].toStdString();
        EXPECT_TRUE(c170[1].endsWith(QStringLiteral("|01|200,00|1,65|||3,30|01|200,00|7,60|||15,20|01|"))) << c170[1].toStdString();
        EXPECT_TRUE(c170[2].startsWith(QStringLiteral("|C170|2|10|CAFE|"))) << c170[2].toStdString();
        EXPECT_TRUE(c170[2].endsWith(QStringLiteral("|49|0,00|0,00|||0,00|49|0,00|0,00|||0,00|01|"))) << c170[2].toStdString();
        EXPECT_EQ(Linha(t, "|M100|"), QStringLiteral("|M100|101|0|%1,00|1,65|0,000|0,000|%2|0,00|0,00|0,00|%2|0|%2|0,00|")
                                          .arg(caso.compra, caso.credito));
        EXPECT_TRUE(Linha(t, "|M105|").startsWith(QStringLiteral("|M105|01|50|%1,00|0,00|%1,00|%1,00|").arg(caso.compra)));
        EXPECT_EQ(Linha(t, "|M200|"), QString::fromLatin1(caso.m200));
        EXPECT_EQ(Linhas(t, "M205"), caso.m205 ? QStringList{QString::fromLatin1(caso.m205)} : QStringList());
        EXPECT_EQ(Linha(t, "|M210|").left(12), QStringLiteral("|M210|01|300"));
        EXPECT_EQ(Linhas(t, "F550"), QStringList());
        EXPECT_TRUE(t.contains(QStringLiteral("|F001|1|\r\n|F990|2|\r\n|I001|1|")));
        EXPECT_TRUE(t.contains(QStringLiteral("|1001|1|\r\n|1990|2|\r\n")));
        EXPECT_EQ(Linha(t, "|0900|"),
                  QStringLiteral("|0900|0,00|0,00|360,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|360,00|0,00|"));
        c.Abandonar();
    }
}

// The run from the operational tables: a non-cumulative company with the
// default rates and a branch of the same CNPJ root, an NFC-e of 100,00
// under CST 01 at each: PIS 1,65 and COFINS 7,60 on each, two 0140.
TEST_F(Contribuicoes, RodadaComMatrizEFilialEAliquotasPadrao)
{
    Incidencia("1");
    X("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, UF, ID_CIDADE, CRT) VALUES "
      "(2, 'LOJA EXEMPLO FILIAL', 'FILIAL', '12.345.678/0002-70', '222', 'SP', 3550308, 3) MATCHING (CODIGO)");
    X("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, UF, ID_CIDADE, CRT) VALUES "
      "(3, 'OUTRA LOJA', 'OUTRA', '99.888.777/0001-66', 'SP', 3550308, 3) MATCHING (CODIGO)");
    X("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
    X("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) "
      "VALUES (10, 1, 'CAFE', 1, '2020-01-01', 'UN', '00 - REVENDA', '09012100')");
    for (int e : {1, 2, 3}) {
        X(QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_EMITENTE, DATA_EMISSAO, TOTAL, SUBTOTAL, SITUACAO) "
                         "VALUES (%1, %2, '1', %1, %1, '2024-03-11', 100, 100, 'T')").arg(e).arg(76 + e));
        X(QStringLiteral("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, VALOR_ITEM, "
                         "TOTAL, VDESCONTO, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS) VALUES (%1, %1, 1, 10, 'UN', '5102', '00', '01', 1, 100, "
                         "100, 0, 100, 18, 18)").arg(e));
    }
    TPedidoSpedFiscal p;
    p.Empresa = 1;
    p.Contador = 1;
    p.Usuario = 1;
    p.Inicio = QDate(2024, 3, 1);
    p.Fim = QDate(2024, 3, 31);
    p.PastaDoPrograma = pasta.path();
    QStringList log;
    const TResultadoSpedFiscal r = GeracaoSpedContribuicoes::Gerar(dados, p, [&](const QString& l) { log << l.mid(10); });
    ASSERT_TRUE(r.Gerado) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Caminho, QDir(pasta.path()).filePath("Sped/12345678000190_SPC_32024.txt"));
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("rodada_matriz_filial_SPC_32024.txt"));
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::Contribuicoes, r.Caminho), QStringList());
    const QString t = QString::fromLatin1(Ler(r.Caminho));
    EXPECT_EQ(Linhas(t, "0140"), (QStringList{QStringLiteral("|0140|1|LOJA EXEMPLO LTDA|12345678000190|SP|111111111111|3550308|||"),
                                              QStringLiteral("|0140|2|LOJA EXEMPLO FILIAL|12345678000270|SP|222|3550308|||")}));
    EXPECT_EQ(Linhas(t, "C175"), QStringList(2, QStringLiteral("|C175|5102|100,00|0,00|01|100,00|1,65|||1,65|01|100,00|7,60|||7,60|01||")));
    EXPECT_EQ(Linhas(t, "M205"), QStringList{QStringLiteral("|M205|08|691201|3,30|")});
    EXPECT_EQ(Linhas(t, "M605"), QStringList{QStringLiteral("|M605|08|585602|15,20|")});
    EXPECT_EQ(Linhas(t, "0190"), QStringList{QStringLiteral("|0190|UN|UNIDADE|")});
    EXPECT_EQ(Linhas(t, "0200").size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Detectados 2 estabelecimentos (matriz+filiais)"))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("--- Estabelecimento 2/2 (cod 2) ---")));
    EXPECT_EQ(log.last(), QStringLiteral("SPED Contribuições finalizado com sucesso!"));
    EXPECT_TRUE(Ler(pasta.filePath("Sped/sped_contrib_diag.log")).contains("Gerando Bloco M (apura"));
    EXPECT_EQ(V("SELECT LIST(FK_EMPRESA, ',') FROM (SELECT FK_EMPRESA FROM SPED_C100 ORDER BY FK_EMPRESA)"), "1,2");
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED_C170 WHERE NAT_REC_PIS = '999'"), "2");
    EXPECT_EQ(V("SELECT SEMMOVIMENTO || REMESSA FROM SPED"), "FO");
}

TEST_F(Contribuicoes, DispensadosESubstitutoSemReciboNaoGravamNada)
{
    TPedidoSpedFiscal p;
    p.Empresa = 1;
    p.Contador = 1;
    p.Inicio = QDate(2024, 3, 1);
    p.Fim = QDate(2024, 3, 31);
    p.PastaDoPrograma = pasta.path();
    const struct {
        int crt;
        bool substituto;
        const char* titulo;
        const char* trecho;
    } casos[] = {{1, false, "SPED Contribuições dispensado", "(EMPRESA.CRT=1)"},
                 {2, false, "SPED Contribuições dispensado", "(EMPRESA.CRT=2)"},
                 {4, false, "MEI dispensado", "O MEI e DISPENSADO da entrega da EFD-Contribuições e da EFD ICMS/IPI."},
                 {3, true, "Falta preencher", "Digite o número do recibo do sped declarado anteriomente!"}};
    for (const auto& c : casos) {
        X(QStringLiteral("UPDATE EMPRESA SET CRT = %1 WHERE CODIGO = 1").arg(c.crt));
        p.Substituto = c.substituto;
        p.Recibo = QStringLiteral("   ");
        const TResultadoSpedFiscal r = GeracaoSpedContribuicoes::Gerar(dados, p, {});
        EXPECT_FALSE(r.Gerado);
        EXPECT_EQ(r.Titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(r.Mensagem.contains(QString::fromUtf8(c.trecho))) << r.Mensagem.toStdString();
    }
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED"), "0");
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath("Sped/12345678000190_SPC_32024.txt")));
    EXPECT_TRUE(perguntas.isEmpty());
}

// "Sem Movimento": every block the program writes says it has no data, and
// nothing is staged.
TEST_F(Contribuicoes, SemMovimentoSoAbreEFechaOsBlocos)
{
    Incidencia("2");
    TPedidoSpedFiscal p;
    p.Empresa = 1;
    p.Contador = 1;
    p.Inicio = QDate(2024, 3, 1);
    p.Fim = QDate(2024, 3, 31);
    p.SemMovimento = true;
    p.PastaDoPrograma = pasta.path();
    const TResultadoSpedFiscal r = GeracaoSpedContribuicoes::Gerar(dados, p, {});
    ASSERT_TRUE(r.Gerado) << r.Mensagem.toStdString();
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("sem_movimento_SPC_32024.txt"));
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::Contribuicoes, r.Caminho), QStringList());
    const QString t = QString::fromLatin1(Ler(r.Caminho));
    EXPECT_TRUE(t.contains(QStringLiteral("\r\n|0001|1|\r\n|0990|3|\r\n"))) << t.toStdString();
    for (const QString b : {"A", "C", "D", "F", "I", "M", "P", "1"})
        EXPECT_TRUE(t.contains("\r\n|" + b + "001|1|\r\n|" + b + "990|2|\r\n")) << b.toStdString() << t.toStdString();
    EXPECT_EQ(V("SELECT SEMMOVIMENTO FROM SPED"), "T");
}

// The window from the menu: F2 shows the findings in the pre-validation
// window of the Contribuições, "Gerar mesmo assim" writes the file; a
// substitute without its receipt stops at the warning.
TEST_F(Contribuicoes, OMenuAbreATelaEF2GeraOArquivo)
{
    Incidencia("2");
    PastaDoPrograma::Definir(pasta.path());
    TRegistroShell registro;
    RegistrarTelasArquivosFiscais(registro);
    const TTelaRegistrada* tela = registro.Achar(ItemMenu::MnSpedContribuicoes);
    ASSERT_NE(tela, nullptr);
    std::unique_ptr<QWidget> janela(tela->fabrica(TContextoTela{dados, ItemMenu::MnSpedContribuicoes, nullptr}));
    auto* form = qobject_cast<TFrmSpedSP*>(janela.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SPED Contribuições"));
    form->resize(1366, 768);
    form->dtIni->SetData(QDate(2024, 3, 15));
    emit form->dtIni->OnTrocar();
    EXPECT_EQ(form->edArq->text(), QStringLiteral("12345678000190_SPC_32024.txt"));
    form->show();

    form->CbTipo->setCurrentIndex(1);
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Falta preencher: Digite o número do recibo do sped declarado anteriomente!")});
    EXPECT_EQ(V("SELECT COUNT(*) FROM SPED"), "0");
    form->CbTipo->setCurrentIndex(0);
    perguntas.clear();

    QString titulo;
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, [&titulo, t] {
        auto* w = qobject_cast<TFrmPreValidacaoSped*>(QApplication::activeModalWidget());
        if (!w)
            return;
        t->stop();
        t->deleteLater();
        titulo = w->windowTitle();
        w->btGerar->click();
    });
    t->start(20);
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("Pre-validacao SPED Contribuições - "))) << titulo.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath("Sped/12345678000190_SPC_32024.txt")));
    ASSERT_FALSE(perguntas.isEmpty());
    EXPECT_TRUE(perguntas.last().startsWith(QStringLiteral("Pronto: Sped Contribuições Gerado com sucesso")));
    EXPECT_TRUE(form->memoLog->toPlainText().contains(QStringLiteral("SPED Contribuições finalizado com sucesso!")));
}

// Two computers on a real server: while the other one holds company 1's
// March (its SPED Fiscal, say), the Contribuições of that month is refused
// and nothing of it is staged, while another company generates its own
// month with only its own documents.
TEST(ContribuicoesDoisComputadores, MesmoMesDaEmpresaRecusadoOutraEmpresaGeraSoOSeu)
{
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    TDados dados;
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    dados.idUsuario = 1;
    auto X = [&](const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); };
    X("INSERT INTO CONTADOR (CODIGO, NOME) VALUES (1, 'MARIA')");
    X("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
    X("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) "
      "VALUES (10, 1, 'CAFE', 1, '2020-01-01', 'UN', '00 - REVENDA', '09012100')");
    for (int e : {1, 2}) {
        X(QStringLiteral("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, UF, ID_CIDADE, CRT) VALUES "
                         "(%1, 'LOJA %1', 'LOJA %1', '%2', 'SP', 3550308, 3) MATCHING (CODIGO)")
              .arg(e).arg(e == 1 ? "12345678000190" : "99888777000166"));
        X(QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_EMITENTE, DATA_EMISSAO, TOTAL, SUBTOTAL, SITUACAO) "
                         "VALUES (%1, %2, '1', %1, %1, '2024-03-11', 100, 100, 'T')").arg(e).arg(76 + e));
        X(QStringLiteral("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, VALOR_ITEM, "
                         "TOTAL, VDESCONTO) VALUES (%1, %1, 1, 10, 'UN', '5102', '00', '01', 1, 100, 100, 0)").arg(e));
    }
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("ComputadorQueGeraOSped"),
                 {{"ARERAV_SPED_BANCO", p.Valor(QStringLiteral("Database"))},
                  {"ARERAV_SPED_PORTA", QString::number(servidor.Porta())}});
    ASSERT_TRUE(outro.waitForReadyRead(60000));
    ASSERT_TRUE(QString::fromUtf8(outro.readLine()).startsWith("GERANDO "));

    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{1, {}}; });
    QTemporaryDir pasta;
    TPedidoSpedFiscal pedido;
    pedido.Contador = 1;
    pedido.Usuario = 1;
    pedido.Inicio = QDate(2024, 3, 1);
    pedido.Fim = QDate(2024, 3, 31);
    pedido.PastaDoPrograma = pasta.path();
    pedido.Empresa = 1;
    const TResultadoSpedFiscal recusado = GeracaoSpedContribuicoes::Gerar(dados, pedido, {});
    EXPECT_FALSE(recusado.Gerado);
    EXPECT_EQ(recusado.Mensagem, ESpedEmUso::Mensagem());
    pedido.Empresa = 2;
    const TResultadoSpedFiscal gerado = GeracaoSpedContribuicoes::Gerar(dados, pedido, {});
    DefinirApresentadorDialogo({});
    ASSERT_TRUE(gerado.Gerado) << gerado.Mensagem.toStdString();
    EXPECT_TRUE(gerado.Caminho.endsWith("/Sped/99888777000166_SPC_32024.txt"));
    const QString t = QString::fromLatin1(Ler(gerado.Caminho));
    EXPECT_EQ(t.count("\r\n|C100|"), 1) << t.toStdString();
    EXPECT_TRUE(t.contains("|C100|1|0||65|00|1|00000078|")) << t.toStdString();
    TConsulta q(dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED_C100 WHERE FK_EMPRESA = 1"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 0);
    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(60000));
    EXPECT_EQ(outro.exitCode(), 0);
}
