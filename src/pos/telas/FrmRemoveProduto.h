#pragma once
// "Remover Item da Venda": the operator scans the barcode of the item to take
// out of the sale. The till owns the sale's lines and their deletion rules, so
// the window only hands each scanned code to the till's remover, which answers
// false when no line of the sale carries that code.
#include <QDialog>

#include <functional>

class QLineEdit;

class TFrmRemoveProduto : public QDialog {
    Q_OBJECT
public:
    using TRemover = std::function<bool(const QString& CodigoDeBarras)>;
    explicit TFrmRemoveProduto(TRemover Remover, QWidget* dono = nullptr);

    QLineEdit* edtCodBarra = nullptr;

    void Remover();

private:
    TRemover m_remover;
};
