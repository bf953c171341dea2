#pragma once
// "Troca" (TfrmTrocaPDV): the product the customer brings is searched, the
// finalised sales of it in the period are listed, and the one picked is handed
// to the sale return editor to import.
#include <QDialog>
#include <functional>

class QLineEdit;
class TCampoData;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmTrocaPDV : public QDialog {
    Q_OBJECT
public:
    // `aoEscolher` receives the sale picked; the window closes after it.
    TfrmTrocaPDV(TDados& dados, std::function<void(int venda)> aoEscolher, QWidget* dono = nullptr);

    QLineEdit* edtProdutoP = nullptr;
    TCampoData *cpDataInicial = nullptr, *cpDataFinal = nullptr;
    TGradeBS *grdProdutos = nullptr, *grdHistorico = nullptr;

public slots:
    void PesquisarProduto();
    void MostrarHistorico();
    void EscolherVenda();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDados& d;
    std::function<void(int)> m_aoEscolher;
    TModeloConsulta *m_produtos = nullptr, *m_historico = nullptr;
};
