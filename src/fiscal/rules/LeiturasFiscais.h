#pragma once
// What the items of one document read of their products, kept for that
// document alone: a note that sells a product on several lines reads the
// product's tax row and its IBS/CBS class once. The caller makes one for each
// document it builds, so the next document reads the products afresh.
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/ItemFiscal.h"

#include <map>
#include <unordered_map>
#include <utility>

class TLeiturasFiscais {
public:
    const TProdutoFiscalInfo& Produto(TConexao& conexao, int produto);
    const TReformaInfo& Reforma(TConexao& conexao, int produto, TModeloItem modelo);

private:
    std::unordered_map<int, TProdutoFiscalInfo> m_produtos;
    std::map<std::pair<int, TModeloItem>, TReformaInfo> m_reformas;
};

// The item's product row and class: from the document's reads when its
// context keeps them, else read now.
TProdutoFiscalInfo ProdutoFiscalDoItem(const TContextoEmissao& C, int produto);
TReformaInfo ReformaDoItem(const TContextoEmissao& C, int produto);
