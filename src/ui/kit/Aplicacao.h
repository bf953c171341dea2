#pragma once
// The program's application object: exceptions that escape an event handler
// go to the error hook (when installed) instead of ending the program.
#include <QApplication>
#include <functional>

class TAplicacao : public QApplication {
    Q_OBJECT
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Installs the toolkit's Portuguese (Brazil) texts for its standard windows
// (the file chooser's "Examinar", "Cancelar"...); false when no translation
// file was found.
bool InstalarTraducaoDoToolkit(QCoreApplication& app);

// Runs a piece of screen code under the error hook; answers whether it ended
// without an exception. Without a hook the exception goes on.
bool ExecutarSobGancho(QObject* remetente, const std::function<void()>& acao);

// The program's title for its own windows (dialog captions): the title the
// installation gives the system, else "Quintavera" -- never the executable's name.
QString TituloDaAplicacao();
