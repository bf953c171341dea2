// Remittance batches: the qualifying titles marked, the file written into the
// remittance folder with the batch and its titles stamped, a second
// generation refused, the bank switched in between refused, and a failed
// generation that leaves neither a file nor a stamp.
#include "boletos/remessa/ImpressaoRemessa.h"
#include "boletos/remessa/RemessaBoleto.h"
#include "boletos/BoletosDeTeste.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/Cnab.h"
#include "sim/banco/RetornoDoBanco.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class Remessa : public LojaDoBoleto {
protected:
    QString Mensagem(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    int ArquivosNaPasta() { return QDir(Envia()).entryList(QDir::Files).size(); }
};

TEST_F(Remessa, SoTitulosDeBoletoAbertosSemRemessaEntram) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    Sql(SqlTituloBoleto(11, 102, "50.00"));
    Sql(SqlTituloBoleto(12, 103, "70.00"));
    Sql(QStringLiteral("update CRECEBER set REMESSA = 'S', REMESSA_REENVIAR = 'S' where CODIGO = 12"));  // due again
    Sql(SqlTituloBoleto(13, 104, "10.00"));
    Sql(QStringLiteral("update CRECEBER set SITUACAO = 'T' where CODIGO = 13"));
    Sql(SqlTituloBoleto(14, 105, "10.00"));
    Sql(QStringLiteral("update CRECEBER set TIPO = 'D' where CODIGO = 14"));
    Sql(SqlTituloBoleto(15, 106, "10.00"));
    Sql(QStringLiteral("update CRECEBER set REMESSA = 'S', REMESSA_REENVIAR = 'N' where CODIGO = 15"));
    const TRemessa r = CriarRemessa(*dados);
    EXPECT_EQ(r.Uuid.size(), 38);
    EXPECT_EQ(IncluirTitulosNaRemessa(*dados, r.Uuid), 3);
    EXPECT_EQ(TitulosDaRemessa(*dados, r.Uuid), (QList<int>{10, 11, 12}));
    // A second batch finds none left.
    const TRemessa outra = CriarRemessa(*dados);
    EXPECT_GT(outra.Id, r.Id);
    EXPECT_EQ(IncluirTitulosNaRemessa(*dados, outra.Uuid), 0);
    EXPECT_EQ(Texto(QStringLiteral("select IDBANCO || '|' || AGENCIA || '|' || CARTEIRA || '|' || INSTRUCAO1 || '|' || CANCELADA "
                                   "from CBR_REMESSA where ID_CBR_REMESSA = %1").arg(r.Id)),
              QStringLiteral("237|1234|09|5|N"));
}

TEST_F(Remessa, ArquivoNaPastaComOsTitulosCarimbados) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    Sql(SqlTituloBoleto(11, 102, "50.25", 51));
    Sql(SqlTituloBoleto(12, 103, "70.00"));
    const TRemessa r = CriarRemessa(*dados);
    IncluirTitulosNaRemessa(*dados, r.Uuid);
    const QString caminho = GerarArquivoRemessa(*dados, r.Id);
    EXPECT_TRUE(caminho.startsWith(Envia()));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(banco_simulado::ConferirRemessa(bytes), QString());
    EXPECT_EQ(ArquivosNaPasta(), 1);  // no temporary file left
    EXPECT_EQ(Texto(QStringLiteral("select ARQUIVO from CBR_REMESSA where ID_CBR_REMESSA = %1").arg(r.Id)).toLatin1(), bytes.trimmed());
    EXPECT_EQ(Texto(QStringLiteral("select LOCAL_ARQUIVO from CBR_REMESSA where ID_CBR_REMESSA = %1").arg(r.Id)), caminho);
    EXPECT_EQ(Texto(QStringLiteral("select list(REMESSA || REMESSA_REENVIAR || cast(REMESSA_DATA as varchar(10)), ',') from "
                                   "(select * from CRECEBER order by CODIGO)")),
              QStringLiteral("SN2026-04-20,SN2026-04-20,SN2026-04-20"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '|' || sum(VALOR) || '|' || list(CLI_CNPJCPF, ',') from CBR_REMESSA_TITULOS")),
              QStringLiteral("3|220.25|12345678909,11222333000181,12345678909"));
    // Instruction "5" goes as 50, "123" as 12 (CNAB 400 carries them).
    banco_simulado::GuardarCnab(QStringLiteral("remessa_3_titulos.REM"), bytes);

    EXPECT_EQ(Mensagem([&] { GerarArquivoRemessa(*dados, r.Id); }), QString::fromUtf8("Arquivo de Remessa já foi gerado!") + caminho);
}

TEST_F(Remessa, InstrucoesComDoisDigitosNaRemessa400) {
    Sql(QStringLiteral("update CBR_CONFIG set CNAB = 'CNAB 400'"));
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    const TRemessa r = CriarRemessa(*dados);
    IncluirTitulosNaRemessa(*dados, r.Uuid);
    QFile f(GerarArquivoRemessa(*dados, r.Id));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[1].size(), 400);
    EXPECT_EQ(linhas[1].mid(156, 4), QStringLiteral("5012"));
}

// The configured codes reach each 400 detail as two characters whatever was
// typed: an empty code is 00, one character is followed by 0, spaces around
// it do not count.
TEST_F(Remessa, InstrucoesVaziasOuCurtasCompletadasComZero) {
    Sql(QStringLiteral("update CBR_CONFIG set CNAB = 'CNAB 400'"));
    struct Caso {
        const char *i1, *i2, *naLinha;
    };
    int codigo = 20;
    for (const Caso& c : {Caso{"", "", "0000"}, Caso{" 7 ", "", "7000"}, Caso{"   ", "3", "0030"}, Caso{"09", "1234", "0912"}}) {
        Sql(QStringLiteral("update CBR_CONFIG set INSTRUCAO1 = '%1', INSTRUCAO2 = '%2'").arg(QLatin1String(c.i1), QLatin1String(c.i2)));
        Sql(SqlTituloBoleto(codigo, 100 + codigo, "10.00"));
        ++codigo;
        const TRemessa r = CriarRemessa(*dados);
        ASSERT_EQ(IncluirTitulosNaRemessa(*dados, r.Uuid), 1);
        QFile f(GerarArquivoRemessa(*dados, r.Id));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas[1].mid(156, 4), QLatin1String(c.naLinha)) << "instruções '" << c.i1 << "' e '" << c.i2 << "'";
        if (QByteArray(c.i1).isEmpty() && QByteArray(c.i2).isEmpty())
            banco_simulado::GuardarCnab(QStringLiteral("remessa400_instrucoes_vazias.REM"), bytes);
    }
}

// A bank whose 400-column layout is not written here, set to CNAB 400 (an
// older row): the remittance is refused with the reason, no file is left and
// no title is stamped, instead of a file in another bank's layout.
TEST_F(Remessa, Cnab400DeBancoSemOLayoutRecusado) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    const TRemessa r = CriarRemessa(*dados);
    IncluirTitulosNaRemessa(*dados, r.Uuid);
    struct Caso {
        const char* tipo;
        int banco;
        const char* nome;
    };
    for (const Caso& c : {Caso{"cobBancoInter", 77, "077 - BANCO INTER"}, Caso{"cobBancoC6", 336, "336 - BANCO C6 SA"},
                          Caso{"cobBTGPactual", 208, "208 - BTG PACTUAL"}}) {
        Sql(QStringLiteral("update CBR_CONFIG set CNAB = 'CNAB 400', TIPOCOBRANCA = '%1', CODBANCO = %2").arg(QLatin1String(c.tipo)).arg(c.banco));
        const QString msg = Mensagem([&] { GerarArquivoRemessa(*dados, r.Id); });
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8("A remessa CNAB 400 do banco %1 não é gerada por este sistema").arg(QLatin1String(c.nome))))
            << msg.toStdString();
        EXPECT_TRUE(msg.endsWith(QString::fromUtf8("Escolha o layout CNAB 240 em Financeiro > Boleto > Configuração."))) << c.tipo;
        EXPECT_EQ(ArquivosNaPasta(), 0);
        EXPECT_EQ(Texto(QStringLiteral("select REMESSA || '|' || coalesce(LOCAL_ARQUIVO, '') from CRECEBER, CBR_REMESSA "
                                       "where CODIGO = 10 and ID_CBR_REMESSA = %1").arg(r.Id)),
                  QStringLiteral("N|"));
    }
    // The engine itself writes no other bank's 400 file.
    boleto::TCedenteCnab inter;
    inter.Banco = 77;
    EXPECT_THROW(boleto::EscreverRemessa(boleto::TLayoutCnab::Cnab400, inter, 1, QDateTime(QDate(2026, 4, 20), QTime(10, 0)), {}),
                 std::exception);
}

TEST_F(Remessa, BancoTrocadoDepoisDaRemessaCriada) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    const TRemessa r = CriarRemessa(*dados);
    IncluirTitulosNaRemessa(*dados, r.Uuid);
    Sql(QStringLiteral("update CBR_CONFIG set TIPOCOBRANCA = 'cobItau', CODBANCO = 341, AGENCIA = 57, CONTA = '12345'"));
    EXPECT_TRUE(Mensagem([&] { GerarArquivoRemessa(*dados, r.Id); })
                    .endsWith(QString::fromUtf8("Banco gerado nesta remessa difere da configuração selecionada!")));
    EXPECT_EQ(ArquivosNaPasta(), 0);
    EXPECT_EQ(Texto(QStringLiteral("select REMESSA from CRECEBER where CODIGO = 10")), QStringLiteral("N"));
}

TEST_F(Remessa, FalhaNaGeracaoNaoDeixaArquivoNemCarimbo) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    Sql(SqlTituloBoleto(11, 102, "100.00"));
    Sql(QStringLiteral("update PESSOA set CNPJ = '123.456' where CODIGO = 50"));
    const TRemessa r = CriarRemessa(*dados);
    IncluirTitulosNaRemessa(*dados, r.Uuid);
    EXPECT_TRUE(Mensagem([&] { GerarArquivoRemessa(*dados, r.Id); }).contains(QStringLiteral("Erro com CPF/CNPJ Cliente: \r\n123456")));
    Sql(QStringLiteral("update PESSOA set CNPJ = '123.456.789-09' where CODIGO = 50"));
    // A failure after the file was written (the batch's stamp refused) takes the file along.
    Sql(QStringLiteral("create exception EX_TESTE 'carimbo recusado'"));
    Sql(QStringLiteral("create trigger TRG_TESTE for CBR_REMESSA before update as begin if (new.LOCAL_ARQUIVO is not null) "
                       "then exception EX_TESTE; end"));
    EXPECT_TRUE(Mensagem([&] { GerarArquivoRemessa(*dados, r.Id); }).startsWith(QString::fromUtf8("Ocorreu erro na geraçao do arquivo")));
    EXPECT_EQ(ArquivosNaPasta(), 0);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CRECEBER where REMESSA = 'S'")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CBR_REMESSA_TITULOS")), QStringLiteral("0"));
    Sql(QStringLiteral("drop trigger TRG_TESTE"));
    EXPECT_FALSE(GerarArquivoRemessa(*dados, r.Id).isEmpty());
    EXPECT_EQ(ArquivosNaPasta(), 1);
}

TEST_F(Remessa, SemTitulosCancelarEDesfazer) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    Sql(SqlTituloBoleto(11, 102, "100.00"));
    const TRemessa vazia = CriarRemessa(*dados);
    EXPECT_EQ(Mensagem([&] { GerarArquivoRemessa(*dados, vazia.Id); }),
              QString::fromUtf8("Ocorreu erro na geraçao do arquivo da remessa:\r\n\r\nNão foram encontrados Títulos para Geração da "
                                "Remessa, favor verificar!"));
    // An editor opened on a batch of one title adds another and closes without saving.
    const TRemessa r = CriarRemessa(*dados);
    Sql(QStringLiteral("update CRECEBER set ID_CBR_REMESSA_UUID = '%1' where CODIGO = 10").arg(r.Uuid));
    const QList<TTituloNaAbertura> foto = FotoDaRemessa(*dados, r.Uuid);
    IncluirTitulosNaRemessa(*dados, r.Uuid);
    EXPECT_EQ(TitulosDaRemessa(*dados, r.Uuid).size(), 2);
    DesfazerTitulosDaRemessa(*dados, r.Uuid, foto);
    EXPECT_EQ(TitulosDaRemessa(*dados, r.Uuid), QList<int>{10});
    // Cancelling a generated batch keeps the titles sent.
    GerarArquivoRemessa(*dados, r.Id);
    CancelarRemessa(*dados, r.Id);
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(ID_CBR_REMESSA_UUID, '-') || REMESSA from CRECEBER where CODIGO = 10")),
              QStringLiteral("-S"));
    EXPECT_EQ(Texto(QStringLiteral("select CANCELADA from CBR_REMESSA where ID_CBR_REMESSA = %1").arg(r.Id)), QStringLiteral("S"));
    const TRemessa nova = CriarRemessa(*dados);
    EXPECT_EQ(IncluirTitulosNaRemessa(*dados, nova.Uuid), 1);  // only title 11
    LimparRemessa(*dados, nova.Uuid);
    EXPECT_EQ(Texto(QStringLiteral("select REMESSA || REMESSA_REENVIAR from CRECEBER where CODIGO = 11")), QStringLiteral("NS"));
}

TEST_F(Remessa, SemConfiguracaoNaoHaRemessa) {
    Sql(QStringLiteral("delete from CBR_CONFIG"));
    try {
        CriarRemessa(*dados);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(MensagemDaExcecao(e),
                  QString::fromUtf8("Erro, não foi localizado registro de configuração para gerar a remessa, favor conferir!"));
    }
}
TEST_F(Remessa, RelatorioDaRemessaComOCabecalhoEOsTitulos) {
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    Sql(SqlTituloBoleto(11, 102, "50.25", 51));
    const TRemessa r = CriarRemessa(*dados);
    IncluirTitulosNaRemessa(*dados, r.Uuid);
    const QString caminho = GerarArquivoRemessa(*dados, r.Id);
    const TImpressaoRemessa i = LerImpressaoRemessa(*dados, r.Id);
    const QStringList cab = i.Cabecalho();
    EXPECT_EQ(cab[0], QStringLiteral("LOJA BOLETO LTDA"));
    EXPECT_EQ(cab[1], QString::fromUtf8("Remessa Número.: %1").arg(r.Id));
    EXPECT_EQ(cab[3], QStringLiteral("Arquivo Gerado.: ") + caminho);
    EXPECT_EQ(cab[4], QStringLiteral("Conta Cedente..: 237 01234 7654321"));
    ASSERT_EQ(i.Titulos.size(), 2);
    EXPECT_EQ(i.Titulos[1].Documento, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(i.Titulos[1].Valor, *Decimal::Ler(QStringLiteral("50.25")));
    CancelarRemessa(*dados, r.Id);
    EXPECT_EQ(Mensagem([&] { LerImpressaoRemessa(*dados, r.Id); }),
              QString::fromUtf8("A remessa %1 não existe ou foi cancelada.").arg(r.Id));
}

TEST(ImpressaoRemessa, CpfOuCnpjNaMascaraDoTamanho) {
    struct {
        const char* documento;
        const char* impresso;
    } casos[] = {{"123.456.789-01", "123.456.789-01"}, {"12345678901", "123.456.789-01"}, {"11222333000181", "11.222.333/0001-81"},
                 {"112223330001812", "112.223.330/0018-12"}, {"1234567890123", "1234567890123 "}, {"ab1", "AB1           "},
                 {"", "              "}};
    for (const auto& c : casos) EXPECT_EQ(CpfCnpjImpresso(QLatin1String(c.documento)), QLatin1String(c.impresso)) << c.documento;
}
}  // namespace
