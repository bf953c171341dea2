#pragma once
// "Cadastro de Pessoa": one person's record (customer, supplier, employee,
// card administrator) with the ordered save checks of Pessoas and the
// contributor auto-correction; saving forgets the cached price table.
#include "access/Empresas.h"
#include "registers/CadastroPessoa.h"
#include "registers/ConsultaCnpj.h"
#include "registers/ContatosPessoa.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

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
    // "Contatos": the history, newest first, and the contact being typed.
    TGradeBS* gradeContatos = nullptr;
    QDateEdit* edRetorno = nullptr;
    QLineEdit* edTituloContato = nullptr;
    QPlainTextEdit* edDescricaoContato = nullptr;
    // "Especial": the sizes the customer usually buys.
    TGradeBS* gradeTamanhos = nullptr;
    QComboBox* cbTamanho = nullptr;
    QComboBox* cbModelo = nullptr;
    QComboBox* cbCor = nullptr;
    QLineEdit* edObsTamanho = nullptr;
    // A supervisor's consent (replaced by tests).
    std::function<bool(const QString& motivo)> Autorizar;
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
    void ConsultarInscricao(const QString& cnpj, const QString& uf);
    void AjudaDoContribuinte();
    void FotoDoArquivo(const QString& arquivo);
    void FotoDaCamera();
    void RemoverFoto();
    void NovoContato();
    void GravarContato();
    void CancelarContato();
    void ExcluirContato();
    void IncluirTamanho();
    void AlterarTamanho();
    void GravarTamanho();
    void ExcluirTamanho();

protected:
    void keyPressEvent(QKeyEvent* e) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* PaginaAdicionais();
    QWidget* PaginaAutorizados();
    QWidget* PaginaContatos();
    QWidget* PaginaEspecial();
    void LerContatos();
    void MostrarContato(const TContatoPessoa& contato);
    void LerTamanhos();
    void AbrirTamanho(bool aberto);
    // A child belongs to a saved person: a new one is saved first with the
    // save's checks; false (warned and logged) when it cannot be.
    bool PessoaGravadaPara(const QString& oque);
    // The person as typed on the screen.
    TPessoaCompleta PessoaDaTela() const;
    // The checks and the write; false (the refusal or error shown) when refused.
    bool ConferirEGravar(TPessoaCompleta& pessoa);
    void AplicarTipo();
    void CarregarCidades();
    void CorrigirContribuinte();
    void MostrarFoto();
    QString DocumentoDigitado() const;
    void Focar(const QString& campo);
    TDados& m_dados;
    TPessoaCompleta m_pessoa;
    QList<TContatoPessoa> m_contatos;
    TContatoPessoa m_contato;         // the one in the panel (Codigo 0: new)
    QList<TTamanhoEspecial> m_tamanhos;
    std::optional<TTamanhoEspecial> m_tamanhoAnterior;  // the row being altered
    bool m_tamanhoAberto = false;     // a size is being typed
    TModeloConsulta* m_modeloContatos = nullptr;
    TModeloConsulta* m_modeloTamanhos = nullptr;
};
