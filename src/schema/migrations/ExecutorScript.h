#pragma once
// Rules of the script runner (the "Executar Script" window): runs an SQL
// script typed by a support person on the main connection. It runs only for a
// user the permission hook allows, and only after the backup step reports a
// backup made; closing the backup step without one cancels the script.
#include <QString>
#include <functional>

class TConexao;

class TExecutorScript {
public:
    explicit TExecutorScript(TConexao& conexao) : m_conexao(conexao) {}

    // Whether the user in session may run scripts (the screen's right).
    std::function<bool()> PodeExecutar;
    // Opens the backup window modally; true when a backup was made.
    std::function<bool()> FazerBackup;

    // "Executar SQL": true when the script ran to its end. The outcome is shown
    // through the dialog routines and left in Mensagem().
    bool Executar(const QString& script);
    const QString& Mensagem() const { return m_mensagem; }

private:
    TConexao& m_conexao;
    QString m_mensagem;
};
