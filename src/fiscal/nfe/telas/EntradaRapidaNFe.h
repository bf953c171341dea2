#pragma once
// The NF-e editor's quick entry: product, quantity and price boxes above the
// items grid, with the drop-down list of the products found. Typing a
// description searches; Enter chooses, then moves through quantity and
// price; Enter in the price adds the line. The editor says how a checked
// product goes in (`Lancar`).
#include "fiscal/nfe/LancamentoRapidoNFe.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TEntradaRapidaNFe : public QWidget {
    Q_OBJECT
public:
    struct TLigacoes {
        std::function<int()> Cliente;        // the note's customer now
        std::function<bool()> Devolucao;     // the note is a return
        // Adds the checked product as a line; true when it went in.
        std::function<bool(const TProdutoBuscaNFe&, const Decimal& qtd, const Decimal& preco)> Lancar;
        std::function<void(int)> MoverItens; // Up/Down with the list closed: the items grid moves
    };
    // `sobre`: the widget the drop-down list floats over (the items page).
    TEntradaRapidaNFe(TDados& dados, int empresa, TLigacoes ligacoes, QWidget* sobre, QWidget* pai);
    ~TEntradaRapidaNFe() override;

    QLineEdit *edProduto = nullptr, *edQtd = nullptr, *edPreco = nullptr;
    QLabel* lblTotal = nullptr;
    TGradeBS* DBGridBuscaP = nullptr;

    void FocarProduto();
    // Re-reads the company's settings (the company may change between showings).
    void RelerConfig();
    bool ConfirmarProduto();
    bool LancarItemRapido();
    void LimparLancamentoRapido();
    // A product chosen in the product search window goes in as a new line of
    // one unit at the chosen price (its own price when none); false when the
    // company has no such product or the line was refused.
    bool LancarEscolhido(int codigo, const Decimal& preco);
    // The row chosen in the list (nullptr when none).
    const TProdutoBuscaNFe* Atual() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ProdutoMudou(const QString& texto);
    void Pesquisar(bool porCodigo, const QString& termo);
    void MostrarLista(bool v);
    void PosicionarLista();
    void EscolherDaLista();
    void AtualizarQtdPrecoDaBusca();
    void PreencherQtdPreco();
    void SairDaQuantidade();
    void ZerarValoresLancamento();
    void EscreverProduto(const QString& texto);
    bool ConferirELancar(TProdutoBuscaNFe p, const Decimal& qtd, const Decimal& preco);
    Decimal QuantidadeDigitada() const;
    Decimal PrecoDigitado() const;
    void MostrarTotal(const Decimal& total);

    TDados& d;
    int m_empresa;
    TLigacoes m_lig;
    TConfigLancamentoNFe m_cfg;
    QWidget* m_sobre;
    TModeloConsulta* m_modelo = nullptr;
    std::vector<TProdutoBuscaNFe> m_achados;
    bool PesquisaProduto = true;   // off while the program writes the product box
};
