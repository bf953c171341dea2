#pragma once
// "Transferir Mesa / Comanda": moves what one table (or order pad) ordered to
// another. The move itself (one write, audited) is TMesasPDV::TransferirMesa.
#include <QDialog>

class QLineEdit;
class TMesasPDV;

class TfrmTransfComanda : public QDialog {
    Q_OBJECT
public:
    TfrmTransfComanda(TMesasPDV& mesas, int origem, QWidget* dono = nullptr);

    QLineEdit* edtOrigem = nullptr;
    QLineEdit* edtDestino = nullptr;
    // F5: moves, tells "Pronto" and closes; a refusal is shown and the window stays.
    void Transferir();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TMesasPDV& m_mesas;
};
