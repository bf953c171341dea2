#pragma once
// A write of one statement. The engine makes a single statement all or
// nothing by itself: inside an enclosing write it needs no savepoint of its
// own (two more statements each time) and simply runs as part of that write,
// whose end commits or undoes it; on its own it is an atomic write like any
// other, committed, watched and run again after a reconnection.
#include <QString>
#include <functional>

class TDados;

void GravarUmComando(TDados& dados, const QString& assunto, const std::function<void()>& comando);
