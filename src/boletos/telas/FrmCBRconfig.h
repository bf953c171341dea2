#pragma once
// "Configuração de Boletos": the company's charging configuration (bank,
// account, wallet, document kind, currency and acceptance, layout and the
// remittance, return and backup folders; the form of registration, the
// interface version with a hint for the chosen bank, the environment and the
// interface's credentials and client certificate, the secrets masked; the
// fines, interest and protest and the printed layout), on three pages.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDados;

class TfrmCBRconfig : public QDialog {
    Q_OBJECT
public:
    TfrmCBRconfig(TDados& dados, QWidget* dono = nullptr);
    QTabWidget* abas = nullptr;  // "Cobrança", "Registro online", "PIX e encargos"
    QComboBox *cbTipo = nullptr, *cbCnab = nullptr, *cbForma = nullptr, *cbAmbiente = nullptr, *cbLayout = nullptr, *cbPixTipo = nullptr;
    QCheckBox* ckPix = nullptr;
    QLineEdit *edAgencia = nullptr, *edAgenciaDig = nullptr, *edConta = nullptr, *edContaDig = nullptr, *edCedente = nullptr,
              *edConvenio = nullptr, *edCarteira = nullptr, *edLocal = nullptr, *edInstrucao1 = nullptr, *edEnvia = nullptr,
              *edRecebe = nullptr, *edNumero = nullptr, *edClientId = nullptr, *edSecret = nullptr,
              *edMulta = nullptr, *edJuros = nullptr, *edProtesto = nullptr, *edKeyUser = nullptr, *edArqPfx = nullptr, *edModalidade = nullptr,
              *edSenhaPfx = nullptr, *edScope = nullptr, *edArqCrt = nullptr, *edArqKey = nullptr, *edPixChave = nullptr,
              *edEspecie = nullptr, *edMoeda = nullptr, *edAceite = nullptr, *edRecebeBkp = nullptr, *edVersaoApi = nullptr;
    QLabel* lbDicaVersaoApi = nullptr;  // follows the charging type
    // "F5 · Gravar": true when the row was saved (the window closes).
    bool Gravar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
};
