#pragma once
// "Motoristas e Transportadores": the company's carriers by search column and
// situation; "Cadastro de Transportadora / Motorista": one carrier with its
// look-ups by CNPJ and CEP and its drivers.
#include "access/Empresas.h"
#include "registers/ConsultaCnpj.h"
#include "registers/Transportadoras.h"
#include "registers/telas/PecasDasTelas.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;
class TGradeBS;
class TModeloConsulta;

class TfrmCadTransp : public QDialog {
    Q_OBJECT
public:
    // codigo 0: a new carrier.
    TfrmCadTransp(TDados& dados, int codigo, QWidget* dono = nullptr);

    QComboBox* cbPessoa = nullptr;
    QLineEdit* edCnpj = nullptr;
    QLineEdit* edIe = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edApelido = nullptr;
    QLineEdit* edEndereco = nullptr;
    QLineEdit* edNumero = nullptr;
    QLineEdit* edBairro = nullptr;
    QLineEdit* edCep = nullptr;
    QComboBox* cbUf = nullptr;
    QComboBox* cbCidade = nullptr;
    QLineEdit* edMotorista = nullptr;
    QLineEdit* edCpfMotorista = nullptr;
    TGradeBS* gradeMotoristas = nullptr;
    TModeloConsulta* Motoristas() const { return m_motoristas; }
    const TTransportadora& Transportadora() const { return m_transp; }
    std::function<void(const QString& cnpj, TPessoa& pessoa)> ConsultarCnpj;
    std::function<QList<TEnderecoCep>(const QString& cep)> ConsultarCep;

public slots:
    void Gravar();
    void Sair();
    void BuscarCnpj();
    void BuscarCep();
    void IncluirMotorista();
    // Saves the driver of that grid row as it was typed over.
    void CorrigirMotorista(int linha);
    void ExcluirMotoristaAtual();
    // The down arrow on the grid's last row: an empty row for a new driver.
    void AbrirLinhaDeMotorista();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Ler();
    void LerMotoristas();
    void Focar(const QString& campo);
    bool TransportadoraGravada();
    void GravarMotoristaNovo(int linha);
    TDados& m_dados;
    TTransportadora m_transp;
    TModeloConsulta* m_motoristas = nullptr;
    bool m_lendoMotoristas = false;
};

class TfrmTransportadora : public QWidget {
    Q_OBJECT
public:
    TfrmTransportadora(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edBusca = nullptr;
    QLabel* lbBusca = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    int CodigoAtual() const;
    std::function<void(int codigo)> AbrirEditor;

public slots:
    void Pesquisar();
    void EscolherColuna(int coluna);
    void Novo();
    void Alterar();
    void Imprimir();
    void Atualizar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDados& m_dados;
    TDireitosTela m_direitos;
    TFiltroCadastro m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    bool m_pesquisando = false;
};
