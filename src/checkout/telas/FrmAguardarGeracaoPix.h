#pragma once
// "Pagamento PIX - Estático": the static QR code of the company's own key for
// the amount, shown to the payer and as copy-and-paste text; the cashier
// checks the payer's receipt and confirms by hand. Nothing is asked of a
// PIX provider and nothing is written to the database.
#include "checkout/PixEstatico.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class TBotaoBS;
class TDados;

class TfrmAguardarGeracaoPix : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAguardarGeracaoPix(TDados& dados, QWidget* dono = nullptr);

    // Set by the caller before showing.
    Decimal rValorTotalPix;
    QString iCodVenda, nVenda;
    // Results: whether the cashier confirmed, and the PNG copy of the QR
    // (img/QrCode.png of the program folder; the caller deletes it).
    bool bAprovado = false;
    QString sDirQrCodePNG;

    QLabel* lblValor = nullptr;
    QLabel* lblVenda = nullptr;
    QLabel* imgQrCode = nullptr;
    QPlainTextEdit* mmoCopiaCola = nullptr;
    TBotaoBS *btnRecebido = nullptr, *btnNaoRecebido = nullptr, *btnCopiar = nullptr, *btnImprimir = nullptr;

    // Builds the code for the amount; false (the error already shown) when
    // the company has no PIX key.
    bool GerarCodigo();
    void Confirmar();
    void Copiar();
    void Imprimir();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDados& m_dados;
    TRecebedorPix m_recebedor;
    QString vCHAVECC;
    bool m_gerado = false;
};

// Shows the window for a sale's PIX and answers whether it was received (the
// QR image is deleted after).
bool ReceberPixEstaticoNaTela(TDados& dados, const QString& codVenda, const QString& nVenda, const Decimal& valor);
