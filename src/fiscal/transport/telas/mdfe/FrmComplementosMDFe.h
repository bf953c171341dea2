#pragma once
// "Complementos do MDF-e" (F9 of the editor): CIOT, road seals and the
// payment of the transport operation with its components and bank row.
// The rules live in EditorMDFe.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class TDados;

class TfrmComplementosMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmComplementosMDFe(TDados& dados, int codigo, QWidget* dono);
    void IncluirCIOT();
    void IncluirLacre();
    void IncluirPagamento();

    QLineEdit *edCIOT = nullptr, *edCIOTDocumento = nullptr, *edLacre = nullptr, *edPagNome = nullptr, *edPagDocumento = nullptr,
              *edPagValor = nullptr, *edBanco = nullptr, *edAgencia = nullptr, *edPix = nullptr;
    QComboBox *cbComponente = nullptr, *cbIndPag = nullptr;
    QListWidget* lista = nullptr;

private:
    void Carregar();
    TDados& d;
    int m_codigo;
};
