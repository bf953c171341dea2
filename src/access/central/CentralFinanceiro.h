#pragma once
// "Financeiro": credit and interest, the accounts and charts every posting
// falls on, card and the PIX institution with its credentials.
#include "access/central/PaginaCentral.h"

class TfrmCentralFinanceiro : public TPaginaCentral {
    Q_OBJECT
public:
    explicit TfrmCentralFinanceiro(QWidget* pai = nullptr);
    void AplicarPermissao(const TPodeConfig& aPode) override;
    // Opens the credentials of the chosen institution (the window saves them itself).
    void AbrirCredenciaisPix();

private:
    QList<QWidget*> m_abas;
};
