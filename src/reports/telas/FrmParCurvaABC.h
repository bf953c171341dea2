#pragma once
// "Curva ABC" printed: company and period, F4 ranks the point-of-sale sales
// and opens the report.
#include <QDialog>

class QCheckBox;
class QComboBox;
class TCampoData;
class TDados;

class TfrmParCurvaABC : public QDialog {
public:
    TfrmParCurvaABC(TDados& dados, QWidget* dono);
    void Imprimir();

    QComboBox* cbEmpresa = nullptr;
    QCheckBox* chkPeriodo = nullptr;
    TCampoData* MaskInicio = nullptr;
    TCampoData* MaskFim = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& d;
};
