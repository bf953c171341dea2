#pragma once
// The one place where settings are compared, checked and saved. The
// configuration centre creates it over its data module and hands it to every
// page: it keeps a snapshot of the six settings rows as they were read, lists
// every registered column whose text differs from it, checks the pending
// changes together (asking the user where a rule only warns) and writes them
// in one transaction with a masked log line per change.
#include "access/config/DmConfiguracoes.h"

#include <QHash>
#include <QPair>
#include <optional>
#include <utility>
#include <QString>
#include <functional>

class TDados;

// Asks a yes/no question; true ("Sim") means save anyway.
using TPerguntaConfig = std::function<bool(const QString& titulo, const QString& texto)>;

class TConfiguracoesController {
public:
    TConfiguracoesController(TDmConfiguracoes& aDados, TDados& dados);

    TDmConfiguracoes& DadosCentral() const { return FDados; }

    void RegistrarRotulo(const QString& aTabela, const QString& aCampo, const QString& aRotulo);
    QString Rotulo(const QString& aTabela, const QString& aCampo) const;
    bool Registrada(const QString& aTabela, const QString& aCampo) const;

    void TirarRetrato();
    // Makes the queries take what is still pending in the screen's controls.
    void ConsolidarEdicao();
    // Set by the screen that holds the controls.
    std::function<void()> AoConsolidar;

    // A column the logged user may not change here (a page shown read-only
    // for want of a right): a change to it is refused by Conferir and Gravar,
    // whatever the window let through.
    void Proteger(const TConsultaCompartilhada* aConsulta, const QString& aCampo, const QString& aMotivo);

    QList<TAlteracaoConfig> Alteracoes();
    bool TemAlteracao() { return !Alteracoes().isEmpty(); }

    // True when the pending changes may be saved; otherwise aProblema holds
    // the message (empty when the user declined a question) and FocoProblema
    // the column (<TABELA>.<CAMPO>) to put the cursor on.
    bool Conferir(const TPerguntaConfig& aPerguntar, QString& aProblema);
    QString FocoProblema() const { return FFocoProblema; }

    // Writes every change in one transaction; the number written. Raises on
    // failure after putting the user's edits back. Does not check: call
    // Conferir first.
    int Gravar();
    void Descartar();

    // Computers that use an NFC-e series, and the computer that uses a series
    // of NF-e without the server (other than `aNome`).
    QString ComputadoresComSerie(const QString& aNome, const QString& aSerie);
    QString ComputadorComSerieSemServidor(const QString& aNome, int aNumero);

private:
    // The first pending change to a protected column, with its refusal.
    std::optional<std::pair<TAlteracaoConfig, QString>> AlteracaoProtegida();
    struct TFalha {
        QString mensagem;
        QString foco;
    };
    class TRegras;
    void AjustarAntesDeGravar(const QList<TAlteracaoConfig>& alteracoes);
    void EspalharEtiquetaDaBalanca(TConexao& conexao, TTransacao& transacao);
    void CopiarParaACopiaLocal(const QList<TAlteracaoConfig>& alteracoes);

    TDmConfiguracoes& FDados;
    TDados& m_dados;
    QHash<QString, QString> FRotulos;
    QHash<QString, QString> FRetrato;
    QHash<QPair<const TConsultaCompartilhada*, QString>, QString> FProtegidas;
    QString FFocoProblema;
};

// Key <TABELA>.<CAMPO> of a column, both parts upper-cased.
QString ChaveDaColuna(const QString& aTabela, const QString& aCampo);
