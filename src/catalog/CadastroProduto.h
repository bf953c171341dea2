#pragma once
// The product register's rules, without a screen: the values of a new
// product (the one place they come from, for the register and for every list
// action that creates a product), reading a product for editing, the scale
// code, and the save with its refusals and questions (asked through the
// dialog routines).
#include "platform/base/Decimal.h"

#include <QDate>
#include <QHash>
#include <optional>
#include <QList>
#include <QString>
#include <QVariantMap>

class TDados;

// One PRODUTO row being edited: its columns by name, and the values the
// database held when it was read (empty for a new product). Only the columns
// that changed are written back, so a balance a till moved meanwhile is never
// overwritten with the value read when the window opened.
struct TProdutoEmEdicao {
    bool Novo = true;
    QVariantMap Campos;
    QVariantMap NoBanco;
    // Grid rows, components and batches typed with the product, written in
    // the product's save.
    struct TLinhaGrade {
        int Codigo = 0;  // 0: a new row
        QString CodBarras, Descricao, Cor, Tamanho;
        Decimal Qtd, Preco, PrecoAtacado;
        bool Excluir = false;
    };
    struct TComponente {
        int Produto = 0;
        Decimal Quantidade;
        bool Excluir = false;
        // The quantity stored when the product was read; a component left
        // as it was is not written again (its writing re-prices the kit).
        std::optional<Decimal> QuantidadeLida;
    };
    struct TLote {
        int Codigo = 0;
        QString Numero;
        QDate Fabricacao, Validade;
        Decimal Qtd;
    };
    // Set by the save when the serial control was just switched on and the
    // stock has more whole units than available serials: the question to ask
    // before opening the serials window. Empty otherwise.
    QString PerguntaDeSeries;
    QList<TLinhaGrade> Grade;
    // The balance of each grid row when the product was read, by row code:
    // a row's balance moves by what the user changed, so a till's sale of
    // that variant meanwhile still counts.
    QHash<int, Decimal> QtdGradeLida;
    QList<TComponente> Componentes;
    QList<TLote> Lotes;

    int Codigo() const;
    QString Texto(const QString& coluna) const;
    Decimal Valor(const QString& coluna) const;
    bool Marcado(const QString& coluna) const;  // 'S'
    void Definir(const QString& coluna, const QVariant& valor) { Campos.insert(coluna.toUpper(), valor); }
    bool Alterado(const QString& coluna) const;
};

// The twelve item types of TIPO, in the register's order.
const QStringList& TiposDeItem();

// The values of a new product (a new code, the flags, zeros, the company's
// taxation defaults, today, the first type), then the flags of the company's
// business segment. Every screen that creates a product starts from these.
void ValoresDeProdutoNovo(TDados& dados, QVariantMap& campos);
void AplicarPadroesDoSegmento(const QString& segmento, QVariantMap& campos);
TProdutoEmEdicao NovoProduto(TDados& dados);

// The product with its grid rows, components and batches; raises when it
// does not exist.
TProdutoEmEdicao LerProduto(TDados& dados, int codigo);

// A new product nobody has typed in yet (closing it asks nothing).
bool NovoSemAlteracao(const TProdutoEmEdicao& p);

// The scale code of a product (prefix digit, the code padded to the width,
// zeros up to the value's position); empty when no scale model is set.
QString GerarPrefixoBalanca(TDados& dados, int codigo);

// "Serviço" ticked or unticked while editing: the type follows.
void MarcarServico(TProdutoEmEdicao& p, bool servico);

// The product's fiscal check (the validator of the fiscal rules) with the
// current company's regime, reform switch and FCP switch: true with an empty
// message when nothing is wrong, otherwise false with the register's message.
bool ValidarTributacao(TDados& dados, const TProdutoEmEdicao& p, QString& mensagem);
// How many problems a message of ValidarTributacao lists.
int ProblemasFiscais(const QString& mensagem);

// The official description of an NCM (its IBPT row of exactly 8 characters),
// trimmed; empty when the table has none.
QString DescricaoOficialNCM(TDados& dados, const QString& ncm);
// The text of the NAT_REC help window: the examples of the nature-of-revenue
// tables by PIS/COFINS CST and the notes on filling them.
QString TextoTabelaNatRec();

// The register's save (F5). True when the product was written and committed;
// false when the user was told why not, or declined a question. Database
// errors pass to the caller after the rollback, the product untouched;
// another computer holding the product's rows past the lock wait raises
// EConflitoDeGravacao.
bool GravarProduto(TDados& dados, TProdutoEmEdicao& p);

// Leaving a price field: the purchase price, costs, cost, margin and sale
// price follow each other (cost = purchase + costs %, sale = cost + margin %).
void RecalcularAoSair(TProdutoEmEdicao& p, const QString& campo);
// Every reaction of the register to leaving a field: the prices above, a
// blank reference takes the code, the initial stock of a new product is its
// stock, a weighed product or a blank box barcode gets the shop's own code.
// True when some column changed.
bool ReagirAoSairDoCampo(TProdutoEmEdicao& p, const QString& campo);

// The header's "Tempo de estocagem": days from the last purchase (the
// registration when there is none) to `hoje`, as "N dia(s)", or "—".
QString TempoDeEstocagem(const TProdutoEmEdicao& p, const QDate& hoje);
// The header's "Estoque na últ. compra": ANTATU, or "0/" and the stock when
// the product has none.
QString EstoqueNaUltimaCompra(const TProdutoEmEdicao& p);
// A gift card ("*GIFT-CARD*" in the description) is a voucher: fuel, price
// tables and own manufacture do not apply to it.
bool EhValePresente(const TProdutoEmEdicao& p);
// "Limpar promoção": the promotion's dates and prices cleared. "Validade
// indefinida": the promotion from `hoje` to 600 months ahead.
void LimparPromocao(TProdutoEmEdicao& p);
void PromocaoSemFim(TProdutoEmEdicao& p, const QDate& hoje);

// The choices of the register's lists: key and text.
struct TOpcao {
    QVariant Chave;
    QString Texto;
};
QList<TOpcao> GruposDaEmpresa(TDados& dados, int empresa);
QList<TOpcao> Unidades(TDados& dados);
QList<TOpcao> Marcas(TDados& dados);
QList<TOpcao> PrincipiosAtivos(TDados& dados);
// Active suppliers (people marked FORN) for "Último fornecedor", by name.
QList<TOpcao> Fornecedores(TDados& dados);
// The active products whose reference is the product's ("0" when it has
// none): code, description, reference, colour, measures, purchase price, sale
// price and stock, by description, reference, colour and measures.
void PrepararReferenciasIguais(TDados& dados, const QString& referencia, class TConsulta& consulta);
// Active products that may be a component of the kit (not kits, not the kit).
QList<TOpcao> ProdutosParaComponente(TDados& dados, int kit);
// Description and purchase price of a product (for a component row).
bool DadosDoComponente(TDados& dados, int produto, QString& descricao, Decimal& custo);

// A new product made from another: every column of the source but its code,
// stock, barcode, initial stock and fiscal stock; a new code, registered
// today. Raises when the source no longer exists.
TProdutoEmEdicao DuplicarProduto(TDados& dados, int origem);

// "Clonar Geral": copies the products of the company `origem` into `destino`
// with new codes and zero cost, price and stock, in one transaction. Only the
// source company's products are copied (never the target's own), and a
// product whose barcode the target already has is left out, so the target
// never ends up with two products of one barcode. How many were copied.
int ClonarCatalogo(TDados& dados, int origem, int destino);
// The other companies of the database (code and trade name), targets of "Clonar Geral".
QList<TOpcao> OutrasEmpresas(TDados& dados, int atual);

// "Replicar tributação": the taxation columns of another product (the
// fiscal classification, CFOP, CST/CSOSN, rates, reliefs, fuel and the
// reform's columns) copied into the product being edited, where both rows
// have them; identity, prices and stock stay. How many columns were copied.
int ReplicarTributacao(TDados& dados, TProdutoEmEdicao& p, int origem);
