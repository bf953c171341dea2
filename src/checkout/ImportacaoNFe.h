#pragma once
// The NF-e editor's F6 without a window: closed quotes, sales, service or web
// orders, an authorised NFC-e or a finished return become the content of the
// open note. What each source
// gives the header (salesperson, customer, discount, finality, CFOP, whether
// saving moves stock again), and its items, replace the note's in one write,
// through the editor's own rules for each line; a failure leaves the note as
// it was. Typed numbers and texts reach the database as parameters.
#include "fiscal/nfe/ItemNFe.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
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
    int itemRef = 0; // a return's line: its item in the document of the sale
};

// What saving the note does with the stock afterwards.
enum class TEstoqueDaImportacao {
    Manter,          // GERA_ES as the note had it
    FicaNaOrigem,    // GERA_ES 'N': the source already moved it
    BaixaNoGravar,   // GERA_ES cleared: saving moves it
};

struct TOrigemNFe {
    QString descricao;          // for the log: "venda 12", "NFC-e 5"
    int vendedor = 0, cliente = 0;
    bool clienteSoSemCliente = false;   // the note keeps a customer it has
    std::optional<Decimal> desconto;
    QString finalidade, movimento;      // empty: kept
    std::optional<int> cfop, indPag, tpPag;
    bool cfopPorEstado = false; // 5929 within the state, 6929 outside
    TEstoqueDaImportacao estoque = TEstoqueDaImportacao::BaixaNoGravar;
    bool daVenda = false;       // items of a sale or NFC-e (their serials)
    QString chaveReferencia;    // the access key the note refers to
    bool soEssaReferencia = false;      // the note's references become that key alone
    std::vector<TItemOrigem> itens;
    // Items the source writes itself (a purchase return), given the note's code: how many.
    std::function<int(TDados&, int nota)> escreverItens;
    std::vector<int> ordensFaturadas;   // service orders marked invoiced ('I') with the import
    // Service orders whose parts the note bills: each is linked to it (FK_NFE), so the
    // order's own billing of its parts never writes a second NF-e for them.
    std::vector<int> ordensDaNota;
    // Told to the log once the import is written.
    std::function<void(const TCabecalhoNFe&)> aoConcluir;
};

// Why a source was not imported: the window shows it as it is; the note is untouched.
struct TRecusaImportacao {
    QString titulo, texto;
    bool aviso = false;   // a warning, otherwise an information
};

// A closed quote by its code.
std::optional<TOrigemNFe> DoOrcamento(TDados& dados, int codigo);
// Quotes marked in the picker: the first one's salesperson and customer, the
// note's stock regime kept.
std::optional<TOrigemNFe> DosOrcamentos(TDados& dados, const QList<int>& orcamentos);
// A closed service order by its code (the stock stays with it); marked in the
// picker, each is invoiced with the import and the note's regime kept.
std::optional<TOrigemNFe> DasOrdensServico(TDados& dados, const QList<int>& ordens, bool daLista);
// A closed web order by its code.
std::optional<TOrigemNFe> DoPedidoWeb(TDados& dados, int codigo);
// Closed sales of the company, their discounts added up; the lines
// cancelled during a sale are not copied.
std::optional<TOrigemNFe> DasVendas(TDados& dados, const QList<int>& vendas);
// "Serie invalida, digite uma Serie valida." unless the series is digits (or empty).
QString ConferirSerieNFCe(const QString& serie);
// An authorised NFC-e of the company by number and series.
std::optional<TOrigemNFe> DaNFCe(TDados& dados, int numero, const QString& serie);
// A finished sale return: the goods come back (an entry whose stock stays
// with the return), each line referred to its item in the sale's authorised
// NF-e, else its newest authorised NFC-e, whose key the note refers to.
std::optional<TOrigemNFe> DaDevolucaoVenda(TDados& dados, int codigo, TRecusaImportacao& recusa);
// A finished purchase return: the goods go back to the supplier with the
// purchase's values, referred to its key.
std::optional<TOrigemNFe> DaDevolucaoCompra(TDados& dados, int codigo, TRecusaImportacao& recusa);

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
// The quotes (by date) or service orders (by start date) closed in the
// period, for the picker. Columns: CODIGO, X (the mark), DATA, CLIENTE, TOTAL.
enum class TListaImportacao { Orcamentos, OrdensServico };
void AbrirDocumentosFechados(TConsulta& q, TListaImportacao lista, const QDate& inicio, const QDate& fim);
void AbrirPagamentosDaVenda(TConsulta& q, int venda);
}  // namespace ImportacaoNFe
