// The F2 save of a 500-item NF-e (the header's discount spread over the
// lines, the totals and the stock moved on save) against the bare updates of
// the same rows in one transaction through the Firebird C API, each statement
// prepared once: every line's discount and total, every product's balance and
// the note's totals. Same database, same run, the two sides alternated. The
// counters "razao_p50"/"razao_p99" are the save's time over the bare one's.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "fiscal/nfe/NotaNFe.h"
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"

#include <memory>

namespace {
constexpr int kItens = 500;

void PrepararLoja(TConexao& c) {
    auto sql = [&](const QString& s) { TConsulta(c, s).Executar(); };
    sql("update or insert into EMPRESA (CODIGO, RAZAO, UF, CRT, RECOLHE_FCP, BAIXAR_ESTOQUE_NFE) values (1, 'LOJA', 'SP', 3, "
        "'N', 'S') matching (CODIGO)");
    sql("update or insert into VENDAS_PARAMETROS (EMPRESA, GERA_FI_ES) values (1, 'N') matching (EMPRESA)");
    sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5102, 'VENDA', 'S', 'I', 'S') "
        "matching (CODIGO)");
    sql("update or insert into IBPT (CODIGO, DESCRICAO, NACIONALFEDERAL, ESTADUAL) values ('22021000', 'AGUAS', '10,5', "
        "'18') matching (CODIGO)");
    sql("update or insert into TABELA_ICMS (ORIGEM, SP) values ('SP', 18) matching (ORIGEM)");
    sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
        "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, ISENTO) values (1, 5, 'JURIDICA', '11222333000181', '', 'MERCADO', "
        "'BOM', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '01000000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S', '2') matching (CODIGO)");
    sql(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin insert into PRODUTO (CODIGO, "
                       "EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, NCM, PR_VENDA, CSTICMS, ALIQ_ICM, ATIVO) values "
                       "(:i, 1, 'PRODUTO ' || :i, 1, '2020-01-01', 100000, '22021000', 10, '000', 18, 'S'); i = i + 1; "
                       "end end")
            .arg(kItens));
}

// The bare side: the rows the save writes, by statements prepared once.
class TGravacaoNua : public TComandosNus {
public:
    TGravacaoNua(const TParametrosConexao& p, int nota) : TComandosNus(p), m_nota(nota) {
        m_linha = Preparar("update NFE_DETALHE set DESCONTO = ?, TOTAL = ? where CODIGO = ?");
        m_estoque = Preparar("update PRODUTO set QTD_ATUAL = QTD_ATUAL - ? where CODIGO = ?");
        m_totais = Preparar("update NFE_MASTER set DESCONTO = ?, SUBTOTAL = ?, TOTAL = ? where CODIGO = ?");
    }
    void Gravar(const std::vector<std::pair<int, int>>& linhas, int desconto) {
        Iniciar();
        for (const auto& [codigo, produto] : linhas) {
            Rodar(m_linha, {desconto, 10, codigo});
            Rodar(m_estoque, {1, produto});
        }
        Rodar(m_totais, {desconto, kItens * 10, kItens * 10 - desconto, m_nota});
        Commit();
    }

private:
    int m_nota, m_linha, m_estoque, m_totais;
};

void GravarNFeDe500Itens(benchmark::State& estado) {
    TBancoMigrado banco;
    TDados dados;
    dados.Conexao.Params = banco.Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    PrepararLoja(dados.Conexao);
    TNotaNFe nota = TNotaNFe::Nova(dados, 1);
    nota.Cabecalho().ID_CLIENTE = 5;
    nota.Cabecalho().CFOP = 5102;
    std::vector<std::pair<int, int>> linhas;
    for (int p = 1; p <= kItens; ++p) {
        TLinhaNFe l = nota.NovaLinha();
        nota.TrocarProduto(l, p);
        nota.GravarLinha(l, TEdicaoLinhaNFe{});
        linhas.emplace_back(l.CODIGO, p);
    }
    TGravacaoNua nua(banco.Parametros(), nota.Cabecalho().CODIGO);
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado) {
        // Another discount each time: every line gets a new share.
        const int desconto = 10 + vez % 7;
        EmTurnos(
            vez,
            [&] {
                programa.push_back(Microssegundos([&] {
                    nota.Cabecalho().DESCONTO = Decimal(desconto, 0);
                    nota.Gravar();
                }));
            },
            [&] { base.push_back(Microssegundos([&] { nua.Gravar(linhas, desconto); })); });
    }
    ContarRazoes(estado, programa, base);
}
BENCHMARK(GravarNFeDe500Itens)->Unit(benchmark::kMillisecond)->Iterations(12);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
