// Two back-office computers on one real server (loopback) give products their
// own price in the same price table at the same time.
#include "catalog/PrecoPorTabela.h"
#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "schema/localcopy/PoliticaLocal.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
constexpr int kPrecosPorComputador = 150;
constexpr int kTabela = 1;

// One computer, run as a child process: numbers like the running program
// (the numbering policy of the local copy installed) and prices its own
// products, from ARERAV_PRIMEIRO_PRODUTO on, in the per-product table (at
// ARERAV_PRECO when given).
FILHO_DE_TESTE(ComputadorQueDaPrecosNaTabela) {
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_BANCO_LOJA"));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    DefinirPapelLocal(QStringLiteral("C"));
    InstalarPoliticaDeNumeracao(dados.Conexao, nullptr);
    const int primeiro = qEnvironmentVariableIntValue("ARERAV_PRIMEIRO_PRODUTO");
    int falhas = 0;
    QString primeira;
    for (int i = 0; i < kPrecosPorComputador; ++i) {
        TPrecoPorTabela linha;
        linha.Tabela = kTabela;
        linha.Modo = QStringLiteral("F");
        const int preco = qEnvironmentVariableIntValue("ARERAV_PRECO");
        linha.Valor = Decimal::DeInteiro(preco > 0 ? preco : 5 + i % 7);
        try {
            GravarPrecoPorTabela(dados, primeiro + i, linha);
        } catch (const std::exception& e) {
            if (falhas++ == 0) primeira = MensagemDaExcecao(e);
        }
    }
    std::printf("FALHAS %d %s\n", falhas, primeira.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

class PrecoDeTabelaDoisComputadores : public ::testing::Test {
protected:
    void SetUp() override {
        p = CopiaMigradaNoServidor(servidor);
        servidor.Iniciar();
        ExecutarNoServidor(p, QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)"));
        ExecutarNoServidor(p, QStringLiteral("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) "
                                             "values (%1, 'ATACADO', 1, 'S', 0, 'F')")
                                  .arg(kTabela));
        ExecutarNoServidor(p, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                             "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, PR_VENDA) "
                                             "values (:i, 1, 'PRODUTO ' || :i, 1, '2020-01-01', 10); i = i + 1; end end")
                                  .arg(2 * kPrecosPorComputador));
    }
    // Starts the child routine `rotina` on two computers at once, each with its
    // own environment additions, and returns what each printed.
    QStringList DoisAoMesmoTempo(const char* rotina, const QList<QPair<QString, QString>>& a,
                                 const QList<QPair<QString, QString>>& b) {
        QProcess computadores[2];
        const QList<QPair<QString, QString>>* extras[2] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ARERAV_BANCO_LOJA"), p.ComoTexto());
            env.insert(VariavelDoFilho(), QLatin1String(rotina));
            for (const auto& [nome, valor] : *extras[i]) env.insert(nome, valor);
            computadores[i].setProcessEnvironment(env);
            computadores[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            computadores[i].start(QCoreApplication::applicationFilePath(), {});
        }
        QStringList saidas;
        for (QProcess& c : computadores) {
            EXPECT_TRUE(c.waitForFinished(240000));
            saidas << QString::fromUtf8(c.readAllStandardOutput());
        }
        return saidas;
    }
    TServidorFirebird servidor;
    TParametrosConexao p;
};

// MAX+1 hands both computers the same key: one of them fails on it.
TEST_F(PrecoDeTabelaDoisComputadores, PrecosGravadosAoMesmoTempoNaoRepetemChave) {
    const QStringList saidas =
        DoisAoMesmoTempo("ComputadorQueDaPrecosNaTabela", {{QStringLiteral("ARERAV_PRIMEIRO_PRODUTO"), QStringLiteral("1")}},
                         {{QStringLiteral("ARERAV_PRIMEIRO_PRODUTO"), QString::number(kPrecosPorComputador + 1)}});
    for (const QString& s : saidas) EXPECT_TRUE(s.contains(QStringLiteral("FALHAS 0 "))) << s.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '/' || count(distinct CODIGO) || '/' || count(distinct FK_PRODUTO) "
                                      "from TABELA_PRECO_PROD_DETALHE where FK_TAB_PRECO = %1")
                           .arg(kTabela)),
              QStringLiteral("%1/%1/%1").arg(2 * kPrecosPorComputador));
}

// Both computers give the same products a price in the same table at the
// same moment, each from a page loaded before the other's row existed: the
// one that comes second updates the row the first inserted, never fails on
// the table's one-row-per-product rule.
TEST_F(PrecoDeTabelaDoisComputadores, MesmoProdutoNaMesmaTabelaAoMesmoTempoFicaComUmaLinha) {
    const QStringList saidas = DoisAoMesmoTempo(
        "ComputadorQueDaPrecosNaTabela",
        {{QStringLiteral("ARERAV_PRIMEIRO_PRODUTO"), QStringLiteral("1")}, {QStringLiteral("ARERAV_PRECO"), QStringLiteral("7")}},
        {{QStringLiteral("ARERAV_PRIMEIRO_PRODUTO"), QStringLiteral("1")}, {QStringLiteral("ARERAV_PRECO"), QStringLiteral("9")}});
    for (const QString& s : saidas) EXPECT_TRUE(s.contains(QStringLiteral("FALHAS 0 "))) << s.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '/' || count(distinct FK_PRODUTO) || '/' || "
                                      "sum(iif(VALOR in (7, 9), 1, 0)) from TABELA_PRECO_PROD_DETALHE where FK_TAB_PRECO = %1")
                           .arg(kTabela)),
              QStringLiteral("%1/%1/%1").arg(kPrecosPorComputador));
}
}  // namespace
