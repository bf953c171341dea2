#pragma once
// The step library of the journey: the real program on a virtual display of
// the shop's size (1366x768), driven only by X input events. Widgets are found
// by name through the program's test socket (QUINTAVERA_SONDA), which only
// tells where things are; every click and key goes through the X server.
// Each helper waits on a condition (never a fixed sleep) and fails the test
// with a picture of the screen and the program's state when it never comes.
#include "support/TelaVirtual.h"

#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <functional>

class TJornada {
public:
    // Thrown after a failed wait: the rest of the journey would only pile up
    // failures that follow from the first.
    struct TParada {};

    static constexpr int Largura = 1366, Altura = 768;

    // `pasta` is the program folder (ends with "/"); pictures go to `fotos`.
    TJornada(QString pasta, QString fotos);
    ~TJornada();
    bool IniciarTela() { return m_tela.Iniciar(Largura, Altura); }
    // Extra environment of the program (the simulated authority, ...).
    void Ambiente(const QString& nome, const QString& valor) { m_ambiente.insert(nome, valor); }

    // Starts the program and waits until its socket answers.
    void Abrir();
    // Waits for the program to end by itself; its exit code.
    int EsperarFim(int ms = 60000);
    bool Rodando() const { return m_programa.state() != QProcess::NotRunning; }
    // The shared libraries the running program has loaded (its memory map).
    QString Bibliotecas() const;
    // The program dies at once (SIGKILL), as when the power goes.
    void Matar();

    // One request to the program's socket; empty when it did not answer.
    QJsonObject Perguntar(const QString& comando);
    // Polls until `pronto` answers true; after `ms`, a failure with a picture
    // and the program's state, and the journey stops (TParada).
    bool Esperar(const QString& oque, const std::function<bool()>& pronto, int ms = 30000);

    // The widget of that name, shown on the screen (waits for it).
    QJsonObject Widget(const QString& nome, int ms = 30000);
    bool Existe(const QString& nome) { return Perguntar("ACHAR " + nome).value("achou").toBool(); }
    QString Texto(const QString& nome) { return Perguntar("ACHAR " + nome).value("texto").toString(); }
    // Class and name of the modal window, or of the active one.
    QString JanelaDaVez();
    // Waits for a window of that name or class to be the one in front.
    bool EsperarJanela(const QString& nomeOuClasse, int ms = 60000);

    // Clicks the centre of the named widget once it is enabled and wholly on
    // the screen (a button off the screen fails the journey).
    void Clicar(const QString& nome);
    // Clicks the named widget `dx` pixels from its left edge, half-way down
    // (a tab of a page strip).
    void ClicarAPartirDaEsquerda(const QString& nome, int dx);
    // Presses the mouse at `de` and lets it go at `para`, both from the named
    // widget's top-left corner, moving in steps as a hand does (a widget that
    // paints its own items: the board's cards). The same point is a click.
    void Arrastar(const QString& nome, const QPoint& de, const QPoint& para);
    // Clicks the button whose caption is `texto` (dialog answers).
    void ClicarBotao(const QString& texto, int ms = 30000);
    // Opens a menu of the bar and clicks its item (a sub-menu on the way).
    void Menu(const QStringList& caminho);
    // Focuses the field by a click, replaces its text by typing and checks it.
    void Preencher(const QString& nome, const QString& texto);
    // Waits for the notifications' toasts after a login to come and go (they
    // lie over the window, as the operator sees them).
    void SemAvisos();
    // Picks the item of a list field (the kit's list or a combo box) by typing
    // its first letters, and checks it shows `item`.
    void Escolher(const QString& nome, const QString& item);
    // Ticks or unticks a check box by clicking it.
    void Marcar(const QString& nome, bool marcado);
    void Digitar(const QString& texto);
    void Tecla(const QString& tecla);

    // A picture of the whole screen, numbered in the journey's order.
    void Foto(const QString& nome);
    // Today's log of an area of the program.
    QString Log(const QString& area) const;
    // The ERRO lines of every area's log of today.
    QStringList Erros() const;

private:
    void Falhou(const QString& oque);
    void ClicarEm(const QJsonObject& w, const QString& oque);
    bool NaTela(const QJsonObject& w) const;

    QString m_pasta, m_fotos, m_socket;
    int m_fotosTiradas = 0;
    TTelaVirtual m_tela;
    QProcess m_programa;
    QProcessEnvironment m_ambiente;
};
