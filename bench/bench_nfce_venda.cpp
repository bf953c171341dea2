// A whole counter sale of 10 items ended by its NFC-e, against the simulated
// tax authority on loopback: the sale's rows written as the till writes them
// (one lookup by barcode per item), then the emission (service status, fiscal
// record, document through the item tax builder, signature, synchronous send,
// the authorised outcome with its fiscal stock, closed sale and register
// movement) and the DANFCe printed to a file port. The baseline is the same
// work bare: the same rows through the Firebird C API with the statements
// prepared once and the same three commits (the sale, the fiscal record
// before the send, the outcome), the same note built, checked, signed and
// sent to the same simulator; the DANFCe is left to the program's side. The
// two take turns at going first; reported as p50 and p99 of each and their
// ratios.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"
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
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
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
            QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, IE, ENDERECO, NUMERO, BAIRRO, "
                           "ID_CIDADE, CIDADE, UF, ID_UF, CEP, FONE, CRT, EXIBE_ESTOQUE_FISCAL) values (1, 'LOJA DE TESTE LTDA', "
                           "'LOJA', '%1', '%2', 'RUA DAS FLORES', '100', 'CENTRO', '3550308', 'SAO PAULO', 'SP', '35', '01001000', "
                           "'1133334444', 3, 'S') matching (CODIGO)")
                .arg(QLatin1String(NotasDeTeste::CnpjEmitente), QLatin1String(NotasDeTeste::IeEmitente)),
            "update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, VERSAODF) values (1, 1, 4) matching (EMPRESA)",
            QStringLiteral("update or insert into VENDAS_TERMINAIS (NOME, SERIE, EH_CAIXA, TIPOIMPRESSORA, MODELO, PORTA) values "
                           "('CAIXA-01', '1', 'S', '2', 'ESCPOS', '%1') matching (NOME)").arg(porta),
            "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching (CODIGO)",
            // The bare side's own series, apart from the program's.
            "update or insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values (1, '65', '99', 0) "
            "matching (FKEMPRESA, MODELO, SERIE)"};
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

// The bare sale and its note: rows, document and send with nothing of the
// program's layers. Its sales are numbered from 500,000 on, and its other
// rows take negative codes: the program gives a new row the code after the
// highest one in use, which a positive bare code would move.
class TVendaNua {
public:
    TVendaNua(const TParametrosConexao& p, TAmbienteNFCe& amb) : m_nua(p), m_amb(amb) {
        m_venda = m_nua.Preparar("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, "
                                 "DINHEIRO, TROCO, FK_USUARIO) values (?, 1, 'A', 39.90, 0, 0, 39.90, 50, 10.10, 1)");
        m_barra = m_nua.Preparar("select CODIGO, PR_VENDA from PRODUTO where CODBARRA = ?");
        m_linha = m_nua.Preparar("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, "
                                 "ACRESCIMO, TOTAL, SITUACAO) values (?, ?, ?, 1, 3.99, 3.99, 0, 0, 3.99, 'A')");
        m_pagamento = m_nua.Preparar("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (?, ?, 1, "
                                     "'D', 39.90)");
        m_numero = m_nua.Preparar("update CONTADOR_FISCAL set ULTIMO_NUMERO = ULTIMO_NUMERO + 1 where FKEMPRESA = 1 and "
                                  "MODELO = '65' and SERIE = '99' returning ULTIMO_NUMERO");
        m_nota = m_nua.Preparar("insert into NFCE_MASTER (CODIGO, FK_VENDA, MODELO, SERIE, NUMERO, CNF, SITUACAO, FKEMPRESA, "
                                "ID_EMITENTE) values (?, ?, '65', 99, ?, 1, 'O', 1, 1)");
        m_produto = m_nua.Preparar("SELECT CODBARRA, NCM, CFOP, CEST, TIPO, UNIDADE, CSOSN, CSTICMS, CSTS, ALIQ_ICM, "
                                   "REDUCAO_BASE, ALIQ_PIS, ALIQ_COF, PST_RET, P_FCP_ST_RET, DESCRICAO, COD_BENEFICIO, ORIGEM, "
                                   "MEDIDAS FROM PRODUTO WHERE CODIGO = ?");
        m_classe = m_nua.Preparar("SELECT R.*, COALESCE(O.IND_GTRIB_REGULAR, 0) FROM RESOLVE_CCLASSTRIB(1, ?, CURRENT_DATE, "
                                  "'NFCe', 0) R LEFT JOIN CCLASSTRIB_OFICIAL O ON O.CCLASSTRIB = R.R_CCLASSTRIB");
        m_itemNota = m_nua.Preparar("insert into NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, "
                                    "VDESCONTO, TOTAL, CST, NCM, CFOP, UNIDADE) values (?, ?, ?, ?, 1, 3.99, 3.99, 0, 3.99, "
                                    "'000', '22030000', '5102', 'UN')");
        m_estoque = m_nua.Preparar("update PRODUTO set QTD_FISCAL = QTD_FISCAL - 1 where CODIGO = ?");
        m_registro = m_nua.Preparar("update NFCE_MASTER set CHAVE = ?, XML = ? where CODIGO = ?");
        m_autorizada = m_nua.Preparar("update NFCE_MASTER set PROTOCOLO = ?, XML = ?, SITUACAO = 'T' where CODIGO = ?");
        m_fechada = m_nua.Preparar("update VENDAS_MASTER set SITUACAO = 'F', FLAG_NFCE = 'S' where CODIGO = ?");
        m_caixa = m_nua.Preparar("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, HISTORICO, DATA, HORA, "
                                 "ENTRADA, SAIDA, FKVENDA, LOTE) values (?, 3, 1, 'VENDA', current_date, current_time, 39.90, "
                                 "0, ?, 41)");
        m_log = m_nua.Preparar("insert into LOG_NFCE (CODIGO, FK_NFCE_MASTER, FK_VENDA, EVENTO, CSTAT, CHAVE) values (?, ?, ?, "
                               "'AUTORIZADA', 100, ?)");
        m_qr.urlConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";
        m_qr.idCSC = amb.config.IdCSC;
        m_qr.CSC = amb.config.CSC;
        m_opcoes.arquivoXsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas());
        m_opcoes.qrCode = &m_qr;
        m_opcoes.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
    }
    // false when the authority did not authorise the note.
    bool Vender(int v) {
        const int venda = 500000 + v, nota = -v;
        m_nua.Iniciar();
        m_nua.Rodar(m_venda, {venda});
        for (int i = 1; i <= kItens; ++i) {
            m_nua.Rodar(m_barra, {QString::number(7891000200000LL + i)});
            m_nua.Rodar(m_linha, {venda, i, i});
        }
        m_nua.Rodar(m_pagamento, {venda, venda});
        m_nua.Commit();
        if (m_amb.cliente->StatusServico().cStat != 107) return false;
        m_nua.Iniciar();
        m_nua.Rodar(m_numero);
        m_nua.Rodar(m_nota, {nota, venda, v});
        for (int i = 1; i <= kItens; ++i) {
            m_nua.Rodar(m_produto, {i});
            m_nua.Rodar(m_classe, {i});
            m_nua.Rodar(m_itemNota, {nota * 100 - i, nota, i, i});
            m_nua.Rodar(m_estoque, {i});
        }
        TNFe n = NotasDeTeste::NFCeDeItens(kItens, 900000 + v);
        n.infNFe.Id.clear();
        const QByteArray xml = EmissaoNFe::MontarAssinada(n, *m_amb.certificado, m_opcoes);
        m_nua.Rodar(m_registro, {n.infNFe.Id, QString::fromUtf8(xml), nota});
        m_nua.Commit();
        const TRespostaSefaz r = m_amb.cliente->Autorizar(xml, 1);
        m_nua.Iniciar();
        m_nua.Rodar(m_autorizada, {r.protocolo.nProt, QString::fromUtf8(xml), nota});
        m_nua.Rodar(m_fechada, {venda});
        m_nua.Rodar(m_caixa, {nota, venda});
        m_nua.Rodar(m_log, {nota, nota, venda, n.infNFe.Id});
        m_nua.Commit();
        return r.protocolo.cStat == 100;
    }

private:
    TComandosNus m_nua;
    TAmbienteNFCe& m_amb;
    QrCodeNFCe::TDados m_qr;
    EmissaoNFe::TOpcoes m_opcoes;
    int m_venda, m_barra, m_linha, m_pagamento, m_numero, m_nota, m_produto, m_classe, m_itemNota, m_estoque, m_registro,
        m_autorizada, m_fechada, m_caixa, m_log;
};

void BM_VendaDe10ItensComNFCe(benchmark::State& estado) {
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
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
    TVendaNua nua(banco.Parametros(), amb);
    std::vector<double> programa, base;  // milliseconds
    // The database and its fiscal counter live across repetitions: sale
    // numbers go on from the last one instead of meeting their own keys.
    static int venda = 5000;
    int vez = 0;
    for (auto _ : estado) {
        ++venda;
        QString erro;
        EmTurnos(
            vez,
            [&] {
                programa.push_back(Microssegundos([&] {
                    VendaDoCaixa(dados.Conexao, venda);
                    const TResultadoNFCeVenda r = TEmissaoNFCeVenda(dados, amb).Emitir(venda);
                    if (r.desfecho != TDesfechoNFCeVenda::Autorizada) {
                        erro = r.mensagem;
                        return;
                    }
                    TConsulta x(dados.Conexao, QStringLiteral("select XML from NFCE_MASTER where CODIGO = %1").arg(r.nota));
                    x.Abrir();
                    ImpressaoNFe::ImprimirNFe(dados.Conexao, 1, QStringLiteral("CAIXA-01"), x.Campo(0).ComoTexto(),
                                              QStringLiteral("T"), QStringLiteral("NFCe"), {}, {}, {});
                    dados.Conexao.Transacao().Commit();
                }) / 1000.0);
            },
            [&] {
                base.push_back(Microssegundos([&] {
                    if (!nua.Vender(venda)) erro = QStringLiteral("a nota nua nao foi autorizada");
                }) / 1000.0);
            });
        if (!erro.isEmpty()) {
            estado.SkipWithError(erro.toStdString().c_str());
            break;
        }
    }
    ContarRazoes(estado, programa, base);
    QFile::remove(porta);
    EnderecosSefaz::DefinirBaseDeTeste({});
}
BENCHMARK(BM_VendaDe10ItensComNFCe)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
