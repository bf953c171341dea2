#pragma once
// "Contatos": every person, searched by the clicked column, filtered by role
// and by active status with counts; opens the person editor, the customer's
// credit statement, prints the list and deletes a person nothing points to.
// "Créditos de Clientes": the statement of one customer's credit ledger,
// its receipt and the reversal of a generated entry.
#include "registers/CreditoCliente.h"
#include "registers/ListaPessoas.h"
#include "registers/telas/PecasDasTelas.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QTabBar;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmPessoas : public QWidget {
    Q_OBJECT
public:
    TfrmPessoas(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edBusca = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS* btCartao[3] = {};
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    QLabel* lbRodape = nullptr;
    QLabel* lbOrdem = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    const TFiltroPessoas& Filtro() const { return m_filtro; }
    int CodigoAtual() const;

    // The editor (0 new) and the statement, modal; replaced by tests.
    std::function<void(int codigo)> AbrirEditor;
    std::function<void(int cliente)> AbrirCreditos;
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Pesquisar();
    void Atualizar();
    void EscolherColuna(int coluna);
    void EscolherSituacao(int situacao);
    void Novo();
    void Alterar();
    void Imprimir();
    void Creditos();
    // F8: the chosen person's sales report.
    void Vendas();
    void Excluir();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Posicionar(int codigo);
    TDados& m_dados;
    TDireitosTela m_direitos;
    TFiltroPessoas m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    bool m_pesquisando = false;
};

class TfrmCreditoCliente : public QDialog {
    Q_OBJECT
public:
    TfrmCreditoCliente(TDados& dados, int cliente, QWidget* dono = nullptr);

    QLabel* lbNome = nullptr;
    QLabel* lbCodigo = nullptr;
    QLabel* lbSaldo = nullptr;
    QLabel* lbContagem = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Carregar();
    void Imprimir();
    void Estornar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    int m_cliente = 0;
    TExtratoCredito m_extrato;
    TModeloConsulta* m_modelo = nullptr;
};
