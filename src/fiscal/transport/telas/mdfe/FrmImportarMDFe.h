#pragma once
// "Importar para o MDF-e" (F5 of the editor): one document into the open
// manifest: a road CT-e or an NF-e of a company by its number, or a CT-e or
// NF-e XML of anyone ("Ler XML"). F2 imports and closes, whatever the
// outcome; the rules live in ImportacaoMDFe.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;

class TfrmImportarMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmImportarMDFe(TDados& dados, int mdfe, QWidget* dono);
    void Importar();
    // "Procurar": the file chosen (tests: a stand-in); empty when none.
    std::function<QString()> EscolherArquivo;

    QCheckBox* ckLerXml = nullptr;
    QComboBox *cbTipo = nullptr, *cbEmpresa = nullptr;
    QLabel* lbEmpresa = nullptr;
    QLineEdit *edNumero = nullptr, *edCaminho = nullptr;
    TBotaoBS* btProcurar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AplicarLerXml();
    TDados& d;
    int m_mdfe;
};
