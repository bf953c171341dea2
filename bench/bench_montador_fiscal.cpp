// The tax groups of a 50-item document: the note's products' tax fields and
// IBS/CBS classes resolved in the database (read together before the items,
// ten products to a statement, as the program reads them), every group
// written into the engine's model, through the program's data module (its one
// read-only transaction and its statements prepared once). Against the same reads bare on the Firebird C API
// (each statement prepared once, the same read-only transaction kept open,
// every row fetched), the two taking turns at going first. And the whole
// 50-item NFC-e - those groups, the XML, the schema check and the signature -
// against one bare RSA-2048 signature with the same key, with beside it the
// floor of any program for that note: the bare reads, then the same XML,
// check and signature. Each with 10 products over the 50 lines and with 50
// different ones; the least any program pays before it writes a byte of that
// note (the same reads bare and one signature) against the same signature;
// and the schema check of that note alone against it. Reported as p50 and
// p99 of each and their ratios.
#include "AssinaturaNua.h"
#include "BaseNuaFirebird.h"
#include "PrincipalDoBench.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "fiscal/rules/MontadorItemFiscal.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "support/BancoMigrado.h"

#include "fiscal/rules/LeiturasFiscais.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {
struct TCenario {
    std::unique_ptr<TBancoMigrado> banco;
    std::unique_ptr<TDados> dados;  // the program's data module, as in every run of it
};

constexpr int kProdutos = 50;

TCenario& Cenario() {
    static TCenario* c = [] {
        auto s = new TCenario;
        s->banco = std::make_unique<TBancoMigrado>();
        s->dados = std::make_unique<TDados>();
        s->dados->Conexao.Params = s->banco->Parametros();
        s->dados->Conexao.Conectar();
        auto sql = [&](const QString& t) { TConsulta(s->dados->Conexao, t).Executar(); };
        sql("UPDATE OR INSERT INTO CCLASSTRIB_OFICIAL (CCLASSTRIB, CST_IBSCBS, PREDIBS, PREDCBS, IND_NFE, IND_NFCE) "
            "VALUES ('200034', '200', 60, 60, 1, 1) MATCHING (CCLASSTRIB)");
        sql("UPDATE OR INSERT INTO TABELA_ICMS (ORIGEM, SP) VALUES ('SP', 18)");
        for (int p = 1; p <= kProdutos; ++p)
            sql(QStringLiteral("UPDATE OR INSERT INTO PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, "
                               "CCLASSTRIB, NCM_NBS, ORIGEM) VALUES (1, %1, 'PRODUTO %1', 1, CURRENT_DATE, %2, "
                               "'22030000', '0')")
                    .arg(p)
                    .arg(p % 2 ? QStringLiteral("'200034'") : QStringLiteral("NULL")));
        // Closed and its folder removed with the application object, while
        // the engine still runs: a run leaves no database behind.
        qAddPostRoutine([] { delete c; });
        return s;
    }();
    return *c;
}

// The note's 50 lines over as many different products as asked.
std::vector<TItemFiscalEntrada> Itens(int produtos) {
    std::vector<TItemFiscalEntrada> itens;
    const char* csts[] = {"000", "020", "040", "060", "090"};
    for (int i = 1; i <= 50; ++i) {
        TItemFiscalEntrada e;
        LimparItemFiscalEntrada(e);
        e.Item = i;
        e.IdProduto = 1 + i % produtos;
        e.Descricao = QStringLiteral("PRODUTO %1").arg(e.IdProduto);
        e.CodBarra = QStringLiteral("789123");
        e.NCM = QStringLiteral("22030000");
        e.CFOP = QStringLiteral("5102");
        e.Unidade = QStringLiteral("UN");
        e.Qtd = Dec("2");
        e.Preco = Dec("5.25");
        e.ValorItem = e.TotalItem = Dec("10.50");
        e.CST = QString::fromLatin1(csts[i % 5]);
        e.BaseICMS = Dec("10.50");
        e.AliqICMS = Dec("18");
        e.ValorICMS = Dec("1.89");
        e.CST_PIS = e.CST_COFINS = QStringLiteral("01");
        e.BasePIS = e.BaseCOFINS = Dec("10.50");
        e.AliqPIS = Dec("1.65");
        e.AliqCOFINS = Dec("7.6");
        e.ValorPIS = Dec("0.17");
        e.ValorCOFINS = Dec("0.80");
        e.TribFed = Dec("1.20");
        itens.push_back(e);
    }
    return itens;
}

TContextoEmissao Contexto() {
    TContextoEmissao c;
    c.Modelo = TModeloItem::miNFCe65;
    c.Conexao = &Cenario().dados->Conexao;
    c.CRT = 3;
    c.InformarGTIN = true;
    c.UFEmitente = c.UFDestino = c.UFClienteST = QStringLiteral("SP");
    c.AtivarReforma = true;
    c.AnoEmissao = 2026;
    return c;
}

// The program's groups of the 50 items and the document's totals, with the
// note's own reads of its products, as every note is built.
void GruposDoPrograma(TInfNFe& nfe, TContextoEmissao c, const std::vector<TItemFiscalEntrada>& itens) {
    c.Leituras = std::make_shared<TLeiturasFiscais>();
    c.Leituras->Carregar(c, itens);
    TTotaisItemFiscal t;
    LimparTotaisItemFiscal(t);
    std::vector<TItemFiscalSaida> saidas;
    MontarItensFiscais(nfe.det, itens, c, saidas, t);
    EscreverTotaisDocumento(nfe, t, c);
}

// The same reads bare, as the program makes them: whether the operation type
// has a class for any product; the note's products ten to a statement (a
// shorter last slice in a statement of its own size), each row with the
// candidates for its class; the fuel group of the fuel ones (none here); the
// generic rules of the note's distinct NCM/NBS codes; then the note's distinct
// candidate classes (every rule's class taken), ten to a statement, checked by
// the database with the operation type's own class.
constexpr int kPorLeitura = TLeiturasFiscais::kPorLeitura;

QByteArray Interrogacoes(int n, const QByteArray& molde = "?") {
    QByteArrayList ps;
    for (int k = 0; k < n; ++k) ps << molde;
    return ps.join(", ");
}

// With the operation type's class for each product, or (when the operation
// type has none for any product) without looking it up.
QByteArray ProdutosComCandidatasNus(bool operacaoPorProduto, int n) {
    return "SELECT P.CODIGO, P.COD_BENEFICIO, P.ORIGEM, P.MOTIVO_DESONERACAO, P.COMBUSTIVEL, P.CSTICMS, P.SERVICO, "
           "P.MEDIDAS, " +
           QByteArray(operacaoPorProduto ? "TP.CCLASSTRIB AS CLASSE_DA_OPERACAO, " : "") +
           "P.CCLASSTRIB AS CLASSE_DO_PRODUTO, P.NCM_NBS, P.REGRA_RTC FROM PRODUTO P " +
           (operacaoPorProduto ? "LEFT JOIN TOP_PRODUTO TP ON TP.ID_TOP = 1 AND TP.ID_PRODUTO = P.CODIGO " : "") +
           "WHERE P.CODIGO IN (" + Interrogacoes(n) + ")";
}

// The fuel group's columns of the note's fuel products.
QByteArray CombustiveisNus(int n) {
    return "SELECT CODIGO, ANP, PBIO, GLP, GNN, GNI, PESO_LIQ, DESCRICAO, ADREMICMSRET, FATOR_CONV_TRIBUTAVEL, "
           "UNIDADE_TRIBUTAVEL, PERC_DIF_MONO FROM PRODUTO WHERE CODIGO IN (" +
           Interrogacoes(n) + ")";
}

QByteArray RegrasNuas(int n) {
    return "SELECT CODIGO, NCM_NBS, REGRA_RTC, CCLASSTRIB FROM NCM_NBS_CCLASSTRIB WHERE NCM_NBS IN (" + Interrogacoes(n) +
           ") AND COALESCE(ID_PARTICIPANTE, 0) = 0";
}

QByteArray ClassesNuas(int n) {
    return "SELECT 1 AS DA_OPERACAO, TRIM(T.CCLASSTRIB) AS CLASSE, V.R_OK, V.R_CST, V.R_PREDIBS, V.R_PREDCBS, "
           "COALESCE(O.IND_GTRIB_REGULAR, 0) AS IND_GTRIB_REGULAR FROM TOP T "
           "CROSS JOIN VALIDA_CCLASSTRIB(TRIM(T.CCLASSTRIB), CURRENT_DATE, ?) V "
           "LEFT JOIN CCLASSTRIB_OFICIAL O ON O.CCLASSTRIB = TRIM(T.CCLASSTRIB) WHERE T.CODIGO = 1 AND T.CCLASSTRIB <> '' "
           "UNION ALL SELECT 0, O.CCLASSTRIB, V.R_OK, V.R_CST, V.R_PREDIBS, V.R_PREDCBS, COALESCE(O.IND_GTRIB_REGULAR, 0) "
           "FROM CCLASSTRIB_OFICIAL O CROSS JOIN VALIDA_CCLASSTRIB(O.CCLASSTRIB, CURRENT_DATE, ?) V "
           "WHERE O.CCLASSTRIB IN (" + Interrogacoes(n, "CAST(? AS VARCHAR(10))") + ")";
}

class TLeiturasNuas {
public:
    explicit TLeiturasNuas(const TParametrosConexao& p)
        : m_nua(p), m_operacaoPorProduto(m_nua.Preparar("SELECT FIRST 1 ID_PRODUTO FROM TOP_PRODUTO WHERE ID_TOP = 1")),
          m_comOperacao(Preparadas([](int n) { return ProdutosComCandidatasNus(true, n); })),
          m_semOperacao(Preparadas([](int n) { return ProdutosComCandidatasNus(false, n); })),
          m_combustiveis(Preparadas(CombustiveisNus)), m_regras(Preparadas(RegrasNuas)),
          m_classes(Preparadas(ClassesNuas)) {
        m_nua.IniciarLeitura();
    }
    ~TLeiturasNuas() { m_nua.Commit(); }
    long Ler(const std::vector<TItemFiscalEntrada>& itens) {
        std::vector<QVariant> produtos;
        std::set<int> vistos;
        for (const auto& e : itens)
            if (vistos.insert(e.IdProduto).second) produtos.push_back(e.IdProduto);
        // The rows' texts the next statements take, once each: the candidate
        // classes (the operation type's for the product when looked up,
        // column 8, then the product's; the rules', 3), the NCM/NBS codes
        // (after the product's class); and the fuel products (column 4),
        // whose fuel group is read apart.
        std::vector<QVariant> codigos, classes, combustiveis;
        const auto juntar = [&](std::vector<QVariant>& em, int coluna) {
            const QString t = QString::fromUtf8(m_nua.TextoDaColuna(m_rodando, coluna).trimmed());
            if (!t.isEmpty() && std::find(em.begin(), em.end(), QVariant(t)) == em.end()) em.push_back(t);
        };
        long linhas = m_nua.Rodar(m_operacaoPorProduto);
        const bool comOperacao = linhas > 0;
        const int classe = comOperacao ? 9 : 8;
        linhas += EmFatias(comOperacao ? m_comOperacao : m_semOperacao, {}, produtos, [&] {
            if (comOperacao) juntar(classes, 8);
            juntar(classes, classe);
            juntar(codigos, classe + 1);
            if (m_nua.TextoDaColuna(m_rodando, 4).trimmed() == "S") combustiveis.push_back(qint64(m_nua.Inteiro(m_rodando, 0)));
        });
        linhas += EmFatias(m_combustiveis, {}, combustiveis, {});
        linhas += EmFatias(m_regras, {}, codigos, [&] { juntar(classes, 3); });
        if (classes.empty()) classes.push_back({});
        return linhas + EmFatias(m_classes, {QStringLiteral("NFCe"), QStringLiteral("NFCe")}, classes, {});
    }

private:
    // A statement for each number of values, 1 to kPorLeitura (index 0 unused).
    using TPorTamanho = std::array<int, kPorLeitura + 1>;
    template <class Texto>
    TPorTamanho Preparadas(Texto texto) {
        TPorTamanho ids{};
        for (int n = 1; n <= kPorLeitura; ++n) ids[size_t(n)] = m_nua.Preparar(texto(n));
        return ids;
    }
    // Statement `comandos` over `valores` ten at a time (the last slice in
    // the statement of its size), after the parameters `antes`.
    long EmFatias(const TPorTamanho& comandos, const QVariantList& antes, const std::vector<QVariant>& valores,
                  const std::function<void()>& porLinha) {
        long linhas = 0;
        for (size_t i = 0; i < valores.size(); i += kPorLeitura) {
            QVariantList ps = antes;
            const size_t fim = std::min(valores.size(), i + kPorLeitura);
            for (size_t k = i; k < fim; ++k) ps << valores[k];
            m_rodando = comandos[fim - i];
            linhas += m_nua.Rodar(m_rodando, ps, porLinha);
        }
        return linhas;
    }
    TComandosNus m_nua;
    int m_operacaoPorProduto;
    TPorTamanho m_comOperacao, m_semOperacao, m_combustiveis, m_regras, m_classes;
    int m_rodando = 0;  // the statement whose rows are being read
};

void BM_GruposDeTributosDe50Itens(benchmark::State& estado) {
    const TContextoEmissao c = Contexto();
    const std::vector<TItemFiscalEntrada> itens = Itens(int(estado.range(0)));
    TLeiturasNuas nua(Cenario().banco->Parametros());
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado)
        EmTurnos(
            vez,
            [&] {
                programa.push_back(Microssegundos([&] {
                    TInfNFe nfe;
                    GruposDoPrograma(nfe, c, itens);
                    benchmark::DoNotOptimize(nfe.total.ICMSTot.vNF);
                }));
            },
            [&] { base.push_back(Microssegundos([&] { benchmark::DoNotOptimize(nua.Ler(itens)); })); });
    ContarRazoes(estado, programa, base);  // microseconds
    estado.counters["itens"] = 50;
}
BENCHMARK(BM_GruposDeTributosDe50Itens)->ArgName("produtos")->Arg(10)->Arg(50)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Options of the test NFC-e: its QR code and lookup address, and the schema.
struct TOpcoesDaNota {
    QrCodeNFCe::TDados qr;
    EmissaoNFe::TOpcoes op;
    TOpcoesDaNota() {
        qr.urlConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";
        qr.idCSC = "1";
        qr.CSC = "CSC-DE-TESTE";
        op.arquivoXsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas());
        op.qrCode = &qr;
        op.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
    }
    TOpcoesDaNota(const TOpcoesDaNota&) = delete;  // op points at qr
};

// The XML, schema check and signature of the notes `montar` makes, with a
// key object of its own (see AssinaturaNua.h).
class TNotaAssinada {
public:
    explicit TNotaAssinada(const char* senha)
        : m_cert(TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", senha),
                                         senha)) {}
    template <class Montar>
    void operator()(Montar& montar) const {
        TNFe n = montar();
        benchmark::DoNotOptimize(EmissaoNFe::MontarAssinada(n, *m_cert, m_opcoes.op));
    }

private:
    std::shared_ptr<TCertificadoA1> m_cert;
    TOpcoesDaNota m_opcoes;
};

// A note built by `montar`, then its XML, schema check and signature, against
// one bare RSA-2048 signature with the same key. With `piso`, a third side
// in the same turns: the note `piso` makes (the least any program does
// before the XML) through the same XML, check and signature, reported as
// piso_p50/p99 and their ratios to the signature.
template <class Montar>
void NotaContraRSA(benchmark::State& estado, Montar montar, std::function<TNFe()> piso = {}) {
    const TNotaAssinada doPrograma("b"), doPiso("c");
    doPrograma(montar);  // the schema parsed once, outside the timing
    const TAssinaturaNua nua;
    std::vector<double> programa, base, menor;
    std::vector<std::function<void()>> lados{[&] { programa.push_back(Microssegundos([&] { doPrograma(montar); })); },
                                             [&] { base.push_back(Microssegundos([&] { nua.Assinar(); })); }};
    if (piso) lados.push_back([&] { menor.push_back(Microssegundos([&] { doPiso(piso); })); });
    // Each side goes first in turn, so that none always finds the caches
    // another one just warmed.
    size_t vez = 0;
    for (auto _ : estado) {
        for (size_t k = 0; k < lados.size(); ++k) lados[(vez + k) % lados.size()]();
        ++vez;
    }
    ContarRazoes(estado, programa, base);  // microseconds
    if (!piso) return;
    const double p50 = Percentil(menor, 0.5), p99 = Percentil(menor, 0.99);
    estado.counters["piso_p50"] = p50;
    estado.counters["piso_p99"] = p99;
    estado.counters["piso_razao_p50"] = p50 / Percentil(base, 0.5);
    estado.counters["piso_razao_p99"] = p99 / Percentil(base, 0.99);
}

// The whole note: the test note's header with the builder's 50 items and
// totals, then the XML, the schema check and the signature. Its floor: the
// same reads bare, then the same note with its groups built beforehand
// through the same XML, check and signature (a program that builds nothing
// in memory from what it read).
void BM_NFCe50ItensComTributosDoBancoContraRSA(benchmark::State& estado) {
    const TContextoEmissao c = Contexto();
    const std::vector<TItemFiscalEntrada> itens = Itens(int(estado.range(0)));
    const TNFe cabecalho = NotasDeTeste::NFCeDeItens(0);
    TNFe comGrupos = cabecalho;
    GruposDoPrograma(comGrupos.infNFe, c, itens);
    TLeiturasNuas leituras(Cenario().banco->Parametros());
    NotaContraRSA(
        estado,
        [&] {
            TNFe n = cabecalho;
            GruposDoPrograma(n.infNFe, c, itens);
            return n;
        },
        [&] {
            benchmark::DoNotOptimize(leituras.Ler(itens));
            return comGrupos;
        });
}
BENCHMARK(BM_NFCe50ItensComTributosDoBancoContraRSA)->ArgName("produtos")->Arg(10)->Arg(50)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The note's reads bare, then one bare signature on a key of its own, against
// one bare signature: what a note with groups from the database costs before
// any byte of it is built, written or checked. The goal for the whole note
// less this ratio is what is left for those.
void BM_LeiturasEAssinaturaDa50ItensContraRSA(benchmark::State& estado) {
    const std::vector<TItemFiscalEntrada> itens = Itens(int(estado.range(0)));
    TLeiturasNuas leituras(Cenario().banco->Parametros());
    const TAssinaturaNua nua, depoisDasLeituras;
    std::vector<double> minimo, base;
    int vez = 0;
    for (auto _ : estado)
        EmTurnos(
            vez,
            [&] {
                minimo.push_back(Microssegundos([&] {
                    benchmark::DoNotOptimize(leituras.Ler(itens));
                    depoisDasLeituras.Assinar();
                }));
            },
            [&] { base.push_back(Microssegundos([&] { nua.Assinar(); })); });
    ContarRazoes(estado, minimo, base);  // microseconds
}
BENCHMARK(BM_LeiturasEAssinaturaDa50ItensContraRSA)
    ->ArgName("produtos")
    ->Arg(10)
    ->Arg(50)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The same note with its groups built once beforehand: the XML, the schema
// check and the signature alone, to tell their share from the groups'.
void BM_XmlEsquemaEAssinaturaDa50ItensContraRSA(benchmark::State& estado) {
    TNFe comGrupos = NotasDeTeste::NFCeDeItens(0);
    GruposDoPrograma(comGrupos.infNFe, Contexto(), Itens(kProdutos));
    NotaContraRSA(estado, [&] { return comGrupos; });
}
BENCHMARK(BM_XmlEsquemaEAssinaturaDa50ItensContraRSA)->Iterations(200)->Unit(benchmark::kMicrosecond);
// The schema check of that note's text alone (the critical path beside the
// signature), against one bare RSA-2048 signature.
void BM_EsquemaDa50ItensContraRSA(benchmark::State& estado) {
    TNFe n = NotasDeTeste::NFCeDeItens(0);
    GruposDoPrograma(n.infNFe, Contexto(), Itens(kProdutos));
    ChaveAcesso::Preencher(n);
    const QByteArray xml = XmlNFe(n);   // the text made once, outside the timing
    const QString xsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas());
    EsquemaFiscal::ExigirValidoTexto(xml, xsd, false);  // the schema compiled once, outside the timing
    const TAssinaturaNua nua;
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado)
        EmTurnos(
            vez, [&] { programa.push_back(Microssegundos([&] { EsquemaFiscal::ExigirValidoTexto(xml, xsd, false); })); },
            [&] { base.push_back(Microssegundos([&] { nua.Assinar(); })); });
    ContarRazoes(estado, programa, base);  // microseconds
}
BENCHMARK(BM_EsquemaDa50ItensContraRSA)->Iterations(500)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }
