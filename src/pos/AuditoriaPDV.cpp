/*
 * Writes the point of sale's audit trail and asks the operator for the reason that goes with it.
 * NovoEvento inserts the header row, and the withdrawal, exchange and financial reversal records
 * are built on it. The lines of a sale are copied separately by RegistrarItensDaVenda, linked
 * through the header's code. Most database failures here are logged and turned into a return
 * value, so that auditing does not stop the sale. The reason functions share one fixed list in
 * which position matters.
 */
#include "pos/AuditoriaPDV.h"

#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "pos/ConsultasPDV.h"

#include <memory>

namespace {
const QString kPDV = QStringLiteral("PDV");

// Callers pass 0 for "no supervisor" or "no sale"; it is stored as null instead of as a reference
// to a record 0.
QVariant InteiroOuNulo(int v) { return v > 0 ? QVariant(v) : QVariant(); }
QVariant DecimalOuNulo(const Decimal& v) { return QVariant::fromValue(v); }


// A write of its own on the shared transaction: a nested level when the
// caller has one open (the row then goes with the caller's write), its own
// commit otherwise. Undone, never raised, when it fails.
bool GravarSemParar(TDados& d, const std::function<void()>& gravar) {
    try {
        d.Transacao.Iniciar();
        try {
            gravar();
            d.Transacao.Commit();
            return true;
        } catch (...) {
            // The failure may have come from Commit itself, so the transaction is asked whether it
            // is still active before being undone.
            if (d.Transacao.Ativa()) d.Transacao.Rollback();
            // Passed to the outer catch, which logs once the rollback is done and also covers a
            // failure of Iniciar.
            throw;
        }
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("auditoria nao gravada"), MensagemDaExcecao(e));
        return false;
    }
}

// True when the connection was remade or the database error is of the server-down kind; other
// exceptions are errors of the statement alone.
bool ServidorSumiu(const std::exception& e) {
    if (dynamic_cast<const EConexaoRefeita*>(&e)) return true;
    const auto* banco = dynamic_cast<const EBancoDeDados*>(&e);
    return banco && banco->Tipo() == TTipoErroBanco::ServidorCaiu;
}
}

// Returns the new row's code, or 0 when nothing was written. That 0 can be passed on as AFkHeader
// to RegistrarItensDaVenda, where it becomes a null FK_AUDITORIA, so the lines are still recorded
// without a header.
int TAuditoriaPDV::NovoEvento(const QString& AEvento, int AFkVenda, int AOperador, int ASupervisor, int AFkLote,
                              int AQtdItens, const Decimal& ASubtotal, const Decimal& ADesconto, const Decimal& ATotal,
                              const Decimal& AVlrCaixa, const Decimal& AVlrGaveta, const QString& AMotivo,
                              const QString& AFormaPagto, const QString& AObs) {
    int codigo = 0;
    try {
        // The code is drawn before the insert, so it can be returned without reading the row back.
        // Generators are not undone by a rollback, so a failed insert leaves a gap in the
        // numbering.
        TConsulta g(d.Conexao, QStringLiteral("select next value for GEN_AUDITORIA_PDV from RDB$DATABASE"));
        g.Abrir();
        codigo = g.Campo(0).ComoInteiro();
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("auditoria sem codigo"), MensagemDaExcecao(e));
        return 0;
    }
    if (codigo <= 0) return 0;
    const bool ok = GravarSemParar(d, [&] {
        TConsulta q(d.Conexao,
                    QStringLiteral("insert into AUDITORIA_PDV (CODIGO, FKEMPRESA, FK_VENDA, EVENTO, ID_OPERADOR, "
                                   "ID_SUPERVISOR, TERMINAL, MOTIVO, QTD_ITENS, VLR_SUBTOTAL, VLR_DESCONTO, VLR_TOTAL, "
                                   "VLR_CAIXA, VLR_GAVETA, FK_LOTE, FORMA_PAGTO, ORIGEM, OBS) values (:CODIGO, :EMPRESA, "
                                   ":VENDA, :EVENTO, :OPERADOR, :SUPERVISOR, :TERMINAL, :MOTIVO, :QTD, :SUBTOTAL, "
                                   ":DESCONTO, :TOTAL, :CAIXA, :GAVETA, :LOTE, :FORMA, 'APP', :OBS)"));
        q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
        q.Param(QStringLiteral("EMPRESA")) = InteiroOuNulo(d.idEmpresa);
        q.Param(QStringLiteral("VENDA")) = InteiroOuNulo(AFkVenda);
        // Texts are cut to a fixed length before they are bound. An event name over 20 characters
        // is stored shortened; the item functions cut it at the same length, so the names still
        // match between header and lines.
        q.Param(QStringLiteral("EVENTO")).ComoTexto(AEvento.left(20));
        q.Param(QStringLiteral("OPERADOR")) = InteiroOuNulo(AOperador);
        q.Param(QStringLiteral("SUPERVISOR")) = InteiroOuNulo(ASupervisor);
        q.Param(QStringLiteral("TERMINAL")).ComoTexto(NomeDoTerminal(d).left(60));
        q.Param(QStringLiteral("MOTIVO")).ComoTexto(AMotivo.left(255));
        q.Param(QStringLiteral("QTD")).ComoInteiro(AQtdItens);
        q.Param(QStringLiteral("SUBTOTAL")) = DecimalOuNulo(ASubtotal);
        q.Param(QStringLiteral("DESCONTO")) = DecimalOuNulo(ADesconto);
        q.Param(QStringLiteral("TOTAL")) = DecimalOuNulo(ATotal);
        q.Param(QStringLiteral("CAIXA")) = DecimalOuNulo(AVlrCaixa);
        q.Param(QStringLiteral("GAVETA")) = DecimalOuNulo(AVlrGaveta);
        q.Param(QStringLiteral("LOTE")) = InteiroOuNulo(AFkLote);
        q.Param(QStringLiteral("FORMA")).ComoTexto(AFormaPagto.left(120));
        q.Param(QStringLiteral("OBS")).ComoTexto(AObs.left(255));
        q.Executar();
    });
    return ok ? codigo : 0;
}

// Leaves the header, the people, the event and the reason in session variables of the database
// connection, where SQL running on that same connection can read them. In Firebird, USER_SESSION
// values outlive the transaction, so they stay until DesativarCapturaItens clears them; a missed
// call would tie later work to this event.
void TAuditoriaPDV::AtivarCapturaItens(int AFkHeader, int AOperador, int ASupervisor, const QString& AEvento,
                                       const QString& AMotivo) {
    try {
        TConsulta q(d.Conexao,
                    QStringLiteral("select rdb$set_context('USER_SESSION', 'AUD_FKHDR', :H), "
                                   "rdb$set_context('USER_SESSION', 'AUD_OPER', :O), "
                                   "rdb$set_context('USER_SESSION', 'AUD_SUP', :S), "
                                   "rdb$set_context('USER_SESSION', 'AUD_EVENTO', :E), "
                                   "rdb$set_context('USER_SESSION', 'AUD_MOTIVO', :M) from RDB$DATABASE"));
        // Context variables hold text, so the numbers are sent as text too.
        q.Param(QStringLiteral("H")).ComoTexto(QString::number(AFkHeader));
        q.Param(QStringLiteral("O")).ComoTexto(QString::number(AOperador));
        q.Param(QStringLiteral("S")).ComoTexto(QString::number(ASupervisor));
        q.Param(QStringLiteral("E")).ComoTexto(AEvento.left(20));
        q.Param(QStringLiteral("M")).ComoTexto(AMotivo.left(255));
        // The select is run for its effect, not its result: RDB$DATABASE has a single row, so each
        // set_context runs once.
        q.Abrir();
        q.Fechar();
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("auditoria sem contexto"), MensagemDaExcecao(e));
    }
}

// Setting a context variable to null removes it. The names must stay the same five that
// AtivarCapturaItens sets, or one would be left behind.
void TAuditoriaPDV::DesativarCapturaItens() {
    try {
        TConsulta q(d.Conexao, QStringLiteral("select rdb$set_context('USER_SESSION', 'AUD_FKHDR', null), "
                                              "rdb$set_context('USER_SESSION', 'AUD_OPER', null), "
                                              "rdb$set_context('USER_SESSION', 'AUD_SUP', null), "
                                              "rdb$set_context('USER_SESSION', 'AUD_EVENTO', null), "
                                              "rdb$set_context('USER_SESSION', 'AUD_MOTIVO', null) from RDB$DATABASE"));
        q.Abrir();
        q.Fechar();
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("auditoria sem contexto"), MensagemDaExcecao(e));
    }
}

// Copies the sale's lines into the audit table with one insert from a select, so it must run while
// VENDAS_DETALHE still holds them. The description is looked up in PRODUTO and is null if the
// product is gone. Returns the number of lines copied: 0 for a sale without lines, -1 for a logged
// failure. Unlike NovoEvento, it opens no transaction level of its own.
int TAuditoriaPDV::RegistrarItensDaVenda(int AFkHeader, int AFkVenda, int AOperador, int ASupervisor,
                                         const QString& AEvento, const QString& AMotivo) {
    try {
        TConsulta q(d.Conexao,
                    QStringLiteral(
                        "insert into AUDITORIA_PDV_ITEM (CODIGO, FK_AUDITORIA, FK_VENDA, DATAHORA, EVENTO, ORIGEM, "
                        "ID_OPERADOR, ID_SUPERVISOR, ID_PRODUTO, COD_BARRA, DESCRICAO, UNIDADE, QTD, PRECO, VDESCONTO, "
                        "TOTAL, MOTIVO) select next value for GEN_AUDITORIA_PDV_ITEM, :H, D.FKVENDA, current_timestamp, "
                        ":E, 'APP', :O, :S, D.ID_PRODUTO, D.COD_BARRA, (select first 1 P.DESCRICAO from PRODUTO P where "
                        "P.CODIGO = D.ID_PRODUTO), D.UNIDADE, D.QTD, D.PRECO, D.VDESCONTO, D.TOTAL, :M from "
                        "VENDAS_DETALHE D where D.FKVENDA = :V"));
        q.Param(QStringLiteral("H")) = InteiroOuNulo(AFkHeader);
        q.Param(QStringLiteral("E")).ComoTexto(AEvento.left(20));
        q.Param(QStringLiteral("O")) = InteiroOuNulo(AOperador);
        q.Param(QStringLiteral("S")) = InteiroOuNulo(ASupervisor);
        q.Param(QStringLiteral("M")).ComoTexto(AMotivo.left(255));
        q.Param(QStringLiteral("V")).ComoInteiro(AFkVenda);
        q.Executar();
        return q.RegistrosAfetados();
    } catch (const std::exception& e) {
        // A lost server is passed on rather than turned into -1, so the caller learns that the
        // connection failed and not just this copy.
        if (ServidorSumiu(e)) throw;
        LogErro(kPDV, QStringLiteral("retrato dos itens do cancelamento"),
                QStringLiteral("venda %1: %2").arg(AFkVenda).arg(MensagemDaExcecao(e)));
        return -1;
    }
}

// Records the money a sale still has in CAIXA and in CONTAS_MOVIMENTO, each as money in minus
// money out: 50.00 in and 20.00 out give 30.00. Both sums are read from the sale's rows, so it
// must run before those rows are deleted or reversed.
int TAuditoriaPDV::RegistrarEstornoFinanceiro(int AFkVenda, int AOperador, const QString& AFormaPagto) {
    try {
        TConsulta c(d.Conexao, QStringLiteral("select coalesce(sum(ENTRADA), 0) - coalesce(sum(SAIDA), 0) from CAIXA "
                                              "where FKVENDA = :V"));
        c.Param(QStringLiteral("V")).ComoInteiro(AFkVenda);
        c.Abrir();
        const Decimal caixa = c.Campo(0).ComoDecimal();
        // The coalesce gives 0 for a sale without movements. min(LOTE) reduces the movements to
        // the one batch number the event can hold.
        TConsulta g(d.Conexao, QStringLiteral("select coalesce(sum(ENTRADA), 0) - coalesce(sum(SAIDA), 0), min(LOTE) "
                                              "from CONTAS_MOVIMENTO where FKVENDA = :V"));
        g.Param(QStringLiteral("V")).ComoInteiro(AFkVenda);
        g.Abrir();
        const Decimal gaveta = g.Campo(0).ComoDecimal();
        const int lote = g.Campo(1).ComoInteiro();
        const Decimal limite(5, 3);
        auto abs = [](const Decimal& v) { return v < Decimal() ? -v : v; };
        // Each balance is tested on its own, so 10.00 in one and -10.00 in the other do not cancel
        // out and the event is written. The 0 returned here means there was nothing to record; a
        // failed write gives 0 too.
        if (abs(caixa) < limite && abs(gaveta) < limite) return 0;
        return NovoEvento(QStringLiteral("ESTORNO_FINANC"), AFkVenda, AOperador, 0, lote, 0, Decimal(), Decimal(),
                          Decimal(), caixa, gaveta, QString(), AFormaPagto, QString());
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("auditoria do estorno"), MensagemDaExcecao(e));
        return 0;
    }
}

int TAuditoriaPDV::RegistrarSangria(int AOperador, int ASupervisor, int AFkLote, const Decimal& AValor,
                                    const QString& AMotivo) {
    // The amount goes in twice, as the event's total and as the drawer value. The sale is 0 and so
    // stored as null, since a withdrawal belongs to none.
    return NovoEvento(QStringLiteral("SANGRIA"), 0, AOperador, ASupervisor, AFkLote, 0, Decimal(), Decimal(), AValor,
                      Decimal(), AValor, AMotivo, QString(), QString());
}

int TAuditoriaPDV::RegistrarTroca(int AFkVenda, int AOperador, int AFkLote, const Decimal& AValor, const QString& AObs) {
    // Only the total carries the amount; the cash and drawer values stay at zero.
    return NovoEvento(QStringLiteral("TROCA"), AFkVenda, AOperador, 0, AFkLote, 0, Decimal(), Decimal(), AValor,
                      Decimal(), Decimal(), QString(), QStringLiteral("TROCA/VALE"), AObs);
}

TAuditoriaPDV& AuditoriaPDV(TDados& dados) {
    static std::unique_ptr<TAuditoriaPDV> recorder;
    // One recorder is kept and rebuilt when another TDados is passed. That destroys the previous
    // one, so a reference returned earlier must not be held across a change of `dados`.
    if (!recorder || &recorder->Dados() != &dados) recorder = std::make_unique<TAuditoriaPDV>(dados);
    return *recorder;
}

const QStringList& MotivosDeAuditoria() {
    // The free-text reason must stay last: RecusaDoMotivo and PedirMotivo recognise it by
    // position, now index 7 of 8. New reasons go before it.
    static const QStringList motivos = {
        QStringLiteral("Cliente desistiu da compra"),
        QString::fromUtf8("Erro de digitação do operador"),
        QStringLiteral("Item ou produto trocado"),
        QStringLiteral("Quantidade incorreta"),
        QString::fromUtf8("Preço incorreto"),
        QStringLiteral("Cupom ou venda de teste"),
        QStringLiteral("Cliente sem saldo / desistiu no pagamento"),
        QStringLiteral("Outro (especificar no detalhe)"),
    };
    return motivos;
}

QString ComporMotivo(const QString& motivo, const QString& detalhe) {
    const QString d = detalhe.trimmed();
    // "Quantidade incorreta" with the detail "eram 2" gives "Quantidade incorreta - eram 2". The
    // cut comes after joining, so it is the end of the detail that is lost; a blank detail leaves
    // no dangling dash.
    return (d.isEmpty() ? motivo : motivo + QStringLiteral(" - ") + d).left(255);
}

// An empty result means the choice is accepted; otherwise it is the text to show the operator.
// Only the last reason requires a detail, and spaces do not count as one.
QString RecusaDoMotivo(int indice, const QString& detalhe) {
    if (indice < 0 || indice >= MotivosDeAuditoria().size()) return QStringLiteral("Escolha o motivo.");
    if (indice == MotivosDeAuditoria().size() - 1 && detalhe.trimmed().isEmpty())
        return QStringLiteral("Descreva o motivo no campo Detalhe.");
    return {};
}

namespace {
std::shared_ptr<IJanelaMotivo>& JanelaMotivo() {
    // Held inside a function so that it exists at first use, whatever the order in which other
    // globals are initialised.
    static std::shared_ptr<IJanelaMotivo> janela;
    return janela;
}
}  // namespace

// Setting a null window brings PedirMotivo back to the plain dialogs.
void DefinirJanelaMotivo(std::shared_ptr<IJanelaMotivo> janela) { JanelaMotivo() = std::move(janela); }

bool PedirMotivo(const QString& ATitulo, const QString& APrompt, QString& Motivo) {
    Motivo.clear();
    // The local shared_ptr keeps the window alive until Pedir returns, even if another is set
    // meanwhile.
    if (const std::shared_ptr<IJanelaMotivo> janela = JanelaMotivo()) return janela->Pedir(ATitulo, APrompt, Motivo);
    QStringList botoes = MotivosDeAuditoria();
    // "Cancelar" lands just after the reasons, at index 8, so the range test below treats it like
    // a dialog closed without a choice.
    botoes << QStringLiteral("Cancelar");
    const int escolha = Escolher(ATitulo, APrompt, botoes, {}, QStringLiteral("fica registrado na auditoria"), int(botoes.size()) - 1);
    if (escolha < 0 || escolha >= MotivosDeAuditoria().size()) return false;
    QString detalhe;
    const bool outro = escolha == MotivosDeAuditoria().size() - 1;
    for (;;) {
        const bool pediu = PedirTexto(ATitulo, MotivosDeAuditoria()[escolha], QStringLiteral("Detalhe (opcional)"), detalhe, 200);
        if (!pediu) {
            // Dismissing the detail question cancels everything for the free-text reason, which is
            // worth nothing without it. For the others the detail is optional, so the reason
            // stands alone.
            if (outro) return false;
            detalhe.clear();
        }
        // A blank detail on the last reason is refused and the question comes back; the other
        // reasons pass on the first turn.
        const QString recusa = RecusaDoMotivo(escolha, detalhe);
        if (recusa.isEmpty()) break;
        Avisar(ATitulo, recusa);
    }
    // Motivo was cleared on entry and is filled only here, so a cancelled dialog leaves it empty.
    Motivo = ComporMotivo(MotivosDeAuditoria()[escolha], detalhe);
    return true;
}
