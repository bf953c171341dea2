#pragma once
// "Grade do Produto": the size or colour of the product a staged line was
// linked to. Enter or a double-click takes the row; Esc leaves with none.
#include "purchases/entrada/CadastroDaNota.h"

#include <QDialog>

class TGradeBS;
class TModeloLinhas;

class TFrmGradeEntrada : public QDialog {
    Q_OBJECT
public:
    TFrmGradeEntrada(const QList<TGradeDoProduto>& grades, QWidget* dono = nullptr);
    int idGrade = 0;
    TGradeBS* grade = nullptr;

    // The grade row chosen for the product, 0 when it has none or none was chosen.
    static int EscolherGrade(TDados& dados, int produto, QWidget* dono);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Escolher();
    QList<TGradeDoProduto> m_grades;
    TModeloLinhas* m_modelo = nullptr;
};
