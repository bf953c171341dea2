#pragma once
// The shell's registry: each subsystem adds, at start-up, the screens and
// commands it owns, each under the name of the menu item that opens it
// (ItensMenu.h). The main window knows commands by name only: it runs a
// row's factory with an explicit context and includes no subsystem's screen.
// A menu item with no row stays disabled as "Disponível em breve".
//
// One function per subsystem adds its rows (RegistrarTelasAcesso(registro),
// …) and the start-up calls each of them explicitly: static self-registering
// objects would be dropped by the linker with the screens they name.
#include "ui/reports/RelatorioFr3.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <cstdint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TDados;
class TConexao;
class TCentralNotificacoes;

// What a screen gets when the shell opens it: never fields of the data
// module set just before (aMenu, aUsuario).
struct TContextoTela {
    TDados& dados;
    QString chave;          // the permission key (TELAS.TELA) the screen checks its buttons against
    QWidget* dono = nullptr;
};

enum class TFormaTela {
    Aba,       // one program-wide tab per command
    Modal,     // a window over the main window until it closes
    Comando,   // an action with no screen of its own (it may ask through the dialog routines)
};

using TFabricaTela = std::function<QWidget*(const TContextoTela&)>;
using TExecutarComando = std::function<void(const TContextoTela&)>;

struct TTelaRegistrada {
    QString item;        // the menu item's name
    QString permissao;   // the permission key; the item's name when left empty
    TFormaTela forma = TFormaTela::Aba;
    TFabricaTela fabrica;       // Aba and Modal
    TExecutarComando executar;  // Comando
};

// What a home card's loader gets: the connection to read on (one of the
// cards' own when they are read beside the window's first paint, so a loader
// touches nothing of the data module), the company, today, and the card's
// value lines.
struct TContextoCard {
    TConexao& conexao;
    int empresa = 0;
    QDate hoje;
    // Sets a value line's text (and its hint when given).
    std::function<void(const QString& rotulo, const QString& texto, const QString& dica)> Definir;
    // A pending or contingency count: red from 1 on, with its hint.
    std::function<void(const QString& rotulo, int quantos, const QString& dica)> Pendencia;
};

// A card of the home tab that a subsystem owns: it shows when its menu item
// may be opened and the company has it switched on (by its panel's name).
struct TCardRegistrado {
    QString painel;      // the card's name ("pnl_os")
    QString titulo;
    QString item;        // the menu item a click opens
    QString glifo;
    uint32_t cor = 0x6C757D;
    QList<QPair<QString, QString>> valores;   // each value line's name and caption, in order
    QString nome;        // in the log lines ("card " + nome)
    std::function<void(const TContextoCard&)> carregar;   // none: the shell fills its lines
};

// The login window as the shell sees it; the access subsystem provides it.
class IJanelaLogin {
public:
    virtual ~IJanelaLogin() = default;
    // Shows the login until the user enters or gives up. True when the user
    // entered and the window stays up showing the loading steps.
    virtual bool Entrar() = 0;
    // Work queued on the user-interface thread once the login window has
    // painted, while it waits for the user; a window that never paints drops it.
    virtual void AposPrimeiroDesenho(std::function<void()> passo) { (void)passo; }
    // Work run on the user-interface thread while each attempt's password is
    // being checked; it must not depend on the password (nothing of the user
    // is shown or applied by it). A window without such a check drops it.
    virtual void DuranteAConferencia(std::function<void()> trabalho) { (void)trabalho; }
    // Whether the window is up waiting for the user (not yet entering).
    virtual bool EsperandoUsuario() const { return false; }
    virtual void Etapa(int n) = 0;
    virtual void Detalhe(const QString& texto) = 0;
    // Closes the loading display (the window goes away).
    virtual void Encerrar() = 0;
};
using TFabricaLogin = std::function<std::unique_ptr<IJanelaLogin>()>;

class TRegistroShell {
public:
    // Adds a row. A second row for the same item is a programming error: it throws.
    void Adicionar(TTelaRegistrada tela);
    void Aba(const QString& item, const QString& permissao, TFabricaTela fabrica);
    void Modal(const QString& item, const QString& permissao, TFabricaTela fabrica);
    void Comando(const QString& item, TExecutarComando executar);

    const TTelaRegistrada* Achar(const QString& item) const;
    bool Tem(const QString& item) const { return Achar(item) != nullptr; }
    QStringList Itens() const;

    // A report layout the subsystem owns, under its template name
    // ("RelMarca.fr3", without regard to case). A second layout for the same
    // name is a programming error: it throws.
    void Layout(const QString& modelo, TFabricaLayout fabrica);
    QStringList Layouts() const;
    // Hands every layout to the template loader, the one place a template
    // name is resolved (the main window does it as it is created).
    void InstalarLayouts() const;

    // A home card. The cards show in the home's fixed order whichever
    // subsystem adds them first (TConfigCards::Catalogo), a card outside that
    // catalogue after them in the order added. A second card with the same
    // panel is a programming error: it throws.
    void Card(TCardRegistrado card);
    const QList<TCardRegistrado>& Cards() const { return m_cards; }

    // A notification the subsystem evaluates itself: its id (the company's
    // switch), its description in the centre's settings and what publishes it.
    // A second source with the same id is a programming error: it throws.
    void Notificacao(const QString& id, const QString& descricao, std::function<void(TCentralNotificacoes&)> avaliar);
    QStringList Notificacoes() const;
    // Hands every source to the notification centre (the main window does it as it is created).
    void InstalarNotificacoes() const;

    // The login window (one subsystem provides it); none: no login can be shown.
    void DefinirLogin(TFabricaLogin fabrica) { m_login = std::move(fabrica); }
    const TFabricaLogin& Login() const { return m_login; }

private:
    QList<TTelaRegistrada> m_telas;
    QHash<QString, int> m_indice;
    TFabricaLogin m_login;
    QMap<QString, QPair<QString, TFabricaLayout>> m_layouts;   // by lower-case name
    QList<TCardRegistrado> m_cards;
    struct TFonte {
        QString id, descricao;
        std::function<void(TCentralNotificacoes&)> avaliar;
    };
    QList<TFonte> m_fontes;
};
