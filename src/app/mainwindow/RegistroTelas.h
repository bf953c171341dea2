#pragma once
// The screen registry TELAS (one row per menu item, the item's name being the
// screen's permission key), the menu rights of the logged user, the allowed
// items of each local-copy role and the "Ajusta Menu" clean-up. Plain rules
// over the menu as data (ArvoreMenu.h).
#include "app/mainwindow/ArvoreMenu.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TConexao;

struct TResultadoRegistro {
    int novas = 0;
    int atualizadas = 0;
    int conflitos = 0;
    bool desistiu = false;   // every attempt met another terminal
};

// Reconciles the menu with TELAS (InsereTela). `esperar` sleeps between
// attempts after a conflict (tests count the calls instead).
TResultadoRegistro InsereTela(TConexao& conexao, const QList<TItemTela>& itens,
                              const std::function<void(int ms)>& esperar = {});
constexpr int TentativasDoRegistro = 12;

// "Ajusta Menu": removes rows of screens no longer in the menu (rows without a FLAG stay).
void AjustaMenu(TConexao& conexao, const QList<TItemTela>& itens);

// VISUALIZAR of the user's right rows by screen name.
QHash<QString, QString> DireitosDoUsuario(TConexao& conexao, int usuario);

// What DesabilitaMenus then HabilitaMenus leave on an item.
struct TEstadoItem {
    bool visivel = true;
    bool habilitado = true;
};
// Applies the rights to an item of a level, starting from its current state.
TEstadoItem EstadoPelosDireitos(const TItemTela& item, TEstadoItem atual, const QHash<QString, QString>& direitos);

// Local-copy roles and their allowed items.
enum class TPapelLocal { QuintaveraRemoto, Consulta, Caixa };
const QStringList& ItensPermitidosNaCopia(TPapelLocal papel);
QString TextoDoPapel(TPapelLocal papel);
// Filters the menu on the local copy: a leaf not in the role's list is hidden
// and disabled; a submenu none of whose items survives goes with them.
// Separators are left alone. Only takes away from the state given.
void FiltrarModoLocal(const QList<TItemMenu>& arvore, const QStringList& permitidos, QHash<QString, TEstadoItem>& estado);
