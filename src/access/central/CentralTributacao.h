#pragma once
// "Tributação e SPED": the taxes a new product gets, the tax reform groups and
// the fiscal-file profile of the company.
#include "access/central/PaginaCentral.h"

#include <QHash>

// A classification as the list shows it: code, " - " and the name cut to 87 characters.
QString ItemDaClassificacao(const QString& aCodigo, const QString& aNome);

class TfrmCentralTributacao : public TPaginaCentral {
    Q_OBJECT
public:
    explicit TfrmCentralTributacao(QWidget* pai = nullptr);
    void Preparar(TConfiguracoesController& aControlador, TDados& aDados, const TAbrirPorta& aAbrirPorta) override;
    void AplicarPermissao(const TPodeConfig& aPode) override;
    // Fills the classification list from the official table.
    void CarregarClassTrib();
    // The chosen classification's CST goes to the new product's IBS/CBS CST.
    void ClassTribTrocou();
    // The chosen SPED regime fills the four options of the contributions file.
    void RegimeSpedTrocou();

private:
    QList<QWidget*> m_abas;
    QHash<QString, QString> m_cstDaClassificacao;
};
