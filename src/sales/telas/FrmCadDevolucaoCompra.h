#pragma once
// "Devolução de Compra" (TfrmCadDevolucaoCompra): goods bought going back to
// the supplier: the purchase imported, the quantity per line, and the
// finalisation by the returns controller (NF-e of return, abatement of the
// purchase's payables), then the receipt and the NF-e offered.
#include "sales/devolucao/EditorDevolucaoCompra.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TBotaoBS;
class TCampoData;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmCadDevolucaoCompra : public QDialog {
    Q_OBJECT
public:
    enum class TModo { Novo, Alterar, Visualizar };
    TfrmCadDevolucaoCompra(TDados& dados, TModo modo, int codigo, QWidget* dono = nullptr);

    int Codigo() const { return m_codigo; }

    QLineEdit *edtCompra = nullptr, *edtObs = nullptr, *edtQtd = nullptr;
    TCampoData* cpData = nullptr;
    QLabel *lbFornecedor = nullptr, *lbEmpresa = nullptr, *lbTotal = nullptr, *lbSituacao = nullptr;
    QPushButton *btnImportar = nullptr, *btnGravarItem = nullptr;
    TBotaoBS *btnGravar = nullptr, *btnFinalizar = nullptr;
    TGradeBS* grade = nullptr;

public slots:
    void Importar();
    void GravarItem();
    void ExcluirItem();
    void Gravar();
    void Finalizar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar();
    void CarregarLinhas();
    void MostrarLinhaAtual();
    int LinhaAtual() const;
    bool GravarPendente();
    void ImprimirComprovante(const TResultadoDevolucao& r);
    bool Editavel() const { return m_modo != TModo::Visualizar; }
    TDados& d;
    TModo m_modo;
    int m_codigo = 0;
    EditorDevolucaoCompra::TEditor m_editor;
    std::vector<EditorDevolucaoCompra::TLinha> m_linhas;
    TModeloConsulta* m_modelo = nullptr;
};
