#pragma once
// "Vendedores": the company's salespeople with their commissions; and
// "Entregadores": who delivers the sales (every company's). Both are a list
// page and a form page.
#include "registers/telas/ListaCadastro.h"

#include <functional>

class QCheckBox;

class TfrmVendedor : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmVendedor(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLabel* lbCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QCheckBox* ckAtivo = nullptr;
    QLineEdit* edCma = nullptr;
    QLineEdit* edCmp = nullptr;
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Imprimir() override;
    void Excluir();

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TVendedorEditado m_vendedor;
};

class TfrmEntregador : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmEntregador(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLabel* lbCodigo = nullptr;
    QLineEdit* edNome = nullptr;

public slots:
    void Imprimir() override;

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;

private:
    int m_codigo = 0;
};
