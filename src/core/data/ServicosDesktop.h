#pragma once
// Services of the data module that deal with the desktop: starting the
// card-terminal (TEF) window with this terminal's settings, canned answers,
// outside programs and the browser, the working folders, the customer look-up
// and releasing a form. Outside programs are started with an argument list,
// never through a shell, and only http/https addresses reach the browser.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class TDados;
class ITef;

// How programs and windows of the desktop are reached (tests replace them).
struct TDesktop {
    // Starts a program detached with its arguments; false when it did not start.
    std::function<bool(const QString& programa, const QStringList& argumentos)> IniciarDestacado;
    // The program that opens an address in the user's browser.
    QString Navegador = QStringLiteral("xdg-open");
    // Waits while the user interface keeps processing its events.
    std::function<void(int ms)> Esperar;
    // Presses and releases Enter in the focused window (nothing here: no
    // portable way to type into another program's window).
    std::function<void()> TeclarEnter = [] {};
    // Asks the top-level window with that title to close (nothing here).
    std::function<void(const QString& titulo)> FecharJanela = [](const QString&) {};
};
TDesktop& Desktop();

// Starts the TEF window once; true when started or already running. A
// failure is shown ("Falha") and gives false.
bool InicializaTef(TDados& dados);
// The TEF window of this run (none until InicializaTef created it).
ITef* TefAtual();
// Drops the TEF window (tests; a new one is created on the next start).
void DescartarTef();

QString GptGestor(TDados& dados, const QString& Pergunta);

// True for an absolute http or https address with a host.
bool EnderecoDeNavegador(const QString& url);
// Opens the address in the browser; raises for any other kind of address.
void AbrirNoNavegador(const QString& url);
// The training videos' address (CONFIG.LINK_TREINAMENTO), trimmed; empty when none.
QString LinkDoTreinamento(TDados& dados);
void AbrirWhatsweb(const QString& Numero, const QString& Mensagem, const QString& URL);
void FecharNavegador();
void ExecutarPython();
// Starts the command line (program and arguments split as a shell would,
// without a shell) and waits for it; its exit code. Raises when it cannot start.
int ExecuteAndWaitEx(const QString& CommandLine);
// The same for a program and its arguments.
int ExecutarEEsperar(const QString& programa, const QStringList& argumentos);
void CriaPastas();
void ConsultaCliente(int& Codigo, QString& Razao, QString& Fantasia);
void FecharFormulario(QObject* Formulario);
