#pragma once
// "Plano de Contas": the credit and debit accounts of the finance and the
// place of each in the income statement, listed, created and altered.
#include "registers/telas/ListaCadastro.h"

class QComboBox;

class TfrmPlano : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmPlano(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLabel* lbCodigo = nullptr;
    QLineEdit* edContaCompleta = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit* edNome = nullptr;
    QComboBox* cbGrupo = nullptr;
    QComboBox* cbSubgrupo = nullptr;

public slots:
    void Imprimir() override;

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;

private:
    TPlanoEditado m_plano;
};
