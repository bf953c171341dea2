#pragma once
// "Lançamento de Compras": one purchase, its lines and "F3 · Finalizar"
// (parcels, cost, sale price, state 'F'). A purchase from a supplier's XML
// shows its lines as the note brought them; a typed one takes header and
// lines here. Opened on id -1 it is a new typed purchase that exists only
// on screen until its first line stores it.
#include "purchases/entrada/LancamentoCompra.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class TCabecalhoBS;
class QLabel;
class QRadioButton;
class QLineEdit;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloLinhas;
struct TPlanoParcelas;

class TfrmCadCompra : public QDialog {
    Q_OBJECT
public:
    TfrmCadCompra(TDados& dados, int compra, bool somenteLeitura, QWidget* dono = nullptr);

    QCheckBox* ckGerarFinanceiro = nullptr;
    QCheckBox* ckAtualizaPreco = nullptr;
    QLineEdit* edProduto = nullptr;
    QLineEdit* edQtd = nullptr;
    QLineEdit* edUnitario = nullptr;
    QLineEdit* edVenda = nullptr;
    TBotaoBS* cxFinalizar = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbSituacao = nullptr;
    QLabel* lbTotal = nullptr;
    // Header of a typed purchase: supplier, note number, series, model, dates,
    // access key, freight, insurance, expenses, discount.
    QComboBox* cbFornecedor = nullptr;  // typed: finds a supplier by any part of the name or CNPJ
    QLineEdit* edNumero = nullptr;
    QLineEdit* edSerie = nullptr;
    QLineEdit* edModelo = nullptr;
    QDateEdit* edEmissao = nullptr;
    QDateEdit* edEntrada = nullptr;
    QLineEdit* edChave = nullptr;
    QLineEdit* edFrete = nullptr;
    QLineEdit* edSeguro = nullptr;
    QLineEdit* edDespesas = nullptr;
    QLineEdit* edDesconto = nullptr;
    // The note's tax totals, in the order of LancamentoCompra::kColunasDosTotais
    // (edBaseIcms, edValorIcms, edBaseSt, ...): typed on a stored typed
    // purchase, shown only on one from the XML; subtotal and total are worked out.
    QList<QLineEdit*> edTotais;
    QLineEdit* edSubtotal = nullptr;
    QLineEdit* edTotalNota = nullptr;
    // Margin bar.
    QLineEdit* edMargem = nullptr;
    QRadioButton* rbItemSelecionado = nullptr;
    QRadioButton* rbTodos = nullptr;
    QLabel* lbValorCompra = nullptr;
    QLabel* lbValorMargem = nullptr;
    QLabel* lbValorVenda = nullptr;
    QCheckBox* ckGeraEstoque = nullptr;  // only while the purchase has no lines
    // The product and person registers (replaced by tests): 0 is a new one.
    std::function<void(int produto)> AbrirProduto;
    std::function<void()> AbrirPessoa;
    // The parcels window (replaced by tests): true with the plan concluded.
    std::function<bool(int compra, double total, TPlanoParcelas& plano)> PedirParcelas;

    // The purchase on screen: -1 until a new one is stored.
    int CompraAtual() const { return m_compra; }

public slots:
    void Finalizar();
    void GravarItem();
    void GravarFornecedor();
    void GravarChave();
    void GravarNota();
    void GravarDatas();
    void GravarDespesas();
    void GravarTotais();
    // Ctrl+Delete on the grid: the selected line out, once confirmed.
    void ExcluirItem();
    // Enter on the grid: the selected line into the fields, "Gravar item"
    // then stores it over; Esc on the grid gives the edit up.
    void EditarItem();
    void CancelarEdicao();
    // The line being edited (0: the fields make a new line).
    int ItemEmEdicao() const { return m_itemEmEdicao; }
    void AplicarMargem();
    void GravarGeraEstoque();
    void MostrarMargem();
    void Produtos();
    void Pessoas();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    enum class TParte { Fornecedor, Chave, Nota, Datas, Despesas, Totais };
    void Ler();
    void MontarCabecalho(QWidget* painel);
    void CarregarFornecedores();
    int FornecedorDigitado() const;
    int FornecedorEmVigor() const;
    // A header part: stored at once on a stored purchase, held for a new one.
    void GravarParte(TParte parte);
    TRecusa ConferirParte(TParte parte, TCabecalhoCompra& cabecalho);
    TRecusa DefinirParte(TParte parte);
    QWidget* CampoDaParte(TParte parte, const QString& coluna = {}) const;
    void MontarTotais(QWidget* painel);
    void MostrarTotais(const TLinha& compra);
    TTotaisDaCompra TotaisDigitados() const;
    void PintarSelo(const QString& status);
    void MostrarCabecalho();
    QString Subtitulo() const;
    TDados& m_dados;
    int m_compra;
    TCabecalhoCompra m_cabecalho;  // the new purchase's, until its first line
    TCabecalhoBS* m_titulo = nullptr;
    bool m_xml = false;
    TModeloLinhas* m_modelo = nullptr;
    QWidget* m_painelItem = nullptr;
    QWidget* m_painelCabecalho = nullptr;
    QWidget* m_painelTotais = nullptr;
    int m_itemEmEdicao = 0;
    TLinha m_linhaEmEdicao;
    QLabel* m_lbEdicao = nullptr;
    TBotaoBS* m_btProdutos = nullptr;
    TBotaoBS* m_btPessoas = nullptr;
    bool m_somenteLeitura = false;
};
