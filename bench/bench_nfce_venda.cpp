// A whole counter sale of 10 items ended by its NFC-e, against the simulated
// tax authority on loopback: the sale's rows written as the till writes them
// (one lookup by barcode per item), then the emission (service status, fiscal
// record, document through the item tax builder, signature, synchronous send,
// the authorised outcome with its fiscal stock, closed sale and register
// movement) and the DANFCe printed to a file port. The counter "razao" is the
// sale's time over the authority's own answer time, measured in the same run
// by a bare authorisation of a note of 10 items already signed.
#include "PrincipalDoBench.h"
#include "checkout/EmissaoNFCeVenda.h"
#include "core/data/Dados.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kItens = 10;

TBancoMigrado& Banco(const QString& porta) {
    static std::unique_ptr<TBancoMigrado> banco = [&] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        const QStringList sqls{
            "update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, UF, "
            "ID_UF, CEP, FONE, CRT, EXIBE_ESTOQUE_FISCAL) values (1, 'LOJA DE TESTE LTDA', 'LOJA', '11222333000181', "
            "'111111111111', 'RUA DAS FLORES', '100', 'CENTRO', '3550308', 'SAO PAULO', 'SP', '35', '01001000', '1133334444', "
            "3, 'S') matching (CODIGO)",
            "update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, VERSAODF) values (1, 1, 4) matching (EMPRESA)",
            QStringLiteral("update or insert into VENDAS_TERMINAIS (NOME, SERIE, EH_CAIXA, TIPOIMPRESSORA, MODELO, PORTA) values "
                           "('CAIXA-01', '1', 'S', '2', 'ESCPOS', '%1') matching (NOME)").arg(porta),
            "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching (CODIGO)"};
        for (const QString& s : sqls) TConsulta(*c, s).Executar();
        for (int i = 1; i <= kItens; ++i)
            TConsulta(*c, QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, QTD_FISCAL, "
                                         "PR_VENDA, NCM, CFOP, UNIDADE, CSTICMS, CSTS, ALIQ_ICM, ALIQ_PIS, ALIQ_COF, CODBARRA) values "
                                         "(%1, 1, 'PRODUTO %1', 1, '2020-01-01', 1000000, 1000000, 3.99, '22030000', '5102', 'UN', "
                                         "'000', '01', 18, 1.65, 7.6, '%2')").arg(i).arg(7891000200000LL + i))
                .Executar();
        return b;
    }();
    return *banco;
}

// The till's rows of a sale of 10 items, each found by its barcode, paid in cash.
void VendaDoCaixa(TConexao& c, int v) {
    const QString n = QString::number(v);
    TConsulta(c, "insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, DINHEIRO, TROCO, "
                 "FK_USUARIO) values (" + n + ", 1, 'A', 39.90, 0, 0, 39.90, 50, 10.10, 1)").Executar();
    for (int i = 1; i <= kItens; ++i) {
        TConsulta p(c, QStringLiteral("select CODIGO, PR_VENDA from PRODUTO where CODBARRA = '%1'").arg(7891000200000LL + i));
        p.Abrir();
        TConsulta(c, QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, "
                                    "ACRESCIMO, TOTAL, SITUACAO) values (%1, %2, %3, 1, %4, %4, 0, 0, %4, 'A')")
                         .arg(n, p.Campo(0).ComoTexto()).arg(i).arg(p.Campo(1).ComoTexto()))
            .Executar();
    }
    TConsulta(c, "insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (" + n + ", " + n + ", 1, 'D', 39.90)")
        .Executar();
    c.Transacao().Commit();
}

void BM_VendaDe10ItensComNFCe(benchmark::State& estado) {
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
    QTemporaryDir pasta;
    const QString porta = QStringLiteral("/tmp/arerav-bench-danfce-%1.prn").arg(QCoreApplication::applicationPid());
    QFile(porta).open(QIODevice::WriteOnly);
    TBancoMigrado& banco = Banco(porta);
    TAmbienteNFCe amb;
    amb.certificado = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA", "pfx"), "pfx");
    TConfigClienteSefaz cc;
    cc.uf = "SP";
    cc.modelo = "65";
    cc.arquivoCAs = sim.ArquivoCA();
    amb.cliente = std::make_shared<TClienteSefaz>(cc, amb.certificado);
    amb.config.UF = "SP";
    amb.config.tpAmb = 2;
    amb.config.IdCSC = "000001";
    amb.config.CSC = "0123456789ABCDEF0123456789ABCDEF0123";
    amb.computador = "CAIXA-01";
    amb.pastaEsquemas = NotasDeTeste::PastaEsquemas();
    TDados dados;
    dados.Conexao.Params = banco.Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = dados.idUsuario = 1;
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.idCaixa = 3;
    dados.Lote = 41;
    double vendaNs = 0, sefazNs = 0;
    // The database and its fiscal counter live across repetitions: sale
    // numbers go on from the last one instead of meeting their own keys.
    static int venda = 5000;
    for (auto _ : estado) {
        ++venda;
        QElapsedTimer t;
        t.start();
        VendaDoCaixa(dados.Conexao, venda);
        const TResultadoNFCeVenda r = TEmissaoNFCeVenda(dados, amb).Emitir(venda);
        if (r.desfecho != TDesfechoNFCeVenda::Autorizada) {
            estado.SkipWithError(r.mensagem.toStdString().c_str());
            break;
        }
        TConsulta x(dados.Conexao, QStringLiteral("select XML from NFCE_MASTER where CODIGO = %1").arg(r.nota));
        x.Abrir();
        ImpressaoNFe::ImprimirNFe(dados.Conexao, 1, QStringLiteral("CAIXA-01"), x.Campo(0).ComoTexto(), QStringLiteral("T"),
                                  QStringLiteral("NFCe"), {}, {}, {});
        dados.Conexao.Transacao().Commit();
        vendaNs += static_cast<double>(t.nsecsElapsed());
        // The authority's own answer: a note of 10 items signed beforehand.
        estado.PauseTiming();
        TNFe n = NotasDeTeste::NFCeDeItens(kItens, 900000 + venda);
        n.infNFe.Id.clear();
        ChaveAcesso::Preencher(n);
        TDocXml doc = MontarXmlNFe(n);
        AssinaturaXml::Assinar(doc.get(), n.infNFe.Id, *amb.certificado);
        const QByteArray xml = XmlDoDocumento(doc.get());
        estado.ResumeTiming();
        t.restart();
        amb.cliente->Autorizar(xml, 1);
        sefazNs += static_cast<double>(t.nsecsElapsed());
    }
    estado.counters["razao"] = sefazNs > 0 ? vendaNs / sefazNs : 0;
    estado.counters["venda_ms"] = benchmark::Counter(vendaNs / 1e6, benchmark::Counter::kAvgIterations);
    estado.counters["sefaz_ms"] = benchmark::Counter(sefazNs / 1e6, benchmark::Counter::kAvgIterations);
    QFile::remove(porta);
    EnderecosSefaz::DefinirBaseDeTeste({});
}
BENCHMARK(BM_VendaDe10ItensComNFCe)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
