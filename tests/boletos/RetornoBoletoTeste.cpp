// Return files settling receivables: the decision table on a title of 100.00
// with 40.00 already received, the receipt and its 'RE' cash row, the file
// stored and moved to BKP, a file read again never posting twice, a kill in
// the middle losing nothing, and two computers reading one folder at once.
#include "boletos/retorno/BaixaRetornoBoleto.h"
#include "boletos/retorno/ImpressaoRetorno.h"
#include "boletos/retorno/RetornoBoleto.h"
#include "boletos/BoletosDeTeste.h"
#include "platform/base/Excecao.h"
#include "registers/Titulos.h"
#include "sim/banco/RetornoDoBanco.h"
#include "support/OutroComputador.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
using banco_simulado::TOcorrenciaDoBanco;
// The parsed result is dereferenced without a check, so the text has to be a valid decimal with a
// point, such as "60.00".
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

// Builds a settlement row of the bank's file, code 06, with the same text in both number fields.
// The default title value of 100.00 agrees with title 10. The credit date is one day after the
// occurrence date, so a receipt dated 2026-04-19 shows that the occurrence date was not the one
// used.
TOcorrenciaDoBanco Pago(const char* documento, const char* valorPago, const char* valorTitulo = "100.00") {
    TOcorrenciaDoBanco o;
    o.Codigo = QStringLiteral("06");
    o.NossoNumero = QLatin1String(documento);
    o.NumeroDocumento = QLatin1String(documento);
    o.Vencimento = QDate(2026, 5, 10);
    o.DataOcorrencia = QDate(2026, 4, 18);
    o.DataCredito = QDate(2026, 4, 19);
    o.ValorDocumento = D(valorTitulo);
    o.ValorPago = D(valorPago);
    o.ValorRecebido = D(valorPago);
    return o;
}

// Writes a bank file into the folder and hands the same bytes to GuardarCnab. The ASSERT needs a
// void function, and when it fails it leaves this helper, not the calling test. The QFile closes
// when it goes out of scope, so the file is complete by the time the caller reads the folder.
void EscreverNaPasta(const QString& pasta, const QString& nome, const QList<TOcorrenciaDoBanco>& ocorrencias, int numero = 1,
                     boleto::TLayoutCnab layout = boleto::TLayoutCnab::Cnab240, int banco = 237) {
    const QByteArray bytes = banco_simulado::EscreverRetorno(layout, banco, numero, QDate(2026, 4, 19), ocorrencias);
    QFile f(QDir(pasta).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    banco_simulado::GuardarCnab(nome, bytes);
}

// Fixture for the tests on one connection. A test drops files in the Recebe() folder, calls Ler
// and then compares rows of the database, joined into one text, with what the decision should have
// left there.
class Retorno : public LojaDoBoleto {
protected:
    void SetUp() override {
        // The base prepares the database first, because the statements below already run on it.
        LojaDoBoleto::SetUp();
        // Title 10 (boleto 123) of 100.00 with 40.00 received earlier.
        Sql(SqlTituloBoleto(10, 123, "100.00"));
        // 100.00 less 40.00 leaves 60.00 open, with situation 'P'. So 60.00 settles the title, and
        // 30.00 leaves another 30.00 to receive.
        Sql(QStringLiteral("update CRECEBER set VRECEBIDO = 40, VL_RESTANTE = 60, SITUACAO = 'P' where CODIGO = 10"));
        // Receipt 500 is the row behind the 40.00 already received. Tests look for new receipts
        // with CODIGO <> 500, and a count of 1 in CRRECEBIMENTO means nothing was posted.
        Sql(QStringLiteral("insert into CRRECEBIMENTO (CODIGO, FKRECEBER, DATA, VALOR_PARCELA, VALOR_RECEBIDO, JUROS, DESCONTO) "
                           "values (500, 10, '2026-04-15', 100, 40, 0, 0)"));
    }
    // The callback is the answer given when a file read before turns up again. With the default
    // false such a file is skipped; with true it is read once more.
    TResumoRetorno Ler(bool confirmar = false) {
        return LerArquivosDeRetorno(*dados, [confirmar] { return confirmar; });
    }
    // Situation, received and remaining in one text: title 10 starts as "P|40.00|60.00".
    QString Titulo(int codigo) {
        return Texto(QStringLiteral("select SITUACAO || '|' || VRECEBIDO || '|' || VL_RESTANTE from CRECEBER where CODIGO = %1").arg(codigo));
    }
    // The item number repeats from one file to the next, so the descending order with "rows 1"
    // picks the item of the newest return. Tests that read several files depend on this to see the
    // last one.
    QString Historico(int seq = 1) {
        return Texto(QStringLiteral("select HISTORICO from CBR_RETORNO_TITULOS where ID_CBR_RETORNO_TITULOS = %1 order by "
                                    "ID_CBR_RETORNO desc rows 1").arg(seq));
    }
    // Runs f and returns the text of what it throws. When nothing is thrown the result is an empty
    // string, so comparing it with an expected message also proves that the call was refused.
    QString Mensagem(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
};

TEST_F(Retorno, RelatorioDoArquivoComAsOcorrenciasEOCliente) {
    EscreverNaPasta(Recebe(), QStringLiteral("RET0009.RET"), {Pago("000123", "60.00")}, 9);
    Ler();
    // The id is generated, so the highest one is taken as the file just read.
    const QString id = Texto(QStringLiteral("select max(ID_CBR_RETORNO) from CBR_RETORNO"));
    const TImpressaoRetorno r = LerImpressaoRetorno(*dados, id.toLongLong());
    // Lines up to index 4 are read below; a shorter header has to stop the test here instead of
    // indexing past its end.
    ASSERT_GE(r.Cabecalho.size(), 5);
    EXPECT_EQ(r.Cabecalho[0], QStringLiteral("LOJA BOLETO LTDA"));
    EXPECT_EQ(r.Cabecalho[1], QString::fromUtf8("Retorno Número.....: 9"));
    // Read and settled, but its registration answers not processed yet (F3).
    EXPECT_EQ(r.Cabecalho[3], QString::fromUtf8("Data Arquivamento..: Arquivo ainda não processado."));
    EXPECT_TRUE(r.Cabecalho[4].endsWith(QStringLiteral("RET0009.RET"))) << r.Cabecalho[4].toStdString();
    ASSERT_EQ(r.Ocorrencias.size(), 1);
    EXPECT_EQ(r.Ocorrencias[0].Pago, D("60.00"));
    EXPECT_EQ(r.Ocorrencias[0].Sacado, QStringLiteral("MARIA CLIENTE"));
    EXPECT_EQ(r.Ocorrencias[0].CnpjCpf, QStringLiteral("123.456.789-09"));
    // An id with no stored return raises a message for the user instead of giving an empty report.
    EXPECT_EQ(Mensagem([&] { LerImpressaoRetorno(*dados, 999999); }),
              QString::fromUtf8("O arquivo de retorno 999999 não existe mais. Atualize a lista."));
}

// The plain case, followed through every place it touches: 40.00 + 60.00 = 100.00 closes title 10,
// then the receipt, the cash row, the stored item, the moved file and the link from the title are
// checked in turn.
TEST_F(Retorno, PagoOQueFaltaQuitaComReciboCaixaEArquivoNoBkp) {
    EscreverNaPasta(Recebe(), QStringLiteral("RET0001.RET"), {Pago("000123", "60.00")});
    const TResumoRetorno r = Ler();
    EXPECT_EQ(r.Texto(), QString::fromUtf8("1 título(s) no retorno, 1 baixado(s)."));
    EXPECT_EQ(Titulo(10), QStringLiteral("T|100.00|0.00"));
    // The new receipt's code is generated, so it is read back here and used below to build the
    // cash document "REC.10/<code>".
    const QString recibo = Texto(QStringLiteral("select CODIGO from CRRECEBIMENTO where CODIGO <> 500"));
    // The receipt's instalment value is the 60.00 that was still open, not the title's full
    // 100.00.
    EXPECT_EQ(Texto(QStringLiteral("select VALOR_PARCELA || '|' || VALOR_RECEBIDO || '|' || FK_FORMA_PGTO || '|' || FKPLANO || '|' || "
                                   "cast(DATA as varchar(10)) from CRRECEBIMENTO where CODIGO = %1").arg(recibo)),
              QStringLiteral("60.00|60.00|4|9|2026-04-19"));
    // Plan 9 in the receipt and account 3 in the cash row are the values that RecusasAntesDeLer
    // puts back into EMPRESA as the valid configuration.
    EXPECT_EQ(Texto(QStringLiteral("select TIPO_MOVIMENTO || '|' || DOC || '|' || ENTRADA || '|' || FKCONTA || '|' || HISTORICO from CAIXA")),
              QStringLiteral("RE|REC.10/%1|60.00|3|MARIA CLIENTE").arg(recibo));
    EXPECT_EQ(Historico(), QString::fromUtf8("Título Liquidado."));
    EXPECT_EQ(Texto(QStringLiteral("select ID_CRECEBER || '|' || TITULO || '|' || TIPO_OCORRENCIA_NOME from CBR_RETORNO_TITULOS")),
              QStringLiteral("10|123|toRetornoLiquidado"));
    // Both checks are needed: gone from the folder and present in BKP means moved, not copied.
    EXPECT_FALSE(QFile::exists(QDir(Recebe()).filePath(QStringLiteral("RET0001.RET"))));
    EXPECT_TRUE(QFile::exists(QDir(Recebe()).filePath(QStringLiteral("BKP/RET0001.RET"))));
    // The title keeps the id of the return that settled it.
    EXPECT_EQ(Texto(QStringLiteral("select RETORNO_ID_CBR_RETORNO from CRECEBER where CODIGO = 10")),
              Texto(QStringLiteral("select ID_CBR_RETORNO from CBR_RETORNO")));
}

TEST_F(Retorno, TabelaDasDecisoes) {
    struct {
        TOcorrenciaDoBanco ocorrencia;
        const char* titulo;
        const char* historico;
    } casos[] = {
        {Pago("123", "30.00"), "P|70.00|30.00", "Título liquidado em parte: R$ 30,00 pago, falta R$ 30,00."},
        {Pago("123", "60.01"), "T|100.01|-0.01", "Título Liquidado."},
        {Pago("123", "60.02"), "P|40.00|60.00", "Pago R$ 60,02, acima do que o título deve (R$ 60,00): baixe à mão."},
        {Pago("123", "60.00", "99.98"), "P|40.00|60.00", "Valor do título no arquivo (R$ 99,98) difere do cadastro (R$ 100,00): baixe à mão."},
        {Pago("123", "0.00"), "P|40.00|60.00", "Liquidação sem valor pago no arquivo: baixe à mão."},
        {Pago("12a", "60.00"), "P|40.00|60.00", "Título não Localizado."},
        {Pago("2147483648", "60.00"), "P|40.00|60.00", "Título não Localizado."},
        {Pago("0000000000000000123", "60.00"), "P|40.00|60.00", "Título não Localizado."},
    };
    int n = 0;
    for (auto& c : casos) {
        // Puts title 10 back to 40.00 received, and the deletes below remove the cash rows and
        // receipts of the previous case. Without this a case would start from the balance the one
        // before it left. The stored returns stay, so Historico has to pick the newest.
        Sql(QStringLiteral("update CRECEBER set VRECEBIDO = 40, VL_RESTANTE = 60, SITUACAO = 'P', JUROS = 0, DESCONTO = 0 where CODIGO = 10"));
        Sql(QStringLiteral("delete from CAIXA"));
        Sql(QStringLiteral("delete from CRRECEBIMENTO where CODIGO <> 500"));
        // Each case has its own file name and return number, RET1.RET with 1, RET2.RET with 2, so
        // none of them repeats an earlier file.
        EscreverNaPasta(Recebe(), QStringLiteral("RET%1.RET").arg(++n), {c.ocorrencia}, n);
        Ler();
        // The expected history is printed on failure because it tells which case of the table
        // broke.
        EXPECT_EQ(Titulo(10), QLatin1String(c.titulo)) << c.historico;
        EXPECT_EQ(Historico(), QString::fromUtf8(c.historico));
    }
}

// Three items in one file, none of them settled: a payment whose number fits titles 11 and 12, a
// code 02 for title 10, and a code 03 for a number that no title has. The file name also shows
// that a lower-case extension is picked up.
TEST_F(Retorno, DoisTitulosComONumeroERegistroSemLiquidacao) {
    Sql(SqlTituloBoleto(11, 77, "10.00"));
    Sql(SqlTituloBoleto(12, 77, "10.00"));
    TOcorrenciaDoBanco confirmado = Pago("123", "0");
    confirmado.Codigo = QStringLiteral("02");
    TOcorrenciaDoBanco recusado = Pago("999", "0");
    recusado.Codigo = QStringLiteral("03");
    EscreverNaPasta(Recebe(), QStringLiteral("A.ret"), {Pago("77", "10.00", "10.00"), confirmado, recusado});
    const TResumoRetorno r = Ler();
    // The summary counts one title for manual settlement, the ambiguous payment. The other two
    // items carry no settlement, so they ask nothing of the user.
    EXPECT_EQ(r.Texto(), QString::fromUtf8("3 título(s) no retorno, nenhum baixado.\r\n\r\n1 título(s) ficaram para baixar à mão: o "
                                           "motivo está na coluna Hist. Proc. da aba Itens do Arquivo."));
    // Each item reads as located, title id or '-', refused. The ambiguous one is "S-N": a number
    // was found but no title was chosen. The inner select fixes the order in which list() joins
    // the items.
    EXPECT_EQ(Texto(QStringLiteral("select list(TITULO_LOCALIZADO || coalesce(ID_CRECEBER, '-') || TITULO_RECUSADO, ',') from "
                                   "(select * from CBR_RETORNO_TITULOS order by ID_CBR_RETORNO_TITULOS)")),
              QStringLiteral("S-N,S10N,N-S"));
    EXPECT_EQ(Historico(1), QString::fromUtf8("Mais de um título com este número: baixe à mão."));
    EXPECT_EQ(Historico(2), QString::fromUtf8("Ocorrência sem liquidação: título não baixado."));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("0"));
}

TEST_F(Retorno, AbatimentoDeDevolucaoNuncaBaixaSozinho) {
    // Replaces the hook that tells how much of a title was returned goods. Title 10 gets 30.00, so
    // the file's title value of 70.00 is 100.00 less the return.
    AbatimentoDeDevolucaoVenda() = [](TDados&, int titulo) { return titulo == 10 ? D("30.00") : Decimal(); };
    EscreverNaPasta(Recebe(), QStringLiteral("R.RET"), {Pago("123", "30.00", "70.00")});
    Ler();
    // The hook is shared by the whole process, so it is emptied before the checks and later tests
    // do not see the 30.00.
    AbatimentoDeDevolucaoVenda() = {};
    EXPECT_EQ(Titulo(10), QStringLiteral("P|40.00|60.00"));
    EXPECT_EQ(Historico(), QString::fromUtf8("Parcela abatida por devolução (R$ 30,00): pago R$ 30,00. Confira quanto o cliente devia e "
                                             "baixe à mão."));
    // Although nothing is posted, the item still records which title it belongs to, so the user
    // can find it.
    EXPECT_EQ(Texto(QStringLiteral("select ID_CRECEBER from CBR_RETORNO_TITULOS")), QStringLiteral("10"));
}

// The first reading leaves 30.00 open and the repeated payment is also 30.00. The balance alone
// would therefore let it through and give "T|100.00|0.00"; it is the record of the earlier posting
// that has to stop it.
TEST_F(Retorno, ArquivoLidoDeNovoPerguntaENaoLancaDuasVezes) {
    EscreverNaPasta(Recebe(), QStringLiteral("RET0001.RET"), {Pago("123", "30.00")});
    Ler();
    // The bank's file comes again (copied back into the folder).
    QFile::copy(QDir(Recebe()).filePath(QStringLiteral("BKP/RET0001.RET")), QDir(Recebe()).filePath(QStringLiteral("RET0001.RET")));
    // Answering no leaves the file where it is and does not count it as read.
    const TResumoRetorno nao = Ler(false);
    EXPECT_EQ(nao.Arquivos, 0);
    EXPECT_TRUE(QFile::exists(QDir(Recebe()).filePath(QStringLiteral("RET0001.RET"))));
    // BKP already holds RET0001.RET, so the second copy gets the milliseconds of the clock as a
    // suffix. Freezing the clock at 417 ms makes the name checked below predictable.
    Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0, 0, 417)));
    // Answering yes reads and stores the file again, but with zero titles settled.
    const TResumoRetorno sim = Ler(true);
    EXPECT_EQ(sim.Arquivos, 1);
    EXPECT_EQ(sim.Baixados, 0);
    EXPECT_EQ(Titulo(10), QStringLiteral("P|70.00|30.00"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("1"));
    EXPECT_EQ(Historico(), QString::fromUtf8("Pagamento já baixado por um retorno lido antes: não lançado de novo."));
    EXPECT_TRUE(QFile::exists(QDir(Recebe()).filePath(QStringLiteral("BKP/RET0001.RET.417"))));
}

// The folder stays empty throughout, so each configuration message also shows that this check
// comes before the search for files.
TEST_F(Retorno, RecusasAntesDeLer) {
    EXPECT_EQ(Mensagem([&] { Ler(); }), QString::fromUtf8("Não foi encontrado nenhum arquivo para processamento!"));
    Sql(QStringLiteral("update EMPRESA set ID_CAIXA_GERAL = 0"));
    EXPECT_EQ(Mensagem([&] { Ler(); }), QStringLiteral("Configure a conta caixa no cadastro de empresa!"));
    // The cash account is still 0 here, yet the plan's message appears: the plan is checked before
    // the account.
    Sql(QStringLiteral("update EMPRESA set ID_PLANO_BOLETO = 777"));
    EXPECT_EQ(Mensagem([&] { Ler(); }), QString::fromUtf8("Plano de Contas de Recebimento de Boletos não configurado!"));
    // Both settings are made valid again so that the missing folder is what gets reported.
    Sql(QStringLiteral("update EMPRESA set ID_PLANO_BOLETO = 9, ID_CAIXA_GERAL = 3"));
    Sql(QStringLiteral("update CBR_CONFIG set DIRRECEBE = '/nao/existe'"));
    EXPECT_EQ(Mensagem([&] { Ler(); }),
              QString::fromUtf8("Aviso!!! Diretório \"/nao/existe\" configurado para retorno não existe, processo interronpido."));
}

// A 400-column return of a bank whose 400 layout is not read here is refused
// whole, naming the file and the bank: nothing stored, nothing settled, the
// file left in the folder. The banks whose layout is known settle as usual.
TEST_F(Retorno, Cnab400DeBancoSemOLayoutRecusado) {
    // The accepted bank has to stay last: the refused cases expect CBR_RETORNO to be empty, and
    // reading the file of bank 237 stores a row there. For 104 the message carries the code alone,
    // without a bank name.
    struct {
        int banco;
        const char* recusa;  // empty: read and settled
    } casos[] = {
        {77, "077 - BANCO INTER"},
        {336, "336 - BANCO C6 SA"},
        {104, "104"},
        {237, ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        Sql(QStringLiteral("update CRECEBER set VRECEBIDO = 40, VL_RESTANTE = 60, SITUACAO = 'P' where CODIGO = 10"));
        const QString nome = QStringLiteral("CB%1.RET").arg(++n);
        EscreverNaPasta(Recebe(), nome, {Pago("123", "60.00")}, n, boleto::TLayoutCnab::Cnab400, c.banco);
        const QString msg = Mensagem([&] { Ler(); });
        if (*c.recusa) {
            EXPECT_EQ(msg, QString::fromUtf8("O arquivo de retorno %1 é CNAB 400 do banco %2, cujo layout de 400 posições não é lido "
                                             "por este sistema: nenhum título foi baixado e o arquivo ficou na pasta.\r\nPeça ao "
                                             "banco o retorno no layout CNAB 240.")
                               .arg(nome, QLatin1String(c.recusa)));
            EXPECT_EQ(Titulo(10), QStringLiteral("P|40.00|60.00")) << c.banco;
            EXPECT_EQ(Texto(QStringLiteral("select count(*) from CBR_RETORNO")), QStringLiteral("0")) << c.banco;
            // The one receipt is number 500 from SetUp.
            EXPECT_EQ(Texto(QStringLiteral("select count(*) from CRRECEBIMENTO")), QStringLiteral("1")) << c.banco;
            EXPECT_TRUE(QFile::exists(QDir(Recebe()).filePath(nome))) << c.banco;
            // A refused file stays in the folder, so it is removed here; otherwise the next case
            // would meet it again and report the wrong name.
            QFile::remove(QDir(Recebe()).filePath(nome));
        } else {
            EXPECT_EQ(msg, QString()) << c.banco;
            EXPECT_EQ(Titulo(10), QStringLiteral("T|100.00|0.00"));
        }
    }
}

// A file stands or falls as a whole. The first payment is good and the second fails at its cash
// row, and after that the first must be undone as well.
TEST_F(Retorno, FalhaNoMeioDoArquivoNaoDeixaNadaEOArquivoFica) {
    Sql(SqlTituloBoleto(11, 124, "50.00"));
    Sql(QStringLiteral("create exception EX_TESTE 'caixa recusado'"));
    // The trigger refuses cash entries of exactly 50, so the 60.00 of title 10 passes and the
    // 50.00 of title 11 raises the exception halfway through the file.
    Sql(QStringLiteral("create trigger TRG_TESTE for CAIXA before insert as begin if (new.ENTRADA = 50) then exception EX_TESTE; end"));
    EscreverNaPasta(Recebe(), QStringLiteral("RET0001.RET"), {Pago("123", "60.00"), Pago("124", "50.00", "50.00")});
    EXPECT_TRUE(Mensagem([&] { Ler(); }).startsWith(QStringLiteral("Erro ao processar os arquivos de retorno:\r\n")));
    EXPECT_EQ(Titulo(10), QStringLiteral("P|40.00|60.00"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CBR_RETORNO")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CRRECEBIMENTO")), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(QDir(Recebe()).filePath(QStringLiteral("RET0001.RET"))));
    Sql(QStringLiteral("drop trigger TRG_TESTE"));
    // The same file is read with the default answer no and still settles both titles: the failed
    // attempt left no record that would make it look like a file read before.
    EXPECT_EQ(Ler().Baixados, 2);
    EXPECT_EQ(Titulo(11), QStringLiteral("T|50.00|0.00"));
}

// Archiving sets SITUACAO to 2, and a second call on the same return is refused with a message.
TEST_F(Retorno, ArquivarMoveEMarca) {
    TOcorrenciaDoBanco confirmado = Pago("123", "0");
    confirmado.Codigo = QStringLiteral("02");
    EscreverNaPasta(Recebe(), QStringLiteral("RET0009.RET"), {confirmado});
    Ler();
    const int id = Texto(QStringLiteral("select ID_CBR_RETORNO from CBR_RETORNO")).toInt();
    ArquivarRetorno(*dados, id);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from CBR_RETORNO")), QStringLiteral("2"));
    EXPECT_EQ(Mensagem([&] { ArquivarRetorno(*dados, id); }),
              QString::fromUtf8("Erro no arquivamento do arquivo: \r\n\r\nEste arquivo de retorno já foi processado ou arquivado."));
}

// ---------------------------------------------------------------- two computers

FILHO_DE_TESTE(OutroComputadorLeORetorno) {
    // Body of the second process, which has its own connection to the same database. An exception
    // is printed as the result, because the parent waits for an output line whether the reading
    // worked or not.
    TDados d;
    ConectarOutroComputador(d);
    try {
        const TResumoRetorno r = LerArquivosDeRetorno(d, [] { return false; });
        ImprimirResultado(QStringLiteral("BAIXOU %1").arg(r.Baixados));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

// The two readers compete for two files. Who gets which file depends on timing, so the test checks
// the totals in the database and not the share of each reader.
TEST(DoisComputadoresLeemUmaPastaDeRetorno, CadaPagamentoUmaVez) {
    QTemporaryDir pasta;
    const QString envia = pasta.filePath(QStringLiteral("remessa")), recebe = pasta.filePath(QStringLiteral("retorno"));
    QDir().mkpath(envia);
    QDir().mkpath(recebe);
    // Two processes have to work on one database, so it is opened through a server that both reach
    // with the same parameters.
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const QString& sql : SqlDaLojaDoBoleto(envia, recebe)) ExecutarNoServidor(p, sql);
    QList<TOcorrenciaDoBanco> pagos;
    // Titles 100 to 119 with slip numbers 300 to 319, 10.00 each. The first ten go into one file
    // and the rest into the other.
    for (int i = 0; i < 20; ++i) {
        ExecutarNoServidor(p, SqlTituloBoleto(100 + i, 300 + i, "10.00"));
        pagos << Pago(QByteArray::number(300 + i).constData(), "10.00", "10.00");
    }
    EscreverNaPasta(recebe, QStringLiteral("RET0001.RET"), pagos.mid(0, 10), 1);
    EscreverNaPasta(recebe, QStringLiteral("RET0002.RET"), pagos.mid(10), 2);
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("OutroComputadorLeORetorno"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}});
    // The child must be running before this process begins to read, so that the two can overlap.
    ASSERT_TRUE(outro.waitForStarted(30000));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QString meu;
    try {
        meu = QStringLiteral("BAIXOU %1").arg(LerArquivosDeRetorno(d, [] { return false; }).Baixados);
    } catch (const std::exception& e) {
        meu = MensagemDaExcecao(e);
    }
    const QString dele = SaidaDoOutroComputador(outro);
    // Losing the race for both files is a valid outcome, so the empty-folder message is accepted
    // as well as a count.
    EXPECT_TRUE(meu.startsWith(QStringLiteral("BAIXOU")) || meu.contains(QStringLiteral("nenhum arquivo"))) << meu.toStdString();
    EXPECT_TRUE(dele.contains(QStringLiteral("RESULTADO"))) << dele.toStdString();
    // Twenty receipts and 20 x 10.00 = 200.00 in cash: a payment posted twice would raise these
    // figures, and a lost one would lower them.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CRRECEBIMENTO")), QStringLiteral("20"));
    EXPECT_EQ(Valor(p, QStringLiteral("select sum(ENTRADA) from CAIXA")), QStringLiteral("200.00"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CBR_RETORNO")), QStringLiteral("2"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CRECEBER where SITUACAO = 'T'")), QStringLiteral("20"));
}
}  // namespace

namespace {
// ---------------------------------------------------------------- killed mid-way

FILHO_DE_TESTE(ComputadorMortoLendoORetorno) {
    // Body of the process that gets killed. It answers yes to files read before, and it prints
    // "LEU" if the reading ends before the kill arrives.
    TDados d;
    ConectarOutroComputador(d);
    ImprimirResultado(QStringLiteral("LENDO"));
    LerArquivosDeRetorno(d, [] { return true; });
    ImprimirResultado(QStringLiteral("LEU"));
    return 0;
}

// Whatever moment the kill hits, a second reading has to complete the work: 300 titles in three
// files, each title received once.
TEST(RetornoInterrompido, MortoNoMeioNadaSePerdeNemDobra) {
    QTemporaryDir pasta;
    const QString envia = pasta.filePath(QStringLiteral("remessa")), recebe = pasta.filePath(QStringLiteral("retorno"));
    QDir().mkpath(envia);
    QDir().mkpath(recebe);
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const QString& sql : SqlDaLojaDoBoleto(envia, recebe)) ExecutarNoServidor(p, sql);
    // One block inserts titles 1000 to 1299 with slip numbers 5000 to 5299, 5.00 each, in a single
    // call to the server.
    ExecutarNoServidor(p, QStringLiteral("execute block as declare i integer = 0; begin while (i < 300) do begin "
                                         "insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DTVENCIMENTO, VALOR, VRECEBIDO, VL_RESTANTE, "
                                         "SITUACAO, FKEMPRESA, TIPO, NBOLETO) values (1000 + :i, '2026-04-10', 50, '2026-05-10', 5, "
                                         "0, 5, 'A', 1, 'B', 5000 + :i); i = i + 1; end end"));
    // File k pays slips 5000 + 100k onwards: RET2.RET covers 5200 to 5299 and carries return
    // number 3.
    for (int arquivo = 0; arquivo < 3; ++arquivo) {
        QList<TOcorrenciaDoBanco> pagos;
        for (int i = 0; i < 100; ++i)
            pagos << Pago(QByteArray::number(5000 + arquivo * 100 + i).constData(), "5.00", "5.00");
        EscreverNaPasta(recebe, QStringLiteral("RET%1.RET").arg(arquivo), pagos, arquivo + 1);
    }
    QProcess morto;
    IniciarFilho(morto, QStringLiteral("ComputadorMortoLendoORetorno"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}});
    ASSERT_TRUE(morto.waitForStarted(30000));
    // Killed as soon as its first file is done: the second is on its way.
    const QString primeiro = QDir(recebe).filePath(QStringLiteral("BKP/RET0.RET"));
    // Looks every 10 ms for at most 3000 rounds, about 30 seconds, so a child that gets nowhere
    // does not hang the test.
    for (int i = 0; i < 3000 && !QFile::exists(primeiro); ++i) QThread::msleep(10);
    morto.kill();
    // The dead process has to be gone before the second reading, or the two would still be working
    // side by side.
    morto.waitForFinished(10000);
    // Read again: what the dead one committed is not posted twice, the rest is posted now.
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    try {
        // Answers yes because a file may have been committed but not yet moved when the process
        // died. It then has to be read again to leave the folder, with its payments recognised as
        // already posted.
        LerArquivosDeRetorno(d, [] { return true; });
    } catch (const std::exception& e) {
        // If the child finished all three files before the kill, the folder is empty and this
        // message is the expected answer.
        EXPECT_TRUE(MensagemDaExcecao(e).contains(QStringLiteral("nenhum arquivo"))) << MensagemDaExcecao(e).toStdString();
    }
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CRRECEBIMENTO")), QStringLiteral("300"));
    // VRECEBIDO = 5 catches a double posting on a single title, which would show 10.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CRECEBER where SITUACAO = 'T' and VRECEBIDO = 5")), QStringLiteral("300"));
    EXPECT_EQ(Valor(p, QStringLiteral("select sum(ENTRADA) from CAIXA")), QStringLiteral("1500.00"));
    // The listing does not go into subfolders, so the files in BKP are not counted.
    EXPECT_EQ(QDir(recebe).entryList({QStringLiteral("*.RET")}, QDir::Files).size(), 0);
}
}  // namespace
