#pragma once
// "Contas a Receber · Parcelas": the installments of one payment line of a
// term sale, generated on opening, edited in the grid, concluded only when
// they add up to the line's value.
#include "checkout/ParcelasVenda.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TBotaoBS;
class TBotaoPDV;
class TGradeBS;
class TModeloConsulta;
class TDados;

class TfrmCRParcela : public QDialog {
    Q_OBJECT
public:
    TfrmCRParcela(TDados& dados, const TPedidoParcelas& pedido, QWidget* dono = nullptr);

    void cxGerarClick();
    void cxExcluirClick();
    void cxAvancarClick();
    void cxVoltarClick();
    // F6: the print panel, once the installments add up to the line.
    void cxCarneClick();
    void cxBoletoClick();
    // The carnê in the report viewer: A4, or laid out for the receipt roll.
    void ImprimirCarne(bool bobina);
    void Listar();

    QLineEdit* edtTotal = nullptr;
    QLineEdit* edtParcela = nullptr;
    QLineEdit* edtIntervalo = nullptr;
    TGradeBS* DBGridEh1 = nullptr;
    QLabel* FRotTotalParcelas = nullptr;
    TBotaoPDV* cxGerar = nullptr;
    TBotaoPDV* cxExcluir = nullptr;
    TBotaoPDV* cxVoltar = nullptr;
    TBotaoPDV* cxBoleto = nullptr;
    TBotaoPDV* cxCarne = nullptr;
    TBotaoPDV* cxAvancar = nullptr;
    QWidget* pnImpressao = nullptr;
    TBotaoBS* btnVisualizar = nullptr;
    TBotaoBS* btnBobina = nullptr;
    TBotaoBS* btnSairImpressao = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    QWidget* CriarPainelImpressao();
    void Gravar(int linha);
    TPedidoParcelas Pedido() const;

    TDados& m_dados;
    TPedidoParcelas m_pedido;
    TModeloConsulta* m_modelo = nullptr;
    std::vector<TParcela> m_parcelas;
    bool m_carregando = false;
    bool m_gerou = false;
};
