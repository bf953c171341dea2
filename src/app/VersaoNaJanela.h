#pragma once
// The self-updater and the release notes in the main window's life: the
// notification sources set at start-up, what the first show does (leftovers
// cleaned, the terminal's version recorded, a ready package announced), the
// installation at the close and the notes shown once after an update.
#include "schema/update/HistoricoVersoes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDados;

struct TGanchosVersao {
    // Shows the notes new to the user; by default an information dialog.
    std::function<void(const QList<TNotaVersao>&)> MostrarNovidades;
    // The certificate's expiry date as text ("dd/mm/yyyy", empty: no
    // certificate); by default the text kept in the company's sales settings
    // (VENDAS_PARAMETROS.VERSAO_BROWSER), until the fiscal engine reads the certificate.
    std::function<QString(TDados&)> ValidadeDoCertificado;
};
TGanchosVersao& GanchosVersao();

// Start-up: the main window's hooks for all of this, and the notification sources.
void InstalarVersaoNaJanela(TDados& dados);
// What the notification centre reads beyond the database.
void InstalarFontesDeNotificacao(TDados& dados);
// First show: leftovers of earlier updates, the terminal's version, and the
// ready-package notice from then on.
void ConferirVersaoNaAbertura();
// The updater's change procedure: publishes "ATUALIZACAO" when a package is ready.
void AvisarVersaoPronta();
// Close: installs a ready package when the local-copy rules allow it now.
void AplicarVersaoNoFechamento();
// After the login: the notes this user has not seen, shown once.
void MostrarNovidades(TDados& dados);
// The company's certificate expiry text (empty: none, or unreadable, logged).
QString ValidadeDoCertificado(TDados& dados);
