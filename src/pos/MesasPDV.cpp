/*
 * Keeps the restaurant tables of the till: lists and counts them, ties each one to its open sale,
 * and opens, moves, frees or creates them. The open sale is looked up in VENDAS_MASTER by table
 * number, while MESAS.FK_VENDA is written but not used for that lookup. Writes to several rows run
 * inside one GravarAtomico, which first updates the table's row so that tills take turns, then
 * finds or creates the sale. The screen is pointed at the sale only after that write has returned,
 * and at no sale when opening or moving fails. The free functions need only the data connection,
 * while TMesasPDV works on the shared current sale and lets the item object redo totals.
 */
#include "pos/MesasPDV.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/AuditoriaPDV.h"
#include "pos/ConsultasPDV.h"
#include "pos/ItemPDV.h"
#include "pos/VendaPDV.h"

namespace {
const QString kPDV = QStringLiteral("PDV");
// The company's tables; rows written before tables carried their company
// belong to whichever company opens them.
const QString kDaEmpresa = QStringLiteral("(FK_EMPRESA = :E or FK_EMPRESA is null)");

// Reads by position, so both queries that use it must select CODIGO, DESCRICAO, SITUACAO, NOME,
// FK_VENDA in this order. The query must stand on a row.
TMesa MesaDaLinha(const TConsulta& q) {
    TMesa m;
    m.Codigo = q.Campo(0).ComoInteiro();
    m.Descricao = q.Campo(1).ComoTexto();
    m.Situacao = q.Campo(2).ComoTexto().trimmed().toUpper();
    m.Nome = q.Campo(3).ComoTexto().trimmed();
    m.Venda = q.Campo(4).ComoInteiro();
    return m;
}

// Pads to three digits but never cuts: 7 gives "007", 1200 stays "1200".
QString Mesa3(int codigo) { return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0')); }
}  // namespace

// Builds the label from the description, ignoring case. Table 7 described as "Mesa do canto" or
// left blank shows "MESA 007", "Comanda" shows "COMANDA 007", and "Varanda" shows "VARANDA"
// without a number. COMANDA is tested first, so a text holding both words counts as a comanda.
QString VirtualMesa(int codigo, const QString& descricao) {
    const QString d = descricao.trimmed().toUpper();
    if (d.contains(QLatin1String("COMANDA"))) return QStringLiteral("COMANDA ") + Mesa3(codigo);
    if (d.isEmpty() || d.contains(QLatin1String("MESA"))) return QStringLiteral("MESA ") + Mesa3(codigo);
    return d.left(30);
}

// Only 'O' means occupied; a null, blank or unknown state reads as free.
QString VirtualSituacao(const QString& situacao) {
    return situacao.trimmed().toUpper() == QLatin1String("O") ? QStringLiteral("OCUPADA") : QStringLiteral("LIVRE");
}

QList<TMesa> ListarMesas(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, DESCRICAO, SITUACAO, NOME, FK_VENDA from MESAS where ") + kDaEmpresa +
                               QStringLiteral(" order by CODIGO"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    QList<TMesa> mesas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) mesas << MesaDaLinha(q);
    return mesas;
}

// Nothing comes back for an unknown number and equally for a table that belongs to another
// company.
std::optional<TMesa> LerMesa(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, DESCRICAO, SITUACAO, NOME, FK_VENDA from MESAS where CODIGO = :C "
                                          "and ") + kDaEmpresa);
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    if (q.Vazia()) return std::nullopt;
    return MesaDaLinha(q);
}

// A failure is logged and gives default counts instead of an exception, so the counter cannot stop
// its caller.
TContaMesas ContarMesas(TDados& d) {
    try {
        TConsulta q(d.Conexao, QStringLiteral("select sum(case when SITUACAO = 'O' then 1 else 0 end), count(*) from MESAS "
                                              "where ") + kDaEmpresa);
        q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Abrir();
        TContaMesas c;
        c.Ocupadas = q.Campo(0).ComoInteiro();
        // Free is whatever is not 'O', null states included: 10 tables with 3 occupied give 7
        // free.
        c.Livres = q.Campo(1).ComoInteiro() - c.Ocupadas;
        return c;
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("contador de mesas"), MensagemDaExcecao(e));
        return {};
    }
}

QString TextoContaMesas(const TContaMesas& c) {
    return QString::fromUtf8("%1 livres · %2 ocupadas").arg(c.Livres).arg(c.Ocupadas);
}

TTerminalMesas LerTerminalMesas(TDados& d) {
    TTerminalMesas t;
    // Each setting has its own query and its own catch, so a column that cannot be read leaves the
    // other one intact. A till without a row and a failed read both give an empty text.
    const auto ler = [&](const QString& coluna) -> QString {
        try {
            // The column comes from the code, never from outside.
            TConsulta q(d.Conexao, QStringLiteral("select first 1 ") + coluna +
                                       QStringLiteral(" from VENDAS_TERMINAIS where upper(NOME) = upper(:NOME)"));
            q.Param(QStringLiteral("NOME")).ComoTexto(NomeDoTerminal(d));
            q.Abrir();
            return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
        } catch (const std::exception& e) {
            LogErro(kPDV, QStringLiteral("ler ") + coluna, MensagemDaExcecao(e));
            return {};
        }
    };
    t.PedeNome = ler(QStringLiteral("PEDE_NOME_MESA")).toUpper() == QLatin1String("S");
    // toInt gives 0 for an empty or non-numeric text, which IntervaloDasMesas turns into no
    // refresh interval.
    t.Segundos = ler(QStringLiteral("SEGUNDOS_ATUALIZA_MESAS")).toInt();
    return t;
}

// Zero or less stays 0; any positive value is raised to at least 5 seconds: 3 becomes 5, 30 stays
// 30.
int IntervaloDasMesas(int segundos) { return segundos <= 0 ? 0 : qMax(5, segundos); }

// All four conditions must hold: no refresh already running, the page in front, no dialog open
// above the base level, and more than 2 seconds without input (2 is refused, 3 passes).
bool PodeAtualizarMesas(bool atualizando, bool paginaAtiva, int nivelModal, int nivelBase, qint64 segundosOcioso) {
    return !atualizando && paginaAtiva && nivelModal <= nivelBase && segundosOcioso > 2;
}

// Three cases: no table fills only the hint, a free table tells how to open it, an occupied one
// shows its name, or a general text when it has none, followed by the shortcuts.
TPilulaMesa PilulaDaMesa(const std::optional<TMesa>& mesa) {
    TPilulaMesa p;
    if (!mesa) {
        p.Dica = QStringLiteral("Nenhuma mesa cadastrada neste sistema.");
        return p;
    }
    p.Visivel = true;
    if (!mesa->Ocupada()) {
        p.Texto = QStringLiteral("LIVRE");
        p.Dica = QString::fromUtf8("Duplo clique na mesa para abrir  ·  Ctrl+N abre pelo número");
        return p;
    }
    p.Texto = QStringLiteral("OCUPADA");
    const QString cauda = QString::fromUtf8("  ·  F7 fecha a conta  ·  Ctrl+B transfere");
    p.Dica = (mesa->Nome.isEmpty() ? QString::fromUtf8("Lançando nesta mesa") : mesa->Nome) + cauda;
    return p;
}

// Reads without locking, so the answer holds only for that moment; AbrirMesa makes its own claim
// on the table when it writes.
TAberturaPorNumero ConferirAberturaPorNumero(TDados& d, int numero) {
    const std::optional<TMesa> m = LerMesa(d, numero);
    if (!m) return TAberturaPorNumero::NaoExiste;
    return m->Ocupada() ? TAberturaPorNumero::Ocupada : TAberturaPorNumero::Livre;
}

// ---------------------------------------------------------------- the till's tables

TMesasPDV::TMesasPDV(TVendaPDV& venda, TItemPDV& item) : m_venda(venda), m_item(item) {}

// The sale in progress is the one in 'X' from the restaurant screen for this company and table;
// with several, the highest code wins. An aggregate without grouping returns one row even when
// nothing matches, so callers test for a code above zero rather than for an empty result.
int TMesasPDV::VendaAbertaDaMesa(int mesa) {
    TDados& d = m_venda.Dados();
    TConsulta q(d.Conexao, QStringLiteral("select max(CODIGO) from VENDAS_MASTER where SITUACAO = 'X' and FKEMPRESA = :E "
                                          "and TELA = 'RESTAURANTE' and FK_MESA = :M"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Param(QStringLiteral("M")).ComoInteiro(mesa);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// Inside the caller's write, with the table's row already locked by it.
int TMesasPDV::VendaDaMesaOuNova(int mesa) {
    TDados& d = m_venda.Dados();
    m_venda.Mesa = mesa;
    int venda = VendaAbertaDaMesa(mesa);
    if (venda <= 0) {
        venda = m_venda.inserevenda();
    } else {
        // A sale already open on the table is brought to today's date and this till's current lot,
        // so one begun yesterday carries today's date once the table is opened again.
        TConsulta u(d.Conexao, QStringLiteral("update VENDAS_MASTER set DATA_EMISSAO = current_date, DATA_SAIDA = "
                                              "current_date, LOTE = :L where CODIGO = :C"));
        u.Param(QStringLiteral("L")).ComoInteiro(d.Lote);
        u.Param(QStringLiteral("C")).ComoInteiro(venda);
        u.Executar();
    }
    // Written for a found sale as well as a new one, so the table's row points at the sale in use
    // even if it held another code before.
    TConsulta f(d.Conexao, QStringLiteral("update MESAS set FK_VENDA = :V where CODIGO = :M"));
    f.Param(QStringLiteral("V")).ComoInteiro(venda);
    f.Param(QStringLiteral("M")).ComoInteiro(mesa);
    f.Executar();
    return venda;
}

// Opens a free table or joins an occupied one, returning its sale. The name, cut to 25 characters,
// is stored only when this call takes the table; on an occupied table it is ignored and the
// existing name stays.
int TMesasPDV::AbrirMesa(int mesa, const QString& nome) {
    TDados& d = m_venda.Dados();
    const QString n = nome.trimmed().left(25);
    int venda = 0;
    bool ocupou = false;
    try {
        d.GravarAtomico(QStringLiteral("abertura da mesa"), [&] {
            // The claim: only a free table takes the name. An occupied one is
            // still written (its row locked) so that finding or creating its
            // sale below runs on one till at a time.
            TConsulta livre(d.Conexao, QStringLiteral("update MESAS set SITUACAO = 'O', NOME = :N where CODIGO = :M and ") +
                                           kDaEmpresa + QStringLiteral(" and coalesce(SITUACAO, 'L') <> 'O'"));
            livre.Param(QStringLiteral("N")) = n.isEmpty() ? QVariant() : QVariant(n);
            livre.Param(QStringLiteral("M")).ComoInteiro(mesa);
            livre.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
            livre.Executar();
            // No row affected means either occupied or not there for this company. The second
            // update tells them apart: it matches an occupied table, and zero rows again means the
            // number does not exist.
            ocupou = livre.RegistrosAfetados() > 0;
            if (!ocupou) {
                TConsulta trava(d.Conexao, QStringLiteral("update MESAS set SITUACAO = 'O' where CODIGO = :M and ") + kDaEmpresa);
                trava.Param(QStringLiteral("M")).ComoInteiro(mesa);
                trava.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
                trava.Executar();
                if (trava.RegistrosAfetados() == 0)
                    throw Excecao(QString::fromUtf8("Não existe mesa com o número ") + QString::number(mesa) + QLatin1Char('.'));
            }
            venda = VendaDaMesaOuNova(mesa);
        });
    } catch (...) {
        // The write did not complete, so the screen is left without a sale rather than on one that
        // may not exist.
        m_venda.AbrirVendaNaTela(0);
        throw;
    }
    m_venda.AbrirVendaNaTela(venda);
    // Logged only by the till that took the table, not by each later opening of the same occupied
    // table.
    if (ocupou)
        LogInfo(kPDV, n.isEmpty() ? QStringLiteral("mesa aberta sem nome") : QStringLiteral("mesa aberta com nome"),
                QStringLiteral("mesa %1 | venda %2").arg(mesa).arg(venda));
    return venda;
}

// Shows the table's sale without occupying a free table: a free one with no sale in progress, or
// an unknown number, leaves the screen empty and returns 0.
int TMesasPDV::SelecionarMesa(int mesa) {
    TDados& d = m_venda.Dados();
    m_venda.Mesa = mesa;
    const std::optional<TMesa> m = LerMesa(d, mesa);
    int venda = m ? VendaAbertaDaMesa(mesa) : 0;
    // An occupied table must have a sale, so one is created through AbrirMesa. The empty name does
    // no harm to the stored one, because the claim that writes names skips occupied tables.
    if (venda <= 0 && m && m->Ocupada()) return AbrirMesa(mesa, QString());
    m_venda.AbrirVendaNaTela(venda);
    // Has to follow AbrirVendaNaTela: the check declines any sale that is not the current one.
    if (venda > 0) ConferirTotalDaMesa(venda);
    return venda;
}

// Lighter than SelecionarMesa: it does not read MESAS, creates no sale and does not check totals.
// A table number of zero or less clears the screen.
int TMesasPDV::CarregarMesa(int mesa) {
    m_venda.Mesa = mesa;
    const int venda = mesa > 0 ? VendaAbertaDaMesa(mesa) : 0;
    m_venda.AbrirVendaNaTela(venda);
    return venda;
}

// Compares the stored subtotal with the sum of the lines and has the totals redone when they drift
// apart. True means they were rewritten; false covers a sale that is not the current one, a
// missing sale and a difference under the tolerance.
bool TMesasPDV::ConferirTotalDaMesa(int venda) {
    if (venda <= 0 || venda != m_venda.Codigo()) return false;
    TDados& d = m_venda.Dados();
    TConsulta q(d.Conexao, QStringLiteral("select m.SUBTOTAL, (select coalesce(sum(d.VALOR_ITEM), 0) from VENDAS_DETALHE d "
                                          "where d.FKVENDA = m.CODIGO) as ITENS from VENDAS_MASTER m where m.CODIGO = :VENDA"));
    q.Param(QStringLiteral("VENDA")).ComoInteiro(venda);
    q.Abrir();
    if (q.Vazia()) return false;
    const Decimal gravado = q.Campo(0).ComoDecimal(), itens = q.Campo(1).ComoDecimal();
    Decimal diferenca = gravado - itens;
    // The drift counts in both directions: 50.00 stored against 62.50 in the lines gives -12.50,
    // compared as 12.50.
    if (diferenca < Decimal()) diferenca = -diferenca;
    if (diferenca < Decimal(5, 3)) return false;
    m_item.RecalcularTotaisDaVenda(venda);
    LogInfo(kPDV, QStringLiteral("mesa: total refeito pelos itens"),
            QStringLiteral("venda %1 | subtotal gravado %2, itens %3")
                .arg(venda)
                .arg(gravado.ParaDouble(), 0, 'f', 2)
                .arg(itens.ParaDouble(), 0, 'f', 2));
    return true;
}

// Moves all lines of the origin's sale into the destination's sale, cancels the emptied sale and
// frees the origin, in one write. The destination may be free, in which case it gets a new sale,
// or occupied, in which case the two accounts are joined.
void TMesasPDV::TransferirMesa(int origem, int destino) {
    TDados& d = m_venda.Dados();
    if (origem <= 0) throw Excecao(QStringLiteral("Informe a Mesa/Comanda de Origem!"));
    if (destino <= 0) throw Excecao(QStringLiteral("Informe a Mesa/Comanda de Destino!"));
    if (origem == destino) throw Excecao(QString::fromUtf8("Origem é igual ao Desinto!"));
    const std::optional<TMesa> o = LerMesa(d, origem);
    if (!o) throw Excecao(QString::fromUtf8("Mesa de Origem não Cadastrada!"));
    const std::optional<TMesa> de = LerMesa(d, destino);
    if (!de) throw Excecao(QString::fromUtf8("Mesa de Destino não Cadastrada!"));
    int vendaOrigem = 0, vendaDestino = 0, linhas = 0;
    Decimal total;
    try {
        d.GravarAtomico(QStringLiteral("transferencia de mesa"), [&] {
            // Both rows locked first, in code order, so that two moves
            // between the same tables never wait on each other.
            for (int m : {qMin(origem, destino), qMax(origem, destino)}) {
                // Setting the column to itself changes no data; the update is there for the row
                // lock it takes.
                TConsulta t(d.Conexao, QStringLiteral("update MESAS set SITUACAO = SITUACAO where CODIGO = :M"));
                t.Param(QStringLiteral("M")).ComoInteiro(m);
                t.Executar();
            }
            // Looked up after the locks, so a sale opened or moved by another till in the meantime
            // is seen as it now stands.
            vendaOrigem = VendaAbertaDaMesa(origem);
            if (vendaOrigem <= 0)
                throw Excecao(QString::fromUtf8("A mesa ") + QString::number(origem) +
                              QString::fromUtf8(" não tem venda aberta para transferir."));
            // Read again under the locks because the names may have changed since the checks
            // above.
            const std::optional<TMesa> od = LerMesa(d, origem), dd = LerMesa(d, destino);
            // A named, occupied destination keeps its name; otherwise the origin's name goes
            // along. "Ana" moved to a table held by "Rui" stays "Rui"; moved to a free table it
            // becomes "Ana".
            const QString nome = dd->Ocupada() && !dd->Nome.isEmpty() ? dd->Nome : od->Nome;
            TConsulta livra(d.Conexao, QStringLiteral("update MESAS set SITUACAO = 'L', NOME = null, FK_VENDA = 0 where CODIGO = :M"));
            livra.Param(QStringLiteral("M")).ComoInteiro(origem);
            livra.Executar();
            TConsulta ocupa(d.Conexao, QStringLiteral("update MESAS set SITUACAO = 'O', NOME = :N where CODIGO = :M"));
            ocupa.Param(QStringLiteral("N")) = nome.isEmpty() ? QVariant() : QVariant(nome.left(25));
            ocupa.Param(QStringLiteral("M")).ComoInteiro(destino);
            ocupa.Executar();
            vendaDestino = VendaDaMesaOuNova(destino);
            // The origin's lines follow the destination's own, numbered on.
            TConsulta ultimo(d.Conexao, QStringLiteral("select coalesce(max(ITEM), 0) from VENDAS_DETALHE where FKVENDA = :D"));
            ultimo.Param(QStringLiteral("D")).ComoInteiro(vendaDestino);
            ultimo.Abrir();
            TConsulta move(d.Conexao, QStringLiteral("update VENDAS_DETALHE set FKVENDA = :D, FK_MESA = :MD, ITEM = ITEM + :U "
                                                     "where FKVENDA = :O"));
            move.Param(QStringLiteral("D")).ComoInteiro(vendaDestino);
            move.Param(QStringLiteral("MD")).ComoInteiro(destino);
            move.Param(QStringLiteral("U")).ComoInteiro(ultimo.Campo(0).ComoInteiro());
            move.Param(QStringLiteral("O")).ComoInteiro(vendaOrigem);
            move.Executar();
            linhas = move.RegistrosAfetados();
            // The origin's sale stays on record with zero totals, as its lines are gone. Out of
            // 'X', it is no longer found by VendaAbertaDaMesa, so the origin's next opening starts
            // a fresh sale.
            TConsulta cancela(d.Conexao, QStringLiteral("update VENDAS_MASTER set SITUACAO = 'C', SUBTOTAL = 0, DESCONTO = 0, "
                                                        "TOTAL = 0 where CODIGO = :C"));
            cancela.Param(QStringLiteral("C")).ComoInteiro(vendaOrigem);
            cancela.Executar();
            // Only after the lines have changed sale, so that the sums include them.
            m_item.GravarTotaisDaVenda(vendaDestino);
            TConsulta t(d.Conexao, QStringLiteral("select coalesce(TOTAL, 0) from VENDAS_MASTER where CODIGO = :C"));
            t.Param(QStringLiteral("C")).ComoInteiro(vendaDestino);
            t.Abrir();
            // The audit event thus carries the destination's whole total after the move, not just
            // the value of the lines moved.
            total = t.Campo(0).ComoDecimal();
            AuditoriaPDV(d).NovoEvento(QStringLiteral("TRANSFERE_MESA"), vendaOrigem, d.idUsuario, 0, d.Lote, linhas, total,
                                       Decimal(), total, Decimal(), Decimal(),
                                       QStringLiteral("mesa %1 para mesa %2").arg(origem).arg(destino), QString(),
                                       QStringLiteral("venda %1 para venda %2").arg(vendaOrigem).arg(vendaDestino));
        });
    } catch (...) {
        m_venda.AbrirVendaNaTela(0);
        throw;
    }
    m_venda.Mesa = destino;
    m_venda.AbrirVendaNaTela(vendaDestino);
    LogInfo(kPDV, QStringLiteral("mesa transferida"),
            QStringLiteral("mesa %1 para %2 | venda %3 cancelada | %4 linha(s) para a venda %5")
                .arg(origem)
                .arg(destino)
                .arg(vendaOrigem)
                .arg(linhas)
                .arg(vendaDestino));
}

// Changes only the table's row, not the sale: a sale still in 'X' for this table would be found
// again at the next selection. Zero or less does nothing, and the screen keeps its sale.
void TMesasPDV::LiberarMesa(int mesa) {
    TDados& d = m_venda.Dados();
    if (mesa <= 0) return;
    d.GravarAtomico(QStringLiteral("mesa liberada"), [&] {
        TConsulta q(d.Conexao, QStringLiteral("update MESAS set SITUACAO = 'L', NOME = null, FK_VENDA = 0 where CODIGO = :M"));
        q.Param(QStringLiteral("M")).ComoInteiro(mesa);
        q.Executar();
    });
    m_venda.AbrirVendaNaTela(0);
    LogInfo(kPDV, QStringLiteral("mesa liberada"), QStringLiteral("mesa %1").arg(mesa));
}

// Creates the tables in one write, so a failure midway leaves none of them. Returns the new codes
// in creation order; zero or less gives an empty list, above 999 is refused.
QList<int> GerarMesas(TDados& d, int quantidade) {
    QList<int> codigos;
    if (quantidade <= 0) return codigos;
    if (quantidade > 999) throw Excecao(QString::fromUtf8("Informe uma quantidade de mesas de 1 a 999."));
    d.GravarAtomico(QStringLiteral("geracao de mesas"), [&] {
        // Starts the list afresh with the write, so codes from an earlier run of this body could
        // not remain in it.
        codigos.clear();
        // One insert serves the whole loop; only its parameters change at each turn.
        TConsulta q(d.Conexao, QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO, TOTAL, FK_EMPRESA) values (:C, "
                                              ":D, 'L', 0, :E)"));
        for (int i = 0; i < quantidade; ++i) {
            // Read in this write, so each number sees the tables inserted before it.
            const int codigo =
                d.Numerador(QStringLiteral("MESAS"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &d.Transacao);
            q.Param(QStringLiteral("C")).ComoInteiro(codigo);
            q.Param(QStringLiteral("D")).ComoTexto(QStringLiteral("MESA ") + QString::number(codigo));
            q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
            q.Executar();
            codigos << codigo;
        }
    });
    // first() and last() need a non-empty list, which the early return for zero or less
    // guarantees.
    LogInfo(QStringLiteral("PDV"), QStringLiteral("mesas geradas"),
            QStringLiteral("%1 mesa(s) | de %2 a %3").arg(codigos.size()).arg(codigos.first()).arg(codigos.last()));
    return codigos;
}
