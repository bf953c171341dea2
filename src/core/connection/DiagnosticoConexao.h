#pragma once
// Explaining in the user's words why a connection to the database failed,
// and the small network checks behind the explanation.
#include "core/connection/ConfigConexao.h"

#include <QString>
#include <exception>

// Result of knocking on the server's port.
enum TResultadoPorta : int {
    rpAtendeu = 0,       // the port accepted a connection
    rpRecusou = 1,       // the computer refused the port
    rpSemResposta = 2,   // no answer in time
    rpNaoEncontrado = 3, // the host name could not be resolved
};

// Knocks on host:port with a 2.5-second limit; never raises.
int TestarPortaFirebird(const QString& host, int porta);
// Empty, "localhost", "127.*", "::1", "." or this computer's own name.
bool EhEsteComputador(const QString& host);

// A database-engine error whose code is 335544472 (login refused).
bool EhSenhaRecusada(const std::exception& e);
// The user text for a failed connection; empty when nothing specific can be said.
QString DiagnosticoFalhaConexao(const std::exception& e, const TConfigConexao& config);
// Why the server could not be reached: tests the port and explains the result.
QString DiagnosticoDeRede(const TConfigConexao& config);
// The explanation of one port-test result (what DiagnosticoDeRede says for it).
QString TextoDeRede(const TConfigConexao& config, int resultadoPorta);
