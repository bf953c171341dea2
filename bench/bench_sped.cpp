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
#include "fiscal/files/sintegra/FonteSintegraBanco.h"
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"

#include <algorithm>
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
    std::vector<double> programa, leitura, arquivo;  // milliseconds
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
                    TResultadoEfdIcms r;
                    // The file alone (after the staging), to follow the writer's own reads.
                    arquivo.push_back(Microssegundos([&] { r = GeracaoEfdIcms::Gerar(dados, p); }) / 1000.0);
                    linhasDoArquivo = QFile(r.Caminho).size();
                    cabecalho.Encerrar(r.E110.VlSldCredorTransportar);
                }) / 1000.0);
            },
            [&] { leitura.push_back(Microssegundos([&] { linhas = nua.Ler(); }) / 1000.0); });
    }
    ContarRazoes(estado, programa, leitura);
    estado.counters["linhas_lidas"] = double(linhas);
    estado.counters["bytes_do_arquivo"] = double(linhasDoArquivo);
    std::sort(arquivo.begin(), arquivo.end());
    estado.counters["arquivo_ms"] = arquivo.empty() ? 0.0 : arquivo[arquivo.size() / 2];
    estado.counters["memoria_pico_mb"] = PicoDeMemoriaMb();
}
BENCHMARK(BM_SpedFiscalDoMes)->Arg(20000)->Arg(100000)->Iterations(4)->Unit(benchmark::kMillisecond);

// A month of purchases (50 items each) through the Sintegra file: registers
// 50, 54 and 75 read and streamed a line at a time, against the bare reading
// of the same purchase items, one 126-character line written per row.
TBancoMigrado& BancoSintegra(int compras) {
    static std::unique_ptr<TBancoMigrado> b;
    if (b)
        return *b;
    b = std::make_unique<TBancoMigrado>();
    auto c = b->Conectar();
    for (const char* sql : {
             "update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, UF, CIDADE, ID_CIDADE, CEP, ENDERECO, NUMERO, "
             "BAIRRO, FONE, CRT) values (1, 'LOJA', 'LOJA', '12345678000190', '111111111111', 'SP', 'SAO PAULO', 3550308, "
             "'01001000', 'RUA A', '10', 'CENTRO', '1133334444', 3) matching (CODIGO)",
             "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
             "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 57, 'JURIDICA', '11222333000181', '', "
             "'FORNECEDOR', 'F', 'RUA', '1', 'CENTRO', 3550308, 'X', 'SP', '01000000', '2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S')",
             "update or insert into UNIDADE (CODIGO, DESCRICAO) values ('UN', 'UNIDADE') matching (CODIGO)",
             "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, UNIDADE, TIPO, NCM) values (10, 1, 'CAFE', 1, "
             "'2020-01-01', 'UN', '00', '09012100')"})
        TConsulta(*c, QString::fromLatin1(sql)).Executar();
    TConsulta(*c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; DECLARE VARIABLE J INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, MODELO, SERIE, SUBTOTAL, FRETE, SEGURO, "
        "DESPESAS, DESCONTO, BASE_ICM, TOTAL_ICM, BASE_ST, TOTAL_ST, BASE_IPI, TOTAL_IPI, BASE_PIS, TOTAL_PIS, BASE_COF, "
        "TOTAL_COF, TOTAL, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, LEUXML, STATUS) VALUES (:I, 1, "
        "DATEADD(MOD(:I, 28) DAY TO DATE '2024-02-01'), DATE '2024-02-01', 57, :I, '55', '1', 500, 0, 0, 0, 0, 500, 90, 0, 0, "
        "0, 0, 0, 0, 0, 0, 500, 'N', 'N', 'N', 'N', 'S', 'N', 'F'); J = 1; WHILE (J <= 50) DO BEGIN "
        "INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, VL_UNITARIO, VL_ITEM, DESCONTO, "
        "FRETE1, SEGURO, DESPESA, BASE_ICMS, ALIQ_ICMS, VL_ICMS) VALUES (50 * :I + :J, :I, 1, :J, '1102', 10, '000', 1, 10, 10, "
        "0, 0, 0, 0, 10, 18, 1.8); J = J + 1; END I = I + 1; END END").arg(compras))
        .Executar();
    return *b;
}

void BM_SintegraDoMes(benchmark::State& estado) {
    const int compras = int(estado.range(0));
    TDados dados;
    dados.Conexao.Params = BancoSintegra(compras).Parametros();
    dados.Conexao.Conectar();
    QTemporaryDir pasta;
    TComandosNus nua(BancoSintegra(compras).Parametros());
    const int itens = nua.Preparar("select i.FK_PRODUTO, i.CFOP, i.CST_ICM, i.QTD, i.VL_ITEM, i.DESCONTO, i.BASE_ICMS, i.ALIQ_ICMS, "
                                   "c.NR_NOTA, c.SERIE from COMPRA c join COMPRA_ITENS i on i.FK_COMPRA = c.ID where c.EMPRESA = ? "
                                   "and c.DTENTRADA between '2024-02-01' and '2024-02-29' and c.STATUS = 'F'");
    TPedidoSintegra p;
    p.Empresa = TFonteSintegraBanco::Empresa(dados, 1);
    p.Cabecalho.Inicio = QDate(2024, 2, 1);
    p.Cabecalho.Fim = QDate(2024, 2, 29);
    p.PastaDoPrograma = pasta.path();
    std::vector<double> programa, leitura;
    long linhas = 0;
    qint64 bytes = 0;
    int vez = 0;
    for (auto _ : estado) {
        EmTurnos(
            vez,
            [&] {
                programa.push_back(Microssegundos([&] {
                    TFonteSintegraBanco fonte(dados, 1, p.Cabecalho.Inicio, p.Cabecalho.Fim);
                    bytes = QFile(GeracaoSintegra::Gerar(p, fonte)).size();
                }) / 1000.0);
            },
            [&] {
                leitura.push_back(Microssegundos([&] {
                    QFile f(pasta.filePath(QStringLiteral("nua.txt")));
                    f.open(QIODevice::WriteOnly);
                    const QByteArray linha = QByteArray(126, '0') + "\r\n";
                    nua.IniciarLeitura();
                    linhas = nua.Rodar(itens, {1}, [&] { f.write(linha); });
                    nua.Commit();
                }) / 1000.0);
            });
    }
    ContarRazoes(estado, programa, leitura);
    estado.counters["linhas_lidas"] = double(linhas);
    estado.counters["linhas_do_arquivo"] = double(bytes / 128);
    estado.counters["memoria_pico_mb"] = PicoDeMemoriaMb();
}
BENCHMARK(BM_SintegraDoMes)->Arg(2000)->Iterations(4)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
