/*
 * Drives the program under test as an operator would: it starts it as a child process on a virtual
 * display, sends mouse and key events there, and asks over a local socket where widgets are and
 * what they show. Perguntar carries each question, Esperar polls on its answers, and the clicking
 * and typing helpers wait for a condition before they act. Waits that run out end in Falhou, which
 * records the failure and throws TParada, so the steps after it do not run. IniciarTela must come
 * before Abrir, which passes the display on to the program.
 */
#include "jornada/Jornada.h"

#include "support/Ambiente.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QRect>
#include <QThread>
#include <gtest/gtest.h>

TJornada::TJornada(QString pasta, QString fotos)
    : m_pasta(std::move(pasta)), m_fotos(std::move(fotos)), m_ambiente(QProcessEnvironment::systemEnvironment()) {
    m_socket = m_pasta + "sonda";
    // Pictures of an earlier run go first, so the numbering starts in an empty folder. Everything
    // under `fotos` is deleted, so it must be a folder used for nothing else.
    QDir(m_fotos).removeRecursively();
    QDir().mkpath(m_fotos);
    QDir().mkpath(m_pasta + "run");
}

TJornada::~TJornada() {
    if (Rodando()) {
        m_programa.kill();
        m_programa.waitForFinished(10000);
    }
}

void TJornada::Abrir() {
    // Works on a copy, so m_ambiente keeps only what the system and Ambiente() gave. The inserts
    // below win over a value of the same name set there, and a call to Ambiente() counts from the
    // next Abrir.
    QProcessEnvironment env = m_ambiente;
    env.insert("QUINTAVERA_PASTA", m_pasta);
    env.insert("QUINTAVERA_SONDA", m_socket);
    env.insert("XDG_RUNTIME_DIR", m_pasta + "run");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", m_tela.Display());
    env.remove("QUINTAVERA_ROTEIRO_DIALOGOS");
    m_programa.setProcessEnvironment(env);
    m_programa.setProcessChannelMode(QProcess::ForwardedChannels);
    m_programa.start(ExecutavelQuintavera(), {});
    ASSERT_TRUE(m_programa.waitForStarted(10000));
    // A started process is not yet listening on its socket; any non-empty answer shows that it is.
    Esperar("o programa responder", [&] { return !Perguntar("ESTADO").isEmpty(); }, 60000);
}

int TJornada::EsperarFim(int ms) {
    if (!m_programa.waitForFinished(ms)) {
        Falhou("o programa terminar sozinho");
        return -1;
    }
    return m_programa.exitCode();
}

// Waits for the process to be gone, because QProcess does not start again while the old one is
// running.
void TJornada::Matar() {
    m_programa.kill();
    m_programa.waitForFinished(10000);
}

// Opens a new connection for each question: one line out, one line of JSON back. No connection
// within 1 s, no full line within about 5 s, or a line that is not a JSON object all give an empty
// object. Its missing keys read as false, 0 or "", so polling callers simply take it as "not yet".
QJsonObject TJornada::Perguntar(const QString& comando) {
    QLocalSocket s;
    s.connectToServer(m_socket);
    if (!s.waitForConnected(1000)) return {};
    s.write(comando.toUtf8() + '\n');
    s.flush();
    QElapsedTimer t;
    t.start();
    // The program answers between two events; a long task holds it.
    while (!s.canReadLine() && t.elapsed() < 5000) s.waitForReadyRead(100);
    if (!s.canReadLine()) return {};
    return QJsonDocument::fromJson(s.readLine()).object();
}

bool TJornada::Esperar(const QString& oque, const std::function<bool()>& pronto, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (pronto()) return true;
        // Once the program has ended, waiting out the rest of the time would change nothing.
        if (!Rodando()) break;
        QThread::msleep(40);
    }
    // One last look, for a condition that came true during the final pause or just as the program
    // ended.
    if (pronto()) return true;
    Falhou(oque);
    return false;
}

QJsonObject TJornada::Widget(const QString& nome, int ms) {
    QJsonObject w;
    Esperar("o campo " + nome + " na tela", [&] {
        w = Perguntar("ACHAR " + nome);
        return w.value("achou").toBool();
    }, ms);
    return w;
}

// A modal window takes precedence over the active one. With neither, the result is just "/".
QString TJornada::JanelaDaVez() {
    const QJsonObject e = Perguntar("ESTADO");
    const QJsonObject j = e.contains("modal") ? e["modal"].toObject() : e["ativa"].toObject();
    return j["classe"].toString() + "/" + j["nome"].toString();
}

QString TJornada::Bibliotecas() const {
    return LerTexto(QStringLiteral("/proc/%1/maps").arg(m_programa.processId()));
}

bool TJornada::EsperarJanela(const QString& nomeOuClasse, int ms) {
    // Without a window manager no window may be the active one: then the
    // window of that name must be the only one shown.
    return Esperar("a janela " + nomeOuClasse, [&] {
        const QJsonObject e = Perguntar("ESTADO");
        const auto casa = [&](const QJsonObject& j) { return j["classe"].toString() == nomeOuClasse || j["nome"].toString() == nomeOuClasse; };
        // While a modal window is open it alone decides: a match behind it does not count.
        if (e.contains("modal")) return casa(e["modal"].toObject());
        if (e.contains("ativa")) return casa(e["ativa"].toObject());
        const QJsonArray todas = e["janelas"].toArray();
        return todas.size() == 1 && casa(todas[0].toObject());
    }, ms);
}

bool TJornada::NaTela(const QJsonObject& w) const {
    const int x = w["x"].toInt(), y = w["y"].toInt();
    // The far edges may touch the border: at x 1300 a width of 66 ends at 1366 and fits, 67 does
    // not.
    return x >= 0 && y >= 0 && x + w["w"].toInt() <= Largura && y + w["h"].toInt() <= Altura;
}

void TJornada::ClicarEm(const QJsonObject& w, const QString& oque) {
    // A failed EXPECT does not stop the click; the journey's tests stop after the step, through
    // HasFailure().
    EXPECT_TRUE(NaTela(w)) << oque.toStdString() << " fora da tela de " << Largura << "x" << Altura << ": "
                           << QJsonDocument(w).toJson(QJsonDocument::Compact).toStdString();
    const int cx = w["x"].toInt() + w["w"].toInt() / 2, cy = w["y"].toInt() + w["h"].toInt() / 2;
    // A notification's toast over the spot goes away by itself: the operator waits for it.
    Esperar("nenhum aviso sobre " + oque, [&] {
        for (const QJsonValue& v : Perguntar("ESTADO")["janelas"].toArray()) {
            const QJsonObject j = v.toObject();
            if (j["classe"].toString() == QLatin1String("TFormToast") &&
                QRect(j["x"].toInt(), j["y"].toInt(), j["w"].toInt(), j["h"].toInt()).contains(cx, cy))
                return false;
        }
        return true;
    }, 30000);
    ASSERT_TRUE(m_tela.Xdotool({"mousemove", QString::number(cx), QString::number(cy)}));
    ASSERT_TRUE(m_tela.Xdotool({"click", "1"}));
}

void TJornada::Clicar(const QString& nome) {
    QJsonObject w;
    Esperar(nome + " habilitado", [&] {
        w = Perguntar("ACHAR " + nome);
        return w.value("achou").toBool() && w.value("habilitado").toBool();
    });
    ClicarEm(w, nome);
}

void TJornada::ClicarAPartirDaEsquerda(const QString& nome, int dx) {
    QJsonObject w;
    Esperar(nome + " habilitado", [&] {
        w = Perguntar("ACHAR " + nome);
        return w.value("achou").toBool() && w.value("habilitado").toBool();
    });
    ASSERT_LT(dx, w["w"].toInt()) << nome.toStdString();
    // Narrows the rectangle to two pixels so that the centre ClicarEm works out falls on `dx`.
    // With x 100 and dx 30 it becomes x 129, width 2, and the click lands on 129 + 1 = 130.
    w["x"] = w["x"].toInt() + dx - 1;
    w["w"] = 2;
    ClicarEm(w, nome);
}

void TJornada::Arrastar(const QString& nome, const QPoint& de, const QPoint& para) {
    const QJsonObject w = Widget(nome);
    const QPoint origem(w["x"].toInt(), w["y"].toInt());
    auto mover = [&](const QPoint& p) {
        const QPoint tela = origem + p;
        ASSERT_TRUE(m_tela.Xdotool({"mousemove", QString::number(tela.x()), QString::number(tela.y())}));
    };
    mover(de);
    ASSERT_TRUE(m_tela.Xdotool({"mousedown", "1"}));
    constexpr int passos = 8;
    // Multiplies before dividing, so the eighth step lands exactly on `para`. A drag of 80 pixels
    // to the right moves 10 at a time; equal points skip the loop.
    for (int i = 1; de != para && i <= passos; ++i) mover(de + (para - de) * i / passos);
    ASSERT_TRUE(m_tela.Xdotool({"mouseup", "1"}));
}

void TJornada::ClicarBotao(const QString& texto, int ms) {
    QJsonObject w;
    Esperar("o botao \"" + texto + "\"", [&] {
        w = Perguntar("TEXTO " + texto);
        return w.value("achou").toBool() && w.value("habilitado").toBool();
    }, ms);
    ClicarEm(w, texto);
}

void TJornada::Menu(const QStringList& caminho) {
    for (const QString& item : caminho) {
        QJsonObject a;
        // Each item is awaited in turn, since a sub-menu's item can be clicked only after its
        // parent has opened.
        Esperar("o item de menu " + item, [&] {
            a = Perguntar("ACAO " + item);
            return a.value("achou").toBool() && a.value("habilitado").toBool();
        });
        ClicarEm(a, item);
    }
}

void TJornada::Preencher(const QString& nome, const QString& texto) {
    Clicar(nome);
    QJsonObject w;
    // Keys go to whatever has the focus, so clearing and typing must wait until this field has it.
    Esperar(nome + " com o foco", [&] {
        w = Perguntar("ACHAR " + nome);
        return w.value("foco").toBool();
    }, 10000);
    Tecla("ctrl+a");
    Tecla("BackSpace");
    Digitar(texto);
    Esperar(nome + " = \"" + texto + "\"", [&] { return Texto(nome) == texto; }, 10000);
}

void TJornada::SemAvisos() {
    QElapsedTimer t;
    t.start();
    bool vistos = false;
    Esperar("os avisos da abertura irem embora", [&] {
        bool agora = false;
        for (const QJsonValue& v : Perguntar("ESTADO")["janelas"].toArray())
            agora |= v.toObject()["classe"].toString() == QLatin1String("TFormToast");
        vistos |= agora;
        // Having no toast is not enough, as the first may not have come up yet. If one shows at 2
        // s and leaves at 7 s, the wait ends at 7 s; if none shows, it ends just after 12 s.
        return !agora && (vistos || t.elapsed() > 12000);
    }, 90000);
}

void TJornada::Escolher(const QString& nome, const QString& item) {
    Clicar(nome);
    // Only four characters are typed, "BOLE" for "BOLETO". If another item starts the same way and
    // is picked, the check below fails.
    Digitar(item.left(4));
    Tecla("Return");
    Esperar(nome + " = \"" + item + "\"", [&] { return Texto(nome) == item; }, 10000);
}

void TJornada::Marcar(const QString& nome, bool marcado) {
    // A click toggles the box, so it is sent only when the state differs.
    if (Perguntar("ACHAR " + nome).value("marcado").toBool() != marcado) Clicar(nome);
    Esperar(nome + (marcado ? " marcado" : " desmarcado"),
            [&] { return Perguntar("ACHAR " + nome).value("marcado").toBool() == marcado; }, 10000);
}

void TJornada::Digitar(const QString& texto) {
    // The "--" ends xdotool's options, so a text that begins with a hyphen is still typed.
    ASSERT_TRUE(m_tela.Xdotool({"type", "--delay", "12", "--", texto}));
}

void TJornada::Tecla(const QString& tecla) { ASSERT_TRUE(m_tela.Xdotool({"key", "--delay", "30", tecla})); }

void TJornada::Foto(const QString& nome) {
    // The counter is padded to two digits, so the first picture is "01-" plus its name. The
    // program is given the path and its answer is not checked.
    const QString arquivo = QStringLiteral("%1/%2-%3.png").arg(m_fotos).arg(++m_fotosTiradas, 2, 10, QLatin1Char('0')).arg(nome);
    Perguntar("FOTO " + arquivo);
}

QString TJornada::Log(const QString& area) const {
    return LerTexto(m_pasta + "logs/" + QDate::currentDate().toString("yyyy-MM-dd") + "/" + area + ".log");
}

QStringList TJornada::Erros() const {
    QStringList r;
    // The tag is matched with its inner space. A day without a log folder gives an empty list.
    for (const QFileInfo& f : QDir(m_pasta + "logs/" + QDate::currentDate().toString("yyyy-MM-dd")).entryInfoList(QDir::Files))
        for (const QString& l : LerTexto(f.filePath()).split('\n'))
            if (l.contains("[ERRO ]")) r << f.fileName() + ": " + l;
    return r;
}

// Asks through Perguntar and not Esperar, which would come back here on failure. If the program is
// dead, the state is empty but the last 3000 characters of each log of the day are still reported.
// The failure is recorded before the throw because the tests catch TParada and just return.
void TJornada::Falhou(const QString& oque) {
    Foto("falha");
    const QJsonObject estado = Perguntar("ESTADO");
    QString logs;
    for (const QFileInfo& f : QDir(m_pasta + "logs/" + QDate::currentDate().toString("yyyy-MM-dd")).entryInfoList(QDir::Files))
        logs += "== " + f.fileName() + "\n" + LerTexto(f.filePath()).right(3000) + "\n";
    ADD_FAILURE() << "esperava " << oque.toStdString() << "\nestado: "
                  << QJsonDocument(estado).toJson(QJsonDocument::Compact).toStdString() << "\n"
                  << logs.toStdString();
    throw TParada{};
}
