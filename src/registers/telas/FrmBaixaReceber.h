#pragma once
// "Baixa de Contas a Receber": receives money against one title (BaixarTitulo)
// and "Baixar Contas a Receber em Lote": one amount spread over a customer's
// marked titles (BaixarLote). Both offer the receipt printout after saving.
#include "registers/Receber.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TDados;

class TfrmBaixaReceber : public QDialog {
    Q_OBJECT
public:
    TfrmBaixaReceber(TDados& dados, int titulo, QWidget* dono = nullptr);

    QLabel* lbAtraso = nullptr;
    QLabel* lbSaldoTitulo = nullptr;
    QComboBox* cbPlano = nullptr;
    QComboBox* cbForma = nullptr;
    QComboBox* cbConta = nullptr;
    QLineEdit* edParcela = nullptr;
    QLineEdit* edPercJuros = nullptr;
    QLineEdit* edJuros = nullptr;
    QLineEdit* edSaldoComJuros = nullptr;
    QLineEdit* edPercDesconto = nullptr;
    QLineEdit* edDesconto = nullptr;
    QLineEdit* edAReceber = nullptr;
    QLineEdit* edRecebido = nullptr;
    QDateEdit* edData = nullptr;
    QLineEdit* edCheque = nullptr;
    const TBaixa& Baixa() const { return m_baixa; }
    // The till's open shift the receipt and its cash rows carry (0: none).
    void DefinirTurno(int turno) { m_baixa.Turno = turno; }
    int Recebimento() const { return m_recebimento; }
    // The printout after a save, asked first; replaced by tests.
    std::function<void(int recebimento)> ImprimirRecibo;

public slots:
    void Gravar();
    void Sair();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Ler();
    void Mostrar();
    TDados& m_dados;
    TTituloAReceber m_titulo;
    TBaixa m_baixa;
    int m_recebimento = 0;
};

class TfrmBaixaReceberLote : public QDialog {
    Q_OBJECT
public:
    // `lote` comes from PrepararLote.
    TfrmBaixaReceberLote(TDados& dados, const TLote& lote, QWidget* dono = nullptr);

    QComboBox* cbPlano = nullptr;
    QComboBox* cbConta = nullptr;
    QComboBox* cbForma = nullptr;
    QDateEdit* edData = nullptr;
    QLineEdit* edSaldo = nullptr;
    QLineEdit* edPercJuros = nullptr;
    QLineEdit* edJuros = nullptr;
    QLineEdit* edTotalComJuros = nullptr;
    QLineEdit* edPercDesconto = nullptr;
    QLineEdit* edDesconto = nullptr;
    QLineEdit* edTotalFinal = nullptr;
    QLineEdit* edRecebido = nullptr;
    const TLote& Lote() const { return m_lote; }
    std::function<void(int lote)> ImprimirRecibo;

public slots:
    void Gravar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Mostrar();
    TDados& m_dados;
    TLote m_lote;
};

// The receipt text of one receipt or one batch, to the receipt roll's HTML
// report (a second copy names the date it was received).
void ImprimirReciboDeRecebimento(TDados& dados, int recebimento, bool segundaVia);
void ImprimirReciboDeLote(TDados& dados, int lote, bool segundaVia);
