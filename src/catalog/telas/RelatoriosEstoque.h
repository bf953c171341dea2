#pragma once
// The stock reports: returns ("Relatórios de Devolução"), batches ("Relatórios
// de Lote / Validade") and products sold by NCM. Each report is one statement
// through the HTML report builder, defined by its title, columns, statement
// and empty message; the windows only gather the parameters.
#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class TDados;

// The reports, callable without their window. Each returns whether it had rows.
bool RelDevolucoesDeVenda(TDados& dados, const QDate& de, const QDate& ate);
bool RelTaxaDeDevolucao(TDados& dados, const QDate& de, const QDate& ate);
bool RelCreditosDeClientes(TDados& dados);
bool RelEstoqueAvariado(TDados& dados);
// The main menu's stock reports.
bool RelEstoqueNegativo(TDados& dados);
bool RelEstoqueMinimo(TDados& dados);
bool RelConferenciaDeEstoque(TDados& dados);
bool RelEstoqueComposicao(TDados& dados);
bool RelEstoqueGrade(TDados& dados);
bool RelVencimentoDeLotes(TDados& dados, int dias, bool semSaldo);
bool RelEstoquePorLote(TDados& dados, bool semSaldo);
enum class TOrdemVendidos { Descricao = 0, Valor = 1, Quantidade = 2, Ncm = 3 };
bool RelProdutosVendidos(TDados& dados, const QDate& de, const QDate& ate, TOrdemVendidos ordem, bool soSemNcm);

class TfrmRelDevolucao : public QDialog {
    Q_OBJECT
public:
    TfrmRelDevolucao(TDados& dados, QWidget* dono = nullptr);
    QDateEdit *dtIni = nullptr, *dtFim = nullptr;

private:
    TDados& m_dados;
};

class TfrmRelValidade : public QDialog {
    Q_OBJECT
public:
    TfrmRelValidade(TDados& dados, QWidget* dono = nullptr);
    QComboBox* cbHorizonte = nullptr;
    QCheckBox* chkSemSaldo = nullptr;
    int Dias() const;

private:
    TDados& m_dados;
};

class TfrmRelProdutosVendidos : public QDialog {
    Q_OBJECT
public:
    TfrmRelProdutosVendidos(TDados& dados, QWidget* dono = nullptr);
    QDateEdit *dtIni = nullptr, *dtFim = nullptr;
    QComboBox* cbOrdem = nullptr;
    QCheckBox* ckSoSemNcm = nullptr;
    void Gerar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
};
