#pragma once
// The shared queries of the data module and the run-wide state that goes with
// them. Every query is one row of a fixed table (name, statement, reading
// transaction, update table and key, numbering and commit conventions); the
// rules of particular rows hang on their events (RegrasRegistros.cpp).
#include "core/data/ConsultaCompartilhada.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TDados;

// The program-wide mail account, filled at start-up from the company's SMTP settings.
struct TEmail {
    QString usuario;
    QString Senha;
    QString servidor;
    int porta = 0;
    bool SSL = false;
    bool TLS = false;
    void Limpar() { *this = TEmail(); }
};

// Stored secrets: the stored form of a secret and the clear text of a stored
// value of a column (ProtegerSegredo and LerSegredo by default).
struct TSegredos {
    std::function<QString(const QString& texto)> Proteger;
    std::function<QString(const QString& valor, const QString& campo)> Ler;
};

// The definitions of every shared query, in a fixed order.
const std::vector<TDefinicaoConsulta>& DefinicoesDasConsultas();

class TConsultasDados {
    // Declared first: the query references below are bound from them.
    TDados& m_dados;
    std::map<QString, std::unique_ptr<TConsultaCompartilhada>> m_consultas;  // by upper-case name

public:
    explicit TConsultasDados(TDados& dados);
    TConsultasDados(const TConsultasDados&) = delete;
    TConsultasDados& operator=(const TConsultasDados&) = delete;

    // A shared query by name (case-insensitive); raises when there is none.
    TConsultaCompartilhada& Q(const QString& nome);
    bool Existe(const QString& nome) const;
    QStringList Nomes() const;

    TDados& Dados() const { return m_dados; }

    // Next code of a table's column: the data module's record numbering
    // (TDados::Numerador, unfiltered) unless replaced.
    std::function<qint64(const QString& tabela, const QString& campo)> Numerador;
    // Key of a new NFC-e row ("NFCE_MASTER" or "NFCE_DETALHE"): TDados::CodigoNFCe.
    std::function<qint64(const QString& tabela)> CodigoNFCe;

    TSegredos Segredos;

    // Run-wide state read and set by screens.
    QDateTime FDataSistema;
    int vCodGrupo = 0;
    QString ServidorAPP, UsuarioAPP, SenhaAPP, DatabaseAPP, SenhaLI, DatabasLI;
    TEmail Email;
    // Reads the company's SMTP settings (host, port, user, clear password, security
    // "SSL"/"TLS"/""); by default from the logged company's VENDAS_PARAMETROS.
    struct TConfigSMTP {
        QString host, usuario, senha, seguranca;
        int porta = 0;
    };
    std::function<TConfigSMTP(TDados&)> LerConfigSMTP;
    // Normalises a person's photo before the row is posted (NormalizarFoto by default).
    std::function<void(TConsultaCompartilhada&)> NormalizarFotoDaPessoa;

    // Frequently used queries.
    TConsultaCompartilhada& qryParametro;
    TConsultaCompartilhada& qryEmpresa;
    TConsultaCompartilhada& qryConfig;
    TConsultaCompartilhada& qryTerminal;
    TConsultaCompartilhada& qryVersao;
    TConsultaCompartilhada& qryTelas;
    TConsultaCompartilhada& qryPermissoes;
    TConsultaCompartilhada& qryPermissoesBotao;
    TConsultaCompartilhada& qryUsuarios;
    TConsultaCompartilhada& qrySped_Config;
    TConsultaCompartilhada& qryRespTecnico;
    TConsultaCompartilhada& qryConsulta;
    TConsultaCompartilhada& qryExecute;
    TConsultaCompartilhada& qryUpdate;

};

// Creates the shared queries of a data module (when missing) and returns them.
TConsultasDados& ConsultasDe(TDados& dados);

// Installs the shared queries and the start-up hooks they serve (first
// queries, system name, mail account, program version, IP and hardware address).
void InstalarConsultasCompartilhadas(TDados& dados);

// The program-wide mail account from the company's SMTP settings.
void CarregarEmailDoSistema(TDados& dados);
