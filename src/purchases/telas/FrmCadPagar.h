#pragma once
// "Lançamento de Contas a Pagar": a payable typed by hand, optionally as
// several monthly parcels, or an open title corrected (GravarTituloPagar),
// with the tip panel that reads back what will be written.
#include "purchases/pagar/TitulosPagar.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;
class TDados;

class TfrmCadPagar : public QDialog {
    Q_OBJECT
public:
    // codigo 0: a new title.
    TfrmCadPagar(TDados& dados, int codigo, QWidget* dono = nullptr);

    QLabel* lbCodigo = nullptr;
    QDateEdit* edEmissao = nullptr;
    QLineEdit* edDocumento = nullptr;
    QComboBox* cbFornecedor = nullptr;
    QDateEdit* edVencimento = nullptr;
    QComboBox* cbPlano = nullptr;
    QLineEdit* edHistorico = nullptr;
    QLineEdit* edValor = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QFrame* pnDicaFaixa = nullptr;
    QLabel* lbDicaTitulo = nullptr;
    QLabel* lbDicaTexto = nullptr;
    int Codigo() const { return m_titulo.Codigo; }

public slots:
    void Gravar();
    void Sair();
    void AtualizarDica();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void LerCampos();
    TDados& m_dados;
    TTituloPagar m_titulo;
};
