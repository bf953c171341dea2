#pragma once
// The main window's navigation as plain rules: the side bar's category icons,
// the badges that the notification centre's items put on the menu, and the
// top-level item of a menu item.
#include "app/mainwindow/ArvoreMenu.h"
#include "ui/notifications/Notificacoes.h"
#include "ui/shell/Sidebar.h"

#include <QList>
#include <QPair>

// The icons of the top menu items, registered before the side bar is built.
const QList<TIconeMenu>& IconesDoMenuLateral();

// Each notification whose action names a menu item counts one on that item and
// on each of its ancestors up to the top; the badge shows the count in the
// colour of the highest level among them (amber warning, red critical, else
// blue). Names are compared without regard to case.
QList<TPastilhaMenu> PastilhasDasNotificacoes(const QList<TItemMenu>& arvore,
                                              const QList<QPair<QString, TNivelNotificacao>>& acoes);

// The top-level item holding an item (itself at the top), or null.
const TItemMenu* TopoDoItem(const QList<TItemMenu>& arvore, const QString& nome);
