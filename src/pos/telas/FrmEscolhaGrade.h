#pragma once
// The size/colour picker of the till: the product's variations with their
// stock and price; Enter (or a double click) takes the highlighted one, Esc
// leaves without one. Its rules (columns, title, stock pill, the choice) are
// in RegrasGrade.
#include "pos/RegrasGrade.h"

#include <QDialog>

class QLabel;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TVendaPDV;

class TFrmEscolhaGrade : public QDialog {
    Q_OBJECT
public:
    TFrmEscolhaGrade(TDados& dados, int produto, const QString& qtdDoCaixa, QWidget* dono = nullptr);

    // Shows the picker for the product; the chosen variation's code, 0 when left without one.
    static int Escolher(TDados& dados, int produto, const QString& qtdDoCaixa, QWidget* dono);

    TGradeBS* Grade = nullptr;
    TModeloConsulta* Modelo = nullptr;
    QLabel* rotPreco = nullptr;
    TEscolhaGrade Escolha;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Confirmar();
    void AtualizarPreco();
    QVector<TVariacaoGrade> m_linhas;
    QString m_qtd;
};
