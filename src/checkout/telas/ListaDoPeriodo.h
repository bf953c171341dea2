#pragma once
// What the back office's lists of a period share: the filter row (from, to,
// status) and the busy cursor while an outside service is asked.
#include <QStringList>

class QHBoxLayout;
class QWidget;
class TCampoData;
class TCampoLista;

struct TFiltroDoPeriodo {
    TCampoData *De = nullptr, *Ate = nullptr;
    TCampoLista* Status = nullptr;
};
// The row "De" / "Até" / "Status" with the period ending today and starting
// `dias` before it, the first status chosen.
QHBoxLayout* CriarFiltroDoPeriodo(QWidget* dono, int dias, const QStringList& status, const QStringList& rotulos,
                                  TFiltroDoPeriodo& filtro);

// The busy cursor (and the button off, when one is given) for its lifetime.
class TOcupado {
public:
    explicit TOcupado(QWidget* botao = nullptr);
    ~TOcupado();
    TOcupado(const TOcupado&) = delete;
    TOcupado& operator=(const TOcupado&) = delete;

private:
    QWidget* m_botao;
};
