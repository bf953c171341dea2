// The folder import of purchase XML on a real server: a computer killed in
// the middle of a file leaves nothing of it, and two computers importing the
// same folder at once record each note once, its new supplier once.
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "purchases/lote/ImportacaoLoteCompra.h"
#include "support/OutroComputador.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
const QDateTime kHoje(QDate(2026, 12, 20), QTime(10, 0));

TResultadoLote ImportarPasta(TDados& d, const QString& pasta) {
    return ImportacaoLoteCompra::Processar(d, pasta, ImportacaoLoteCompra::ArquivosDaPasta(pasta), ConferenciaXml::RegrasDaEmpresa(d));
}

// In its parent's program folder: it trusts the test authority that signed the note.
FILHO_DE_TESTE(OutroComputadorImportaAPasta) {
    PastaDoPrograma::Definir(qEnvironmentVariable("ARERAV_PASTA_PROGRAMA"));
    Relogio::Congelar(kHoje);
    TDados d;
    ConectarOutroComputador(d);
    const TResultadoLote r = ImportarPasta(d, qEnvironmentVariable("ARERAV_PASTA_LOTE"));
    ImprimirResultado(QStringLiteral("IMPORTADOS %1 FALHAS %2 %3").arg(r.Importados()).arg(r.erros.size()).arg(r.erros.join(';')));
    return 0;
}

class LoteEmDoisComputadores : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        ConfiarNaAutoridadeDeTeste();
        Relogio::Congelar(kHoje);
        motor.Iniciar();
        p = CopiaMigradaNoServidor(motor);
        for (const char* sql :
             {"insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA COMPRADORA', 3)",
              "update EMPRESA set CNPJ = '99.888.777/0001-61', UF = 'SP', CRT = 3 where CODIGO = 1",
              "update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 5, 'MERCEARIA', 'S') matching (EMPRESA, CODIGO)",
              "update or insert into UNIDADE (CODIGO, DESCRICAO) values ('UN', 'UNIDADE') matching (CODIGO)",
              // The item lines wait on a row this test may hold: the other
              // computer then stops with its supplier and purchase written, uncommitted.
              "insert into TRAVA_CADASTRO (NOME, VEZES) values ('TESTE_ITEM', 0)",
              "create trigger T_ESPERA_ITEM for COMPRA_ITENS before insert as begin "
              "update TRAVA_CADASTRO set VEZES = VEZES + 1 where NOME = 'TESTE_ITEM'; end"})
            ExecutarNoServidor(p, QLatin1String(sql));
        QDir().mkpath(NaPasta(QStringLiteral("lote")));
        TNotaDeTeste n;
        n.numero = 801;
        n.cnpjEmitente = "33444555000172";
        TItemDeTeste novo;
        novo.xProd = "PRODUTO NOVO DO LOTE";
        n.itens = {novo};
        QFile f(NaPasta(QStringLiteral("lote/801-nfe.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(NotaAssinada(n));
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    void Iniciar(QProcess& outro) {
        IniciarFilho(outro, QStringLiteral("OutroComputadorImportaAPasta"),
                     {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                      {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))},
                      {QStringLiteral("ARERAV_PASTA_LOTE"), NaPasta(QStringLiteral("lote"))},
                      {QStringLiteral("ARERAV_PASTA_PROGRAMA"), PastaDoPrograma::Caminho()}});
        ASSERT_TRUE(outro.waitForStarted(30000));
    }
    QString Gravado() {
        return Valor(p, QStringLiteral("select (select count(*) from COMPRA) || '|' || (select count(*) from COMPRA_ITENS) || '|' || "
                                       "(select count(*) from PESSOA where CNPJ = '33.444.555/0001-72') || '|' || "
                                       "(select count(*) from PRODUTO where DESCRICAO = 'PRODUTO NOVO DO LOTE') from RDB$DATABASE"));
    }
    TServidorFirebird motor;
    TParametrosConexao p;
};

TEST_F(LoteEmDoisComputadores, ComputadorMortoNoMeioDoArquivoNaoDeixaNadaEANovaRodadaOImporta) {
    TConexao segura;
    segura.Params = p;
    segura.Conectar();
    TTransacao tr(segura);
    tr.Iniciar();
    TConsulta(segura, QStringLiteral("update TRAVA_CADASTRO set VEZES = VEZES where NOME = 'TESTE_ITEM'"), &tr).Executar();
    QProcess outro;
    Iniciar(outro);
    outro.waitForFinished(4000);
    ASSERT_EQ(outro.state(), QProcess::Running) << "o outro computador devia estar parado no meio do arquivo: "
                                                << outro.readAllStandardOutput().toStdString();
    outro.kill();
    outro.waitForFinished(10000);
    tr.Rollback();
    EXPECT_EQ(Gravado(), QStringLiteral("0|0|0|0")) << "nem fornecedor, nem produto, nem compra pela metade";

    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    const TResultadoLote r = ImportarPasta(d, NaPasta(QStringLiteral("lote")));
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join('\n').toStdString();
    EXPECT_EQ(Gravado(), QStringLiteral("1|1|1|1"));
}

TEST_F(LoteEmDoisComputadores, DoisComputadoresNaMesmaPastaGravamCadaNotaUmaVez) {
    TConexao segura;
    segura.Params = p;
    segura.Conectar();
    TTransacao tr(segura);
    tr.Iniciar();
    TConsulta(segura, QStringLiteral("update TRAVA_CADASTRO set VEZES = VEZES where NOME = 'TESTE_ITEM'"), &tr).Executar();
    QProcess um, outro;
    Iniciar(um);
    Iniciar(outro);
    // Both are past their check for the note by now; released together.
    um.waitForFinished(4000);
    ASSERT_EQ(um.state(), QProcess::Running);
    ASSERT_EQ(outro.state(), QProcess::Running);
    tr.Rollback();
    const QString saidas = SaidaDoOutroComputador(um) + SaidaDoOutroComputador(outro);
    EXPECT_EQ(saidas.count(QStringLiteral("RESULTADO IMPORTADOS 1 FALHAS 0")), 2) << saidas.toStdString();
    EXPECT_EQ(Gravado(), QStringLiteral("1|1|1|1"));
}
}  // namespace
