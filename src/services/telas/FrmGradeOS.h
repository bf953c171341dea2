#pragma once
// "Grade de Produto": the grades of a line's product (description, stock
// and price); Enter or a double click takes the highlighted one, Esc leaves
// without one.
#include "services/os/EdicaoOS.h"

#include <QDialog>

class TDados;
class TGradeBS;
class QStandardItemModel;

class TFrmGradeOS : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGradeOS(QWidget* dono = nullptr);
    // The product's grades into the list.
    void AbreGrade(TDados& dados, int produto);
    // The grade chosen (0: none) and its price.
    int idGrade = 0;
    Decimal Preco;
    TGradeBS* dgGrade = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Escolher(int linha);
    QStandardItemModel* m_modelo = nullptr;
    QList<TGradeDaLinhaOS> m_grades;
};
