#pragma once
// The dialog routines every screen and rule uses. They build a request, hand
// it to the one presenter in force (the program's dialog window, or a script
// in tests), and write what was shown and answered to the operation log under
// the area "Tela". This unit needs Qt Core only, so rules that ask the user
// run and are tested without a screen.
#include <QStringList>
#include <functional>

enum class TTipoDialogo { tdInfo, tdAviso, tdPergunta, tdErro, tdSucesso };

// State a text validator gives on each change of the field.
struct TEstadoCampo {
    QString Texto;
    TTipoDialogo Nivel = TTipoDialogo::tdInfo;
    bool Libera = true;
};
using TValidarCampo = std::function<void(const QString& texto, TEstadoCampo& estado)>;

// Everything a presenter needs to show one dialog.
struct TPedidoDialogo {
    enum class Forma { Padrao, Valor, Texto };
    Forma forma = Forma::Padrao;
    TTipoDialogo tipo = TTipoDialogo::tdInfo;
    QString titulo;
    QString mensagem;        // standard dialogs
    QStringList botoes;      // captions, left to right
    QStringList detalhes;    // detail lines (may be empty)
    QString nota;            // shown only when not blank
    int padrao = 0;          // index of the default button (-1 or out of range: none)
    bool perigo = false;
    // PedirValor / PedirTexto
    QString linhaGuia;
    QString pergunta;
    QString unidade;
    QString textoInicial;
    int tamanhoMaximo = 0;
    bool soDigitos = false;
    TValidarCampo validar;
};

// What the user did: the chosen button's index (-1 for Esc, the close icon or
// closing otherwise) and, for input dialogs, the text in the field.
struct TRespostaDialogo {
    int botao = -1;
    QString texto;
};

using TApresentadorDialogo = std::function<TRespostaDialogo(const TPedidoDialogo&)>;

// Installs the presenter (the dialog window at start-up, a script in tests).
// An empty function restores the default, which writes the dialog to the
// standard error and answers -1 (no screen to ask on).
void DefinirApresentadorDialogo(TApresentadorDialogo apresentador);
TApresentadorDialogo ApresentadorDialogoAtual();

int MostrarDialogo(TTipoDialogo tipo, const QString& titulo, const QString& mensagem,
                   const QStringList& botoes, const QStringList& detalhes = {},
                   const QString& nota = {}, int padrao = 0, bool perigo = false);
int Informar(const QString& titulo, const QString& mensagem, const QStringList& detalhes = {},
             const QString& nota = {});
int Avisar(const QString& titulo, const QString& mensagem, const QStringList& detalhes = {},
           const QString& nota = {});
int MostrarErro(const QString& titulo, const QString& mensagem, const QStringList& detalhes = {});
int InformarSucesso(const QString& titulo, const QString& mensagem, const QStringList& detalhes = {},
                    const QString& nota = {});
bool Confirmar(const QString& titulo, const QString& mensagem, const QStringList& detalhes = {},
               const QString& nota = {}, const QString& sim = QStringLiteral("Sim"),
               const QString& nao = QStringLiteral("Não"), bool perigo = false);
int Escolher(const QString& titulo, const QString& mensagem, const QStringList& botoes,
             const QStringList& detalhes = {}, const QString& nota = {}, int padrao = 0);
// One line per line of the text.
QStringList LinhasDe(const QString& texto);
