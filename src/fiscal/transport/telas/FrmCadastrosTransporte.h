#pragma once
// The four registers the transport documents point to, each a list page and
// a form page: "Tomadores de Serviço", "Veículos", "Remetentes" and
// "Destinatários". The checks and saves are the transport register rules.
#include "fiscal/transport/CadastrosTransporte.h"
#include "access/Empresas.h"
#include "registers/ConsultaCnpj.h"
#include "registers/telas/ListaCadastro.h"

#include <functional>

class QCheckBox;
class QComboBox;

// The look-ups of a register's address: F2 on the CPF/CNPJ ("Pesquisar Pessoa
// Jurídica") and on the postal code ("Pesquisar CEP"). The installation's services by default.
struct TBuscasDeEndereco {
    std::function<void(const QString& cnpj, TPessoa& pessoa)> ConsultarCnpj;
    std::function<QList<TEnderecoCep>(const QString& cep)> ConsultarCep;
    TBuscasDeEndereco();
};

class TfrmTomador : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmTomador(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLabel* lbCodigo = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit *edCnpj = nullptr, *edIe = nullptr, *edRazao = nullptr, *edFantasia = nullptr, *edCep = nullptr,
              *edEndereco = nullptr, *edNumero = nullptr, *edBairro = nullptr;
    QComboBox *cbUf = nullptr, *cbCidade = nullptr;
    TBuscasDeEndereco Buscas;

public slots:
    void Imprimir() override;
    void BuscarCnpj();
    void BuscarCep();

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TTomadorCadastro m_tomador;
};

class TfrmVeiculos : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmVeiculos(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLineEdit *edPlaca = nullptr, *edDescricao = nullptr, *edRenavam = nullptr, *edRntc = nullptr, *edTara = nullptr,
              *edPeso = nullptr;
    QComboBox *cbUf = nullptr, *cbCidade = nullptr, *cbTipo = nullptr, *cbCarroceria = nullptr;
    QCheckBox* ckAtivo = nullptr;
    // Opens the list again with the search typed (the editors call it before showing the form).
    void localiza() { Listar(); }

public slots:
    void Imprimir() override;

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;

private:
    bool m_novo = true;
};

// Sender (CTE_REMETENTE) or recipient (CTE_DESTINATARIO) of the company.
class TfrmParteCTe : public TFrmListaCadastro {
    Q_OBJECT
public:
    QLabel* lbCodigo = nullptr;
    QComboBox* cbPessoa = nullptr;
    QLineEdit *edCnpj = nullptr, *edIe = nullptr, *edNome = nullptr, *edCep = nullptr, *edEndereco = nullptr,
              *edNumero = nullptr, *edBairro = nullptr;
    QComboBox *cbUf = nullptr, *cbCidade = nullptr;
    QCheckBox* ckContribuinte = nullptr;  // senders only
    TBuscasDeEndereco Buscas;
    void localiza() { Listar(); }

public slots:
    void Imprimir() override {}  // these lists are not printed
    void BuscarCnpj();
    void BuscarCep();

protected:
    TfrmParteCTe(TDados& dados, const QString& chave, bool remetente, QWidget* dono);
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AplicarPessoa();
    bool m_remetente;
    TParteCadastro m_parte;
};

class TfrmRemetente : public TfrmParteCTe {
    Q_OBJECT
public:
    TfrmRemetente(TDados& dados, const QString& chave, QWidget* dono = nullptr) : TfrmParteCTe(dados, chave, true, dono) {}
};

class TfrmDestinatario : public TfrmParteCTe {
    Q_OBJECT
public:
    TfrmDestinatario(TDados& dados, const QString& chave, QWidget* dono = nullptr) : TfrmParteCTe(dados, chave, false, dono) {}
};
