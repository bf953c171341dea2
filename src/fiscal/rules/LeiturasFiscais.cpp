#include "fiscal/rules/LeiturasFiscais.h"

#include "fiscal/rules/RegrasItemFiscal.h"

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

TProdutoFiscalInfo ProdutoFiscalDoItem(const TContextoEmissao& C, int produto) {
    return C.Leituras ? C.Leituras->Produto(*C.Conexao, produto) : LerProdutoFiscal(*C.Conexao, produto);
}

TReformaInfo ReformaDoItem(const TContextoEmissao& C, int produto) {
    if (C.Leituras) return C.Leituras->Reforma(*C.Conexao, produto, C.Modelo);
    TReformaInfo info;
    ResolverReforma(*C.Conexao, produto, C.Modelo, info);
    return info;
}
