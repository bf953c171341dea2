#pragma once
// The main menu as data: every item's component name (the screen's
// permission key) and caption, in menu order. The main window builds its menu
// bar from it, and the screen registry walks it without a screen.
#include <QList>
#include <QString>

struct TItemMenu {
    QString nome;
    QString caption;
    QList<TItemMenu> filhos;
    bool oculto = false;   // only a permission key of a settings page
    QString dica;
};

const QList<TItemMenu>& ArvoreMenuPrincipal();

// One item as the registry sees it: level 0 to 3 and the position of its top item.
struct TItemTela {
    QString nome;
    QString caption;
    int nivel = 0;
    int pai = 0;
    bool separador = false;
};
// Levels 0, 1, 2 and 3 in that order, each level in menu order.
QList<TItemTela> ItensPorNivel(const QList<TItemMenu>& arvore);

// Accents removed as the registry stores captions.
QString TirarAcentos(const QString& texto);
