#pragma once
// "Backup": the copy of the connected database into a .fbk file that the
// database server writes into one of its own folders.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TBotaoBS;
class TCampoLista;
class TDados;

class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackup(TDados& aDados, QWidget* aDono = nullptr);
    void Executar();
    // Whether a backup was made while the window was open: exec() then ends
    // Accepted however the window is closed, Rejected otherwise.
    bool BackupFeito() const { return m_feito; }
    void done(int resultado) override;

    QLineEdit* edtbanco;
    TCampoLista* ComboBox1;
    QLineEdit* Edit2;
    QPlainTextEdit* memo;
    TBotaoBS* btExecutar;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    bool m_feito = false;
};

// The backup window that comes before a script runs: true when a backup was made.
bool BackupAntesDoScript(TDados& dados, QWidget* dono);
