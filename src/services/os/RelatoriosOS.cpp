/*
 * Assembles the statement, bound values, columns and texts of each printed report, but does not
 * run the report itself. A caller can check the dates with the refusal functions, fetch the
 * company name for the subtitle and then ask for the definition. Within a definition three things
 * must agree: the parameter list with the order of the markers in the SQL, each column's field
 * with a name the select returns, and any optional condition with the value it adds. Nothing is
 * kept between calls; the shared table of situations is constant and supplies both the filter's
 * names and its SQL.
 */
#include "services/os/RelatoriosOS.h"

#include "core/data/Dados.h"
#include "services/os/BancoOS.h"
#include "services/os/EdicaoOS.h"

namespace RelatoriosOS {
namespace {
// Gives the common start of the subtitles, in the form "Periodo: 01/03/2030 a 31/03/2030  |
// Empresa: NAME", to which a report may add its own note.
QString Periodo(const QDate& i, const QDate& f, const QString& razao) {
    return QStringLiteral("Periodo: ") + i.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + f.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("  |  Empresa: ") + razao.trimmed();
}
// Shortens the column lists below. The title is read as UTF-8, while the field must be spelled
// like the alias or column in the select.
TColuna C(const char* titulo, const char* campo, const char* formato, char alin, bool total = false) {
    return {QString::fromUtf8(titulo), QLatin1String(campo), QLatin1String(formato), alin, total};
}
// One choice of the situation filter: the name listed, the SQL it adds and the words it puts in
// the subtitle.
struct TSituacao {
    const char* nome;
    const char* condicao;
    const char* texto;
};
// The position is the filter's number, so this order is the one Situacoes returns, and Definicao's
// upper limit of 6 must follow the number of rows. The conditions are pasted before "order by" and
// carry their own spaces. The one for open orders has a coalesce because a null situation counts
// as open.
const TSituacao kSituacoes[] = {
    {"Todas", "", "Todas as situacoes"},
    {"Abertas", " and coalesce(m.SITUACAO, 'A') = 'A' ", "Somente ABERTAS"},
    {"Concluídas", " and m.SITUACAO = 'F' ", "Somente CONCLUIDAS"},
    {"Faturadas", " and m.SITUACAO = 'I' ", "Somente FATURADAS"},
    {"Canceladas", " and m.SITUACAO = 'C' ", "Somente CANCELADAS"},
    {"Orçamentos", " and m.SITUACAO = 'O' ", "Somente ORCAMENTOS"},
};
}  // namespace

QStringList Situacoes() {
    QStringList r;
    // The names hold accented letters, so they must be decoded as UTF-8; the subtitle texts are
    // plain ASCII.
    for (const TSituacao& s : kSituacoes) r << QString::fromUtf8(s.nome);
    return r;
}

QString RazaoDaEmpresa(TDados& d) {
    // The name only decorates the subtitle, so a failed read gives an empty text and does not stop
    // the report.
    try {
        return BancoOS::TextoDe(BancoOS::Valor(d, QStringLiteral("select RAZAO from EMPRESA where CODIGO = :E"), {{"E", d.idEmpresa}}));
    } catch (const std::exception&) {
        return {};
    }
}

QString RecusaDoPeriodo(const QDate& aInicio, const QDate& aFim) {
    // A single day is accepted, since only an end before the start is refused.
    if (!aInicio.isValid() || !aFim.isValid() || aFim < aInicio) return QStringLiteral("Periodo invalido: a data final e menor que a inicial.");
    // The start is known not to be after the end by now, so testing the lower limit on one and the
    // upper limit on the other covers both dates. Years 1900 to 2999 pass.
    if (aInicio.year() < 1900 || aFim.year() > 2999) return QStringLiteral("Periodo invalido: confira as datas.");
    return {};
}

// The agenda has its own wording and, unlike RecusaDoPeriodo, sets no limit on the years.
QString RecusaDaAgenda(const QDate& aInicio, const QDate& aFim) {
    if (!aInicio.isValid() || !aFim.isValid() || aInicio > aFim) return QStringLiteral("A data final deve ser maior ou igual a inicial.");
    return {};
}

// Begins with a statement that holds for any filter and appends the optional conditions, which is
// why the ordering is added last.
TDefinicao DefinicaoAgenda(const TFiltroAgendaOS& f, const QString& aTecnico) {
    TDefinicao d;
    d.titulo = QStringLiteral("Agenda de Tecnicos");
    d.subtitulo = f.De.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + f.Ate.toString(QStringLiteral("dd/MM/yyyy")) +
                  (f.Tecnico > 0 ? QStringLiteral("  |  ") + aTecnico.trimmed() : QStringLiteral("  |  todos os tecnicos")) +
                  (f.SoNaoConcluidas ? QStringLiteral("  |  somente nao concluidas") : QString());
    // The time is cut to its first five characters, so 08:30:00.0000 prints as 08:30. The
    // technician's name falls back from FANTASIA to RAZAO and then to 'SEM TECNICO', with blanks
    // treated as missing. Cancelled orders are excluded by the where clause, so the case needs no
    // branch for them.
    d.sql = QStringLiteral("select m.DATA_AGENDADA, substring(cast(m.HORA_AGENDADA as varchar(13)) from 1 for 5) HORA, "
                           "coalesce(nullif(trim(t.FANTASIA), ''), nullif(trim(t.RAZAO), ''), 'SEM TECNICO') TECNICO, m.CODIGO OS, "
                           "coalesce(nullif(trim(pc.RAZAO), ''), m.NOME) CLIENTE, trim(coalesce(m.DESCRICAO, '') || ' ' || "
                           "coalesce(m.MARCA, '') || ' ' || coalesce(m.MODELO, '')) OBJETO, case coalesce(m.SITUACAO, 'A') when 'O' then "
                           "'ORCAMENTO' when 'F' then 'CONCLUIDA' when 'I' then 'FATURADA' else 'ABERTA' end SITUACAO, "
                           "coalesce(m.TOTAL_GERAL, 0) TOTAL from OS_MASTER m left join PESSOA t on t.CODIGO = m.FK_TECNICO_AGENDA left "
                           "join PESSOA pc on pc.CODIGO = m.FK_CLIENTE where m.FK_EMPRESA = :EMP and m.DATA_AGENDADA between :D1 and :D2 "
                           "and coalesce(m.SITUACAO, 'A') <> 'C'");
    // These three values answer :EMP, :D1 and :D2 in that order; anything optional has to come
    // after them.
    d.parametros = {f.Empresa, f.De, f.Ate};
    // A technician of zero or less means all of them. The condition and its value are added
    // together, as either one alone would leave the markers and the parameters out of step.
    if (f.Tecnico > 0) {
        d.sql += QStringLiteral(" and m.FK_TECNICO_AGENDA = :TEC");
        d.parametros << f.Tecnico;
    }
    // The letters are fixed text in the statement, so this filter adds no parameter.
    if (f.SoNaoConcluidas) d.sql += QStringLiteral(" and coalesce(m.SITUACAO, 'A') not in ('F', 'I')");
    d.sql += QStringLiteral(" order by TECNICO, m.DATA_AGENDADA, m.HORA_AGENDADA");
    d.colunas = {C("Data", "DATA_AGENDADA", "data", 'C'), C("Hora", "HORA", "", 'C'),        C("Tecnico", "TECNICO", "", 'L'),
                 C("OS", "OS", "inteiro", 'C'),           C("Cliente", "CLIENTE", "", 'L'),  C("Objeto / Servico", "OBJETO", "", 'L'),
                 C("Situacao", "SITUACAO", "", 'C'),      C("Total", "TOTAL", "moeda", 'R', true)};
    d.vazio = QStringLiteral("Nenhuma OS agendada no periodo informado.");
    return d;
}

TDefinicao Definicao(TRelatorio aRelatorio, int aEmpresa, const QString& aRazao, const QDate& aInicio, const QDate& aFim, int aSituacao) {
    TDefinicao d;
    const QString periodo = Periodo(aInicio, aFim, aRazao);
    // For the statements whose markers are :EMP, :D1 and :D2, in that order. Reports with other
    // markers build their own list.
    const QVariantList emp12{aEmpresa, aInicio, aFim};
    switch (aRelatorio) {
    case TRelatorio::OSNoPeriodo: {
        // A number outside the table, such as -1 or 6, selects entry 0, which is all situations.
        const TSituacao& s = kSituacoes[aSituacao >= 0 && aSituacao < 6 ? aSituacao : 0];
        d.titulo = QStringLiteral("Ordens de Servico no Periodo");
        d.subtitulo = periodo + QStringLiteral("  |  ") + QLatin1String(s.texto);
        // An order without a type is shown under type 1. The space after :D2 matters when the
        // condition is empty, since it then separates the marker from "order by".
        d.sql = QStringLiteral("select m.CODIGO, m.DATA_EMISSAO, coalesce(nullif(trim(p.RAZAO), ''), m.NOME) CLIENTE, t.DESCRICAO TIPO_OS, case "
                               "coalesce(m.SITUACAO, 'A') when 'F' then 'CONCLUIDA' when 'C' then 'CANCELADA' when 'I' then 'FATURADA' when 'O' "
                               "then 'ORCAMENTO' else 'ABERTA' end SITUACAO, coalesce(m.TOTAL_SERVICOS, 0) SERVICOS, coalesce(m.TOTAL_PRODUTOS, "
                               "0) + coalesce(m.TOTAL_MATERIAIS, 0) PECAS_MAT, coalesce(m.TOTAL_GERAL, 0) TOTAL from OS_MASTER m left join "
                               "PESSOA p on p.CODIGO = m.FK_CLIENTE left join OS_TIPO t on t.CODIGO = coalesce(m.FK_OS_TIPO, 1) where "
                               "m.FK_EMPRESA = :EMP and m.DATA_EMISSAO between :D1 and :D2 ") +
                QLatin1String(s.condicao) + QStringLiteral("order by m.CODIGO");
        d.colunas = {C("OS", "CODIGO", "inteiro", 'C'),          C("Emissao", "DATA_EMISSAO", "data", 'C'),
                     C("Cliente", "CLIENTE", "", 'L'),           C("Tipo", "TIPO_OS", "", 'C'),
                     C("Situacao", "SITUACAO", "", 'C'),         C("Servicos R$", "SERVICOS", "moeda", 'R', true),
                     C("Pecas/Mat. R$", "PECAS_MAT", "moeda", 'R', true), C("Total R$", "TOTAL", "moeda", 'R', true)};
        d.parametros = emp12;
        d.vazio = QStringLiteral("Nenhuma OS no periodo informado.");
        break;
    }
    case TRelatorio::ServicosPorTecnico:
        d.titulo = QStringLiteral("Servicos por Tecnico");
        d.subtitulo = periodo + QStringLiteral("  |  OS nao canceladas");
        // Services and hours are summed in separate subqueries before they are joined. A direct
        // join would repeat the hours for each service line: 8 hours and 3 services would come out
        // as 24. The 'SEM TECNICO' row has a null key, matches no hours and shows 0. A line
        // without TOTAL is worth QTD times PRECO.
        d.sql = QStringLiteral(
            "select tec.TECNICO, tec.QTD_OS, tec.QTD_SERV, coalesce(h.HORAS, 0) HORAS, tec.VALOR from ( select d.FK_FUNCIONARIO FKT, "
            "coalesce(nullif(trim(f.FANTASIA), ''), nullif(trim(f.RAZAO), ''), 'SEM TECNICO') TECNICO, count(distinct d.FK_OS_MASTER) QTD_OS, "
            "count(*) QTD_SERV, sum(coalesce(d.TOTAL, d.QTD * d.PRECO)) VALOR from OS_DETALHE d join OS_MASTER m on m.CODIGO = "
            "d.FK_OS_MASTER left join PESSOA f on f.CODIGO = d.FK_FUNCIONARIO where m.FK_EMPRESA = :EMP and m.DATA_EMISSAO between :D1 and "
            ":D2 and d.TIPO = 'S' and coalesce(m.SITUACAO, 'A') <> 'C' group by 1, 2) tec left join ( select te.FK_PESSOA FKT, "
            "sum(coalesce(te.HORAS, 0)) HORAS from OS_TECNICO te join OS_MASTER m2 on m2.CODIGO = te.FK_OS where m2.FK_EMPRESA = :EMP2 and "
            "m2.DATA_EMISSAO between :D3 and :D4 group by 1) h on h.FKT = tec.FKT order by tec.VALOR desc");
        // "OS Atendidas" is not totalled because an order shared by two technicians is counted
        // once in each row, and the sum would show 2 for a single order.
        d.colunas = {C("Tecnico", "TECNICO", "", 'L'), C("OS Atendidas", "QTD_OS", "inteiro", 'R'), C("Servicos", "QTD_SERV", "inteiro", 'R', true),
                     C("Horas Apontadas", "HORAS", "qtd", 'R', true), C("Valor R$", "VALOR", "moeda", 'R', true)};
        // The hours subquery has markers of its own, so company and dates are passed a second
        // time.
        d.parametros = {aEmpresa, aInicio, aFim, aEmpresa, aInicio, aFim};
        d.vazio = QStringLiteral("Nenhum servico no periodo informado.");
        break;
    case TRelatorio::DesempenhoPorTipo:
        d.titulo = QStringLiteral("Desempenho por Tipo de OS");
        d.subtitulo = periodo;
        // The average of days skips orders where either date is null: two orders that took 2 and 4
        // days plus one without DATA_TERMINO give 3. Open orders and quotes are part of QTD but
        // have no column of their own. "order by 8" refers to TOTAL, so moving columns in the
        // select changes the sorting.
        d.sql = QStringLiteral(
            "select t.DESCRICAO TIPO_OS, count(*) QTD, sum(case when m.SITUACAO = 'F' then 1 else 0 end) CONCLUIDAS, sum(case when "
            "m.SITUACAO = 'I' then 1 else 0 end) FATURADAS, sum(case when m.SITUACAO = 'C' then 1 else 0 end) CANCELADAS, "
            "avg(m.DATA_TERMINO - m.DATA_INICIO) DIAS_MEDIOS, avg(coalesce(m.TOTAL_GERAL, 0)) TICKET, sum(coalesce(m.TOTAL_GERAL, 0)) TOTAL "
            "from OS_MASTER m left join OS_TIPO t on t.CODIGO = coalesce(m.FK_OS_TIPO, 1) where m.FK_EMPRESA = :EMP and m.DATA_EMISSAO "
            "between :D1 and :D2 group by 1 order by 8 desc");
        // The two averages are not totalled, as a sum of averages over the types would mean
        // nothing.
        d.colunas = {C("Tipo de OS", "TIPO_OS", "", 'L'),          C("Qtd.", "QTD", "inteiro", 'R', true),
                     C("Concluidas", "CONCLUIDAS", "inteiro", 'R', true), C("Faturadas", "FATURADAS", "inteiro", 'R', true),
                     C("Canceladas", "CANCELADAS", "inteiro", 'R', true), C("Dias Medios Conclusao", "DIAS_MEDIOS", "qtd", 'R'),
                     C("Ticket Medio R$", "TICKET", "moeda", 'R'), C("Total R$", "TOTAL", "moeda", 'R', true)};
        d.parametros = emp12;
        d.vazio = QStringLiteral("Nenhuma OS no periodo informado.");
        break;
    case TRelatorio::ServicosMaisExecutados:
        d.titulo = QStringLiteral("Servicos Mais Executados");
        d.subtitulo = periodo + QStringLiteral("  |  OS nao canceladas");
        // Grouping is by the text shown, so products with the same description share a row. A line
        // with quantity 5 adds 1 to QTD_LANC and 5 to QTD_TOTAL.
        d.sql = QStringLiteral(
            "select coalesce(nullif(trim(pr.DESCRICAO), ''), nullif(trim(d.DISCRIMINACAO), ''), 'SEM DESCRICAO') SERVICO, count(*) "
            "QTD_LANC, sum(coalesce(d.QTD, 0)) QTD_TOTAL, sum(coalesce(d.TOTAL, d.QTD * d.PRECO)) VALOR from OS_DETALHE d join OS_MASTER "
            "m on m.CODIGO = d.FK_OS_MASTER left join PRODUTO pr on pr.CODIGO = d.FK_PRODUTO where m.FK_EMPRESA = :EMP and m.DATA_EMISSAO "
            "between :D1 and :D2 and d.TIPO = 'S' and coalesce(m.SITUACAO, 'A') <> 'C' group by 1 order by 4 desc");
        d.colunas = {C("Servico", "SERVICO", "", 'L'), C("Lancamentos", "QTD_LANC", "inteiro", 'R', true),
                     C("Quantidade", "QTD_TOTAL", "qtd", 'R', true), C("Valor R$", "VALOR", "moeda", 'R', true)};
        d.parametros = emp12;
        d.vazio = QStringLiteral("Nenhum servico no periodo informado.");
        break;
    case TRelatorio::OSEmAberto:
        // This report shows the position today: the dates given to the function are not used and
        // the subtitle says so.
        d.usaPeriodo = false;
        d.titulo = QStringLiteral("OS em Aberto (dias de espera)");
        d.subtitulo = QStringLiteral("Posicao atual  |  Empresa: ") + aRazao.trimmed();
        // Subtracting two dates gives whole days, so an order issued today shows 0. Sorting by the
        // third column in descending order puts the longest wait first.
        d.sql = QStringLiteral(
            "select m.CODIGO, m.DATA_EMISSAO, current_date - m.DATA_EMISSAO DIAS_ABERTA, coalesce(nullif(trim(p.RAZAO), ''), m.NOME) "
            "CLIENTE, t.DESCRICAO TIPO_OS, m.PREVISAO_ENTREGA PREVISAO, coalesce(m.TOTAL_GERAL, 0) TOTAL from OS_MASTER m left join PESSOA p "
            "on p.CODIGO = m.FK_CLIENTE left join OS_TIPO t on t.CODIGO = coalesce(m.FK_OS_TIPO, 1) where m.FK_EMPRESA = :EMP and "
            "coalesce(m.SITUACAO, 'A') = 'A' order by 3 desc");
        d.colunas = {C("OS", "CODIGO", "inteiro", 'C'),        C("Emissao", "DATA_EMISSAO", "data", 'C'),
                     C("Dias em Aberto", "DIAS_ABERTA", "inteiro", 'R'), C("Cliente", "CLIENTE", "", 'L'),
                     C("Tipo", "TIPO_OS", "", 'C'),            C("Previsao", "PREVISAO", "data", 'C'),
                     C("Total R$", "TOTAL", "moeda", 'R', true)};
        // The statement has the company as its only marker; passing the dates too would not match
        // it.
        d.parametros = {aEmpresa};
        d.vazio = QStringLiteral("Nenhuma OS em aberto. Parabens!");
        break;
    case TRelatorio::ComissaoPorTecnico:
        d.titulo = QStringLiteral("Comissao de Tecnicos");
        d.subtitulo = periodo + QStringLiteral("  |  titulos de comissao no Contas a Pagar");
        // The source here is the payables, not the orders: the period applies to the payable's own
        // DATA, and the prefix 'OSCOM' in DOC picks out the commissions. A null VL_RESTANTE means
        // that the full VALOR is open, so a title of 100 with both payment columns null shows 0
        // paid and 100 open.
        d.sql = QStringLiteral(
            "select coalesce(nullif(trim(p.FANTASIA), ''), nullif(trim(p.RAZAO), ''), 'TECNICO') TECNICO, count(distinct c.FK_OS) QTD_OS, "
            "sum(c.VALOR) COMISSAO, sum(coalesce(c.VLPAGO, 0)) PAGO, sum(coalesce(c.VL_RESTANTE, c.VALOR)) ABERTO from CPAGAR c join PESSOA "
            "p on p.CODIGO = c.FKFORNECE where c.FKEMPRESA = :EMP and c.DOC starting with 'OSCOM' and c.DATA between :D1 and :D2 group by "
            "1 order by 3 desc");
        d.colunas = {C("Tecnico", "TECNICO", "", 'L'), C("OS", "QTD_OS", "inteiro", 'R', true), C("Comissao R$", "COMISSAO", "moeda", 'R', true),
                     C("Pago R$", "PAGO", "moeda", 'R', true), C("Em Aberto R$", "ABERTO", "moeda", 'R', true)};
        d.parametros = emp12;
        d.vazio = QStringLiteral("Nenhuma comissao lancada no periodo informado.");
        break;
    }
    return d;
}
}  // namespace RelatoriosOS
