#pragma once
// "Forma de Pagamento": the payment screen every sale passes through. Thin
// over TFechaVenda: the payment page (customer, value field, cash notes,
// method cards, summary, CPF, observations) and the outcome page (receipt
// preview, change, drawer, outcome buttons).
#include "checkout/FechaVenda.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QWidget;
class TBotaoPDV;
class QScrollArea;
class TBotaoIcone;
class TCartaoFormaPgto;
class TPainelBS;

class TfrmFechaVenda : public QDialog {
    Q_OBJECT
public:
    TfrmFechaVenda(TDados& dados, int venda, QWidget* dono = nullptr);
    ~TfrmFechaVenda() override;

    // The mode: payments taken (a cash register) and the sale editable
    // (no NFC-e issued yet).
    void PrepararTela(bool comPagamento, bool podeEditar);
    TFechaVenda& Regras() { return *m_regras; }
    bool vFinalizou() const { return m_regras->vFinalizou; }

    // Actions.
    void FocarPagamento();
    void btnConcluirClick();
    void cxFinalizarClick();
    void cxPedidoClick();
    void Pedido1Click();
    void cxTransmitirClick();
    // F7: the sale's NF-e written and reviewed in the editor.
    void cxNFeClick();
    void VoltarParaFormas();
    void TornarCorrente(int indice);
    void LancarValorDigitado();
    void CedulaClicada(int i);
    void TirarPagamentoDoCartao(int indice);
    void MostrarLinhaCliente(bool mostrar);

    QStackedWidget* PageControl1 = nullptr;
    QWidget* TabPrecoNormal = nullptr;
    QWidget* TabFinaliza = nullptr;
    TPainelBS* FCabecalho = nullptr;
    QLabel* FCabTitulo = nullptr;
    QLabel* FCabSub = nullptr;
    TBotaoIcone* FBtFecharFPG = nullptr;
    QLineEdit* edtValorPgto = nullptr;
    QLabel* FRotValor = nullptr;
    TPainelBS* FCampoValor = nullptr;
    TPainelBS* FBarraCedulas = nullptr;
    QList<TBotaoPDV*> FCedulas;
    QScrollArea* FRolagemGrade = nullptr;
    QWidget* FPainelGrade = nullptr;
    QList<TCartaoFormaPgto*> FLinhas;
    int FCorrente = 0;
    TPainelBS* pnlClienteFPG = nullptr;
    QLineEdit* DBEdit27 = nullptr;
    QListWidget* DBGridPes = nullptr;
    QLabel* FRotSemCliente = nullptr;
    QLabel* FRotSubtotal = nullptr;
    QWidget* PnDesconto = nullptr;
    QWidget* pnACrescimo = nullptr;
    QLineEdit* edtPercenutal = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QLineEdit* edtPercentualAcrescimo = nullptr;
    QLineEdit* edtAcrescimo = nullptr;
    QWidget* PnDivisao = nullptr;
    QSpinBox* JvSpinEdit1 = nullptr;
    QLabel* cxMaskEditPorPessoa = nullptr;
    QLineEdit* DBEdit5 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QLabel* FRotTotal = nullptr;
    QLabel* FRotRecebido = nullptr;
    TPainelBS* FCartaoTotal = nullptr;
    TPainelBS* FCartaoResumo = nullptr;
    double FProgressoFPG = 0;  // the received part of the total, 0 to 1
    TBotaoPDV* btnConcluir = nullptr;
    TBotaoPDV* btnCancelar = nullptr;
    TBotaoPDV* FBtDesconto = nullptr;
    TBotaoPDV* FBtAcrescimo = nullptr;
    // Outcome page.
    TBotaoPDV* cxTransmitir = nullptr;
    TBotaoPDV* cxPedido = nullptr;
    TBotaoPDV* cxNFe = nullptr;
    TBotaoPDV* cxFinalizar = nullptr;
    TBotaoPDV* btnVoltarPagamento = nullptr;
    TPainelBS* FFaixaProg = nullptr;
    QLabel* FProgTexto = nullptr;
    QProgressBar* FProgPct = nullptr;
    TPainelBS* FCartaoDesfecho = nullptr;
    TPainelBS* FCartaoCupom = nullptr;
    QLabel* FRotFecharTit = nullptr;
    QLabel* FRotNumeroTit = nullptr;
    QLabel* FRotCupomTit = nullptr;
    QPlainTextEdit* FMemoCupom = nullptr;
    QLabel* FRotDestino = nullptr;
    QLabel* FLbNumero = nullptr;
    QLabel* FLbTrocoTit = nullptr;
    QLabel* FLbTrocoValor = nullptr;
    QLabel* FLbGavetaTit = nullptr;
    QList<QLabel*> FLbGaveta;
    QCheckBox* chkEntrega = nullptr;
    // Tests close the window without the leaving question.
    bool FSairSemPerguntar = false;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void MontarVisual();
    QWidget* MontarCabecalho();
    void MontarMenu();
    void ArrumarCartoes();
    void ArrumarRodapeFormas();
    void ArrumarDesfecho();
    void ArrumarResumo();
    void ArrumarCupom();
    void PintarBarraRecebida(TPainelBS* cartao, QPainter& p);
    void Desfecho(const std::function<bool()>& desfecho);
    QWidget* MontarPaginaPagamento();
    QWidget* MontarLateral(QWidget* pai);
    QWidget* MontarPaginaDesfecho();
    void AplicarModoDaTela();
    void MontarCartoes();
    void AtualizarTela();
    void AtualizarCartoes();
    void VestirCampoValor();
    void SugerirCedulas();
    void AtualizarSubtitulo();
    void MostrarTroco();
    void MostrarProgresso(const QString& texto, int pct);
    void EsconderProgresso();
    void BuscarCliente(const QString& texto);
    bool EscolherClienteDaBusca();
    void SairDoCampo(QObject* campo);
    bool TeclaNoCampoValor(QKeyEvent* e);
    bool Rodar(const std::function<void()>& acao);

    TDados& m_dados;
    std::unique_ptr<TFechaVenda> m_regras;
    bool m_comPagamento = true;
    bool m_podeEditar = true;
    bool m_abrindo = false;
    Decimal m_valorVestido;
    bool m_limparAoDigitar = false;
    bool m_arrumandoRodape = false;
    TPainelBS* m_rodapeFormas = nullptr;
    QList<int> m_reguasResumo;
};

// The till's payment-screen seam answered by this window, registered at start-up.
class TRegistroShell;
void RegistrarTelasFechamento(TRegistroShell& registro);

// The back-office order's way to the payment screen: an order that already
// has its NFC-e is refused ("Pedido com nota fiscal"); otherwise the screen
// opens for it (its order outcome then runs by itself) and true comes back
// when the sale was finished, for the order screen to finish the order.
bool PagarPedido(TDados& dados, int venda);
