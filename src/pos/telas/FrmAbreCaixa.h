#pragma once
// "Abertura do Caixa": the operator picks a closed register and types the
// change fund it starts the day with. The opening itself (one write) is in
// CaixaPDV.
#include "pos/CaixaPDV.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class TBotaoBS;
class TDados;

class TfrmAbreCaixa : public QDialog {
    Q_OBJECT
public:
    TfrmAbreCaixa(TDados& dados, QWidget* dono = nullptr);

    QComboBox* cbCaixa = nullptr;
    QLineEdit* edtValor = nullptr;
    TBotaoBS* btAbrir = nullptr;

    void CarregarLista();
    void Abrir();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    TDados& m_dados;
    QList<TCaixaParaAbrir> m_caixas;
    bool m_sair = false;
};
