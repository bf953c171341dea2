#pragma once
// The child half of a test that needs two processes: a routine of the test
// executable that runs, instead of the tests, when the executable is started
// with ARERAV_FILHO naming it. It is not a test, so it never shows up in the
// test list (as a "Skipped" that always hides a real skip).
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

using TRotinaFilho = std::function<int()>;
bool RegistrarFilho(const char* nome, TRotinaFilho rotina);
// The routine named by ARERAV_FILHO, run; false when none is named.
bool ExecutarFilhoPedido(int& codigo);
// The environment value that starts a child routine.
QString VariavelDoFilho();
class QProcess;
// Starts this test executable as the child routine `rotina`, with the
// environment variables given (name, value) added; its error output goes to
// the test's.
void IniciarFilho(QProcess& processo, const QString& rotina, const QList<QPair<QString, QString>>& variaveis);

#define FILHO_DE_TESTE(nome)                                                   \
    static int nome##_Filho();                                                 \
    static const bool nome##_Registrado = RegistrarFilho(#nome, nome##_Filho); \
    static int nome##_Filho()
