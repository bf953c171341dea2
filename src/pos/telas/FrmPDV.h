#pragma once
// "PDV": the till. Full screen, driven by keyboard and scanner: a blue
// header with the cash state, the entry row (product, quantity, price, item
// total), the sale's lines with the current line's bar under them, the sale
// and totals cards on the right and a footer of key buttons. The rules live
// in src/pos; this screen binds to them and runs no SQL.
#include "core/watch/SentinelaConexao.h"
#include "pos/ConsultasPDV.h"
#include "pos/VendaPDV.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QStackedWidget;
class TAbasBS;
class TBalancaPDV;
class TCartoesMesas;
class TMesasPDV;
class QScrollArea;
class QPlainTextEdit;
struct TClienteFone;
class TBotaoPDV;
class TBuscaProdutoPDV;
class TDados;
class TGradeBS;
class TItemPDV;
class TMenuBS;
class TModeloConsulta;
class TPainelBS;
class TPilulaPDV;
class TVendaPDV;

class TFrmPDV : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPDV(TDados& dados, QWidget* dono = nullptr);
    ~TFrmPDV() override;

    TVendaPDV& Venda() { return *m_venda; }

    // Entry row.
    QLineEdit* EdtProdutoP = nullptr;
    QLineEdit* edtQtdP = nullptr;
    QLineEdit* edtPrecoP = nullptr;
    QLabel* lblTotalP = nullptr;
    QLabel* FRotProduto = nullptr;
    QLabel* FCandidatoInfo = nullptr;
    QLabel* FCandidatoPreco = nullptr;
    QWidget* FCampoQtd = nullptr;
    QWidget* FCampoPreco = nullptr;
    QWidget* FCampoTotalItem = nullptr;
    QWidget* FCampoCandidato = nullptr;
    // Lines, search list and the item bar.
    TGradeBS* DBGridP = nullptr;
    TGradeBS* DBGridBuscaP = nullptr;
    TModeloConsulta* FItens = nullptr;
    TModeloConsulta* FBusca = nullptr;
    TPainelBS* FBarraItem = nullptr;
    QLabel* FItemNumero = nullptr;
    QLabel* FItemDescricao = nullptr;
    QLabel* FItemConta = nullptr;
    QLabel* FItemTotal = nullptr;
    TBotaoPDV* FBtMaisItem = nullptr;
    TBotaoPDV* FBtMenosItem = nullptr;
    TBotaoPDV* FBtExcluirItem = nullptr;
    TBotaoPDV* FBtDescontoItem = nullptr;
    // Header and cards.
    QLabel* FCabTitulo = nullptr;
    QLabel* FCabSub = nullptr;
    QLabel* FRelogio = nullptr;
    QLabel* lb_dth = nullptr;
    TPilulaPDV* lbl_StatusCaixa = nullptr;
    QLabel* FPilulaServidor = nullptr;
    QLabel* FAvisoTeclado = nullptr;
    QLabel* lblTempoOcioso = nullptr;
    QTimer* TimerInatividade = nullptr;
    // Each second while the register is open: the idle time, and the lock
    // behind the operator's login when the company asks for it.
    void TimerInatividadeTimer();
    QLabel* lb_CodVenda = nullptr;
    QLabel* lb_cliente = nullptr;
    QLabel* FVendedor = nullptr;
    QLabel* Image2 = nullptr;
    TBotaoPDV* btnConsCliFor = nullptr;
    QLabel* lb_subtt = nullptr;
    QLabel* lb_dec = nullptr;
    QLabel* lb_adc = nullptr;
    QLabel* DBText1 = nullptr;
    QLabel* FItensVenda = nullptr;
    TPainelBS* FCartaoTotais = nullptr;
    // Footer.
    TBotaoPDV* btnOpcoes = nullptr;
    TBotaoPDV* btnCaixa = nullptr;
    TBotaoPDV* btnVendedor = nullptr;
    TBotaoPDV* btnAvancada = nullptr;
    TBotaoPDV* btnImportar = nullptr;
    TBotaoPDV* btnDesconto = nullptr;
    TBotaoPDV* btnResumo = nullptr;
    TBotaoPDV* btnSangria = nullptr;
    TBotaoPDV* BtnSuprimento = nullptr;
    TBotaoPDV* btnEspera = nullptr;
    TBotaoPDV* btnCancVenda = nullptr;
    TBotaoPDV* btnFinaliza = nullptr;
    TMenuBS* FMenuOpcoes = nullptr;
    QTimer* FTimerBusca = nullptr;

    // State of the screen.
    bool CaixaAberto = false;
    QString ehCaixaRapido = QStringLiteral("N");
    bool FAcoesDoCaixaLiberadas = true;
    bool FSairSemPerguntar = false;
    TConfigPDV Config;
    TTerminalPDV Terminal;

    // The showing routine (every showing and mode switch).
    void FormShow();
    void habilitacampos(bool Campos);
    // Refreshes the sale's lines, its card and totals, and the item bar.
    void AtualizarVenda();
    // The key map of the screen; true when the key was consumed.
    bool FormKeyDown(QKeyEvent* e, QObject* alvo);

    // Commands.
    void btnCaixaClick();
    void btnEsperaClick();
    void btnImportarClick();
    void btnCancVendaClick();
    void btnFinalizaClick();
    void btnConsCliForClick();
    // F3: the sale's salesperson; the delivery person; F4: the detailed search.
    void btnVendedorClick();
    void btnEntregadorClick();
    void btnAvancadaClick();
    void btnDelItemClick();
    void btnRemoveProdutoClick();
    // Ctrl+I and Ctrl+P: the NFC-e and the order reprint windows.
    void btnReimprimirClick();
    void CtrlPReimprimirPedido1Click();
    // Ctrl+L: the price look-up; Ctrl+T: the card-service payments.
    void btnBuscaPrecoClick();
    void btnTefClick();
    void ExcluirLinhaDaVenda(int r);
    void btnSangriaClick();
    void BtnSuprimentoClick();
    void btnResumoClick();
    void btnDescontoClick();
    void CadProdutoClick();
    void DBGridPDblClick();
    void DevolucaoRapidaClick();
    void AdministrativoTefClick();
    void AlterarPrecoDoItem();
    void actAbrirExecute();
    void actReceberExecute();
    // The "Ctrl+R - Receber" link shows while the register sells.
    bool FLinkReceber = false;
    // The closing of the register at this till (the summary records it).
    void FecharCaixa(bool semPerguntar);
    // A register that works on the copy all the time closes through the
    // server: the program restarts on the server only to close the shift
    // (or closes here when the copy's uploads cannot reach it), and goes back
    // to the copy afterwards.
    bool CaixaAbertoSoParaFechar();
    void FecharCaixaPeloServidor();
    void FecharCaixaPedidoPelaCopia();
    void EsperarCopiaComOCaixaFechado();
    void VoltarParaACopia();
    bool FFecharNaVoltaPendente = false;
    void SomarUmNoItem();
    void TirarUmDoItem();
    void OpcoesClick();
    void MontarMenuOpcoes();
    bool AcaoParadaSemServidor();
    // Selling without the server: the offer to go to the local copy, the
    // return to the server, and the pill that follows the copy every second.
    void OferecerVendaSemServidor(const TLeituraServidor& leitura);
    void VenderSemServidorClick();
    void VoltarAoServidorClick();
    bool ConferirVoltaAoServidor();
    void PedirVoltaEReabrir();
    void OferecerVoltaAoServidor();
    bool CaixaOcioso();
    // Back on the server: the sale left open when it fell, examined once.
    void ConferirVendaDaQueda();
    bool FVendaDaQuedaConferida = false;
    bool FCancelarJaConfirmado = false;
    void AcompanharServidor();
    void PilulaServidorClick();
    bool FOfertaCopiaFeita = false;
    bool FOfertaCopiaPendente = false;
    bool FVoltaLiberada = false;
    QDateTime FVoltaRecusadaEm;
    int FTiquesVolta = 0;
    int FFilaVolta = 0;
    QString FAvisoServidor;
    QString FEstadoPilula;
    QTimer* FTimerServidor = nullptr;
    void EmBreve(const QString& comando);
    // The till's picture in the photo panel (CONFIG.TELA_FUNDO, else
    // Img/logo-pdv beside the program, else the built-in image); a double
    // click on it chooses another file.
    QString FCaminhoFundo;
    QPixmap FImagemFundo;
    std::function<QString()> EscolherArquivoDoFundo;
    void CarregarImagemDeFundo();
    void Image2DblClick();
    // "Configurar este computador": the configuration centre's page of this
    // computer alone; the screen is built again when something was saved.
    void ConfigurarEsteComputadorClick();

    // Product field.
    void EdtProdutoPChange(const QString& texto);
    void EdtProdutoPEnter();
    void AgendarPesquisa(const QString& preview, const QString& busca);
    void ExecutarPesquisaPendente();
    void AnteciparPesquisa();
    void PesquisarPorDescricao(const QString& texto);
    void edtPrecoPEnter();

    // The checkout scale (the terminal's LER_PESO): connected on every
    // showing; a weighed product takes its quantity from it, and a reading
    // that brings no weight stops the entry.
    std::unique_ptr<TBalancaPDV> ACBrBAL1;
    void ConfigurarBalanca();
    bool LerPesoDaBalanca();
    void ACBrBAL1LePeso(const Decimal& peso, const QString& resposta);

    // The pages of the till: counter, tables ("Mesas") and delivery, as the
    // terminal offers them; the mode tabs show when more than one is offered.
    TAbaPDV FAba = TAbaPDV::Caixa;
    TAbasBS* FAbas = nullptr;
    QList<TAbaPDV> FAbaPaginas;
    void MontarAbasModo();
    void ArrumarLinhasDeEntrada();
    void TrocarModo(int indice);
    // The item's note of the tables and delivery pages.
    QLineEdit* edtObsItem = nullptr;
    QWidget* FCampoObs = nullptr;

    // Tables page (FrmPDVMesas.cpp).
    QWidget* pnRestaurante = nullptr;
    TPainelBS* Panel5 = nullptr;
    QLabel* DBText3 = nullptr;
    QLabel* FPilulaMesa = nullptr;
    QLabel* FDicaMesa = nullptr;
    QLabel* FRotContaMesas = nullptr;
    TCartoesMesas* DBCtrlGrid1 = nullptr;
    QScrollArea* FRolagemMesas = nullptr;
    QTimer* Timer_Mesas = nullptr;
    bool FAtualizandoMesas = false;
    bool FTemAbaMesas = false;
    // Asks the refresh tick's idle seconds (tests set it).
    std::function<qint64()> SegundosOciosoMesas;
    std::unique_ptr<TMesasPDV> m_mesas;
    void MontarMesas(QWidget* pai);
    void AtualizarMesas();
    void ImgOcupadoClick(int mesa);
    void imgLivreDblClick(int mesa);
    void AtualizarPilulaMesa();
    void AtualizarContaMesas();
    void AtualizarPainelDaMesa();
    void LigarAtualizacaoDasMesas();
    void Timer_MesasTimer();
    void btnAbrirMesaClick();
    void btnAtualizaMesaClick();
    void btnTransferirMesaClick();
    // Delivery page (FrmPDVDelivery.cpp): the customer by phone, the address
    // header, the customers found and the order's notes.
    TPainelBS* Panel13 = nullptr;
    QLineEdit* edtFone = nullptr;
    QLabel* edtCliente = nullptr;
    QLabel* pnEndereco = nullptr;
    TGradeBS* DBGridClie = nullptr;
    TModeloConsulta* FClientesFone = nullptr;
    QWidget* Panel14 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QTimer* FTimerFone = nullptr;
    bool FClienteEscolhido = false;
    QWidget* MontarClienteDelivery(QWidget* pai);
    QWidget* MontarObservacoesDelivery(QWidget* pai);
    void BuscarPeloFone();
    void edtFoneExit();
    bool edtFoneKeyDown(QKeyEvent* e);
    void EscolherClienteDaLista();
    void LimparClienteDelivery();
    void AtualizarCabecalhoDelivery();
    void MostrarListaClientes(bool visivel);
    void GravarObservacoesDoPedidoDaTela();
    // "Cadastrar cliente" on the delivery page: the person of the typed phone
    // (the first found, or a new one), after the phone is checked.
    void CadastrarClienteDoDelivery();
    // Ctrl+S and Ctrl+E: the order of the sale and the current line's ticket.
    void btnImprimirPedidosClick();
    void btnImprimeItemClick();
    // On the tables page each line posted goes to the kitchen as a ticket.
    void ImprimirTicketDaLinha(int linha);

signals:
    // Raised after the lines of the sale were painted anew.
    void VendaAtualizada();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void VestirCaixa();
    QWidget* MontarCabecalho();
    QWidget* MontarLateral();
    QWidget* MontarCentro();
    QWidget* MontarLinhaProduto();
    QWidget* MontarBarraItem();
    QWidget* MontarRodape();
    void ArrumarCabecalho();
    void PosicionarBusca();
    void MostrarBusca(bool v);
    void AtualizarCandidato();
    void MostrarFotoProduto();
    void AtualizarBarraItem();
    void AtualizarCartaoTotais(const TCartaoVendaPDV& c);
    void MostrarNumeroDaVenda(int codigo);
    void AtualizarSubtituloDoCaixa();
    void MostraCaixa();
    void AplicarCaixaRapido();
    void AjustarModoCaixaRapido();
    void AtualizarCamposDoProduto();
    void LimparEntrada();
    // The entry row emptied and the product field focused: nothing enters.
    void DesistirDaEntrada();
    bool EscolherGrade();
    bool PedirSerieEInserir();
    void InserirDosCampos();
    void ProdutoNaoEncontrado(const QString& busca);
    bool CandidatoDaLista();
    void FocarProduto();
    int LinhaAtual(int campo) const;
    bool ItemAceitaMaisMenos();
    void Relogio();
    void ServidorMudou(const TLeituraServidor& leitura);
    bool Fechar();
    void MovimentoDeCaixa(bool sangria);
    // Runs a command; a failure reaches the operator through the error handler.
    void RodarComando(const std::function<void()>& f);
    bool EsperasPermitemFechar();

    TDados& d;
    std::unique_ptr<TVendaPDV> m_venda;
    std::unique_ptr<TBuscaProdutoPDV> m_busca;
    std::unique_ptr<TItemPDV> m_item;
    QPointer<QWidget> m_cabecalho;
    QWidget* m_linhaProduto = nullptr;
    QTimer* m_relogio = nullptr;
    QString FBuscaPendente, FPreviewPendente;
    bool m_primeiraVez = true;
    bool m_mostrando = false;
    bool m_fechando = false;
    // The entry on the fields was read from a scale label: it says the quantity.
    bool m_etiqueta = false;
    TLeituraServidor FLeituraServidor;
    void PintarPilulaNaCopia();
    void PintarPilulaSempreNaCopia();
    void PintarPilula(const QString& estado, quint32 cor, const QString& legenda, const QString& dica, bool mao);
    // The copy's upload state (always-on-copy computers), read every fifth second.
    qint64 FSincCabeca = -1;
    QDateTime FCabecaDesde;
    int FSincFila = 0, FSincParadas = 0, FSincEmDiaS = -1, FSincVistoS = -1;
    bool FSincTemPulso = false;
    QString FSincErro;
    int FModalLevelBase = 0;
    // Product photos of the sale on screen (at most 30; a null one: no photo).
    QHash<int, QPixmap> FFotosProduto;
    int FFotosVenda = 0;
};
