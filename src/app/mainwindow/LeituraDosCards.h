// The home cards' figures read apart from the screen: each card's loader
// writes its value lines into a list that the main window then shows, so the
// reading can run on a thread and a connection of its own while the window
// paints.
#pragma once

#include "platform/db/Conexao.h"
#include "ui/shell/RegistroShell.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <thread>

// One value line of a card as its loader set it.
struct TValorCard {
    QString painel, rotulo, texto, dica;
    int pendentes = -1;  // a pending or contingency count (red from 1 on); -1: a plain value
};

// Runs each card's loader on `conexao`. A card that fails is logged and its
// lines are left out (they keep their text); the next card is still read. A
// card that took 1000 ms or more logs "card lento".
QList<TValorCard> LerCards(TConexao& conexao, int empresa, const QDate& hoje, const QList<TCardRegistrado>& cards);

// Runs `ler` on a thread with a connection of its own, with the same session
// settings as the window's. `entregar` runs on that thread afterwards: true
// when `ler` ran to its end there; false when that connection could not be
// made or the reading failed (the log says `evento`; the caller then reads on
// its own connection).
class TLeituraAoLado {
public:
    void Iniciar(const TParametrosConexao& params, const QString& evento, std::function<void(TConexao&)> ler,
                 std::function<void(bool lido)> entregar);

private:
    std::jthread m_fio;  // joined when destroyed: the window waits for a reading under way
};
