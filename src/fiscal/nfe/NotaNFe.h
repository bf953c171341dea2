#pragma once
// The NF-e editor's work on the database, without a screen: one note with
// its lines, the posting and deleting of a line (each committed at once, as
// the user types), and the save (F2): the header values spread over the
// lines, every line's taxes, the header totals and the stock of the save
// regime, checked first and written as one unit, so a failure leaves the
// note and the stock as the previous save left them.
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/ItemNFe.h"

#include <QMap>
#include <stdexcept>
#include <vector>

class TDados;

// The stock regime of the company's NF-e.
enum class TRegimeEstoqueNFe { Nenhum, PorLinha, NaGravacao };

class TNotaNFe {
public:
    // The note of that code, as stored.
    TNotaNFe(TDados& dados, int codigo);
    // A new note of the company, not yet stored: it shows a provisional
    // number and takes its real one from the fiscal counter at its first save.
    static TNotaNFe Nova(TDados& dados, int empresa);
    bool Inserindo() const { return m_inserindo; }

    void Recarregar();
    const TCabecalhoNFe& Cabecalho() const { return m_cab; }
    TCabecalhoNFe& Cabecalho() { return m_cab; }
    const std::vector<TLinhaNFe>& Linhas() const { return m_linhas; }
    const TContextoNFe& Contexto() const { return m_ctx; }
    TRegimeEstoqueNFe Regime() const { return m_regime; }
    TProdutoNFe LerProduto(int produto);

    // The register's description of each product of the lines (what the
    // items grid shows: the line keeps no description of its own).
    QMap<int, QString> DescricoesDosProdutos() const;
    // Each line's order number in the note being returned (ITEM_REF), by line code.
    QMap<int, int> ItensDeOrigem() const;
    // The order number typed for a line of an open return note: 1 to 990,
    // or empty for none; anything else refused in Portuguese, nothing written.
    void GravarItemDeOrigem(int codigoLinha, const QString& texto);
    // A new line after the header checks (nature of operation, customer).
    TLinhaNFe NovaLinha();
    // Fills the line from the product register.
    void TrocarProduto(TLinhaNFe& linha, int produto);
    // The line with the product whose code was typed over it (its quantity
    // kept, its total recomputed); a code that is not a number or no product
    // of the register is refused in Portuguese.
    TLinhaNFe LinhaComProdutoDigitado(const TLinhaNFe& linha, const QString& codigo);
    // Posts a line: serial check, taxes, the per-line stock, written and
    // committed with the header totals. A line whose NCM the IBPT table lacks
    // stays saved and the IBPT message is raised afterwards. A line brought
    // from a sale or an NFC-e (`daVenda`) carries the serials the till took,
    // so the serial check is the till's, not repeated here.
    void GravarLinha(TLinhaNFe& linha, const TEdicaoLinhaNFe& antes, bool daVenda = false);
    // Deletes a line of an open note (false, silently, for any other note),
    // giving its per-line stock back, then renumbers the lines.
    bool ExcluirLinha(int codigoLinha);
    // Replaces each fiscal-kit line of an open note by its recipe's items
    // (each keeping the recipe's value as its total), all or nothing; a kit
    // whose recipe yields nothing keeps its line. How many kits were exploded.
    int ExplodirKitsFiscais();
    // Writes the header's own columns (parties, nature, values typed), a
    // negative or too large value, or a discount beyond the products, refused
    // before anything is written (and again by the save). The
    // first save of a new note takes its number (PrimeiraGravacao).
    void GravarCabecalho();
    // The body of the save: checks, spreading, taxes, totals and, unless
    // `moverEstoque` is false (installments being generated), stock.
    void Gravar(bool moverEstoque = true);
    // The save regime's stock for the note's current lines (inside Gravar's unit).
    void Atualiza_Estoque();
    // The header totals recomputed from the stored lines and written, before
    // the note is turned into its document.
    void RecalcularTotais();
    // The note's discount from a percent typed in the percent box.
    void AplicarPercentualDesconto(const QString& texto);

private:
    TNotaNFe(TDados& dados, int codigo, bool nova);
    void PrimeiraGravacao();
    int TomarNumeroLivre(QStringList& ocupados);
    void InserirCabecalho();
    void LerContexto();
    void LerLinhas();
    void EscreverLinha(const TLinhaNFe& l, bool nova);
    void EscreverTotais();
    void MoverEstoqueDaLinha(TLinhaNFe& l, const TEdicaoLinhaNFe& antes);
    void VirarEstoqueDasLinhas(const QString& movimentoAnterior);
    void ConferirValoresDoCabecalho() const;
    void ConferirAntesDeGravar();
    QString MensagemIBPT(const TLinhaNFe& l, const TProdutoNFe& p) const;
    void RenumerarItens();

    TDados& d;
    int m_codigo;
    TCabecalhoNFe m_cab;
    std::vector<TLinhaNFe> m_linhas;
    TContextoNFe m_ctx;
    TRegimeEstoqueNFe m_regime = TRegimeEstoqueNFe::Nenhum;
    bool m_inserindo = false;
};

// The first save of a new note found the next numbers of its series taken
// by other notes: nothing was written.
class ENumeracaoAtrasada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A money value typed in the header (discount, freight): empty is 0; text
// that is not a number, a negative value or one beyond the document's 13
// digits is refused in Portuguese, naming `campo`.
Decimal ValorDoCabecalhoNFe(const QString& texto, const QString& campo);

// ---------------------------------------------------------------- what the editor lists

struct TOpcaoNFe {
    int codigo = 0;
    QString texto;
};
class TConexao;
// Every customer or supplier, "name | CNPJ".
std::vector<TOpcaoNFe> ClientesDaNFe(TConexao& c);
// The active CFOPs, "code - description", plus `atual` when inactive.
std::vector<TOpcaoNFe> NaturezasDaNFe(TConexao& c, int atual);
// Where a CFOP missing from the natures' list is switched on (the list offers
// only active codes).
QString OndeAtivarCFOP();
// The situation text of SITUACAO ('1' ABERTA … '7' CONTINGÊNCIA), "--" otherwise.
QString TextoSituacaoNFe(const QString& situacao);
// Closing an open note without lines: what its saves took out of stock comes
// back and the note goes, giving its number back while it is the top of the series.
TExclusaoNotaAberta ExcluirNotaVazia(TDados& dados, TNotaNFe& nota);
