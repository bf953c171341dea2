#include "fiscal/rules/LeiturasFiscais.h"

#include "core/data/Buscas.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "platform/db/Consulta.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kPorLeitura = TLeiturasFiscais::kPorLeitura;

// The statement's parameter names, made once: every slice binds all of them.
const QString& NomeDoProduto(int k) {
    static const std::array<QString, kPorLeitura> nomes = [] {
        std::array<QString, kPorLeitura> n;
        for (int i = 0; i < kPorLeitura; ++i) n[size_t(i)] = QStringLiteral("P%1").arg(i);
        return n;
    }();
    return nomes[size_t(k)];
}

// The missing ones in slices of kPorLeitura, each slice padded with its first
// product so that every statement is the same one, prepared once.
template <class Ler>
void EmFatias(const std::vector<int>& faltam, Ler ler) {
    for (size_t i = 0; i < faltam.size(); i += kPorLeitura) {
        std::vector<int> fatia(faltam.begin() + qsizetype(i),
                               faltam.begin() + qsizetype(std::min(faltam.size(), i + kPorLeitura)));
        const size_t lidos = fatia.size();
        fatia.resize(kPorLeitura, fatia.front());
        ler(fatia, lidos);
    }
}

QString Parametros() {
    QStringList ps;
    for (int k = 0; k < kPorLeitura; ++k) ps << ':' + NomeDoProduto(k);
    return ps.join(QStringLiteral(", "));
}

const QString& SqlDosProdutos() {
    static const QString sql = QStringLiteral("SELECT CODIGO, %1 FROM PRODUTO WHERE CODIGO IN (%2)")
                                   .arg(ColunasProdutoFiscal(), Parametros());
    return sql;
}

// Each product's row with its class: the routine runs once for each product
// the table holds (never for the padding, which the IN list folds), and it
// always returns one row, so the join keeps every product.
const QString& SqlDosProdutosComClasses() {
    static const QString sql = [] {
        QStringList colunas = ColunasProdutoFiscal().split(QStringLiteral(", "));
        for (QString& c : colunas) c.prepend(QStringLiteral("P."));
        return QStringLiteral("SELECT P.CODIGO, %1, %2 FROM PRODUTO P CROSS JOIN %3 WHERE P.CODIGO IN (%4)")
            .arg(colunas.join(QStringLiteral(", ")), ColunasDaReforma(),
                 OrigemDaReforma().arg(QStringLiteral("P.CODIGO")), Parametros());
    }();
    return sql;
}
} // namespace

void TLeiturasFiscais::Carregar(const TContextoEmissao& C, const std::vector<TItemFiscalEntrada>& itens) {
    std::vector<int> faltam;
    for (const TItemFiscalEntrada& e : itens) {
        const bool semClasse = C.AtivarReforma && !m_reformas.count({e.IdProduto, C.Modelo});
        if ((!m_produtos.count(e.IdProduto) || semClasse) &&
            std::find(faltam.begin(), faltam.end(), e.IdProduto) == faltam.end())
            faltam.push_back(e.IdProduto);
    }
    EmFatias(faltam, [&](const std::vector<int>& fatia, size_t lidos) {
        CarregarFatia(*C.Conexao, fatia, lidos, C.AtivarReforma ? std::optional(C.Modelo) : std::nullopt);
    });
}

void TLeiturasFiscais::CarregarFatia(TConexao& conexao, const std::vector<int>& fatia, size_t lidos,
                                     std::optional<TModeloItem> modelo) {
    auto q = NovaConsultaFiscal(conexao, modelo ? SqlDosProdutosComClasses() : SqlDosProdutos());
    for (int k = 0; k < kPorLeitura; ++k) q->Param(NomeDoProduto(k)) = fatia[size_t(k)];
    if (modelo) q->Param(QStringLiteral("MODELO")) = TextoModeloReforma(*modelo);
    q->Abrir();
    // What the document read before stays as it was read. A product not in
    // the table is kept as not found, as its own read finds it; its class is
    // left to its own resolution, which may still come from the operation.
    std::vector<int> novos;
    for (size_t k = 0; k < lidos; ++k)
        if (m_produtos.emplace(fatia[k], TProdutoFiscalInfo{}).second) novos.push_back(fatia[k]);
    // Every row has the same columns: their places are found once.
    const int codigo = q->IndiceDoCampo(QStringLiteral("CODIGO"));
    const int primeira = PrimeiraColunaProdutoFiscal(*q);
    const TColunasDaReforma colunas = modelo ? ColunasDaReformaNaConsulta(*q) : TColunasDaReforma{};
    for (q->Primeiro(); !q->Eof(); q->Proximo()) {
        const int produto = q->Campo(codigo).ComoInteiro();
        if (std::find(novos.begin(), novos.end(), produto) != novos.end())
            m_produtos[produto] = ProdutoFiscalDaLinha(*q, primeira);
        if (modelo && !m_reformas.count({produto, *modelo}))
            ReformaDaLinha(q.get(), colunas, m_reformas[{produto, *modelo}]);
    }
}

const TProdutoFiscalInfo& TLeiturasFiscais::Produto(TConexao& conexao, int produto) {
    auto it = m_produtos.find(produto);
    if (it == m_produtos.end()) it = m_produtos.emplace(produto, LerProdutoFiscal(conexao, produto)).first;
    return it->second;
}

const TReformaInfo& TLeiturasFiscais::Reforma(TConexao& conexao, int produto, TModeloItem modelo) {
    const auto chave = std::make_pair(produto, modelo);
    auto it = m_reformas.find(chave);
    if (it == m_reformas.end()) {
        TReformaInfo info;
        ResolverReforma(conexao, produto, modelo, info);
        it = m_reformas.emplace(chave, std::move(info)).first;
    }
    return it->second;
}

void TLeiturasFiscais::Aliquotas(const QString& textoIBS, const QString& textoCBS, Decimal& ibs, Decimal& cbs) {
    if (!m_aliquotas || m_aliquotas->textoIBS != textoIBS || m_aliquotas->textoCBS != textoCBS) {
        TAliquotasLidas lidas{textoIBS, textoCBS, {}, {}};
        LerAliquotasIBSCBS(textoIBS, textoCBS, lidas.ibs, lidas.cbs);
        m_aliquotas = std::move(lidas);
    }
    ibs = m_aliquotas->ibs;
    cbs = m_aliquotas->cbs;
}

const Decimal& TLeiturasFiscais::AliquotaICMS(TConexao& conexao, const QString& ufOrigem, const QString& ufDestino) {
    const auto chave = std::make_pair(ufOrigem, ufDestino);
    auto it = m_icms.find(chave);
    if (it == m_icms.end()) it = m_icms.emplace(chave, BuscaIcms(conexao, QString(), ufOrigem, ufDestino)).first;
    return it->second;
}

const TProdutoFiscalInfo& ProdutoFiscalDoItem(const TContextoEmissao& C, int produto, TProdutoFiscalInfo& lido) {
    if (C.Leituras) return C.Leituras->Produto(*C.Conexao, produto);
    return lido = LerProdutoFiscal(*C.Conexao, produto);
}

const TReformaInfo& ReformaDoItem(const TContextoEmissao& C, int produto, TReformaInfo& lido) {
    if (C.Leituras) return C.Leituras->Reforma(*C.Conexao, produto, C.Modelo);
    ResolverReforma(*C.Conexao, produto, C.Modelo, lido);
    return lido;
}

void AliquotasDoItem(const TContextoEmissao& C, Decimal& ibs, Decimal& cbs) {
    if (C.Leituras)
        C.Leituras->Aliquotas(C.AliqIBSTexto, C.AliqCBSTexto, ibs, cbs);
    else
        LerAliquotasIBSCBS(C.AliqIBSTexto, C.AliqCBSTexto, ibs, cbs);
}

Decimal AliquotaICMSDoItem(const TContextoEmissao& C, const QString& ufOrigem, const QString& ufDestino) {
    return C.Leituras ? C.Leituras->AliquotaICMS(*C.Conexao, ufOrigem, ufDestino)
                      : BuscaIcms(*C.Conexao, QString(), ufOrigem, ufDestino);
}
