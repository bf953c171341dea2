// The folder import of purchase XML: 1,000 signed supplier NF-e of one item
// each recorded as finished purchases (each file read, validated by schema,
// signature and recipient, its supplier and product found or created, the
// purchase written in one transaction) - against reading and checking the
// same files alone with the same reader. Each import goes into a fresh copy
// of the migrated database; the sides alternate in the same run. Figures are
// per file; "razao_*" is the import over the reading alone.
#include "PrincipalDoBench.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/LeitorNFeCompra.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"
#include "purchases/lote/ImportacaoLoteCompra.h"
#include "support/BancoMigrado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
constexpr int kArquivos = 1000;

void GravarPasta(const QString& pasta) {
    for (int n = 1; n <= kArquivos; ++n) {
        TNotaDeTeste t;
        t.numero = 10000 + n;
        QFile f(QDir(pasta).filePath(QStringLiteral("%1-nfe.xml").arg(t.numero)));
        f.open(QIODevice::WriteOnly);
        f.write(NotaAssinada(t));
    }
}

void Preparar(TDados& d, TBancoMigrado& banco) {
    d.Conexao.Params = banco.Parametros();
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    for (const char* sql : {"update or insert into EMPRESA (CODIGO, RAZAO, CNPJ, UF, CRT) values (1, 'LOJA', '99.888.777/0001-61', "
                            "'SP', 3) matching (CODIGO)",
                            "update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') matching "
                            "(EMPRESA, CODIGO)"})
        TConsulta(d.Conexao, QLatin1String(sql)).Executar();
    if (d.Transacao.Ativa()) d.Transacao.Commit();
}

void BM_LoteXmlCompra1000Arquivos(benchmark::State& estado) {
    QDir().mkpath(ConfiguracaoNFe::PastaDeRaizes());
    CertificadosDeTeste::Gravar(ConfiguracaoNFe::PastaDeRaizes() + "/ac.pem", CertificadosDeTeste::CaPem());
    QTemporaryDir pasta;
    GravarPasta(pasta.path());
    const QStringList nomes = ImportacaoLoteCompra::ArquivosDaPasta(pasta.path());
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado) {
        EmTurnos(
            vez,
            [&] {
                TBancoMigrado banco;
                TDados d;
                Preparar(d, banco);
                const TRegrasDaLeitura regras = ConferenciaXml::RegrasDaEmpresa(d);
                programa.push_back(Microssegundos([&] {
                                       const TResultadoLote r = ImportacaoLoteCompra::Processar(d, pasta.path(), nomes, regras);
                                       if (!r.erros.isEmpty()) estado.SkipWithError(r.erros.first().toUtf8().constData());
                                   }) /
                                   kArquivos);
            },
            [&] {
                TBancoMigrado banco;
                TDados d;
                Preparar(d, banco);
                const TRegrasDaLeitura regras = ConferenciaXml::RegrasDaEmpresa(d);
                base.push_back(Microssegundos([&] {
                                   for (const QString& nome : nomes) {
                                       QFile f(QDir(pasta.path()).filePath(nome));
                                       f.open(QIODevice::ReadOnly);
                                       benchmark::DoNotOptimize(LeitorNFeCompra::Ler(f.readAll(), regras));
                                   }
                               }) /
                               kArquivos);
            });
    }
    ContarRazoes(estado, programa, base);
}
BENCHMARK(BM_LoteXmlCompra1000Arquivos)->Iterations(4)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
