#pragma once
// The dialog routines every screen and rule uses. They build a request, hand
// it to the one presenter in force (the program's dialog window, or a script
// in tests), and write what was shown and answered to the operation log under
// the area "Tela". This unit needs Qt Core only, so rules that ask the user
// run and are tested without a screen.
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"

#include <QObject>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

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
// Asks for a number. The value is 0 unless the user applied a number; text
// that is not a number is refused (the dialog window keeps asking, and an
// answer that still is not a number returns false).
bool PedirValor(const QString& titulo, const QString& linhaGuia, const QString& pergunta, Decimal& valor,
                const QString& unidade = {}, const QString& nota = {});
// Asks for a text. With a validator, only a text it accepts can be confirmed.
bool PedirTexto(const QString& titulo, const QString& linhaGuia, const QString& pergunta, QString& texto,
                int tamanhoMaximo = 0, const QString& nota = {}, bool soDigitos = false,
                TValidarCampo validar = {}, const QString& legendaConfirmar = {});
// One line per line of the text.
QStringList LinhasDe(const QString& texto);

// The typed value of PedirValor: trimmed, "." read as the decimal comma;
// nothing when it is not a number.
std::optional<Decimal> LerValorDigitado(const QString& texto);
// Up to four decimals, no trailing zeros, decimal comma ("1,5", "12").
QString FormatarValorDigitado(const Decimal& v);
// Caption of the confirming button of PedirTexto.
QString LegendaDeConfirmacao(const QString& legenda);

// The silent exception: it ends an action without any message or log line.
class EAbort : public Excecao {
public:
    EAbort() : Excecao(QStringLiteral("Operation aborted")) {}
    QString Classe() const override { return QStringLiteral("EAbort"); }
};

// How the error hook shows an exception.
bool ClasseEhTecnica(const QString& classe);
bool TextoEhRecusaDeRegra(const QString& texto);
// "Falha" for technical failures and unexplained errors, "Não permitido"
// for refusals of a rule.
QString TituloDoGancho(const QString& classe, const QString& texto);
QString TextoDoGancho(const QString& classe, const QString& mensagem);

// The application's handler of last resort for exceptions no screen caught.
class TGanchoErro {
public:
    void AoFalhar(QObject* remetente, const std::exception& e);
    // An exception that is not a std::exception.
    void AoFalharDesconhecida(QObject* remetente);
};
// Creates the hook once (later calls keep the same object).
TGanchoErro* InstalarGanchoErro();
// The hook in force, or null before InstalarGanchoErro.
TGanchoErro* GanchoErroAtual();

// The application-wide handler of exceptions that escape an event handler.
// Empty: the error hook shows them. The data module puts its own in front
// (it rewrites outage texts and avoids showing one outage twice) and hands
// on to the one it replaced.
using TTratadorAplicacao = std::function<void(QObject* remetente, std::exception& e)>;
// Installs `novo` and returns the handler it replaced.
TTratadorAplicacao TrocarTratadorDaAplicacao(TTratadorAplicacao novo);
const TTratadorAplicacao& TratadorDaAplicacao();
// Shows an exception the standard way: the installed handler, else the error hook.
void TratarNaAplicacao(QObject* remetente, std::exception& e);
// A failed operator command (menu item, side bar, header shortcut), already
// logged by the caller, shown the standard way when the program has one
// installed; without a handler or hook only the log line stands.
void MostrarFalhaDoComando(QObject* remetente, std::exception& e);
