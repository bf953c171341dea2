// The back office's two reads that follow the keyboard, each against the
// bare read of the same rows through the engine's C API (statement prepared
// once), the sides alternated in the same run:
// - the sales list of one month with its five card counters over 1,000,000
//   sales (three companies, ten years): every row of the month read as the
//   list's window reads them, then the counters;
// - the quote grid's product search at one keystroke ("CAF") over 200,000
//   products, by the beginning of the description (0) or anywhere in it (1),
//   the rows put into the drop-down's model as the screen does.
// "razao_p50" and "razao_p99" are the program's time over the bare one.
#include "FiltroDeTitulos.h"
#include "sales/orcamento/Orcamento.h"
#include "sales/pedido/ListaVendas.h"
#include "ui/grid/ModeloConsulta.h"

namespace {
constexpr int kProdutos = 200000;

TBancoMigrado& Loja() {
    static std::unique_ptr<TBancoMigrado> banco = [] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        auto sql = [&](const QString& s) { TConsulta(*c, s).Executar(); };
        sql("update or insert into EMPRESA (CODIGO, RAZAO, PESQUISA_POR_PARTE) values (1, 'LOJA', 'N') matching (CODIGO)");
        sql("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'MERCEARIA', 'S') matching (EMPRESA, CODIGO)");
        sql("update or insert into VENDEDORES (CODIGO, NOME, ATIVO) values (1, 'JOAO', 'S') matching (CODIGO)");
        sql(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 300) do begin "
                           "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, "
                           "CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, ISENTO, FONE1, "
                           "CELULAR1) values (1, 1000 + :i, 'FISICA', '', '', 'CLIENTE ' || :i, 'CLIENTE ' || :i, 'RUA', '1', "
                           "'CENTRO', 1, 'X', 'SP', '01000000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S', '2', '', ''); "
                           "i = i + 1; end end"));
        sql(QStringLiteral(
                "execute block as declare i integer = 1; declare w varchar(20); begin while (i <= %1) do begin "
                "w = decode(mod(i, 20), 0, 'ARROZ', 1, 'FEIJAO', 2, 'CAFE', 3, 'ACUCAR', 4, 'OLEO', 5, 'SABAO', 6, 'LEITE', "
                "7, 'BISCOITO', 8, 'MACARRAO', 9, 'FARINHA', 10, 'SAL', 11, 'MOLHO', 12, 'SUCO', 13, 'AGUA', 14, 'PAPEL', "
                "15, 'DETERGENTE', 16, 'CREME', 17, 'CHOCOLATE', 18, 'CERVEJA', 'REFRIGERANTE'); "
                "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, PR_VENDA, ATIVO) "
                "values (:i, 1, :w || ' MARCA ' || mod(:i * 7919, 1000) || ' ' || :i, 1, 'UN', '2020-01-01', 10, 5, "
                "iif(mod(:i, 50) = 0, 'N', 'S')); i = i + 1; end end")
                .arg(kProdutos));
        // Sales: mostly finished, some held and cancelled, a few open with their item.
        sql(QStringLiteral(
                "execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, HORA, SITUACAO, FKEMPRESA, TELA, ID_CLIENTE, FK_VENDEDOR, "
                "FK_CAIXA, SUBTOTAL, DESCONTO, TOTAL, TIPO) values (:i, dateadd(-mod(:i, 3650) day to date '2026-04-30'), "
                "time '10:00', decode(mod(:i, 10), 0, 'C', 1, 'G', 2, 'X', 'F'), mod(:i, 3) + 1, iif(mod(:i, 2) = 0, "
                "'PVENDA', 'PDV'), mod(:i, 300) + 1001, 1, 1, 100, 0, 100, 'V'); "
                "if (mod(:i, 10) = 2) then insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) "
                "values (:i, :i, 1, 1, 1, 100, 100); i = i + 1; end end")
                .arg(FiltroDeTitulos::kTitulos));
        return b;
    }();
    return *banco;
}

void BM_ListaDeVendasComContadores(benchmark::State& estado) {
    ListaVendas::TFiltro f;
    f.Empresa = 1;
    f.Inicio = QDate(2026, 4, 1);
    f.Fim = QDate(2026, 4, 30);
    f.Descendente = true;
    FiltroDeTitulos::Medir(estado, Loja(),
                           "select CODIGO, TOTAL from VENDAS_MASTER where FKEMPRESA = 1 and DATA_EMISSAO between "
                           "'2026-04-01' and '2026-04-30' order by CODIGO desc",
                           [&](TDados& dados) {
                               auto q = ListaVendas::AbrirLista(dados, f);
                               int linhas = 0;
                               for (q->Primeiro(); !q->Eof(); q->Proximo()) {
                                   benchmark::DoNotOptimize(q->Campo("RAZAO").Valor());
                                   ++linhas;
                               }
                               const ListaVendas::TContadores c = ListaVendas::Contar(dados, f);
                               benchmark::DoNotOptimize(c.Quantidade[0]);
                               return linhas;
                           });
}
BENCHMARK(BM_ListaDeVendasComContadores)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_BuscaDoProdutoNaGradeDoOrcamento(benchmark::State& estado) {
    const bool porParte = estado.range(0) == 1;
    const char* nua = porParte ? "select first 100 CODIGO, QTD_ATUAL from PRODUTO where ATIVO = 'S' and DESCRICAO containing "
                                 "'CAF' order by DESCRICAO"
                               : "select first 100 CODIGO, QTD_ATUAL from PRODUTO where ATIVO = 'S' and DESCRICAO starting "
                                 "with 'CAF' order by DESCRICAO";
    TModeloConsulta modelo;
    FiltroDeTitulos::Medir(estado, Loja(), nua, [&](TDados& dados) {
        std::vector<QVariantList> linhas;
        for (const auto& p : Orcamento::ProdutosDaBusca(dados, QStringLiteral("CAF"), porParte))
            linhas.push_back({p.Codigo, p.Descricao, QVariant::fromValue(p.QtdAtual), QVariant::fromValue(p.PrVenda)});
        const int n = int(linhas.size());
        modelo.Definir({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD_ATUAL"), QStringLiteral("PR_VENDA")},
                       {TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Decimal, TTipoCampo::Decimal}, std::move(linhas));
        return n;
    });
}
BENCHMARK(BM_BuscaDoProdutoNaGradeDoOrcamento)->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return FiltroDeTitulos::Rodar(argc, argv); }
