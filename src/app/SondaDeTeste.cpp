/*
 * Serves a local socket that takes one text command per line and answers each with one compact
 * JSON object on a line of its own. The server handles a command in the event loop: the line is
 * split into a command and an argument, the matching widget, menu item or window list is looked up
 * at that moment, and its description is written back. Nothing is remembered between commands, so
 * an answer holds only for the instant it was asked. Positions are in screen coordinates.
 */
#include "app/SondaDeTeste.h"

#include "access/SenhaUsuario.h"

#include "core/log/Log.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace {
// The first cast that fits decides, so the project's own controls are asked before the general Qt
// classes. A widget of no listed class falls back to its "text" property, which gives an empty
// string when it has none.
QString TextoDe(const QWidget* w) {
    if (auto* b = qobject_cast<const TBotaoBS*>(w)) return b->Caption();
    if (auto* l = qobject_cast<const TCampoLista*>(w)) return l->Texto();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    return w->property("text").toString();
}

QJsonObject Retangulo(const QRect& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}};
}

QJsonObject Descrever(const QWidget* w) {
    // The widget's own origin is mapped to the screen, so the test can aim the pointer straight at
    // it: x 100, y 200, w 80, h 24 has its middle at 140, 212.
    QJsonObject o = Retangulo(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    o["achou"] = true;
    o["nome"] = w->objectName();
    o["classe"] = QString::fromLatin1(w->metaObject()->className());
    o["texto"] = TextoDe(w);
    o["habilitado"] = w->isEnabled();
    o["foco"] = w->hasFocus();
    o["janela"] = w->window()->objectName();
    // The key exists only for checkable buttons, so a missing "marcado" differs from an unchecked
    // one.
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) o["marcado"] = b->isChecked();
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QJsonArray itens;
        for (int i = 0; i < c->count(); ++i) itens.append(c->itemText(i));
        o["itens"] = itens;
    }
    return o;
}

// The window the operator is working in: the modal one when there is one.
QWidget* JanelaDaVez() {
    // A modal window is asked first because it blocks input to the windows behind it. The result
    // is null when no window of the program is active.
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    if (QWidget* a = QApplication::activeWindow()) return a;
    return nullptr;
}

// isVisible stays true for a widget scrolled out of its parent's area or covered by a sibling; the
// empty visible region is what rules those out.
bool Mostrado(const QWidget* w) { return w->isVisible() && w->window()->isVisible() && !w->visibleRegion().isEmpty(); }

// A widget of that name in the window of the moment first, then in any
// visible window.
QWidget* Achar(const std::function<bool(const QWidget*)>& casa) {
    // The window of the moment goes to the front and is not listed twice, so a name used both in
    // an open dialog and in the main window behind it resolves to the dialog's widget.
    QList<QWidget*> ordem;
    if (QWidget* j = JanelaDaVez()) ordem << j;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && !ordem.contains(t)) ordem << t;
    for (QWidget* raiz : ordem) {
        // A match that is not shown is passed over and the search goes on, so a hidden namesake
        // does not hide the one on screen.
        if (casa(raiz) && Mostrado(raiz)) return raiz;
        for (QWidget* w : raiz->findChildren<QWidget*>())
            if (casa(w) && Mostrado(w)) return w;
    }
    return nullptr;
}

// Menu items are actions, not widgets, so Achar cannot find them. Their place comes from the menu
// bar or menu that draws them, which must itself be visible: an item inside a closed menu is
// answered as not found until the test opens that menu.
QJsonObject AcharAcao(const QString& nome) {
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible()) continue;
        // The top-level widget is searched along with its children because an open popup menu is
        // itself a top-level widget.
        QList<QWidget*> lugares{t};
        lugares += t->findChildren<QWidget*>();
        for (QWidget* w : lugares) {
            auto* barra = qobject_cast<QMenuBar*>(w);
            auto* menu = qobject_cast<QMenu*>(w);
            if ((!barra && !menu) || !w->isVisible()) continue;
            for (QAction* a : w->actions()) {
                if (a->objectName() != nome || !a->isVisible()) continue;
                const QRect r = barra ? barra->actionGeometry(a) : menu->actionGeometry(a);
                // An action with no area in this bar or menu cannot be clicked there, so the
                // search moves on to the next place.
                if (r.isEmpty()) continue;
                QJsonObject o = Retangulo(QRect(w->mapToGlobal(r.topLeft()), r.size()));
                o["achou"] = true;
                o["habilitado"] = a->isEnabled();
                o["texto"] = a->text();
                o["dica"] = a->toolTip();
                return o;
            }
        }
    }
    return {{"achou", false}};
}

QJsonObject Estado() {
    QJsonObject o;
    auto janela = [](const QWidget* w) {
        // The frame's rectangle includes the title bar and borders, unlike the inner rectangle
        // that Descrever gives.
        QJsonObject j = Retangulo(w->frameGeometry());
        j["nome"] = w->objectName();
        j["classe"] = QString::fromLatin1(w->metaObject()->className());
        j["titulo"] = w->windowTitle();
        return j;
    };
    if (QWidget* m = QApplication::activeModalWidget()) o["modal"] = janela(m);
    if (QWidget* a = QApplication::activeWindow()) o["ativa"] = janela(a);
    // "modal", "ativa" and "foco" are left out when there is none; "janelas" is present even when
    // empty.
    if (QWidget* f = QApplication::focusWidget()) o["foco"] = Descrever(f);
    QJsonArray todas;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->isWindow() && !qobject_cast<QMenu*>(t)) todas.append(janela(t));
    o["janelas"] = todas;
    return o;
}

QJsonObject Responder(const QString& linha) {
    const QString comando = linha.section(QLatin1Char(' '), 0, 0);
    // The argument is everything after the first space, so it may hold spaces itself: "TEXTO Nova
    // venda" gives the command TEXTO and the argument "Nova venda".
    const QString arg = linha.section(QLatin1Char(' '), 1);
    if (comando == QLatin1String("ESTADO")) return Estado();
    if (comando == QLatin1String("ACAO")) return AcharAcao(arg);
    // How long the last login's password comparison took, so that a start-up
    // measurement can take that round's own derivation apart. Only the number.
    if (comando == QLatin1String("DERIVACAO"))
        return {{"ms", double(uSenhaUsuario::DuracaoDaUltimaDerivacao().count()) / 1e6}};
    // The whole screen as the operator sees it, into the file the test names.
    if (comando == QLatin1String("FOTO")) {
        QScreen* tela = QGuiApplication::primaryScreen();
        // Here "achou" tells whether the picture was written: it is false with no primary screen
        // or when the file cannot be saved.
        return {{"achou", tela && tela->grabWindow(0).save(arg, "PNG")}};
    }
    QWidget* w = nullptr;
    if (comando == QLatin1String("ACHAR")) w = Achar([&](const QWidget* x) { return x->objectName() == arg; });
    else if (comando == QLatin1String("TEXTO"))
        w = Achar([&](const QWidget* x) {
            // A caption may carry its key in front ("Enter · Confirmar").
            const QString t = TextoDe(x);
            // Only buttons are matched by text, so a label with the same words is not returned.
            // With the argument "Confirmar", both "Confirmar" and "Enter · Confirmar" match, but
            // "Reconfirmar" does not.
            return (qobject_cast<const TBotaoBS*>(x) || qobject_cast<const QAbstractButton*>(x)) &&
                   (t == arg || t.endsWith(QString::fromUtf8("· ") + arg));
        });
    else return {{"erro", "comando desconhecido"}};
    return w ? Descrever(w) : QJsonObject{{"achou", false}};
}
}  // namespace

void InstalarSondaDeTeste(QObject* dono) {
    const QString caminho = qEnvironmentVariable("QUINTAVERA_SONDA");
    if (caminho.isEmpty()) return;
    auto* servidor = new QLocalServer(dono);
    // A socket file left by a run that ended abruptly would make listen fail on Unix, so it is
    // removed first.
    QLocalServer::removeServer(caminho);
    // A failure to listen is only logged; the program starts without the probe.
    if (!servidor->listen(caminho)) {
        LogAviso(QStringLiteral("Sistema"), QStringLiteral("sonda de teste"), servidor->errorString());
        return;
    }
    LogInfo(QStringLiteral("Sistema"), QStringLiteral("sonda de teste"), caminho);
    QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor] {
        while (QLocalSocket* s = servidor->nextPendingConnection()) {
            // The server is the parent of its sockets and would keep each one until its own end,
            // so a socket is released when its client leaves.
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
                // One readyRead may bring several lines or only part of one; an incomplete line
                // stays in the buffer until the rest arrives.
                while (s->canReadLine()) {
                    const QString linha = QString::fromUtf8(s->readLine()).trimmed();
                    s->write(QJsonDocument(Responder(linha)).toJson(QJsonDocument::Compact) + '\n');
                }
                s->flush();
            });
        }
    });
}
