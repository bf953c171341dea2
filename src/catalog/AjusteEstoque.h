#pragma once
// The manual stock adjustment: an entry or exit typed by hand on the real or
// the fiscal balance, with one of fourteen fixed reasons, journalled in
// ACERTA_ESTOQUE. The balance change and its journal row commit together or
// not at all. The screen sits on top of these rules and shows the refusals.
#include "platform/base/Decimal.h"

#include <QString>
#include <vector>

class TDados;

struct TMotivoAjuste {
    QString Legenda;    // MOTIVO, as shown in the list box
    QString Transacao;  // TRANSACAO
    bool Entrada;
    bool Saida;
};
const std::vector<TMotivoAjuste>& MotivosDeAjuste();
// The reason of a caption (trimmed, ignoring case), or null.
const TMotivoAjuste* MotivoDaLegenda(const QString& legenda);

enum class TEixoAjuste { Real = 1, Fiscal = 2 };

struct TEntradaAjuste {
    int Codigo = 0;  // 0 for a new entry
    int Produto = 0;
    QString Motivo;  // the caption
    QString ES;      // "E" or "S"; decided by the difference in counted mode
    Decimal Quantidade;
    bool SaldoContado = false;  // the quantity typed is the counted balance
};

struct TRecusaAjuste {
    QString Titulo;
    QString Mensagem;
    QString Campo;
    bool Vazia() const { return Mensagem.isEmpty(); }
};

class TAjusteEstoque {
public:
    TAjusteEstoque(TDados& dados, TEixoAjuste eixo) : d(dados), m_eixo(eixo) {}
    // Checks and, when they pass, moves the balance and writes the journal
    // entry in one transaction. In counted mode it asks the operator to
    // confirm the movement it worked out (through the dialog routines); a "no"
    // comes back as an empty refusal with nothing written and `gravou` false.
    TRecusaAjuste Gravar(TEntradaAjuste& entrada, bool* gravou = nullptr);
    // Undoes the entry's movement on its axis and deletes it, together.
    void Excluir(int codigo);

private:
    Decimal SaldoAtual(int produto);
    TRecusaAjuste Conferir(TEntradaAjuste& e, bool& seguir);
    TDados& d;
    TEixoAjuste m_eixo;
};

// A quantity as the adjustment's messages show it ("###0.###", decimal comma).
QString QuantidadeDoAjuste(const Decimal& v);
