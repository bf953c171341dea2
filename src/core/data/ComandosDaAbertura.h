#pragma once
// The statements the opening runs on the shop database, before the login and
// after it. Each is declared at namespace scope by the step that runs it, and
// the step runs its text from here, so the lists below cannot drift from the
// steps. The engine loads a table's definition at an attachment's first
// statement on it: the statements before the login are prepared (never run)
// by the early attachment beside Qt's start, those after it on the window's
// connection while the login waits for the user, and each step then finds
// its tables loaded.
#include <QString>
#include <QStringList>

enum class TMomentoDaAbertura { AntesDoLogin, DepoisDoLogin };

class TComandoDaAbertura {
public:
    TComandoDaAbertura(TMomentoDaAbertura momento, QString texto);
    TComandoDaAbertura(const TComandoDaAbertura&) = delete;
    TComandoDaAbertura& operator=(const TComandoDaAbertura&) = delete;
    const QString& Texto() const { return m_texto; }

private:
    QString m_texto;
};

// Every statement declared for that moment, in no fixed order.
QStringList ComandosDaAbertura(TMomentoDaAbertura momento);
