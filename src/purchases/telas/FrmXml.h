#pragma once
// "Importar XML": the supplier's note staged for review. F2 reads a file
// (checked by the safe reader before anything is replaced), the grid edits
// units per package, costs and prices, the line buttons link, register or
// unlink products, and F5 finalises into a purchase draft that the purchase
// editor then closes.
#include "purchases/entrada/ConferenciaXml.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloLinhas;
struct TProdutoEmEdicao;

class TFrmXml : public QDialog {
    Q_OBJECT
public:
    TFrmXml(TDados& dados, QWidget* dono = nullptr);

    bool ImportarAoAbrir = false;
    // The file chooser and the product search (replaced by tests).
    std::function<QString()> EscolherArquivo;
    std::function<int(const QString& descricao)> PesquisarProduto;
    std::function<void(int compra)> AbrirLancamento;
    // The product register on the product the line proposes: the saved code, 0 when left.
    std::function<int(const TProdutoEmEdicao& proposto)> AbrirCadastroProduto;
    // The grade chooser (0: the product has no grade or none was chosen), the
    // product register on a linked product and the group register.
    std::function<int(int produto)> EscolherGrade;
    std::function<void(int produto)> AbrirProduto;
    std::function<void()> AbrirGrupos;

    TGradeBS* grade = nullptr;
    QLabel* lbFornecedor = nullptr;
    QLabel* lbItens = nullptr;
    QLabel* lbSemVinculo = nullptr;
    QLabel* lbTotal = nullptr;
    QLineEdit* edCfop = nullptr;
    QComboBox* cbGrupo = nullptr;
    TBotaoBS* cxImportar = nullptr;
    TBotaoBS* cxFinalizar = nullptr;
    int LinhaAtual() const;
    int CompraFinalizada() const { return m_compra; }

public slots:
    void Importar();
    void Vincular();
    void Cadastrar();
    void Desvincular();
    void DesvincularTodos();
    void CadastrarTodos();
    void AbrirProdutoDaLinha();
    void AbrirCadastroDeGrupos();
    // Offers to take the supplier's package marker out of the descriptions.
    void LimparDescricoes();
    void AplicarGrupo();
    void Finalizar();
    void Atualizar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TDados& m_dados;
    TModeloLinhas* m_modelo = nullptr;
    void PerguntarAplicarATodos(const QString& campo, const QVariant& valor);
    void RecarregarGrupos();
    int m_compra = 0;
    bool m_abriu = false;
    // State of the note in review: the products registered from it, the
    // profit given for it and the operator's answers to the description cleaning.
    QList<int> m_produtosCriados;
    double m_margemDaNota = 0;
    bool m_descricaoRecusada = false, m_descricaoAceita = false;
    QList<TCorDaLinha> m_cores;
};
