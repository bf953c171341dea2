#pragma once
// The back office's main window: creation, the first show (company and user
// made sure of, login, loading, home tab), the menu with the rights of the
// logged user, the tabbed host and the close in order.
#include "ui/mainwindow/ArvoreMenu.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
class QMenu;
class TDados;
class TBarraStatus;
class TTDI;
class TfrmAcesso;

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    using TFabrica = std::function<QWidget*()>;
    explicit TfrmPrincipal(TDados& dados, QWidget* pai = nullptr);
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

    // Seams: the company register (until its own screen exists) and the exit guarantee.
    std::function<void(TfrmPrincipal&)> AbrirCadastroEmpresa;
    std::function<void()> GarantirSaida;
    // The login step; by default the login window.
    std::function<bool(TfrmPrincipal&)> FazerLoginPasso;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void MontarMenu();
    void MontarBarraStatus();
    void DefinirStatus(const QString& id, const QString& texto, const QString& dica = {});
    void ComandosDestaVersao();
    bool ConferirEmpresa();
    bool FazerLogin();   // true when the first user was just created
    bool LoginPelaJanela();
    void AplicarTituloEEmpresa();
    void AplicarDireitos();
    void AplicaModoLocalNoMenu();
    void AplicarEmBreve();
    void AvancarEtapaCarregamento(int n);
    void DetalharCarregamento(const QString& texto);
    void EncerrarCarregamentoDoLogin();
    void AbrirEmAba(const QString& nome);
    void MnTrocaClick();
    void MnAjustaMenuClick();
    void MnTabelasCamposClick();
    template <class T>
    void Modal(const QString& chave, const std::function<void(T&)>& antes = {});

    TDados& m_dados;
    QWidget* pnl_formularios = nullptr;
    QWidget* PanelFilho = nullptr;
    TTDI* m_tdi = nullptr;
    QPointer<TfrmAcesso> FLoginCarregando;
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
};

// Start-up after the data module: database update on the server with the
// login window showing it, then the main window. The exit code of the run.
int AbrirSistema(TDados& dados);
