#pragma once
// The configuration centre's own copies of the six settings rows: the company,
// its sales parameters, the installation, the technical responsible, one
// computer and the company's fiscal-file settings. The pages edit these
// queries; Gravar writes every change in one transaction and logs it with the
// old and new value (credentials masked, and stored in their protected form).
#include "core/data/ConsultaCompartilhada.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDados;
class TConexao;
class TTransacao;

// One changed column of one settings row.
struct TAlteracaoConfig {
    QString tabela;
    QString campo;
    QVariant de;
    QVariant para;
    // The label the user knows the column by (the column's name when empty).
    QString rotulo = {};
    TConsultaCompartilhada* consulta = nullptr;
};

// Work done inside the save's transaction, after the rows were posted.
using TPassoNaGravacao = std::function<void(TConexao&, TTransacao&)>;

class TDmConfiguracoes {
public:
    explicit TDmConfiguracoes(TDados& dados);
    ~TDmConfiguracoes();
    TDmConfiguracoes(const TDmConfiguracoes&) = delete;
    TDmConfiguracoes& operator=(const TDmConfiguracoes&) = delete;

    // Sets the company, makes sure its rows exist and opens everything.
    void Abrir(int aEmpresa);
    void Reabrir();
    void AbrirTerminal(const QString& aNome);
    // Moves the six queries to another connection (called before Abrir).
    void UsarConexao(TConexao& aConexao);
    QStringList NomesDosTerminais();
    // The active service-order types, by description: code and description.
    QList<QPair<QString, QString>> TiposDeOSAtivos();
    // The official tax classifications: code, its CST and name, by code.
    struct TClassTrib {
        QString codigo, cst, nome;
    };
    QList<TClassTrib> ClassificacoesTributarias();
    // Characters a text column of one of the settings tables holds (0: not a
    // text column, or unknown).
    int TamanhoDoTexto(const QString& aTabela, const QString& aCampo);
    void ExcluirTerminal(const QString& aNome);

    // The six queries in their fixed order.
    std::vector<TConsultaCompartilhada*> Consultas();
    // The query of a data-source name (dsEmpresa, dsParametros, dsConfig,
    // dsRespTecnico, dsTerminal, dsSped; case ignored), or nullptr.
    TConsultaCompartilhada* ConsultaDoFonte(const QString& aNomeFonte);
    // The update table of one of the six queries; empty for anything else.
    QString TabelaDe(const TConsultaCompartilhada* aConsulta) const;

    // Every changed column of the queries being edited, in the fixed order.
    QList<TAlteracaoConfig> Alteracoes();
    // Writes all changes in one transaction and logs each; the number of changes
    // (0: nothing written, nothing logged). On failure the edits are put back
    // and the error passes on.
    int Gravar();
    // The same for a list of changes made elsewhere (the settings controller's):
    // a row with an entry is posted, any other row being edited is cancelled;
    // `passo` runs inside the transaction before the commit. Refuses when the
    // connection already holds a transaction.
    int Gravar(const QList<TAlteracaoConfig>& alteracoes, const TPassoNaGravacao& passo);
    // Whether the module's connection is inside a transaction.
    bool EmTransacao() const { return DestaConexaoEmTransacao(); }
    // The module's own transaction, for the reads of the checks.
    TTransacao* TransacaoPropria() const { return m_transacao.get(); }

    int FIdEmpresa = 0;
    QString FNomeTerminal;
    TConexao* FConexao;

    TConsultaCompartilhada FEmpresa;
    TConsultaCompartilhada FParametros;
    TConsultaCompartilhada FConfig;
    TConsultaCompartilhada FRespTecnico;
    TConsultaCompartilhada FTerminal;
    TConsultaCompartilhada FSped;

private:
    void GarantirLinha(const QString& contagem, const QString& nomeDaConsulta, const QString& chave,
                       const QVariant& valor, const QString& evento, const QString& texto);
    void NovoResponsavel(TConsultaCompartilhada& q);
    void Restaurar(const QList<TAlteracaoConfig>& alteracoes);
    void AtualizarConsultasDoSistema(const QList<TAlteracaoConfig>& alteracoes);
    bool DestaConexaoEmTransacao() const;

    TDados& m_dados;
    std::unique_ptr<TTransacao> m_transacao;
    QHash<QString, QHash<QString, int>> m_tamanhos;
};
