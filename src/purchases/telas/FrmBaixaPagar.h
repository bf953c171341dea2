#pragma once
// "Baixa de Contas a Pagar" (one payment of one title, BaixarTituloPagar) and
// "Baixar Contas a Pagar em Lote" (one amount over the supplier's marked
// titles, BaixarLotePagar).
#include "purchases/pagar/BaixaPagar.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class TDados;

class TfrmBaixaPagar : public QDialog {
    Q_OBJECT
public:
    TfrmBaixaPagar(TDados& dados, int titulo, QWidget* dono = nullptr);

    QComboBox* cbPlano = nullptr;
    QComboBox* cbConta = nullptr;
    QLineEdit* edParcela = nullptr;
    QLineEdit* edPercJuros = nullptr;
    QLineEdit* edJuros = nullptr;
    QLineEdit* edSaldoComJuros = nullptr;
    QLineEdit* edPercDesconto = nullptr;
    QLineEdit* edDesconto = nullptr;
    QLineEdit* edAPagar = nullptr;
    QLineEdit* edPago = nullptr;
    QDateEdit* edData = nullptr;
    QFrame* pnDicaFaixa = nullptr;
    QLabel* lbDicaTitulo = nullptr;
    QLabel* lbDicaTexto = nullptr;
    const TBaixaPagar& Baixa() const { return m_baixa; }

public slots:
    void Gravar();
    void Sair();
    void AtualizarDica();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Ler();
    void Mostrar();
    TDados& m_dados;
    TTituloAPagar m_titulo;
    TBaixaPagar m_baixa;
};

class TfrmBaixaPagarLote : public QDialog {
    Q_OBJECT
public:
    TfrmBaixaPagarLote(TDados& dados, const TLotePagar& lote, QWidget* dono = nullptr);

    QLineEdit* edSaldo = nullptr;
    QLineEdit* edJurosPerc = nullptr;
    QLineEdit* edJurosValor = nullptr;
    QLineEdit* edTotalCJuros = nullptr;
    QLineEdit* edDescontoPerc = nullptr;
    QLineEdit* edDescontoValor = nullptr;
    QLineEdit* edTotalFinal = nullptr;
    QLineEdit* edTotalPago = nullptr;
    QComboBox* cbPlano = nullptr;
    QComboBox* cbConta = nullptr;
    QComboBox* cbForma = nullptr;
    QDateEdit* edData = nullptr;
    const TLotePagar& Lote() const { return m_lote; }

public slots:
    void Gravar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Ler();
    void Mostrar();
    TDados& m_dados;
    TLotePagar m_lote;
};
