#pragma once
// "Devolução de Venda" (TfrmCadDevolucao): the return of goods sold put
// together (sale imported, quantity and stock destination per line, money
// destination, the identified customer) and finalised by the returns
// controller, then its boletos, receipt and NF-e offered.
#include "sales/devolucao/EditorDevolucaoVenda.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBotaoBS;
class TCampoData;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmCadDevolucao : public QDialog {
    Q_OBJECT
public:
    enum class TModo { Novo, Alterar, Visualizar };
    // `codigo` 0 with Novo makes a new open return.
    TfrmCadDevolucao(TDados& dados, TModo modo, int codigo, QWidget* dono = nullptr);

    int Codigo() const { return m_codigo; }
    void ImportarVenda(int cCodVenda);

    QLineEdit *edtVenda = nullptr, *edtObs = nullptr, *edtQtd = nullptr;
    QComboBox *cbTipo = nullptr, *cbRetorno = nullptr;
    TCampoData* cpData = nullptr;
    QLabel *lbCliente = nullptr, *lbVendedor = nullptr, *lbConsumidor = nullptr, *lbTotal = nullptr, *lbSituacao = nullptr;
    QPushButton *btnImportar = nullptr, *btnPesqProduto = nullptr, *btnGravarItem = nullptr;
    TBotaoBS *btnIdentificar = nullptr, *btnGravar = nullptr, *btnFinalizar = nullptr;
    TGradeBS* grade = nullptr;

public slots:
    void Importar();
    // The exchange search, which imports the sale picked there.
    void PesquisarProduto();
    void GravarItem();
    void ExcluirItem();
    void Identificar();
    void Gravar();
    void Finalizar();
    void Sair();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar();
    void CarregarLinhas();
    void MostrarLinhaAtual();
    int LinhaAtual() const;
    bool GravarPendente();
    bool IdentificarCliente();
    void ReemitirBoletos();
    void ImprimirBoletosNovos(int quantos, const QList<int>& titulos);
    void ImprimirComprovante(const TResultadoDevolucao& r);
    void AbrirNFe(int nfe);
    bool Editavel() const { return m_modo != TModo::Visualizar; }
    TDados& d;
    TModo m_modo;
    int m_codigo = 0;
    EditorDevolucaoVenda::TEditor m_editor;
    EditorDevolucaoVenda::TCabecalho m_cab;
    std::vector<EditorDevolucaoVenda::TLinha> m_linhas;
    TModeloConsulta* m_modelo = nullptr;
};
