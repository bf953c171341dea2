/*
 * Carries one sale through its payment screen, keeping the sale's row, the shares on its items and
 * its payment lines in step with each other in the database. Abrir comes first: it loads m_venda,
 * m_linhas and m_soma, brings the sale up to date with its items and starts the payments over. A
 * discount or surcharge then follows one path: the value is judged, PodeMudarTotal looks for a
 * captured card, RecalcularTotal writes the sale, the items get their shares, and the payments are
 * undone or read again. Changing the customer can reprice the items and leads to the same
 * recalculation. LinhasLidas fills the lines and their sums for both reads.
 */
#include "checkout/FechaVenda.h"

#include "catalog/PrecoVenda.h"
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/GravacaoUnica.h"
#include "checkout/ConferenciasVenda.h"
#include "checkout/RateioVenda.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <algorithm>
#include <stdexcept>

#include <QLocale>

namespace {
const QString kArea = QStringLiteral("Fechamento");
// 0.005: a stored subtotal this far or further from the items' sum is taken as out of date.
const Decimal kMeioCentavo(5, 3);
// 0.001: two amounts or percentages no further apart than this count as unchanged.
const Decimal kMilesimo(1, 3);
// The columns of the lines' read, before the sale's in Reler.
constexpr int kColunasDasLinhas = 25;

// For the log: plain digits with a point, as 1234.50. Passing through a double is fine for showing
// a value, but neither this text nor MoedaBR's should go back into a calculation.
QString Valor2(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }
// For the cashier's messages: 1234.5 is shown as 1.234,50.
QString MoedaBR(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }
// Blanks and case do not matter, so "s " is a yes; whatever else the column holds is a no.
bool EhS(const TCampo& c) { return c.ComoTexto().trimmed().toUpper() == QLatin1String("S"); }
Decimal Abs(const Decimal& v) { return v < Decimal() ? -v : v; }
// In cents; an amount beyond any the screen takes stays as typed, for its check to refuse.
Decimal EmCentavos(const Decimal& v) { return Abs(v) > TetoDoValorEmReais() ? v : v.Arredondado(2); }

// Reads the company's part of a wider select, starting at column primeira. The columns must come
// as UF, automatic card transmission, TEF switch, longest term, limit check and then the posting's
// own columns, which is not the order in which the result is filled: the posting is read at c + 5
// but placed before c + 3 and c + 4. A null term or limit check reads as empty text, so a null
// limit check is a no.
TEmpresaNaConclusao EmpresaNaConclusaoLida(const TConsulta& q, int primeira) {
    const auto textoDe = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    const int c = primeira;
    return {q.Campo(c).ComoTexto(),        EhS(q.Campo(c + 1)), q.Campo(c + 2).ComoInteiro() == 1,
            EmpresaLancamentoLida(q, c + 5), textoDe(c + 3),     textoDe(c + 4) == QLatin1String("S")};
}
}  // namespace

// The company as the payment screen opens: its switches and what the
// conclusion follows (the card and TEF rules, the customer checks, the
// posting's accounts), one settings record for the screen's whole life, as
// the discount and surcharge limits always were.
TConfigFechamento LerConfigFechamento(TDados& d) {
    // The fields are read by position further down, so a column added in the middle shifts those
    // after it. The posting's columns stay last because their number is decided by
    // ColunasEmpresaLancamento.
    TConsulta q(d.Conexao, QStringLiteral("select HABILITA_DESCONTO_PDV, HABILITA_ACRESCIMO, coalesce(MOSTRA_RATEIO, 'S'), "
                                          "PAGAMENTO_DINHEIRO, coalesce(DESCONTO_MAXIMO, 0), coalesce(ACRESCIMO_MAXIMO, 0), "
                                          "LOJA_ROUPA, (select first 1 coalesce(P.CLIENTE_PADRAO, 0) from VENDAS_PARAMETROS P "
                                          "where P.EMPRESA = :E), trim(UF), TRANSMITIR_CARTAO_AUTO, coalesce(SUPER_TEF_ATIVO, 0), "
                                          "PRAZO_MAXIMO, CHECA_LIMITE, ") +
                               ColunasEmpresaLancamento() + QStringLiteral(" from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    TConfigFechamento c;
    // Without a row for the company the settings keep the defaults of TConfigFechamento.
    if (q.Vazia()) return c;
    c.HabilitaDesconto = EhS(q.Campo(0));
    c.HabilitaAcrescimo = EhS(q.Campo(1));
    c.MostraRateio = EhS(q.Campo(2));
    c.PagamentoDinheiro = EhS(q.Campo(3));
    c.DescontoMaximo = q.Campo(4).ComoDecimal();
    c.AcrescimoMaximo = q.Campo(5).ComoDecimal();
    c.LojaRoupa = EhS(q.Campo(6));
    c.ClientePadrao = q.Campo(7).ComoInteiro();
    // UF is column 8, and from there EmpresaNaConclusaoLida reads on to the posting's columns at
    // 13.
    c.Empresa = EmpresaNaConclusaoLida(q, 8);
    return c;
}

// Gives at most 50 people, in order of name, who are marked CLI or PARC and whose CCF is not 'S'.
// An empty text filters nothing by name, so it gives the first 50 names.
QList<TClienteBusca> BuscarClientesDoFechamento(TDados& d, const QString& texto) {
    TConsulta e(d.Conexao, QStringLiteral("select PESQUISA_POR_PARTE from EMPRESA where CODIGO = :E"));
    e.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    e.Abrir();
    const bool porParte = !e.Vazia() && EhS(e.Campo(0));
    TConsulta q(d.Conexao, QStringLiteral("select first 50 CODIGO, trim(RAZAO), trim(CNPJ), trim(MUNICIPIO) from PESSOA where "
                                          "(CLI = 'S' or PARC = 'S') and coalesce(CCF, 'N') <> 'S' and (RAZAO like :RAZAO or "
                                          "CNPJ like :CNPJ) order by RAZAO"));
    // The company's switch decides where the text may stand: ANA searches as %ANA% with it on and
    // as ANA% with it off or without a company row. The document below is matched from its start
    // in both cases.
    q.Param(QStringLiteral("RAZAO")).ComoTexto((porParte ? QStringLiteral("%") : QString()) + texto + QStringLiteral("%"));
    q.Param(QStringLiteral("CNPJ")).ComoTexto(texto.left(14) + QStringLiteral("%"));
    q.Abrir();
    QList<TClienteBusca> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r << TClienteBusca{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto(), q.Campo(2).ComoTexto(), q.Campo(3).ComoTexto()};
    return r;
}

// Gives a payment line its shortcut letter, first come, first served: tomadas gathers the letters
// already given in this read. Shortcuts "C", "cr" and "P", in that order, give C, no key and P.
// Only the first character counts, and it must be a plain A to Z; the null character returned
// otherwise means the line has no key.
QChar TeclaDoAtalho(const QString& atalho, QString& tomadas) {
    const QString t = atalho.trimmed();
    if (t.isEmpty()) return {};
    const QChar letra = t.at(0).toUpper();
    if (letra < QLatin1Char('A') || letra > QLatin1Char('Z') || tomadas.contains(letra)) return {};
    tomadas += letra;
    return letra;
}

// Only the company's settings are read here. The sale stays unread until Abrir, so nothing that
// relies on m_venda or m_linhas should be called before it.
TFechaVenda::TFechaVenda(TDados& dados, int venda) : m_dados(dados), m_codigo(venda) {
    m_config = LerConfigFechamento(dados);
}

// The sale and its lines in one read: the sale's row joined to its lines
// (one row without any), the sale's columns after the lines'. What belongs
// to the sale (customer, seller, the company's default consumer) is joined
// before the lines, so it is looked up once, not once per line.
void TFechaVenda::Reler() {
    // The first 25 columns must match LerLinhas one for one, because LinhasLidas reads both
    // results by position. A column added to the lines has to go into both selects, and
    // kColunasDasLinhas has to grow with it.
    TConsulta q(m_dados.Conexao,
                QStringLiteral("select L.CODIGO, L.ID_FORMA, trim(F.DESCRICAO), trim(L.TIPO), F.ATALHO, coalesce(L.VALOR, 0), "
                               "coalesce(L.FEZ_TEF, 'N'), coalesce(F.SUGERE_CEDULAS, 'S'), coalesce(V.TOTAL, 0), iif(L.VALOR = 0 "
                               "and coalesce(L.FEZ_TEF, 'N') = 'N', 1, 0), iif(L.VALOR > 0 and L.TIPO in ('Q', 'F'), 1, 0) + "
                               "iif(L.VALOR > 0 and L.TIPO = 'N', 2, 0) + iif(L.VALOR > 0 and F.GERACR in ('C', 'R') and L.TIPO "
                               "not in ('C', 'E', 'A', 'I'), 4, 0) + iif(L.VALOR > 0 and F.USA_CREDITO_CLIENTE = 'S', 8, 0), "
                               "iif(L.TIPO is null, 0, 1), L.CODIGO, coalesce(L.ID_FORMA, 0), coalesce(trim(L.TIPO), ''), "
                               "coalesce(trim(F.GERACR), ''), coalesce(trim(F.DESCRICAO), ''), L.VALOR, coalesce(L.TROCO, 0), "
                               "coalesce(F.TAXA, 0), coalesce(F.PARCELAS, 0), coalesce(F.INTERVALO, 0), coalesce(F.DIAS, 0), "
                               "coalesce(F.FKCONTADESTINO, 0), coalesce(F.FK_PESSOA, 0), V.ID_CLIENTE, trim(P.RAZAO), trim(P.CNPJ), V.NOME, trim(E.NOME), V.CPF_NOTA, "
                               "V.OBSERVACOES, V.SITUACAO, coalesce(V.SUBTOTAL, 0), coalesce(V.DESCONTO, 0), "
                               "coalesce(V.PERCENTUAL, 0), coalesce(V.ACRESCIMO, 0), coalesce(V.PERCENTUAL_ACRESCIMO, 0), "
                               "coalesce(V.TOTAL, 0), coalesce(V.TROCO, 0), coalesce(V.FK_OS, 0), coalesce(V.FKORCAMENTO, 0), "
                               "coalesce(V.FK_VENDEDOR, 0), coalesce(PP.CLIENTE_PADRAO, 0) from VENDAS_MASTER V left join PESSOA P "
                               "on P.CODIGO = V.ID_CLIENTE left join VENDEDORES E on E.CODIGO = V.FK_VENDEDOR left join "
                               "VENDAS_PARAMETROS PP on PP.EMPRESA = V.FKEMPRESA left join VENDAS_FPG L on L.VENDAS_MASTER = "
                               "V.CODIGO left join FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA where V.CODIGO = :V order by L.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
    q.Abrir();
    // The joins to the left keep the sale's row even without customer, seller or lines, so an
    // empty result can only mean that the sale itself does not exist.
    if (q.Vazia()) throw Excecao(QStringLiteral("Venda %1 não encontrada.").arg(m_codigo));
    const int c = kColunasDasLinhas;
    // A reference, so the fields of m_venda are overwritten in place: a change not yet written by
    // GravarVenda or GravarObservacoes is lost here.
    TVendaFPG& v = m_venda;
    v.Codigo = m_codigo;
    v.Cliente = q.Campo(c).ComoInteiro();
    v.NomeCliente = q.Campo(c + 1).ComoTexto();
    v.CnpjCliente = q.Campo(c + 2).ComoTexto();
    v.Nome = q.Campo(c + 3).ComoTexto().trimmed();
    v.Vendedor = q.Campo(c + 4).ComoTexto();
    v.CpfNota = q.Campo(c + 5).ComoTexto().trimmed();
    v.Observacoes = q.Campo(c + 6).ComoTexto();
    v.Situacao = q.Campo(c + 7).ComoTexto().trimmed();
    v.Subtotal = q.Campo(c + 8).ComoDecimal();
    v.Desconto = q.Campo(c + 9).ComoDecimal();
    v.Percentual = q.Campo(c + 10).ComoDecimal();
    v.Acrescimo = q.Campo(c + 11).ComoDecimal();
    v.PercentualAcrescimo = q.Campo(c + 12).ComoDecimal();
    v.Total = q.Campo(c + 13).ComoDecimal();
    v.Troco = q.Campo(c + 14).ComoDecimal();
    v.FkOS = q.Campo(c + 15).ComoInteiro();
    v.FkOrcamento = q.Campo(c + 16).ComoInteiro();
    v.FkVendedor = q.Campo(c + 17).ComoInteiro();
    v.ClientePadraoDaEmpresa = q.Campo(c + 18).ComoInteiro();
    // The fields above came from the first row and repeat on each line's row; LinhasLidas goes
    // back to that first row before it walks the lines.
    LinhasLidas(q);
}

// The lines with the sums the screen weighs, in one read: the sale's row
// joined to its lines gives its total also when it has no line yet.
void TFechaVenda::LerLinhas() {
    // Only lines and sums are refreshed: m_venda stays as it is in memory, so this can run after a
    // payment without touching the sale's own fields. Its columns are the first 25 of Reler's
    // select, in the same order.
    TConsulta q(m_dados.Conexao,
                QStringLiteral("select L.CODIGO, L.ID_FORMA, trim(F.DESCRICAO), trim(L.TIPO), F.ATALHO, coalesce(L.VALOR, 0), "
                               "coalesce(L.FEZ_TEF, 'N'), coalesce(F.SUGERE_CEDULAS, 'S'), coalesce(V.TOTAL, 0), iif(L.VALOR = 0 "
                               "and coalesce(L.FEZ_TEF, 'N') = 'N', 1, 0), iif(L.VALOR > 0 and L.TIPO in ('Q', 'F'), 1, 0) + "
                               "iif(L.VALOR > 0 and L.TIPO = 'N', 2, 0) + iif(L.VALOR > 0 and F.GERACR in ('C', 'R') and L.TIPO "
                               "not in ('C', 'E', 'A', 'I'), 4, 0) + iif(L.VALOR > 0 and F.USA_CREDITO_CLIENTE = 'S', 8, 0), "
                               "iif(L.TIPO is null, 0, 1), L.CODIGO, coalesce(L.ID_FORMA, 0), coalesce(trim(L.TIPO), ''), "
                               "coalesce(trim(F.GERACR), ''), coalesce(trim(F.DESCRICAO), ''), L.VALOR, coalesce(L.TROCO, 0), "
                               "coalesce(F.TAXA, 0), coalesce(F.PARCELAS, 0), coalesce(F.INTERVALO, 0), coalesce(F.DIAS, 0), "
                               "coalesce(F.FKCONTADESTINO, 0), coalesce(F.FK_PESSOA, 0) from VENDAS_MASTER V left join VENDAS_FPG L on L.VENDAS_MASTER = V.CODIGO left join "
                               "FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA where V.CODIGO = :V order by L.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
    q.Abrir();
    LinhasLidas(q);
}

// Rebuilds m_linhas and m_soma from an open read of either Reler or LerLinhas. The list is emptied
// first, so indexes and references taken from it earlier no longer hold.
void TFechaVenda::LinhasLidas(TConsulta& q) {
    m_linhas.clear();
    m_soma = TSomaPagamentos{Decimal(), Decimal(0, 2), Decimal(0, 2)};
    QString tomadas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        // Taken before the check for a missing line, so that a sale without lines still has its
        // total.
        m_soma.Total = q.Campo(8).ComoDecimal();
        if (q.Campo(0).EhNulo()) continue;  // the sale without lines
        TLinhaFPG l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.Forma = q.Campo(1).ComoInteiro();
        l.Nome = q.Campo(2).ComoTexto();
        // A line whose payment form has no description, or no longer exists, still gets a name to
        // show, such as FORMA 7.
        if (l.Nome.isEmpty()) l.Nome = QStringLiteral("FORMA ") + QString::number(l.Forma);
        l.Tipo = q.Campo(3).ComoTexto();
        // The rows come in order of line code, so when two forms want the same letter the older
        // line gets it.
        l.Tecla = TeclaDoAtalho(q.Campo(4).ComoTexto(), tomadas);
        l.Valor = q.Campo(5).ComoDecimal();
        l.FezTEF = EhS(q.Campo(6));
        l.SugereCedulas = EhS(q.Campo(7));
        // Compares the stored value, not the one read as 0 for null: a line with a null VALOR
        // shows 0 but is not Zerada, just as the delete in LimparLinhasZeradas passes it by.
        l.Zerada = q.Campo(9).ComoInteiro() == 1;
        // A sum of flags worked out by the select: 1 for types Q and F, 2 for type N, 4 for a form
        // whose GERACR is C or R and whose line type is not C, E, A or I, 8 for a form that uses
        // the customer's credit. A line of 50.00 of type N with GERACR R gives 2 + 4 = 6. A line
        // without a value gives 0, whatever its form.
        l.Classes = q.Campo(10).ComoInteiro();
        l.TipoNulo = q.Campo(11).ComoInteiro() == 0;
        // Column 12 starts the posting's own set of line fields. It repeats some of the earlier
        // ones, with VALOR left null where it is null.
        l.Lancamento = LinhaLancamentoLida(q, 12);
        m_soma.Recebido += l.Valor;
        // Type D is cash; its value counts in Recebido as well, so Dinheiro is a part of that sum
        // and not an addition to it.
        if (l.Tipo == QLatin1String("D")) m_soma.Dinheiro += l.Valor;
        m_linhas << l;
    }
    m_somaLida = m_soma;
}

// Writes the sale's amounts, document, customer and name from m_venda in a single update, so they
// must be right in memory beforehand. With dinheiro, as at the conclusion, the same command also
// stores the cash and the change and brings back whether the sale has financial entries. The notes
// are not among the columns; GravarObservacoes writes those.
void TFechaVenda::GravarVenda(const TDinheiroETroco* dinheiro) {
    GravarUmComando(m_dados, QStringLiteral("venda na tela de pagamento"), [&] {
        const QString colunas = QStringLiteral("update VENDAS_MASTER set SUBTOTAL = :SUBTOTAL, DESCONTO = :DESCONTO, PERCENTUAL = "
                                               ":PERC, ACRESCIMO = :ACRESCIMO, PERCENTUAL_ACRESCIMO = :PERCA, TOTAL = :TOTAL, "
                                               "CPF_NOTA = :CPF, ID_CLIENTE = :CLIENTE, NOME = :NOME");
        // The conclusion's update also tells whether the sale has money to
        // undo, asked once it holds the sale's row.
        TConsulta q(m_dados.Conexao, colunas + (dinheiro ? QStringLiteral(", DINHEIRO = :DINHEIRO, TROCO = :TROCO") : QString()) +
                                         QStringLiteral(" where CODIGO = :V") +
                                         (dinheiro ? QStringLiteral(" returning iif(") + CondicaoVendaTemFinanceiro(QStringLiteral(":V")) +
                                                         QStringLiteral(", 1, 0)")
                                                   : QString()));
        // These two parameters are in the command's text only when dinheiro was given, so they are
        // filled under the same condition.
        if (dinheiro) {
            q.Param(QStringLiteral("DINHEIRO")).ComoDecimal(dinheiro->Dinheiro);
            q.Param(QStringLiteral("TROCO")).ComoDecimal(dinheiro->Troco);
        }
        q.Param(QStringLiteral("SUBTOTAL")).ComoDecimal(m_venda.Subtotal);
        q.Param(QStringLiteral("DESCONTO")).ComoDecimal(m_venda.Desconto);
        q.Param(QStringLiteral("PERC")).ComoDecimal(m_venda.Percentual);
        q.Param(QStringLiteral("ACRESCIMO")).ComoDecimal(m_venda.Acrescimo);
        q.Param(QStringLiteral("PERCA")).ComoDecimal(m_venda.PercentualAcrescimo);
        q.Param(QStringLiteral("TOTAL")).ComoDecimal(m_venda.Total);
        // Cut to 14 characters for the write only, as the name is to 100 below; m_venda keeps the
        // full text until the next Reler.
        q.Param(QStringLiteral("CPF")).ComoTexto(m_venda.CpfNota.left(14));
        // A sale without a customer is stored with a null, not a 0, which would point to a person
        // with code 0.
        if (m_venda.Cliente > 0) q.Param(QStringLiteral("CLIENTE")).ComoInteiro(m_venda.Cliente);
        else q.Param(QStringLiteral("CLIENTE")).Nulo();
        q.Param(QStringLiteral("NOME")).ComoTexto(m_venda.Nome.left(100));
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        // Cleared before the update runs, so a failed write or a plain save leaves no answer at
        // all instead of one from an earlier write. Unset therefore means "not asked", which is
        // different from false.
        m_temFinanceiro.reset();
        q.Executar();
        if (dinheiro && !q.Vazia() && !q.Campo(0).EhNulo()) m_temFinanceiro = q.Campo(0).ComoInteiro() == 1;
    });
    // Set only after the write has come back, so an exception leaves the change in memory as it
    // was.
    if (dinheiro) m_venda.Troco = dinheiro->Troco;
}

// Read with the company's switches as the screen opened.
int TFechaVenda::ClientePadrao() { return m_config.ClientePadrao; }

// Every post of the sale: the customer's own document on the note, and the
// total from subtotal, discount and surcharge.
void TFechaVenda::RecalcularTotal(const TDinheiroETroco* dinheiro) {
    // A customer other than the default consumer who has a document puts it on the note at each
    // save, replacing what was there. The default consumer, or a customer without a document,
    // leaves the typed CPF alone.
    if (m_venda.Cliente > 0 && m_venda.Cliente != ClientePadrao() && !m_venda.CnpjCliente.trimmed().isEmpty())
        m_venda.CpfNota = DocumentoParaNota(m_venda.CnpjCliente);
    m_venda.Total = TotalDaVenda(m_venda.Subtotal, m_venda.Desconto, m_venda.Acrescimo);
    GravarVenda(dinheiro);
}

// Prepares the sale in a fixed order: load it, correct its subtotal and discount from the items,
// save once if something changed, set the price table, and only then start the payments over
// against the corrected total.
void TFechaVenda::Abrir() {
    if (vTelaPEDIDO.isEmpty()) vTelaPEDIDO = QStringLiteral("N");
    Reler();
    LogPasso(kArea, QStringLiteral("tela de pagamento aberta"),
             QStringLiteral("venda %1 | subtotal %2 | desconto %3 | total %4 | cliente %5")
                 .arg(m_codigo)
                 .arg(Valor2(m_venda.Subtotal), Valor2(m_venda.Desconto), Valor2(m_venda.Total))
                 .arg(m_venda.Cliente));
    // The corrections below only mark that there is something to write, so that a single
    // RecalcularTotal covers them all and a sale already in order is not written.
    bool gravar = false;
    {
        // Null discount or surcharge columns read as 0 and are written so.
        TConsulta q(m_dados.Conexao, QStringLiteral("select count(*) from VENDAS_MASTER where CODIGO = :V and (PERCENTUAL "
                                                    "is null or DESCONTO is null or ACRESCIMO is null or "
                                                    "PERCENTUAL_ACRESCIMO is null)"));
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        q.Abrir();
        gravar = q.Campo(0).ComoInteiro() > 0;
    }
    TConsulta itens(m_dados.Conexao, QStringLiteral("select coalesce(sum(VALOR_ITEM), 0), coalesce(sum(VDESCONTO), 0) from "
                                                    "VENDAS_DETALHE where FKVENDA = :V"));
    itens.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
    itens.Abrir();
    const Decimal somaItens = itens.Campo(0).ComoDecimal();
    const Decimal descontoItens = itens.Campo(1).ComoDecimal();
    // The items win over the sale's row. With 100.00 in the row and items adding up to 112.50 the
    // subtotal becomes 112.50; a difference under half a cent is left alone.
    if (Abs(somaItens - m_venda.Subtotal) >= kMeioCentavo) {
        LogAviso(kArea, QStringLiteral("subtotal da venda estava atrasado"),
                 QStringLiteral("venda %1 | cabecalho %2 | itens %3 | o pagamento passa a valer o dos itens")
                     .arg(m_codigo)
                     .arg(Valor2(m_venda.Subtotal), Valor2(somaItens)));
        m_venda.Subtotal = somaItens;
        gravar = true;
    }
    // A discount given item by item is taken up by the sale only when the sale has none of its
    // own. This comes after the subtotal was corrected because the percentage is worked out on it:
    // 10.00 off 200.00 gives 5%. With a subtotal of 0 the percentage is left as it was, since
    // there is nothing to divide by.
    if (m_venda.Desconto.EhZero() && descontoItens > Decimal()) {
        m_venda.Desconto = descontoItens;
        if (m_venda.Subtotal > Decimal()) m_venda.Percentual = PercentualDoValor(descontoItens, m_venda.Subtotal);
        gravar = true;
    }
    if (gravar) RecalcularTotal();
    // Only records the customer's table on the sale; opening the screen does not reprice the
    // items.
    AplicarTabelaDoCliente(false);
    // The starting point for the discount fields: leaving one of them counts as a change only when
    // it differs from these, so they are taken after the corrections above.
    FValorDescontoInicial = m_venda.Desconto;
    FPercentualInicial = m_venda.Percentual;
    vFinalizou = false;
    AbrirOSDaVenda();
    CadastraFPG(m_dados, m_codigo);
    // Comes last because it rereads the lines and may put the cash value on the first of them.
    // What it reports as undone is the sum read by Reler at the start.
    RefazerPagamentos(true);
}

// Rereads the lines before anything else, also when there is nothing to report: RefazerPagamentos
// relies on this to show the lines after its last write. antes is the sum received before the
// payments were undone.
void TFechaVenda::AvisarPagamentosDesfeitos(const Decimal& antes, bool abrindo) {
    LerLinhas();
    if (antes <= Decimal()) return;
    LogAviso(kArea, QStringLiteral("pagamentos desfeitos pela mudanca de total"),
             QStringLiteral("venda %1 | havia %2 | total agora %3%4")
                 .arg(m_codigo)
                 .arg(Valor2(antes), Valor2(m_venda.Total), abrindo ? QStringLiteral(" | na abertura da tela") : QString()));
    // The log above records that payments were redone; the cashier is interrupted only when the
    // sum received went down. With 100.00 before and 100.00 filled in again as cash there is no
    // message, with 60.00 now there is.
    if (antes - m_soma.Recebido <= kMilesimo) return;
    // Said as it happened: on opening the total is what it was, and only the
    // payments left from before were undone.
    if (abrindo)
        Avisar(QStringLiteral("Pagamentos desfeitos"),
               QString::fromUtf8("Os pagamentos de R$ %1 lançados antes nesta venda (a tela de pagamento foi fechada, ou o "
                                 "programa reiniciou) foram desfeitos; o total da venda não mudou.\n\n"
                                 "Lance novamente sobre os R$ %2.")
                   .arg(MoedaBR(antes), MoedaBR(m_venda.Total)));
    else
        Avisar(QStringLiteral("O total mudou"),
               QString::fromUtf8("Os pagamentos lançados foram desfeitos porque o total da venda mudou.\n\n"
                                 "Lance novamente sobre os R$ %1.")
                   .arg(MoedaBR(m_venda.Total)));
}

void TFechaVenda::AbrirOSDaVenda() {
    if (!m_config.LojaRoupa) return;
    // Emptied before the reads that may find nothing, so a sale without a service order, or with
    // one that is gone, does not keep the figures of an earlier read.
    m_os = TOSDaVenda{};
    if (m_venda.FkOS <= 0) return;
    TConsulta q(m_dados.Conexao, QStringLiteral("select CODIGO, DATA_TERMINO, coalesce(TOTAL_GERAL, 0), "
                                                "coalesce(TOTAL_PRODUTOS, 0) from OS_MASTER where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(m_venda.FkOS);
    q.Abrir();
    if (q.Vazia()) return;
    m_os.Codigo = q.Campo(0).ComoInteiro();
    m_os.DataTermino = q.Campo(1).ComoData();
    m_os.TotalGeral = q.Campo(2).ComoDecimal();
    m_os.TotalProdutos = q.Campo(3).ComoDecimal();
}

// Takes the payments off the sale's lines except those made by TEF, then fills in the cash if the
// company starts sales that way. With abrindo it also settles waiting card payments first and
// spares the lines that have a payment code.
void TFechaVenda::RefazerPagamentos(bool abrindo) {
    // Must be taken first: the settling, the update and the reread below all change what has been
    // received, and the notice compares with this sum.
    const Decimal antes = m_soma.Recebido;
    // A card payment a run that ended left waiting at the machine is settled
    // with its service first: it may be paid. One still unsettled keeps its
    // line (and its value), so it is never charged twice.
    if (abrindo)
        if (ICartoesNoFechamento* cartoes = CartoesNoFechamento()) cartoes->AcertarPagamentosDeOutraExecucao(m_dados, m_codigo);
    m_dados.GravarAtomico(QStringLiteral("refazer pagamentos"), [&] {
        // The lines stay, with value 0, so the forms can be used again. A line marked FEZ_TEF
        // keeps its value in both cases. One that only has a CODIGOPAGAMENTO keeps it on opening,
        // when ABRINDO is 1; with ABRINDO 0 that last condition is met by all lines and such a
        // line is zeroed too.
        TConsulta q(m_dados.Conexao, QStringLiteral("update VENDAS_FPG set VALOR = 0 where VENDAS_MASTER = :V and "
                                                    "coalesce(FEZ_TEF, 'N') = 'N' and (:ABRINDO = 0 or "
                                                    "coalesce(CODIGOPAGAMENTO, 0) = 0)"));
        q.Param(QStringLiteral("ABRINDO")).ComoInteiro(abrindo ? 1 : 0);
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        q.Executar();
    });
    LerLinhas();
    // Compared at two decimal places. It holds when what was kept pays the whole total, and also
    // for a sale of 0.00 with nothing received; in both cases no cash is filled in.
    const bool cobre = m_soma.Recebido.ComEscala(2) == m_soma.Total.ComEscala(2);
    if (!cobre) AbrirOSDaVenda();
    // Only a sale with nothing received gets the cash: with a card of 50.00 kept on a total of
    // 150.00 the rest is left for the cashier to enter. With nothing kept, the line with the
    // lowest code receives the 150.00.
    if (!cobre && m_config.PagamentoDinheiro && !m_linhas.isEmpty() && m_soma.Recebido <= Decimal()) {
        // Points into m_linhas, so no reread may come between here and the end of the write; the
        // next one is in AvisarPagamentosDesfeitos.
        const TLinhaFPG& primeira = m_linhas.first();
        // A clothing shop's sale starts with the products of its service
        // order (nothing without one), not with the sale's total.
        const Decimal valor = m_config.LojaRoupa ? m_os.TotalProdutos : m_venda.Total;
        m_dados.GravarAtomico(QStringLiteral("pagamento em dinheiro da venda"), [&] {
            TConsulta q(m_dados.Conexao, QStringLiteral("update VENDAS_FPG set VALOR = :VALOR where CODIGO = :C"));
            q.Param(QStringLiteral("VALOR")).ComoDecimal(valor);
            q.Param(QStringLiteral("C")).ComoInteiro(primeira.Codigo);
            q.Executar();
        });
    }
    AvisarPagamentosDesfeitos(antes, abrindo);
}

bool TFechaVenda::VendaTemCartaoAprovado() {
    try {
        // Asks the table and not m_linhas, so a capture recorded since the lines were last read
        // counts as well. A line whose payment was taken out has value 0 and does not count, even
        // if it still bears the TEF mark.
        TConsulta q(m_dados.Conexao, QStringLiteral("select count(*) from VENDAS_FPG where VENDAS_MASTER = :V and FEZ_TEF = "
                                                    "'S' and VALOR > 0"));
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        q.Abrir();
        return q.Campo(0).ComoInteiro() > 0;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("nao li o TEF da venda"), MensagemDaExcecao(e));
        return false;
    }
}

// The gate in front of each discount and surcharge. It tells the cashier itself when it refuses,
// so the callers just return false, and they call it before they touch m_venda, which leaves the
// sale as it was.
bool TFechaVenda::PodeMudarTotal() {
    if (!VendaTemCartaoAprovado()) return true;
    LogAviso(kArea, QStringLiteral("mudanca de total barrada"), QStringLiteral("venda %1 | ha cartao capturado no TEF").arg(m_codigo));
    Avisar(QString::fromUtf8("Cartão já capturado"),
           QString::fromUtf8("Esta venda tem cartão aprovado no TEF, então o total não pode mais mudar.\n\n"
                             "Para dar desconto ou acréscimo, cancele antes a transação no TEF."));
    return false;
}

// Zeroes the surcharge in memory and its shares on the items in the database. The sale's own row
// still has the old amount afterwards, so a RecalcularTotal has to follow.
void TFechaVenda::LimparAcrescimo() {
    m_venda.PercentualAcrescimo = Decimal(0, 2);
    m_venda.Acrescimo = Decimal(0, 2);
    ZerarRateioDosItens(m_dados, m_codigo, TColunaRateio::Acrescimo);
}

// The same for the discount, with the same need for a RecalcularTotal afterwards.
void TFechaVenda::LimparDesconto() {
    m_venda.Percentual = Decimal(0, 2);
    m_venda.Desconto = Decimal(0, 2);
    ZerarRateioDosItens(m_dados, m_codigo, TColunaRateio::Desconto);
}

// A discount is a part of the sale, from nothing to all of it: a negative one
// would be a surcharge in disguise and one above the subtotal a sale of
// negative value. Refused before anything is written, with the cashier told.
bool TFechaVenda::DescontoAceito(const Decimal& percentual, const Decimal& valor) {
    const Decimal cem = Decimal::DeInteiro(100);
    // Both ends are allowed: on a subtotal of 80.00 a discount of 80.00 passes and 80.01 does not.
    // A caller with only an amount passes 0 as the percentage, which always passes its half of the
    // test.
    if (percentual >= Decimal() && percentual <= cem && valor >= Decimal() && valor <= m_venda.Subtotal) return true;
    LogAviso(kArea, QStringLiteral("desconto recusado"),
             QStringLiteral("venda %1 | percentual %2 | valor %3 | subtotal %4")
                 .arg(m_codigo)
                 .arg(percentual.ParaTexto(), Valor2(valor), Valor2(m_venda.Subtotal)));
    Avisar(QString::fromUtf8("Desconto inválido"),
           QString::fromUtf8("O desconto vai de 0% a 100% do subtotal da venda, de R$ 0,00 a R$ %1: o valor digitado não "
                             "foi aceito e a venda ficou como estava.")
               .arg(MoedaBR(m_venda.Subtotal)));
    return false;
}

// A surcharge is never negative, and never beyond the ceiling of the
// screen's amounts (a percentage is judged by the amount it gives).
bool TFechaVenda::AcrescimoAceito(const Decimal& percentual, const Decimal& valor) {
    const bool negativo = percentual < Decimal() || valor < Decimal();
    bool acimaDoTeto = valor > TetoDoValorEmReais();
    try {
        // The amount a percentage gives is what counts against the ceiling, not the percentage. It
        // is not worked out when the typed amount is already too high.
        acimaDoTeto = acimaDoTeto || ValorDoPercentual(percentual, m_venda.Subtotal) > TetoDoValorEmReais();
    } catch (const std::overflow_error&) {
        // A percentage so large that its amount does not fit in a Decimal is treated as over the
        // ceiling, so the cashier gets the normal refusal and not an error.
        acimaDoTeto = true;
    }
    if (!negativo && !acimaDoTeto) return true;
    LogAviso(kArea, QStringLiteral("acrescimo recusado"),
             QStringLiteral("venda %1 | percentual %2 | valor %3").arg(m_codigo).arg(percentual.ParaTexto(), valor.ParaTexto()));
    Avisar(QString::fromUtf8("Acréscimo inválido"),
           negativo ? QString::fromUtf8("O acréscimo não pode ser negativo (para reduzir o total, dê desconto): o valor "
                                        "digitado não foi aceito e a venda ficou como estava.")
                    : QString::fromUtf8("O acréscimo vai até %1: o valor digitado não foi aceito e a venda ficou como "
                                        "estava.")
                          .arg(TextoDoTetoEmReais()));
    return false;
}

bool TFechaVenda::SairPercentualDesconto(const Decimal& percentual) {
    const bool naFaixa = percentual >= Decimal() && percentual <= Decimal::DeInteiro(100);
    // A percentage out of range is not multiplied by the subtotal, which could overflow; 0 takes
    // its place as the amount. It is still refused, because DescontoAceito also gets the
    // percentage as typed.
    if (!DescontoAceito(percentual, ValorDoPercentual(naFaixa ? percentual : Decimal(), m_venda.Subtotal)))
        return false;
    if (!PodeMudarTotal()) return false;
    // Leaving the field without changing it neither writes the sale nor spreads the discount
    // again: 5 against 5.0005 counts as the same, 5 against 6 does not.
    if (Abs(percentual - FPercentualInicial) > kMilesimo) {
        m_venda.Percentual = percentual;
        // When DeDocumento holds, only the percentage is taken: the discount amount and the
        // surcharge stay as they are. Otherwise a discount above 0 removes the surcharge, so the
        // two do not stand together.
        if (!m_venda.DeDocumento()) {
            m_venda.Desconto = ValorDoPercentual(percentual, m_venda.Subtotal);
            if (percentual > Decimal()) LimparAcrescimo();
        }
        // Comes before the spreading because RatearDesconto is given just the sale's code, not the
        // new amount in memory.
        RecalcularTotal();
        // A discount brought back to 0 leaves no share on the items.
        if (m_venda.Desconto.EhZero()) ZerarRateioDosItens(m_dados, m_codigo, TColunaRateio::Desconto);
        else RatearDesconto(m_dados, m_codigo);
        FPercentualInicial = percentual;
        // Both starting points move together, so the amount that follows from this percentage is
        // not taken for a new change when the cashier leaves the other field.
        FValorDescontoInicial = m_venda.Desconto;
    }
    // At a till the payments are undone, since they were entered against the former total;
    // elsewhere the lines are only read again.
    if (m_dados.TerminalCaixa) RefazerPagamentos();
    else LerLinhas();
    return true;
}

// The amounts are kept in cents: a value typed with more places is taken
// rounded, so the sale's discount and its total still add up to the subtotal.
bool TFechaVenda::SairValorDesconto(const Decimal& digitado) {
    const Decimal valor = EmCentavos(digitado);
    if (!DescontoAceito(Decimal(), valor)) return false;
    if (!PodeMudarTotal()) return false;
    m_venda.Desconto = valor;
    // The percentage follows from the amount: 12.50 on 250.00 gives 5%. On a subtotal of 0 it
    // cannot be worked out and stays as it was.
    if (m_venda.Subtotal > Decimal()) m_venda.Percentual = PercentualDoValor(valor, m_venda.Subtotal);
    if (valor > Decimal() && !m_venda.DeDocumento()) LimparAcrescimo();
    RecalcularTotal();
    // The sale has already been written above, changed or not; only the work on the items is saved
    // when the amount is the same as before.
    if (Abs(valor - FValorDescontoInicial) > kMilesimo) {
        if (valor.EhZero()) ZerarRateioDosItens(m_dados, m_codigo, TColunaRateio::Desconto);
        else RatearDesconto(m_dados, m_codigo);
        FValorDescontoInicial = valor;
        FPercentualInicial = m_venda.Percentual;
    }
    if (m_dados.TerminalCaixa) RefazerPagamentos();
    else LerLinhas();
    return true;
}

bool TFechaVenda::SairPercentualAcrescimo(const Decimal& percentual) {
    // With surcharges switched off the value is ignored, yet the answer is true so that the
    // cashier can leave the field; false is for a refused value.
    if (!m_config.HabilitaAcrescimo) return true;
    if (!AcrescimoAceito(percentual, Decimal())) return false;
    if (!PodeMudarTotal()) return false;
    m_venda.PercentualAcrescimo = percentual;
    m_venda.Acrescimo = ValorDoPercentual(percentual, m_venda.Subtotal);
    // A surcharge takes the place of a discount as the discount does of it, except when
    // DeDocumento holds. This must precede RecalcularTotal, so the total and the row are written
    // without the old discount.
    if (percentual > Decimal() && !m_venda.DeDocumento()) LimparDesconto();
    RecalcularTotal();
    // Decided by the amount and not by the percentage: any percentage on a subtotal of 0 gives
    // nothing to spread, so the items' shares are cleared.
    if (m_venda.Acrescimo.EhZero()) ZerarRateioDosItens(m_dados, m_codigo, TColunaRateio::Acrescimo);
    else RatearAcrescimo(m_dados, m_codigo);
    RefazerPagamentos();
    return true;
}

bool TFechaVenda::SairValorAcrescimo(const Decimal& digitado) {
    const Decimal valor = EmCentavos(digitado);
    if (!m_config.HabilitaAcrescimo) return true;
    if (!AcrescimoAceito(Decimal(), valor)) return false;
    if (!PodeMudarTotal()) return false;
    m_venda.Acrescimo = valor;
    // As with the discount, the percentage follows the amount: 3.00 on 60.00 gives 5%, and a
    // subtotal of 0 leaves it unchanged.
    if (m_venda.Subtotal > Decimal()) m_venda.PercentualAcrescimo = PercentualDoValor(valor, m_venda.Subtotal);
    if (valor > Decimal() && m_venda.PercentualAcrescimo > Decimal() && !m_venda.DeDocumento()) LimparDesconto();
    RecalcularTotal();
    if (valor.EhZero()) ZerarRateioDosItens(m_dados, m_codigo, TColunaRateio::Acrescimo);
    else RatearAcrescimo(m_dados, m_codigo);
    if (m_dados.TerminalCaixa) RefazerPagamentos();
    else LerLinhas();
    return true;
}

void TFechaVenda::GravarCpfNota(const QString& cpf) {
    // What is typed here lasts only for the default consumer, a sale without a customer, or a
    // customer without a document; for others RecalcularTotal puts the customer's document back at
    // once.
    m_venda.CpfNota = DocumentoParaNota(cpf).left(14);
    RecalcularTotal();
}

void TFechaVenda::GravarObservacoes(const QString& texto) {
    m_dados.GravarAtomico(QStringLiteral("observacoes da venda"), [&] {
        TConsulta q(m_dados.Conexao, QStringLiteral("update VENDAS_MASTER set OBSERVACOES = :O where CODIGO = :V"));
        q.Param(QStringLiteral("O")).ComoTexto(texto);
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        q.Executar();
    });
    // Only after the write, so a failure leaves the former text in memory, in line with the
    // database.
    m_venda.Observacoes = texto;
}

// Puts a customer on the sale: the row is written with the new name and document, the customer's
// price table is applied, which may reprice the items and undo payments, and the sale is loaded
// again.
void TFechaVenda::EscolherCliente(int cliente) {
    TConsulta q(m_dados.Conexao, QStringLiteral("select trim(RAZAO), trim(CNPJ) from PESSOA where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(cliente);
    q.Abrir();
    // Thrown before m_venda is touched, so a code that does not exist leaves the present customer
    // in place.
    if (q.Vazia()) throw Excecao(QString::fromUtf8("Pessoa não foi encontrada!"));
    m_venda.Cliente = cliente;
    m_venda.Nome = q.Campo(0).ComoTexto();
    m_venda.NomeCliente = m_venda.Nome;
    m_venda.CnpjCliente = q.Campo(1).ComoTexto();
    RecalcularTotal();
    AplicarTabelaDoCliente(true);
    LogPasso(kArea, QStringLiteral("relendo a venda com o cliente novo"), QStringLiteral("cliente %1").arg(cliente));
    // Last, so that m_venda and the lines show what the steps above left in the database and not
    // just what was set here.
    Reler();
}

QString TFechaVenda::LegendaDoCliente(bool* credito) {
    const int cliente = m_venda.Cliente;
    // The balance is looked up only for an identified customer. A sale without one, or with the
    // default consumer, counts as having no credit.
    const Decimal saldo = cliente > 0 && cliente != ClientePadrao() ? SaldoCreditoCliente()(m_dados, cliente) : Decimal(0, 2);
    // More than half a cent is needed, so a trace such as 0.004, which would show as R$ 0,00, is
    // not announced as credit.
    const bool tem = saldo > Decimal(5, 3);
    // credito may be null when the caller wants only the caption.
    if (credito) *credito = tem;
    if (!tem) return QString::fromUtf8("F2 · Cliente");
    return QString::fromUtf8("Cliente possui CRÉDITO de R$") + MoedaBR(saldo) + QString::fromUtf8(" — use a forma CRÉDITO CLIENTE");
}

void TFechaVenda::AplicarTabelaDoCliente(bool reprecificar) {
    if (!UsaTabelaPreco(m_dados)) return;
    const int tabela = TabelaPrecoDoCliente(m_dados, m_venda.Cliente);
    m_dados.GravarAtomico(QStringLiteral("tabela de preco da venda"), [&] {
        // "is distinct from" treats null as a value: a sale without a table gets its first one,
        // which a plain <> would miss, and a sale that already has the right table is not written.
        TConsulta q(m_dados.Conexao, QStringLiteral("update VENDAS_MASTER set FK_TABELA = :T where CODIGO = :V and "
                                                    "FK_TABELA is distinct from :T"));
        // A result below 1 means the customer has no table, and the sale's column is set to null.
        if (tabela >= 1) q.Param(QStringLiteral("T")).ComoInteiro(tabela);
        else q.Param(QStringLiteral("T")).Nulo();
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        q.Executar();
    });
    // Opening the screen stops here. Only choosing a customer goes on to change the prices of
    // items already in the sale.
    if (!reprecificar) return;
    const int mudaram = ReprecificarVendaPeloCliente(m_dados, m_codigo, m_venda.Cliente, &m_dados.Transacao);
    if (mudaram <= 0) return;
    TConsulta itens(m_dados.Conexao, QStringLiteral("select coalesce(sum(VALOR_ITEM), 0) from VENDAS_DETALHE where FKVENDA = :V"));
    itens.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
    itens.Abrir();
    // The repricing changed the items in the database, so the subtotal in memory is out of date
    // until it is summed again.
    m_venda.Subtotal = itens.Campo(0).ComoDecimal();
    // The total has to be written before the payments are redone: RefazerPagamentos reads it back
    // from the sale's row to see whether the payments cover it.
    RecalcularTotal();
    RefazerPagamentos();
    Avisar(QString::fromUtf8("Atenção"), mudaram == 1 ? QStringLiteral("1 item foi reprecificado pela tabela de preco do cliente.")
                                                     : QStringLiteral("%1 itens foram reprecificados pela tabela de preco do "
                                                                      "cliente.").arg(mudaram));
}

// Links the sale to the registered person whose CPF was typed for the note. True means the
// customer was changed, with all that EscolherCliente brings, including new prices and undone
// payments.
bool TFechaVenda::VincularClienteDoCpf() {
    const QString cpf = DocumentoParaNota(m_venda.CpfNota);
    const int padrao = ClientePadrao();
    // Only a CPF, with its 11 digits, leads to a link, and only while the sale still belongs to
    // the default consumer: a customer already chosen is not replaced.
    if (cpf.size() != 11 || m_venda.Cliente != padrao) return false;
    TConsulta f(m_dados.Conexao, QStringLiteral("select coalesce(VINCULA_CLIENTE_CPF, 'S') from VENDAS_PARAMETROS where EMPRESA = :E"));
    f.Param(QStringLiteral("E")).ComoInteiro(m_dados.idEmpresa);
    f.Abrir();
    // Linking is on unless the company's setting is N; a missing row or a null leaves it on.
    if (!f.Vazia() && f.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("N")) return false;
    // The stored document is stripped of its punctuation before comparing, so 111.222.333-44 in
    // the register matches 11122233344.
    TConsulta q(m_dados.Conexao, QStringLiteral("select CODIGO from PESSOA where coalesce(ATIVO, 'S') = 'S' and CODIGO <> :PAD "
                                                "and replace(replace(replace(coalesce(CNPJ, ''), '.', ''), '-', ''), '/', '') = :CPF"));
    q.Param(QStringLiteral("PAD")).ComoInteiro(padrao);
    q.Param(QStringLiteral("CPF")).ComoTexto(cpf);
    q.Abrir();
    // Exactly one match is required. When two active people share the CPF there is no telling
    // which is meant, and the sale keeps the default consumer.
    if (q.Linhas() != 1) return false;
    EscolherCliente(q.Campo(0).ComoInteiro());
    return true;
}

QList<Decimal> TFechaVenda::Cedulas() const {
    const Decimal falta = Falta();
    // Banknotes are suggested for what is still missing, or for the whole total once it is paid:
    // with 30.00 received on 80.00 the base is 50.00, with all 80.00 received it is 80.00 again.
    const Decimal base = falta.EhZero() && m_soma.Recebido > Decimal() ? m_soma.Total : falta;
    return SugerirCedulas(base);
}

int TFechaVenda::IndiceDaTecla(QChar letra) const {
    for (int i = 0; i < m_linhas.size(); ++i)
        if (!m_linhas[i].Tecla.isNull() && m_linhas[i].Tecla == letra.toUpper()) return i;
    return -1;
}

int TFechaVenda::IndiceDaForma(int forma) const {
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].Forma == forma) return i;
    return -1;
}

int TFechaVenda::IndiceDoDinheiro() const {
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].Tipo == QLatin1String("D")) return i;
    return -1;
}

// Picks the line whose payment is to be undone, whatever its form: the current one if it has a
// value, otherwise the last one that has. With values 20, 0, 35, 0 and the second line current,
// the third is chosen; -1 means nothing has been entered.
int TFechaVenda::CartaoParaDesfazer(int corrente) const {
    if (corrente >= 0 && corrente < m_linhas.size() && m_linhas[corrente].Valor > Decimal()) return corrente;
    for (int i = m_linhas.size() - 1; i >= 0; --i)
        if (m_linhas[i].Valor > Decimal()) return i;
    return -1;
}

TResultadoLancamento TFechaVenda::Lancar(int forma, const Decimal& valor) {
    const TResultadoLancamento r = LancarValorDaForma(m_dados, m_codigo, forma, valor);
    // Read again whatever the result says, so the lines and sums shown are those in the database.
    LerLinhas();
    return r;
}

bool TFechaVenda::TirarPagamento(int forma) {
    const int i = IndiceDaForma(forma);
    if (i < 0 || m_linhas[i].Valor <= Decimal()) return false;
    // A copy of the line as it was before the updates: its value, name and TEF mark serve the
    // question, the logs and the second write below.
    const TLinhaFPG l = m_linhas[i];
    if (l.FezTEF) {
        // The NSU is not among the fields LinhasLidas fills, so it is fetched here for the
        // question and the log. It stays empty when none was stored.
        TConsulta n(m_dados.Conexao, QStringLiteral("select first 1 coalesce(NSU, '') from VENDAS_FPG where VENDAS_MASTER = :V "
                                                    "and ID_FORMA = :F and FEZ_TEF = 'S' and VALOR > 0"));
        n.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        n.Param(QStringLiteral("F")).ComoInteiro(forma);
        n.Abrir();
        const QString nsu = n.Vazia() ? QString() : n.Campo(0).ComoTexto().trimmed();
        // Answering Manter ends here with nothing written. Going on only changes the sale, which
        // is why the warning below records the NSU needed to find the transaction in the TEF.
        if (!Confirmar(QString::fromUtf8("Cartão já aprovado"),
                       QString::fromUtf8("O pagamento de R$ %1 em %2 já foi APROVADO no TEF (NSU %3).\n\n"
                                         "Tirar este pagamento da venda NÃO devolve o dinheiro ao cliente: o estorno é "
                                         "feito no TEF. Tirar mesmo assim?")
                           .arg(MoedaBR(l.Valor), l.Nome, nsu),
                       {}, {}, QStringLiteral("Tirar"), QStringLiteral("Manter"), true))
            return false;
        LogAviso(kArea, QStringLiteral("cartao aprovado no TEF tirado da venda"),
                 QStringLiteral("venda %1 | forma %2 %3 | valor %4 | NSU %5").arg(m_codigo).arg(forma).arg(l.Nome, Valor2(l.Valor), nsu));
    }
    LogInfo(kArea, QStringLiteral("lancamento desfeito"),
            QStringLiteral("venda %1 | forma %2 %3 | valor %4").arg(m_codigo).arg(forma).arg(l.Nome, Valor2(l.Valor)));
    m_dados.GravarAtomico(QStringLiteral("tirar pagamento"), [&] {
        // The line is emptied and not deleted, so the form can be used again in this sale.
        TConsulta q(m_dados.Conexao, QStringLiteral("update VENDAS_FPG set VALOR = 0 where VENDAS_MASTER = :V and ID_FORMA = :F"));
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        q.Param(QStringLiteral("F")).ComoInteiro(forma);
        q.Executar();
    });
    if (l.FezTEF) {
        try {
            m_dados.GravarAtomico(QStringLiteral("desmarcar TEF da forma"), [&] {
                // Done apart from, and after, the write that took the value out: if it fails, the
                // payment is still gone from the sale and only the mark remains. With value 0 that
                // mark no longer stops PodeMudarTotal, but it does keep LimparLinhasZeradas from
                // deleting the line.
                TConsulta q(m_dados.Conexao, QStringLiteral("update VENDAS_FPG set FEZ_TEF = 'N' where VENDAS_MASTER = :V and "
                                                            "ID_FORMA = :F and VALOR = 0"));
                q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
                q.Param(QStringLiteral("F")).ComoInteiro(forma);
                q.Executar();
            });
        } catch (const std::exception& e) {
            LogErro(kArea, QStringLiteral("nao desmarquei o TEF da forma"), MensagemDaExcecao(e));
        }
    }
    LerLinhas();
    return true;
}

void TFechaVenda::LimparLinhasZeradas() { LimparLinhasZeradas(true); }

// Pass reler as false only when m_linhas is as fresh as the table: the decision to delete is taken
// from memory, so a line zeroed since the last read would be left behind.
void TFechaVenda::LimparLinhasZeradas(bool reler) {
    // Most sales have no such line: the lines' read tells (or the one just
    // made, when nothing wrote them since), and only a sale that has one pays
    // for a write, its commit and a second read.
    if (reler) LerLinhas();
    if (std::none_of(m_linhas.cbegin(), m_linhas.cend(), [](const TLinhaFPG& l) { return l.Zerada; })) return;
    m_dados.GravarAtomico(QStringLiteral("linhas zeradas da venda"), [&] {
        // The same test as the one behind Zerada, so a sale that gets this far has something to
        // delete. Lines marked by the TEF stay even with value 0.
        TConsulta q(m_dados.Conexao, QStringLiteral("delete from VENDAS_FPG where VENDAS_MASTER = :V and VALOR = 0 and "
                                                    "coalesce(FEZ_TEF, 'N') = 'N'"));
        q.Param(QStringLiteral("V")).ComoInteiro(m_codigo);
        q.Executar();
    });
    // Needed for more than the list: shortcut letters are given out again, and a letter held by a
    // deleted line can pass to a later one that had none.
    LerLinhas();
}

// Does not look at m_temFinanceiro, so a caller that wants to spare this work for a sale without
// entries has to check it first. Nothing is read again afterwards.
void TFechaVenda::DesfazerFinanceiro() { EstornaFinanceiro(m_dados, m_codigo); }
