#pragma once
#include <functional>
// "Fechar o mês" of the purchase list: the period's finalised XML purchases
// in one .zip for the accountant, sent by e-mail or through Falador.
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class TBotaoBS;
class TDados;

class TfrmFecharMesCompra : public QDialog {
    Q_OBJECT
public:
    TfrmFecharMesCompra(TDados& dados, const QDate& inicio, const QDate& fim, QWidget* dono = nullptr);
    bool GerarZipClick();
    void EnviarContadorClick();
    void EnviarPeloWhatsApp();
    // The pause before packing, the window kept responsive (tests shorten it).
    std::function<void(int ms)> Esperar;

    QLineEdit* FEdEmail = nullptr;
    QLineEdit* FEdFone = nullptr;
    QLineEdit* FCaixaArquivo = nullptr;
    QProgressBar* FProgresso = nullptr;
    QLabel* FStatus = nullptr;
    TBotaoBS *FBtGerarZip = nullptr, *FBtEnviarContador = nullptr, *FBtWhatsContador = nullptr, *FBtFecharFM = nullptr;

private:
    void HabilitarEnvio();
    TDados& d;
    QDate m_inicio, m_fim;
};
