/*
 * Builds and opens the SQL behind the sales list, counts its cards, and cancels a sale. A TFiltro
 * goes through Condicoes, which returns SQL pieces together with their parameters; AbrirLista adds
 * them to the full select and Contar to the lighter from clause of DeContagem, so rows and
 * counters answer the same filter. Both texts repeat the same period and empty-order rule and have
 * to change together. RecusaDoCancelamento gives the reason a sale can't be cancelled, and
 * CancelarVenda asks it again under a row lock before undoing money, status, serials and stock in
 * one write.
 */
#include "sales/pedido/ListaVendas.h"

#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/CancelamentoPDV.h"

#include <QRegularExpression>

namespace ListaVendas {
namespace {
using ContagemDasListas::TCondicoes;
// Indexed by TFiltro::Situacao, 0 to 4, and also handed whole to the counters, so the order has to
// match the card texts in TextoDaContagem. Status X appears only under card 0: such an order
// counts among all sales but in no narrower card.
const std::array<const char*, 5> kCondicaoCard = {"V.SITUACAO in ('A', 'F', 'C', 'G', 'X')", "V.SITUACAO = 'A'",
                                      "V.SITUACAO = 'G'", "V.SITUACAO = 'F'", "V.SITUACAO = 'C'"};

// Sales with an NFC-e (T or O) or an authorised NF-e issued from the start date.
const QString kComNota = QStringLiteral(
    "(exists (select 1 from NFCE_MASTER N where N.FK_VENDA = V.CODIGO and N.SITUACAO in ('T', 'O') and "
    "N.DATA_EMISSAO >= :DI) or exists (select 1 from NFE_MASTER E where E.FKVENDA = V.CODIGO and E.SITUACAO = '2' "
    "and E.DATA_EMISSAO >= :DI))");

// The search and order columns the list knows; anything else has neither.
QString ColunaDeOrdem(const QString& campo) {
    if (campo == QLatin1String("CODIGO")) return QStringLiteral("V.CODIGO");
    if (campo == QLatin1String("DATA_EMISSAO")) return QStringLiteral("V.DATA_EMISSAO");
    if (campo == QLatin1String("RAZAO")) return QStringLiteral("P.RAZAO");
    if (campo == QLatin1String("VIRTUAL_VENDEDOR")) return QStringLiteral("VD.NOME");
    if (campo == QLatin1String("TOTAL")) return QStringLiteral("V.TOTAL");
    return {};
}

// The pieces share the aliases V, P and VD with the statement they are added to. comCard is false
// for the counters, because Contar passes the five card conditions separately and one more here
// would narrow every counter to the chosen card.
TCondicoes Condicoes(const TFiltro& f, bool comCard) {
    TCondicoes c;
    c.params[QStringLiteral("DI")] = f.Inicio;
    c.params[QStringLiteral("DF")] = f.Fim;
    const QString texto = f.Texto.trimmed();
    if (!texto.isEmpty()) {
        if (f.Campo == QLatin1String("CODIGO")) {
            // Nine digits at most keep toInt inside the int range: "0042" searches 42, while "12a"
            // and the ten digits of "1234567890" search -1.
            static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
            // A code that is not all (ASCII) digits matches nothing.
            c.sql += QStringLiteral(" and V.CODIGO = :BUSCA");
            c.params[QStringLiteral("BUSCA")] = digitos.match(texto).hasMatch() ? texto.toInt() : -1;
        } else if (f.Campo == QLatin1String("RAZAO")) {
            // In starting with, capitals and small letters differ, so the typed text is raised to
            // capitals and finds names stored that way.
            c.sql += QStringLiteral(" and P.RAZAO starting with :BUSCA");
            c.params[QStringLiteral("BUSCA")] = texto.toUpper();
        } else if (f.Campo == QLatin1String("VIRTUAL_VENDEDOR")) {
            c.sql += QStringLiteral(" and VD.NOME starting with :BUSCA");
            c.params[QStringLiteral("BUSCA")] = texto.toUpper();
        } else if (f.Campo == QLatin1String("TOTAL")) {
            // The search on the total is a minimum: typing 100 lists sales of 100 and more. Text
            // that gives no value adds no condition, so the list stays unfiltered instead of
            // turning empty.
            if (const auto v = ContagemDasListas::ValorDigitado(texto)) {
                c.sql += QStringLiteral(" and V.TOTAL >= :BUSCA");
                c.params[QStringLiteral("BUSCA")] = QVariant::fromValue(*v);
            }
        } else if (f.Campo == QLatin1String("OBS")) {
            // A null joined with || makes the whole text null, which would match nothing, hence
            // the coalesce on each part. The containing operator ignores case, so the text is
            // bound as typed.
            c.sql += QStringLiteral(" and ('Tela: ' || coalesce(V.TELA, '') || ' Caixa: ' || coalesce(V.FK_CAIXA, 0)) "
                                    "containing :BUSCA");
            c.params[QStringLiteral("BUSCA")] = texto;
        }
    }
    if (comCard) c.sql += QStringLiteral(" and ") + QLatin1String(kCondicaoCard[qBound(0, f.Situacao, 4)]);
    // The outer parentheses in kComNota make this "not" cover both exists tests. A note counts
    // from DI on with no upper limit, so a sale of the last day whose note came out a day later is
    // still one with a note.
    if (f.Documento == 1) c.sql += QStringLiteral(" and not ") + kComNota;
    if (f.Documento == 2) c.sql += QStringLiteral(" and ") + kComNota;
    return c;
}

// The period and the empty open orders are in every read of the list; the
// typed search, the card and the document filter come in as pieces. The
// counters read no column of the customer, the seller or the register: they
// join the customer or the seller only when the search is on their name.
QString DeContagem(const TFiltro& f) {
    // The same test on the trimmed text as in Condicoes. If the two differed, a condition on P or
    // VD could arrive without its join and the statement would fail.
    const bool busca = !f.Texto.trimmed().isEmpty();
    return QStringLiteral(" from VENDAS_MASTER V") +
           (busca && f.Campo == QLatin1String("RAZAO") ? QStringLiteral(" left join PESSOA P on P.CODIGO = V.ID_CLIENTE") : QString()) +
           (busca && f.Campo == QLatin1String("VIRTUAL_VENDEDOR") ? QStringLiteral(" left join VENDEDORES VD on VD.CODIGO = V.FK_VENDEDOR")
                                                                   : QString()) +
           QStringLiteral(" where V.FKEMPRESA = :EMPRESA and V.DATA_EMISSAO between :DI and :DF and not (V.SITUACAO = 'X' and not "
                          "exists (select 1 from VENDAS_DETALHE D where D.FKVENDA = V.CODIGO))");
}

QString Situacao(TConsulta& q) { return q.Campo(0).ComoTexto().trimmed(); }
}  // namespace

// The inner trims clean size and colour, and the outer one removes the space left when one is
// missing: size M and colour AZUL give " - M AZUL", colour alone gives " - AZUL". The left joins
// keep a line whose product row is gone. The caller owns the opened query.
std::unique_ptr<TConsulta> AbrirItens(TDados& d, int venda) {
    auto q = std::make_unique<TConsulta>(d.Conexao, QStringLiteral(
        "select I.CODIGO, I.ITEM, I.ID_PRODUTO, coalesce(P.DESCRICAO, '') || case when trim(trim(coalesce(G.TAMANHO, '')) "
        "|| ' ' || trim(coalesce(G.COR, ''))) <> '' then ' - ' || trim(trim(coalesce(G.TAMANHO, '')) || ' ' || "
        "trim(coalesce(G.COR, ''))) when trim(coalesce(P.MEDIDAS, '')) <> '' then ' - ' || trim(P.MEDIDAS) else '' end "
        "DESCRICAO_SL, I.UNIDADE, I.QTD, I.PRECO, I.VALOR_ITEM, I.VDESCONTO, I.TOTAL from VENDAS_DETALHE I left join "
        "PRODUTO P on P.CODIGO = I.ID_PRODUTO left join PRODUTO_GRADE G on G.CODIGO = I.FK_GRADE where I.FKVENDA = :V "
        "order by I.ITEM"));
    q->Param(QStringLiteral("V")).ComoInteiro(venda);
    q->Abrir();
    return q;
}

std::unique_ptr<TConsulta> AbrirPagamentos(TDados& d, int venda) {
    auto q = std::make_unique<TConsulta>(d.Conexao, QStringLiteral(
        "select P.CODIGO, F.DESCRICAO VIRTUAL_FORMA, P.VALOR from VENDAS_FPG P left join FORMA_PAGAMENTO F on F.CODIGO = "
        "P.ID_FORMA where P.VENDAS_MASTER = :V and P.VALOR > 0 order by P.CODIGO"));
    q->Param(QStringLiteral("V")).ComoInteiro(venda);
    q->Abrir();
    return q;
}

std::unique_ptr<TConsulta> AbrirLista(TDados& d, const TFiltro& f) {
    const TCondicoes c = Condicoes(f, true);
    QString sql = QStringLiteral(
        "select V.CODIGO, V.SITUACAO, case V.SITUACAO when 'A' then 'ABERTO' when 'F' then 'FECHADO' when 'C' then "
        "'CANCELADO' when 'G' then 'GRAVADO' when 'X' then 'EM ABERTO' else '' end VIRTUAL_SITUACAO, V.DATA_EMISSAO, "
        "V.HORA, P.RAZAO, VD.NOME VIRTUAL_VENDEDOR, V.TOTAL, V.TIPO, case V.TIPO when 'P' then 'PEDIDO' when 'V' then "
        "'VENDA' else '' end VIRTUAL_TIPO, trim('Tela: ' || coalesce(V.TELA, '') || ' Caixa: ' || coalesce(V.FK_CAIXA, 0) "
        "|| iif(coalesce(V.FK_MESA, 0) > 0, ' Mesa: ' || V.FK_MESA, '') || iif(coalesce(V.ONLINE, 0) <> 0, ' Online: ' "
        "|| V.ONLINE, '')) OBS, V.ID_CLIENTE, V.DESCONTO, V.SUBTOTAL, CT.DESCRICAO CONTA from VENDAS_MASTER V left "
        "join PESSOA P on P.CODIGO = V.ID_CLIENTE left join VENDEDORES VD on VD.CODIGO = V.FK_VENDEDOR left join "
        "CONTAS CT on CT.CODIGO = V.FK_CAIXA where V.FKEMPRESA = :EMPRESA and V.DATA_EMISSAO between :DI and :DF and "
        "not (V.SITUACAO = 'X' and not exists (select 1 from VENDAS_DETALHE D where D.FKVENDA = V.CODIGO))%1%2");
    // A column ColunaDeOrdem doesn't know, OBS among them, gives no order by at all, and the rows
    // come in whatever order the database reads them.
    const QString ordem = ColunaDeOrdem(f.Campo);
    sql = sql.arg(c.sql, ordem.isEmpty() ? QString() : QStringLiteral(" order by ") + ordem + (f.Descendente ? " desc" : " asc"));
    auto q = std::make_unique<TConsulta>(d.Conexao, sql);
    ContagemDasListas::Vincular(*q, f.Empresa, c);
    q->Abrir();
    return q;
}

TContadores Contar(TDados& d, const TFiltro& f) {
    // The document tab and the typed search still apply here; just the card condition is left out,
    // so switching cards doesn't change the counters.
    return ContagemDasListas::Contar(d, kCondicaoCard, QStringLiteral("V.TOTAL"), DeContagem(f), f.Empresa, Condicoes(f, false),
                                     kArea, QStringLiteral("contadores da lista de vendas"));
}

// For card 2, 1 gives "1 venda gravada" and 1234 gives "1.234 vendas gravadas", with the Brazilian
// thousands point. Zero takes the plural.
QString TextoDaContagem(int card, int n) {
    static const char* const singular[5] = {"venda", "venda em aberto", "venda gravada", "venda fechada",
                                            "venda cancelada"};
    static const char* const plural[5] = {"vendas", "vendas em aberto", "vendas gravadas", "vendas fechadas",
                                          "vendas canceladas"};
    card = qBound(0, card, 4);
    if (n == 1) return QStringLiteral("1 ") + QLatin1String(singular[card]);
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n) + ' ' + QLatin1String(plural[card]);
}

// The words repeat the case expression for VIRTUAL_SITUACAO in AbrirLista, and the two have to
// stay alike. The code is compared as given, so it has to come trimmed.
QString NomeDaSituacao(const QString& s) {
    if (s == QLatin1String("A")) return QStringLiteral("ABERTO");
    if (s == QLatin1String("F")) return QStringLiteral("FECHADO");
    if (s == QLatin1String("C")) return QStringLiteral("CANCELADO");
    if (s == QLatin1String("G")) return QStringLiteral("GRAVADO");
    if (s == QLatin1String("X")) return QStringLiteral("EM ABERTO");
    return {};
}

unsigned CorDaSituacao(const QString& s) {
    if (s == QLatin1String("F")) return 0x198754;
    if (s == QLatin1String("C")) return 0x6C757D;
    if (s == QLatin1String("G")) return 0xB98900;
    // A and X share this colour, as does any code not listed above.
    return 0x0D6EFD;
}

QString RecusaDaAlteracao(const QString& s) {
    return s == QLatin1String("X") || s == QLatin1String("G") ? QString() : QStringLiteral("Não é possível Alterar.");
}

QString RecusaDoCancelamento(TDados& d, int venda) {
    // One read brings the status and the four sums or counts. A sum over no rows is null, and
    // coalesce turns it into 0, which refuses nothing.
    TConsulta q(d.Conexao, QStringLiteral(
        "select trim(V.SITUACAO), (select coalesce(sum(R.VRECEBIDO), 0) from CRECEBER R where R.FK_VENDA = V.CODIGO), "
        "(select count(*) from NFCE_MASTER N where N.FK_VENDA = V.CODIGO and N.SITUACAO in ('T', 'O')), "
        "(select count(*) from NFE_MASTER E where E.FKVENDA = V.CODIGO and E.SITUACAO = '2'), "
        "(select coalesce(sum(DD.QTD), 0) from DEVOLUCAO_DETALHE DD join DEVOLUCAO_MASTER DM on DM.CODIGO = "
        "DD.FK_DEVOLUCAO where DM.FK_VENDA = V.CODIGO) from VENDAS_MASTER V where V.CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    if (q.Vazia()) return QStringLiteral("Venda não encontrada!");
    const QString nao = QStringLiteral("Venda não pode ser cancelada!\r\n");
    // The first reason found is the one returned, so an already cancelled sale is told so even
    // when it also has notes or returns.
    if (Situacao(q) == QLatin1String("C")) return QStringLiteral("Pedido de Venda já está CANCELADO!");
    if (q.Campo(1).ComoDecimal() > Decimal()) return nao + QStringLiteral("Existem parcelas recebidas desta venda!");
    if (q.Campo(2).ComoInteiro() > 0) return nao + QStringLiteral("Existe NFC-e emitida para esta venda!");
    // An NF-e carries the sale's goods just as an NFC-e does.
    if (q.Campo(3).ComoInteiro() > 0) return nao + QStringLiteral("Existe NF-e autorizada para esta venda!");
    if (q.Campo(4).ComoDecimal() > Decimal()) return nao + QStringLiteral("Existe Devolução para esta venda!");
    return {};
}

bool CancelamentoPedeSupervisor(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select trim(SITUACAO) from VENDAS_MASTER where CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    // A missing sale gives false: RecusaDoCancelamento is where it gets its message. CancelarVenda
    // doesn't ask this question itself, so it belongs before that call.
    return !q.Vazia() && Situacao(q) == QLatin1String("F") && !d.eSupervisor;
}

void CancelarVenda(TDados& d, int venda) {
    // A boleto the bank still holds refuses before anything is written.
    ConfirmarEstornoFinanceiro(d, venda);
    // Filled inside the write and used only after it: deleting files can't be rolled back, so they
    // have to stay until the database has kept the cancellation.
    QStringList remessas;
    d.GravarAtomico(QStringLiteral("cancelamento do pedido de venda %1").arg(venda), [&] {
        // The sale locked, then its checks again: a payment, a note or a
        // return recorded meanwhile by another computer still refuses it.
        TConsulta t(d.Conexao, QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = :V with lock"));
        t.Param(QStringLiteral("V")).ComoInteiro(venda);
        t.Abrir();
        const QString recusa = RecusaDoCancelamento(d, venda);
        if (!recusa.isEmpty()) throw Excecao(recusa);
        remessas = DesfazerFinanceiroDaVenda(d, venda);
        TConsulta u(d.Conexao, QStringLiteral("update VENDAS_MASTER set SITUACAO = 'C' where CODIGO = :V"));
        u.Param(QStringLiteral("V")).ComoInteiro(venda);
        u.Executar();
        TConsulta l(d.Conexao, QStringLiteral("select CODIGO, ID_PRODUTO, coalesce(FK_GRADE, 0), coalesce(QTD, 0), "
                                              "coalesce(ID_SERIAL, 0) from VENDAS_DETALHE where FKVENDA = :V order by ITEM"));
        l.Param(QStringLiteral("V")).ComoInteiro(venda);
        l.Abrir();
        TDMEstoque estoque(d);
        // E puts the quantity back, the opposite of the S with which LancarItem in PedidoVenda
        // takes it out.
        const QString E = QStringLiteral("E"), R = QStringLiteral("R");
        for (; !l.Eof(); l.Proximo()) {
            const int produto = l.Campo(1).ComoInteiro();
            const Decimal qtd = l.Campo(3).ComoDecimal();
            // A serial is released only while its status is V and it is tied to this very line, so
            // one that has since moved to another sale stays untouched.
            if (l.Campo(4).ComoInteiro() > 0) {
                TConsulta s(d.Conexao, QStringLiteral(
                    "update PRODUTO_SERIAL set SITUACAO = 'D', FK_VENDA_ITEM = null, DOC_SAIDA = null, DATA_BAIXA = null "
                    "where CODIGO = :S and FK_VENDA_ITEM = :I and SITUACAO = 'V'"));
                s.Param(QStringLiteral("S")).ComoInteiro(l.Campo(4).ComoInteiro());
                s.Param(QStringLiteral("I")).ComoInteiro(l.Campo(0).ComoInteiro());
                s.Executar();
            }
            // Product, grade row and kit components are updated inside the same write, so a
            // failure in one line also takes back the stock of the lines before it.
            estoque.AtualizaEstoque(produto, qtd, Decimal(), E, R, true);
            estoque.AtualizaGrade(produto, l.Campo(2).ComoInteiro(), qtd, E, Decimal(), true);
            estoque.AtualizaComposicao(produto, qtd, Decimal(), E, R, true);
        }
        // A quote the sale came from goes back to the till's import list.
        LiberarDocumentoImportado(d, venda);
    });
    ApagarArquivosDeRemessa(remessas);
    LogAviso(kArea, QStringLiteral("pedido de venda cancelado"), QStringLiteral("venda %1").arg(venda));
}
}  // namespace ListaVendas
