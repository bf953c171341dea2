#pragma once
// "Busca Preço" (Ctrl+L at the till): a product's code, description and
// price shown while the cashier types or scans.
#include <QDialog>

class QLabel;
class QLineEdit;
class TDados;

class TFrmBuscaPreco : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscaPreco(TDados& dados, QWidget* dono = nullptr);
    QLineEdit* edtBusca = nullptr;
    QLabel* lblProduto = nullptr;
    QLabel* lblPreco = nullptr;
    void Buscar(const QString& texto);

private:
    TDados& m_dados;
};
