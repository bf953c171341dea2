/*
 * Builds a till shift's cash summary in RESUMO_CAIXA, checks the counted money against it and
 * closes the register, posting the results to the general cash table CAIXA. MontarResumo comes
 * first, because the cash balance, the closing entries and the money coming back are read from the
 * stored summary rows. Those rows carry FLAG 'A' when rebuilt from the sources and 'B' for the
 * closing line with the counted amount. Finalizar then validates, locks the register's row and
 * writes the closing line, the CAIXA entries and the settlement in one atomic block. The shift, as
 * lot and user, keys the summary's queries.
 */
#include "pos/ResumoCaixa.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/CaixaPDV.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>

namespace {
const QString kPDV = QStringLiteral("PDV");
const QString kFinanceiro = QStringLiteral("Financeiro");

// The six sources of the summary, each grouped by text and type; lines
// without an entry or an exit are dropped.
const char* const kSqlResumo =
    "select HISTORICO, TIPO, ENTRADA, SAIDA from ("
    " select cast('ABERTURA DE CAIXA' as varchar(100)) as HISTORICO, cast('D' as char(1)) as TIPO,"
    "  coalesce(sum(m.ENTRADA), 0) as ENTRADA, cast(0 as numeric(18,2)) as SAIDA"
    "  from CONTAS_MOVIMENTO m where m.LOTE = :LOTE and m.ID_USUARIO = :USUARIO and coalesce(m.FKVENDA, 0) = 0"
    "  and m.HISTORICO = 'ABERTURA DE CAIXA'"
    " union all"
    " select cast(m.HISTORICO as varchar(100)), cast('D' as char(1)), coalesce(sum(m.ENTRADA), 0), cast(0 as numeric(18,2))"
    "  from CONTAS_MOVIMENTO m where m.LOTE = :LOTE and m.ID_USUARIO = :USUARIO and coalesce(m.FKVENDA, 0) = 0"
    "  and m.HISTORICO <> 'ABERTURA DE CAIXA' and m.HISTORICO not starting with 'RECEBIMENTO OS'"
    "  and m.HISTORICO not starting with 'SINAL OS' and m.HISTORICO not starting with 'ESTORNO'"
    "  group by m.HISTORICO"
    " union all"
    " select cast(c.HISTORICO as varchar(100)), cast(coalesce(f.TIPO, 'D') as char(1)), coalesce(sum(c.ENTRADA), 0),"
    "  coalesce(sum(c.SAIDA), 0)"
    "  from CAIXA c left join FORMA_PAGAMENTO f on f.CODIGO = c.FPG"
    "  where c.ID_USUARIO = :USUARIO and c.ID_SUBCAIXA = :LOTE and c.TIPO_MOVIMENTO = 'OS'"
    "  group by c.HISTORICO, f.TIPO"
    " union all"
    " select cast(m.HISTORICO as varchar(100)), cast('D' as char(1)), cast(0 as numeric(18,2)), coalesce(sum(m.SAIDA), 0)"
    "  from CONTAS_MOVIMENTO m where m.LOTE = :LOTE and m.ID_USUARIO = :USUARIO and coalesce(m.FKVENDA, 0) = 0"
    "  and m.HISTORICO not starting with 'RECEBIMENTO OS' and m.HISTORICO not starting with 'SINAL OS'"
    "  and m.HISTORICO not starting with 'ESTORNO PAGTO OS' and m.HISTORICO not starting with 'ESTORNO RECEB. OS'"
    "  group by m.HISTORICO"
    " union all"
    " select HISTORICO, TIPO, coalesce(sum(VALOR), 0), cast(0 as numeric(18,2)) from ("
    "  select cast(substring(trim(trailing ' - ' from 'REC. ' || coalesce(trim(f.DESCRICAO) || ' - ', '') ||"
    "   coalesce(trim((select first 1 p.RAZAO from PESSOA p where p.CODIGO = t.FKCLIENTE)), '')) from 1 for 100) as varchar(100))"
    "   as HISTORICO, cast(f.TIPO as char(1)) as TIPO, r.VALOR_RECEBIDO as VALOR"
    "  from CRRECEBIMENTO r left join CRECEBER t on t.CODIGO = r.FKRECEBER"
    "  left join FORMA_PAGAMENTO f on f.CODIGO = r.FK_FORMA_PGTO"
    "  where r.FKUSUARIO = :USUARIO and r.ID_SUBCAIXA = :LOTE)"
    "  group by HISTORICO, TIPO"
    " union all"
    " select cast(f.DESCRICAO as varchar(100)), cast(f.TIPO as char(1)), coalesce(sum(v.VALOR - coalesce(v.TROCO, 0)), 0),"
    "  cast(0 as numeric(18,2))"
    "  from VENDAS_FPG v join FORMA_PAGAMENTO f on f.CODIGO = v.ID_FORMA"
    "  where v.VALOR > 0 and v.SITUACAO = 'F' and v.VENDAS_MASTER in"
    "  (select m.FKVENDA from CONTAS_MOVIMENTO m where m.LOTE = :LOTE and m.ID_USUARIO = :USUARIO and m.FKVENDA > 0)"
    "  group by f.DESCRICAO, f.TIPO"
    ") where ENTRADA <> 0 or SAIDA <> 0";

// Trimming matters because fixed-width CHAR columns come back padded with spaces, which would
// spoil comparisons and joined text.
QString Texto(const TConsulta& q, const char* campo) { return q.Campo(QString::fromLatin1(campo)).ComoTexto().trimmed(); }

// Fills the two names that identify a shift, so a query passed here must contain both :LOTE and
// :USUARIO. The summary query repeats them in its branches, and they are set once.
void Parametros(TConsulta& q, const TTurnoCaixa& t) {
    q.Param(QStringLiteral("LOTE")).ComoInteiro(t.Lote);
    q.Param(QStringLiteral("USUARIO")).ComoInteiro(t.Usuario);
}

// The filter is pasted onto the SQL as it stands, so it must be empty or fixed text starting with
// " and". An empty filter removes the shift's closing line together with the rebuilt ones.
void ApagarLinhas(TDados& d, const TTurnoCaixa& t, const QString& filtro) {
    TConsulta q(d.Conexao, QStringLiteral("delete from RESUMO_CAIXA where LOTE = :LOTE and USUARIO = :USUARIO") + filtro);
    Parametros(q, t);
    q.Executar();
}

// Writes one summary row inside whatever transaction the caller holds. Text is cut to 100
// characters, the same width the source query casts to, and amounts are rounded to cents here so
// that later sums work on stored two-decimal values.
void InserirResumo(TDados& d, const TResumo& r) {
    TConsulta q(d.Conexao, QStringLiteral("insert into RESUMO_CAIXA (CODIGO, LOTE, FPG, USUARIO, CAIXA, DATA_HORA, TIPO, HISTORICO, "
                                          "FLAG, FKEMPRESA, ENTRADA, SAIDA) values (:CODIGO, :LOTE, :FPG, :USUARIO, :CAIXA, "
                                          ":DATA, :TIPO, :HISTORICO, :FLAG, :EMPRESA, :ENTRADA, :SAIDA)"));
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(r.Codigo);
    q.Param(QStringLiteral("LOTE")).ComoInteiro(r.Lote);
    q.Param(QStringLiteral("FPG")).ComoInteiro(r.Fpg);
    q.Param(QStringLiteral("USUARIO")).ComoInteiro(r.Usuario);
    q.Param(QStringLiteral("CAIXA")).ComoInteiro(r.Caixa);
    q.Param(QStringLiteral("DATA")).ComoDataHora(r.Data);
    q.Param(QStringLiteral("TIPO")).ComoTexto(r.Tipo);
    q.Param(QStringLiteral("HISTORICO")).ComoTexto(r.Historico.left(100));
    q.Param(QStringLiteral("FLAG")).ComoTexto(r.Flag);
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(r.FkEmpresa);
    q.Param(QStringLiteral("ENTRADA")).ComoDecimal(r.Entrada.Arredondado(2));
    q.Param(QStringLiteral("SAIDA")).ComoDecimal(r.Saida.Arredondado(2));
    q.Executar();
}

// Takes the next CODIGO from the numbering shared through TDados, one call per inserted row.
int CodigoResumo(TDados& d) { return d.Numerador(QStringLiteral("RESUMO_CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N")); }

// Reads one integer setting of the current company. A column name cannot be a bound parameter,
// hence the concatenation; a null setting or a missing company row both give 0, which
// InserirNoCaixaGeral turns into null for a plan.
int InteiroDaEmpresa(TDados& d, const QString& coluna) {
    // The column comes from this file's fixed names only.
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(") + coluna + QStringLiteral(", 0) from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// Log format with a dot and no thousands separator, such as 1234.50; MascaraMoeda is the one with
// Brazilian separators.
QString Moeda(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }
QString VerdadeiroFalso(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
}  // namespace

// Combines the lot and user given by the caller with the register, account and login held in
// TDados. Conta and Login later become part of the history text of the CAIXA entries, while a
// Caixa of zero makes CaixaDoLote look the register up.
TTurnoCaixa TurnoAtual(TDados& d, int usuario, int lote) {
    TTurnoCaixa t;
    t.Lote = lote;
    t.Usuario = usuario;
    t.Caixa = d.idCaixa;
    t.Conta = d.vConta;
    t.Login = d.vUsuario;
    return t;
}

TResumoCaixa::TResumoCaixa(TDados& dados, TTurnoCaixa turno, int tag, bool soVer)
    : d(dados), m_turno(std::move(turno)), m_tag(tag), m_soVer(soVer) {}

// The register whose row guards the shift: the till's own, else the
// register of the shift's first movements.
int TResumoCaixa::CaixaDoLote() {
    // A positive register number in the shift wins without a query. Otherwise the lowest register
    // number among the shift's movements is used, so a shift that touched registers 3 and 5 is
    // guarded by the row of 3.
    if (m_turno.Caixa > 0) return m_turno.Caixa;
    TConsulta q(d.Conexao, QStringLiteral("select min(ID_CONTA_CAIXA) from CONTAS_MOVIMENTO where LOTE = :LOTE and ID_USUARIO = :USUARIO"));
    Parametros(q, m_turno);
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

// Locks the register's row and then tells whether it is still open in this very lot. The lock
// lasts until the transaction ends, so the call belongs inside GravarAtomico. False covers a shift
// with no register, where nothing is locked, as well as a register that is closed or already in
// another lot.
bool TResumoCaixa::TravarTurno() {
    const int caixa = CaixaDoLote();
    if (caixa <= 0) return false;
    TConsulta q(d.Conexao, QStringLiteral("select SITUACAO, LOTE from CONTAS where CODIGO = :C with lock"));
    q.Param(QStringLiteral("C")).ComoInteiro(caixa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("A") && q.Campo(1).ComoInteiro() == m_turno.Lote;
}

// Asks the same question as TravarTurno but takes no lock, so the answer can be out of date as
// soon as it is read. Finalizar uses it as a check on the outcome, not as a guard for writing.
bool TResumoCaixa::TurnoAberto() {
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from CONTAS where CODIGO = :C and SITUACAO = 'A' and LOTE = :LOTE"));
    q.Param(QStringLiteral("C")).ComoInteiro(CaixaDoLote());
    q.Param(QStringLiteral("LOTE")).ComoInteiro(m_turno.Lote);
    q.Abrir();
    return q.Campo(0).ComoInteiro() > 0;
}

// Needs both signs of a closing: a 'B' line for the shift and no register open in the lot. The 'B'
// line alone proves nothing, since GravarLinhaParaImpressao writes one while the shift may still
// be open. RDB$DATABASE is Firebird's one-row table, used here to return the two counts together.
bool TResumoCaixa::LoteJaFechado() {
    TConsulta q(d.Conexao, QStringLiteral("select (select count(*) from RESUMO_CAIXA where LOTE = :LOTE and USUARIO = :USUARIO and "
                                          "FLAG = 'B'), (select count(*) from CONTAS where LOTE = :LOTE and SITUACAO = 'A') "
                                          "from RDB$DATABASE"));
    Parametros(q, m_turno);
    q.Abrir();
    return q.Campo(0).ComoInteiro() > 0 && q.Campo(1).ComoInteiro() == 0;
}

// Replaces the shift's summary with fresh 'A' rows. It deletes the 'B' line too, which is why
// MontarResumo tests for a closed shift first, and it must run in a transaction so that a failure
// halfway does not leave a partial summary.
void TResumoCaixa::Reconstruir() {
    // The sources are kept apart so that money is not counted twice: sale movements are left out
    // of the manual ones and read from VENDAS_FPG, and OS receipts are read from CAIXA. A sale
    // paid with 100.00 and 20.00 of change counts as 80.00. A receipt becomes "REC. PIX - ANA", or
    // "REC. PIX" when there is no client name, because the trailing separator is trimmed.
    TConsulta fontes(d.Conexao, QString::fromLatin1(kSqlResumo));
    Parametros(fontes, m_turno);
    fontes.Abrir();
    ApagarLinhas(d, m_turno, {});
    // One reading of the clock for the whole rebuild, so its rows share the same DATA_HORA.
    const QDateTime agora = Relogio::Agora();
    for (fontes.Primeiro(); !fontes.Eof(); fontes.Proximo()) {
        TResumo r;
        r.Codigo = CodigoResumo(d);
        r.Lote = m_turno.Lote;
        r.Usuario = m_turno.Usuario;
        r.Caixa = m_turno.Caixa;
        r.FkEmpresa = d.idEmpresa;
        r.Data = agora;
        // 'A' marks a rebuilt line; SaldoEmDinheiro relies on it to tell these from the counted
        // amount.
        r.Flag = QStringLiteral("A");
        r.Historico = Texto(fontes, "HISTORICO");
        r.Tipo = Texto(fontes, "TIPO");
        r.Entrada = fontes.Campo(QStringLiteral("ENTRADA")).ComoDecimal();
        r.Saida = fontes.Campo(QStringLiteral("SAIDA")).ComoDecimal();
        InserirResumo(d, r);
    }
}

// The lines are replaced under the register's row: a till and a back office
// showing the same shift take turns instead of each adding its own copy. A
// shift already closed keeps its lines, at the till too: a till that shows
// the shift another one has just closed would otherwise drop its closing line.
void TResumoCaixa::MontarResumo(bool mesmoFechado) {
    // Lives outside the block because the log below needs it, and is reset inside so that a
    // repeated run of the block would not inherit an earlier result.
    bool montou = false;
    d.GravarAtomico(QStringLiteral("resumo do caixa lote %1").arg(m_turno.Lote), [&] {
        montou = false;
        // The answer is ignored on purpose of the lock alone: a shift that is no longer open may
        // still be rebuilt when mesmoFechado is true or when no closing line exists. With
        // mesmoFechado the closing line is dropped along with the rest.
        TravarTurno();
        if (!mesmoFechado && LoteJaFechado()) return;
        Reconstruir();
        montou = true;
    });
    if (montou && m_tag == 2)
        LogInfo(kFinanceiro, QStringLiteral("resumo do caixa aberto montado no Quintavera"),
                QStringLiteral("lote %1 | usuario %2").arg(m_turno.Lote).arg(m_turno.Usuario));
    // Runs even when the rebuild was skipped, so a closed shift shows the lines that were kept.
    RecarregarLinhas();
    LerPeriodoDoLote();
}

// Refreshes the in-memory lines from the stored summary, and has to follow each write to it. The
// list is emptied first, so after a failure it holds nothing instead of old lines.
void TResumoCaixa::RecarregarLinhas() {
    m_linhas.clear();
    TConsulta q(d.Conexao);
    QString mensagem;
    PrepararConsultaResumoCaixa(d, 0, m_turno.Lote, m_turno.Usuario, q, mensagem);
    // The query helper reports a failed execution through its message text, so that prefix is
    // turned into an exception here. Other messages pass, and the loop's test for an active query
    // then yields an empty list if nothing was opened.
    if (mensagem.startsWith(QStringLiteral("Erro ao executar consulta: "))) throw Excecao(mensagem);
    for (q.Primeiro(); q.Ativa() && !q.Eof(); q.Proximo())
        m_linhas << TLinhaResumo{Texto(q, "HISTORICO"), Texto(q, "TIPO"), Texto(q, "FLAG"),
                                 q.Campo(QStringLiteral("ENTRADA")).ComoDecimal(), q.Campo(QStringLiteral("SAIDA")).ComoDecimal()};
}

// Sums the lines as last loaded by RecarregarLinhas, without going to the database. Entries of
// 100.00 and 50.00 with an exit of 30.00 give a balance of 120.00; with no lines the sums add
// nothing.
TTotaisResumo TResumoCaixa::Totais() const {
    TTotaisResumo t;
    for (const TLinhaResumo& l : m_linhas) {
        t.Entrada = t.Entrada + l.Entrada;
        t.Saida = t.Saida + l.Saida;
    }
    t.Saldo = t.Entrada - t.Saida;
    return t;
}

// Reads the stored rows, not the loaded list, and skips FLAG 'B'. The closing line is also of type
// 'D' and holds the counted money as an exit, so with 150.00 in cash and 150.00 counted, including
// it would bring the balance to zero and make ConferirDinheiro refuse the count.
Decimal TResumoCaixa::SaldoEmDinheiro() {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(sum(ENTRADA - SAIDA), 0) from RESUMO_CAIXA where LOTE = :LOTE and "
                                          "USUARIO = :USUARIO and TIPO = 'D' and FLAG = 'A'"));
    Parametros(q, m_turno);
    q.Abrir();
    return q.Campo(0).ComoDecimal().Arredondado(2);
}

// Values are shown on an explicit 'S', in either case; other content or a missing company row
// hides them.
bool TResumoCaixa::ExibeValores() {
    TConsulta q(d.Conexao, QStringLiteral("select EXIBE_RESUMO_CAIXA from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S");
}

// Sets the period text and the register's name from the shift's movements. A missing HORA counts
// as midnight, because a null in the sum would drop that movement from both min and max.
void TResumoCaixa::LerPeriodoDoLote() {
    TConsulta q(d.Conexao, QStringLiteral(
                               "select min(m.DATA + coalesce(m.HORA, cast('00:00' as time))), max(m.DATA + coalesce(m.HORA, "
                               "cast('00:00' as time))), (select first 1 c.DESCRICAO from CONTAS c where c.CODIGO = "
                               "min(m.ID_CONTA_CAIXA)) from CONTAS_MOVIMENTO m where m.LOTE = :LOTE and m.ID_USUARIO = :USUARIO"));
    Parametros(q, m_turno);
    q.Abrir();
    FPeriodo.clear();
    FNomeCaixa = q.Campo(2).ComoTexto().trimmed();
    // The aggregate returns a row even for a shift without movements, so the null start is what
    // marks that case and leaves the period empty.
    if (q.Campo(0).EhNulo()) return;
    const QDateTime inicio = q.Campo(0).ComoDataHora(), fim = q.Campo(1).ComoDataHora();
    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm");
    // Within one day the date is written once, as in "dd/MM/yyyy 08:00 a 18:30". A shift that
    // spans days shows both dates and is also logged as a warning.
    if (inicio.date() == fim.date()) {
        FPeriodo = inicio.toString(formato) + QStringLiteral(" a ") + fim.toString(QStringLiteral("HH:mm"));
        return;
    }
    FPeriodo = inicio.toString(formato) + QStringLiteral(" a ") + fim.toString(formato);
    LogAviso(kPDV, QStringLiteral("resumo de caixa com mais de um dia"),
             QStringLiteral("lote %1 | usuario %2 | %3").arg(m_turno.Lote).arg(m_turno.Usuario).arg(FPeriodo));
}

// Finds this terminal's setting by name, ignoring case. A missing terminal and a failed read both
// return empty text, which ValidarTipoFechamento refuses, so a read error stops the closing
// instead of passing unnoticed.
QString TResumoCaixa::TipoFechamento() {
    try {
        TConsulta q(d.Conexao, QStringLiteral("select TIPOFECHAMENTO from VENDAS_TERMINAIS where upper(NOME) = upper(:N)"));
        q.Param(QStringLiteral("N")).ComoTexto(d.nometerminal);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("nao consegui ler o tipo de fechamento do terminal"), MensagemDaExcecao(e));
        return {};
    }
}

// Called before the atomic block of Finalizar, so a refusal leaves the database untouched and the
// warning window is not open while the register's row is locked.
bool TResumoCaixa::ValidarTipoFechamento() {
    const QString tipo = TipoFechamento();
    // The length test is needed because contains looks for a substring: "12" and empty text would
    // both be found in "0123".
    if (tipo.size() == 1 && QStringLiteral("0123").contains(tipo)) return true;
    const QString valor = tipo.isEmpty() ? QStringLiteral(" (o campo esta vazio).")
                                         : QStringLiteral(" (esta \"") + tipo + QStringLiteral("\").");
    Avisar(QStringLiteral("Falta configurar"),
           QStringLiteral("O terminal ") + d.nometerminal + QStringLiteral(" esta sem um tipo ") + QStringLiteral("de fechamento valido") +
               valor + QStringLiteral("\r\n\r\n") + QString::fromUtf8("Configure em Configurações > Central de Configurações > Este ") +
               QString::fromUtf8("computador > Modo do caixa, no campo \"Relatório do fechamento de caixa\", e feche o caixa de novo. "
                                 "Nada foi gravado."));
    LogAviso(kPDV, QStringLiteral("fechamento de caixa barrado antes de gravar"),
             QStringLiteral("TIPOFECHAMENTO=\"") + tipo + QStringLiteral("\" terminal ") + d.nometerminal);
    return false;
}

// With the second argument as the number of decimal places, the limit is 999999999.99.
Decimal TResumoCaixa::MaiorContado() { return Decimal(99999999999, 2); }

// Checks the range alone, both ends included, so zero passes here; whether zero makes sense
// depends on the balance and is decided by the callers.
void TResumoCaixa::ConferirContado() const {
    if (Contado < Decimal() || Contado > MaiorContado())
        throw Excecao(QString::fromUtf8("Informe o dinheiro contado no caixa com um valor válido (por exemplo 150,00)."));
}

void TResumoCaixa::ConferirDinheiro() {
    ConferirContado();
    const Decimal saldo = SaldoEmDinheiro();
    if (saldo.EhZero() && !Contado.Arredondado(2).EhZero())
        throw Excecao(QString::fromUtf8("Atenção! Total em dinheiro no caixa é zero!!"));
    if (!saldo.EhZero() && Contado.Arredondado(2).EhZero())
        throw Excecao(QString::fromUtf8("Atenção! Informe o total em dinheiro no caixa!!"));
}

// Keeps a single closing line per shift by deleting the previous 'B' row before inserting, so
// printing and then closing does not leave two. The counted money is stored as an exit of type
// 'D'. Callers hold the register's row first, which keeps two windows from interleaving the delete
// and the insert.
void TResumoCaixa::GravarLinhaResumo(const QString& historico) {
    ApagarLinhas(d, m_turno, QStringLiteral(" and FLAG = 'B'"));
    TResumo r;
    r.Codigo = CodigoResumo(d);
    r.Lote = m_turno.Lote;
    r.Usuario = m_turno.Usuario;
    r.Fpg = buscafpg(d, QStringLiteral("D"));
    r.Caixa = m_turno.Caixa;
    r.FkEmpresa = d.idEmpresa;
    r.Data = Relogio::Agora();
    r.Flag = QStringLiteral("B");
    r.Historico = historico;
    r.Tipo = QStringLiteral("D");
    r.Saida = Contado.Arredondado(2);
    InserirResumo(d, r);
}

// Stores the counted amount for a printout without closing the register. Unlike Finalizar it
// accepts zero counted against a non-zero balance. It returns true or throws.
bool TResumoCaixa::GravarLinhaParaImpressao() {
    // Only the first check of the closing guards a print.
    ConferirContado();
    if (SaldoEmDinheiro().EhZero() && !Contado.Arredondado(2).EhZero())
        throw Excecao(QString::fromUtf8("Atenção! Total em dinheiro no caixa é zero!!"));
    d.GravarAtomico(QStringLiteral("linha de fechamento do lote %1").arg(m_turno.Lote), [&] {
        // Taken for the lock; the answer is not tested, so the line is also written for a shift
        // that is no longer open.
        TravarTurno();
        GravarLinhaResumo(QStringLiteral("FECHAMENTO DE CAIXA"));
    });
    RecarregarLinhas();
    return true;
}

// Posts the shift's totals to CAIXA, one row for each payment form and destination account.
// Summary rows are tied to a payment form by text, HISTORICO equal to DESCRICAO, and just the
// forms with GERACR 'X' take part. Changing how Reconstruir writes those texts would therefore
// drop entries here.
void TResumoCaixa::LancarFechamentoNoCaixa() {
    TConsulta g(d.Conexao, QStringLiteral("select r.FPG, f.FKCONTADESTINO, coalesce(sum(r.ENTRADA), 0), coalesce(sum(r.SAIDA), 0) "
                                          "from RESUMO_CAIXA r join FORMA_PAGAMENTO f on f.DESCRICAO = r.HISTORICO "
                                          "where r.LOTE = :LOTE and r.USUARIO = :USUARIO and f.GERACR = 'X' "
                                          "group by r.FPG, f.FKCONTADESTINO"));
    Parametros(g, m_turno);
    g.Abrir();
    const int plano = InteiroDaEmpresa(d, QStringLiteral("ID_PLANO_VENDA"));
    const QString historico = QStringLiteral("FECHAMENTO DO CX:") + m_turno.Conta + QStringLiteral("-") + m_turno.Login +
                              QStringLiteral("-") + Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    for (g.Primeiro(); !g.Eof(); g.Proximo()) {
        TLinhaCaixaFechamento l;
        l.Doc = QStringLiteral("CX.") + QString::number(m_turno.Caixa);
        l.Historico = historico;
        l.Entrada = g.Campo(2).ComoDecimal();
        l.Saida = g.Campo(3).ComoDecimal();
        l.Plano = plano;
        l.Conta = g.Campo(1).ComoInteiro();
        l.Fpg = g.Campo(0).ComoInteiro();
        l.Usuario = m_turno.Usuario;
        InserirNoCaixaGeral(d, l);
    }
    // Cleared before the attempt so that a warning from an earlier closing cannot be shown again.
    AvisoDoAcerto.clear();
    // A failed settlement must not cancel the closing. AcertarCaixaGeral writes in its own nested
    // atomic block, so its rows are undone together, while the error is logged and kept as text
    // for MostrarAvisoDoAcerto.
    try {
        AcertarCaixaGeral(d, m_turno);
    } catch (const std::exception& e) {
        // The exception's class name goes to the log when it is an Excecao; other types are logged
        // as plain "Exception".
        const auto* x = dynamic_cast<const Excecao*>(&e);
        LogErro(kPDV, QStringLiteral("falha ao acertar o caixa geral no fechamento"),
                QStringLiteral("lote %1 | %2: %3")
                    .arg(m_turno.Lote)
                    .arg(x ? x->Classe() : QStringLiteral("Exception"), MensagemDaExcecao(e)));
        AvisoDoAcerto = QString::fromUtf8("O caixa foi fechado, mas o acerto do caixa geral (fundo de troco, suprimento e sangria) "
                                          "não foi lançado. Confira o Livro Caixa ou avise o suporte.\r\n") +
                        MensagemDaExcecao(e);
    }
}

// Called after the atomic block has ended, so the register's row is not held while the user reads
// the message.
void TResumoCaixa::MostrarAvisoDoAcerto() {
    if (!AvisoDoAcerto.isEmpty()) Avisar(QString::fromUtf8("Atenção"), AvisoDoAcerto);
}

// The closing is one write keyed to the shift: the register's row is held
// first, and a register no longer open in this shift (closed by another
// till, or by this window before a print failed) gets nothing written.
TResultadoFechamento TResumoCaixa::Finalizar(int vendaAberta) {
    // The count and the terminal's setting are checked before anything is written: the first
    // throws, the second warns and returns NadaGravado.
    ConferirDinheiro();
    if (!ValidarTipoFechamento()) return TResultadoFechamento::NadaGravado;
    bool fechou = false;
    d.GravarAtomico(
        QStringLiteral("fechamento do caixa lote %1").arg(m_turno.Lote),
        [&] {
            // Reset on entry so that a repeated run of the block starts from "not closed".
            fechou = false;
            // Leaving here writes nothing, and fechou stays false, which is reported below as
            // JaFechado.
            if (!TravarTurno()) return;
            GravarLinhaResumo(QStringLiteral("FECHAMENTO DE CAIXA"));
            LancarFechamentoNoCaixa();
            // Comes after the closing line and the cash entries, and its answer decides between
            // Fechado and JaFechado.
            fechou = FecharCaixaPDV(d, vendaAberta);
        },
        [&] { return !TurnoAberto(); });
    RecarregarLinhas();
    if (!fechou) {
        LogAviso(kPDV, QStringLiteral("caixa ja fechado"), QStringLiteral("lote %1 | nada gravado de novo").arg(m_turno.Lote));
        return TResultadoFechamento::JaFechado;
    }
    MostrarAvisoDoAcerto();
    return TResultadoFechamento::Fechado;
}

// ------------------------------------------------------------ general cash

void InserirNoCaixaGeral(TDados& d, const TLinhaCaixaFechamento& l) {
    // Date and time come from one reading, so a row written around midnight cannot pair one day's
    // date with the next day's hour. The fixed 'VA' movement type also keeps these rows out of the
    // summary, whose CAIXA source takes 'OS' alone.
    const QDateTime agora = Relogio::Agora();
    TConsulta q(d.Conexao, QStringLiteral("insert into CAIXA (CODIGO, EMISSAO, EMPRESA, DOC, HISTORICO, ENTRADA, SAIDA, HORA_EMISSAO, "
                                          "ID_USUARIO, FKPLANO, FKCONTA, FPG, FKVENDA, TRANSFERENCIA, TIPO_MOVIMENTO, RESUMO_CAIXA, "
                                          "DT_CADASTRO) values (:CODIGO, :EMISSAO, :EMPRESA, :DOC, :HISTORICO, :ENTRADA, :SAIDA, "
                                          ":HORA, :USUARIO, :PLANO, :CONTA, :FPG, 0, 0, 'VA', 'S', :EMISSAO)"));
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N")));
    q.Param(QStringLiteral("EMISSAO")).ComoData(agora.date());
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(d.idEmpresa);
    q.Param(QStringLiteral("DOC")).ComoTexto(l.Doc.left(20));
    // Cut at 50 characters from the right. In the closing's text the fixed parts and the timestamp
    // take 38, leaving 12 for account and login before the end of the time is lost.
    q.Param(QStringLiteral("HISTORICO")).ComoTexto(l.Historico.left(50));
    q.Param(QStringLiteral("ENTRADA")).ComoDecimal(l.Entrada.Arredondado(2));
    q.Param(QStringLiteral("SAIDA")).ComoDecimal(l.Saida.Arredondado(2));
    q.Param(QStringLiteral("HORA")) = agora.time();
    q.Param(QStringLiteral("USUARIO")).ComoInteiro(l.Usuario);
    // Zero means "none" in the line structure and is stored as null, for the plan and for the
    // account below.
    q.Param(QStringLiteral("PLANO")) = l.Plano > 0 ? QVariant(l.Plano) : QVariant();
    q.Param(QStringLiteral("CONTA")) = l.Conta > 0 ? QVariant(l.Conta) : QVariant();
    q.Param(QStringLiteral("FPG")).ComoInteiro(l.Fpg);
    q.Executar();
}

namespace {
// Working data of one settlement: the shift's manual movements, what the general cash recorded for
// them, and which return rows exist already. The reading functions fill it and EscreverAcerto
// turns it into rows.
struct TAcerto {
    QHash<QString, std::pair<Decimal, Decimal>> movimentos;  // code -> (entry, exit)
    // Codes of movements already paired with a general cash row, so a second row with the same
    // code is not added again.
    QSet<QString> casados;
    Decimal fundo, suprimentos, sangrias, volta;
    // Starts as the company's opening plan and is replaced by the plan of an opening row that has
    // one.
    int planoFundo = 0;
    // Amounts are split by plan because the return rows are written per plan; key 0 gathers rows
    // without one.
    QMap<int, Decimal> suprimentoPorPlano, sangriaPorPlano;
    bool fundoDevolvido = false, suprimentoDevolvido = false, sangriaAcertada = false;
};

// Collects the movements not tied to a sale, keyed by code, and lowers inicio to their earliest
// valid date, which then limits the search in CAIXA. False means there are none, and the
// settlement stops there.
bool LerMovimentos(TDados& d, const TTurnoCaixa& t, TAcerto& a, QDate& inicio) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, coalesce(ENTRADA, 0), coalesce(SAIDA, 0), DATA from CONTAS_MOVIMENTO "
                                          "where LOTE = :LOTE and ID_USUARIO = :USUARIO and coalesce(FKVENDA, 0) = 0 and "
                                          "(ENTRADA > 0 or SAIDA > 0)"));
    Parametros(q, t);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        a.movimentos.insert(q.Campo(0).ComoTexto().trimmed(), {q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal()});
        const QDate data = q.Campo(3).ComoData();
        if (data.isValid() && (!inicio.isValid() || data < inicio)) inicio = data;
    }
    return !a.movimentos.isEmpty();
}

// Classifies the general cash rows that belong to the shift. Opening and return rows carry the lot
// in DOC; 'SUP.' and 'RET.' rows carry a movement's code instead, so they are narrowed by user and
// then accepted when the code and amount match a movement of this shift.
void LerCaixaGeral(TDados& d, const TTurnoCaixa& t, int geral, const QDate& inicio, TAcerto& a) {
    const QString lote = QString::number(t.Lote);
    TConsulta q(d.Conexao, QStringLiteral("select DOC, coalesce(ENTRADA, 0), coalesce(SAIDA, 0), FKPLANO from CAIXA where FKCONTA = :G "
                                          "and EMISSAO >= :INICIO and (DOC in (:ABRE, :RFUNDO, :RSUP, :RSANG) or "
                                          "((upper(DOC) starting with 'SUP.' or upper(DOC) starting with 'RET.') and ID_USUARIO = :U)) "
                                          "order by CODIGO"));
    q.Param(QStringLiteral("G")).ComoInteiro(geral);
    q.Param(QStringLiteral("INICIO")).ComoData(inicio);
    q.Param(QStringLiteral("ABRE")).ComoTexto(QStringLiteral("ABRE.") + lote);
    q.Param(QStringLiteral("RFUNDO")).ComoTexto(QStringLiteral("RFUNDO.") + lote);
    q.Param(QStringLiteral("RSUP")).ComoTexto(QStringLiteral("RSUP.") + lote);
    q.Param(QStringLiteral("RSANG")).ComoTexto(QStringLiteral("RSANG.") + lote);
    q.Param(QStringLiteral("U")).ComoInteiro(t.Usuario);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QString doc = q.Campo(0).ComoTexto().trimmed();
        const Decimal entrada = q.Campo(1).ComoDecimal(), saida = q.Campo(2).ComoDecimal();
        const int plano = q.Campo(3).EhNulo() ? 0 : q.Campo(3).ComoInteiro();
        // Drops the four-character prefix: "SUP.123" gives "123". The value matters in the last
        // branch alone, after the texts that carry the lot have been ruled out.
        const QString codigo = doc.mid(4);
        if (doc == QStringLiteral("RFUNDO.") + lote) a.fundoDevolvido = true;
        else if (doc == QStringLiteral("RSUP.") + lote) a.suprimentoDevolvido = true;
        else if (doc == QStringLiteral("RSANG.") + lote) a.sangriaAcertada = true;
        else if (doc == QStringLiteral("ABRE.") + lote) {
            if (saida > Decimal()) {
                a.fundo = a.fundo + saida;
                if (plano > 0) a.planoFundo = plano;
            }
        } else if (a.movimentos.contains(codigo) && !a.casados.contains(codigo)) {
            const auto [mEntrada, mSaida] = a.movimentos.value(codigo);
            // The two books mirror each other: money added to the till is an exit of the general
            // cash and an entry of the movement. A withdrawal, below, is the reverse.
            if (doc.startsWith(QStringLiteral("SUP."), Qt::CaseInsensitive) && saida > Decimal() && CasaComMovimento(saida, mEntrada)) {
                a.casados.insert(codigo);
                a.suprimentoPorPlano[plano] = a.suprimentoPorPlano.value(plano) + saida;
                a.suprimentos = a.suprimentos + saida;
            } else if (doc.startsWith(QStringLiteral("RET."), Qt::CaseInsensitive) && entrada > Decimal() && CasaComMovimento(entrada, mSaida)) {
                a.casados.insert(codigo);
                a.sangriaPorPlano[plano] = a.sangriaPorPlano.value(plano) + entrada;
                a.sangrias = a.sangrias + entrada;
            }
        }
    }
}

// Net cash that the closing entries bring to the general account, from 'D' forms with GERACR 'X'
// whose destination is that account. Using exists instead of a join keeps a summary row from being
// counted twice when two forms share a description.
Decimal DinheiroQueVolta(TDados& d, const TTurnoCaixa& t, int geral) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(sum(r.ENTRADA - r.SAIDA), 0) from RESUMO_CAIXA r where r.LOTE = :LOTE and "
                                          "r.USUARIO = :USUARIO and exists (select 1 from FORMA_PAGAMENTO f where f.DESCRICAO = "
                                          "r.HISTORICO and f.TIPO = 'D' and f.GERACR = 'X' and f.FKCONTADESTINO = :G)"));
    Parametros(q, t);
    q.Param(QStringLiteral("G")).ComoInteiro(geral);
    q.Abrir();
    return q.Campo(0).ComoDecimal();
}

// Writes the return of the opening fund, the return of supplies and the discount for withdrawals,
// skipping the parts that already have a row for this lot. The caller provides the transaction and
// gets the discount back in descontada for its log.
void EscreverAcerto(TDados& d, const TTurnoCaixa& t, int geral, TAcerto& a, Decimal& descontada) {
    const QString lote = QString::number(t.Lote);
    const int fpg = buscafpg(d, QStringLiteral("D"));
    // Completes the document with the lot, as in "RFUNDO.12", the exact text LerCaixaGeral looks
    // for to recognise a part already written. Changing one side alone would allow repeated rows.
    auto linha = [&](const QString& doc, const QString& historico, const Decimal& entrada, const Decimal& saida, int plano) {
        TLinhaCaixaFechamento l;
        l.Doc = doc + lote;
        l.Historico = historico + t.Conta;
        l.Entrada = entrada;
        l.Saida = saida;
        l.Plano = plano;
        l.Conta = geral;
        l.Fpg = fpg;
        l.Usuario = t.Usuario;
        InserirNoCaixaGeral(d, l);
    };
    if (!a.fundoDevolvido && a.fundo > Decimal())
        linha(QStringLiteral("RFUNDO."), QStringLiteral("RETORNO DO FUNDO DE CAIXA CX:"), a.fundo, Decimal(), a.planoFundo);
    if (!a.suprimentoDevolvido)
        for (auto it = a.suprimentoPorPlano.cbegin(); it != a.suprimentoPorPlano.cend(); ++it)
            linha(QStringLiteral("RSUP."), QStringLiteral("RETORNO DE SUPRIMENTO CX:"), it.value(), Decimal(), it.key());
    const Decimal base = a.volta + a.fundo + a.suprimentos;
    // Withdrawals already entered the general cash during the shift, so they are taken off what
    // comes back, up to that total. With 100.00 returning, a fund of 50.00 and supplies of 30.00,
    // the base is 180.00 and withdrawals of 200.00 are discounted as 180.00.
    descontada = (a.sangrias < base ? a.sangrias : base).Arredondado(2);
    if (a.sangriaAcertada || descontada <= Decimal()) return;
    Decimal resta = descontada;
    // Spreads the discount over the plans in ascending order until it runs out. With 180.00 to
    // discount and withdrawals of 120.00 in plan 3 and 80.00 in plan 7, the rows are 120.00 and
    // 60.00.
    for (auto it = a.sangriaPorPlano.cbegin(); it != a.sangriaPorPlano.cend() && resta > Decimal(); ++it) {
        const Decimal parte = resta < it.value() ? resta : it.value();
        linha(QStringLiteral("RSANG."), QStringLiteral("SANGRIA JA RECEBIDA NO TURNO CX:"), Decimal(), parte, it.key());
        resta = (resta - parte).Arredondado(2);
    }
}
}  // namespace

// The locale is fixed, so the text reads 1.234,50 whatever the system's settings.
QString MascaraMoeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2); }

// Accepts a difference of up to half a cent either way: 10.004 matches 10.00, while 10.01 does
// not. Both signs are tested because the difference may be negative.
bool CasaComMovimento(const Decimal& livro, const Decimal& movimento) {
    const Decimal dif = livro - movimento;
    const Decimal meio = Decimal(5, 3);
    return dif <= meio && -dif <= meio;
}

// Reads everything first and writes at the end. The movements give the start date for the general
// cash search, and the summary must already be stored for DinheiroQueVolta to find its rows.
// Running it again for the same lot adds no second copy of a part already recorded.
void AcertarCaixaGeral(TDados& d, const TTurnoCaixa& t) {
    LogPasso(kPDV, QStringLiteral("acertar o caixa geral no fechamento"), QStringLiteral("lote %1 | usuario %2").arg(t.Lote).arg(t.Usuario));
    TAcerto a;
    QDate inicio;
    if (!LerMovimentos(d, t, a, inicio)) return;
    const int geral = InteiroDaEmpresa(d, QStringLiteral("ID_CAIXA_GERAL"));
    // Set before LerCaixaGeral, which overrides this default with the opening row's own plan.
    a.planoFundo = InteiroDaEmpresa(d, QStringLiteral("ID_PLANO_ABERTURA"));
    LerCaixaGeral(d, t, geral, inicio, a);
    a.volta = DinheiroQueVolta(d, t, geral);
    // A log entry alone; the skipping happens part by part in EscreverAcerto, so a missing part
    // can still be written.
    if (a.fundoDevolvido || a.suprimentoDevolvido || a.sangriaAcertada)
        LogAviso(kPDV, QStringLiteral("acerto do caixa geral ja lancado neste lote"),
                 QStringLiteral("lote %1 | fundo %2 | suprimento %3 | sangria %4 -- nao repeti")
                     .arg(t.Lote)
                     .arg(VerdadeiroFalso(a.fundoDevolvido), VerdadeiroFalso(a.suprimentoDevolvido), VerdadeiroFalso(a.sangriaAcertada)));
    Decimal descontada;
    // Every row of the settlement or none: a savepoint inside the closing's
    // write, a transaction of its own otherwise.
    d.GravarAtomico(QStringLiteral("acerto do caixa geral lote %1").arg(t.Lote), [&] { EscreverAcerto(d, t, geral, a, descontada); });
    LogInfo(kPDV, QStringLiteral("caixa geral acertado no fechamento"),
            QStringLiteral("lote %1 | fundo %2 | suprimento %3 | sangria p/ geral %4 | dinheiro que volta pela forma %5 | sangria "
                           "descontada %6 | ja lancado antes: fundo %7, suprimento %8, sangria %9")
                .arg(t.Lote)
                .arg(Moeda(a.fundo), Moeda(a.suprimentos), Moeda(a.sangrias), Moeda(a.volta), Moeda(descontada),
                     VerdadeiroFalso(a.fundoDevolvido), VerdadeiroFalso(a.suprimentoDevolvido), VerdadeiroFalso(a.sangriaAcertada)));
}

// Lists a user's shifts with movements on the given day, in lot order. The hours cover that day's
// movements alone, so a shift running past midnight shows a different range on each date. The left
// join keeps movements whose register is not found.
QList<TTurnoDoDia> TurnosDoDia(TDados& d, const QDate& dia, int usuario) {
    TConsulta q(d.Conexao, QStringLiteral("select m.ID_USUARIO, m.LOTE, c.DESCRICAO, min(m.HORA), max(m.HORA) from CONTAS_MOVIMENTO m "
                                          "left join CONTAS c on c.CODIGO = m.ID_CONTA_CAIXA where m.DATA = :DIA and m.ID_USUARIO = :U "
                                          "group by m.ID_USUARIO, m.LOTE, c.DESCRICAO order by m.LOTE"));
    q.Param(QStringLiteral("DIA")).ComoData(dia);
    q.Param(QStringLiteral("U")).ComoInteiro(usuario);
    q.Abrir();
    QList<TTurnoDoDia> r;
    // min and max ignore nulls, so a null arrives here when no movement of the group has an hour,
    // and it is shown as 00:00.
    auto hora = [](const TCampo& c) { return c.EhNulo() ? QStringLiteral("00:00") : c.Valor().toTime().toString(QStringLiteral("HH:mm")); };
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r << TTurnoDoDia{q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoTexto().trimmed(),
                         hora(q.Campo(3)) + QStringLiteral(" - ") + hora(q.Campo(4))};
    return r;
}

// A null ATIVO counts as active, so such users stay in the list.
QList<QPair<int, QString>> UsuariosDoResumo(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, LOGIN from USUARIOS where coalesce(ATIVO, 'S') = 'S' order by LOGIN"));
    q.Abrir();
    QList<QPair<int, QString>> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r << qMakePair(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed());
    return r;
}
