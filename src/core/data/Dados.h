#pragma once
// TDados: the central data module. It owns the one database connection of the
// process (Conexao), its two transactions and the run-wide fields that screens
// read and set. Its creation runs the connection sequence (DataModuleCreate).
//
// Features that arrive with later parts of the program (the local copy, the
// server watch, recovery after a lost connection, the computer identity, the
// shared queries) plug in through TGanchosDados; each hook's default is the
// plain behaviour of a program without that feature.
#include "core/data/GanchosDados.h"
#include "platform/db/Conexao.h"
#include "platform/db/Transacao.h"

#include <memory>
#include <QString>

class TConsultasDados;
class TDados {
public:
    TDados();
    ~TDados();
    TDados(const TDados&) = delete;
    TDados& operator=(const TDados&) = delete;

    // The data module of this process (set while one exists).
    static TDados* Atual();

    // The connection sequence; failures never leave it as exceptions: they are
    // shown and turn into vFechaPrograma.
    void DataModuleCreate();
    // Runs after every connection and reconnection ("conexao" / "reconexao").
    void PrepararSessao(const QString& motivo);

    TConexao Conexao;
    TTransacao& Transacao;
    TTransacao TransacaoLeitura;

    TGanchosDados Ganchos;

    int idEmpresa = 0;
    int idUsuario = 0;
    QString vUsuario;
    QString nometerminal;
    QString aMenu;
    // Kind of point-of-sale screen of this terminal: "PDV", "RESTAURANTE" or "DELIVERY".
    QString FTIpoPDV;
    bool vFechaPrograma = false;
    bool fIsDebug = false;
    bool IsGlobalOffline = false;
    QString VersaoClienteFB;
    QString VersaoServidorFB;
    QString MAC;
    // The server's connection parameters, kept for the server watch.
    QString ParametrosDoServidor;
    // The shared queries (ConsultasDados.h), created by InstalarConsultasCompartilhadas.
    std::shared_ptr<TConsultasDados> Consultas;

private:
    bool Conectar();
    void FalhaAoConectar(const std::exception& erro, const QString& textoCliente);
    void PassosFinais();
    bool NaCopia() const;
};

// Firebird session helpers (the server watch uses them on its own connection).
QString VersaoDoMotor(TConexao& conexao);
QString PrepararSessaoFirebird(TConexao& conexao);
void DefinirNoDaSessao(TConexao& conexao, const QString& idDoNo);
