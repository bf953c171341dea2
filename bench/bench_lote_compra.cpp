// The folder import of purchase XML: 1,000 signed supplier NF-e of one item
// each recorded as finished purchases (each file read, validated by schema,
// signature and recipient, its supplier and product found or created, the
// purchase written in one transaction) - against two baselines: reading and
// checking the same files alone with the same reader ("razao_*", what the
// import adds to the parsing), and the leanest program of the same
// durability ("razao_duravel_*"): the same reading, then on the Firebird C
// API the turn row, the indexed "recorded before?" read, the purchase and its
// lines by statements prepared once, one commit per file. Each import goes
// into a fresh copy of the migrated database; the sides alternate in the same
// run. Figures are per file.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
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

// The lean writer: the supplier and the product registered once for the run
// (every file is of the same issuer and item), then per file the rows the
// import commits, in a transaction of its own.
class TLoteNuo : public TComandosNus {
public:
    explicit TLoteNuo(const TParametrosConexao& p) : TComandosNus(p) {
        m_vez = Preparar("update TRAVA_CADASTRO set VEZES = coalesce(VEZES, 0) + 1 where NOME = 'COMPRA_XML'");
        m_existe = Preparar("select first 1 ID from COMPRA where EMPRESA = 1 and CHAVE = ?");
        m_contar = Preparar("select count(*) from COMPRA");
        m_compra = Preparar(
            "insert into COMPRA (ID, EMPRESA, FORNECEDOR, STATUS, DTENTRADA, DTEMISSAO, NR_NOTA, MODELO, SERIE, CHAVE, SUBTOTAL, "
            "TOTAL, BASE_ICM, TOTAL_ICM, XML, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, LEUXML) values (gen_id(GEN_COMPRA_ID, "
            "1), 1, ?, 'F', ?, ?, ?, 55, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'N', 'N', 'S', 'S') returning ID");
        m_item = Preparar(
            "insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, FK_PRODUTO, QTD, VL_UNITARIO, VL_ITEM, BLOQUEADO, CST_ICM, "
            "BASE_ICMS, ALIQ_ICMS, VL_ICMS, CFOP) values (gen_id(GEN_COMPRA_ITENS_ID, 1), ?, 1, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?, '2102')");
        const int pessoa = Preparar(
            "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
            "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 900001, 'JURIDICA', '00.000.000/0000-00', '', 'FORNECEDOR', "
            "'FORNECEDOR', 'RUA', '1', 'CENTRO', 1, 'X', 'SP', '01000000', current_date, 'N', 'S', 'N', 'N', 'N', 'N', 'S') returning "
            "CODIGO");
        const int produto = Preparar("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, ATIVO, DT_CADASTRO, SERVICO) values "
                                     "(900001, 1, 'PRODUTO DA NOTA', 1, 'S', current_date, 'N') returning CODIGO");
        Iniciar();
        Rodar(pessoa);
        m_fornecedor = Inteiro(pessoa, 0);
        Rodar(produto);
        m_produto = Inteiro(produto, 0);
        Commit();
    }
    void Gravar(const TNotaDoFornecedor& n) {
        const TInfNFe& inf = n.Nota.infNFe;
        const TICMSTot& t = inf.total.ICMSTot;
        const auto dec = [](const Decimal& d) { return QVariant::fromValue(d); };
        Iniciar();
        Rodar(m_vez);
        if (Rodar(m_existe, {n.Chave}) == 0) {
            const QDate emissao = inf.ide.dhEmi.toLocalTime().date();
            Rodar(m_compra, {m_fornecedor, emissao, emissao, inf.ide.nNF, inf.ide.serie, n.Chave, dec(t.vProd), dec(t.vNF), dec(t.vBC),
                             dec(t.vICMS), QString::fromUtf8(n.Xml)});
            const ISC_INT64 compra = Inteiro(m_compra, 0);
            for (const TDet& det : inf.det) {
                const TICMS& icms = det.imposto.ICMS;
                Rodar(m_item, {compra, det.nItem.toInt(), m_produto, dec(det.prod.qCom), dec(det.prod.vUnCom), dec(det.prod.vProd),
                               icms.orig + icms.CST, dec(icms.vBC.value_or(Decimal())), dec(icms.pICMS.value_or(Decimal())),
                               dec(icms.vICMS.value_or(Decimal()))});
            }
        }
        Commit();
    }

    // The purchases recorded (each file must have become one).
    ISC_INT64 Compras() {
        IniciarLeitura();
        Rodar(m_contar);
        Commit();
        return Inteiro(m_contar, 0);
    }

private:
    int m_vez, m_existe, m_contar, m_compra, m_item;
    ISC_INT64 m_fornecedor = 0, m_produto = 0;
};

void BM_LoteXmlCompra1000Arquivos(benchmark::State& estado) {
    QDir().mkpath(ConfiguracaoNFe::PastaDeRaizes());
    CertificadosDeTeste::Gravar(ConfiguracaoNFe::PastaDeRaizes() + "/ac.pem", CertificadosDeTeste::CaPem());
    QTemporaryDir pasta;
    GravarPasta(pasta.path());
    const QStringList nomes = ImportacaoLoteCompra::ArquivosDaPasta(pasta.path());
    std::vector<double> programa, base, baseDuravel;
    int vez = 0, volta = 0;
    for (auto _ : estado) {
        // The leanest durable writer of the same rows: first every other turn.
        const auto duravel = [&] {
            TBancoMigrado banco;
            TDados d;
            Preparar(d, banco);
            const TRegrasDaLeitura regras = ConferenciaXml::RegrasDaEmpresa(d);
            TLoteNuo nuo(banco.Parametros());
            baseDuravel.push_back(Microssegundos([&] {
                                      for (const QString& nome : nomes) {
                                          QFile f(QDir(pasta.path()).filePath(nome));
                                          f.open(QIODevice::ReadOnly);
                                          nuo.Gravar(LeitorNFeCompra::Ler(f.readAll(), regras));
                                      }
                                  }) /
                                  kArquivos);
            if (nuo.Compras() != kArquivos) estado.SkipWithError("a base duravel nao gravou uma compra por arquivo");
        };
        const bool duravelPrimeiro = volta++ % 2 == 0;
        if (duravelPrimeiro) duravel();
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
        if (!duravelPrimeiro) duravel();
    }
    ContarRazoes(estado, programa, base);
    // The same figures over the durable baseline.
    const double p50 = Percentil(baseDuravel, 0.5), p99 = Percentil(baseDuravel, 0.99);
    estado.counters["base_duravel_p50"] = p50;
    estado.counters["base_duravel_p99"] = p99;
    estado.counters["razao_duravel_p50"] = p50 > 0 ? Percentil(programa, 0.5) / p50 : 0;
    estado.counters["razao_duravel_p99"] = p99 > 0 ? Percentil(programa, 0.99) / p99 : 0;
}
BENCHMARK(BM_LoteXmlCompra1000Arquivos)->Iterations(4)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
