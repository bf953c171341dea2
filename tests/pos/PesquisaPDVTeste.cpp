// The lists of the till's search windows: the detailed product search by each
// filter (texts at the start or anywhere, stock, brand, code and barcode) and
// the salespeople / delivery people by the start of the name.
#include "BaseCaixa.h"
#include "platform/db/Consulta.h"
#include "pos/ConsultasPDV.h"
#include "pos/PesquisaPDV.h"

#include <gtest/gtest.h>

namespace {
class PesquisaPDV : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Sql("insert into MARCA (CODIGO, DESCRICAO) values (1, 'TRAMONTINA')");
        Sql("insert into MARCA (CODIGO, DESCRICAO) values (2, 'DAVIDE')");
        // The products differ in what the filters look at: 1 and 2 have brand, location and
        // barcode, 3 has no stock and no brand, and 4 is inactive.
        Produto(1, "30", "5", {"REFERENCIA='REF-9'", "LOCALIZACAO='CORREDOR 2'", "FK_MARCA=2", "CODBARRA='7890000000011'"});
        Produto(2, "1.5", "100", {"FK_MARCA=1", "CODBARRA='7890000000028'", "LOCALIZACAO='CORREDOR 1'"});
        Produto(3, "9", "0");
        Produto(4, "9", "7", {"ATIVO='N'"});
        // The descriptions are replaced after the inserts. "CAMPARI" holds "PAR" in the middle,
        // which separates a search at the start from one anywhere.
        Sql("update PRODUTO set DESCRICAO = 'CAMPARI 900ML' where CODIGO = 1");
        Sql("update PRODUTO set DESCRICAO = 'PARAFUSO 3MM' where CODIGO = 2");
        Sql("update PRODUTO set DESCRICAO = 'PARAFINA SEM ESTOQUE' where CODIGO = 3");
        Sql("update PRODUTO set DESCRICAO = 'PARAFUSO INATIVO' where CODIGO = 4");
    }
    // Runs one search and returns code and brand of each row in the order it came, such as
    // "1/DAVIDE 2/TRAMONTINA"; a product without a brand gives "3/". PrepararPesquisaDetalhada
    // only readies the query, so it has to be opened here.
    QString Pesquisar(const TFiltroPesquisaDetalhada& f, bool porParte, bool estoqueFiscal) {
        TConfigPDV c;
        c.PesquisaPorParte = porParte;
        c.ChecaEstoqueFiscal = estoqueFiscal;
        TConsulta q(dados->Conexao);
        PrepararPesquisaDetalhada(*dados, f, c, q);
        q.Abrir();
        QStringList r;
        for (; !q.Eof(); q.Proximo())
            r << q.Campo(QStringLiteral("CODIGO")).ComoTexto() + QLatin1Char('/') + q.Campo(QStringLiteral("MARCA")).ComoTexto();
        return r.join(QLatin1Char(' '));
    }
};
}

TEST_F(PesquisaPDV, CadaFiltroAchaOsProdutosAtivosDaEmpresa) {
    // The inner braces fill the filter in order: code, description, reference, location, brand and
    // barcode. An empty one does not filter. Results come by description, so PARAFINA, code 3,
    // precedes PARAFUSO, code 2, and product 3 appears only when the fiscal stock flag is on.
    struct Caso {
        const char* nome;
        TFiltroPesquisaDetalhada filtro;
        bool porParte, estoqueFiscal;
        const char* esperado;
    } casos[] = {
        {"descricao no comeco", {{}, "par"}, false, false, "2/TRAMONTINA"},
        {"descricao em qualquer parte", {{}, "PAR"}, true, false, "1/DAVIDE 2/TRAMONTINA"},
        {"sem estoque so com o estoque fiscal", {{}, "PARAF"}, false, true, "3/ 2/TRAMONTINA"},
        {"codigo igual", {"1"}, false, false, "1/DAVIDE"},
        {"codigo que nao e numero nao acha nada", {"1A"}, false, false, ""},
        {"referencia", {{}, {}, "ref-"}, false, false, "1/DAVIDE"},
        {"localizacao", {{}, {}, {}, "CORREDOR"}, false, false, "1/DAVIDE 2/TRAMONTINA"},
        {"marca", {{}, {}, {}, {}, "tram"}, false, false, "2/TRAMONTINA"},
        {"codigo de barras igual", {{}, {}, {}, {}, {}, "7890000000011"}, false, false, "1/DAVIDE"},
        {"codigo de barras pela metade nao acha", {{}, {}, {}, {}, {}, "789000"}, false, false, ""},
        {"filtros juntos", {{}, "PAR", {}, "CORREDOR 1"}, true, false, "2/TRAMONTINA"},
        {"aspas sao texto", {{}, "O'BRIEN'; delete from PRODUTO"}, true, true, ""},
    };
    for (const Caso& c : casos) {
        // Adds the case's name to a failure message, since the cases share one check.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Pesquisar(c.filtro, c.porParte, c.estoqueFiscal), QString::fromLatin1(c.esperado));
    }
    // The last case carries a quote and a delete command as its search text. The four products
    // still being there shows that it was treated as text.
    EXPECT_EQ(Valor("select count(*) from PRODUTO").toInt(), 4);
}

TEST_F(PesquisaPDV, VendedoresDaEmpresaEEntregadoresPeloComecoDoNome) {
    Sql("insert into VENDEDORES (CODIGO, NOME, EMPRESA) values (1, 'MARIA SOUZA', 1)");
    Sql("insert into VENDEDORES (CODIGO, NOME, EMPRESA) values (2, 'MARCOS LIMA', 1)");
    // Begins with "MAR" like two others but belongs to company 2, so it must stay out of the lists
    // below.
    Sql("insert into VENDEDORES (CODIGO, NOME, EMPRESA) values (3, 'MARTA DE OUTRA LOJA', 2)");
    Sql("insert into VENDEDORES (CODIGO, NOME, EMPRESA) values (4, 'ANA MARIA', 1)");
    Sql("insert into ENTREGADOR (CODIGO, NOME) values (1, 'JOAO MOTO')");
    Sql("insert into ENTREGADOR (CODIGO, NOME) values (2, 'JOSE BIKE')");
    // Lists the codes, which are the first column, in the order the query gives them.
    auto lista = [this](TPessoasDaVenda quem, const QString& inicio) {
        TConsulta q(dados->Conexao);
        PrepararPessoasDaVenda(*dados, quem, inicio, q);
        q.Abrir();
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto();
        return r.join(QLatin1Char(' '));
    };
    // The order is by name and not by code: MARCOS, code 2, comes before MARIA, code 1. ANA MARIA
    // is left out because her name does not start with the text.
    EXPECT_EQ(lista(TPessoasDaVenda::Vendedores, "mar"), "2 1") << "pelo nome, so da empresa, so no comeco";
    // An empty start does not filter by name, and the company still does, so three of the four
    // come back.
    EXPECT_EQ(lista(TPessoasDaVenda::Vendedores, ""), "4 2 1");
    EXPECT_EQ(lista(TPessoasDaVenda::Entregadores, "jo"), "1 2");
    EXPECT_EQ(lista(TPessoasDaVenda::Entregadores, "jose"), "2");
}
