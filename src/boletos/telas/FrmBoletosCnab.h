#pragma once
// The windows of the CNAB files: "Remessa de Boletos" (a new batch takes
// every title waiting and its file is written at once; the batch marked as
// processed by the bank) and "Retorno de Boletos" (every return file waiting
// in the folder read and settled; a stored file archived). Each lists what
// its rules return.
#include <QDialog>

class QPlainTextEdit;
class TBotaoBS;
class TDados;

class TfrmREMESSAmanutencao : public QDialog {
    Q_OBJECT
public:
    TfrmREMESSAmanutencao(TDados& dados, QWidget* dono = nullptr);
    QPlainTextEdit* Lista = nullptr;
    TBotaoBS *btnNovo = nullptr, *btnProcessada = nullptr, *btnImprimir = nullptr;
    // F2: the new batch and its file; the file's path, empty when it stopped.
    QString btnNovoClick();
    void btnProcessadaClick();
    // F8: the printout of the newest batch.
    void btnImprimirClick();
    void Atualizar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    int m_ultima = 0, m_maisNova = 0;
};

class TfrmRETORNOmanutencao : public QDialog {
    Q_OBJECT
public:
    TfrmRETORNOmanutencao(TDados& dados, QWidget* dono = nullptr);
    QPlainTextEdit* Lista = nullptr;
    TBotaoBS *btnNovo = nullptr, *btnProcessar = nullptr, *btnArquivar = nullptr, *btnImprimir = nullptr;
    // F2: the files read; the summary shown, empty when none was stored.
    QString btnNovoClick();
    // F3: the registration answers of the newest open file.
    void btnProcessarClick();
    void btnArquivarClick();
    // F7: the printout of the newest stored file.
    void btnImprimirClick();
    void Atualizar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    int m_maisNovo = 0;
};
