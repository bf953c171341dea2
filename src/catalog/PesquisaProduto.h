#pragma once
// The product chooser's search: by code, by the beginning of the barcode or
// by any part of the description, within a company and only active products
// when asked; every value a parameter. And the supplier link the chooser
// replaces when a supplier's item is linked to another product.
#include <QString>

class TConsulta;
class TDados;

struct TFiltroPesquisaProduto {
    int Empresa = 0;       // only this company's products when above 0
    bool SoAtivos = false;
    int Campo = 2;         // 0 code, 1 barcode, 2 description
    QString Texto;
};

// Fills `linhas` (CODIGO, CODBARRA, DESCRICAO, GRUPO, PR_VENDA) and returns the
// hint line; a code that is not a number searches nothing and says so.
QString PesquisarProdutos(TDados& dados, const TFiltroPesquisaProduto& filtro, TConsulta& linhas);

// Another of the supplier's codes already linked to the product (empty when none).
QString VinculoDoFornecedor(TDados& dados, int fornecedor, const QString& codigoFornecedor, int produto);
void ApagarVinculo(TDados& dados, int fornecedor, const QString& codigoFornecedor, int produto);
