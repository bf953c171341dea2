#pragma once
// "Empresas" (the list) and "Dados da Empresa" (the register of one company).
#include "access/Empresas.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QLabel;
class QLineEdit;
class TBotaoBS;
class TCampoLista;
class TConsultaCompartilhada;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TTransacao;

class TfrmEmpresa : public QDialog {
    Q_OBJECT
public:
    // aCodigo -1: a new company (numbered when it is saved).
    TfrmEmpresa(TDados& aDados, int aCodigo, QWidget* aDono = nullptr);
    ~TfrmEmpresa() override;
    QLineEdit* Campo(const QString& aColuna) const { return m_campos.value(aColuna); }
    TCampoLista* Lista(const QString& aColuna) const { return m_listas.value(aColuna); }
    bool Gravar();
    void ConsultarCnpj();
    void ConsultarCep();
    TConsultaCompartilhada& Registro() { return *m_q; }
    // The accountant's e-mail must be one of a registered accountant.
    void ConferirContador();
    // The software house's CNPJ must be a valid one (letters allowed).
    void ConferirCnpjSoftHouse();
    // The company's logo from an image file, or none.
    void CarregarLogo(const QString& aArquivo);
    void LimparLogo();
    QLabel* Logo() const { return m_logo; }
    // The picture picker (tests answer in its place); empty when cancelled.
    std::function<QString()> EscolherImagem;
    // The look-ups (the installation's by default).
    std::function<std::unique_ptr<IConsultaCadastro>()> Consultas;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    QLineEdit* NovoCampo(class QGridLayout* g, int linha, int coluna, const QString& rotulo, const QString& campo);
    TCampoLista* NovaLista(class QGridLayout* g, int linha, int coluna, const QString& rotulo, const QString& campo,
                           const QStringList& itens, const QStringList& chaves);
    void ParaATela();
    void DaTela();
    TDados& m_dados;
    std::unique_ptr<TTransacao> m_tr;
    std::unique_ptr<TConsultaCompartilhada> m_q;
    QHash<QString, QLineEdit*> m_campos;
    QHash<QString, TCampoLista*> m_listas;
    QHash<QString, QStringList> m_chaves;
    void MostrarLogo();
    QLabel* m_logo = nullptr;
    int m_crtAntes = 0;
    bool m_nova = false;
};

class TfrmConsEmpresa : public QDialog {
    Q_OBJECT
public:
    TfrmConsEmpresa(TDados& aDados, const QString& aChave, QWidget* aDono = nullptr);
    void Buscar();
    void OrdenarPor(int aColuna);
    void Novo();
    void Alterar();
    QLineEdit* edtBusca = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbContagem = nullptr;
    QLabel* lbOrdem = nullptr;
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    // Opens the register (modal by default; tests answer it).
    std::function<void(TfrmEmpresa&)> MostrarCadastro;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    int idx = 1;
    QString vOrdem = QStringLiteral(" ASC");
    bool m_podeIncluir = false, m_podeEditar = false;
};
