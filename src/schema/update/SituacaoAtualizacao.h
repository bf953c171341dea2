#pragma once
// What the update window shows and allows, decided without a screen: the
// situation lines, the state line and its colour, the progress bar, the
// notes, which buttons are enabled, and the installation's confirmation.
#include "schema/update/Atualizador.h"

#include <QList>
#include <QString>
#include <functional>

// One reading of the updater, taken when the window refreshes.
struct TInstantaneoAtualizador {
    TVersao VersaoLocal;
    QString UrlManifesto;  // empty: not configured
    TManifesto Manifesto;
    bool Pronta = false;
    TVersao VersaoPronta;
    TEstadoAtualizacao Estado = TEstadoAtualizacao::eaOciosa;
    QString Descricao;
    qint64 Baixados = 0;
    qint64 Total = 0;
    int Percentual = 0;
    bool Ocupado = false;

    static TInstantaneoAtualizador De(const TAtualizador& at);
};

enum class TCorSituacao { Normal, Verde, Laranja, Vermelho };

struct TLinhaSituacao {
    QString Rotulo;
    QString Valor;
    TCorSituacao Cor = TCorSituacao::Normal;
    bool operator==(const TLinhaSituacao&) const = default;
};

struct TSituacaoAtualizacao {
    QList<TLinhaSituacao> Linhas;
    QString Estado;
    TCorSituacao CorEstado = TCorSituacao::Normal;
    bool BarraVisivel = false;
    int BarraPosicao = 0;
    QString Notas;
    bool Procurar = false;
    bool Baixar = false;
    bool Instalar = false;
    bool Fechar = true;
};

TSituacaoAtualizacao MontarSituacao(const TInstantaneoAtualizador& i, bool instalando);

// "-", "#,##0 KB" below 1 MiB, else "#,##0.0 MB".
QString FormatarTamanho(qint64 bytes);

// The window starts a check when it opens only when an address is
// configured, nothing runs and no package waits.
bool VerificarAoAbrir(const TInstantaneoAtualizador& i);

// Whether the local-copy rules let a new executable replace this one now
// (on a copy, only once what was written there reached the server); the
// user's text otherwise. The reason is logged.
bool PodeTrocarOExecutavel(QString& aErro, int limiteMs = 5000);

// "Instalar e reiniciar": asks, installs and restarts. `encerrar` closes the
// window and ends the program after a successful installation. False when
// declined or failed (the error dialog was shown).
bool InstalarPelaTela(TAtualizador& at, const std::function<void()>& encerrar);
