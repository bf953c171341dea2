// Numbering, look-ups and the atomic write on the local copy, on the embedded engine.
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/NumeracaoLocal.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace {
class AcessoDados : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        ExecutarScript(dados.Conexao,
                       "create table NFE_MASTER (CODIGO integer not null primary key);"
                       "create table NFE_DETALHE (CODIGO integer not null primary key, FKNFE integer, ITEM integer);"
                       "create sequence GEN_NFE_MASTER;"
                       "create table PRODUTO (CODIGO integer not null primary key);");
    }
    void Executar(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }
    qint64 Valor(const QString& sql) {
        TConsulta q(dados.Conexao, sql);
        q.Abrir();
        return q.Campo(0).ComoInt64();
    }
    TBancoTemporario banco;
    TDados dados;
};
}

TEST_F(AcessoDados, PorTabelaEPorGrupo) {
    EXPECT_EQ(dados.Numerador("PRODUTO", "CODIGO", "N"), 1);
    Executar("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM) values (1, 5, 1)");
    Executar("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM) values (2, 5, 2)");
    Executar("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM) values (3, 9, 7)");
    EXPECT_EQ(dados.Numerador("NFE_DETALHE", "ITEM", "S", "FKNFE", "5"), 3);
    EXPECT_EQ(dados.Numerador("NFE_DETALHE", "ITEM", "S", "FKNFE", "6"), 1);  // document without items
    EXPECT_EQ(dados.Numerador("nfe_detalhe", "codigo", "N"), 4);
}

TEST_F(AcessoDados, NomesForaDoCatalogoOuValorMaliciosoNaoViramSQL) {
    Executar("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM) values (1, 5, 1)");
    for (const char* tabela : {"NFE_DETALHE; delete from NFE_DETALHE", "NFE_DETALHE--", "NAO_EXISTE", "1ABC"})
        EXPECT_THROW(dados.Numerador(tabela, "ITEM", "N"), Excecao) << tabela;
    EXPECT_THROW(dados.Numerador("NFE_DETALHE", "ITEM) from RDB$DATABASE --", "N"), Excecao);
    EXPECT_THROW(dados.Numerador("NFE_DETALHE", "ITEM", "S", "FKNFE or 1=1", "5"), Excecao);
    // The key value is a bound parameter: text that is not a number is refused by the engine.
    EXPECT_THROW(dados.Numerador("NFE_DETALHE", "ITEM", "S", "FKNFE", "5 or 1=1"), EBancoDeDados);
    EXPECT_EQ(Valor("select count(*) from NFE_DETALHE"), 1);
}

TEST_F(AcessoDados, NomeQueOBancoNaoConheceERecusadoAntesDoSql) {
    // Well-formed names the catalogue does not know are refused by the
    // numbering's own check, never by an engine error on a statement built
    // with them.
    const struct {
        const char *tabela, *campo, *filtra, *where, *mensagem;
    } casos[] = {
        {"NAO_EXISTE", "ITEM", "N", "", "Coluna desconhecida no banco: NAO_EXISTE.ITEM"},
        {"NFE_DETALHE", "NAO_EXISTE", "N", "", "Coluna desconhecida no banco: NFE_DETALHE.NAO_EXISTE"},
        {"NFE_DETALHE", "ITEM", "S", "NAO_EXISTE", "Coluna desconhecida no banco: NFE_DETALHE.NAO_EXISTE"},
    };
    for (const auto& c : casos) {
        try {
            dados.Numerador(c.tabela, c.campo, c.filtra, c.where, "5");
            ADD_FAILURE() << c.mensagem;
        } catch (const EBancoDeDados& e) {
            ADD_FAILURE() << "erro do motor: " << e.Mensagem().toStdString();
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST_F(AcessoDados, GeradorAtrasadoEResincronizado) {
    Executar("alter sequence GEN_NFE_MASTER restart with 99");
    Valor("select gen_id(GEN_NFE_MASTER, 1) from RDB$DATABASE");  // stands at 100
    Executar("insert into NFE_MASTER (CODIGO) values (150)");
    EXPECT_EQ(dados.ProximoCodigoGerador("NFE_MASTER", "CODIGO", "GEN_NFE_MASTER"), 151);
    EXPECT_EQ(Valor("select gen_id(GEN_NFE_MASTER, 0) from RDB$DATABASE"), 151);
    EXPECT_EQ(LinhasDoLog("Banco").filter("gerador ressincronizado").size(), 1);
    EXPECT_EQ(dados.CodigoNFe("nfe_master"), 152);
    EXPECT_EQ(LinhasDoLog("Banco").filter("gerador ressincronizado").size(), 1);
}

TEST_F(AcessoDados, CodigoNFeSoNumeraSuasTabelasEDegradaParaMaxMaisUm) {
    try {
        dados.CodigoNFe("PRODUTO");
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "CodigoNFe: a tabela PRODUTO nao e numerada por gerador.");
    }
    // NFE_DETALHE has no generator here: MAX+1 with an error line.
    Executar("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM) values (41, 5, 1)");
    EXPECT_EQ(dados.CodigoNFe("NFE_DETALHE"), 42);
    EXPECT_EQ(LinhasDoLog("Banco").filter("gerador da NF-e indisponivel, numerando por MAX+1").size(), 1);
}

TEST_F(AcessoDados, DuasConexoesNumerandoAoMesmoTempoNuncaRepetem) {
    QList<qint64> a, b;
    auto numerar = [&](QList<qint64>& saida) {
        TDados outro;
        outro.Conexao.Params = banco.Parametros();
        outro.Conexao.Conectar();
        for (int i = 0; i < 150; ++i) saida << outro.ProximoCodigoGerador("NFE_MASTER", "CODIGO", "GEN_NFE_MASTER");
    };
    std::thread t1([&] { numerar(a); });
    std::thread t2([&] { numerar(b); });
    t1.join();
    t2.join();
    QSet<qint64> todos(a.begin(), a.end());
    todos.unite(QSet<qint64>(b.begin(), b.end()));
    EXPECT_EQ(todos.size(), 300);
}

TEST_F(AcessoDados, FaixaDaCopiaEsgotadaRecusa) {
    // A run on the copy, with the policy giving PRODUTO block 2.
    dados.ParametrosDoServidor = "Server=outro";
    PoliticaNumeracaoLocal().TabelaDaCopia = [](const QString& t) -> std::optional<TTabelaLocal> {
        if (t.compare("PRODUTO", Qt::CaseInsensitive) == 0) return TTabelaLocal{"PRODUTO", 2, {}};
        return std::nullopt;
    };
    EXPECT_EQ(dados.Numerador("PRODUTO", "CODIGO", "N"), InicioDaFaixaDoNo(2) + 1);
    Executar(QStringLiteral("insert into PRODUTO (CODIGO) values (%1)").arg(FimDaFaixaDoNo(2)));
    try {
        dados.Numerador("PRODUTO", "CODIGO", "N");
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O código novo de PRODUTO (%1) saiu da faixa da cópia deste caixa. Chame o suporte.")
                                    .arg(FimDaFaixaDoNo(2) + 1));
    }
    PoliticaNumeracaoLocal() = TPoliticaNumeracaoLocal();
}

TEST_F(AcessoDados, ConsultaDeCadastroLeNaTransacaoDeLeitura) {
    Executar("insert into PRODUTO (CODIGO) values (7)");
    std::unique_ptr<TConsulta> q = dados.ConsultaDeCadastro();
    EXPECT_TRUE(dados.TransacaoLeitura.Ativa());
    EXPECT_EQ(q->Transacao(), &dados.TransacaoLeitura);
    q->DefinirSQL("select CODIGO from PRODUTO");
    q->Abrir();
    EXPECT_EQ(q->Campo(0).ComoInteiro(), 7);
    EXPECT_THROW(TConsulta(dados.Conexao, "insert into PRODUTO (CODIGO) values (8)", &dados.TransacaoLeitura).Executar(),
                 EBancoDeDados);  // read only
    dados.Conexao.Desconectar();
    dados.GarantirTransacaoLeitura();  // not connected: nothing, no error
    EXPECT_FALSE(dados.TransacaoLeitura.Ativa());
}

// Idle, the read goes to the read-only transaction and no writing one is
// left behind; inside a write, it sees the write's own rows not committed yet.
TEST_F(AcessoDados, ConsultaDoConfirmadoSoUsaATransacaoDeGravacaoQuandoElaEstaAberta) {
    Executar("insert into PRODUTO (CODIGO) values (7)");
    std::unique_ptr<TConsulta> q = dados.ConsultaDoConfirmado("select count(*) from PRODUTO");
    EXPECT_EQ(q->Transacao(), &dados.TransacaoLeitura);
    q->Abrir();
    EXPECT_EQ(q->Campo(0).ComoInteiro(), 1);
    EXPECT_FALSE(dados.Transacao.Ativa());
    dados.GravarAtomico("produto 8", [&] {
        TConsulta(dados.Conexao, "insert into PRODUTO (CODIGO) values (8)").Executar();
        std::unique_ptr<TConsulta> dentro = dados.ConsultaDoConfirmado("select count(*) from PRODUTO");
        EXPECT_EQ(dentro->Transacao(), nullptr);
        dentro->Abrir();
        EXPECT_EQ(dentro->Campo(0).ComoInteiro(), 2);
    });
}

TEST_F(AcessoDados, LinhaPresaNaCopiaRefazOBloco) {
    dados.ParametrosDoServidor = "Server=outro";  // this run works on the copy
    Executar("insert into PRODUTO (CODIGO) values (1)");
    TConexao outra;
    outra.Params = banco.Parametros();
    outra.Conectar();
    outra.Transacao().Iniciar();
    TConsulta(outra, "update PRODUTO set CODIGO = 1 where CODIGO = 1").Executar();  // holds the row
    dados.Transacao.Opcoes.limiteDeEspera = 1;  // each round waits a second for the row
    int rodadas = 0;
    dados.GravarAtomico("produto 1", [&] {
        if (++rodadas == 3) outra.Transacao().Commit();
        TConsulta(dados.Conexao, "update PRODUTO set CODIGO = 2 where CODIGO = 1").Executar();
    });
    EXPECT_EQ(rodadas, 3);
    EXPECT_EQ(Valor("select CODIGO from PRODUTO"), 2);
    EXPECT_EQ(LinhasDoLog("Banco").filter("gravacao atomica refeita: linha presa na copia").size(), 2);
}

TEST_F(AcessoDados, LinhaPresaNoServidorChegaAoChamador) {
    Executar("insert into PRODUTO (CODIGO) values (1)");
    TConexao outra;
    outra.Params = banco.Parametros();
    outra.Conectar();
    outra.Transacao().Iniciar();
    TConsulta(outra, "update PRODUTO set CODIGO = 1 where CODIGO = 1").Executar();
    dados.Transacao.Opcoes.limiteDeEspera = 1;
    int rodadas = 0;
    // On the server the write waited for the row; when the wait runs out the
    // caller gets the conflict message, with no redo.
    try {
        dados.GravarAtomico("produto 1", [&] {
            ++rodadas;
            TConsulta(dados.Conexao, "update PRODUTO set CODIGO = 2 where CODIGO = 1").Executar();
        });
        ADD_FAILURE();
    } catch (const EConflitoDeGravacao& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).startsWith("Outro computador está gravando estes mesmos dados"));
    }
    EXPECT_EQ(rodadas, 1);
}

TEST_F(AcessoDados, ChavesNumeradasPeloServidorSeguemAPoliticaDaCopia) {
    TPoliticaNumeracaoLocal& politica = PoliticaNumeracaoLocal();
    politica.ChaveDoServidor = [](const QString& t, const QString& c) {
        return t.compare("PRODUTO", Qt::CaseInsensitive) == 0 && c.compare("CODIGO", Qt::CaseInsensitive) == 0;
    };
    politica.MaiorChaveDoServidor = [](const QString&, const QString&) -> qint64 { return 1'999'000'123; };
    Executar("insert into PRODUTO (CODIGO) values (5)");
    EXPECT_EQ(dados.Numerador("PRODUTO", "CODIGO", "N"), 1'999'000'124);  // above the blocks of remote copies
    politica.ProximaChaveReservada = [](const QString&) -> qint64 { return 2'000'000'077; };
    EXPECT_EQ(dados.Numerador("PRODUTO", "CODIGO", "N"), 2'000'000'077);  // a remote back office on its copy
    EXPECT_EQ(dados.Numerador("NFE_DETALHE", "CODIGO", "N"), 1);          // not a server-numbered key
    PoliticaNumeracaoLocal() = TPoliticaNumeracaoLocal();
    EXPECT_EQ(dados.Numerador("PRODUTO", "CODIGO", "N"), 6);  // inactive by default
}

// Several keys of a table numbered by its generator in one round trip:
// consecutive and in order, and past the table's own keys when the generator
// is behind any of them; a key the server numbers for remote copies still
// goes one by one through its policy.
TEST_F(AcessoDados, VariasChavesDeUmaVezSeguidasEAlemDasDaTabela) {
    ExecutarScript(dados.Conexao, "create table CAIXA (CODIGO integer not null primary key); create sequence GEN_CAIXA_ID;");
    const struct {
        int linha;  // a key already in the table, 0 for none
        const char* chaves;
        int ressincronizado;
    } casos[] = {
        {0, "101 102 103", 0},
        {100, "101 102 103", 0},  // just below the block
        {101, "104 105 106", 1},  // its first key taken
        {103, "104 105 106", 1},  // its last
        {150, "151 152 153", 1},  // far above it
    };
    int avisos = 0;
    for (const auto& c : casos) {
        Executar("delete from CAIXA");
        Executar("alter sequence GEN_CAIXA_ID restart with 99");
        Valor("select gen_id(GEN_CAIXA_ID, 1) from RDB$DATABASE");  // stands at 100
        if (c.linha) Executar(QStringLiteral("insert into CAIXA (CODIGO) values (%1)").arg(c.linha));
        QStringList chaves;
        for (int k : dados.Numeradores("CAIXA", "CODIGO", 3)) chaves << QString::number(k);
        EXPECT_EQ(chaves.join(' '), c.chaves) << c.linha;
        avisos += c.ressincronizado;
        EXPECT_EQ(LinhasDoLog("Banco").filter("gerador ressincronizado").size(), avisos) << c.linha;
    }
    TPoliticaNumeracaoLocal& politica = PoliticaNumeracaoLocal();
    politica.ChaveDoServidor = [](const QString& t, const QString&) { return t.compare("CAIXA", Qt::CaseInsensitive) == 0; };
    qint64 reservada = 2'000'000'076;
    politica.ProximaChaveReservada = [&](const QString&) { return ++reservada; };
    const std::vector<int> daCopia = dados.Numeradores("CAIXA", "CODIGO", 2);
    PoliticaNumeracaoLocal() = TPoliticaNumeracaoLocal();
    EXPECT_EQ(daCopia, (std::vector<int>{2'000'000'077, 2'000'000'078}));
}
