#pragma once
#include "platform/base/Decimal.h"

#include <QDialog>

class QComboBox;
class TDados;

// "Conta do Depósito": the bank account that receives a deposit line.
class TFrmContaDeposito : public QDialog {
    Q_OBJECT
public:
    TFrmContaDeposito(TDados& dados, const QString& descricao, const Decimal& valor, QWidget* dono = nullptr);
    int Conta() const { return m_conta; }
    void btnAvancarClick();
    QComboBox* cbConta = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_conta = 0;
};
