#pragma once
// "Tributação e SPED": the taxes a new product gets, the tax reform groups and
// the fiscal-file profile of the company.
#include "access/central/PaginaCentral.h"

class TfrmCentralTributacao : public TPaginaCentral {
    Q_OBJECT
public:
    explicit TfrmCentralTributacao(QWidget* pai = nullptr);
    void AplicarPermissao(const TPodeConfig& aPode) override;

private:
    QList<QWidget*> m_abas;
};
