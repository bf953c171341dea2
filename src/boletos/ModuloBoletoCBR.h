#pragma once
// The boleto module as the lower subsystems reach it (IModuloBoleto and the
// sale's write-off before its money is undone). A title registered online
// ('R' or 'P') is written off at the bank first, and the operation stops when
// the bank does not confirm, so no live charge is left behind. Charging by
// CNAB file, a boleto lives at the bank once a remittance took it and its
// write-off goes by the bank's own means: the hooks name those documents.
#include "core/data/ModuloBoleto.h"

#include <QList>
#include <QString>

class TDados;

class TModuloBoletoCBR : public IModuloBoleto {
public:
    bool GanchoBaixarBoletosDaFaturaNFe(int nfe, const QString& doc, QString& oMsg, int& oBaixados) override;
    bool GanchoBaixarBoletosDaOS(int os, QString& oMsg, QString& oEmRemessa) override;
    bool GanchoRegistroOnlineAtivo() override;
    bool GanchoBaixarBoletoDoTitulo(int titulo, const QString& modulo, const QString& doc, QString& oMsg) override;
    int GanchoRegistrarBoletosNovos(const QList<int>& titulos, QString& oMsg) override;
    bool ImprimirBoletosRegistrados(const QList<int>& titulos, const QString& modulo, QString& oMsg, QStringList& oPdfs) override;
    bool EmitirBoletosDosTitulos(const QList<int>& titulos, const QString& modulo, QString& oMsg, QStringList& oPdfs) override;
    void ImprimirBoletos(const QList<int>& titulos, const QStringList& pdfs) override;
    void OferecerEnvioPorEmail(const QList<int>& titulos, const QStringList& pdfs) override;
};

// The documents of an order's installments already sent by CNAB remittance.
QString ParcelasDaOSEmRemessa(TDados& dados, int os);
// The sale's write-off before its money is undone.
bool BaixarBoletosOnlineDaVenda(TDados& dados, int venda, QString& oMsg);

// Installs the module and the sale's write-off for the run.
void InstalarBoletos();
