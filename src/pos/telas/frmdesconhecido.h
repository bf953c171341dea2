#pragma once
// "Desconto no item": the discount on the current line, typed as a
// percentage or as a value per unit, each following the other; the final
// price and the company's limit are shown as the operator types. The answer
// is the value (0 when the window was left).
#include "platform/base/Decimal.h"

#include <QDialog>

class QLabel;
class QLineEdit;

class Tfrmdesconhecido : public QDialog {
    Q_OBJECT
public:
    Tfrmdesconhecido(const Decimal& preco_atual, const Decimal& limite_percentual, QWidget* dono = nullptr);

    QLineEdit* edtPercentual = nullptr;
    QLineEdit* edtValor = nullptr;
    QLabel* lblPrecoAtual = nullptr;
    QLabel* lblPrecoFinal = nullptr;
    QLabel* lblLimite = nullptr;

    // The discount per unit in the value field.
    Decimal Valor() const;
    void Aplicar();
    void Sair();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void PercentualMudou();
    void ValorMudou();
    void AtualizarRotulos();
    bool PercentualAcimaDoLimite();
    Decimal m_preco, m_limite;
    bool m_guarda = false;
    bool m_saindo = false;
};
