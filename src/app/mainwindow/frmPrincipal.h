#pragma once
// The back office's main window: creation, the first show (company and user
// made sure of, login, loading, home tab), the menu with the rights of the
// logged user, the tabbed host and the close in order.
#include "app/mainwindow/ArvoreMenu.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class TDados;
class TBarraStatus;
class TTDI;
class IJanelaLogin;
class TRegistroShell;
struct TCardRegistrado;
struct TValorCard;
class TLeituraAoLado;
class TTarefasPrincipal;
class TOfertasCopia;
class TIndicadorServidor;
class TSidebar;
class QToolButton;

// Where later features plug into the main window. Each default is the window
// without the feature.
struct TGanchosPrincipal {
    // One scan of the NFC-e retransmission queue; empty until that queue exists.
    std::function<void()> VarrerFilaNFCe;
    // Puts the notification bell on the window's header; none by default.
    std::function<void(QWidget* dono, QWidget* barra)> InstalarSino;
    // Starts an outside program with an argument list; empty: started detached.
    std::function<bool(const QString& programa, const QStringList& argumentos)> IniciarPrograma;
    // The update check after the login; none: no check.
    std::function<void()> VerificarAtualizacao;
    // A new version's follow-ups; none: nothing to do. At the first show
    // (leftovers of earlier updates, this computer's version, the ready-package
    // notice), at the close (installing a waiting package), after each login
    // (the release notes the user has not seen).
    std::function<void()> AoAbrirVersao;
    std::function<void()> AoFecharVersao;
    std::function<void(TDados&)> MostrarNovidades;
    // Fiscal documents a device issued and the program did not store (a
    // killed run): stored after the login; none: nothing kept.
    std::function<void(TDados&)> GuardarDocumentosRetidos;
    // The company's certificate expiry date as text; none: no certificate.
    std::function<QString(TDados&)> ValidadeDoCertificado;
};
TGanchosPrincipal& GanchosPrincipal();
// Start-up: the local-copy controller behind the copy offers and the
// notification bell on the header.
void InstalarGanchosDaJanela(TDados& dados);
// The login window's F9 (database-state report) and F10 (compaction) after a failed update.
void InstalarJanelasDoBancoNoLogin();

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    using TFabrica = std::function<QWidget*()>;
    // The screens and commands are the registry's rows; without one, the
    // program's own (every subsystem's).
    explicit TfrmPrincipal(TDados& dados, QWidget* pai = nullptr);
    TfrmPrincipal(TDados& dados, const TRegistroShell& registro, QWidget* pai = nullptr);
    ~TfrmPrincipal() override;

    // First show: false when the program is ending instead (no company, first
    // user just created, login abandoned, terminal missing).
    bool Abrir();
    // Loading after the login (also after a change of user).
    bool CarregaSistema();
    void ConfiguraSistema();

    // The menu item of a name (a top item is its menu's action), or null.
    QAction* AcharItemMenu(const QString& nome) const;
    // Runs a menu command by item name (as a click would).
    void Executar(const QString& nome);
    // A screen opened as a tab: one program-wide instance per command.
    void RegistrarComandoDeAba(const QString& nome, const QString& chave, TFabrica fabrica);
    // Items whose screen is not wired yet (disabled, "Disponível em breve").
    QStringList ItensEmBreve() const;
    TTDI* TDI() const { return m_tdi; }
    QString TextoDoStatus(const QString& id) const;

    // One immediate scan of the NFC-e queue (the NFC-e panel's force command).
    void ForcarVarreduraFila();
    // Internet state on the status bar (and in TDados.tem_internet).
    void MostrarInternet(bool temInternet);
    TTarefasPrincipal* Tarefas() const { return FTarefas; }
    // Home cards: the five counters then the visible month indicators (a list
    // that changes them calls it by name as it closes).
    Q_INVOKABLE void carrega_painel();
    void CarregarCards();
    // Every widget of the window built (they are built while the login waits).
    bool Montada() const;
    // Every statement of the opening after the login prepared (or none left to try).
    bool ComandosDaAberturaPreparados() const { return FProximoComando >= FComandosAPreparar.size(); }
    // True from the window's first show until the cards read beside it are on the screen.
    bool CardsEmLeitura() const { return FCardsEmLeitura; }
    // True from the window's first show until the notices read beside it reach the bell.
    bool AvisosEmLeitura() const { return FAvisosEmLeitura; }
    // Each card shown when its menu item is enabled; then the grid.
    void AplicarConfigCards();
    TOfertasCopia* Ofertas() const { return FOfertas.get(); }

    // Navigation: the side bar with its header strip, or the classic header
    // with the menu bar, by the company's side-menu setting.
    void MontarMenuLateral();
    TSidebar* Sidebar() const { return FSidebar; }
    QWidget* CabecalhoSidebar() const { return FCabecalhoSb; }
    QWidget* TrilhoSidebar() const { return FTrilhoSb; }
    QWidget* CabecalhoClassico() const { return Panel1; }
    // The menu item whose screen the active tab shows (none on the home tab).
    QAction* MenuDaAbaAtiva();
    // The account menu of the side bar and its items.
    void ContaClique();
    QMenu* MenuConta() const { return FMenuConta; }
    // Badges of the side bar from the notification centre.
    void AtualizarPastilhasSidebar();
    // The header strip's layout (also on resize).
    void ArrumarAtalhosCabecalho();
    QList<QToolButton*> AtalhosDoCabecalhoSb() const { return FAtalhosCab; }
    QRect RetanguloInicio() const;
    void AlvoInicioClick();

    // Seam: the exit guarantee.
    std::function<void()> GarantirSaida;
    // The login step; by default the login window.
    std::function<bool(TfrmPrincipal&)> FazerLoginPasso;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's widgets, built in steps while the login waits.
    static const std::vector<void (TfrmPrincipal::*)()>& EtapasDaMontagem();
    void MontarEtapa();
    void MontarJanela();
    void MontarAosPoucos();
    size_t FEtapaMontagem = 0;
    // The statements the opening runs after the login, prepared one at a
    // time on the window's connection while the login waits for the user.
    bool PrepararProximoComando();
    bool PrepararUmComando();
    bool RestaComandoAPreparar() const;
    void PrepararDuranteAConferencia();
    int PausaAntesDoPasso() const;
    QStringList FComandosAPreparar;
    qsizetype FProximoComando = 0;
    const IJanelaLogin* FLoginEsperando = nullptr;  // while the login is up
    void MontarAreas();
    void MontarPadraoVisual();
    void MontarMenu();
    void MontarBarraStatus();
    void DefinirStatus(const QString& id, const QString& texto, const QString& dica = {});
    void ComandosDestaVersao();
    bool ConferirEmpresa();
    bool FazerLogin();   // true when the first user was just created
    bool LoginPelaJanela();
    void AplicarTituloEEmpresa();
    void AplicarDireitos();
    // The NF-e and NFC-e cards' certificate line, shown only with a date.
    void MostrarValidadeDoCertificado();
    // The company's NOTIFICA_PRINCIPAL: the notices are evaluated as the window opens.
    bool NotificaNaAbertura();
    // What is new for this user since the last version he saw.
    void MostrarNovidades();
    void AplicaModoLocalNoMenu();
    void AplicarEmBreve();
    void CriarItemAbrirPeloServidor();
    void AvancarEtapaCarregamento(int n);
    void DetalharCarregamento(const QString& texto);
    void EncerrarCarregamentoDoLogin();
    void AbrirEmAba(const QString& nome);
    void MnTrocaClick();
    void MnAjustaMenuClick();
    void AbrirModal(const QString& item);

    TDados& m_dados;
    const TRegistroShell& m_registro;
    QWidget* pnl_formularios = nullptr;
    QWidget* PanelFilho = nullptr;
    TTDI* m_tdi = nullptr;
    std::unique_ptr<IJanelaLogin> FLoginCarregando;
    QString FTituloDeFabrica;
    bool FTemTituloDeFabrica = false;
    QHash<QString, QAction*> m_itens;
    QHash<QString, std::function<void()>> m_comandos;
    struct TAba {
        QString chave;
        TFabrica fabrica;
        QPointer<QWidget> instancia;
    };
    QHash<QString, TAba> m_abas;
    TBarraStatus* FStatus = nullptr;
    void MontarTarefas();
    void CriarJanelaNativa();
    void MontarCartoes();
    void MontarCabecalhoClassico();
    void AtualizarAtalhos();
    QWidget* Panel1 = nullptr;
    void DefinirCard(const QString& card, const QString& rotulo, const QString& texto, const QString& dica = {});
    bool CardVisivel(const QString& card) const;
    // A pending or contingency count: red from 1 on, with its hint.
    void MostrarPendencia(const QString& card, const QString& rotulo, int quantos, const QString& dica);
    QWidget* FAreaCards = nullptr;
    QList<class TCardInicio*> FCards;
    // The visible cards that read figures, in the registry's order.
    QList<TCardRegistrado> CardsACarregar() const;
    void MostrarValoresDosCards(const QList<TValorCard>& valores);
    // The first show's reading, on the side readings' thread and attachment.
    void CarregarCardsAoLado();
    // The cards' and the notices' readings apart from the window: one thread,
    // one attachment for both.
    std::unique_ptr<TLeituraAoLado> FLeituraAoLado;
    int FGeracaoCards = 0;   // a reading that finishes after a later one shows nothing
    bool FCardsEmLeitura = false;
    // The company's notices, read beside the first show.
    void VerificarSistemaAoLado();
    bool FAvisosEmLeitura = false;
    QString SegmentoDaEmpresa();
    TTarefasPrincipal* FTarefas = nullptr;
    std::unique_ptr<TOfertasCopia> FOfertas;
    std::unique_ptr<TIndicadorServidor> FIndicador;

    void CriarCabecalhoSidebar();
    void MontarAtalhosCabecalho();
    void AtalhoCabecalhoClick(int linha);
    void ContaItemClique(const QString& texto, const QString& item);
    void FavoritoMudou(QAction* menu, bool ligar);
    void SidebarRecolheu();
    void AbaAtivaMudou();
    void PosicionarSidebarNoTrilho();
    void MnConfigVisualClick();
    QWidget* FAreaSidebar = nullptr;    // the column beside the side bar: header strip, tabs, status bar
    QWidget* FCabecalhoSb = nullptr;
    class QLabel* FAlvoInicio = nullptr;
    bool FInicioQuente = false;
    TSidebar* FSidebar = nullptr;
    QWidget* FTrilhoSb = nullptr;
    QList<QToolButton*> FAtalhosCab;
    bool FAtalhosCabLigados = true;
    bool FPastilhasSbLigadas = true;
    QMenu* FMenuConta = nullptr;
    QList<QPair<QPointer<QWidget>, QString>> FAbasMenu;
    QPointer<QAction> FMenuAcionado;
    QString FItemEmExecucao;
};
