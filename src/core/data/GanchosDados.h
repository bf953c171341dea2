#pragma once
// Where later features plug into the data module's start-up. Every hook has a
// default that is the plain behaviour without the feature: no local copy, no
// server watch, no recovery handlers, no shared queries to open.
#include "core/data/Rede.h"

#include <QString>
#include <cstdlib>
#include <functional>

class TDados;
class TConexao;

// Result of knocking on the server's port.
enum class TResultadoBatida { Respondeu, SemResposta, Recusou };

struct TGanchosDados {
    // Recovery objects around the connection (lost-connection handler and the
    // like), created once at the start of the sequence.
    std::function<void(TDados&)> CriarRecuperacao = [](TDados&) {};

    // Local copy: whether this run works on the copy, and its parts.
    std::function<bool()> DecidirModoLocal = [] { return false; };
    std::function<bool(TDados&, const QString& parametrosServidor)> VoltarNaAbertura =
        [](TDados&, const QString&) { return false; };
    std::function<bool()> SempreNaCopia = [] { return false; };
    std::function<QString()> PapelDaCopia = [] { return QString(); };
    std::function<QString()> ParametrosDaCopia = [] { return QString(); };
    std::function<void(TDados&)> GarantirMotorDaCopia = [](TDados&) {};
    std::function<QString()> SenhaDoMotorDaCopia = [] { return QString(); };
    std::function<void(TDados&)> ArmarCopia = [](TDados&) {};
    // Ends the process at once (the copy did not open).
    std::function<void()> EncerrarJa = [] { std::_Exit(0); };
    // Offers to continue on the copy after the server failed (may restart the program).
    std::function<void(TDados&)> OferecerCopia = [](TDados&) {};
    // Whether the session of this run is only for consulting ("Q" role without the server).
    std::function<bool()> SessaoSoConsulta = [] { return false; };

    // Server watch: knock on a port with a limit; start the watch.
    std::function<TResultadoBatida(const QString& host, int porta, int limiteMs)> BaterNaPorta;
    std::function<void(TDados&)> DefinirSoltarConexao = [](TDados&) {};
    std::function<void(TDados&, const QString& parametros, const QString& terminal, const QString& exe,
                       const QString& versao, const QString& ip)>
        IniciarSentinela = [](TDados&, const QString&, const QString&, const QString&, const QString&,
                              const QString&) {};

    // Computer identity.
    std::function<void()> CarregarIdentidadeComputador = [] {};
    std::function<QString()> IdDoNoDesteComputador = [] { return QString(); };

    // After every connection: the users' passwords still in an older form get
    // the current one (the access subsystem installs it).
    std::function<void(TConexao&)> ConverterSenhasDosUsuarios;

    // Internet check shown at start-up (a warning only): the system's own answer.
    std::function<bool()> ConectadoNaInternet = [] { return IsConnectedToInternet(); };

    // End of the sequence: shared queries, system name and mail settings.
    std::function<void(TDados&)> AbrirConsultasIniciais = [](TDados&) {};
    std::function<void(TDados&)> AplicaNomeDoSistema = [](TDados&) {};
    std::function<void(TDados&)> CarregarEmailDoSistema = [](TDados&) {};
    std::function<QString()> VersaoDoPrograma = [] { return QString(); };
    std::function<QString()> IpLocal = [] { return QString(); };
    std::function<QString()> EnderecoMac = [] { return QString(); };
};
