// Finalising a 200-line sale return with its NF-e draft (stock back, the
// movement rows, the returned quantities, the customer's credit, the NF-e
// header and lines) against the leanest bare writes of the same rows in one
// transaction through the Firebird C API: one block prepared once, one pass
// over the return's lines, one commit. Same
// database, same run, the two sides alternated; each turn finalises a fresh
// open return of the same sale. "razao_p50"/"razao_p99": program over bare.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "sales/devolucao/DevolucaoController.h"
#include "support/BancoMigrado.h"

namespace {
constexpr int kLinhas = 200;
const char* const kChave = "15260111222333000181650010000000071000000070";

void PrepararLoja(TConexao& c) {
    auto sql = [&](const QString& s) { TConsulta(c, s).Executar(); };
    sql("update or insert into EMPRESA (CODIGO, RAZAO, UF, CRT, NFE_SERIE) values (1, 'LOJA', 'PA', 3, '1') matching (CODIGO)");
    sql("update or insert into CFOP (CODIGO, DESCRICAO) values (1202, 'DEVOLUCAO DE VENDA') matching (CODIGO)");
    sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
        "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 50, 'FISICA', '', '', 'MARIA', 'MARIA', "
        "'RUA', '1', 'CENTRO', 1, 'X', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)");
    sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (7, 'F', 1, 50)");
    sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, SITUACAO, CHAVE) values (70, 7, 'T', '%1')").arg(QLatin1String(kChave)));
    sql(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin insert into PRODUTO (CODIGO, EMPRESA, "
                       "DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO, NCM, UNIDADE) values (:i, 1, 'PRODUTO ' || :i, 1, "
                       "'2020-01-01', 1000, 'N', '61091000', 'UN'); insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, "
                       "PRECO, TOTAL, QTD_DEVOLVIDA) values (1000 + :i, 7, :i, :i, 1000000, 10, 10000000, 0); insert into "
                       "NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, CFOP, CST, BASE_ICMS, ALIQ_ICMS, "
                       "VALOR_ICMS) values (:i, 70, :i, :i, 1000000, 10, 10000000, '5102', '000', 10000000, 17, 1700000); i = i + 1; "
                       "end end")
            .arg(kLinhas));
}

// A fresh open return of one unit of every sale line.
void NovaDevolucao(TConexao& c, int codigo) {
    TConsulta(c, QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA) values (%1, 7, 50, "
                                "'A', 1)")
                     .arg(codigo))
        .Executar();
    TConsulta(c, QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, "
                                "QTD, PRECO, TOTAL) select %1 * 1000 + ITEM, %1, ITEM, ID_PRODUTO, CODIGO, QTD, 1, PRECO, PRECO from "
                                "VENDAS_DETALHE where FKVENDA = 7")
                     .arg(codigo))
        .Executar();
}

// The bare side: the rows the finalisation writes, by one block prepared
// once and run once a turn: a single pass over the return's lines, each
// written by its primary key (stock, movement, returned quantity, NF-e line),
// then the credit and the header, in one transaction and one commit - no
// statement sent per line and no table walked (its notes take negative keys,
// out of the generator's way).
class TDevolucaoNua : public TComandosNus {
public:
    explicit TDevolucaoNua(const TParametrosConexao& p) : TComandosNus(p) {
        m_bloco = Preparar(
            "execute block (D integer = ?, N integer = ?, T numeric(18,2) = ?) as "
            "declare P type of column DEVOLUCAO_DETALHE.FK_PRODUTO; declare V type of column DEVOLUCAO_DETALHE.FK_DEVOLUCAO_ITEM; "
            "declare I type of column DEVOLUCAO_DETALHE.ITEM; declare Q type of column DEVOLUCAO_DETALHE.QTD; "
            "declare PR type of column DEVOLUCAO_DETALHE.PRECO; declare TT type of column DEVOLUCAO_DETALHE.TOTAL; "
            "begin "
            "insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, SITUACAO, FINALIDADE, ID_CLIENTE, FKEMPRESA) values "
            "(:N, :N, '9', '55', '1', '3', 50, 1); "
            "for select FK_PRODUTO, FK_DEVOLUCAO_ITEM, ITEM, QTD, PRECO, TOTAL from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = :D "
            "into :P, :V, :I, :Q, :PR, :TT do begin "
            "update PRODUTO set QTD_ATUAL = QTD_ATUAL + :Q where CODIGO = :P; "
            "insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_F, QTD_A, TRANSACAO, MOTIVO) values "
            "(gen_id(GEN_ACERTA_ESTOQUE_ID, 1), :P, current_date, 'E', 0, :Q, 'DEV.VENDA', 'DEVOLUCAO DE VENDA'); "
            "update VENDAS_DETALHE set QTD_DEVOLVIDA = QTD_DEVOLVIDA + :Q where CODIGO = :V; "
            "insert into NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, CFOP, QTD, PRECO, TOTAL, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS) "
            "values (gen_id(GEN_NFE_DETALHE, 1), :N, :I, :P, '1202', :Q, :PR, :TT, :TT, 17, :TT * 0.17); "
            "end "
            "insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR) values (gen_id(GEN_CLIENTE_CREDITO, 1), 50, 'G', :T); "
            "update DEVOLUCAO_MASTER set SITUACAO = 'F', TOTAL = :T where CODIGO = :D; "
            "end");
    }
    void Finalizar(int devolucao, int nota) {
        Iniciar();
        Rodar(m_bloco, {devolucao, nota, kLinhas * 10});
        Commit();
    }

private:
    int m_bloco;
};

void FinalizarDevolucaoDe200Linhas(benchmark::State& estado) {
    TBancoMigrado banco;
    TDados dados;
    dados.Conexao.Params = banco.Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    PrepararLoja(dados.Conexao);
    TDevolucaoNua nua(banco.Parametros());
    std::vector<double> programa, base;
    int vez = 0, devolucao = 100;
    for (auto _ : estado) {
        const int esta = ++devolucao;
        estado.PauseTiming();
        NovaDevolucao(dados.Conexao, esta);
        NovaDevolucao(dados.Conexao, esta + 50000);  // the bare side's own return
        estado.ResumeTiming();
        EmTurnos(
            vez,
            [&] {
                programa.push_back(Microssegundos([&] {
                    TDevolucaoController(dados).FinalizarDevolucaoVenda(esta, TDestinoFinanceiroDevolucao::dfGeraCredito, true);
                }));
            },
            [&] { base.push_back(Microssegundos([&] { nua.Finalizar(esta + 50000, -esta); })); });
    }
    ContarRazoes(estado, programa, base);
}
BENCHMARK(FinalizarDevolucaoDe200Linhas)->Unit(benchmark::kMillisecond)->Iterations(12);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
