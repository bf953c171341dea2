#pragma once
// The self-updater's links with the installation: the update address
// (CONFIG.FTP_SERVIDOR) and the record of each computer's running version in
// VENDAS_TERMINAIS, written on the server even from a permanent local copy.
#include <QString>
#include <QStringList>
#include <functional>

class TConexao;
struct TConfigConexao;

// Installs the updater's address provider and version recorder (program
// start) and clears them (program end).
void InstalarAtualizadorConfig();
void RemoverAtualizadorConfig();

// The configured update address read on a second connection of its own;
// empty without a connected data module or on failure (logged).
QString LerUrlAtualizacao();
// Records the version on the main connection, or from a permanent local copy
// on the server through GravarVersaoNoServidor.
void GravarVersao(const QString& texto);
// Starts the recording from the local copy on a pool task; returns at once.
void GravarVersaoNoServidor(const QString& texto);

// The one UPDATE of the terminal's row (the name compared without case), in a
// transaction of its own that it commits.
void GravarVersaoNaConexao(TConexao& conexao, const QString& texto, const QString& computador);

// Recording from the local copy: waits for the server every 2 seconds for up
// to 2 minutes, then writes on a connection of its own.
class TGravacaoVersaoServidor {
public:
    TGravacaoVersaoServidor();
    // Runs the loop on the calling thread.
    void Executar(const QString& texto, const QString& computador);

    static constexpr int IntervaloMs = 2'000;
    static constexpr int LimiteMs = 120'000;

    std::function<bool()> ServidorResponde;          // the server watch says connected or slow
    std::function<bool(TConfigConexao&)> Configuracao;  // the connection configuration in force
    std::function<void(int ms)> Esperar;
    std::function<bool()> Encerrando;
};
