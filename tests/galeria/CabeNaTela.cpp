#include "galeria/CabeNaTela.h"

#include "ui/kit/Botao.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

QString PastaDaGaleria() {
    QString p = QString::fromLocal8Bit(qgetenv("ARERAV_GALERIA"));
    if (p.isEmpty()) p = QStringLiteral(ARERAV_BIN_DIR "/../artefatos/galeria/telas");
    QDir().mkpath(p);
    return QDir::cleanPath(p) + '/';
}

namespace {
bool DentroDeRolagem(const QWidget* b, const QWidget* janela) {
    for (const QWidget* p = b->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}
// Part of the button lies outside a box it sits in, so that part is never drawn.
bool Cortado(const QWidget* b, const QWidget* janela) {
    const QRect r(b->mapTo(janela, QPoint(0, 0)), b->size());
    for (const QWidget* p = b->parentWidget(); p && p != janela; p = p->parentWidget())
        if (!QRect(p->mapTo(janela, QPoint(0, 0)), p->size()).contains(r)) return true;
    return false;
}
}  // namespace

void CabeNaTela(QWidget* w, const QString& nome) {
    if (!w->isWindow()) return;
    const QSize tela(1366, 768);
    const QSize minimo = w->minimumSize().expandedTo(w->minimumSizeHint());
    EXPECT_LE(minimo.width(), tela.width()) << nome.toStdString();
    EXPECT_LE(minimo.height(), tela.height()) << nome.toStdString();
    const QSize antes = w->size();
    w->resize(antes.boundedTo(tela));
    QApplication::processEvents();
    const QRect janela = w->rect();
    for (QWidget* b : w->findChildren<QWidget*>()) {
        if (!qobject_cast<TBotaoBS*>(b) && !qobject_cast<QAbstractButton*>(b)) continue;
        if (!b->isVisibleTo(w) || b->size().isEmpty() || DentroDeRolagem(b, w)) continue;
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(janela.contains(r)) << nome.toStdString() << ": " << b->objectName().toStdString() << " fora da janela";
        EXPECT_FALSE(Cortado(b, w)) << nome.toStdString() << ": " << b->objectName().toStdString() << " cortado pela caixa em que está";
    }
    w->resize(antes);
    QApplication::processEvents();
}

void Fotografar(QWidget* w, const QString& nome) {
    if (!w->isVisible()) w->show();
    QApplication::processEvents();
    CabeNaTela(w, nome);
    const QPixmap px = w->grab();
    ASSERT_FALSE(px.isNull()) << nome.toStdString();
    EXPECT_TRUE(px.save(PastaDaGaleria() + nome + ".png")) << nome.toStdString();
}
