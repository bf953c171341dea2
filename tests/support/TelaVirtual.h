#pragma once
// A virtual X display of its own (Xvfb), for one test, and xdotool on it: the
// operator's keys and clicks reach the program through the X server.
#include <QProcess>
#include <QString>
#include <QStringList>

class TTelaVirtual {
public:
    // False when Xvfb or xdotool is missing or no display could be started.
    bool Iniciar(int largura = 1280, int altura = 800);
    ~TTelaVirtual();
    const QString& Display() const { return m_display; }
    // Runs xdotool on this display; true when it succeeded.
    bool Xdotool(const QStringList& args) const;
    // Waits until a window whose title matches `nome` (a pattern) is mapped
    // and holds the keyboard focus, so typed keys reach it; false after `ms`.
    bool EsperarJanelaComFoco(const QString& nome = ".", int ms = 60000) const;
    // What the display shows now, for a failing test's message: the titles of
    // the mapped windows and the title of the one holding the focus.
    QString Descrever() const;

private:
    bool Rodar(const QStringList& args, QString* saida) const;

    QProcess m_x;
    QString m_display;
};
