#pragma once
// The NF-e editor's F6 without a window: a closed quote, closed sales or an
// authorised NFC-e become the content of the open note. What each source
// gives the header (salesperson, customer, discount, finality, CFOP, whether
// saving moves stock again), and its items, replace the note's in one write,
// through the editor's own rules for each line; a failure leaves the note as
// it was. Typed numbers and texts reach the database as parameters.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class TConsulta;
class TDados;
class TNotaNFe;

namespace ImportacaoNFe {
struct TItemOrigem {
    int produto = 0;
    Decimal qtd, preco;
    QString serie;   // the serials the till took, one text
};

struct TOrigemNFe {
    QString descricao;          // for the log: "venda 12", "NFC-e 5"
    int vendedor = 0, cliente = 0;
    bool clienteSoSemCliente = false;   // the note keeps a customer it has
    std::optional<Decimal> desconto;
    QString finalidade;         // empty: kept
    bool cfopPorEstado = false; // 5929 within the state, 6929 outside
    bool estoqueFicaNaOrigem = false;   // GERA_ES 'N'; otherwise cleared (saving moves stock)
    bool daVenda = false;       // items of a sale or NFC-e (their serials)
    QString chaveReferencia;    // the access key the note refers to
    std::vector<TItemOrigem> itens;
};

// A closed quote by its code.
std::optional<TOrigemNFe> DoOrcamento(TDados& dados, int codigo);
// Closed sales of the company, their discounts added up; the lines
// cancelled during a sale are not copied.
std::optional<TOrigemNFe> DasVendas(TDados& dados, const QList<int>& vendas);
// "Serie invalida, digite uma Serie valida." unless the series is digits (or empty).
QString ConferirSerieNFCe(const QString& serie);
// An authorised NFC-e of the company by number and series.
std::optional<TOrigemNFe> DaNFCe(TDados& dados, int numero, const QString& serie);

// The source becomes the note's content, in one write.
void Importar(TDados& dados, TNotaNFe& nota, const TOrigemNFe& origem);

// The sales picker: the company's closed sales of the period by number,
// searched by a column (0 the exact number, 2 customer, 3 register, 4
// salesperson: the start of the name, 5 a minimum total). Columns: CODIGO, X (the picker's mark, empty),
// DATA_EMISSAO, CLIENTE, CAIXA, VENDEDOR, TOTAL.
struct TFiltroVendas {
    int empresa = 0;
    QDate inicio, fim;
    int coluna = 0;
    QString busca;
};
void AbrirVendasFechadas(TConsulta& q, const TFiltroVendas& f);
// A sale's lines that were not cancelled, and its payments of positive value.
void AbrirItensDaVenda(TConsulta& q, int venda);
void AbrirPagamentosDaVenda(TConsulta& q, int venda);
}  // namespace ImportacaoNFe
