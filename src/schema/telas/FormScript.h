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

class TDados;
class QWidget;
// The backup window opened before a script: true when a backup was made. The
// access subsystem provides it as it registers its screens; without one no
// backup can be made, so no script runs.
using TBackupDoScript = std::function<bool(TDados& dados, QWidget* dono)>;
void DefinirBackupDoScript(TBackupDoScript abrir);
bool BackupDoScript(TDados& dados, QWidget* dono);
