#pragma once
// "Lançamento Financeiro": one cash-book row written or altered by hand. The
// chosen chart-of-accounts entry decides which side takes the value; the
// checks and the write are in LancamentoManual.
#include "registers/LancamentoManual.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TDados;

class TfrmCadCaixa : public QDialog {
    Q_OBJECT
public:
    // codigo 0: a new row.
    TfrmCadCaixa(TDados& dados, int codigo, QWidget* dono = nullptr);

    QLabel* lbNumero = nullptr;
    QLabel* lbEmpresa = nullptr;
    QDateEdit* edEmissao = nullptr;
    QLineEdit* edDoc = nullptr;
    QLineEdit* edHistorico = nullptr;
    QComboBox* cbPlano = nullptr;
    QComboBox* cbConta = nullptr;
    QComboBox* cbForma = nullptr;
    QLineEdit* edEntrada = nullptr;
    QLineEdit* edSaida = nullptr;
    int Codigo() const { return m_lancamento.Codigo; }

public slots:
    void Gravar();
    void Sair();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CarregarListas();
    void AplicarPlano(bool zerar);
    void MostrarNumero();
    TDados& m_dados;
    TLancamentoManual m_lancamento;
    QList<TItemEscolha> m_planos;
    bool m_carregado = false;
};
