#pragma once
// "Lançamento de Compras": one purchase, its lines and "F3 · Finalizar"
// (parcels, cost, sale price, state 'F'). A purchase from a supplier's XML
// shows its lines as the note brought them; a typed one takes lines here.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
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
    // Header of a typed purchase: access key, freight, insurance, expenses, discount.
    QComboBox* cbFornecedor = nullptr;  // typed: finds a supplier by any part of the name or CNPJ
    QLineEdit* edChave = nullptr;
    QLineEdit* edFrete = nullptr;
    QLineEdit* edSeguro = nullptr;
    QLineEdit* edDespesas = nullptr;
    QLineEdit* edDesconto = nullptr;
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

public slots:
    void Finalizar();
    void GravarItem();
    void GravarFornecedor();
    void GravarChave();
    void GravarDespesas();
    void AplicarMargem();
    void GravarGeraEstoque();
    void MostrarMargem();
    void Produtos();
    void Pessoas();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Ler();
    TDados& m_dados;
    int m_compra;
    bool m_xml = false;
    TModeloLinhas* m_modelo = nullptr;
    QWidget* m_painelItem = nullptr;
    QWidget* m_painelCabecalho = nullptr;
    TBotaoBS* m_btProdutos = nullptr;
    TBotaoBS* m_btPessoas = nullptr;
    bool m_somenteLeitura = false;
};
