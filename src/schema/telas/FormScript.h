#pragma once
// "Executar Script": a support person types an SQL script and runs it on the
// database after the backup step; the rules are TExecutorScript's.
#include "schema/migrations/ExecutorScript.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class TBotaoBS;

class TfrmScript : public QDialog {
    Q_OBJECT
public:
    TfrmScript(TConexao& conexao, std::function<bool()> podeExecutar, std::function<bool()> fazerBackup,
               QWidget* dono = nullptr);
    // "Executar SQL": true when the script ran to its end.
    bool ExecutarSql();

    QPlainTextEdit* memScript = nullptr;
    QLabel* lblMensagem = nullptr;
    TBotaoBS *btnExecutar = nullptr, *btnFechar = nullptr;

private:
    TExecutorScript FExecutor;
};

// The backup step before a script: asks, then backs the database up into its
// backup folder through the server. True when the backup was made.
bool FazerBackupAntesDoScript(TConexao& conexao, const QString& computador);
