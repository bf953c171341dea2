#pragma once
// "Máquinas de Cartão": the shop's stand-alone card machines, their fee and
// the brands each accepts, listed, created and altered.
#include "checkout/MaquinasCartao.h"
#include "registers/telas/ListaCadastro.h"

class QCheckBox;
class QPlainTextEdit;

class TfrmMaquinaCartao : public TFrmListaCadastro {
    Q_OBJECT
public:
    TfrmMaquinaCartao(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    QLineEdit *edNome = nullptr, *edCnpj = nullptr, *edTerminal = nullptr, *edInstituicao = nullptr, *edModelo = nullptr,
              *edSerie = nullptr, *edTaxa = nullptr, *edObs = nullptr;
    QCheckBox* ckAtivo = nullptr;
    // chkBandeira0 … chkBandeira10, in the brand table's order.
    QList<QCheckBox*> chkBandeiras;

public slots:
    void Imprimir() override {}

protected:
    void PrepararLista(TConsulta& consulta, const TFiltroCadastro& filtro) override;
    bool Preencher(int codigo) override;
    TRecusa Salvar(int& codigo) override;
    void Focar(const QString& campo) override;

private:
    QLineEdit* Campo(const char* nome, int tamanho, bool maiusculas = true);
    QWidget* MontarBandeiras();
    TMaquinaCartao m_maquina;
};
