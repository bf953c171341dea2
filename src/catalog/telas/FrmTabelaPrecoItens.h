#pragma once
// "Preços da tabela": a product search on the left and the table's products
// with their own prices on the right, typed in place; fills every price of
// the table at once from the list prices.
#include "catalog/TabelaPreco.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloColunaEditavel;
class TModeloConsulta;

class TfrmTabelaPrecoItens : public QDialog {
    Q_OBJECT
public:
    TfrmTabelaPrecoItens(TDados& dados, int tabela, const QString& descricao, QWidget* dono = nullptr);
    // Opens the window for the table, modally; a code of 0 or less only warns.
    static void Abrir(TDados& dados, int tabela, const QString& descricao, QWidget* dono = nullptr);

    QLineEdit* edtProcura = nullptr;
    QLabel* lblDica = nullptr;
    TGradeBS* gradeProdutos = nullptr;
    TGradeBS* gradeItens = nullptr;
    QLabel* lblResumo = nullptr;
    const QList<TProdutoParaTabela>& Produtos() const { return m_produtos; }
    const QList<TItemTabelaPreco>& Itens() const { return m_itens; }

public slots:
    void Procurar();
    void Incluir();
    void Retirar();
    void Preencher();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CarregarItens(int manterItem);
    bool GravarValor(int linha, const QVariant& digitado);
    int ItemAtual() const;
    TDados& m_dados;
    int FTabela;
    QString FDescricaoTabela;
    TModeloConsulta* m_modeloProdutos = nullptr;
    TModeloColunaEditavel* m_modeloItens = nullptr;
    QList<TProdutoParaTabela> m_produtos;
    QList<TItemTabelaPreco> m_itens;
};
