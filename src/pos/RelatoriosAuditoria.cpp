/*
 * Supplies the audit reports of the till: which ones exist, their titles and columns, the check of
 * the period, the subtitle and the query that feeds them. A report is one TRelatorioAuditoria
 * value, which picks both a statement in SqlDoRelatorio and an entry in DefinicaoAuditoria; the
 * column names in the entry must match the names the statement returns. The period should pass
 * RecusaDoPeriodoAuditoria before PrepararRelatorioAuditoria binds it. A shift number above zero
 * narrows a report to that shift, and zero or less means every shift.
 */
#include "pos/RelatoriosAuditoria.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

#include <QDateTime>

namespace {
using C = TColunaAuditoria;

// Builds an SQL expression that formats a timestamp column as text, so 5 March 2024 at 07:08:09
// becomes "05/03/2024 07:08:09". The argument goes into the statement as it is, so pass a column
// name, never a value.
QString DataHora(const QString& coluna) {
    // Every %1 is replaced by the one arg call. The cast of the time to text carries fractions of
    // a second, and the first 8 characters keep just hours, minutes and seconds.
    return QStringLiteral("lpad(extract(day from %1), 2, '0') || '/' || lpad(extract(month from %1), 2, '0') || '/' || "
                          "extract(year from %1) || ' ' || substring(cast(cast(%1 as time) as varchar(13)) from 1 for 8)")
        .arg(coluna);
}

// Each report's statement: %1 the moment's text, %2 the shift's filter when one
// is asked for.
QString SqlDoRelatorio(TRelatorioAuditoria r, bool porLote) {
    // Begins with a blank and "and" because it is glued straight after :FIM; it stays empty when
    // no shift is asked for, and then the statement has no :LOTE parameter to bind.
    const QString lote = porLote ? QStringLiteral(" and A.FK_LOTE = :LOTE") : QString();
    switch (r) {
    case TRelatorioAuditoria::Cancelamentos:
        // Whole receipts and single removed items come out in the same list, told apart by
        // OPERACAO. The users are left joined, so a row whose operator or supervisor is missing
        // stays, with an empty name. A.CODIGO settles the order of events recorded at the same
        // moment.
        return QStringLiteral(
                   "select %1 as DATA_HORA, case A.EVENTO when 'CANCELA_CUPOM' then 'CANCELAMENTO DE CUPOM' when 'EXCLUI_ITEM' "
                   "then 'EXCLUSAO DE ITEM' else A.EVENTO end as OPERACAO, A.FK_VENDA, coalesce(UO.LOGIN, '') as OPERADOR, "
                   "coalesce(US.LOGIN, '') as SUPERVISOR, A.TERMINAL, A.QTD_ITENS, coalesce(A.VLR_TOTAL, 0) as VLR_TOTAL, "
                   "A.MOTIVO from AUDITORIA_PDV A left join USUARIOS UO on UO.CODIGO = A.ID_OPERADOR left join USUARIOS US on "
                   "US.CODIGO = A.ID_SUPERVISOR where A.EVENTO in ('CANCELA_CUPOM', 'EXCLUI_ITEM') and A.DATAHORA between :INI "
                   "and :FIM%2 order by A.DATAHORA, A.CODIGO")
            .arg(DataHora(QStringLiteral("A.DATAHORA")), lote);
    case TRelatorioAuditoria::Ranking:
        // Counts cancelled receipts alone, not removed items, so its figures can be lower than
        // those of the cancellations report. Grouping is by the login shown, which puts all the
        // rows without a known operator into one line with an empty name. The highest count comes
        // first, and equal counts go by name.
        return QStringLiteral(
                   "select coalesce(UO.LOGIN, '') as OPERADOR, count(*) as QTD, sum(coalesce(A.VLR_TOTAL, 0)) as VLR_TOTAL, "
                   "sum(coalesce(A.VLR_GAVETA, 0)) as VLR_GAVETA from AUDITORIA_PDV A left join USUARIOS UO on UO.CODIGO = "
                   "A.ID_OPERADOR where A.EVENTO = 'CANCELA_CUPOM' and A.DATAHORA between :INI and :FIM%2 group by 1 "
                   "order by 2 desc, 1")
            .arg(lote);
    // The moment and the operator come from the item row itself, while the shift is known only in
    // AUDITORIA_PDV. That is why the shift filter is a join here and stands before the where.
    // Without a shift there is no join, and items with no matching audit row are listed too.
    case TRelatorioAuditoria::Itens:
        // The description stored with the item is preferred; when it is null or just blanks, the
        // product's current one is used.
        return QStringLiteral(
                   "select %1 as DATA_HORA, I.FK_VENDA, coalesce(UO.LOGIN, '') as OPERADOR, I.ID_PRODUTO, "
                   "coalesce(nullif(trim(I.DESCRICAO), ''), P.DESCRICAO) as PRODUTO, I.QTD, I.PRECO, coalesce(I.TOTAL, 0) as "
                   "TOTAL, I.MOTIVO from AUDITORIA_PDV_ITEM I left join USUARIOS UO on UO.CODIGO = I.ID_OPERADOR left join "
                   "PRODUTO P on P.CODIGO = I.ID_PRODUTO%2 where I.DATAHORA between :INI and :FIM order by I.DATAHORA, "
                   "I.FK_VENDA, I.CODIGO")
            .arg(DataHora(QStringLiteral("I.DATAHORA")),
                 porLote ? QStringLiteral(" join AUDITORIA_PDV A on A.CODIGO = I.FK_AUDITORIA and A.FK_LOTE = :LOTE") : QString());
    case TRelatorioAuditoria::Estornos:
        // Both amounts turn null into 0, so that the columns the definition marks for totals get a
        // number in each row.
        return QStringLiteral(
                   "select %1 as DATA_HORA, A.FK_VENDA, coalesce(UO.LOGIN, '') as OPERADOR, A.FK_LOTE, coalesce(A.VLR_CAIXA, 0) "
                   "as VLR_CAIXA, coalesce(A.VLR_GAVETA, 0) as VLR_GAVETA from AUDITORIA_PDV A left join USUARIOS UO on "
                   "UO.CODIGO = A.ID_OPERADOR where A.EVENTO = 'ESTORNO_FINANC' and A.DATAHORA between :INI and :FIM%2 "
                   "order by A.DATAHORA, A.CODIGO")
            .arg(DataHora(QStringLiteral("A.DATAHORA")), lote);
    case TRelatorioAuditoria::Sangrias:
        return QStringLiteral(
                   "select %1 as DATA_HORA, coalesce(UO.LOGIN, '') as OPERADOR, coalesce(US.LOGIN, '') as SUPERVISOR, "
                   "A.FK_LOTE, coalesce(A.VLR_TOTAL, 0) as VLR_TOTAL, A.MOTIVO from AUDITORIA_PDV A left join USUARIOS UO on "
                   "UO.CODIGO = A.ID_OPERADOR left join USUARIOS US on US.CODIGO = A.ID_SUPERVISOR where A.EVENTO = 'SANGRIA' "
                   "and A.DATAHORA between :INI and :FIM%2 order by A.DATAHORA, A.CODIGO")
            .arg(DataHora(QStringLiteral("A.DATAHORA")), lote);
    }
    // A report without a case of its own ends here with an empty statement.
    return {};
}
}  // namespace

// The order of this list is a contract: DefinicaoAuditoria uses a report's position here as the
// index into its own entries.
const QList<TRelatorioAuditoria>& RelatoriosAuditoria() {
    static const QList<TRelatorioAuditoria> todos = {TRelatorioAuditoria::Cancelamentos, TRelatorioAuditoria::Ranking,
                                                     TRelatorioAuditoria::Itens, TRelatorioAuditoria::Estornos,
                                                     TRelatorioAuditoria::Sangrias};
    return todos;
}

// Returns a reference to a table built on the first call and kept until the program ends, so
// callers may hold on to it.
const TDefinicaoAuditoria& DefinicaoAuditoria(TRelatorioAuditoria r) {
    // The entries stand in the same order as RelatoriosAuditoria. The second text of each column
    // is a field name of the matching statement in SqlDoRelatorio, so renaming an alias there
    // means changing it here. The notes in parentheses start with a blank because the subtitle
    // appends them without a separator.
    static const QList<TDefinicaoAuditoria> definicoes = {
        {QString::fromUtf8("Cancelamentos e Exclusões no Período"), QStringLiteral("Cupom/item, operador, supervisor, motivo."),
         QStringLiteral("Cancelamentos e Exclusoes no PDV"), QString(),
         QStringLiteral("Nenhum cancelamento/exclusao no periodo informado."),
         {{QStringLiteral("Data/Hora"), QStringLiteral("DATA_HORA")},
          {QStringLiteral("Operacao"), QStringLiteral("OPERACAO")},
          {QStringLiteral("Venda"), QStringLiteral("FK_VENDA"), C::Direita, QStringLiteral("inteiro")},
          {QStringLiteral("Operador"), QStringLiteral("OPERADOR")},
          {QStringLiteral("Supervisor"), QStringLiteral("SUPERVISOR")},
          {QStringLiteral("Terminal"), QStringLiteral("TERMINAL")},
          {QStringLiteral("Itens"), QStringLiteral("QTD_ITENS"), C::Direita, QStringLiteral("inteiro")},
          {QStringLiteral("Valor R$"), QStringLiteral("VLR_TOTAL"), C::Direita, QStringLiteral("moeda"), true},
          {QStringLiteral("Motivo"), QStringLiteral("MOTIVO")}}},
        {QStringLiteral("Ranking - Quem Mais Cancela"), QStringLiteral("Quem mais cancela cupom (qtd e valor)."),
         QStringLiteral("Ranking de Cancelamentos por Operador"), QStringLiteral(" (cancelamentos de cupom)"),
         QStringLiteral("Nenhum cancelamento no periodo informado."),
         {{QStringLiteral("Operador"), QStringLiteral("OPERADOR")},
          {QStringLiteral("Qtd. Cancelamentos"), QStringLiteral("QTD"), C::Direita, QStringLiteral("inteiro"), true},
          {QStringLiteral("Valor Cancelado R$"), QStringLiteral("VLR_TOTAL"), C::Direita, QStringLiteral("moeda"), true},
          {QStringLiteral("Dinheiro Estornado R$"), QStringLiteral("VLR_GAVETA"), C::Direita, QStringLiteral("moeda"), true}}},
        {QStringLiteral("Itens dos Cupons Cancelados"), QStringLiteral("Os itens que sumiram dos cupons."),
         QStringLiteral("Itens dos Cupons Cancelados / Excluidos"), QString(),
         QStringLiteral("Nenhum item cancelado/excluido no periodo informado."),
         {{QStringLiteral("Data/Hora"), QStringLiteral("DATA_HORA")},
          {QStringLiteral("Venda"), QStringLiteral("FK_VENDA"), C::Direita, QStringLiteral("inteiro")},
          {QStringLiteral("Operador"), QStringLiteral("OPERADOR")},
          {QStringLiteral("Cod."), QStringLiteral("ID_PRODUTO"), C::Direita, QStringLiteral("inteiro")},
          {QStringLiteral("Produto"), QStringLiteral("PRODUTO")},
          {QStringLiteral("Qtd"), QStringLiteral("QTD"), C::Direita, QStringLiteral("qtd")},
          {QStringLiteral("Preco R$"), QStringLiteral("PRECO"), C::Direita, QStringLiteral("moeda")},
          {QStringLiteral("Total R$"), QStringLiteral("TOTAL"), C::Direita, QStringLiteral("moeda"), true},
          {QStringLiteral("Motivo"), QStringLiteral("MOTIVO")}}},
        {QStringLiteral("Estornos Financeiros"), QStringLiteral("Dinheiro apagado do caixa ao cancelar."),
         QStringLiteral("Estornos Financeiros (Trilha do Dinheiro)"),
         QStringLiteral(" (dinheiro apagado do caixa ao cancelar a venda)"),
         QStringLiteral("Nenhum estorno financeiro no periodo informado."),
         {{QStringLiteral("Data/Hora"), QStringLiteral("DATA_HORA")},
          {QStringLiteral("Venda"), QStringLiteral("FK_VENDA"), C::Direita, QStringLiteral("inteiro")},
          {QStringLiteral("Operador"), QStringLiteral("OPERADOR")},
          {QStringLiteral("Lote"), QStringLiteral("FK_LOTE"), C::Direita, QStringLiteral("inteiro")},
          {QStringLiteral("Caixa (razao) R$"), QStringLiteral("VLR_CAIXA"), C::Direita, QStringLiteral("moeda"), true},
          {QStringLiteral("Gaveta R$"), QStringLiteral("VLR_GAVETA"), C::Direita, QStringLiteral("moeda"), true}}},
        {QStringLiteral("Sangrias"), QStringLiteral("Retiradas de dinheiro do caixa."), QStringLiteral("Sangrias de Caixa"),
         QString(), QStringLiteral("Nenhuma sangria no periodo informado."),
         {{QStringLiteral("Data/Hora"), QStringLiteral("DATA_HORA")},
          {QStringLiteral("Operador"), QStringLiteral("OPERADOR")},
          {QStringLiteral("Supervisor"), QStringLiteral("SUPERVISOR")},
          {QStringLiteral("Lote"), QStringLiteral("FK_LOTE"), C::Direita, QStringLiteral("inteiro")},
          {QStringLiteral("Valor R$"), QStringLiteral("VLR_TOTAL"), C::Direita, QStringLiteral("moeda"), true},
          {QStringLiteral("Motivo/Historico"), QStringLiteral("MOTIVO")}}},
    };
    // A report added to one list and not the other, or in another position, would show the wrong
    // titles or index outside the table: a value missing from the first list gives -1.
    return definicoes.at(RelatoriosAuditoria().indexOf(r));
}

// Returns the reason for refusing the period, or an empty text when it is fine. Equal dates are
// accepted and mean a single day.
QString RecusaDoPeriodoAuditoria(const QDate& inicio, const QDate& fim) {
    // Goes before the comparison because an invalid date sorts before every valid one; a missing
    // end date would otherwise be reported as earlier than the start.
    if (!inicio.isValid() || !fim.isValid()) return QStringLiteral("Periodo invalido: informe as duas datas.");
    if (fim < inicio) return QStringLiteral("Periodo invalido: a data final e menor que a inicial.");
    return {};
}

// With March 2024 and shift 12, the ranking gives "Periodo: 01/03/2024 a 31/03/2024  |  Caixa/Lote
// 12 (cancelamentos de cupom)". Without a shift the middle part is left out, as it is in the
// query.
QString SubtituloAuditoria(TRelatorioAuditoria r, const QDate& inicio, const QDate& fim, int lote) {
    QString s = QStringLiteral("Periodo: ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                fim.toString(QStringLiteral("dd/MM/yyyy"));
    if (lote > 0) s += QStringLiteral("  |  Caixa/Lote ") + QString::number(lote);
    return s + DefinicaoAuditoria(r).NotaDoSubtitulo;
}

// Sets the statement and its parameters but does not open the query. The dates are not checked
// here.
void PrepararRelatorioAuditoria(TDados& d, TRelatorioAuditoria r, const QDate& inicio, const QDate& fim, int lote, TConsulta& q) {
    (void)d;
    // The same test, lote above 0, decides here whether the text contains :LOTE and below whether
    // it is bound; the two must stay alike.
    q.DefinirSQL(SqlDoRelatorio(r, lote > 0));
    q.Param(QStringLiteral("INI")).ComoDataHora(QDateTime(inicio, QTime(0, 0)));
    // The events carry a time of day, so the end is moved to the last millisecond of the final
    // day. With midnight instead, everything after the start of that day would drop out, and a
    // period of one day would be almost empty.
    q.Param(QStringLiteral("FIM")).ComoDataHora(QDateTime(fim, QTime(23, 59, 59, 999)));
    if (lote > 0) q.Param(QStringLiteral("LOTE")).ComoInteiro(lote);
}
