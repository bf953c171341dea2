#pragma once
// "Tabelas de Preço": the active company's price tables, their editor (name,
// active, mode and rate), the printed list and the way into a table's
// per-product prices.
#include "catalog/TabelaPreco.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmTabelaPreco : public QDialog {
    Q_OBJECT
public:
    TfrmTabelaPreco(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edtBusca = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lblRodape = nullptr;
    QWidget* cardEditor = nullptr;
    QLineEdit* edNome = nullptr;
    QCheckBox* chkAtivo = nullptr;
    QRadioButton *rbPercentual = nullptr, *rbPorProduto = nullptr;
    QLabel* lblTaxa = nullptr;
    QLineEdit* edTaxa = nullptr;
    QLabel* lblEfeito = nullptr;
    TBotaoBS *btNova = nullptr, *btAlterar = nullptr, *btProdutos = nullptr, *btImprimir = nullptr, *btSair = nullptr,
             *btGravar = nullptr, *btCancelar = nullptr;
    bool Editando() const { return m_editando; }
    const QList<TTabelaPreco>& Tabelas() const { return m_tabelas; }
    // The per-product window; tests replace it.
    std::function<void(int tabela, const QString& nome)> AbrirItens;

public slots:
    void Listar();
    void Nova();
    void Alterar();
    bool Gravar();
    void Cancelar();
    void Produtos();
    void Imprimir();
    // Closing while a table is being edited asks first.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* MontarEditor();
    void Editar(const TTabelaPreco& t);
    void AjustarBotoes();
    void MostrarEfeito();
    int LinhaAtual() const;
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    QList<TTabelaPreco> m_tabelas;
    TTabelaPreco m_tabela;
    bool m_editando = false;
    bool m_podeIncluir = true, m_podeEditar = true;
};
