#pragma once
// "Produtos": the product list. It searches the company's products as the
// user types, counts active, inactive and all, and starts the product
// actions: new, edit, duplicate, delete (trash column) and the copy of the
// catalogue to another company.
#include "catalog/ListaProdutos.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;
class TBotaoBS;
class TDados;
class TFrmCadProduto;
class QComboBox;
class QModelIndex;
class TGradeBS;
class TModeloConsulta;
class TAbasBS;

class TfrmProdutos : public QWidget {
    Q_OBJECT
public:
    TfrmProdutos(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edtLoc = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS* btImprimir = nullptr;
    TBotaoBS* btEtiquetas = nullptr;
    QComboBox* cbTouch = nullptr;  // the touch-order list, shown over the clicked cell
    QLabel* lblContagem = nullptr;
    QLabel* lblOrdem = nullptr;
    QLabel *lblAtivos = nullptr, *lblInativos = nullptr, *lblTotal = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr, *btDuplicar = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    // The page tabs "Produtos", "Seriais" and "Empresas", each with its list.
    TAbasBS* abasPagina = nullptr;
    TGradeBS* gradeSeriais = nullptr;
    TGradeBS* gradeEmpresas = nullptr;
    TModeloConsulta* ModeloSeriais() const { return m_seriais; }
    TModeloConsulta* ModeloEmpresas() const { return m_empresas; }
    int Pagina() const;
    const TFiltroProdutos& Filtro() const { return m_filtro; }
    // Code of the current row (0 when none).
    int CodigoAtual() const;
    bool IrParaCodigo(int codigo);

public slots:
    // Loads the list again with the current search, order and situation.
    void Reapresentar();
    // Applies the search box (Enter, "Pesquisar"); a text the column cannot
    // search is refused with "Pesquisa não entendida".
    bool Pesquisar();
    void Limpar();
    void Ordenar(const QString& campo);
    void MostrarSituacao(int situacao);
    void Novo();
    void Alterar();
    void Duplicar();
    void Excluir();
    // The label column: asks installments and quantity, then queues the labels.
    void EtiquetasDoProduto();
    // The stock column: the stock of the current product adjusted by hand
    // (the company must not keep a fiscal balance; a supervisor authorises).
    void AjustarSaldo();
    // The history column: the product's stock card.
    void HistoricoDoProduto();
    // The web column: the product's description searched on a shopping site.
    void BuscarNaWeb();
    void ClonarGeral(int empresaDestino);
    // "Clonar Geral": asks which company receives the catalogue.
    void EscolherEmpresaEClonar();
    // F7: the e-commerce export file, with its option asked first.
    void ExportarEcommerce();
    // F9 or the grid's context menu: the columns the company sees.
    void EscolherColunas();
    // F4: the list as filtered and sorted, in the HTML report viewer.
    void Imprimir();
    void MostrarOrdemTouch(const QModelIndex& celula);
    void GravarOrdemTouchEscolhida();
    void TrocarPagina();
    // "Seriais": the list again with the search and order; a title click on
    // "Produto" or "Número de Série" sorts by it; a double click or Enter
    // opens the serial numbers of the row's product.
    void ReapresentarSeriais();
    void OrdenarSeriais(bool porSerie);
    void AbrirSeriesDaLinha();
    void ReapresentarEmpresas();

signals:
    void Fechar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Montar();
    void AplicarPermissoes();
    void AtualizarTitulos();
    void AplicarColunas();
    // Columns the chooser cannot switch on: fields that are not grid columns,
    // and the fiscal stock unless the company shows it.
    QString ColunasBloqueadas() const;
    bool Autorizado(const QString& motivo);
    void AbrirCadastro(TFrmCadProduto& cadastro);
    TDados& m_dados;
    QString m_chave;
    TFiltroProdutos m_filtro;
    int m_linhaTouch = -1;
    TModeloConsulta* m_modelo = nullptr;
    TModeloConsulta* m_seriais = nullptr;
    TModeloConsulta* m_empresas = nullptr;
    TFiltroSeriais m_filtroSeriais;
    QTimer* m_digitacao = nullptr;
    bool m_podeIncluir = false, m_podeEditar = false, m_podeExcluir = false, m_podeVer = false;
};
