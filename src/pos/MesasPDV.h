#pragma once
// Restaurant tables: the company's tables as the till shows them, opening a
// table (the table is claimed and its open sale found or created in one
// write, so two tills opening one free table work on one sale), taking up an
// occupied table, the check of a table's stored total, moving one table's
// orders to another, and generating new tables for the register.
#include <QList>
#include <QString>
#include <optional>

class TDados;
class TItemPDV;
class TVendaPDV;

// One row of MESAS as the till and the register show it.
struct TMesa {
    int Codigo = 0;
    QString Descricao, Situacao, Nome;
    int Venda = 0;
    bool Ocupada() const { return Situacao == QLatin1String("O"); }
};

// The display name: "COMANDA 025" when the description holds COMANDA, "MESA
// 012" when it is empty or holds MESA, else its first 30 characters (all in
// capitals, trimmed).
QString VirtualMesa(int codigo, const QString& descricao);
// "OCUPADA" for 'O', "LIVRE" for anything else.
QString VirtualSituacao(const QString& situacao);

// The current company's tables by code.
QList<TMesa> ListarMesas(TDados& dados);
std::optional<TMesa> LerMesa(TDados& dados, int codigo);

// The free/occupied counter of the company's tables; a failing read logs and
// counts zero and zero.
struct TContaMesas {
    int Livres = 0, Ocupadas = 0;
};
TContaMesas ContarMesas(TDados& dados);
QString TextoContaMesas(const TContaMesas& c);

// The terminal's table settings: PEDE_NOME_MESA and SEGUNDOS_ATUALIZA_MESAS,
// each read failing softly (logged, "no" and 0).
struct TTerminalMesas {
    bool PedeNome = false;
    int Segundos = 0;
};
TTerminalMesas LerTerminalMesas(TDados& dados);
// The refresh interval in seconds: 0 off, 1 to 4 count as 5.
int IntervaloDasMesas(int segundos);
// The automatic refresh runs only when no refresh runs, the tables page is
// active, no window is open over the till and the user has been idle for
// more than 2 seconds.
bool PodeAtualizarMesas(bool atualizando, bool paginaAtiva, int nivelModal, int nivelBase, qint64 segundosOcioso);

// The pill and hint line of the current table.
struct TPilulaMesa {
    bool Visivel = false;
    QString Texto, Dica;
};
TPilulaMesa PilulaDaMesa(const std::optional<TMesa>& mesa);

// What opening a table by number finds.
enum class TAberturaPorNumero { NaoExiste, Ocupada, Livre };
TAberturaPorNumero ConferirAberturaPorNumero(TDados& dados, int numero);

class TMesasPDV {
public:
    TMesasPDV(TVendaPDV& venda, TItemPDV& item);

    // Occupies the table (free: with the name given, null when blank) and
    // binds its open sale, created when it has none; the sale's code. The
    // table is claimed by a conditional update before its sale is looked
    // for, in one write: a second till opening it at the same moment waits
    // and then takes the same sale.
    int AbrirMesa(int mesa, const QString& nome);
    // Takes up the table's open sale: an occupied table without one gets a
    // new sale; a free table leaves the screen without a sale (0).
    int SelecionarMesa(int mesa);
    // Only loads the table's open sale (0 when it has none): showing the
    // till never opens a sale by itself.
    int CarregarMesa(int mesa);
    // Rebuilds the sale's totals from its lines when the stored subtotal and
    // the lines' sum differ by half a cent or more; true when rebuilt.
    bool ConferirTotalDaMesa(int venda);
    // Moves every line of the origin's open sale to the destination's open
    // sale (created when it has none), cancels the origin's sale, frees the
    // origin and occupies the destination with its name, in one write with an
    // audit event. An origin without an open sale is refused.
    void TransferirMesa(int origem, int destino);
    // The table of the sale just cancelled goes back to free, without a name.
    void LiberarMesa(int mesa);

private:
    int VendaAbertaDaMesa(int mesa);
    int VendaDaMesaOuNova(int mesa);
    TVendaPDV& m_venda;
    TItemPDV& m_item;
};

// Generates `quantidade` new free tables of the current company in one write,
// numbered after the largest code, described "MESA " + the number; the codes.
QList<int> GerarMesas(TDados& dados, int quantidade);
