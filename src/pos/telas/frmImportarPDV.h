#pragma once
// The import menu the till opens (F5): F2 a sale brought back to the till,
// F3 a closed quote, F5 a closed pre-sale; Esc closes. Each choice opens the
// import window on its list and closes the menu when that window closes.
#include <QDialog>

class TBotaoBS;
class TDados;
class TVendaPDV;

class TfrmImportarPDV : public QDialog {
    Q_OBJECT
public:
    TfrmImportarPDV(TDados& dados, TVendaPDV& venda, QWidget* dono = nullptr);

    TBotaoBS* btnPedido = nullptr;
    TBotaoBS* btnOrcamento = nullptr;
    TBotaoBS* btnPreVenda = nullptr;

    void PedidoClick();
    void OrcamentoClick();
    void RuvUdaroClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AbrirLista(int pagina);
    TDados& d;
    TVendaPDV& m_venda;
};
