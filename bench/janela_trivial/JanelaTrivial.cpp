// The baseline of the program's opening: a Qt process that shows one plain
// window, says so on its standard output once the window's first paint is
// done, and ends. Nothing but Qt's own start-up and one painted window.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class TJanela : public QWidget {
protected:
    void paintEvent(QPaintEvent* e) override {
        QWidget::paintEvent(e);
        if (m_pintada) return;
        m_pintada = true;
        std::puts("pintada");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_pintada = false;
};
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TJanela janela;
    janela.resize(1366, 768);
    janela.show();
    return app.exec();
}
