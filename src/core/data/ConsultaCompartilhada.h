#pragma once
// A query that screens keep open, walk and write through: it holds its rows in
// memory (read through TConsulta) and adds the edit state the Firebird layer
// does not have — insert, edit, post, cancel and delete — with the events the
// data module hangs its rules on. Writes go to one update table, find the row by
// its key and carry only the columns that changed.
#include "platform/db/Consulta.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class TConexao;
class TTransacao;

enum class TEstadoConsulta { Fechada, Navegando, Editando, Inserindo };

// Which transaction reads the rows: the default one, or the read-only one
// (writes then still go through the default transaction).
enum class TLeituraConsulta { Padrao, SoLeitura };

struct TDefinicaoConsulta {
    QString nome;
    QString sql;
    TLeituraConsulta leitura = TLeituraConsulta::Padrao;
    // Update table and its key; empty table: the query is not written through.
    QString tabela;
    QStringList chave;
    // Column that takes the next code of the table when a row is posted in insert state.
    QString codigoNaInsercao;
    bool commitAposPostar = false;
    bool commitAposExcluir = false;
    bool commitAntesDeExcluir = false;
};

class TConsultaCompartilhada {
public:
    using Evento = std::function<void(TConsultaCompartilhada&)>;
    // Next code of a column of a table (identifiers come from code only).
    using TNumerador = std::function<qint64(const QString& tabela, const QString& campo)>;

    TConsultaCompartilhada(TConexao& conexao, TTransacao& escrita, TTransacao* leitura, TDefinicaoConsulta def);
    TConsultaCompartilhada(const TConsultaCompartilhada&) = delete;
    TConsultaCompartilhada& operator=(const TConsultaCompartilhada&) = delete;

    const QString& Nome() const { return m_def.nome; }
    const TDefinicaoConsulta& Definicao() const { return m_def; }
    const QString& Tabela() const { return m_def.tabela; }

    // Work queries: a new statement (the parameters and placeholder texts are reset).
    void DefinirSQL(const QString& sql);
    // The statement as it will run (placeholders replaced).
    QString SQL() const;
    // Replaces a placeholder comment ("/*where*/", "/*ordem*/") with a fragment of
    // statement written by code; outside values go in as parameters.
    void TrocarMarcador(const QString& marcador, const QString& trecho);
    TParametro& Param(const QString& nome);
    bool TemParam(const QString& nome) const;

    void Abrir();
    void Fechar();
    // Runs the statement on the write transaction (updates, deletes, inserts).
    void Executar();
    int RegistrosAfetados() const { return m_afetados; }
    // Reads the rows again and stays on the row with the same key when it is still there.
    void Reabrir();
    // Moves the query to another connection and transactions (closes it).
    void UsarConexao(TConexao& conexao, TTransacao& escrita, TTransacao* leitura);
    TConexao& Conexao() const { return *m_conexao; }
    TTransacao& TransacaoEscrita() const { return *m_escrita; }

    bool Ativa() const { return m_estado != TEstadoConsulta::Fechada; }
    TEstadoConsulta Estado() const { return m_estado; }
    bool EmEdicao() const { return m_estado == TEstadoConsulta::Editando || m_estado == TEstadoConsulta::Inserindo; }
    bool Vazia() const { return m_linhas.empty(); }
    bool Eof() const { return m_linha >= static_cast<int>(m_linhas.size()); }
    int Linhas() const { return static_cast<int>(m_linhas.size()); }
    int LinhaAtual() const { return m_linha; }
    void Primeiro() { m_linha = 0; }
    void Proximo() { if (!Eof()) ++m_linha; }
    void IrPara(int linha) { m_linha = linha; }
    // Positions on the first row whose column equals the value; false (and no move) when none.
    bool Localizar(const QString& campo, const QVariant& valor);
    QStringList NomesDosCampos() const { return m_nomes; }
    bool TemCampo(const QString& nome) const { return Indice(nome) >= 0; }

    // The current value (the edit buffer while editing or inserting).
    TCampo Campo(const QString& nome) const;
    QVariant Valor(const QString& nome) const { return Campo(nome).Valor(); }
    // The value the row had when its edit began (null for an insert).
    QVariant ValorOriginal(const QString& nome) const;
    bool Alterado(const QString& nome) const;
    // Columns changed in the edit buffer, in the order of the statement.
    QStringList CamposAlterados() const;

    void Inserir();
    void Editar();
    void Definir(const QString& campo, const QVariant& valor);
    void Postar();
    void Cancelar();
    void Excluir();

    // A column computed from the others of its row, whenever a row is fetched or changed.
    using Calculo = std::function<QVariant(const std::function<QVariant(const QString&)>& valor)>;
    void AdicionarCalculado(const QString& nome, Calculo calculo);

    // Events.
    Evento AntesDeAbrir, DepoisDeAbrir;
    Evento AoNovo;              // a new row was created (defaults)
    Evento AntesDeEditar, DepoisDeEditar;
    // In insert state the key is numbered before AntesDePostar runs.
    Evento AntesDePostar, DepoisDePostar;
    Evento AntesDeExcluir, DepoisDeExcluir;
    std::function<void(TConsultaCompartilhada&, const QString& campo)> AoMudarCampo;
    TNumerador Numerador;

    // Next code by the plain rule: the largest in the column plus one.
    static qint64 ProximoPeloMaior(TConexao& conexao, TTransacao& transacao, const QString& tabela,
                                   const QString& campo);

private:
    int Indice(const QString& nome) const;
    int IndiceOuErro(const QString& nome) const;
    void Rodar(bool abrir);
    void ExigirEdicao(const char* operacao) const;
    void ExigirTabela() const;
    const QStringList& ColunasDaTabela();
    void GravarInsercao();
    void GravarAlteracao();
    void CommitSeAtiva();
    QVariantList ChaveDaLinha(const QVariantList& linha) const;
    void Calcular(QVariantList& linha) const;

    TConexao* m_conexao;
    TTransacao* m_escrita;
    TTransacao* m_leitura;
    TDefinicaoConsulta m_def;
    QString m_sqlBase;
    QMap<QString, QString> m_trechos;
    QList<TParametro> m_params;
    QStringList m_nomes;
    std::vector<QVariantList> m_linhas;
    QVariantList m_buffer;
    QVariantList m_original;
    QStringList m_colunasTabela;
    QList<QPair<QString, Calculo>> m_calculados;
    int m_linha = 0;
    int m_afetados = 0;
    TEstadoConsulta m_estado = TEstadoConsulta::Fechada;
};

// Whether two column values are the same (decimals by value, null only equals null).
bool MesmoValor(const QVariant& a, const QVariant& b);
