#pragma once
// "Relatórios de Ordem de Serviço" (MnRelOS): the period, the situation
// filter of the first report, and the six reports of the service orders,
// each opened in the HTML viewer. The queries live in RelatoriosOS.
#include "services/os/RelatoriosOS.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class TDados;

// Runs one report's query into an HTML report and opens it in the viewer;
// without rows, warns with the report's own text: false.
bool AbrirRelatorioOS(const RelatoriosOS::TDefinicao& def);

class TfrmRelOS : public QDialog {
    Q_OBJECT
public:
    TfrmRelOS(TDados& dados, QWidget* dono = nullptr);
    // Builds and opens one report; false when it was refused or had no rows.
    bool Gerar(RelatoriosOS::TRelatorio aRelatorio);

    QDateEdit *dtIni = nullptr, *dtFim = nullptr;
    QComboBox* cbSituacao = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDados& m_dados;
};
