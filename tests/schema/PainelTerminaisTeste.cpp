// The terminals panel's pages over a migrated database with the tracking rows
// a shop's computers leave, and the resolution of a pending item by two
// managers at once on a real server.
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "schema/terminais/PainelTerminais.h"
#include "support/LojaNoServidor.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Each test gets its own migrated database and one open connection, so rows written by one test
// are never seen by another.
class Painel : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        con = banco.Conectar();
    }
    void TearDown() override {
        // The connection is dropped before the base class cleans up, so nothing still holds the
        // database when that cleanup runs.
        con.reset();
        TesteComPasta::TearDown();
    }
    // Runs one statement and commits if it left a transaction active, so each seeded row is
    // already permanent when the panel reads and no half-open transaction carries over to the next
    // call.
    void Sql(const QString& sql) {
        TConsulta(*con, sql).Executar();
        if (con->Transacao().Ativa()) con->Transacao().Commit();
    }
    // A program's presence row: contact `segundos` ago, with the optional columns as SQL.
    void Terminal(const QString& computador, int sessao, int segundos, const QString& extra = {}, const QString& valores = {}) {
        // The first arg call takes two texts and fills %1 and %2 in a single pass; the later ones
        // fill %3, %4 and %5 in turn, so their order matters. `extra` and `valores` must list the
        // same number of columns, and text values bring their own quotes, as in 'AUSENTE'. The
        // seconds are negated: 5 becomes dateadd(-5 second ...). The latency is fixed at 12, which
        // is where "agora (12 ms)" comes from.
        Sql(QStringLiteral("insert into SYNC_TERMINAL (COMPUTADOR, PROGRAMA, SESSAO, VERSAO, USUARIO, ULTIMO_CONTATO, LATENCIA_MS%1) "
                           "values ('%2', 'Quintavera.exe', %3, '1.0.0', 'MARIA', dateadd(%4 second to cast(current_timestamp as timestamp)), 12%5)")
                .arg(extra.isEmpty() ? QString() : ", " + extra, computador)
                .arg(sessao)
                .arg(-segundos)
                .arg(valores.isEmpty() ? QString() : ", " + valores));
    }
    // Finds the first row of a computer under either key, since the computers page is read by
    // "#COMPUTADOR" and the other pages may use "COMPUTADOR". The result refers into the page, so
    // the page must outlive it.
    const TLinhaPainel& Linha(const TPaginaPainel& p, const QString& computador) {
        for (const TLinhaPainel& l : p.Linhas)
            if (l.value("#COMPUTADOR").Texto == computador || l.value("COMPUTADOR").Texto == computador) return l;
        // A missing row records a failure without stopping the test. The static empty row gives
        // the caller a valid reference to go on with, so the expectations that follow fail instead
        // of reading a dangling one.
        static const TLinhaPainel vazia;
        ADD_FAILURE() << "sem linha de " << computador.toStdString();
        return vazia;
    }
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con;
};
}

TEST(PainelTextos, DuracoesRelogioTamanhos) {
    const struct {
        // The sign is dropped, so -40 reads like 40. 3725 s is 1 h and 125 s, shown as "1 h 02
        // min" with the minutes padded. From a day on the two forms part: 200000 s is 55 h 33 min
        // in the short one, but only the whole days, 2, in the long one.
        qint64 s;
        const char *curta, *longa;
    } duracoes[] = {{40, "40 s", "40 s"}, {-40, "40 s", "40 s"}, {125, "2 min", "2 min"}, {3725, "1 h 02 min", "1 h 02 min"},
                    {90000, "25 h 00 min", "1 dia"}, {200000, "55 h 33 min", "2 dias"}};
    for (const auto& d : duracoes) {
        EXPECT_EQ(DuracaoCurta(d.s), QString::fromUtf8(d.curta)) << d.s;
        EXPECT_EQ(DuracaoLonga(d.s), QString::fromUtf8(d.longa)) << d.s;
    }
    // Here the sign picks the word: positive is ahead, negative is behind. A difference of 40 s
    // still counts as right, and -7300 s (2 h 1 min 40 s) keeps only the hours.
    EXPECT_EQ(TextoDoRelogio(40), "certo");
    EXPECT_EQ(TextoDoRelogio(120), "adiantado 2 min");
    EXPECT_EQ(TextoDoRelogio(-7300), "atrasado 2 h");
    EXPECT_EQ(TextoDeTamanhoCopia(512 * 1024), "512 KB");
    // 3 * 1048576 / 2 is 1572864 bytes, exactly one and a half MB, which pins the decimal comma.
    EXPECT_EQ(TextoDeTamanhoCopia(3 * 1048576 / 2), "1,5 MB");
    EXPECT_EQ(ComMilhar(1234567), "1.234.567");
}

TEST_F(Painel, ComputadoresComSituacaoRelogioCertificadoECartoes) {
    // The four computers cover the cases between them: contact 5 s and 10 s ago is connected, 91 s
    // ago is lost, and a filled ENCERRADO_EM means closed however recent the contact. The clock
    // goes from plain at 40 s to amber at 120 and red at 300; the certificate from red at 3 days
    // to amber at 10 and a bare date at 20.
    Terminal("CAIXA-1", 1, 5, "RELOGIO_DIF_S, CERT_VENCIMENTO", "120, dateadd(3 day to current_date)");
    Terminal("CAIXA-2", 1, 91, "RELOGIO_DIF_S, CERT_VENCIMENTO", "300, dateadd(10 day to current_date)");
    Terminal("CAIXA-3", 1, 30, "RELOGIO_DIF_S, CERT_VENCIMENTO, ENCERRADO_EM",
             "40, dateadd(20 day to current_date), cast(current_timestamp as timestamp)");
    Terminal("ESTOQUE", 1, 10, "CERT_ORIGEM", "'AUSENTE'");
    // 65000 ms is 65 s, which the drops column shows as "1 · 1 min".
    Sql("insert into SYNC_QUEDA (CODIGO, COMPUTADOR, PROGRAMA, SESSAO, INICIO, DURACAO_MS) values "
        "(1, 'CAIXA-2', 'Quintavera.exe', 1, cast(current_timestamp as timestamp), 65000)");
    TPainelTerminais painel(*con);
    const TPaginaComputadores p = painel.LerComputadores();
    // This one must stop the test, because the next line indexes the first row.
    ASSERT_EQ(p.Linhas.size(), 4);
    EXPECT_EQ(p.Linhas[0].value("#COMPUTADOR").Texto, "CAIXA-2") << "sem contato vem primeiro";
    // CAIXA-1 and ESTOQUE. The closed CAIXA-3 counts neither as connected nor as without contact,
    // though it is still one of the four in the summary.
    EXPECT_EQ(p.Conectados, 2);
    EXPECT_EQ(p.SemContato, 1);
    EXPECT_EQ(p.QuedasHoje, 1);
    EXPECT_EQ(p.Resumo, "4 programas em 4 computadores nos últimos 7 dias");

    const TLinhaPainel& um = Linha(p, "CAIXA-1");
    EXPECT_EQ(um.value("SITUACAO").Texto, "CONECTADO");
    EXPECT_EQ(um.value("PROGRAMA").Texto, "Quintavera");
    EXPECT_EQ(um.value("ULTIMO_CONTATO").Texto, "agora (12 ms)");
    EXPECT_EQ(um.value("RELOGIO_DIF_S").Texto, "ADIANTADO 2 MIN");
    EXPECT_TRUE(um.value("RELOGIO_DIF_S").Etiqueta);
    EXPECT_EQ(um.value("RELOGIO_DIF_S").Cor, CorAmbarPainel);
    EXPECT_EQ(um.value("CERT_VENCIMENTO").Texto, "VENCE EM 3 DIAS");
    EXPECT_EQ(um.value("CERT_VENCIMENTO").Cor, CorVermelhoPainel);

    const TLinhaPainel& dois = Linha(p, "CAIXA-2");
    EXPECT_EQ(dois.value("SITUACAO").Texto, "SEM CONTATO");
    EXPECT_EQ(dois.value("SITUACAO").Cor, CorVermelhoPainel);
    EXPECT_TRUE(dois.value("ULTIMO_CONTATO").Texto.startsWith("desde "));
    EXPECT_EQ(dois.value("RELOGIO_DIF_S").Cor, CorVermelhoPainel);
    EXPECT_EQ(dois.value("CERT_VENCIMENTO").Texto, "VENCE EM 10 DIAS");
    EXPECT_EQ(dois.value("CERT_VENCIMENTO").Cor, CorAmbarPainel);
    EXPECT_EQ(dois.value("QUEDAS_HOJE").Texto, "1 · 1 min");

    const TLinhaPainel& tres = Linha(p, "CAIXA-3");
    EXPECT_EQ(tres.value("SITUACAO").Texto, "FECHADO");
    EXPECT_TRUE(tres.value("ULTIMO_CONTATO").Texto.startsWith("fechou "));
    EXPECT_EQ(tres.value("RELOGIO_DIF_S").Texto, "certo");
    EXPECT_FALSE(tres.value("CERT_VENCIMENTO").Etiqueta) << "a 20 dias so a data";
    EXPECT_EQ(Linha(p, "ESTOQUE").value("CERT_VENCIMENTO").Texto, "SEM CERTIFICADO");
}

TEST_F(Painel, SeriesCopiasEPendenciasSaoClassificadas) {
    Sql("insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, SERIE, EMPRESA) values ('CAIXA-1', 'S', '001', 1)");
    Sql("insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, SERIE, EMPRESA) values ('CAIXA-2', 'S', '1', 1)");
    // The presence row names the same company and series as the registered tills, and must not add
    // a second line to the page.
    Terminal("CAIXA-2", 1, 5, "NFCE_EMPRESA, NFCE_SERIE", "1, '1'");
    TPainelTerminais painel(*con);
    const TPaginaPainel series = painel.LerSeries();
    ASSERT_EQ(series.Linhas.size(), 1) << "001 e 1 sao a mesma serie";
    EXPECT_EQ(series.Linhas[0].value("SITUACAO_SERIE").Texto, "DIVIDIDA");
    EXPECT_EQ(series.Linhas[0].value("ORIENTACAO").Texto, "Dê a cada caixa uma série só dele (Central > Computador)");
    EXPECT_TRUE(series.Resumo.startsWith("1 série da NFC-e · 1 dividida(s)"));
    EXPECT_EQ(painel.SeriesDivididas(), 1);

    Sql("insert into SYNC_COPIA (NO_ID, COMPUTADOR, PAPEL, ESTADO, VISTO_EM, ATRASO_S, BYTES, LINHAS) values "
        "('N1', 'CAIXA-1', 'C', 'OK', cast(current_timestamp as timestamp), 0, 2097152, 12345)");
    // Seen just now and with no delay, yet the page must show it as a problem: the ESTADO text
    // decides here, not the age of the contact.
    Sql("insert into SYNC_COPIA (NO_ID, COMPUTADOR, PAPEL, ESTADO, VISTO_EM, ATRASO_S, BYTES) values "
        "('N2', 'CAIXA-2', 'Q', 'MODO LOCAL', cast(current_timestamp as timestamp), 0, 1024)");
    const TPaginaPainel copias = painel.LerCopias();
    ASSERT_EQ(copias.Linhas.size(), 2);
    EXPECT_EQ(Linha(copias, "CAIXA-1").value("SITUACAO_COPIA").Texto, "EM DIA");
    EXPECT_EQ(Linha(copias, "CAIXA-1").value("LINHAS").Texto, "12.345");
    EXPECT_EQ(Linha(copias, "CAIXA-2").value("SITUACAO_COPIA").Texto, "SEM SERVIDOR");
    EXPECT_EQ(Linha(copias, "CAIXA-2").value("PAPEL").Texto, "Quintavera remoto");
    // 2097152 + 1024 bytes is just over 2 MB, so the small copy does not move the rounded total.
    EXPECT_EQ(copias.Resumo, "2 cópias · 1 em dia · 1 com problema · 2,0 MB no total");

    Sql("insert into SYNC_PENDENCIA (CODIGO, COMPUTADOR, TIPO, REFERENCIA, DETALHE, CRIADA_EM, SITUACAO) values "
        "(1, 'CAIXA-1', 'E', 'VENDA 10', 'chave duplicada', cast(current_timestamp as timestamp), 'A')");
    Sql("insert into SYNC_PENDENCIA (CODIGO, COMPUTADOR, TIPO, REFERENCIA, DETALHE, CRIADA_EM, SITUACAO) values "
        "(2, 'CAIXA-2', 'L', 'credito 5', 'usou credito', cast(current_timestamp as timestamp), 'A')");
    // The pending page also lists local closings that stopped with an error, so the three rows
    // expected below come from two tables. The two pending items share SITUACAO 'A' and differ in
    // TIPO, which is what separates a wait for the manager from a warning.
    Sql("insert into SYNC_FECHAMENTO_LOCAL (CODIGO, LOTE, COMPUTADOR, FECHADO_EM, SITUACAO, ERRO) values "
        "(1, 77, 'CAIXA-3', cast(current_timestamp as timestamp), 'E', 'sem conta')");
    const TPaginaPainel pend = painel.LerPendencias();
    ASSERT_EQ(pend.Linhas.size(), 3);
    EXPECT_EQ(Linha(pend, "CAIXA-1").value("SITUACAO_PEND").Texto, "ESPERANDO O GERENTE");
    EXPECT_EQ(Linha(pend, "CAIXA-2").value("SITUACAO_PEND").Texto, "AVISO");
    EXPECT_EQ(Linha(pend, "CAIXA-2").value("O_QUE").Texto, "Crédito do cliente");
    EXPECT_EQ(Linha(pend, "CAIXA-3").value("SITUACAO_PEND").Texto, "PAROU NO MEIO");
    EXPECT_EQ(Linha(pend, "CAIXA-3").value("DETALHE").Texto, "Confira o Livro Caixa desse lote: sem conta");
    EXPECT_TRUE(pend.ResumoVermelho);

    // F9 only marks a warning; a write that did not go up is not one.
    QString aviso;
    EXPECT_FALSE(painel.Ciente(1, 7, aviso));
    EXPECT_TRUE(painel.Ciente(2, 7, aviso));
    // Joining the two columns checks the resolution and the user at once; if either were null the
    // whole text would be null and the comparison would fail.
    TConsulta q(*con, "select RESOLUCAO || RESOLVIDA_POR from SYNC_PENDENCIA where CODIGO = 2");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "C7");
    EXPECT_FALSE(painel.Ciente(2, 8, aviso)) << "ja marcado";
    EXPECT_EQ(aviso, "Esse aviso já foi marcado em outro computador.");
}

// Two managers resolve the same item at once, each on his own connection to
// the server: only the first one counts, the second is told.
TEST(PainelNoServidor, DoisGerentesResolvemAMesmaPendenciaSoOPrimeiroConta) {
    // Declared before the connections, so it is destroyed after them.
    TServidorFirebird servidor;
    servidor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    TConexao a, b;
    a.Params = p;
    b.Params = p;
    a.Conectar();
    b.Conectar();
    TConsulta(a, "insert into SYNC_PENDENCIA (CODIGO, COMPUTADOR, TIPO, REFERENCIA, DETALHE, CRIADA_EM, SITUACAO) values "
                 "(9, 'CAIXA-1', 'E', 'VENDA 1', 'x', cast(current_timestamp as timestamp), 'A')")
        .Executar();
    // Without this commit the second connection could not see the item at all, and its refusal
    // below would prove nothing.
    a.Transacao().Commit();
    TPainelTerminais gerenteA(a), gerenteB(b);
    // The calls run one after the other on this thread, so A is the first by construction and the
    // winner can be asserted by name.
    EXPECT_TRUE(gerenteA.Resolver(9, 'F', 1, "CAIXA-1"));
    EXPECT_FALSE(gerenteB.Resolver(9, 'D', 2, "CAIXA-1")) << "o segundo sabe que outro resolveu";
    // Read through the losing connection: it finds F and user 1, so A's resolution was committed
    // and B's D and 2 did not overwrite it.
    TConsulta q(b, "select RESOLUCAO, RESOLVIDA_POR from SYNC_PENDENCIA where CODIGO = 9");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "F");
    EXPECT_EQ(q.Campo(1).ComoInteiro(), 1);
}
