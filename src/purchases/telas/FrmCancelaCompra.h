#pragma once
// "Cancelar a compra": the reason typed before a purchase is cancelled, with
// what cancelling undoes. "Confirmar cancelamento" only while a reason is
// given; Esc leaves without cancelling anything.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class TBotaoBS;

class TfrmCancelaCompra : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTamanhoMaximo = 200;
    explicit TfrmCancelaCompra(QWidget* dono = nullptr);
    // True with the trimmed reason when confirmed.
    static bool Pedir(QString& motivo, QWidget* dono = nullptr);
    QString Motivo() const;

    QPlainTextEdit* mmMotivo = nullptr;
    QLabel* lbContador = nullptr;
    TBotaoBS* btConfirmar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AoDigitar();
};
