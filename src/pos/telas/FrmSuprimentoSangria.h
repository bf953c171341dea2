#pragma once
// "Sangria / Suprimento": money taken out of the open register or put into
// it. The checks, the balance, the supervisor and the one write are the
// rules' (checkout/SangriaSuprimento); the window gathers the entry.
#include "checkout/SangriaSuprimento.h"

#include <QDialog>
#include <QTime>

class QComboBox;
class QLineEdit;
class TBotaoBS;
class TDados;

class TFrmSuprimento_Sangria : public QDialog {
    Q_OBJECT
public:
    TFrmSuprimento_Sangria(TDados& dados, TTipoMovimentoCaixa tipo, QWidget* dono = nullptr);

    QLineEdit* edtHistorico = nullptr;
    QLineEdit* edtValor = nullptr;
    QComboBox* cbPlano = nullptr;
    QComboBox* cbDestino = nullptr;
    TBotaoBS* btGravar = nullptr;

    // "F10 · Gravar": the movement's code, 0 while nothing was saved.
    int Gravar();
    int Gravado() const { return m_codigo; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
    TTipoMovimentoCaixa m_tipo;
    QTime m_hora;
    int m_codigo = 0;
};
