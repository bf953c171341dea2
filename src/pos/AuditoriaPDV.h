#pragma once
// The till's audit trail: the operations that take value out of a sale or out
// of the drawer (a cancelled sale, a deleted item, a sale's money undone, a
// withdrawal, an exchange voucher used as payment), one AUDITORIA_PDV row
// each, with the lines involved kept as snapshots in AUDITORIA_PDV_ITEM.
//
// An audit write never stops the operation it records: a failure leaves the
// operation to go on and the event code 0. The one exception is the snapshot
// of a cancelled sale's lines, which passes a lost link on to the till's
// atomic write.
#include "platform/base/Decimal.h"

#include <QString>
#include <memory>

class TDados;

class TAuditoriaPDV {
public:
    explicit TAuditoriaPDV(TDados& dados) : d(dados) {}
    TDados& Dados() const { return d; }

    // One AUDITORIA_PDV row; its code, or 0 when nothing was written.
    int NovoEvento(const QString& AEvento, int AFkVenda, int AOperador, int ASupervisor, int AFkLote, int AQtdItens,
                   const Decimal& ASubtotal, const Decimal& ADesconto, const Decimal& ATotal, const Decimal& AVlrCaixa,
                   const Decimal& AVlrGaveta, const QString& AMotivo, const QString& AFormaPagto, const QString& AObs);
    // The session context the line-deletion trigger records a deleted line with.
    void AtivarCapturaItens(int AFkHeader, int AOperador, int ASupervisor, const QString& AEvento,
                            const QString& AMotivo);
    void DesativarCapturaItens();
    // Every current line of the sale copied into AUDITORIA_PDV_ITEM; rows
    // written, or -1 after a logged failure.
    int RegistrarItensDaVenda(int AFkHeader, int AFkVenda, int AOperador, int ASupervisor, const QString& AEvento,
                              const QString& AMotivo);
    int RegistrarEstornoFinanceiro(int AFkVenda, int AOperador, const QString& AFormaPagto);
    int RegistrarSangria(int AOperador, int ASupervisor, int AFkLote, const Decimal& AValor, const QString& AMotivo);
    int RegistrarTroca(int AFkVenda, int AOperador, int AFkLote, const Decimal& AValor, const QString& AObs);

private:
    TDados& d;
};

// The shared recorder of the process, over the data module it was first asked with.
TAuditoriaPDV& AuditoriaPDV(TDados& dados);

// The reasons the operator chooses from, in the order shown.
const QStringList& MotivosDeAuditoria();
// The composed reason: the reason, " - " and the trimmed detail when there is
// one, cut to 255 characters.
QString ComporMotivo(const QString& motivo, const QString& detalhe);
// Empty when the choice may be confirmed; otherwise the error line's text.
QString RecusaDoMotivo(int indice, const QString& detalhe);
// Asks the operator for the reason through the dialog routines; false (and
// an empty reason) when given up.
bool PedirMotivo(const QString& ATitulo, const QString& APrompt, QString& Motivo);

// The till's own reason window, installed by the program's start-up; without
// it PedirMotivo asks through the dialog routines (a list, then the detail).
class IJanelaMotivo {
public:
    virtual ~IJanelaMotivo() = default;
    virtual bool Pedir(const QString& titulo, const QString& prompt, QString& motivo) = 0;
};
void DefinirJanelaMotivo(std::shared_ptr<IJanelaMotivo> janela);
