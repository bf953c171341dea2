#pragma once
// "Lote XML NFC-e" and "Lote XML NF-e (Venda)": the XML files of a folder
// imported in one batch, with the names to import and the failure of each
// file that did not enter.
#include "fiscal/nfce/ImportacaoXmlNFCe.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class TBotaoBS;
class TDados;

class TfrmImportaXML : public QDialog {
    Q_OBJECT
public:
    TfrmImportaXML(TDados& dados, QWidget* dono = nullptr, ImportacaoXmlNFCe::TLoteXml lote = ImportacaoXmlNFCe::TLoteXml::NFCe);

    QLineEdit* edtNumero = nullptr;     // "Caminho"
    QListWidget* memLista = nullptr;    // "Notas"
    QListWidget* ListBoxErro = nullptr; // "Erros"
    TBotaoBS* btnProcessar = nullptr;
    // The file dialog (tests answer it): the chosen file, empty when none.
    std::function<QString()> EscolherArquivo;

public slots:
    void ImportarTodos();
    void ImportarIndividual();
    void Processar();
    void ListarPasta(const QString& pasta);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString Escolher();
    TDados& m_dados;
    ImportacaoXmlNFCe::TLoteXml m_lote;
};
