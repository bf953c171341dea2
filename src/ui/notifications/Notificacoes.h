#pragma once
// The notification centre: a fixed catalogue of conditions evaluated against
// the database for the current company, the resulting list, the per-company
// switches and silences (table NOTIFICACAO_CONFIG, a row only for what departs
// from the default) and an announcement after every change of the list.
// One centre per process; everything runs on the user-interface thread.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TConexao;

enum class TNivelNotificacao { nvSucesso, nvInfo, nvAviso, nvCritico };

class TNotificacao {
public:
    TNotificacao(const QString& aId, TNivelNotificacao aNivel, const QString& aTitulo, const QString& aDetalhe,
                 const QString& aTextoAcao, const QString& aAcaoMenu, bool aFixa);
    QString Id;
    TNivelNotificacao Nivel;
    QString Titulo;
    QString Detalhe;
    QString TextoAcao;
    QString AcaoMenu;
    QDateTime Quando;
    bool Fixa;
    bool Lida = false;
    bool TemAcao() const { return !TextoAcao.isEmpty() && !AcaoMenu.isEmpty(); }
};

struct TItemCatalogo {
    QString Id;
    QString Descricao;
};

// Outcome of generating the recurring service orders that fell due.
struct TResultadoRecorrencia {
    bool ok = true;
    int geradas = 0;
    QString mensagem;
};

// What the evaluation reads beyond the database (BancoPreferencias.h). Unset
// members fall back to: no certificate date, no ready update, the program folder, working on the server, no
// recurrence generator, the running program's version.
struct TFontesNotificacoes {
    std::function<QString()> validadeCertificado;   // date text held by the data module
    std::function<QString()> versaoPronta;          // version of a verified package, empty when none
    std::function<QString()> pastaDoPrograma;
    std::function<bool()> naCopiaLocal;
    std::function<TResultadoRecorrencia()> gerarOSRecorrentes;
    std::function<QString()> versaoInstalada;
};

// The database reads of one evaluation, made beforehand on a connection of
// their own (each by its statement); an evaluation given them reads on the
// centre's connection only what they lack.
struct TLeiturasNotificacoes {
    struct TContagem {
        int n = -1;  // -1: no row
        Decimal valor;
    };
    QHash<QString, TContagem> contagens;
    QHash<QString, std::optional<QString>> textos;  // first column of the first row; none without a row
};

class TCentralNotificacoes {
public:
    // The process's centre (created on first use).
    static TCentralNotificacoes& Instancia();
    // Frees the centre (program end, tests).
    static void Liberar();
    static void DefinirFontes(TFontesNotificacoes fontes);
    static const TFontesNotificacoes& Fontes();

    static QList<TItemCatalogo> Catalogo();
    // A notification a subsystem evaluates itself (registered through the
    // shell): listed in the catalogue, run after the centre's own at each
    // evaluation; it publishes with this id. The same id replaces the source.
    using TAvaliarFonte = std::function<void(TCentralNotificacoes&)>;
    static void RegistrarFonte(const QString& aId, const QString& aDescricao, TAvaliarFonte aAvaliar);
    static void RemoverFonte(const QString& aId);
    // The notifications the centre evaluates itself.
    static QList<TItemCatalogo> CatalogoProprio();

    // The database reads an evaluation makes, on `conexao` for `empresa`; a
    // read that fails is left out (the evaluation then makes it, and logs it).
    static TLeiturasNotificacoes LerAntes(TConexao& conexao, int empresa);
    void Avaliar(const TLeiturasNotificacoes* lidas = nullptr);
    // How many evaluations ran: reads made before the last one are out of date.
    int Avaliacoes() const { return FAvaliacoes; }
    const std::vector<std::unique_ptr<TNotificacao>>& Lista() const { return FLista; }
    int Total() const { return static_cast<int>(FLista.size()); }
    int TotalNaoLidas() const;
    TNivelNotificacao NivelMaximo() const;
    bool TemCritico() const { return NivelMaximo() == TNivelNotificacao::nvCritico; }
    void MarcarTodasLidas();
    void Remover(const QString& aId);
    bool Publicar(const QString& aId, TNivelNotificacao aNivel, const QString& aTitulo, const QString& aDetalhe,
                  const QString& aTextoAcao, const QString& aAcaoMenu, bool aFixa);

    bool LigadaNaEmpresa(const QString& aId);
    bool SilenciadaAte(const QString& aId, QDate& oAte);
    bool Habilitada(const QString& aId);
    void DefinirHabilitada(const QString& aId, bool aValor);
    void SilenciarAte(const QString& aId, int aDias);
    void ReativarAgora(const QString& aId);

    std::function<void(TCentralNotificacoes&)> AoMudar;

    // The number the bell and the side menu show: the count, "99+" from 100 up.
    static QString TextoDoContador(int naoLidas);
    // The drop-down's summary line.
    QString Resumo() const;

private:
    friend class TAvaliacao;
    void CarregarConfig();
    void Anunciar();
    void Acrescentar(const QString& aId, TNivelNotificacao aNivel, const QString& aTitulo, const QString& aDetalhe,
                     const QString& aTextoAcao, const QString& aAcaoMenu, bool aFixa);

    std::vector<std::unique_ptr<TNotificacao>> FLista;
    QSet<QString> FDesligadas;
    QHash<QString, QDate> FSilencio;
    bool FConfigCarregada = false;
    bool FAvaliando = false;
    int FAvaliacoes = 0;
};
