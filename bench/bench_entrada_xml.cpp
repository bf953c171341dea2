// A supplier's NF-e of 500 items taken into the purchase entry: the file read
// by the safe reader, validated by the official schema, its signature and
// recipient checked, and staged (supplier, header, 500 lines matched and
// costed, duplicatas) in one write - against a bare libxml2 parse of the
// same bytes. The two sides alternate in the same run; "razao_*" is the
// program's time over the bare parse.
#include "PrincipalDoBench.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"
#include "support/BancoMigrado.h"

#include <libxml/parser.h>

namespace {
QByteArray NotaDe500Itens() {
    TNotaDeTeste t;
    t.itens.clear();
    for (int i = 1; i <= 500; ++i) {
        TItemDeTeste item;
        item.cProd = QStringLiteral("P%1").arg(i);
        item.xProd = QStringLiteral("PRODUTO DO FORNECEDOR %1 CX/12").arg(i);
        item.uCom = QStringLiteral("CX");
        item.uTrib = QStringLiteral("UN");
        item.qCom = QStringLiteral("2");
        item.qTrib = QStringLiteral("24");
        item.vProd = QStringLiteral("48.00");
        t.itens.push_back(item);
    }
    t.dups = {{"001", "2027-01-20", "24000.00"}};
    return NotaAssinada(t, QStringLiteral("bench-500-itens.xml"));
}

void BM_EntradaXml500Itens(benchmark::State& estado) {
    const QByteArray xml = NotaDe500Itens();
    TBancoMigrado banco;
    TDados dados;
    dados.Conexao.Params = banco.Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    TConsulta(dados.Conexao, QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO, CNPJ, UF) values (1, 'LOJA', "
                                            "'99.888.777/0001-61', 'SP') matching (CODIGO)"))
        .Executar();
    if (dados.Transacao.Ativa()) dados.Transacao.Commit();
    const TRegrasDaLeitura regras = ConferenciaXml::RegrasDaEmpresa(dados);
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado) {
        EmTurnos(
            vez, [&] { programa.push_back(Microssegundos([&] { ConferenciaXml::Importar(dados, LeitorNFeCompra::Ler(xml, regras)); })); },
            [&] {
                base.push_back(Microssegundos([&] {
                    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
                    benchmark::DoNotOptimize(doc);
                    xmlFreeDoc(doc);
                }));
            });
    }
    ContarRazoes(estado, programa, base);
}
BENCHMARK(BM_EntradaXml500Itens)->Iterations(6)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
