#pragma once
// "Complementos do MDF-e" (F9 of the editor): CIOT, road seals and the
// payment of the transport operation with its components and bank row,
// the toll vouchers and the full load; the list shows what is stored and
// Delete removes the selected one.
// The rules live in EditorMDFe.
#include "fiscal/transport/mdfe/EditorMDFe.h"

#include <QDialog>
#include <vector>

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
    void IncluirValePedagio();
    void DefinirLotacao();
    // Removes the complement selected in the list (Delete).
    void Excluir();

    QLineEdit *edCIOT = nullptr, *edCIOTDocumento = nullptr, *edLacre = nullptr, *edPagNome = nullptr, *edPagDocumento = nullptr,
              *edPagValor = nullptr, *edBanco = nullptr, *edAgencia = nullptr, *edPix = nullptr, *edValeFornecedor = nullptr,
              *edValePagador = nullptr, *edValeCompra = nullptr, *edValeValor = nullptr, *edCepCarrega = nullptr,
              *edCepDescarrega = nullptr;
    QComboBox *cbComponente = nullptr, *cbIndPag = nullptr;
    QListWidget* lista = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar();
    TDados& d;
    int m_codigo;
    std::vector<EditorMDFe::TComplementoMDFe> m_complementos;
};
