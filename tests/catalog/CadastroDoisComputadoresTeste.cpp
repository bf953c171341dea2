// The product register's save with other computers writing the same product
// on one real server (loopback): two registers saving it at the same moment,
// a register that finds the product's rows held by another computer, and a
// till selling a variant while the register is open.
#include "catalog/BaseEstoque.h"
#include "catalog/CadastroProduto.h"
#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "platform/base/Excecao.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
constexpr int kProdutos = 20;

void Conectar(TDados& dados) {
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_BANCO_LOJA"));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
}

void Dizer(const QString& linha) {
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

// A register that reads every product, says so, waits for the signal and then
// saves each one with its own change (ARERAV_COLUNA = ARERAV_VALOR).
FILHO_DE_TESTE(CadastroQueSalvaOsProdutos) {
    TDados dados;
    Conectar(dados);
    QList<TProdutoEmEdicao> lidos;
    for (int c = 1; c <= kProdutos; ++c) lidos.append(LerProduto(dados, c));
    Dizer(QStringLiteral("LIDO"));
    const QString sinal = qEnvironmentVariable("ARERAV_SINAL");
    for (int i = 0; i < 6000 && !QFile::exists(sinal); ++i) QThread::msleep(10);
    for (TProdutoEmEdicao& p : lidos) {
        p.Definir(qEnvironmentVariable("ARERAV_COLUNA"), qEnvironmentVariable("ARERAV_VALOR"));
        const int codigo = p.Codigo();
        try {
            Dizer(QStringLiteral("P %1 %2").arg(codigo).arg(GravarProduto(dados, p) ? QStringLiteral("OK") : QStringLiteral("RECUSADO")));
        } catch (const std::exception& e) {
            Dizer(QStringLiteral("P %1 ERRO %2").arg(codigo).arg(MensagemDaExcecao(e)));
        }
    }
    return 0;
}

// A register that renames product 1 (which has a grid row) and saves it.
FILHO_DE_TESTE(CadastroQueRenomeiaOProduto) {
    TDados dados;
    Conectar(dados);
    TProdutoEmEdicao p = LerProduto(dados, 1);
    p.Definir(QStringLiteral("DESCRICAO"), QStringLiteral("NOME NOVO"));
    try {
        Dizer(GravarProduto(dados, p) ? QStringLiteral("OK") : QStringLiteral("RECUSADO"));
    } catch (const std::exception& e) {
        Dizer(ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
    return 0;
}

// A till that sells 3 of the variant 501 of product 1.
FILHO_DE_TESTE(CaixaQueVendeAVariante) {
    TDados dados;
    Conectar(dados);
    TDMEstoque(dados).AtualizaGrade(1, 501, Decimal::DeInteiro(3), QStringLiteral("S"), Decimal(), false);
    Dizer(QStringLiteral("VENDIDO"));
    return 0;
}

class CadastroDoisComputadores : public ::testing::Test {
protected:
    void SetUp() override {
        p = CopiaMigradaNoServidor(servidor);
        servidor.Iniciar();
        con.Params = p;
        con.Conectar();
        Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)");
        LojaComTributacao(con);
        Sql(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                           "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, PR_VENDA, CODBARRA) "
                           "values (:i, 1, 'PRODUTO ' || :i, 1, '2020-01-01', 10, 'SEM GTIN'); i = i + 1; end end")
                .arg(kProdutos));
        Sql("update PRODUTO set NCM = '22021000', FK_MARCA = 1, UNIDADE = 'UN', CSOSN = '102', CSTS = '49', CFOP = '5102', "
            "EFISCAL = 'S', CCLASSTRIB = '000001', CST_IBS_CBS = '000'");
        Sql("update PRODUTO set GRADE = 'S' where CODIGO = 1");
        Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD, PRECO, CODBARRAS, ATIVO) values "
            "(501, 1, 'AZUL', 10, 10, '7898888000019', 'S')");
    }
    void TearDown() override { con.Desconectar(); }
    void Sql(const QString& sql) { TConsulta(con, sql).Executar(); }
    QString Confirmado(const QString& sql) { return Valor(p, sql); }
    std::unique_ptr<QProcess> Iniciar(const char* rotina, const QList<QPair<QString, QString>>& extras = {}) {
        auto c = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARERAV_BANCO_LOJA"), p.ComoTexto());
        env.insert(VariavelDoFilho(), QLatin1String(rotina));
        for (const auto& [nome, valor] : extras) env.insert(nome, valor);
        c->setProcessEnvironment(env);
        c->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        c->start(QCoreApplication::applicationFilePath(), {});
        return c;
    }
    static QString Saida(QProcess& c) {
        EXPECT_TRUE(c.waitForFinished(120000));
        return QString::fromUtf8(c.readAllStandardOutput());
    }
    TServidorFirebird servidor;
    TParametrosConexao p;
    TConexao con;
};

// Two registers read the same products and save them at the same moment, one
// the price, the other the name. Each save is whole or not at all: a change
// saved is never lost to the other register's save, and a save that met the
// other one is refused with the conflict in Portuguese, leaving its column as
// it was.
TEST_F(CadastroDoisComputadores, MesmosProdutosSalvosAoMesmoTempoNaoPerdemMudanca) {
    const QString sinal = QDir(servidor.Pasta()).filePath(QStringLiteral("pode-salvar"));
    auto preco = Iniciar("CadastroQueSalvaOsProdutos", {{QStringLiteral("ARERAV_COLUNA"), QStringLiteral("PR_VENDA")},
                                                        {QStringLiteral("ARERAV_VALOR"), QStringLiteral("12.5")},
                                                        {QStringLiteral("ARERAV_SINAL"), sinal}});
    auto nome = Iniciar("CadastroQueSalvaOsProdutos", {{QStringLiteral("ARERAV_COLUNA"), QStringLiteral("DESCRICAO")},
                                                       {QStringLiteral("ARERAV_VALOR"), QStringLiteral("NOME NOVO")},
                                                       {QStringLiteral("ARERAV_SINAL"), sinal}});
    for (QProcess* c : {preco.get(), nome.get()}) {
        ASSERT_TRUE(c->waitForStarted(30000));
        while (!c->canReadLine() && c->waitForReadyRead(60000)) {
        }
        ASSERT_EQ(c->readLine().trimmed(), "LIDO");
    }
    QFile f(sinal);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString saidaPreco = Saida(*preco), saidaNome = Saida(*nome);
    const QString conflito = EConflitoDeGravacao().Mensagem();
    for (int c = 1; c <= kProdutos; ++c) {
        SCOPED_TRACE(c);
        const QString linha = QStringLiteral("P %1 ").arg(c);
        const bool precoSalvo = saidaPreco.contains(linha + QStringLiteral("OK"));
        const bool nomeSalvo = saidaNome.contains(linha + QStringLiteral("OK"));
        if (!precoSalvo) EXPECT_TRUE(saidaPreco.contains(linha + QStringLiteral("ERRO ") + conflito)) << saidaPreco.toStdString();
        if (!nomeSalvo) EXPECT_TRUE(saidaNome.contains(linha + QStringLiteral("ERRO ") + conflito)) << saidaNome.toStdString();
        EXPECT_EQ(Confirmado(QStringLiteral("select PR_VENDA from PRODUTO where CODIGO = %1").arg(c)),
                  precoSalvo ? "12.50" : "10.00");
        EXPECT_EQ(Confirmado(QStringLiteral("select DESCRICAO from PRODUTO where CODIGO = %1").arg(c)),
                  nomeSalvo ? QStringLiteral("NOME NOVO") : QStringLiteral("PRODUTO %1").arg(c));
    }
}

// Another computer holds the product's grid row past the lock wait: the
// register's save is refused with the conflict in Portuguese, and the product's
// own row, written before the grid in the same save, is not left changed.
TEST_F(CadastroDoisComputadores, ConflitoNaGradeNaoDeixaOProdutoMeioGravado) {
    TTransacao outro(con);
    outro.Iniciar();
    TConsulta(con, QStringLiteral("update PRODUTO_GRADE set PRECO = 11 where CODIGO = 501"), &outro).Executar();
    auto cadastro = Iniciar("CadastroQueRenomeiaOProduto");
    const QString saida = Saida(*cadastro).trimmed();
    EXPECT_EQ(saida, QStringLiteral("EConflitoDeGravacao: ") + EConflitoDeGravacao().Mensagem());
    EXPECT_EQ(Confirmado(QStringLiteral("select DESCRICAO from PRODUTO where CODIGO = 1")), "PRODUTO 1");
    outro.Rollback();
    EXPECT_EQ(Confirmado(QStringLiteral("select p.DESCRICAO || '|' || g.PRECO from PRODUTO p join PRODUTO_GRADE g on "
                                        "g.FK_PRODUTO = p.CODIGO where p.CODIGO = 1")),
              "PRODUTO 1|10.00");
}

// A till sells 3 of a variant while the register has the product open; the
// register then saves a new price. The variant's balance keeps the sale.
TEST_F(CadastroDoisComputadores, VendaDaVarianteComOCadastroAbertoNaoVolta) {
    TDados dados;
    dados.Conexao.Params = p;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    TProdutoEmEdicao produto = LerProduto(dados, 1);
    ASSERT_EQ(produto.Grade.size(), 1);
    auto caixa = Iniciar("CaixaQueVendeAVariante");
    ASSERT_EQ(Saida(*caixa).trimmed(), "VENDIDO");
    produto.Definir(QStringLiteral("PR_VENDA"), QStringLiteral("12"));
    produto.Grade[0].Qtd = produto.Grade[0].Qtd + Decimal::DeInteiro(2);  // the user adds 2 in the grid
    ASSERT_TRUE(GravarProduto(dados, produto));
    EXPECT_EQ(Confirmado(QStringLiteral("select cast(QTD as integer) from PRODUTO_GRADE where CODIGO = 501")), "9")
        << "10 - 3 vendidos + 2 digitados";
    dados.Conexao.Desconectar();
}
}  // namespace
