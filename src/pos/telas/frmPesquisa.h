#pragma once
// "Pesquisa Detalhada": the till's product search by code, description,
// reference, location, brand or barcode. The list follows every filter as it
// is typed; Enter on a row (or a double click) hands its description back.
#include <QDialog>

class QLineEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmPesquisa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesquisa(TDados& dados, QWidget* dono = nullptr);

    // The chosen product's description; empty when the window was left.
    QString vDescricao;

    QLineEdit* edtCod = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QLineEdit* edtReferencia = nullptr;
    QLineEdit* edtLocalizacao = nullptr;
    QLineEdit* edtMarca = nullptr;
    QLineEdit* edtCodBarra = nullptr;
    TGradeBS* Grade = nullptr;
    TModeloConsulta* Lista = nullptr;

    // Rebuilds the list from the filters.
    void Pesquisar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Escolher();
    TDados& d;
};
