// The IBPT file read into records, the records staged and the whole table
// replaced in one transaction, over a real database.
#include "BancoFiscalDeTeste.h"
#include "fiscal/rules/TabelaIBPT.h"
#include "platform/base/Excecao.h"
#include "sim/produtos/ServicoWebSimulado.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace BancoFiscalDeTeste;

namespace {
QByteArray Linha(const QString& codigo, const QString& ex, const QString& tipo = QStringLiteral("0"),
                 const QString& descricao = QStringLiteral("PRODUTO")) {
    return QStringLiteral("%1;%2;%3;\"%4\";13.45;15.45;18.00;0.00;01/12/2026;31/01/2027;A1B2C3;26.2.A;IBPTax\r\n")
        .arg(codigo, ex, tipo, descricao)
        .toUtf8();
}
const QByteArray kCabecalho =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;versao;fonte\r\n";

QString Tabela() {
    TConsulta q(*g_con, QStringLiteral("SELECT LIST(CODIGO || ':' || EX || ':' || TIPO, ' ') FROM (SELECT * FROM IBPT ORDER BY CODIGO)"));
    q.Abrir();
    return q.Campo(0).ComoTexto();
}
}  // namespace

class TabelaIBPT : public TesteComPasta {
protected:
    static void SetUpTestSuite() { Abrir(); }
    static void TearDownTestSuite() { Fechar(); }
    void SetUp() override {
        TesteComPasta::SetUp();
        Sql(QStringLiteral("DELETE FROM IBPT"));
        Sql(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('22021000', '0', '0', 'TABELA ANTIGA')"));
    }
    QString Arquivo(const QByteArray& conteudo) {
        const QString caminho = NaPasta(QStringLiteral("TabelaIBPTaxSP.csv"));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
};

// Which records are kept, the lines refused and the file's own data.
TEST_F(TabelaIBPT, LeituraGuardaSoOsCodigosDaTabela) {
    const QByteArray conteudo = kCabecalho + Linha("01012100", "") + Linha("01012100", "01") + Linha("010121", "") +
                                Linha("123456789", "", "1", "SERVICO; COM PONTO E VIRGULA") + Linha("0107", "", "2") +
                                Linha("02011000", "0") + "02012010;;;\"SEM TIPO\";1;1;1;1;01/12/2026;31/01/2027;K;V;F\r\n" +
                                "03011100;0;0;CURTA\r\n" + "\r\n" + Linha("04011010", "");
    TImportacaoIBPT imp;
    ASSERT_EQ(imp.Ler(Arquivo(conteudo)), TImportacaoIBPT::TLeitura::Completa);
    QStringList codigos;
    for (const TRegistroIBPT& r : imp.Preparados()) codigos << r.Codigo;
    EXPECT_EQ(codigos, QStringList({"01012100", "123456789", "0107", "02011000"}));
    EXPECT_EQ(imp.Preparados()[1].Descricao, "SERVICO; COM PONTO E VIRGULA");
    ASSERT_EQ(imp.Arquivo().Recusadas.size(), 2);
    EXPECT_TRUE(imp.Arquivo().Recusadas[0].Linha.startsWith("02012010;;;"));
    EXPECT_TRUE(imp.Arquivo().Recusadas[1].Erro.contains("4 campos"));
    EXPECT_EQ(imp.Arquivo().Versao, "26.2.A");
    EXPECT_EQ(imp.Arquivo().Fim, QDate(2027, 1, 31));
    EXPECT_TRUE(imp.PodeConfirmar());

    EXPECT_EQ(imp.Gravar(*g_con), 4);
    EXPECT_EQ(Tabela(), "01012100:0:0 0107:0:2 02011000:0:0 123456789:0:1");
    TConsulta q(*g_con, QStringLiteral("SELECT NACIONALFEDERAL, VIGENCIAFIM, CHAVE, VERSAO, FONTE FROM IBPT WHERE CODIGO = '0107'"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto() + "|" + q.Campo(1).ComoTexto() + "|" + q.Campo(2).ComoTexto() + "|" + q.Campo(3).ComoTexto() +
                  "|" + q.Campo(4).ComoTexto(),
              "13.45|31/01/2027|A1B2C3|26.2.A|IBPTax");
}

// A record the table could not keep as it is goes to the error lines, so the
// rest of the file is written; a long description is cut to its column.
TEST_F(TabelaIBPT, RegistroQueNaoCabeVaiParaOsErros) {
    auto linha = [](const QString& campos) {
        return QStringLiteral("%1;01/12/2026;31/01/2027;%2\r\n").arg(campos, QStringLiteral("A1B2C3;26.2.A;IBPTax")).toUtf8();
    };
    const struct {
        QByteArray linha;
        const char* motivo;
    } recusadas[] = {
        {linha("01012900;;0;\"TAXA\";abc;15.45;18.00;0.00"), "federal nacional (5º campo)"},
        {linha("01019000;;0;\"TAXA\";13.45;15.45;180;0.00"), "estadual (7º campo) não é um percentual de 0 a 100"},
        {linha("01019010;;0;\"TAXA\";13.45;15.45;18.00;-1"), "municipal (8º campo)"},
        {linha("0108;;X;\"TIPO\";1;1;1;1"), "tipo da tabela (3º campo) não é um número inteiro"},
        {"01019020;;0;\"CHAVE\";1;1;1;1;01/12/2026;31/01/2027;CHAVE-LONGA-DEMAIS;26.2.A;IBPTax\r\n", "chave (11º) passa de 12"},
        {"01019030;;0;\"FONTE\";1;1;1;1;01/12/2026;31/01/2027;A1;26.2.A;" + QByteArray(31, 'F') + "\r\n", "fonte (13º) passa de 30"},
    };
    QByteArray conteudo = kCabecalho + Linha("01012100", "", "0", QString(300, QLatin1Char('D')));
    for (const auto& r : recusadas) conteudo += r.linha;
    TImportacaoIBPT imp;
    ASSERT_EQ(imp.Ler(Arquivo(conteudo)), TImportacaoIBPT::TLeitura::Completa);
    ASSERT_EQ(imp.Arquivo().Recusadas.size(), int(std::size(recusadas)));
    for (int i = 0; i < int(std::size(recusadas)); ++i)
        EXPECT_TRUE(imp.Arquivo().Recusadas[i].Erro.contains(QString::fromUtf8(recusadas[i].motivo)))
            << imp.Arquivo().Recusadas[i].Erro.toStdString();
    ASSERT_EQ(imp.Preparados().size(), 1);
    EXPECT_EQ(imp.Gravar(*g_con), 1);
    TConsulta q(*g_con, QStringLiteral("SELECT CHAR_LENGTH(DESCRICAO) FROM IBPT WHERE CODIGO = '01012100'"));
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 255);
}

// Only NCMs with an exception: nothing staged, nothing to confirm.
TEST_F(TabelaIBPT, SoNCMComExcecaoNaoDeixaConfirmar) {
    TImportacaoIBPT imp;
    ASSERT_EQ(imp.Ler(Arquivo(kCabecalho + Linha("01012100", "01") + Linha("01012900", "2"))), TImportacaoIBPT::TLeitura::Completa);
    EXPECT_TRUE(imp.Preparados().isEmpty());
    EXPECT_FALSE(imp.PodeConfirmar());
    EXPECT_EQ(imp.Ler(Arquivo(kCabecalho)), TImportacaoIBPT::TLeitura::SemRegistros);
    EXPECT_EQ(imp.Ler(NaPasta("nao-existe.csv")), TImportacaoIBPT::TLeitura::NaoAbriu);
}

// A reading stopped half way is never written: the old table stays.
TEST_F(TabelaIBPT, LeituraInterrompidaNaoGrava) {
    TImportacaoIBPT imp;
    imp.AoLer = [](int atual, int, const QString&) { return atual < 2; };
    ASSERT_EQ(imp.Ler(Arquivo(kCabecalho + Linha("01012100", "") + Linha("01012900", "") + Linha("01019000", ""))),
              TImportacaoIBPT::TLeitura::Interrompida);
    EXPECT_FALSE(imp.LeituraCompleta());
    EXPECT_FALSE(imp.PodeConfirmar());
    EXPECT_EQ(imp.MotivoParaNaoGravar(),
              "O arquivo não foi lido até o fim. Clique em Atualizar e aguarde a leitura terminar antes de confirmar.");
    EXPECT_THROW(imp.Gravar(*g_con), std::logic_error);
    EXPECT_EQ(Tabela(), "22021000:0:0");
}

// An insert that fails half way rolls the deletion back with it.
TEST_F(TabelaIBPT, FalhaNoMeioMantemATabelaAnterior) {
    Sql(QStringLiteral("CREATE EXCEPTION E_IBPT_TESTE 'insercao recusada pelo teste'"));
    Sql(QStringLiteral("CREATE TRIGGER T_IBPT_TESTE FOR IBPT BEFORE INSERT AS BEGIN IF (NEW.CODIGO = '01019000') THEN "
                       "EXCEPTION E_IBPT_TESTE; END"));
    TImportacaoIBPT imp;
    ASSERT_EQ(imp.Ler(Arquivo(kCabecalho + Linha("01012100", "") + Linha("01012900", "") + Linha("01019000", ""))),
              TImportacaoIBPT::TLeitura::Completa);
    EXPECT_THROW(imp.Gravar(*g_con), EBancoDeDados);
    Sql(QStringLiteral("DROP TRIGGER T_IBPT_TESTE"));
    Sql(QStringLiteral("DROP EXCEPTION E_IBPT_TESTE"));
    EXPECT_EQ(Tabela(), "22021000:0:0");
    // The staged records stay: confirming again, now that the insert works, replaces the table.
    EXPECT_TRUE(imp.PodeConfirmar());
    EXPECT_EQ(imp.Gravar(*g_con), 3);
    EXPECT_EQ(Tabela(), "01012100:0:0 01012900:0:0 01019000:0:0");
}

// The state's file fetched from the typed web folder (served on loopback)
// lands under its own name in the IBPT folder beside the program.
TEST_F(TabelaIBPT, DownloadDoArquivoDoEstado) {
    EXPECT_EQ(EnderecoDoArquivoIBPT(" https://exemplo.com.br/ibpt/ ", "SC"), "https://exemplo.com.br/ibpt/TabelaIBPTaxSC.csv");
    TServicoWebSimulado sim;
    const QByteArray conteudo = kCabecalho + Linha("01012100", "");
    sim.Responder("GET", "/ibpt/TabelaIBPTaxSC.csv", {200, conteudo, "text/csv"});
    QString caminho, erro;
    ASSERT_TRUE(BaixarArquivoIBPT(sim.Base() + "/ibpt/", "sc", caminho, erro)) << erro.toStdString();
    EXPECT_EQ(caminho, NaPasta("IBPT/TabelaIBPTaxSC.csv"));
    TImportacaoIBPT imp;
    EXPECT_EQ(imp.Ler(caminho), TImportacaoIBPT::TLeitura::Completa);
    EXPECT_EQ(imp.Preparados().size(), 1);
    // A missing file and an address that is not http(s) save nothing.
    EXPECT_FALSE(BaixarArquivoIBPT(sim.Base() + "/outra/", "SC", caminho, erro));
    EXPECT_TRUE(erro.contains("HTTP 404")) << erro.toStdString();
    EXPECT_TRUE(caminho.isEmpty());
    EXPECT_FALSE(BaixarArquivoIBPT("file:///etc/", "SC", caminho, erro));
    EXPECT_EQ(sim.Pedidos().size(), 2);
}

// A file past the size cap is refused whole: the state's file already in the
// IBPT folder stays as it was.
TEST_F(TabelaIBPT, DownloadAlemDoLimiteNaoGravaNada) {
    QDir().mkpath(NaPasta("IBPT"));
    const QString destino = NaPasta("IBPT/TabelaIBPTaxSC.csv");
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kCabecalho + Linha("01012100", ""));
    }
    TServicoWebSimulado sim;
    QByteArray grande = kCabecalho;
    const QByteArray linha = Linha("01012100", "");
    while (grande.size() <= kLimiteArquivoIBPT) grande += linha;
    sim.Responder("GET", "/ibpt/TabelaIBPTaxSC.csv", {200, grande, "text/csv"});
    grande.clear();
    QString caminho, erro;
    EXPECT_FALSE(BaixarArquivoIBPT(sim.Base() + "/ibpt/", "SC", caminho, erro));
    EXPECT_TRUE(erro.contains("passa de 64 MB")) << erro.toStdString();
    EXPECT_TRUE(caminho.isEmpty());
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kCabecalho + Linha("01012100", ""));
}
