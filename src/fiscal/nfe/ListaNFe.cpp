/*
 * Builds the SQL of the note list, its report, the card counters and the item grid, and holds the
 * caption tables and rules that go with them. List, report and counters share one chain: kDe opens
 * the from and where clauses, Filtro appends the conditions, and Parametros binds whatever markers
 * ended up in the text; list and report also take their sorting from Ordem. Binding reads the
 * finished SQL, so DefinirSQL has to come first. Card, column and period numbers are positions in
 * the string lists, so lists and switches change together.
 */
#include "fiscal/nfe/ListaNFe.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <QRegularExpression>

// Position n holds situation code n + 1. The colours below and the card numbers in
// AcoesDaSituacaoNFe follow the same positions, so reordering one list shifts the meaning of the
// others.
const QStringList kCartoesNFe{QStringLiteral("ABERTA"),      QStringLiteral("TRANSMITIDA"), QStringLiteral("CANCELADA"),
                              QStringLiteral("DUPLICIDADE"), QStringLiteral("INUTILIZADA"), QStringLiteral("DENEGADA"),
                              QStringLiteral("CONTINGÊNCIA")};
const QStringList kCoresCartoesNFe{QStringLiteral("#0D6EFD"), QStringLiteral("#198754"), QStringLiteral("#6C757D"),
                                   QStringLiteral("#DC3545"), QStringLiteral("#9553DB"), QStringLiteral("#DC3545"),
                                   QStringLiteral("#B98900")};
const QStringList kTitulosNFe{QStringLiteral("Número"), QStringLiteral("Série"),  QStringLiteral("Dt.Emissão"),
                              QStringLiteral("Dt.Saída"), QStringLiteral("Cliente"), QStringLiteral("Chave"),
                              QStringLiteral("Protocolo"), QStringLiteral("Total"), QStringLiteral("Pedido")};
// Parallel to the captions. The position is also the Coluna that Filtro and Ordem work by: 4 is
// RAZAO, 7 is TOTAL.
const QStringList kCamposNFe{QStringLiteral("NUMERO"), QStringLiteral("SERIE"),     QStringLiteral("DATA_EMISSAO"),
                             QStringLiteral("DATA_SAIDA"), QStringLiteral("RAZAO"), QStringLiteral("CHAVE"),
                             QStringLiteral("PROTOCOLO"), QStringLiteral("TOTAL"), QStringLiteral("NPEDIDO")};

namespace {
// Ends inside the where clause, so what is appended has to start with "and", "group by" or "order
// by". The left join keeps notes whose customer has no PESSOA row.
const QString kDe = QStringLiteral(" from NFE_MASTER NFE left join PESSOA PES on PES.CODIGO = NFE.ID_CLIENTE "
                                   "where NFE.SITUACAO in ('1','2','3','4','5','6','7') and NFE.FKEMPRESA = :EMPRESA");

// A number typed in the search box: digits with at most one separator.
bool ComoDecimal(const QString& texto, Decimal& valor) {
    // "12,5" is read as 12.5, while "1.234,56" has two separators and is refused; valor then keeps
    // what it had.
    static const QRegularExpression re(QStringLiteral("^\\d+([.,]\\d+)?$"));
    const QString t = texto.trimmed();
    if (!re.match(t).hasMatch()) return false;
    const auto v = Decimal::Ler(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
    if (!v) return false;
    valor = *v;
    return true;
}

// The filter without the situation: customer, company, period and search.
QString Filtro(const TFiltroNFe& f) {
    QString w;
    if (f.Cliente > 0) w += QStringLiteral(" and NFE.ID_CLIENTE = :CLIENTE");
    if (f.Inicio.isValid()) w += QStringLiteral(" and NFE.DATA_EMISSAO >= :INICIO");
    if (f.Fim.isValid()) w += QStringLiteral(" and NFE.DATA_EMISSAO <= :FIM");
    const bool busca = !f.Busca.trimmed().isEmpty();
    Decimal v;
    // The search acts on the sorted column, as a prefix for text: "12" in column 0 finds 12 and
    // 120. Column 2 has no search, column 3 asks for the departure date to fall in the period as
    // well as the emission date, and column 7 keeps totals from the typed value up, ignoring text
    // that is not a number.
    switch (f.Coluna) {
    case 0: if (busca) w += QStringLiteral(" and cast(NFE.NUMERO as varchar(20)) like :BUSCA"); break;
    case 1: if (busca) w += QStringLiteral(" and NFE.SERIE like :BUSCA"); break;
    case 3:
        if (f.Inicio.isValid()) w += QStringLiteral(" and NFE.DATA_SAIDA >= :INICIO");
        if (f.Fim.isValid()) w += QStringLiteral(" and NFE.DATA_SAIDA <= :FIM");
        break;
    case 4: if (busca) w += QStringLiteral(" and PES.RAZAO like :BUSCA"); break;
    case 5: if (busca) w += QStringLiteral(" and NFE.CHAVE like :BUSCA"); break;
    case 6: if (busca) w += QStringLiteral(" and NFE.PROTOCOLO like :BUSCA"); break;
    case 7: if (busca && ComoDecimal(f.Busca, v)) w += QStringLiteral(" and NFE.TOTAL >= :VALOR"); break;
    default: break;
    }
    return w;
}

void Parametros(TConsulta& q, const TFiltroNFe& f) {
    const QString sql = q.SQL();
    // Looks for the marker as plain text, so a new parameter whose name begins with one of these,
    // such as :FIMX, would be taken for it.
    auto tem = [&](const char* p) { return sql.contains(QLatin1Char(':') + QLatin1String(p)); };
    q.Param("EMPRESA").ComoInteiro(f.Empresa);
    if (tem("CLIENTE")) q.Param("CLIENTE").ComoInteiro(f.Cliente);
    if (tem("INICIO")) q.Param("INICIO").ComoData(f.Inicio);
    if (tem("FIM")) q.Param("FIM").ComoData(f.Fim);
    if (tem("BUSCA")) q.Param("BUSCA").ComoTexto(f.Busca + QLatin1Char('%'));
    Decimal v;
    if (tem("VALOR") && ComoDecimal(f.Busca, v)) q.Param("VALOR").ComoDecimal(v);
    // Card 0 is bound as '1', as text because kDe compares the column with quoted codes.
    if (tem("SITUACAO")) q.Param("SITUACAO").ComoTexto(QString::number(f.Situacao + 1));
}

QString Ordem(const TFiltroNFe& f) {
    if (f.OrdemRecente) return QStringLiteral(" order by NFE.DATA_EMISSAO desc, NFE.NUMERO desc");
    static const char* colunas[] = {nullptr, nullptr, "NFE.DATA_EMISSAO", "NFE.DATA_SAIDA", "PES.RAZAO",
                                    "NFE.CHAVE", "NFE.PROTOCOLO", "NFE.TOTAL"};
    // Columns 0, 1 and 8 and out-of-range values sort by number, which also keeps the null entries
    // from being read. The name comes from this fixed table, so nothing typed reaches the order
    // clause.
    const char* c = f.Coluna >= 2 && f.Coluna <= 7 ? colunas[f.Coluna] : "NFE.NUMERO";
    return QStringLiteral(" order by ") + QLatin1String(c) + (f.Decrescente ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}
}  // namespace

QString TextoDaSituacaoNFe(const QString& codigo) {
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    // " 3 " gives CANCELADA; an empty or non-numeric code, 0 or 8 gives an empty text.
    return ok && n >= 1 && n <= 7 ? kCartoesNFe[n - 1] : QString();
}

void PrepararListaNFe(TConsulta& q, const TFiltroNFe& f) {
    q.DefinirSQL(QStringLiteral("select NFE.CODIGO, NFE.NUMERO, NFE.SERIE, NFE.DATA_EMISSAO, NFE.DATA_SAIDA, PES.RAZAO, NFE.CHAVE, "
                                "NFE.PROTOCOLO, NFE.TOTAL, NFE.NPEDIDO, NFE.SITUACAO, NFE.FLAG, PES.EMAIL1") +
                 kDe + Filtro(f) + QStringLiteral(" and NFE.SITUACAO = :SITUACAO") + Ordem(f));
    Parametros(q, f);
}

void PrepararRelatorioListaNFe(TConsulta& q, const TFiltroNFe& f) {
    q.DefinirSQL(QStringLiteral("select NFE.NUMERO, NFE.SERIE, NFE.DATA_EMISSAO, PES.RAZAO, NFE.CHAVE, NFE.TOTAL") + kDe + Filtro(f) +
                 QStringLiteral(" and NFE.SITUACAO = :SITUACAO") + Ordem(f));
    Parametros(q, f);
}

TContadoresNFe ContadoresNFe(TConexao& conexao, const TFiltroNFe& f) {
    TContadoresNFe c;
    // There is no situation condition here, so the cards show how one filter spreads over the
    // seven situations. A situation without notes returns no row and keeps its 0.
    TConsulta q(conexao, QStringLiteral("select NFE.SITUACAO, count(*)") + kDe + Filtro(f) + QStringLiteral(" group by 1"));
    Parametros(q, f);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const int s = q.Campo(0).ComoTexto().trimmed().toInt();
        if (s >= 1 && s <= 7) c.Quantidade[s - 1] = q.Campo(1).ComoInteiro();
    }
    // A failure in the sum is logged and flagged while the counts already read are still returned;
    // a failure in the count query above goes up to the caller.
    try {
        TConsulta t(conexao, QStringLiteral("select coalesce(sum(NFE.TOTAL), 0)") + kDe + Filtro(f) +
                                 QStringLiteral(" and NFE.SITUACAO = :SITUACAO"));
        Parametros(t, f);
        t.Abrir();
        c.Total = t.Campo(0).ComoDecimal();
    } catch (const std::exception& e) {
        c.TotalFalhou = true;
        LogErro(QStringLiteral("Fiscal"), QStringLiteral("total da lista de NF-e"), MensagemDaExcecao(e));
    }
    return c;
}

void PrepararItensNFe(TConsulta& q, int nota) {
    // The variant's size and colour win over the product's measures: "CAMISA" with size M and
    // colour AZUL becomes "CAMISA - M AZUL". Without the coalesce calls a null size or colour
    // would make the whole concatenation null.
    q.DefinirSQL(QStringLiteral(
        "select D.ITEM, D.ID_PRODUTO, D.COD_BARRA, D.UNIDADE, "
        "trim(P.DESCRICAO) || case when trim(coalesce(G.TAMANHO, '') || ' ' || coalesce(G.COR, '')) <> '' "
        "then ' - ' || trim(trim(coalesce(G.TAMANHO, '')) || ' ' || trim(coalesce(G.COR, ''))) "
        "when trim(coalesce(P.MEDIDAS, '')) <> '' then ' - ' || trim(P.MEDIDAS) else '' end as DESCRICAO, "
        "D.PRECO, D.QTD, D.TOTAL from NFE_DETALHE D left join PRODUTO P on P.CODIGO = D.ID_PRODUTO "
        "left join PRODUTO_GRADE G on G.CODIGO = D.FK_GRADE where D.FKNFE = :NOTA order by D.ITEM"));
    q.Param("NOTA").ComoInteiro(nota);
}

TAcoesNFe AcoesDaSituacaoNFe(int cartao) {
    TAcoesNFe a;
    // Cards 4 and 5 meet none of these conditions, so they offer no action.
    a.CancelarExcluir = cartao == 0 || cartao == 1;
    a.Excluir = cartao == 0;
    a.Recuperar = cartao == 3;
    a.Imprimir = cartao == 1 || cartao == 2 || cartao == 6;
    a.CCe = cartao == 1;
    a.Email = cartao == 1;
    a.WhatsApp = cartao == 1 || cartao == 2;
    return a;
}

const QStringList kPeriodosNFe{QStringLiteral("Hoje"),           QStringLiteral("Período Longo"),
                               QStringLiteral("Próximos 30 dias"), QStringLiteral("Últimos 30 dias"),
                               QStringLiteral("Início da semana"), QStringLiteral("Início do mês"),
                               QStringLiteral("Início do ano")};

std::pair<QDate, QDate> DatasDoPeriodoNFe(int periodo, const QDate& hoje) {
    switch (periodo) {
    case 1: return {hoje.addMonths(-60), hoje.addMonths(60)};
    // Presets 1 to 3 move by calendar months and Qt clamps the day: 31 March less one month is the
    // last day of February.
    case 2: return {hoje, hoje.addMonths(1)};
    case 3: return {hoje.addMonths(-1), hoje};
    // dayOfWeek runs from 1 on Monday to 7 on Sunday, so a Wednesday goes back two days and a
    // Monday stays where it is.
    case 4: return {hoje.addDays(1 - hoje.dayOfWeek()), hoje};
    case 5: return {QDate(hoje.year(), hoje.month(), 1), hoje};
    case 6: return {QDate(hoje.year(), 1, 1), hoje};
    default: return {hoje, hoje};
    }
}

std::vector<std::pair<int, QString>> ClientesDoConsoleNFe(TConexao& c) {
    // The coalesce calls keep a customer without a name or CNPJ from getting a null text.
    TConsulta q(c, QStringLiteral("select CODIGO, trim(trim(coalesce(RAZAO, '')) || ' | ' || trim(coalesce(CNPJ, ''))) from PESSOA "
                                  "where CLI = 'S' order by 2"));
    q.Abrir();
    std::vector<std::pair<int, QString>> r;
    for (; !q.Eof(); q.Proximo()) r.emplace_back(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto());
    return r;
}
