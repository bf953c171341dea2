#include "support/TelaVirtual.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

bool TTelaVirtual::Iniciar(int largura, int altura) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
        return false;
    // The server picks a free display itself (its lock file is taken
    // atomically, so tests started together never share one) and writes the
    // number only once it accepts clients: no guessing, no fixed wait.
    const QString tamanho = QStringLiteral("%1x%2x24").arg(largura).arg(altura);
    m_x.setProcessChannelMode(QProcess::SeparateChannels);
    m_x.setStandardErrorFile(QProcess::nullDevice());
    m_x.start("Xvfb", {"-displayfd", "1", "-screen", "0", tamanho, "-nolisten", "tcp"});
    if (!m_x.waitForStarted(10000)) return false;
    QElapsedTimer t;
    t.start();
    while (!m_x.canReadLine() && m_x.state() == QProcess::Running && t.elapsed() < 60000) m_x.waitForReadyRead(200);
    if (!m_x.canReadLine()) return false;
    bool ok = false;
    const int n = QString::fromLatin1(m_x.readLine()).trimmed().toInt(&ok);
    if (!ok) return false;
    m_display = QString(":%1").arg(n);
    return true;
}

TTelaVirtual::~TTelaVirtual() {
    if (m_x.state() == QProcess::Running) {
        m_x.terminate();
        m_x.waitForFinished(5000);
    }
}

bool TTelaVirtual::Rodar(const QStringList& args, QString* saida) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    if (!p.waitForFinished(15000) || p.exitCode() != 0) return false;
    if (saida) *saida = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

bool TTelaVirtual::Xdotool(const QStringList& args) const { return Rodar(args, nullptr); }

bool TTelaVirtual::EsperarJanelaComFoco(const QString& nome, int ms) const {
    QElapsedTimer t;
    t.start();
    do {
        // Without a window manager the program gives the focus to its window
        // itself once it is drawn; until then keys would go nowhere.
        QString mapeadas, foco;
        if (Rodar({"search", "--onlyvisible", "--name", nome}, &mapeadas) && Rodar({"getwindowfocus", "-f"}, &foco) &&
            mapeadas.split('\n', Qt::SkipEmptyParts).contains(foco.trimmed()))
            return true;
        QThread::msleep(100);
    } while (t.elapsed() < ms);
    return false;
}

QString TTelaVirtual::Descrever() const {
    QString mapeadas, foco, nome;
    Rodar({"search", "--onlyvisible", "--name", "."}, &mapeadas);
    QStringList titulos;
    for (const QString& id : mapeadas.split('\n', Qt::SkipEmptyParts))
        if (Rodar({"getwindowname", id}, &nome)) titulos << id + " \"" + nome.trimmed() + "\"";
    if (!Rodar({"getwindowfocus", "-f"}, &foco)) foco = "(nenhuma)";
    else if (Rodar({"getwindowname", foco.trimmed()}, &nome)) foco = foco.trimmed() + " \"" + nome.trimmed() + "\"";
    return "janelas visiveis: " + (titulos.isEmpty() ? QString("(nenhuma)") : titulos.join(", ")) +
           "; foco: " + foco.trimmed();
}
