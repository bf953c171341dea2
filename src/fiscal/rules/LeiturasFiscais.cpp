#include "fiscal/rules/LeiturasFiscais.h"

#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"
#include "platform/db/Consulta.h"

#include <algorithm>

namespace {
constexpr int kPorLeitura = TLeiturasFiscais::kPorLeitura;

QString NomeDoProduto(int k) { return QStringLiteral("P%1").arg(k); }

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

const QString& SqlDosProdutos() {
    static const QString sql = [] {
        QStringList ps;
        for (int k = 0; k < kPorLeitura; ++k) ps << ':' + NomeDoProduto(k);
        return QStringLiteral("SELECT CODIGO, %1 FROM PRODUTO WHERE CODIGO IN (%2)")
            .arg(ColunasProdutoFiscal(), ps.join(QStringLiteral(", ")));
    }();
    return sql;
}

// One resolution per product, K telling whose row it is.
const QString& SqlDasClasses() {
    static const QString sql = [] {
        QStringList partes;
        for (int k = 0; k < kPorLeitura; ++k)
            partes << QStringLiteral("SELECT %1 AS K, ").arg(k) + ColunasDaReforma().arg(':' + NomeDoProduto(k));
        return partes.join(QStringLiteral(" UNION ALL "));
    }();
    return sql;
}
} // namespace

void TLeiturasFiscais::Carregar(const TContextoEmissao& C, const std::vector<TItemFiscalEntrada>& itens) {
    std::vector<int> produtos, classes;
    for (const TItemFiscalEntrada& e : itens) {
        if (!m_produtos.count(e.IdProduto) && std::find(produtos.begin(), produtos.end(), e.IdProduto) == produtos.end())
            produtos.push_back(e.IdProduto);
        if (C.AtivarReforma && !m_reformas.count({e.IdProduto, C.Modelo}) &&
            std::find(classes.begin(), classes.end(), e.IdProduto) == classes.end())
            classes.push_back(e.IdProduto);
    }
    if (!produtos.empty()) CarregarProdutos(*C.Conexao, produtos);
    if (!classes.empty()) CarregarClasses(*C.Conexao, classes, C.Modelo);
}

void TLeiturasFiscais::CarregarProdutos(TConexao& conexao, const std::vector<int>& produtos) {
    EmFatias(produtos, [&](const std::vector<int>& fatia, size_t lidos) {
        auto q = NovaConsultaFiscal(conexao, SqlDosProdutos());
        for (int k = 0; k < kPorLeitura; ++k) q->Param(NomeDoProduto(k)) = fatia[size_t(k)];
        q->Abrir();
        // A product not in the table is kept as not found, as its own read finds it.
        for (size_t k = 0; k < lidos; ++k) m_produtos.emplace(fatia[k], TProdutoFiscalInfo{});
        const int codigo = q->IndiceDoCampo(QStringLiteral("CODIGO"));
        for (q->Primeiro(); !q->Eof(); q->Proximo()) m_produtos[q->Campo(codigo).ComoInteiro()] = ProdutoFiscalDaLinha(*q);
    });
}

void TLeiturasFiscais::CarregarClasses(TConexao& conexao, const std::vector<int>& produtos, TModeloItem modelo) {
    EmFatias(produtos, [&](const std::vector<int>& fatia, size_t lidos) {
        auto q = NovaConsultaFiscal(conexao, SqlDasClasses());
        for (int k = 0; k < kPorLeitura; ++k) q->Param(NomeDoProduto(k)) = fatia[size_t(k)];
        q->Param(QStringLiteral("MODELO")) = TextoModeloReforma(modelo);
        q->Abrir();
        std::vector<bool> achou(lidos, false);
        const int colunaK = q->IndiceDoCampo(QStringLiteral("K"));
        // The first row of each product, as its own resolution takes.
        for (q->Primeiro(); !q->Eof(); q->Proximo()) {
            const size_t k = size_t(q->Campo(colunaK).ComoInteiro());
            if (k >= lidos || achou[k]) continue;
            achou[k] = true;
            ReformaDaLinha(q.get(), m_reformas[{fatia[k], modelo}]);
        }
        for (size_t k = 0; k < lidos; ++k)
            if (!achou[k]) ReformaDaLinha(nullptr, m_reformas[{fatia[k], modelo}]);
    });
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

TProdutoFiscalInfo ProdutoFiscalDoItem(const TContextoEmissao& C, int produto) {
    return C.Leituras ? C.Leituras->Produto(*C.Conexao, produto) : LerProdutoFiscal(*C.Conexao, produto);
}

TReformaInfo ReformaDoItem(const TContextoEmissao& C, int produto) {
    if (C.Leituras) return C.Leituras->Reforma(*C.Conexao, produto, C.Modelo);
    TReformaInfo info;
    ResolverReforma(*C.Conexao, produto, C.Modelo, info);
    return info;
}

void AliquotasDoItem(const TContextoEmissao& C, Decimal& ibs, Decimal& cbs) {
    if (C.Leituras)
        C.Leituras->Aliquotas(C.AliqIBSTexto, C.AliqCBSTexto, ibs, cbs);
    else
        LerAliquotasIBSCBS(C.AliqIBSTexto, C.AliqCBSTexto, ibs, cbs);
}
