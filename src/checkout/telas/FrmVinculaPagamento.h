#pragma once
// "Vinculação do Pagamento": the machine, the card brand and the
// authorisation code of a card payment taken on a stand-alone machine.
#include "checkout/VinculacaoPagamento.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;

class TfrmVinculaPagamento : public QDialog {
    Q_OBJECT
public:
    TfrmVinculaPagamento(TDados& dados, QWidget* dono = nullptr);
    // Shows the window for one payment; true with the captured values when confirmed.
    static bool Capturar(TDados& dados, const QString& descricao, TPagamentoCapturado& captura);

    QLabel* lblInfo = nullptr;
    QComboBox* cbMaquina = nullptr;
    QComboBox* cbBandeira = nullptr;
    QLineEdit* edtAutorizacao = nullptr;
    TBotaoBS *btnOk = nullptr, *btnCancel = nullptr;
    TPagamentoCapturado Resultado;

    void Confirmar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CarregarBandeiras();
    TDados& m_dados;
};
