#pragma once
// The lists behind the till's small search windows: the detailed product
// search and the salespeople or delivery people a sale can take. What the
// operator types reaches the engine only as parameters.
#include <QString>

class TConsulta;
class TDados;
struct TConfigPDV;

struct TFiltroPesquisaDetalhada {
    QString Codigo, Descricao, Referencia, Localizacao, Marca, CodigoDeBarras;
};

// Active products of the company (CODIGO, DESCRICAO, MARCA, PR_VENDA,
// QTD_ATUAL) in description order: the code and barcode equal, the texts at
// the start (anywhere with PESQUISA_POR_PARTE), only products in stock unless
// the shop checks the fiscal stock. The list stops at 500 rows: it is rebuilt
// on every key, and a narrower filter finds the rest.
void PrepararPesquisaDetalhada(TDados& dados, const TFiltroPesquisaDetalhada& filtro, const TConfigPDV& config,
                               TConsulta& consulta);

enum class TPessoasDaVenda { Vendedores, Entregadores };
// CODIGO and NOME of the salespeople of the company (or of every delivery
// person) whose name starts with `inicio`, by name.
void PrepararPessoasDaVenda(TDados& dados, TPessoasDaVenda quem, const QString& inicio, TConsulta& consulta);
