#pragma once
// "WhatsApp ao cliente": the order's message reviewed and queued for Falador.
#include "services/os/MensagensOS.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDados;

class TfrmWhatsOS : public QDialog {
    Q_OBJECT
public:
    // `anexo`: a file queued with the message when it exists and the box stays ticked.
    TfrmWhatsOS(TDados& dados, int os, const QString& evento, const QString& anexo = {}, QWidget* dono = nullptr);

    // True when the message was queued (and the window closed).
    bool Enviar();

    QLabel *lblTitulo = nullptr, *lblStatus = nullptr;
    QLineEdit* edtNumero = nullptr;
    QComboBox* cpModelo = nullptr;
    QPlainTextEdit* memoMsg = nullptr;
    QCheckBox* chkAnexo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    int m_os = 0;
    QString m_nome, m_anexo;
};

void AbrirWhatsOS(TDados& dados, int os, const QString& evento, QWidget* dono = nullptr);
void AbrirWhatsOS(TDados& dados, int os, const QString& evento, const QString& anexo, QWidget* dono);
// After a moment of the order (quote, approval, conclusion): when the event
// has a text and the customer a phone, asks `pergunta` and opens the window,
// with the file `anexo` gives (called only once the user said yes).
void OferecerWhatsOS(TDados& dados, int os, const QString& evento, const QString& pergunta, QWidget* dono = nullptr,
                     const std::function<QString()>& anexo = {});
