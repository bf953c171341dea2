#pragma once
// "Cadastro de Pessoa": one person's record (customer, supplier, employee,
// card administrator) with the ordered save checks of Pessoas and the
// contributor auto-correction; saving forgets the cached price table.
#include "access/Empresas.h"
#include "registers/CadastroPessoa.h"
#include "registers/ConsultaCnpj.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;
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
    QTabWidget* abas = nullptr;
    QComboBox* cbTabelaPreco = nullptr;
    QComboBox* cbRecebimento = nullptr;
    QComboBox* cbEnteGov = nullptr;
    QCheckBox* ckProdutorRural = nullptr;
    QCheckBox* ckAtendente = nullptr;
    QCheckBox* ckTecnico = nullptr;
    QCheckBox* ckRetemIss = nullptr;
    QCheckBox* ckGovernamental = nullptr;
    QLineEdit* edComissao = nullptr;
    QLineEdit* edFone2 = nullptr;
    QLineEdit* edWhatsApp = nullptr;
    QLineEdit* edEmail2 = nullptr;
    QDateEdit* edNascimento = nullptr;
    QLabel* lbNascimento = nullptr;
    QComboBox* cbEstadoCivil = nullptr;
    QComboBox* cbSexo = nullptr;
    QDateEdit* edAdmissao = nullptr;
    QDateEdit* edDemissao = nullptr;
    QLineEdit* edPai = nullptr;
    QLineEdit* edMae = nullptr;
    QLineEdit* edSalario = nullptr;
    QLineEdit* edAutorizado[3] = {};
    QLabel* lbFoto = nullptr;
    QWidget* btCamera = nullptr;
    int Codigo() const { return m_pessoa.Codigo; }
    // The company look-up (F2 in the CPF/CNPJ) and the postal-code look-up
    // (F2 in the CEP), replaced by tests.
    std::function<void(const QString& cnpj, TPessoa& pessoa)> ConsultarCnpj;
    std::function<QList<TEnderecoCep>(const QString& cep)> ConsultarCep;
    const TPessoaCompleta& Pessoa() const { return m_pessoa; }

public slots:
    void Gravar();
    void Sair();
    void BuscarCnpj();
    void BuscarCep();
    void AjudaDoRegime();
    void AjudaDoContribuinte();
    void FotoDoArquivo(const QString& arquivo);
    void FotoDaCamera();
    void RemoverFoto();

protected:
    void keyPressEvent(QKeyEvent* e) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* PaginaAdicionais();
    QWidget* PaginaAutorizados();
    void AplicarTipo();
    void CarregarCidades();
    void CorrigirContribuinte();
    void MostrarFoto();
    QString DocumentoDigitado() const;
    void Focar(const QString& campo);
    TDados& m_dados;
    TPessoaCompleta m_pessoa;
};
