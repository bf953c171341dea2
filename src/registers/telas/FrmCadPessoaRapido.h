#pragma once
// "Cadastro Rápido de Cliente": the till's registration of a customer with
// what is needed to bill and deliver (GravarPessoaRapida), the address filled
// from the postal code.
#include "registers/CadastroRapido.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class TDados;

class TfrmCadPessoaRapido : public QDialog {
    Q_OBJECT
public:
    // codigo 0: a new customer with `celular` as the mobile number.
    TfrmCadPessoaRapido(TDados& dados, int codigo, const QString& celular, QWidget* dono = nullptr);

    QLabel* lbCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edApelido = nullptr;
    QLineEdit* edEndereco = nullptr;
    QLineEdit* edNumero = nullptr;
    QLineEdit* edComplemento = nullptr;
    QLineEdit* edBairro = nullptr;
    QLineEdit* edCep = nullptr;
    QLineEdit* edCodMun = nullptr;
    QComboBox* cbCidade = nullptr;
    QComboBox* cbUf = nullptr;
    QLineEdit* edCelular = nullptr;
    const TPessoaRapida& Pessoa() const { return m_pessoa; }
    std::function<QList<TEnderecoCep>(const QString& cep)> ConsultarCep;

public slots:
    void Gravar();
    void Sair();
    void BuscarCep();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CarregarCidades();
    TDados& m_dados;
    TPessoaRapida m_pessoa;
};

// Installs the window as the till's quick registration.
void InstalarCadastroRapidoDeCliente(TDados& dados);
