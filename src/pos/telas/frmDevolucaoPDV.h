/*
 * Declares the return dialog, which owns one return operation as a value member and publishes its
 * widgets and click handlers, so that code outside the class can drive the screen as a user would.
 * The private members hold the steps between those handlers.
 */
#pragma once
// "Devolução Rápida - PDV": find the finished sale, mark what comes back and
// in which condition, choose where the money goes, and finish.
#include "pos/DevolucaoPDV.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmDevolucaoPDV : public QDialog {
    Q_OBJECT
public:
    TfrmDevolucaoPDV(TDados& dados, QWidget* dono = nullptr);
    ~TfrmDevolucaoPDV() override;

    void btnLocalizarClick();
    void GridVendasDblClick();
    void btnIdentificarClick();
    void btnFinalizarClick();
    void EditarLinha();
    // Hands out the dialog's own object, not a copy: changes made through it act on this return,
    // and the reference dies with the dialog.
    TDevolucaoPDV& Devolucao() { return m_dev; }

    QLineEdit* edtBusca = nullptr;
    QRadioButton* rbVenda = nullptr;
    QRadioButton* rbNFCe = nullptr;
    QLabel* lblVenda = nullptr;
    QLabel* lblTotal = nullptr;
    TGradeBS* GridItens = nullptr;
    TGradeBS* GridVendas = nullptr;
    QButtonGroup* grpDestino = nullptr;
    QCheckBox* chkNFe = nullptr;
    TBotaoBS* btnIdentificar = nullptr;
    TBotaoBS* btnFinalizar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void Rodar(const std::function<void()>& f);
    void CarregarVenda(int codigo);
    void AtualizarLinhas();
    void MostrarDescricao();
    bool Identificar();
    void OferecerComprovante(const TDestinoDevolucao& destino, const TResultadoDevolucaoPDV& resultado);
    // Held by reference, so the caller's object must outlive the dialog.
    TDados& d;
    TDevolucaoPDV m_dev;
    // Null until assigned; this declaration creates no model.
    TModeloConsulta* m_itens = nullptr;
    TModeloConsulta* m_vendas = nullptr;
};
