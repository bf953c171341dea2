#pragma once
// "Alterar Preço do Item": the line's new unit price, with the table price
// beside it for comparison. The answer is the new price, 0 when left.
#include "platform/base/Decimal.h"

#include <QDialog>

class QLabel;
class QLineEdit;

class TfrmAlteraPrecoItem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlteraPrecoItem(const Decimal& preco_padrao, QWidget* dono = nullptr);

    QLineEdit* edtNovoPreco = nullptr;
    QLabel* lblPrecoTabela = nullptr;
    Decimal novo_preco;

    void Concluir();
    void Sair();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    Decimal m_padrao;
};
