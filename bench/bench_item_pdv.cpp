// Entering one item by barcode at the till (look-up, guards, the atomic write
// of the line with its stock movement, the sale's totals) on a shop of 100,000
// products and 1,000,000 sale lines, on the embedded engine and on a loopback
// server. The baseline is the lean item (TBaseNua): what a careful programmer
// writes on the Firebird C API for the same rows and the same durability - one
// read of the product, the line inserted with its key from the generator, the
// stock update, the sale's totals by increment, one commit - on the same
// database, into an open sale of its own replaced as often as the till's.
// Reported as p50 and p99 of each and their ratios, with the pages each side
// writes per item and, embedded, the CPU time of each. The two sides take
// turns at going first. A second pair runs with forced writes off on both
// sides: there the disk no longer hides what the program adds to the work.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "pos/ItemPDV.h"
#include <QHash>
#include "pos/ProdutoPDV.h"
#include "pos/VendaPDV.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include "platform/db/FbInterno.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <stdexcept>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int kProdutos = 100000;
constexpr int kVendasAntigas = 100000;  // 10 lines each

const char* kPovoar = R"(
update or insert into EMPRESA (CODIGO, RAZAO, BLOQUEAR_ESTOQUE_NEGATIVO) values (1, 'LOJA', 'N') matching (CODIGO);
update or insert into VENDAS_PARAMETROS (EMPRESA, PREFIXO_BALANCA, MODELO_BALANCA, CLIENTE_PADRAO) values (1, '2', 1, 1) matching (EMPRESA);
set term ^ ;
execute block as
  declare variable i integer = 1;
begin
  while (i <= 100000) do
  begin
    insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, CODBARRA)
      values (:i, 1, 'PRODUTO ' || :i, 1, '2020-01-01', 1000000, 9.90, 789000000000 + :i);
    i = i + 1;
  end
end^
execute block as
  declare variable v integer = 1;
  declare variable k integer;
begin
  while (v <= 100000) do
  begin
    insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, TELA, FK_CAIXA, TOTAL) values (:v, 'F', 1, 'PDV', 9, 99);
    k = 1;
    while (k <= 10) do
    begin
      insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO)
        values (:v, mod(:v * 10 + :k, 100000) + 1, :k, 1, 9.90, 9.90, 9.90, 'F');
      k = k + 1;
    end
    v = v + 1;
  end
end^
set term ; ^
set generator GEN_VENDAS_MASTER_ID to 100000;
commit;
)";

// An open sale for the lean side's lines, opened like the till's.
int AbrirVendaNua(TConexao& c) {
    TTransacao t(c);
    t.Iniciar();
    TConsulta q(c, QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, TELA, FK_CAIXA, TOTAL) values "
                                  "(gen_id(GEN_VENDAS_MASTER_ID, 1), 'X', 1, 'PDV', 9, 0) returning CODIGO"),
                &t);
    q.Abrir();
    const int v = q.Campo(0).ComoInteiro();
    t.Commit();
    return v;
}

struct TLoja {
    std::unique_ptr<TBancoMigrado> embutido;
    std::unique_ptr<TServidorFirebird> servidor;
    TParametrosConexao parametros;
};

// One shop per side and durability. With forced writes off on both sides the
// figures show the software's own cost, which synchronous writes would swamp.
TLoja g_lojas[2][2];

TLoja& Loja(bool noServidor, bool duravel) {
    TLoja& l = g_lojas[noServidor][duravel];
    if (!l.parametros.Itens().isEmpty()) return l;
    if (noServidor) {
        l.servidor = std::make_unique<TServidorFirebird>();
        const QString arquivo = l.servidor->Pasta() + QStringLiteral("/loja.fdb");
        QFile::copy(TBancoMigrado::Modelo(), arquivo);
        QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        l.parametros.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
        l.parametros.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        l.parametros.Definir(QStringLiteral("Port"), QString::number(l.servidor->Porta()));
        l.parametros.Definir(QStringLiteral("Database"), arquivo);
        l.parametros.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        l.parametros.Definir(QStringLiteral("Password"), SenhaDeTeste());
    } else {
        l.embutido = std::make_unique<TBancoMigrado>();
        l.parametros = l.embutido->Parametros();
    }
    // Set before filling: a shop without forced writes is filled without them too.
    TConexao::DefinirEscritaForcada(l.parametros, duravel);
    TConexao c;
    c.Params = l.parametros;
    c.Conectar();
    ExecutarScript(c, kPovoar);
    c.Desconectar();
    return l;
}

// Pages the till's attachment has written so far.
long long PaginasEscritas(TConexao& c) {
    FbInterno::Status st;
    const unsigned char itens[] = {isc_info_writes, isc_info_end};
    unsigned char resp[32] = {};
    c.Anexo()->getInfo(&st, sizeof itens, itens, sizeof resp, resp);
    const short n = short(isc_vax_integer(reinterpret_cast<const char*>(resp + 1), 2));
    return isc_vax_integer(reinterpret_cast<const char*>(resp + 3), n);
}

// CPU time of this thread: on the embedded engine the engine's work runs in
// the caller's thread, so this is what the item costs apart from waiting on
// the disk, a figure that a loaded machine's queue does not inflate.
double CpuDaThreadUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void Medir(benchmark::State& estado, bool noServidor, bool duravel) {
    TLoja& loja = Loja(noServidor, duravel);
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.Params = loja.parametros;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.idCaixa = 1;
    dados.Lote = 1;
    dados.TerminalCaixa = true;
    dados.tela = QStringLiteral("PDV");
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    TBaseNua nuaC(loja.parametros, AbrirVendaNua(dados.Conexao));
    std::mt19937 sorteio(17);
    std::uniform_int_distribution<int> produto(1, kProdutos);
    std::vector<double> nua, pdv, cpuNua, cpuPdv;
    long long escritasNua = 0, escritasPdv = 0;
    int n = 0;
    // A profiler attaches once this shows: the shop is filled by then.
    if (qEnvironmentVariableIsSet("ARERAV_BENCH_AVISAR_MEDICAO")) {
        std::fprintf(stderr, "medindo\n");
        std::fflush(stderr);
    }
    for (auto _ : estado) {
        const QString barra = QString::number(789000000000LL + produto(sorteio));
        const auto ladoNu = [&] {
            const long long nua0 = nuaC.PaginasEscritas();
            QElapsedTimer t;
            const double cpu = CpuDaThreadUs();
            t.start();
            nuaC.Item(barra.toUtf8());
            nua.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
            cpuNua.push_back(CpuDaThreadUs() - cpu);
            escritasNua += nuaC.PaginasEscritas() - nua0;
        };
        const auto ladoPdv = [&] {
            const long long pdv0 = PaginasEscritas(dados.Conexao);
            QElapsedTimer t;
            const double cpu = CpuDaThreadUs();
            t.start();
            QString ajustado;
            bool viaEmbalagem = false;
            busca.LocalizarProdutoPorEntrada(barra, barra, ajustado, viaEmbalagem);
            venda.Campos.Produto = ajustado;
            venda.Campos.Qtd = QStringLiteral("1");
            venda.Campos.Preco = QStringLiteral("9,90");
            const TItemPDV::TResultado r = item.InsereItemDosCampos();
            pdv.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
            cpuPdv.push_back(CpuDaThreadUs() - cpu);
            escritasPdv += PaginasEscritas(dados.Conexao) - pdv0;
            if (r.Desfecho != TItemPDV::TDesfecho::Lancado && r.Desfecho != TItemPDV::TDesfecho::Somado)
                estado.SkipWithError("o item nao entrou");
        };
        // Order alternated: each side runs first half of the time, so neither
        // always finds the product's pages just read by the other.
        if (n % 2 == 0) {
            ladoNu();
            ladoPdv();
        } else {
            ladoPdv();
            ladoNu();
        }
        // A sale of the till rarely holds more than a few dozen lines.
        if (++n % 50 == 0) {
            venda.ConcluirEAbrirProximaVenda();
            nuaC.DefinirVenda(AbrirVendaNua(dados.Conexao));
        }
    }
    ContarRazoes(estado, pdv, nua);  // microseconds
    // On the server this is only the client's share.
    estado.counters["nua_cpu_p50_us"] = Percentil(cpuNua, 0.5);
    estado.counters["pdv_cpu_p50_us"] = Percentil(cpuPdv, 0.5);
    estado.counters["nua_paginas_por_item"] = n ? double(escritasNua) / n : 0;
    estado.counters["pdv_paginas_por_item"] = n ? double(escritasPdv) / n : 0;
}

void BM_ItemPorCodigoDeBarrasEmbutido(benchmark::State& s) { Medir(s, false, true); }
void BM_ItemPorCodigoDeBarrasServidorLoopback(benchmark::State& s) { Medir(s, true, true); }
void BM_ItemSemEscritaForcadaEmbutido(benchmark::State& s) { Medir(s, false, false); }
void BM_ItemSemEscritaForcadaServidorLoopback(benchmark::State& s) { Medir(s, true, false); }
BENCHMARK(BM_ItemPorCodigoDeBarrasEmbutido)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemPorCodigoDeBarrasServidorLoopback)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemSemEscritaForcadaEmbutido)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemSemEscritaForcadaServidorLoopback)->Iterations(1000)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv) {
    // The loopback servers stop before the program's exit, never left running.
    return PrincipalDoBench(argc, argv, [] {
        for (auto& porLado : g_lojas)
            for (TLoja& l : porLado) l = TLoja{};
    });
}
