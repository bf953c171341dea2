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
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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

// Runs readings apart from the window, one after the other, on one thread
// and one attachment of their own with the same session settings as the
// window's: the cards and the notices share it, so the opening attaches once
// for all its side readings, not once each. The attachment is made by the
// first reading and kept for the next ones (made again when the parameters
// change or a reading failed). `entregar` runs on that thread after its
// `ler`: true when `ler` ran to its end there; false when the attachment
// could not be made or the reading failed (the log says `evento`; the caller
// then reads on its own connection). A reading queued behind another waits
// for it; the window's thread never does.
class TLeituraAoLado {
public:
    TLeituraAoLado();
    ~TLeituraAoLado();  // waits for a reading under way; the queued ones are dropped
    TLeituraAoLado(const TLeituraAoLado&) = delete;
    TLeituraAoLado& operator=(const TLeituraAoLado&) = delete;

    void Iniciar(const TParametrosConexao& params, const QString& evento, std::function<void(TConexao&)> ler,
                 std::function<void(bool lido)> entregar);

private:
    struct TLeitura {
        TParametrosConexao params;
        QString evento;
        std::function<void(TConexao&)> ler;
        std::function<void(bool)> entregar;
    };
    void Trabalhar(std::stop_token parar);

    std::mutex m_trava;
    std::condition_variable_any m_chegou;
    std::deque<TLeitura> m_fila;
    std::jthread m_fio;  // last: it starts once the queue exists, and stops first
};
