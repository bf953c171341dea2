#pragma once
// "Documentos Fiscais Emitidos": the period's NFC-e and NF-e of the company,
// one tab each, with each kind's total and the grand total.
#include "reports/documentos/DocumentosEmitidos.h"

#include <QWidget>

class QLabel;
class QStandardItemModel;
class QTabWidget;
class TCampoData;
class TDados;
class TGradeBS;

class TFrmdfe : public QWidget {
public:
    TFrmdfe(TDados& dados, QWidget* dono);
    void FiltrarPeriodo();

    TCampoData* maskInicio = nullptr;
    TCampoData* maskFim = nullptr;
    QLabel* lblTotalNfce = nullptr;
    QLabel* lblTotalNfe = nullptr;
    QLabel* lblTotalGeral = nullptr;
    QStandardItemModel* Nfce = nullptr;
    QStandardItemModel* Nfe = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Preencher(QStandardItemModel* m, const std::vector<TDocumentoEmitido>& lista);
    TDados& d;
    bool FMostrado = false;
};
