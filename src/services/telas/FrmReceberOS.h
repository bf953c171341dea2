#pragma once
// "Receber da OS": the order's money taken at once in one or more payment
// forms (cash with change, customer credit, any other form), or its whole
// pending balance sent to the receivables in installments.
#include "services/os/ReceberOSFormas.h"
#include "services/os/CartaoOS.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class TDados;
class TGradeBS;

class TfrmReceberOS : public QDialog {
    Q_OBJECT
public:
    TfrmReceberOS(TDados& dados, int os, QWidget* dono = nullptr);

    // Something was recorded (a receipt or installments).
    bool Fez() const { return m_fez; }
    void Confirmar();
    void AtualizarResumo();
    void RecalcularTotais();
    // The typed value of row `i` (0-based, the header row excluded).
    void DefinirValor(int i, const QString& texto);
    // Card charges of this order an earlier run left undecided: settled with
    // the card service (approved ones recorded) and told to the user.
    void RetomarCobrancasPendentes();

    QLabel *lblResumo = nullptr, *lblPendente = nullptr, *lblInformado = nullptr, *lblRestante = nullptr,
           *lblTroco = nullptr;
    QRadioButton *rbAVista = nullptr, *rbAPrazo = nullptr;
    QLineEdit *edtParcelas = nullptr, *edtIntervalo = nullptr;
    QDateEdit* edtVencimento = nullptr;
    TGradeBS* dgFormas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CarregarFormas();
    void ConfirmarParcelas();
    void ConfirmarAVista();
    bool CreditoConfere(const Decimal& credito);
    bool CaixaAberto();
    bool ReceberNoCartao(const TFormaRecebimentoOS& f, const Decimal& valor);
    // The PIX of one form: the static code (its reference "PIX ESTATICO"), or
    // the provider's charges paid, each in `pix`.
    bool ReceberNoPix(int forma, const Decimal& valor, QString& referencia, QList<TPixDaOS>& pix);
    // Refunds a PIX received but refused by the recording; the text added to the warning.
    QString DevolverPixNaoRegistrado(const QString& referencia, const QString& motivo);
    std::vector<Decimal> Valores() const;
    void MostrarValores();

    TDados& m_dados;
    int m_os = 0;
    bool m_fez = false;
    Decimal m_pendente;
    int m_cliente = 0;
    QList<TFormaRecebimentoOS> m_formas;
    QStandardItemModel* m_modelo = nullptr;
    QStackedWidget* m_paginas = nullptr;
};

// Shows the window modally; true when something was recorded.
bool AbrirReceberOS(TDados& dados, int os, QWidget* dono = nullptr);
