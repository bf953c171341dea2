#pragma once
// "Contas": the bank, cash, register and safe accounts, listed, created and
// altered (the general cash, code 1, is never altered here).
#include "registers/telas/ListaCadastro.h"

class QCheckBox;
class QComboBox;

class TfrmContas : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmContas(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLabel* lbCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QComboBox* cbTipo = nullptr;
    QCheckBox* ckAtivo = nullptr;

public slots:
    void Imprimir() override;

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;

private:
    TContaEditada m_conta;
    bool m_ativoTocado = false;
};
