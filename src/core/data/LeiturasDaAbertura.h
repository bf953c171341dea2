#pragma once
// The reads the start-up makes on the shop database before the login. Each
// is declared at namespace scope by the step that makes it, and the step runs
// its text from here: the early attachment prepares every one (without
// running it) beside Qt's start, because the engine loads a table's
// definition at an attachment's first statement on it, and the step then
// finds its tables loaded. A text kept here is the one the step runs, so the
// list cannot drift from the steps.
#include <QString>
#include <QStringList>

class TLeituraDaAbertura {
public:
    explicit TLeituraDaAbertura(const char* sql);
    TLeituraDaAbertura(const TLeituraDaAbertura&) = delete;
    TLeituraDaAbertura& operator=(const TLeituraDaAbertura&) = delete;
    const char* Sql() const { return m_sql; }
    QString Texto() const { return QString::fromUtf8(m_sql); }

private:
    const char* m_sql;
};

// Every read declared, in no fixed order.
QStringList LeiturasDaAbertura();
