#pragma once
// "Lote XML NF-e (Compra)": the XML files of a folder recorded at once as
// finished purchases; the notes read and each file's error.
#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QTabWidget;
class TBotaoBS;
class TDados;

class TfrmImportaCompra : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportaCompra(TDados& dados, QWidget* dono = nullptr);
    // The file chooser (replaced by tests): a file of the folder, empty when none.
    std::function<QString()> EscolherArquivo;

    QLineEdit* edtNumero = nullptr;
    QListWidget* memLista = nullptr;
    QListWidget* ListBoxErro = nullptr;
    QTabWidget* abas = nullptr;
    TBotaoBS* Button1 = nullptr;

public slots:
    void btnImportarClick();
    void btnIndividualClick();
    void Button1Click();
    void edtNumeroExit();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ListarPasta(const QString& pasta);
    TDados& m_dados;
};
