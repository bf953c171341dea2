#pragma once
// The back office's sales screens: the order editor "Pedido de Venda"
// (TfrmCadvenda) and the sales list "Lista de Vendas" (TfrmPedidoVenda),
// thin over the rules of sales/pedido.
#include "fiscal/nfe/LancamentoRapidoNFe.h"
#include "sales/pedido/PedidoVenda.h"

#include <QDialog>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QStackedWidget;
class TAbasBS;
class TBuscaPorColuna;
class TCartoesDeSituacao;
class TBotaoBS;
class QLabel;
class QLineEdit;
class TCampoData;
class TCadastrosDoEditor;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmCadvenda : public QDialog {
    Q_OBJECT
public:
    // `venda` 0: the user's open order is resumed or created ("Nova").
    TfrmCadvenda(TDados& dados, int venda, QWidget* dono = nullptr);
    ~TfrmCadvenda() override;
    int Venda() const { return m_pedido.Codigo; }
    TCadastrosDoEditor& Cadastros() { return *m_cadastros; }

    QLineEdit *EdtProdutoP = nullptr, *edtQtdP = nullptr, *edtPrecoP = nullptr, *edtCliente = nullptr;
    // The customers matching the typed name, open below the name field while it is typed.
    class TListaDeClientes* lstClientes = nullptr;
    QLineEdit *edtDescPerc = nullptr, *edtDescValor = nullptr, *edtAcrPerc = nullptr, *edtAcrValor = nullptr;
    QLabel *lblTotal = nullptr, *lblSubtotal = nullptr;
    TGradeBS* DBGridP = nullptr;
    QComboBox* cbVendedor = nullptr;        // FK_VENDEDOR
    // The pages "Itens" and "Observações" (the order's OBSERVACOES).
    TAbasBS* abasPedido = nullptr;
    QStackedWidget* paginasPedido = nullptr;
    class QPlainTextEdit* memoObservacoes = nullptr;

public slots:
    void Gravar();
    void Finalizar();
    void ExcluirItem();
    // Enter in the product field / leaving the price: search, then the line.
    void Pesquisar();
    void Lancar();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Del in any of the editor's fields asks to delete the current line.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Montar();
    void Reler();
    void SairDoTotal(void (*regra)(PedidoVenda::TPedido&), QLineEdit* campo, Decimal PedidoVenda::TPedido::*alvo);
    void AplicarCliente();
    // The customer list below the name field; its current row applied when the field is left.
    void MontarListaDeClientes();
    bool TeclaNoCliente(int tecla);
    void GuardarCabecalho(const std::function<void(PedidoVenda::TPedido&)>& mudar);
    bool NaPaginaDeItens();
    // The notes page's text stored when it changed (leaving the memo or the page).
    void GuardarObservacoes();
    TDados& d;
    PedidoVenda::TPedido m_pedido;
    std::vector<PedidoVenda::TLinhaPedido> m_itens;
    TProdutoBuscaNFe m_produto;
    Decimal m_qtd;
    TModeloConsulta* m_modelo = nullptr;
    TCadastrosDoEditor* m_cadastros = nullptr;
};

class TfrmPedidoVenda : public QWidget {
    Q_OBJECT
public:
    TfrmPedidoVenda(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    TCampoData *cpDataInicial = nullptr, *cpDataFinal = nullptr;
    QLineEdit* edtLoc = nullptr;
    TGradeBS* grade = nullptr;
    QLabel *lbContagem = nullptr, *lbTotal = nullptr;
    std::vector<QLabel*> FNumSit;
    TCartoesDeSituacao* cartoes = nullptr;
    QCheckBox* chkEntrega = nullptr;
    QComboBox* cbDocumento = nullptr;   // 0 Todos, 1 Sem nota, 2 Com nota
    // The pages "Vendas", "Itens", "Forma de Pagamento", chosen by the footer tabs.
    TAbasBS* abasPaginas = nullptr;
    QStackedWidget* paginas = nullptr;
    TGradeBS *gradeItens = nullptr, *gradePagamentos = nullptr;
    TBotaoBS* btnCancelar = nullptr;   // only with the EDITAR right of this screen
    TBuscaPorColuna* busca = nullptr;

public slots:
    void CarregarLista();
    // A title of the sales grid: its column becomes the search and order
    // column; clicked again, the order turns descending.
    void TituloClicado(int coluna);
    void Novo();
    void Alterar();
    void Cancelar();
    // F6: the print choice (A4 order printout or the receipt text kept in "caixa.txt").
    void Imprimir();
    // F9 / F7: the order's PDF by e-mail or to the WhatsApp sender.
    void Email();
    void WhatsApp();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The function keys reach the list from its grids too.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The customer, seller and place columns share the grid's free width.
    void AjustarColunas();
    int VendaAtual() const;
    QString SituacaoAtual() const;
    void MostrarDetalhes();
    TDados& d;
    QString m_chave;
    int m_situacao = 0;
    bool m_abriu = false, m_editar = false;
    TModeloConsulta *m_modelo = nullptr, *m_modeloItens = nullptr, *m_modeloPagamentos = nullptr;
};
