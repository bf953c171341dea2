#pragma once
// The boleto module's services that lower subsystems call: the NF-e editor
// deleting an open note, the returns, the service orders' reversal. The
// defaults are the program without the boleto module (nothing registered at a
// bank, so nothing to write off); the boleto module installs its own at
// start-up and keeps it to the end of the run. The sale's write-off before its
// money is undone is TServicosVizinhos::GanchoEstornoFinanceiro.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class IModuloBoleto {
public:
    virtual ~IModuloBoleto() = default;

    // Writes off at the bank the boletos of an NF-e's invoice parcels (`doc`
    // one parcel's document, empty for all); `oBaixados` how many were. False
    // keeps the open note, with the reason in `oMsg`.
    virtual bool GanchoBaixarBoletosDaFaturaNFe(int nfe, const QString& doc, QString& oMsg, int& oBaixados);
    // Writes off a service order's boletos; `oEmRemessa` the documents already
    // sent by CNAB remittance (empty when none). False keeps the order.
    virtual bool GanchoBaixarBoletosDaOS(int os, QString& oMsg, QString& oEmRemessa);
    // True when the module exists and online registration is on.
    virtual bool GanchoRegistroOnlineAtivo();
    // Writes off one title's boleto (`modulo` names the caller in the log,
    // e.g. "Devolucao"). False refuses the caller's operation.
    virtual bool GanchoBaixarBoletoDoTitulo(int titulo, const QString& modulo, const QString& doc, QString& oMsg);
    // Registers new boletos for the titles; how many were, below 1 a failure.
    virtual int GanchoRegistrarBoletosNovos(const QList<int>& titulos, QString& oMsg);
    // The slips of boletos the bank has just registered for the titles, as
    // they stand there (no second-copy or new-boleto question); `oPdfs` the
    // slips written. False with the reason in `oMsg`, or with it empty when
    // nothing came out (without the module there is nothing to print).
    virtual bool ImprimirBoletosRegistrados(const QList<int>& titulos, const QString& modulo, QString& oMsg, QStringList& oPdfs);
    // Issues the boletos of receivable titles (the receivables list's and the
    // installments' "Boleto"; `modulo` the caller's log area, "Financeiro" or
    // "Fechamento"); `oPdfs` the slips written. False with the reason in
    // `oMsg`, or with it empty when the operator cancelled or nothing came out.
    virtual bool EmitirBoletosDosTitulos(const QList<int>& titulos, const QString& modulo, QString& oMsg, QStringList& oPdfs);
    // Puts the slips just issued (`pdfs`, files or the bank's links) in front of
    // the operator, to be printed (nothing without the module).
    virtual void ImprimirBoletos(const QList<int>& titulos, const QStringList& pdfs);
    // After the slips were shown: offers to send them to the customer's
    // e-mail, and sends when the operator agrees (nothing without the module).
    virtual void OferecerEnvioPorEmail(const QList<int>& titulos, const QStringList& pdfs);
};

// The program-wide module (the defaults until one is installed).
IModuloBoleto& ModuloBoleto();
void InstalarModuloBoleto(std::unique_ptr<IModuloBoleto> modulo);
