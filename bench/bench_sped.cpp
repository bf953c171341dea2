// A month of NFC-e (three items each) through the SPED Fiscal: the run's
// header held, its work rows emptied and staged from the operational tables,
// the EFD ICMS/IPI file written and checked - against the bare reading of
// the same NFC-e and items on the Firebird C API, one line written per row
// to a file. Both run in the same process on the same database, in
// alternating order; p50 and p99 of each and their ratios, with the peak
// resident memory of the process after each size (flat as the month grows:
// the documents are read a page at a time and the lines streamed).
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/DadosSped.h"
#include "fiscal/files/efd/GeracaoEfdIcms.h"
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

namespace {
TBancoMigrado& Banco(int notas) {
    static std::map<int, std::unique_ptr<TBancoMigrado>> bancos;
    auto& b = bancos[notas];
    if (b)
        return *b;
    b = std::make_unique<TBancoMigrado>();
    auto c = b->Conectar();
    for (const char* sql : {
             "update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, UF, ID_CIDADE, CRT) values (1, 'LOJA', 'LOJA', "
             "'12345678000190', 'SP', 3550308, 3) matching (CODIGO)",
             "insert into CONTADOR (CODIGO, NOME) values (1, 'MARIA')",
             "update or insert into UNIDADE (CODIGO, DESCRICAO) values ('UN', 'UNIDADE') matching (CODIGO)",
             "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) values (10, 1, 'CAFE', 1, "
             "'2020-01-01', 'UN', '00', '09012100')"})
        TConsulta(*c, QString::fromLatin1(sql)).Executar();
    TConsulta(*c, QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_EMITENTE, DATA_EMISSAO, TOTAL, SUBTOTAL, "
                                 "SITUACAO) VALUES (:I, :I, '1', 1, 1, DATEADD(MOD(:I, 28) DAY TO DATE '2024-03-01'), 30, 30, 'T'); "
                                 "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, "
                                 "VALOR_ITEM, TOTAL, VDESCONTO, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS) VALUES (3 * :I, :I, 1, 10, 'UN', "
                                 "'5102', '00', '01', 1, 10, 10, 0, 10, 18, 1.8); "
                                 "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, "
                                 "VALOR_ITEM, TOTAL, VDESCONTO, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS) VALUES (3 * :I + 1, :I, 2, 10, 'UN', "
                                 "'5102', '00', '01', 1, 10, 10, 0, 10, 18, 1.8); "
                                 "INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, UNIDADE, CFOP, CST, CST_PIS, QTD, "
                                 "VALOR_ITEM, TOTAL, VDESCONTO, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS) VALUES (3 * :I + 2, :I, 3, 10, 'UN', "
                                 "'5405', '60', '04', 1, 10, 10, 0, 0, 0, 0); "
                                 "I = I + 1; END END").arg(notas))
        .Executar();
    return *b;
}

// The bare side: the month's NFC-e and their items read in full, each
// statement prepared once, and one line per row written to a file.
class TLeituraNua {
public:
    TLeituraNua(const TParametrosConexao& p, QString arquivo)
        : m_nua(p), m_arquivo(std::move(arquivo)),
          m_notas(m_nua.Preparar("select CODIGO, NUMERO, SERIE, CHAVE, DATA_EMISSAO, TOTAL, DESCONTO, SUBTOTAL, BASEICMS, TOTALICMS "
                                 "from NFCE_MASTER where FKEMPRESA = ? and DATA_EMISSAO between '2024-03-01' and '2024-03-31'")),
          m_itens(m_nua.Preparar("select d.ID_PRODUTO, d.DESCRICAO, d.QTD, d.VALOR_ITEM, d.VDESCONTO, d.CST, d.CFOP, d.BASE_ICMS, "
                                 "d.ALIQ_ICMS, d.VALOR_ICMS, d.CST_PIS from NFCE_DETALHE d join NFCE_MASTER n on n.CODIGO = d.FKVENDA "
                                 "where n.FKEMPRESA = ? and n.DATA_EMISSAO between '2024-03-01' and '2024-03-31'")) {}
    long Ler() {
        QFile f(m_arquivo);
        f.open(QIODevice::WriteOnly);
        const QByteArray linha("|C100|1|0||65|00|1|00000001||01032024|01032024|30,00|2|0,00|0,00|30,00|9|0,00|0,00|0,00|\r\n");
        const auto escrever = [&] { f.write(linha); };
        m_nua.IniciarLeitura();
        const long n = m_nua.Rodar(m_notas, {1}, escrever) + m_nua.Rodar(m_itens, {1}, escrever);
        m_nua.Commit();
        return n;
    }

private:
    TComandosNus m_nua;
    QString m_arquivo;
    int m_notas, m_itens;
};

double PicoDeMemoriaMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void BM_SpedFiscalDoMes(benchmark::State& estado) {
    const int notas = int(estado.range(0));
    TDados dados;
    dados.Conexao.Params = Banco(notas).Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    QTemporaryDir pasta;
    TLeituraNua nua(Banco(notas).Parametros(), pasta.filePath(QStringLiteral("nua.txt")));
    TPedidoCabecalhoSped pc;
    pc.Empresa = 1;
    pc.Inicio = QDate(2024, 3, 1);
    pc.Fim = QDate(2024, 3, 31);
    pc.Contador = 1;
    std::vector<double> programa, leitura;  // milliseconds
    long linhas = 0;
    qint64 linhasDoArquivo = 0;
    int vez = 0;
    for (auto _ : estado) {
        EmTurnos(
            vez,
            [&] {
                programa.push_back(Microssegundos([&] {
                    TCabecalhoSped cabecalho(dados, pc);
                    cabecalho.ApagaRegistro(false);
                    TDadosSped(dados, cabecalho.Codigo(), 1, pc.Inicio, pc.Fim, false).ImportarTudo();
                    TPedidoEfdIcms p;
                    p.Empresa = 1;
                    p.Contador = 1;
                    p.Sped = cabecalho.Codigo();
                    p.Inicio = pc.Inicio;
                    p.Fim = pc.Fim;
                    p.PastaDoPrograma = pasta.path();
                    const TResultadoEfdIcms r = GeracaoEfdIcms::Gerar(dados, p);
                    linhasDoArquivo = QFile(r.Caminho).size();
                    cabecalho.Encerrar(r.E110.VlSldCredorTransportar);
                }) / 1000.0);
            },
            [&] { leitura.push_back(Microssegundos([&] { linhas = nua.Ler(); }) / 1000.0); });
    }
    ContarRazoes(estado, programa, leitura);
    estado.counters["linhas_lidas"] = double(linhas);
    estado.counters["bytes_do_arquivo"] = double(linhasDoArquivo);
    estado.counters["memoria_pico_mb"] = PicoDeMemoriaMb();
}
BENCHMARK(BM_SpedFiscalDoMes)->Arg(20000)->Arg(100000)->Iterations(4)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
