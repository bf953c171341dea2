/*
 * Moves product, grid and batch balances with single SQL updates, and gives back the stock of an
 * NF-e. A move passes through a retrying execute step and then an optional commit. The return of a
 * note has two stages: ItensNFeParaEstorno collects what moved, from the note's lines or from the
 * stock-out records, and EstornarItensNFe puts it back. Both stages choose by the same company
 * settings, so these must not change in between. Once seen, the record tables are remembered for
 * the whole process.
 */
#include "catalog/DMEstoque.h"

#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/PrecosProduto.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QThread>
#include <atomic>

namespace {
const QString kEstoque = QStringLiteral("Estoque");
const QString kNFe = QStringLiteral("NFe");
const QString kEventoEstorno = QStringLiteral("estorno do estoque da NF-e");

// Below this a quantity counts as nothing moved.
const Decimal kQuaseZero(1, 6);

// A product has stock when it is goods and not a kit, unless the kit is made
// beforehand (manufactured) and keeps a balance of its own.
const char* const kTemEstoque =
    " and (servico is null or servico = 'N') and (composicao is distinct from 'S' or fabricado = 'S')";

// A null quantity counts as zero, so it moves nothing and compares normally.
Decimal DecimalDe(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }
Decimal Absoluto(const Decimal& v) { return v < Decimal() ? -v : v; }
bool E(const QString& v, const char* c) { return v == QLatin1String(c); }

// Shared by the whole process and only ever turned on: a table once found is not looked up again,
// while a missing one is checked at each call, so a migration that runs later is noticed. Two
// threads checking together merely repeat the query.
std::atomic<bool> g_tabelaBaixadoExiste{false};
std::atomic<bool> g_tabelaLoteExiste{false};

// The stock-out records exist only after their migration: without them no
// NF-e stock may move, and the operator is told to update the database.
void ExigirTabela(TDados& d, std::atomic<bool>& vista, const QString& tabela, const QString& evento,
                  const QString& migracao) {
    if (vista.load()) return;
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :T"));
    // The system table keeps unquoted names in capitals, so the callers must pass the table name
    // in capitals or it is not found.
    q.Param(QStringLiteral("T")).ComoTexto(tabela);
    q.Abrir();
    if (q.Campo(0).ComoInt64() > 0) {
        vista.store(true);
        return;
    }
    LogErro(kNFe, evento, QStringLiteral("tabela %1 nao existe: migracao %2 pendente ou com erro").arg(tabela, migracao));
    throw Excecao(QStringLiteral("Este banco ainda não foi atualizado para a versão do sistema, e o estoque da NF-e não "
                                 "pode ser movimentado.\nFeche e abra o Quintavera para atualizar o banco. Se a "
                                 "mensagem continuar, veja Configurações > Comandos > Estado do Banco e chame o suporte."));
}

void ExigirBaixado(TDados& d) {
    ExigirTabela(d, g_tabelaBaixadoExiste, QStringLiteral("NFE_ESTOQUE_BAIXADO"),
                 QStringLiteral("registro do estoque da NF-e ausente"), QStringLiteral("20261002_02"));
}
void ExigirLotes(TDados& d) {
    ExigirTabela(d, g_tabelaLoteExiste, QStringLiteral("NFE_LOTE_BAIXADO"), QStringLiteral("registro do lote da NF-e ausente"),
                 QStringLiteral("20261014_10"));
}

// A savepoint inside the caller's transaction, or a transaction of our own.
class TBlocoEstorno {
public:
    // Whether a transaction was already active must be read before Iniciar, which would make the
    // answer always true. With abrirSeNaoHouver false and no active transaction the block stays
    // closed, and Confirmar and Desfazer then do nothing. The class has no destructor to end the
    // block, so each path must call one of the two.
    explicit TBlocoEstorno(TTransacao& t, bool abrirSeNaoHouver = true) : m_t(t), m_doChamador(t.Ativa()) {
        if (m_doChamador || abrirSeNaoHouver) {
            m_t.Iniciar();
            m_aberto = true;
        }
    }
    bool DoChamador() const { return m_doChamador; }
    void Confirmar() {
        if (m_aberto) m_t.Commit();
        // Cleared after the commit: if Commit throws, the block still counts as open and Desfazer
        // can roll it back.
        m_aberto = false;
    }
    // Undoes our part only; a failure of the undo is logged and the first error still goes up.
    void Desfazer(const QString& area, const QString& evento) {
        if (!m_aberto) return;
        // Cleared before the rollback, so a second call does not try to undo the same level again.
        m_aberto = false;
        try {
            m_t.Rollback();
        } catch (const std::exception& e) {
            if (m_doChamador) LogErro(area, evento, QStringLiteral("o savepoint nao foi desfeito: ") + MensagemDaExcecao(e));
        }
    }

private:
    TTransacao& m_t;
    bool m_doChamador;
    bool m_aberto = false;
};
}

// Both codes are trimmed because a fixed-width column pads them with blanks, and a padded "S"
// would not equal "S".
bool ItemNFeComEstoqueDaOrigem(const QString& aEVenda, const QString& aGeraES) {
    return aEVenda.trimmed() == QLatin1String("S") && aGeraES.trimmed() == QLatin1String("N");
}

// The object returned has no transaction of its own, so its moves run in the connection's
// transaction and follow aSemCommit.
TDMEstoque DMEstoque() {
    TDados* d = TDados::Atual();
    if (!d) throw Excecao(QStringLiteral("O módulo de estoque foi chamado sem conexão com o banco."));
    return TDMEstoque(*d);
}

// ---------------------------------------------------------------- plumbing

// One update. On the local copy the program that keeps the copy in step may
// hold a row for a moment: a locked row is tried again a few times there. On
// the server the transaction already waited for the lock, so a conflict means
// the other side is stuck: the operator gets the conflict message.
void TDMEstoque::Executar(TConsulta& q, int produto) {
    for (int tentativa = 1;; ++tentativa) {
        try {
            q.Executar();
            return;
        } catch (const std::exception& e) {
            // Up to four retries, with waits of 25, 50, 75 and 100 ms: at most 250 ms of waiting
            // before the fifth failure goes up. Errors other than a lock conflict are not retried.
            if (d.NaCopia() && tentativa <= 4 && EhConflitoDeTrava(e)) {
                LogAviso(kEstoque, QStringLiteral("baixa refeita: linha presa na copia"),
                         QStringLiteral("produto %1, tentativa %2").arg(produto).arg(tentativa));
                QThread::msleep(static_cast<unsigned long>(25 * tentativa));
                continue;
            }
            // Must be called inside the catch, while the current exception can still be examined,
            // and must throw: the loop has no other way out after a failure.
            RelancarComoConflito(kEstoque, QStringLiteral("produto %1").arg(produto));
        }
    }
}

// "Commit the connection": the transaction the caller left open. Inside an
// atomic block (a savepoint level) the enclosing block owns the commit.
void TDMEstoque::CommitarSePedido(bool aSemCommit) {
    if (aSemCommit || m_transacao) return;
    // Level 1 is the outer transaction. At a deeper level a commit here would end the savepoint of
    // an enclosing block such as TBlocoEstorno, which could then no longer undo its work.
    if (d.Transacao.Ativa() && d.Transacao.Nivel() == 1) d.Transacao.Commit();
}

// ---------------------------------------------------------------- balances

void TDMEstoque::AtualizaEstoque(int aProduto, const Decimal& aQuantidade, const Decimal& aQuantidade_Anterior,
                                 const QString& aMovimento, const QString& aTipo, bool aSemCommit) {
    // Only the difference moves, so an edited line can be posted again without first reversing the
    // old one. With quantity 3, previous 5 and movement "S", the difference is -2: it becomes 2
    // with movement "E", and two units come back.
    Decimal qtd = aQuantidade - aQuantidade_Anterior;
    QString movimento = aMovimento;
    if (qtd < Decimal()) {
        qtd = -qtd;
        movimento = E(movimento, "E") ? QStringLiteral("S") : QStringLiteral("E");
    }
    // A column name cannot be a bound parameter, so it is picked from two fixed literals and the
    // caller's text never reaches the SQL. The sign below is chosen the same way.
    QString coluna;
    if (E(aTipo, "R")) coluna = QStringLiteral("QTD_ATUAL");
    else if (E(aTipo, "F")) coluna = QStringLiteral("QTD_FISCAL");
    else return;
    QString sinal;
    if (E(movimento, "E")) sinal = QStringLiteral("+");
    else if (E(movimento, "S")) sinal = QStringLiteral("-");
    else return;
    // One statement, arithmetic in the database: a null balance stays null
    // (IniciarSaldoFiscal starts it), and a kit that is not manufactured or a
    // service matches no row.
    TConsulta q(d.Conexao, QStringLiteral("update produto set ") + coluna + QStringLiteral(" = ") + coluna + ' ' + sinal +
                               QStringLiteral(" :QTD where codigo = :COD") + QLatin1String(kTemEstoque),
                m_transacao);
    // The quantity is never negative at this point; the direction is carried by the sign in the
    // statement.
    q.Param(QStringLiteral("QTD")).ComoDecimal(qtd);
    q.Param(QStringLiteral("COD")).ComoInteiro(aProduto);
    Executar(q, aProduto);
    CommitarSePedido(aSemCommit);
}

// The query returns rows only for a kit that is not manufactured, so this can be called for any
// product: ordinary goods and manufactured kits give an empty loop. It complements
// AtualizaEstoque, which skips exactly those kits.
void TDMEstoque::AtualizaComposicao(int aProduto, const Decimal& aQuantidade, const Decimal& aQuantidade_Anterior,
                                    const QString& aMovimento, const QString& aTipo, bool aSemCommit) {
    // The components in key order: two tills moving kits that share components
    // take their rows in the same order and never wait on each other in a circle.
    TConsulta q(d.Conexao,
                QStringLiteral("select c.id_produto, c.quantidade from produto k join produto_composicao c on "
                               "c.fk_produto = k.codigo where k.codigo = :COD and k.composicao = 'S' and "
                               "k.fabricado is distinct from 'S' order by c.id_produto"));
    q.Param(QStringLiteral("COD")).ComoInteiro(aProduto);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const Decimal porKit = DecimalDe(q.Campo(1));
        // Both quantities are scaled by the units per kit, so the difference is still worked out
        // in AtualizaEstoque. With 2 units per kit, 3 kits now and 1 before, the component moves
        // by 6 - 2 = 4.
        AtualizaEstoque(q.Campo(0).ComoInteiro(), porKit * aQuantidade, porKit * aQuantidade_Anterior, aMovimento,
                        aTipo, aSemCommit);
    }
}

// The movement and the price are independent. "E" or "S" moves the quantity and also sets the
// price when one is given; another code with a price sets the price alone; another code without a
// price runs nothing. A null grid quantity stays null, because the arithmetic has no coalesce.
void TDMEstoque::AtualizaGrade(int aProduto, int aGrade, const Decimal& aQuantidade, const QString& aMovimento,
                               const Decimal& aPreco, bool aSemCommit) {
    // No grade row: nothing to move (grades are numbered from 1).
    if (aGrade <= 0) return;
    const bool comPreco = aPreco > Decimal();
    QString sql;
    if (E(aMovimento, "E") || E(aMovimento, "S"))
        sql = QStringLiteral("update produto_grade set qtd = qtd ") + (E(aMovimento, "E") ? '+' : '-') +
              QStringLiteral(" :QTD") + (comPreco ? QStringLiteral(", preco = :PRECO") : QString()) +
              QStringLiteral(" where codigo = :COD");
    else if (comPreco)
        sql = QStringLiteral("update produto_grade set preco = :PRECO where codigo = :COD");
    else
        return;
    TConsulta q(d.Conexao, sql);
    // Parameters are bound only when the chosen statement contains them: the price-only form has
    // no :QTD.
    if (sql.contains(QLatin1String(":QTD"))) q.Param(QStringLiteral("QTD")).ComoDecimal(aQuantidade);
    if (comPreco) q.Param(QStringLiteral("PRECO")).ComoDecimal(aPreco);
    q.Param(QStringLiteral("COD")).ComoInteiro(aGrade);
    Executar(q, aProduto);
    CommitarSePedido(aSemCommit);
}

// Unlike the product and grid balances, a null batch quantity counts as zero, so the first
// movement starts it. The product code does not filter the row; it only identifies the product in
// log and conflict messages.
void TDMEstoque::AtualizaLote(int aProduto, int aLote, const Decimal& aQuantidade, const QString& aMovimento,
                              bool aSemCommit) {
    if (aLote <= 0 || !(E(aMovimento, "E") || E(aMovimento, "S"))) return;
    TConsulta q(d.Conexao, QStringLiteral("update estoque_lote set qtd = coalesce(qtd, 0) ") +
                               (E(aMovimento, "E") ? '+' : '-') + QStringLiteral(" :QTD where codigo = :LOTE"));
    q.Param(QStringLiteral("QTD")).ComoDecimal(aQuantidade);
    q.Param(QStringLiteral("LOTE")).ComoInteiro(aLote);
    Executar(q, aProduto);
    CommitarSePedido(aSemCommit);
}

// The sign gives the direction: 5 adds 5 to the batch, -5 subtracts 5. The value passed on is
// always positive. The caller must commit, so the batch and the product balance can be saved
// together.
void TDMEstoque::MoverLoteComoEstoque(int aProduto, int aLote, const Decimal& aQtdEstoque) {
    if (aLote <= 0 || Absoluto(aQtdEstoque) < kQuaseZero) return;
    if (aQtdEstoque > Decimal()) AtualizaLote(aProduto, aLote, aQtdEstoque, QStringLiteral("E"), true);
    else AtualizaLote(aProduto, aLote, -aQtdEstoque, QStringLiteral("S"), true);
}

// Candidates must have a quantity above zero, be active (null counts as active) and belong to a
// product that controls batches. The result is a batch with something left, not necessarily enough
// for the whole sale, and nothing is reserved by reading it.
int TDMEstoque::LoteFEFO(int aProduto, bool aSomenteValidos) {
    // Ascending order puts undated batches (null expiry) first.
    QString sql = QStringLiteral(
        "select first 1 l.codigo from estoque_lote l join produto p on p.codigo = l.fk_produto "
        "where l.fk_produto = :PROD and coalesce(l.qtd, 0) > 0 and (l.ativo is null or l.ativo = 'S') "
        "and coalesce(p.controla_lote, 'N') = 'S'");
    // A batch that expires today still qualifies, and one without a date is not excluded.
    if (aSomenteValidos) sql += QStringLiteral(" and (l.dt_validade is null or l.dt_validade >= :HOJE)");
    sql += QStringLiteral(" order by l.dt_validade");
    TConsulta q(d.Conexao, sql);
    q.Param(QStringLiteral("PROD")).ComoInteiro(aProduto);
    if (aSomenteValidos) q.Param(QStringLiteral("HOJE")).ComoData(Relogio::Agora().date());
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// Does nothing unless aFiscal is "S". The previous quantity passed on is zero, so each call moves
// the full quantities again: the caller must call it once per event. A null fiscal balance stays
// null unless IniciarSaldoFiscal ran first.
void TDMEstoque::AtualizaEstoqueFiscal(const QString& aTabela, int aCodigo, const QString& aMovimento,
                                       const QString& aFiscal, bool aSemCommit) {
    if (!E(aFiscal, "S")) return;
    QString sql;
    if (E(aTabela, "NFCE")) sql = QStringLiteral("select id_produto, qtd from nfce_detalhe where fkvenda = :COD");
    else if (E(aTabela, "NFE")) sql = QStringLiteral("select id_produto, qtd from nfe_detalhe where fknfe = :COD");
    else return;
    TConsulta q(d.Conexao, sql);
    q.Param(QStringLiteral("COD")).ComoInteiro(aCodigo);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        AtualizaEstoque(q.Campo(0).ComoInteiro(), DecimalDe(q.Campo(1)), Decimal(), aMovimento, QStringLiteral("F"), aSemCommit);
}

// The null test in the statement makes repeated calls harmless: a balance already started, even at
// zero or below, is left alone. The affected-row count below keeps the log to the call that really
// started it.
void TDMEstoque::IniciarSaldoFiscal(int aProduto) {
    TConsulta q(d.Conexao,
                QStringLiteral("update produto set qtd_fiscal = 0 where codigo = :COD and qtd_fiscal is null") +
                    QLatin1String(kTemEstoque),
                m_transacao);
    q.Param(QStringLiteral("COD")).ComoInteiro(aProduto);
    Executar(q, aProduto);
    if (q.RegistrosAfetados() > 0)
        LogInfo(kEstoque, QStringLiteral("saldo fiscal iniciado em zero"), QStringLiteral("produto=") + QString::number(aProduto));
}

// The quantities are bound by name, so their order in the SQL, fiscal before real, need not match
// the order of the arguments. The entry is committed at once when the connection's transaction is
// at level 1; inside a savepoint it waits for the enclosing block.
void TDMEstoque::InsereProdutoFabricado(int aProduto, const QString& aSituacao, const Decimal& aQtd_A,
                                        const Decimal& aQtd_F, const QString& aTransacao, int aFabrica) {
    TConsulta q(d.Conexao, QStringLiteral("insert into acerta_estoque (codigo, fkproduto, data, e_s, qtd_f, qtd_a, "
                                          "transacao, fk_fabrica) values (:CODIGO, :PROD, :DATA, :ES, :QF, :QA, :TR, :FAB)"));
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(
        d.Numerador(QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"), QStringLiteral("N")));
    q.Param(QStringLiteral("PROD")).ComoInteiro(aProduto);
    q.Param(QStringLiteral("DATA")).ComoData(Relogio::Agora().date());
    q.Param(QStringLiteral("ES")).ComoTexto(aSituacao);
    q.Param(QStringLiteral("QF")).ComoDecimal(aQtd_F);
    q.Param(QStringLiteral("QA")).ComoDecimal(aQtd_A);
    // Cut to 40 characters, so a longer text is shortened before it reaches the column.
    q.Param(QStringLiteral("TR")).ComoTexto(aTransacao.left(40));
    q.Param(QStringLiteral("FAB")).ComoInteiro(aFabrica);
    Executar(q, aProduto);
    CommitarSePedido(false);
}

// ---------------------------------------------------------------- NF-e records

namespace {
// Rows of a note's stock-out record: product, then the grid row or batch the
// query gives second (stored in aSegundo), then the quantity.
TItensEstornoNFe LerBaixadosDaNFe(TConsulta& q, int aNota, int TItemEstornoNFe::*aSegundo) {
    q.Param(QStringLiteral("N")).ComoInteiro(aNota);
    q.Abrir();
    TItensEstornoNFe r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TItemEstornoNFe i;
        i.Produto = q.Campo(0).ComoInteiro();
        // The member pointer lets one reader serve both tables. The field not chosen keeps its 0,
        // and EstornarBaixado later uses Lote > 0 to tell a batch row from a product row.
        i.*aSegundo = q.Campo(1).ComoInteiro();
        i.Qtd = DecimalDe(q.Campo(2));
        i.Nota = aNota;
        r.push_back(i);
    }
    return r;
}
}  // namespace

TItensEstornoNFe TDMEstoque::BaixadoDaNFe(int aNota) {
    ExigirBaixado(d);
    TConsulta q(d.Conexao, QStringLiteral("select id_produto, fk_grade, qtd from nfe_estoque_baixado where fknfe = :N "
                                          "order by id_produto, fk_grade"));
    return LerBaixadosDaNFe(q, aNota, &TItemEstornoNFe::Grade);
}

// Replaces the note's whole record: the old rows go first, so saving a note again does not pile up
// quantities, and an empty list simply clears it. It never commits, so the record stands or falls
// with the moves in the caller's transaction. Lote is not stored or checked here, so the list
// should hold product rows only.
void TDMEstoque::GravarBaixadoNFe(int aNota, const TItensEstornoNFe& aBaixado) {
    ExigirBaixado(d);
    TConsulta apaga(d.Conexao, QStringLiteral("delete from nfe_estoque_baixado where fknfe = :N"));
    apaga.Param(QStringLiteral("N")).ComoInteiro(aNota);
    apaga.Executar();
    // One statement serves the whole loop, so all four parameters are set again for each row.
    TConsulta ins(d.Conexao, QStringLiteral("insert into nfe_estoque_baixado (fknfe, id_produto, fk_grade, qtd) "
                                            "values (:N, :P, :G, :Q)"));
    for (const TItemEstornoNFe& i : aBaixado) {
        if (Absoluto(i.Qtd) < kQuaseZero) continue;
        ins.Param(QStringLiteral("N")).ComoInteiro(aNota);
        ins.Param(QStringLiteral("P")).ComoInteiro(i.Produto);
        ins.Param(QStringLiteral("G")).ComoInteiro(i.Grade);
        ins.Param(QStringLiteral("Q")).ComoDecimal(i.Qtd);
        ins.Executar();
    }
}

TItensEstornoNFe TDMEstoque::LotesBaixadosDaNFe(int aNota) {
    ExigirLotes(d);
    TConsulta q(d.Conexao, QStringLiteral("select id_produto, fk_lote, qtd from nfe_lote_baixado where fknfe = :N "
                                          "order by fk_lote"));
    return LerBaixadosDaNFe(q, aNota, &TItemEstornoNFe::Lote);
}

// Same replacement as GravarBaixadoNFe, for batches. Rows without a batch are skipped.
void TDMEstoque::GravarLotesBaixadosNFe(int aNota, const TItensEstornoNFe& aBaixado) {
    ExigirLotes(d);
    TConsulta apaga(d.Conexao, QStringLiteral("delete from nfe_lote_baixado where fknfe = :N"));
    apaga.Param(QStringLiteral("N")).ComoInteiro(aNota);
    apaga.Executar();
    TConsulta ins(d.Conexao, QStringLiteral("insert into nfe_lote_baixado (fknfe, fk_lote, id_produto, qtd) "
                                            "values (:N, :L, :P, :Q)"));
    for (const TItemEstornoNFe& i : aBaixado) {
        if (i.Lote < 1 || Absoluto(i.Qtd) < kQuaseZero) continue;
        ins.Param(QStringLiteral("N")).ComoInteiro(aNota);
        ins.Param(QStringLiteral("L")).ComoInteiro(i.Lote);
        ins.Param(QStringLiteral("P")).ComoInteiro(i.Produto);
        ins.Param(QStringLiteral("Q")).ComoDecimal(i.Qtd);
        ins.Executar();
    }
}

// A company without a settings row counts as not using this regime. BaixaNaGravacao treats a
// missing company the same way.
bool TDMEstoque::RegimeGeraFiEs() {
    TConsulta q(d.Conexao, QStringLiteral("select gera_fi_es from vendas_parametros where empresa = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}

bool TDMEstoque::BaixaNaGravacao() {
    TConsulta q(d.Conexao, QStringLiteral("select baixar_estoque_nfe from empresa where codigo = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}

// Collects before anything is undone. Outside the save regime it reads the note's own lines, so it
// must run while they still exist; the result can then be handed to EstornarItensNFe.
TItensEstornoNFe TDMEstoque::ItensNFeParaEstorno(int aNota) {
    // The per-line regime wins when both settings are on, the same precedence as in
    // EstornarItensNFe. The two must agree, because a record row carries a signed quantity and a
    // note line does not.
    if (BaixaNaGravacao() && !RegimeGeraFiEs()) {
        TItensEstornoNFe r = BaixadoDaNFe(aNota);
        const TItensEstornoNFe lotes = LotesBaixadosDaNFe(aNota);
        // Products and batches share one list but stay separate rows: a product with a batch
        // appears once in each part.
        r.insert(r.end(), lotes.begin(), lotes.end());
        return r;
    }
    TConsulta q(d.Conexao, QStringLiteral("select i.id_produto, i.fk_grade, i.qtd, i.evenda, i.fk_lote, m.gera_es, i.gera_es "
                                          "from nfe_detalhe i join nfe_master m on m.codigo = i.fknfe where i.fknfe = :N "
                                          "order by i.codigo"));
    q.Param(QStringLiteral("N")).ComoInteiro(aNota);
    q.Abrir();
    TItensEstornoNFe r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TItemEstornoNFe i;
        i.Produto = q.Campo(0).ComoInteiro();
        i.Grade = q.Campo(1).ComoInteiro();
        i.Qtd = DecimalDe(q.Campo(2));
        i.EVenda = q.Campo(3).ComoTexto();
        i.Lote = q.Campo(4).ComoInteiro();
        i.GeraESNota = q.Campo(5).ComoTexto();
        // A null flag becomes an empty text, which is not "N", so the line counts as having moved
        // stock.
        i.GeraESLinha = q.Campo(6).EhNulo() ? QString() : q.Campo(6).ComoTexto().trimmed();
        i.Nota = aNota;
        r.push_back(i);
    }
    return r;
}

// Nothing is given back for a note linked to a sale (aFkVenda above zero), for an empty list, or
// when neither regime is on. The helpers below read the first item, so they depend on the empty
// list being turned away here.
void TDMEstoque::EstornarItensNFe(const TItensEstornoNFe& aItens, const QString& aMovimentoDaNota, int aFkVenda) {
    if (aFkVenda > 0 || aItens.empty()) return;
    if (RegimeGeraFiEs()) EstornarGeraFiEs(aItens, aMovimentoDaNota);
    else if (BaixaNaGravacao()) EstornarBaixado(aItens, aMovimentoDaNota);
}

// The item data set's before-post moved the stock item by item.
void TDMEstoque::EstornarGeraFiEs(const TItensEstornoNFe& aItens, const QString& aMovimentoDaNota) {
    // The number is taken from the first item, so the whole list must belong to one note.
    const int nota = aItens.front().Nota;
    const QString movimento = aMovimentoDaNota.trimmed().toUpper();
    if (movimento != QLatin1String("S") && movimento != QLatin1String("E")) {
        LogInfo(kNFe, kEventoEstorno,
                QStringLiteral("codigo da nota %1: MOVIMENTO \"%2\" -- o BeforePost nao moveu estoque, nada volta")
                    .arg(nota)
                    .arg(aMovimentoDaNota));
        return;
    }
    // With false, no transaction is started when the caller has none; when one is active, a
    // savepoint covers the whole loop.
    TBlocoEstorno bloco(d.Transacao, false);
    try {
        int movidos = 0;
        for (const TItemEstornoNFe& i : aItens) {
            // A line that moved nothing (a copied line, say) gives nothing back.
            if (i.EVenda.trimmed() == QLatin1String("S") || i.GeraESLinha == QLatin1String("N")) continue;
            // The quantity is reversed against the note: an exit of 10 gives +10, which comes
            // back, and an entry of 10 gives -10, which leaves again.
            const Decimal qtd = movimento == QLatin1String("S") ? i.Qtd : -i.Qtd;
            ::AtualizaEstoque(d, qtd, i.Produto);
            // The batch takes the same signed quantity as the product, so the two stay in step; an
            // item without a batch changes nothing here.
            MoverLoteComoEstoque(i.Produto, i.Lote, qtd);
            ++movidos;
        }
        bloco.Confirmar();
        LogInfo(kNFe, kEventoEstorno,
                QStringLiteral("codigo da nota %1 (GERA_FI_ES, movimento %2): %3 de %4 item(ns) devolvido(s); o resto "
                               "veio de outro documento (EVENDA = S) e nunca baixou")
                    .arg(nota)
                    .arg(movimento)
                    .arg(movidos)
                    .arg(aItens.size()));
    } catch (const std::exception& e) {
        bloco.Desfazer(kNFe, kEventoEstorno);
        LogErro(kNFe, kEventoEstorno,
                QStringLiteral("codigo da nota %1 (GERA_FI_ES): %2").arg(nota).arg(MensagemDaExcecao(e)));
        throw;
    }
}

// The save regime: the records hold the signed quantity the note took out
// (negative for what an entry note brought in), whatever MOVIMENTO says now;
// it all comes back or nothing does.
void TDMEstoque::EstornarBaixado(const TItensEstornoNFe& aItens, const QString& aMovimentoDaNota) {
    Q_UNUSED(aMovimentoDaNota);
    const int nota = aItens.front().Nota;
    // Always "E", because the recorded sign already holds the direction. A row of 3 adds 3. A row
    // of -3 subtracts 3: AtualizaEstoque flips the negative difference to "S", and the batch and
    // grid updates add a negative number.
    const QString volta = QStringLiteral("E");
    // Opens a transaction when the caller has none, so the moves and the clearing of the records
    // are saved or undone together.
    TBlocoEstorno bloco(d.Transacao);
    try {
        int produtos = 0;
        for (const TItemEstornoNFe& i : aItens) {
            if (Absoluto(i.Qtd) < kQuaseZero) continue;
            if (i.Lote > 0) {
                AtualizaLote(i.Produto, i.Lote, i.Qtd, volta, true);
                // A batch row moves the batch alone. The product's balance has its own row in the
                // list, so going on would count it twice.
                continue;
            }
            // All three calls are made for each product row and the SQL decides what applies:
            // goods match the first, a kit that is not manufactured matches the last, and grid 0
            // does nothing. They never commit, since an early commit would leave half a return
            // that Desfazer could not undo. The zero price leaves the grid price unchanged.
            AtualizaEstoque(i.Produto, i.Qtd, Decimal(), volta, QStringLiteral("R"), true);
            AtualizaGrade(i.Produto, i.Grade, i.Qtd, volta, Decimal(), true);
            AtualizaComposicao(i.Produto, i.Qtd, Decimal(), volta, QStringLiteral("R"), true);
            ++produtos;
        }
        // The records are emptied in the same block as the moves. If they were left behind, a
        // second return of the same note would find them and give the stock back twice.
        GravarBaixadoNFe(nota, {});
        GravarLotesBaixadosNFe(nota, {});
        // When the caller owns the transaction this closes only the savepoint; the return becomes
        // final with the caller's own commit, which is why the log line says so.
        bloco.Confirmar();
        LogInfo(kNFe, kEventoEstorno,
                QStringLiteral("codigo da nota %1: devolvido o que o Gravar baixou (%2 produto(s))").arg(nota).arg(produtos) +
                    (bloco.DoChamador() ? QStringLiteral(" | na transacao de quem chamou") : QString()));
    } catch (const std::exception& e) {
        // The undo comes first, so the log text below, which says nothing was given back,
        // describes the state after it. Each item is then listed with its signed quantity.
        bloco.Desfazer(kNFe, kEventoEstorno);
        QString texto = QStringLiteral("codigo da nota %1: %2 | NAO devolvido").arg(nota).arg(MensagemDaExcecao(e));
        for (const TItemEstornoNFe& i : aItens) {
            texto += QStringLiteral(" | produto %1 grade %2 lote %3 qtd %4")
                         .arg(i.Produto)
                         .arg(i.Grade)
                         .arg(i.Lote)
                         .arg(i.Qtd.ComEscala(4).ParaTexto());
        }
        LogErro(kNFe, kEventoEstorno, texto);
        // Rethrows the original exception, so the caller knows the return failed and can stop the
        // operation that asked for it.
        throw;
    }
}
