#pragma once
// "Contas a Pagar - Parcelas": the parcels of the purchase being finalised.
// Opened on a purchase without titles, it offers the note's duplicatas; F2
// splits the total, F5 checks and concludes, F4 leaves. It writes nothing:
// the plan concluded here is written by the finalisation in its one write.
#include "purchases/entrada/ParcelasCompra.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class TDados;
class TGradeBS;
class TModeloLinhas;

class TfrmCPParcela : public QDialog {
    Q_OBJECT
public:
    TfrmCPParcela(TDados& dados, int compra, const Decimal& valor, QWidget* dono = nullptr);
    const TPlanoParcelas& Plano() const { return m_plano; }

    QSpinBox* edtParcela = nullptr;
    QSpinBox* edtIntervalo = nullptr;
    QLineEdit* edtEntrada = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* lbSoma = nullptr;
    TGradeBS* grade = nullptr;

public slots:
    void Gerar();
    void Concluir();
    void UsarDuplicatas();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Mostrar();
    TDados& m_dados;
    int m_compra;
    Decimal m_valor;
    TPlanoParcelas m_plano;
    TModeloLinhas* m_modelo = nullptr;
    bool m_preparado = false;
};
