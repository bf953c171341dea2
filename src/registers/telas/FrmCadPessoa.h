#pragma once
// "Cadastro de Pessoa": one person's record (customer, supplier, employee,
// card administrator) with the ordered save checks of Pessoas and the
// contributor auto-correction; saving forgets the cached price table.
#include "registers/CadastroPessoa.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDados;

class TfrmCadPessoa : public QDialog {
    Q_OBJECT
public:
    // codigo 0: a new person.
    TfrmCadPessoa(TDados& dados, int codigo, QWidget* dono = nullptr);

    QLabel* lbCodigo = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit* edCnpj = nullptr;
    QLineEdit* edIe = nullptr;
    QComboBox* cbIsento = nullptr;
    QComboBox* cbRegime = nullptr;
    QLineEdit* edRazao = nullptr;
    QLineEdit* edFantasia = nullptr;
    QLineEdit* edEndereco = nullptr;
    QLineEdit* edNumero = nullptr;
    QLineEdit* edComplemento = nullptr;
    QLineEdit* edBairro = nullptr;
    QComboBox* cbUf = nullptr;
    QComboBox* cbCidade = nullptr;
    QLineEdit* edCep = nullptr;
    QLineEdit* edFone = nullptr;
    QLineEdit* edCelular = nullptr;
    QLineEdit* edEmail = nullptr;
    QLineEdit* edLimite = nullptr;
    QCheckBox* ckCliente = nullptr;
    QCheckBox* ckFornecedor = nullptr;
    QCheckBox* ckFuncionario = nullptr;
    QCheckBox* ckAdministradora = nullptr;
    QCheckBox* ckAtivo = nullptr;
    QCheckBox* ckCcf = nullptr;
    QPlainTextEdit* edObs = nullptr;
    int Codigo() const { return m_pessoa.Codigo; }

public slots:
    void Gravar();
    void Sair();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AplicarTipo();
    void CarregarCidades();
    void CorrigirContribuinte();
    QString DocumentoDigitado() const;
    void Focar(const QString& campo);
    TDados& m_dados;
    TPessoaCompleta m_pessoa;
};
