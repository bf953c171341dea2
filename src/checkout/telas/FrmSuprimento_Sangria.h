#pragma once
// "Sangria / Suprimento": money taken out of the open register or put into
// it, with its cash-book row, the balance and supervisor checks of a
// withdrawal, and the receipt on request.
#include "checkout/SangriaSuprimento.h"

#include <QDialog>
#include <QList>
#include <QTime>

class QLineEdit;
class TBotaoPDV;
class TCampoLista;
class TDados;

class TFrmSuprimento_Sangria : public QDialog {
    Q_OBJECT
public:
    // vTipo: 1 a withdrawal, 2 a supply.
    TFrmSuprimento_Sangria(TDados& dados, int vTipo, QWidget* dono = nullptr);

    void Gravar();

    QLineEdit* edtHistorico = nullptr;
    QLineEdit* edtValor = nullptr;
    TCampoLista* cbPlano = nullptr;
    TCampoLista* cbDestino = nullptr;
    TBotaoPDV* btnGravar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ImprimirComprovante(const TMovimentoCaixa& m);

    TDados& m_dados;
    TTipoMovimentoCaixa m_tipo;
    QTime m_hora;
    QList<int> m_codPlanos;   // the account code of each item of cbPlano
};
