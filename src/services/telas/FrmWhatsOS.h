#pragma once
// "WhatsApp ao cliente": the order's message reviewed and queued for Falador.
#include "services/os/MensagensOS.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDados;

class TfrmWhatsOS : public QDialog {
    Q_OBJECT
public:
    TfrmWhatsOS(TDados& dados, int os, const QString& evento, QWidget* dono = nullptr);

    // True when the message was queued (and the window closed).
    bool Enviar();

    QLabel *lblTitulo = nullptr, *lblStatus = nullptr;
    QLineEdit* edtNumero = nullptr;
    QComboBox* cpModelo = nullptr;
    QPlainTextEdit* memoMsg = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    int m_os = 0;
    QString m_nome;
};

void AbrirWhatsOS(TDados& dados, int os, const QString& evento, QWidget* dono = nullptr);
// After a moment of the order (quote, approval, conclusion): when the event
// has a text and the customer a phone, asks `pergunta` and opens the window.
void OferecerWhatsOS(TDados& dados, int os, const QString& evento, const QString& pergunta, QWidget* dono = nullptr);
