#pragma once
// "Contas a Receber": the company's titles by status card, customer, period
// and the search of the sorted column, with the marks of the batch actions,
// the receipts of the current title in a drawer, and the actions on them:
// new, alter, delete, settle (F8), batch (F9), dunning (F10), reversal (F11),
// carnê and the sale's order (each from its print panel), list report and
// the ageing by customer.
#include "registers/ListaReceber.h"
#include "registers/Receber.h"
#include "registers/telas/PecasDasTelas.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QLineEdit;
class QTimer;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmConsReceber : public QWidget {
    Q_OBJECT
public:
    TfrmConsReceber(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edBusca = nullptr;
    QComboBox* cbCliente = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    QLabel* lbPeriodo = nullptr;
    TGradeBS* grade = nullptr;
    TGradeBS* gradeRecebimentos = nullptr;
    QWidget* gaveta = nullptr;
    QTabWidget* abasGaveta = nullptr;   // "Parcelas recebidas", "Produtos da venda"
    TGradeBS* gradeProdutos = nullptr;
    QCheckBox* ckTodos = nullptr;
    TBotaoBS* btCartao[5] = {};
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    TBotaoBS* btExcluir = nullptr;
    TBotaoBS* btBaixar = nullptr;
    TBotaoBS* btLote = nullptr;
    TBotaoBS* btEstornar = nullptr;
    TBotaoBS* btCobranca = nullptr;
    TBotaoBS* btBoleto = nullptr;
    TBotaoBS* btCarne = nullptr;
    QWidget* pnCarne = nullptr;
    QWidget* pnPedido = nullptr;
    QCheckBox* ckEnderecoPedido = nullptr;
    QLabel* lbContagem = nullptr;
    QLabel* lbAReceber = nullptr;
    QLabel* lbRecebido = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    TModeloConsulta* ModeloRecebimentos() const { return m_recebimentos; }
    TModeloConsulta* ModeloProdutos() const { return m_produtos; }
    const TFiltroReceber& Filtro() const { return m_filtro; }
    // The till's open shift when the till opened the list to receive at the
    // register: receipts and cash rows carry it, only its receipts may be
    // reversed and no title is deleted here. 0 in the back office.
    int TurnoDoCaixa = 0;
    int CodigoAtual() const;
    int ClienteEscolhido() const;

    // The windows and questions the actions open, replaced by tests.
    std::function<void(int titulo)> AbrirBaixa;
    std::function<void(const TLote& lote)> AbrirLote;
    std::function<void(int titulo)> AbrirTitulo;
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Filtrar();
    void Atualizar();
    void EscolherCartao(int cartao);
    void EscolherColuna(int coluna);
    void Novo();
    void Alterar();
    void Excluir();
    void Baixar();
    void BaixarEmLote();
    void Estornar();
    void Cobrar();
    void Imprimir();
    void Carne();
    void Boleto();
    void Posicao();
    void SegundaVia();
    void ImprimirPedido();
    void ImprimirCarne(bool bobina);
    void ImprimirPedidoDoTitulo(bool bobina);
    void MarcarTodos(bool marcar);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LerRecebimentos();
    void LerProdutosDaVenda();
    void AplicarCartao();
    void Posicionar(int codigo);
    void CliqueNaLinha(const QModelIndex& i);
    void PintarCelula(QPainter* p, const QRect& r, const QModelIndex& i);
    int RecebimentoAtual() const;
    TDados& m_dados;
    TDireitosTela m_direitos;
    TFiltroReceber m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    TModeloConsulta* m_recebimentos = nullptr;
    TModeloConsulta* m_produtos = nullptr;
    QTimer* m_espera = nullptr;
    bool m_filtrando = false;
};

// Installs the list, modal, as the till's way to receive a customer's titles.
void InstalarRecebimentoNoCaixa(TDados& dados);
