#pragma once
// "Transferência entre Contas": takes an amount out of one account and puts
// it into another on the date given. The rules (checks, balance, the two rows
// in one write) are in LivroCaixa.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class TBotaoBS;
class TDados;

class TfrmTransferencia : public QDialog {
    Q_OBJECT
public:
    TfrmTransferencia(TDados& dados, QWidget* dono = nullptr);

    QComboBox* cbOrigem = nullptr;
    QComboBox* cbDestino = nullptr;
    QDateEdit* edEmissao = nullptr;
    QLineEdit* edValor = nullptr;
    TBotaoBS* btTransferir = nullptr;

public slots:
    void Transferir();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MontarDestinos();
    TDados& m_dados;
};
