// The EFD writer: streamed lines, block and 9900 counts kept as it goes,
// the file under its final name only when complete; and our own checker.
#include "ArquivosDeTeste.h"

#include "platform/fiscal/ErroArquivoFiscal.h"
#include "platform/fiscal/sped/ConferenciaEfd.h"
#include "platform/fiscal/sped/EscritorEfd.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace ArquivosDeTeste;

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

TRegistroEfd R0000()
{
    TRegistroEfd r(QStringLiteral("0000"));
    r.Texto("018").Texto("0").Data(QDate(2024, 3, 1)).Data(QDate(2024, 3, 31)).Texto("LOJA EXEMPLO LTDA")
        .Texto("12345678000190").Vazio().Texto("SP").Texto("111111111111").Inteiro(3550308).Vazio(2).Texto("A").Texto("1");
    return r;
}

// A small month: one purchase with one item, its analytic total, the assessment.
void MesPequeno(TEscritorEfd& e)
{
    e.Abertura(R0000());
    e.AbrirBloco('0', true);
    e.Escrever(TRegistroEfd("0005").Texto("LOJA EXEMPLO").Texto("01001000").Texto("RUA A").Texto("10").Vazio()
                   .Texto("CENTRO").Texto("1133334444").Vazio().Texto("loja@exemplo.com.br"));
    e.Escrever(TRegistroEfd("0100").Texto("Maria Contadora").Texto("12345678909").Texto("SP123456").Vazio()
                   .Texto("01001000").Texto("RUA B").Texto("20").Vazio().Texto("CENTRO").Texto("1133335555").Vazio()
                   .Texto("maria@exemplo.com.br").Inteiro(3550308));
    e.Escrever(TRegistroEfd("0150").Inteiro(157).Texto("FORNECEDOR | UM").Texto("1058").Texto("11222333000181").Vazio()
                   .Texto("222222222222").Inteiro(3550308).Vazio().Texto("RUA C").Texto("30").Vazio().Texto("CENTRO"));
    e.Escrever(TRegistroEfd("0190").Texto("UN").Texto("UN-UNIDADE"));
    e.Escrever(TRegistroEfd("0200").Inteiro(10).Texto("CAFE 500G").Texto("7891234567895").Vazio().Texto("UN").Texto("00")
                   .Texto("09012100").Vazio(4).Vazio());
    e.FecharBloco();
    e.AbrirBloco('C', true);
    e.Escrever(TRegistroEfd("C100").Texto("0").Texto("1").Inteiro(157).Texto("55").Texto("00").Texto("1").Texto("00001234")
                   .Texto("35240311222333000181550010000012341000012345").Data(QDate(2024, 3, 5)).Data(QDate(2024, 3, 6))
                   .Valor(D("1000")).Texto("2").Valor(D("0")).Valor(D("0")).Valor(D("990")).Texto("2").Valor(D("0"))
                   .Valor(D("0")).Valor(D("10")).Valor(D("500")).Valor(D("90")).Valor(D("0")).Valor(D("0")).Valor(D("0"))
                   .Valor(D("16.5")).Valor(D("76")).Valor(D("0")).Valor(D("0")));
    e.Escrever(TRegistroEfd("C170").Inteiro(1).Inteiro(10).Texto("CAFE 500G").Valor(D("100"), 4).Texto("UN").Valor(D("990"))
                   .Valor(D("0")).Texto("1").Texto("00").Texto("1102").Vazio().Valor(D("500")).Valor(D("18")).Valor(D("90"))
                   .Valor(D("0")).Valor(D("0")).Valor(D("0")).Vazio().Texto("49").Vazio().Valor(D("0")).Valor(D("0"))
                   .Valor(D("0")).Texto("50").Valor(D("990")).Valor(D("1.65")).Vazio(2).Valor(D("16.34")).Texto("50")
                   .Valor(D("990")).Valor(D("7.6")).Vazio(2).Valor(D("75.24")).Vazio().Valor(D("0")));
    e.Escrever(TRegistroEfd("C190").Texto("00").Texto("1102").Valor(D("18")).Valor(D("1000")).Valor(D("500"))
                   .Valor(D("90")).Valor(D("0")).Valor(D("0")).Valor(D("0")).Valor(D("0")).Vazio());
    e.FecharBloco();
    e.AbrirBloco('E', true);
    e.Escrever(TRegistroEfd("E100").Data(QDate(2024, 3, 1)).Data(QDate(2024, 3, 31)));
    TRegistroEfd e110("E110");
    for (int i = 0; i < 14; ++i)
        e110.Valor(i == 4 ? D("90") : (i == 12 ? D("90") : D("0")));
    e.Escrever(e110);
    e.FecharBloco();
    e.AbrirBloco('H', true);
    e.Escrever(TRegistroEfd("H005").Data(QDate(2024, 3, 31)).Valor(D("0")).Texto("01"));
    e.FecharBloco();
    e.AbrirBloco('1', true);
    TRegistroEfd r1010("1010");
    for (int i = 0; i < 13; ++i)
        r1010.Texto("N");
    e.Escrever(r1010);
    e.Concluir();
}

class EscritorEfd : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Caminho(const char* nome = "12345678000190_SPF_32024.txt") const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Sped/") + QString::fromLatin1(nome));
    }
};
}

TEST_F(EscritorEfd, UmMesPequenoSaiIgualAoArquivoDouradoEPassaNaConferencia)
{
    TEscritorEfd e(TLayoutEfd::IcmsIpi, Caminho());
    MesPequeno(e);
    Guardar(Caminho(), QStringLiteral("sped"), QStringLiteral("mes_pequeno_SPF_32024.txt"));
    EXPECT_EQ(Ler(Caminho()), Ler(Dourado(QStringLiteral("sped/mes_pequeno_SPF_32024.txt"))));
    EXPECT_TRUE(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, Caminho()).isEmpty())
        << ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, Caminho()).join('\n').toStdString();
    // Blocks B, D, G and K the program had nothing for are there, without data.
    const QByteArray bytes = Ler(Caminho());
    for (const char* vazio : {"|B001|1|\r\n|B990|2|", "|D001|1|\r\n|D990|2|", "|G001|1|\r\n|G990|2|", "|K001|1|\r\n|K990|2|"})
        EXPECT_TRUE(bytes.contains(vazio)) << vazio;
    EXPECT_TRUE(bytes.contains("|0990|8|\r\n")) << "0000 counts in block 0";
    EXPECT_TRUE(bytes.contains("|9900|C100|1|\r\n"));
    EXPECT_EQ(e.QuantidadeDoRegistro("C170"), 1);
}

TEST_F(EscritorEfd, ValoresComVirgulaMesmoComOSeparadorDoProcessoEmPonto)
{
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    TEscritorEfd e(TLayoutEfd::IcmsIpi, Caminho());
    MesPequeno(e);
    QLocale::setDefault(antes);
    const QByteArray bytes = Ler(Caminho());
    EXPECT_TRUE(bytes.contains("|1000,00|"));
    EXPECT_TRUE(bytes.contains("|100,0000|"));
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("\\|-?\\d+\\.\\d+\\|"))));
}

TEST_F(EscritorEfd, TextoNaoQuebraALinhaENaCodificacaoDoLeiaute)
{
    TEscritorEfd e(TLayoutEfd::IcmsIpi, Caminho());
    MesPequeno(e);
    const QByteArray bytes = Ler(Caminho());
    EXPECT_TRUE(bytes.contains("|FORNECEDOR   UM|")) << "the delimiter inside a name becomes a space";
    QFile::remove(Caminho());
    TEscritorEfd e2(TLayoutEfd::IcmsIpi, Caminho());
    TRegistroEfd r = R0000();
    e2.Abertura(r);
    e2.AbrirBloco('0', true);
    e2.Escrever(TRegistroEfd("0190").Texto("CX").Texto(QStringLiteral("Caixa de papelão\r\nfeita à mão")));
    e2.Concluir();
    const QByteArray latin = Ler(Caminho());
    EXPECT_TRUE(latin.contains(QByteArray("|Caixa de papel\xe3o  feita \xe0 m\xe3o|"))) << latin.constData();
}

TEST_F(EscritorEfd, RecusaRegistroQueOLeiauteNaoTemOuForaDoBloco)
{
    struct Caso {
        const char* nome;
        std::function<void(TEscritorEfd&)> faz;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"campos a menos", [](TEscritorEfd& e) { e.Escrever(TRegistroEfd("0190").Texto("UN")); }, "tem 2 campos"},
        {"registro desconhecido", [](TEscritorEfd& e) { e.Escrever(TRegistroEfd("0999").Texto("x")); }, "não faz parte"},
        {"fora do bloco", [](TEscritorEfd& e) { e.Escrever(TRegistroEfd("C190").Vazio(11)); }, "fora do seu bloco"},
        {"bloco fora de ordem", [](TEscritorEfd& e) { e.FecharBloco(); e.AbrirBloco('C', true); e.FecharBloco(); e.AbrirBloco('B', true); }, "fora da ordem"},
    };
    for (const Caso& c : casos) {
        TEscritorEfd e(TLayoutEfd::IcmsIpi, Caminho(c.nome));
        e.Abertura(R0000());
        e.AbrirBloco('0', true);
        try {
            c.faz(e);
            ADD_FAILURE() << c.nome;
        } catch (const TErroArquivoFiscal& erro) {
            EXPECT_TRUE(erro.Mensagem().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << erro.what();
        }
    }
}

TEST_F(EscritorEfd, UmaGeracaoQueFalhaDeixaOArquivoAnteriorDoMes)
{
    QDir().mkpath(QFileInfo(Caminho()).absolutePath());
    Gravar(Caminho(), "arquivo anterior");
    {
        TEscritorEfd e(TLayoutEfd::IcmsIpi, Caminho());
        e.Abertura(R0000());
        e.AbrirBloco('0', true);
        EXPECT_THROW(e.Escrever(TRegistroEfd("0190").Texto("UN")), TErroArquivoFiscal);
    }
    EXPECT_EQ(Ler(Caminho()), QByteArray("arquivo anterior"));
    EXPECT_EQ(QDir(QFileInfo(Caminho()).absolutePath()).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

TEST_F(EscritorEfd, ProcessoMortoNoMeioDaGravacaoNaoTocaOArquivoAnterior)
{
    QDir().mkpath(QFileInfo(Caminho()).absolutePath());
    Gravar(Caminho(), "arquivo anterior");
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        TEscritorEfd e(TLayoutEfd::IcmsIpi, Caminho());
        e.Abertura(R0000());
        e.AbrirBloco('0', true);
        for (int i = 0; i < 20000; ++i)
            e.Escrever(TRegistroEfd("0190").Texto(QString::number(i)).Texto("UNIDADE"));
        raise(SIGKILL);
        _exit(0);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(Ler(Caminho()), QByteArray("arquivo anterior"));
}

TEST_F(EscritorEfd, AConferenciaAcusaCadaFalhaDeUmArquivoAdulterado)
{
    TEscritorEfd e(TLayoutEfd::IcmsIpi, Caminho());
    MesPequeno(e);
    const QByteArray bom = Ler(Caminho());
    struct Caso {
        const char* nome;
        QByteArray de, para;
        const char* acusa;
    };
    const Caso casos[] = {
        {"linha a menos no bloco C", "|C190|00|1102|18,00|1000,00|500,00|90,00|0,00|0,00|0,00|0,00||\r\n", "", "C990 declara 5"},
        {"9900 errado", "|9900|C100|1|", "|9900|C100|2|", "9900 do registro C100 declara 2"},
        {"ponto decimal", "|1000,00|2|", "|1000.00|2|", "ponto decimal"},
        {"campo a mais", "|0190|UN|UN-UNIDADE|", "|0190|UN|UN-UNIDADE|x|", "registro 0190 com 4 campos"},
        {"9999 errado", "\r\n|9999|", "\r\n|9999|1", "9999 declara"},
        {"sem CR", "|0190|UN|UN-UNIDADE|\r\n", "|0190|UN|UN-UNIDADE|\n", "CR LF"},
    };
    for (const Caso& c : casos) {
        QByteArray ruim = bom;
        ASSERT_TRUE(ruim.contains(c.de)) << c.nome;
        ruim.replace(ruim.indexOf(c.de), c.de.size(), c.para);
        Gravar(Caminho(), ruim);
        const QStringList faltas = ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, Caminho());
        EXPECT_TRUE(faltas.join('\n').contains(QString::fromUtf8(c.acusa)))
            << c.nome << ":\n" << faltas.join('\n').toStdString();
    }
}
