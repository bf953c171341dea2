#pragma once
// "SPED Fiscal": the month's EFD ICMS/IPI of the current company. The run
// itself (header, staging, file, check) is GeracaoSpedFiscal's; the form
// takes the choices, shows each step in its log and reports the outcome.
// "SPED Contribuições" (TFrmSpedSP) is the same form for the month's
// EFD-Contribuições, with the receipt of the file a substitute replaces.
#include "fiscal/files/CabecalhoSped.h"

#include <QDialog>

class QCheckBox;
class QProgressBar;
class QStackedWidget;
class TAba1601;
class TAbasBS;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TBotaoBS;
class TCampoData;
class TDados;

class TFrmSpedSf : public QDialog {
    Q_OBJECT
public:
    TFrmSpedSf(TDados& dados, QWidget* dono = nullptr, TArquivoSped arquivo = TArquivoSped::Fiscal);

    QLabel* cbEmpresa = nullptr;
    QComboBox* cbContador = nullptr;
    TCampoData* dtIni = nullptr;
    TCampoData* dtFim = nullptr;
    QComboBox* CbTipo = nullptr;
    QCheckBox* ckSemMovimento = nullptr;
    QLineEdit* edArq = nullptr;
    QLineEdit* Edit1 = nullptr;   // "Número do Recibo" (EFD-Contribuições only)
    // The inventory of block H (SPED Fiscal only).
    QCheckBox* ckInventario = nullptr;
    TCampoData* dtInventario = nullptr;
    QComboBox* cbMotivo = nullptr;
    QPlainTextEdit* memoLog = nullptr;
    // The progress panel, shown while a run goes: its step and the bar.
    QWidget* pnlProgresso = nullptr;
    QLabel* lblPassoTitulo = nullptr;
    QLabel* lblPasso = nullptr;
    QProgressBar* pbProgresso = nullptr;
    // SPED Fiscal only: the tabs "Dados SPED" and "Dados 1601".
    TAbasBS* abas = nullptr;
    TAba1601* aba1601 = nullptr;
    TBotaoBS* cxGerar = nullptr;
    TBotaoBS* cxSair = nullptr;

    // F2: the run.
    void cxGerarClick();
    void NomeCaminho();

    void IniciarProgresso(int maximo);
    void RegistrarPasso(const QString& linha);
    void EncerrarProgresso();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int m_passo = 0;
    QStackedWidget* m_paginas = nullptr;
    void dtIniExit();
    void dtFimExit();
    TDados& m_dados;
    TArquivoSped m_arquivo;
};

class TFrmSpedSP : public TFrmSpedSf {
    Q_OBJECT
public:
    explicit TFrmSpedSP(TDados& dados, QWidget* dono = nullptr) : TFrmSpedSf(dados, dono, TArquivoSped::Contribuicoes) {}
};
