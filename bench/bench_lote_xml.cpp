// The NFC-e XML batch import of 10,000 files of 10 items each (100,000 items):
// every file read, its signature and the authority's protocol checked, its
// customer and products found or created, and the note with its items
// written in one write per file - against the bare work of the same batch:
// each file read and parsed by the same reader, then the note's row (with its
// XML) and its ten item rows inserted through the Firebird C API with the
// statements prepared once, one commit per file, as the program's durability.
// Each side imports into a database of its own, migrated the same way, in the
// same run, the order of the sides alternated. "razao_*" is the program's
// time over the bare one; "leitura_ms" is the bare side's reading and
// parsing alone. The files (about 100 MB) live in a temporary folder removed
// at the end.
#include "BaseNuaFirebird.h"
#include "PrincipalDoBench.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "fiscal/nfce/ImportacaoXmlNFCe.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/XmlNFe.h"
#include "support/BancoMigrado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {
constexpr int kArquivos = 10000;
constexpr int kItens = 10;

void PrepararLoja(TConexao& c) {
    auto sql = [&](const QString& s) { TConsulta(c, s).Executar(); };
    sql(QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO, CNPJ, CFOP, CSOSN) values (1, 'LOJA DE TESTE LTDA', "
                       "'11.222.333/0001-81', '5102', '102') matching (CODIGO)"));
    sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)"));
}

// The batch: the shop's own NFC-e, signed and authorised, one file each.
void GerarArquivos(const QString& pasta) {
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"), "pfx");
    for (int n = 1; n <= kArquivos; ++n) {
        QFile f(QDir(pasta).filePath(QStringLiteral("nfce_%1.xml").arg(n, 5, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("arquivo do lote nao gravado");
        f.write(NotasDeTeste::Autorizada(NotasDeTeste::NFCeDeItens(kItens, n), *cert));
    }
}

QString Texto(const TValor& v) { return v.value_or(Decimal()).ParaTexto(); }

// The bare side: the rows of each note by statements prepared once.
class TLoteNu : public TComandosNus {
public:
    explicit TLoteNu(const TParametrosConexao& p) : TComandosNus(p) {
        m_nota = Preparar(
            "insert into NFCE_MASTER (CODIGO, CHAVE, SITUACAO, FKEMPRESA, FK_CAIXA, FK_USUARIO, FK_VENDEDOR, ID_EMITENTE, "
            "ID_CLIENTE, ABERTO, FLAG, DATA_EMISSAO, DATA_SAIDA, HORA_EMISSAO, HORA_SAIDA, NUMERO, MODELO, SERIE, PROTOCOLO, "
            "SUBTOTAL, DESCONTO, TOTAL, BASEICMS, TOTALICMS, TOTALICMSPIS, TOTALICMSCOFINS, XML) values (next value for "
            "GEN_NFCE_MASTER, ?, 'T', 1, 1, 1, 1, 1, 1, 'N', 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_item = Preparar(
            "insert into NFCE_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, NCM, CFOP, PRECO, UNIDADE, QTD, VALOR_ITEM, COD_BARRA, "
            "VDESCONTO, OUTROS, TOTAL, BLOQUEADO, CST, CSOSN, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS, CST_PIS, BASE_PIS_ICMS, "
            "ALIQ_PIS_ICMS, VALOR_PIS_ICMS, CST_COFINS, BASE_COFINS_ICMS, ALIQ_COFINS_ICMS, VALOR_COFINS_ICMS) values (next value "
            "for GEN_NFCE_DETALHE, gen_id(GEN_NFCE_MASTER, 0), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?)");
    }
    void Gravar(const TNFe& n, const QByteArray& xml) {
        const TIde& ide = n.infNFe.ide;
        const TICMSTot& t = n.infNFe.total.ICMSTot;
        const QString hora = ide.dhEmi.time().toString(QStringLiteral("HH:mm:ss"));
        Iniciar();
        Rodar(m_nota, {n.infNFe.Id.mid(3), ide.dhEmi.date(), ide.dhEmi.date(), hora, hora, ide.nNF.toInt(), ide.mod, ide.serie,
                       QStringLiteral("135260000000123"), t.vProd.ParaTexto(), t.vDesc.ParaTexto(), t.vNF.ParaTexto(),
                       t.vBC.ParaTexto(), t.vICMS.ParaTexto(), t.vPIS.ParaTexto(), t.vCOFINS.ParaTexto(), QString::fromUtf8(xml)});
        for (const TDet& det : n.infNFe.det) {
            const TProd& p = det.prod;
            const TICMS& icms = det.imposto.ICMS;
            const TPISCOFINS pis = det.imposto.PIS.value_or(TPISCOFINS()), cof = det.imposto.COFINS.value_or(TPISCOFINS());
            Rodar(m_item, {p.cProd.toInt(), det.nItem.toInt(), p.NCM, p.CFOP, p.vUnCom.ParaTexto(), p.uCom.left(3),
                           p.qCom.ParaTexto(), p.vProd.ParaTexto(), p.cEAN.left(14), Texto(p.vDesc), Texto(p.vOutro),
                           (p.vProd - p.vDesc.value_or(Decimal())).ParaTexto(), (icms.orig + icms.CST).left(3), icms.CSOSN,
                           Texto(icms.vBC), Texto(icms.pICMS), Texto(icms.vICMS), pis.CST, Texto(pis.vBC), Texto(pis.aliquota),
                           Texto(pis.valor), cof.CST, Texto(cof.vBC), Texto(cof.aliquota), Texto(cof.valor)});
        }
        Commit();
    }

private:
    int m_nota = 0, m_item = 0;
};

void BM_LoteDeNFCe(benchmark::State& estado) {
    QTemporaryDir pasta;
    GerarArquivos(pasta.path());
    const QStringList nomes = ImportacaoXmlNFCe::NomesDaPasta(pasta.path());
    std::vector<double> programa, base;
    double leitura = 0;
    int vez = 0;
    for (auto _ : estado) {
        auto ladoPrograma = [&] {
            TBancoMigrado banco;
            TDados dados;
            dados.Conexao.Params = banco.Parametros();
            dados.Conexao.Conectar();
            dados.idEmpresa = 1;
            PrepararLoja(dados.Conexao);
            ImportacaoXmlNFCe::TResumo r;
            programa.push_back(Microssegundos([&] { r = ImportacaoXmlNFCe::Importar(dados, pasta.path(), nomes); }) / 1000.0);
            if (r.importadas != kArquivos) estado.SkipWithError("o lote nao entrou inteiro");
        };
        auto ladoBase = [&] {
            TBancoMigrado banco;
            {
                auto c = banco.Conectar();
                PrepararLoja(*c);
                // The products the program creates at the first note.
                for (int p = 1; p <= kItens; ++p)
                    TConsulta(*c, QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, ATIVO) values (%1, 1, "
                                                 "'PRODUTO %1', 1, '2026-12-01', 'S')").arg(p))
                        .Executar();
            }
            TLoteNu nu(banco.Parametros());
            base.push_back(Microssegundos([&] {
                               for (const QString& nome : nomes) {
                                   QElapsedTimer t;
                                   t.start();
                                   QFile f(QDir(pasta.path()).filePath(nome));
                                   f.open(QIODevice::ReadOnly);
                                   const QByteArray xml = f.readAll();
                                   const TNFe n = LerXmlNFe(xml);
                                   leitura += double(t.nsecsElapsed()) / 1e6;
                                   nu.Gravar(n, xml);
                               }
                           }) / 1000.0);
        };
        EmTurnos(vez, ladoPrograma, ladoBase);
    }
    ContarRazoes(estado, programa, base);
    estado.counters["leitura_ms"] = vez > 0 ? leitura / vez : 0;
    estado.counters["arquivos"] = kArquivos;
    estado.counters["itens"] = kArquivos * kItens;
}
BENCHMARK(BM_LoteDeNFCe)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
