#pragma once
// "Nova entrada de mercadoria": how the goods came in (an XML file, an
// access key, the notes issued to the CNPJ, or typed by hand), and
// "Chave de acesso da NF-e": the 44 characters of one note, typed or read
// by a barcode reader. Neither touches the database.
#include <QDialog>

class QLabel;
class QLineEdit;
class TBotaoBS;

enum TOrigemEntrada { oeCancelou, oeArquivoXml, oeChaveAcesso, oeManifesto, oeManual };

class TfrmOrigemEntrada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOrigemEntrada(QWidget* dono = nullptr);
    static TOrigemEntrada Escolher(QWidget* dono = nullptr);
    TOrigemEntrada FEscolha = oeCancelou;
    static QString PalavraDoLog(TOrigemEntrada o);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CardClick(int numero);
};

class TfrmChaveAcesso : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChaveAcesso(QWidget* dono = nullptr);
    // True with the cleaned key when confirmed; `Chave` empty otherwise.
    static bool Pedir(QString& Chave, QWidget* dono = nullptr);
    QLineEdit* edtChave = nullptr;
    QLabel* lblContador = nullptr;
    TBotaoBS* btnConsultar = nullptr;
    QString ChaveLimpa() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void edtChaveChange();
    bool FLimpando = false;
};
