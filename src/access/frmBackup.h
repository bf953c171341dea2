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

    QLineEdit* edtbanco;
    TCampoLista* ComboBox1;
    QLineEdit* Edit2;
    QPlainTextEdit* memo;
    TBotaoBS* btExecutar;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
};
