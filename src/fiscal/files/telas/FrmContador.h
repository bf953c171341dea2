#pragma once
// "Contadores": the company's accountants, a list and one form; the rules
// (checks of CPF and office CNPJ, the write) are in Contadores.
#include "fiscal/files/Contadores.h"
#include "registers/telas/ListaCadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TfrmContador : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmContador(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLabel* lbCodigo = nullptr;
    QLineEdit *edNome = nullptr, *edCpf = nullptr, *edCnpj = nullptr, *edCep = nullptr, *edEndereco = nullptr,
              *edNumero = nullptr, *edBairro = nullptr, *edCrc = nullptr, *edEmail = nullptr, *edFone = nullptr;
    QComboBox *cbCidade = nullptr, *cbUf = nullptr;

public slots:
    void Imprimir() override;

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;

private:
    TContadorEditado m_contador;
};
