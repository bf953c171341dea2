#pragma once
// "Finalizar o mês fiscal": the card of the NF-e console's F12. It builds the
// month's package for the accountant (the XML of the period's notes and the
// list) and sends it by e-mail or through Falador's WhatsApp queue. It closes
// nothing: no note is changed or kept from changing afterwards.
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class TBotaoBS;
class TDados;

class TfrmFechamentoMesNFe : public QDialog {
    Q_OBJECT
public:
    // The period is the console's filter; `pastaNFe` the company's NF-e folder.
    TfrmFechamentoMesNFe(TDados& dados, const QDate& inicio, const QDate& fim, const QString& pastaNFe, QWidget* dono = nullptr);

    QLineEdit *edEmail = nullptr, *edFone = nullptr, *edPacote = nullptr, *edPastaRelatorio = nullptr;
    QProgressBar* pbGerar = nullptr;
    QLabel* lblStatus = nullptr;
    TBotaoBS *btGerar = nullptr, *btEmail = nullptr, *btWhatsApp = nullptr, *btFechar = nullptr;

public slots:
    // "Gerar arquivo": the package from scratch; true when it was written.
    bool Gerar();
    // "E-mail": the e-mail window with the package and the list.
    void EnviarPorEmail();
    // "WhatsApp": the package queued for Falador.
    void EnviarPeloWhatsApp();

private:
    void HabilitarEnvio();
    TDados& d;
    QDate m_inicio, m_fim;
    QString m_pastaNFe, m_relatorio;
};
