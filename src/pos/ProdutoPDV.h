#pragma once
// The till's product look-up: what a keyed entry becomes (scale label, package
// code, barcode or product code) as the product being entered, with the
// package remembered for the item's values.
#include "platform/base/Decimal.h"
#include "pos/ValoresItemPDV.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class TDados;
class TConsulta;

// The product being entered (one row of the till's product query).
struct TProdutoPDV {
    int Codigo = 0;
    QString Descricao, CodBarra, Unidade, PrefixoBalanca;
    Decimal PrVenda, PrCusto, EMedio, PrecoAtacado, QtdAtacado, QtdAtual, DescontoMaximo;
    Decimal PromoVarejo, PromoAtacado;
    bool Servico = false, Grade = false, Serial = false;
    bool Pesado = false;  // PRODUTO_PESADO: the quantity comes from the checkout scale
    bool PrecoVariavel = false;  // PRECO_VARIAVEL: the price is typed at the sale
    // A kit sold from its components (COMPOSICAO 'S', not manufactured); batches controlled.
    bool Kit = false, ControlaLote = false;
    QDate InicioPromocao, FimPromocao;
    // The unit price in force for this customer and quantity.
    Decimal VirtualPreco;

    bool EmPromocao(const QDate& hoje) const;
};

// The package an entry was found through (empty when none).
struct TEmbalagemPDV {
    QString Auxiliar;
    bool EANTributavel = false;
    Decimal Preco;
    Decimal Quantidade;
    bool Vazia() const { return Auxiliar.trimmed().isEmpty(); }
};

// What the item entry asks once per sale, brought by the product's own read
// (no round trip of its own) while the entry still lacks it.
struct TFatosDaVenda {
    int Venda = 0;
    int Cliente = 0;                  // the sale's ID_CLIENTE, 0 when none
    QString TabelaPreco;              // EMPRESA.TABELA_PRECO
    QString BloquearEstoqueNegativo;  // EMPRESA.BLOQUEAR_ESTOQUE_NEGATIVO
    bool NFCe = false;                // a numbered NFC-e outside 'G', 'O' and 'R' holds the sale
};

class TBuscaProdutoPDV {
public:
    TBuscaProdutoPDV(TDados& dados, int empresa);

    // The price in force of a product for a quantity: the price engine's
    // (the sale customer's price table, then promotion, wholesale band, list
    // price) unless replaced.
    std::function<Decimal(const TProdutoPDV& produto, const Decimal& qtd)> PrecoEmVigor;
    // The customer of the sale the product enters (0: none), for the price
    // table; the till's item entry answers it.
    std::function<int()> ClienteDaTabela;
    // The sale whose facts the next product read should bring (0: none is
    // missing), and where they go, before the price in force is worked out.
    std::function<int()> VendaSemFatos;
    std::function<void(const TFatosDaVenda&)> FatosLidos;

    // The quantity, unit price and total the entry fields show for the
    // product found, from the product field's text as keyed and the quantity
    // field: a scale label keyed without a quantity sells what it says (its
    // weight at the price in force, or its price), a package at its own unit
    // price, anything else the quantity at the price in force. Nothing when
    // the label's scale model is not configured (the fields stay as they are).
    std::optional<TValoresItem> ValoresDaEntrada(const QString& ATexto, const Decimal& AQtdCampo, bool AAbaCaixa);

    bool LocalizarProdutoPorEntrada(const QString& AEntrada, const QString& ATexto, QString& ATextoAjustado,
                                    bool& AViaEmbalagem);
    bool CarregarProdutoPorCodigo(int ACodigo);
    bool CarregarProdutoPorCodigoBarras(const QString& ABarra);
    struct TEmbalagemAchada {
        int Produto = 0;
        Decimal Quantidade;
        QString Auxiliar;
        bool EANTributavel = false;
        Decimal Preco;
    };
    std::optional<TEmbalagemAchada> BuscarEmbalagemPorAuxiliar(const QString& AEntrada);
    bool LocalizarPorPrefixoBalanca(const QString& ACodigo);
    bool LocalizarPorCodigoOuBarra(const QString& ACodigo);

    // The value field of scale labels: read once per run from the settings.
    static std::pair<int, int> LayoutValorEtiqueta(TDados& dados);
    // Scale settings of the company (VENDAS_PARAMETROS), read once per till.
    struct TConfigBalanca {
        QString Prefixo;  // PREFIXO_BALANCA, trimmed
        int Modelo = 0;   // MODELO_BALANCA
    };
    TConfigBalanca ConfigBalanca();
    // The entry parser's reading of an entry, for the comparison log line
    // beside the search part the product field used ("PARSER_SOMBRA ...").
    QString LeituraSombra(const QString& AEntrada, const QString& APesquisa);

    const std::optional<TProdutoPDV>& Produto() const { return m_produto; }
    void DefinirProduto(std::optional<TProdutoPDV> p) { m_produto = std::move(p); }
    const TEmbalagemPDV& Embalagem() const { return m_embalagem; }
    void EsquecerEmbalagem() { m_embalagem = {}; }
    // Quantity used for the price in force (the till's quantity field).
    Decimal QtdParaPreco = Decimal::DeInteiro(1);

private:
    bool Abrir(const QString& condicao, const QString& ordem, const std::function<void(TConsulta&)>& params);
    bool ViaEmbalagem(const QString& AEntrada, const QString& ATexto, QString& ATextoAjustado);
    void UsarEmbalagem(const TEmbalagemAchada& e, const QString& ATexto, QString& ATextoAjustado);
    // 1 package, 2 barcode, 3 product code; 0 nothing found.
    int AbrirPorEntrada(const QString& AEntrada, TEmbalagemAchada& embalagem);
    void Carregar(const TConsulta& q, int vendaDosFatos);
    int VendaDosFatos() const { return VendaSemFatos ? VendaSemFatos() : 0; }
    void ParametrosDosFatos(TConsulta& q, int venda) const;
    TDados& d;
    int m_empresa;
    std::optional<TProdutoPDV> m_produto;
    TEmbalagemPDV m_embalagem;
    std::optional<TConfigBalanca> m_configBalanca;
};

// The price engine's price in force of a till product for a quantity, with no
// price table (a product sold by scale label has no wholesale band).
Decimal PrecoEmVigorDoProduto(const TProdutoPDV& produto, const Decimal& qtd);
// The same for the sale's customer: the customer's price table, when it
// prices the product, wins over everything else.
Decimal PrecoEmVigorParaCliente(TDados& dados, const TProdutoPDV& produto, const Decimal& qtd, int cliente);
// Reads one product row of the till's columns.
TProdutoPDV LerProdutoPDV(const TConsulta& q);
// The columns of the till's product query (alias PRO).
QString ColunasProdutoPDV();

// The box of an entry that found no product: logged with the search text; a
// scanner's Enter does not dismiss it (no default button), Esc does.
void AvisarProdutoNaoEncontrado(const QString& busca);
