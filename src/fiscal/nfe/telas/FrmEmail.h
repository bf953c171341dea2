#pragma once
// "Enviar Email": the window that sends a fiscal document (the note's XML and
// DANFE) or any files by e-mail, with address, subject and message filled by
// the caller. The rules are EnvioEmail's; the window shows the boxes, the
// attachments, the progress and the outcome through the dialog routines.
#include "fiscal/nfe/EnvioEmail.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QLabel;
class TBotaoBS;
class TConexao;

class TFrmEmail : public QDialog {
    Q_OBJECT
public:
    TFrmEmail(TConexao& conexao, int empresa, QWidget* dono = nullptr);

    // Set by the caller before showing.
    QString vNome, vTipo, vNumero, vTituloAnexo;
    bool AnexaArquivo = false, eNotaFiscal = false;
    QString XmlNota;             // the note sent when eNotaFiscal
    bool eCTe = false;
    QString XmlCTe;              // the CT-e sent when eCTe
    QString ArquivoCAs;          // CA bundle for the SMTP server (empty: the system's)

    QLineEdit *edtEmail = nullptr, *EdtAssunto = nullptr;
    QPlainTextEdit* edtMensagem = nullptr;
    QListWidget* LstAnexo = nullptr;
    QProgressBar* pbEnvio = nullptr;
    QLabel* lblStatus = nullptr;
    TBotaoBS *btnEnviar = nullptr, *btnAdicionar = nullptr, *btnRemover = nullptr, *btnFechar = nullptr;

    // F5: sends; true when something was sent (the window then closes).
    bool Enviar();
    void AdicionarAnexo(const QString& arquivo);
    // Asks before removing the selected attachment.
    void RemoverAnexo();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void EscolherAnexo();
    TConexao& m_conexao;
    int m_empresa;
};

// "Enviar Sped" of the main menu: the window filled to send the month's SPED
// to the company's accountant (sender = the company's fantasy name, recipient
// = the accountant's e-mail, subject "SPED GERADO EM " + MMyyyy of `hoje`);
// the user attaches the file and sends.
void PreencherEmailSped(TFrmEmail& janela, TConexao& conexao, int empresa, const QDate& hoje);
