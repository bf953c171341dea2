#pragma once
// The home card's count of the company's products.
class TConexao;

struct TCardProdutos {
    int Ativos = 0, Inativos = 0;
};
TCardProdutos LerCardProdutos(TConexao& conexao, int empresa);
