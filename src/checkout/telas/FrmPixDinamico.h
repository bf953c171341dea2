#pragma once
// "Pagamento PIX": the PIX part of a sale (or of a service order) collected
// through charges at the company's PIX provider. The cashier may split the
// amount into several charges; each shows its QR code and copy-and-paste
// code, the provider is asked every third second whether it was paid, each
// payment prints its receipt, and the window closes approved when the whole
// amount arrived. A charge still payable when the window opens (left by a
// window closed earlier) is shown again instead of a new one.
#include "checkout/PixDinamicoNoFechamento.h"
#include "platform/base/Decimal.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class TBotaoBS;
class TDados;

class TfrmPixDinamico : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPixDinamico(TDados& dados, QWidget* dono = nullptr);

    // Set by the caller before showing.
    Decimal rValorTotalPix;
    int iCodVenda = 0;
    bool bModoOS = false;
    int iBanco = 0;
    QString sDescricao, sNome, sDoc;
    TCobrancaPendente Pendente;
    // Called with each charge's PIX table row and amount as soon as it is
    // written there, before the payer can pay it (an order keeps it for the
    // next run).
    std::function<void(int codigoPix, const Decimal& valor)> AoRegistrarCobranca;
    // Results.
    bool bAprovado = false;
    QString sRefPagamento;  // the last charge's end-to-end id (or txid)
    struct TPixConcluido {
        int CodigoPix = 0;
        QString Referencia;  // the end-to-end id, or the txid without one
        Decimal Valor;
    };
    QList<TPixConcluido> Concluidos;  // every charge paid, in order

    QLabel *lblTotal = nullptr, *lblRestante = nullptr, *lblPSP = nullptr, *imgQR = nullptr, *lblStatus = nullptr;
    QLineEdit* edtValor = nullptr;
    QPlainTextEdit* memCopiaCola = nullptr;
    QProgressBar* pbExpiracao = nullptr;
    TBotaoBS *btnGerar = nullptr, *btnCopiar = nullptr, *btnImprimir = nullptr, *btnCancelar = nullptr;
    QTimer* tmrPoll = nullptr;

    void GerarCobranca();
    void Copiar();
    void ImprimirQR();
    // One second of the poll timer (the timer's event).
    void AoTique();
    bool CobrancaPendente() const { return !FTxId.isEmpty(); }
    QString DirQrCodePNG() const { return FDirQrCodePNG; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void done(int r) override;

private:
    bool Abrir();
    void MostrarCobranca(const QString& txid, const QString& brcode, const Decimal& valor, int codigoPix, int segundos);
    void Consultar();
    void RegistrarPagamento(const QString& e2eid);
    void ImprimirComprovante(const QString& e2eid);
    void ResetarCobranca(const QString& status = {});
    void AtualizarStatusPixTab(const QString& status);
    void MostrarTotais();
    TDados& m_dados;
    QString FTxId, FBRCode, FDirQrCodePNG;
    int FCodigoPixTab = 0, FSegRestantes = 0, FTickConsulta = 0;
    Decimal FValorAtual, FValorRestante;
    bool FConsultando = false, FGerando = false, m_aberta = false;
};

// Shows the window for a sale's dynamic PIX; answers whether the whole amount was received.
bool ReceberPixDinamicoNaTela(TDados& dados, const TPedidoPixDinamico& pedido);
