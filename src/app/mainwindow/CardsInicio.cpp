/*
 * Reads the figures of the home screen's cards with aggregate queries and registers each card with
 * the shell. A constant table ties a panel name to its menu item, colour and glyph. The readers
 * take a connection, a company and a day, derive the month's limits from that day and return plain
 * structs, turning a null aggregate into zero. Registration runs no query: it stores functions
 * that later call a reader with the context they are given, format the numbers and write them
 * under the value names declared for the card.
 */
#include "app/mainwindow/CardsInicio.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "ui/shell/RegistroShell.h"

namespace {
// One card's fixed identity. The members are pointers to literals and plain numbers, which lets
// the whole table be constexpr. glifo is a single UTF-16 unit, so a QChar can be made from it
// directly; a code point above 0xFFFF would not fit.
struct TCard {
    const char* painel;
    const char* item;
    unsigned cor;
    char16_t glifo;
};
// Looked up by panel name, not by position, so the order of rows is free. Each item must be
// spelled exactly as the name in ArvoreMenu.cpp, since it is handed on as text and nothing here
// checks that it exists.
constexpr TCard Cards[] = {
    {"pnl_os", "MnServicos", 0xFD7E14, 0xF7D9},
    {"pnl_vendas", "MnListadeVendas", 0x198754, 0xF290},
    {"pnl_ticket", "NovoDashboard1", 0x9553DB, 0xF201},
    {"pnl_contatos", "MnContatos", 0x795548, 0xF0C0},
    {"pnl_produtos", "MnProdutos", 0xD39E00, 0xF468},
    {"pnl_pdv", "MnPDV", 0x4682B4, 0xF788},
    {"pnl_orcamento", "MnOrcamento", 0x0D6EFD, 0xF56C},
    {"pnl_contas_pagar", "MnContasPagar", 0xDC3545, 0xE097},
    {"pnl_contas_receber", "MnContasReceber", 0x12827D, 0xE098},
    {"pnl_nfse", "MnNFSeEmitidas", 0x0BACCE, 0xF1AD},
    {"pnl_nfe", "MnNFe", 0x6610F2, 0xF570},
    {"pnl_nfce", "MnNFCe", 0xE83E8C, 0xF543},
};

// Compares without regard to case and returns a pointer into the constant table, which stays valid
// for the whole run and must not be deleted. An unknown panel gives nullptr, which both callers
// test.
const TCard* AcharCard(const QString& painel) {
    for (const TCard& c : Cards)
        if (painel.compare(QLatin1String(c.painel), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QDate InicioDoMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }
// Goes to the first day before adding the month, because addMonths shortens a day that the target
// month lacks. For 15 February in a leap year: 1 February, then 1 March, then one day back to 29
// February.
QDate FimDoMes(const QDate& d) { return InicioDoMes(d).addMonths(1).addDays(-1); }

// SUM over no rows yields NULL, not 0, so an empty table or a company without records would
// otherwise reach the conversion as null. The index is the zero-based position of the column in
// the SELECT.
int Inteiro(TConsulta& q, int i) { return q.Campo(i).EhNulo() ? 0 : q.Campo(i).ComoInteiro(); }
Decimal Valor(TConsulta& q, int i) { return q.Campo(i).EhNulo() ? Decimal() : q.Campo(i).ComoDecimal(); }

// Opens an aggregate over the company and the month (EMP, DI, DF, HOJE).
void AbrirDoMes(TConsulta& q, int empresa, const QDate& hoje) {
    // The SQL must contain EMP, DI and DF. Other parameters, such as HOJE or DIANT, are not set
    // here and have to be bound by the caller beforehand, because this function ends by opening
    // the query.
    q.Param(QStringLiteral("EMP")) = empresa;
    q.Param(QStringLiteral("DI")) = InicioDoMes(hoje);
    q.Param(QStringLiteral("DF")) = FimDoMes(hoje);
    q.Abrir();
}

// Today / this month / before today of the open amount of a payables or receivables table.
void SomasDeContas(TConexao& c, const QString& tabela, const QString& filtro, int empresa, const QDate& hoje,
                   Decimal& noDia, Decimal& noMes, Decimal& vencidos) {
    // `tabela` and `filtro` come from the code only.
    TConsulta q(c, QStringLiteral("SELECT "
                                  "SUM(CASE WHEN DTVENCIMENTO = :HOJE THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END), "
                                  "SUM(CASE WHEN DTVENCIMENTO BETWEEN :DI AND :DF THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END), "
                                  "SUM(CASE WHEN DTVENCIMENTO < :HOJE THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END) "
                                  "FROM ") +
                       tabela + QStringLiteral(" WHERE FKEMPRESA = :EMP AND ") + filtro);
    // Bound before AbrirDoMes, which opens the query straight away.
    q.Param(QStringLiteral("HOJE")) = hoje;
    AbrirDoMes(q, empresa, hoje);
    // The three sums overlap and must not be added together. With today the 15th, a bill due on
    // the 10th of this month counts in both noMes and vencidos, and one due today counts in both
    // noDia and noMes. The amount is VL_RESTANTE when it is filled and the full VALOR when it is
    // null.
    noDia = Valor(q, 0);
    noMes = Valor(q, 1);
    vencidos = Valor(q, 2);
}
}  // namespace

// Runs five queries, one per table, on each call and keeps nothing between calls. The inner blocks
// end each TConsulta before the next one starts.
TContadoresInicio LerContadoresInicio(TConexao& c, int empresa, const QDate& hoje) {
    TContadoresInicio r;
    {
        // People are counted across all companies, as there is no company filter, unlike products
        // below. A row whose ATIVO is neither S nor N, null included, falls in neither count.
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ATIVO = 'S' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN ATIVO = 'N' THEN 1 ELSE 0 END) FROM PESSOA"));
        q.Abrir();
        r.PessoasAtivas = Inteiro(q, 0);
        r.PessoasInativas = Inteiro(q, 1);
    }
    {
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ATIVO = 'S' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN ATIVO = 'N' THEN 1 ELSE 0 END) FROM PRODUTO WHERE EMPRESA = :EMP"));
        q.Param(QStringLiteral("EMP")) = empresa;
        q.Abrir();
        r.ProdutosAtivos = Inteiro(q, 0);
        r.ProdutosInativos = Inteiro(q, 1);
    }
    {
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN SITUACAO = 'A' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'F' THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'A' AND DATA + COALESCE(VALIDADE, 0) < :HOJE THEN 1 ELSE 0 END) "
                                      "FROM ORCAMENTO WHERE FKEMPRESA = :EMP"));
        // An expired quote is still in situation A, so it is counted among the open ones as well.
        // A null VALIDADE counts as 0. A quote dated the 10th with VALIDADE 5 reaches the 15th: it
        // is not expired on the 15th itself, since the test is strictly less than, but it is on
        // the 16th.
        q.Param(QStringLiteral("EMP")) = empresa;
        q.Param(QStringLiteral("HOJE")) = hoje;
        q.Abrir();
        r.OrcamentosAbertos = Inteiro(q, 0);
        r.OrcamentosFechados = Inteiro(q, 1);
        r.OrcamentosVencidos = Inteiro(q, 2);
    }
    // The two tables mark an open amount differently. Here only situation A counts, while
    // receivables take any situation except blank and T. A null situation drops out of both,
    // because comparing null is never true in a WHERE.
    SomasDeContas(c, QStringLiteral("CPAGAR"), QStringLiteral("SITUACAO = 'A'"), empresa, hoje, r.PagarHoje, r.PagarMes,
                  r.PagarVencidos);
    SomasDeContas(c, QStringLiteral("CRECEBER"), QStringLiteral("SITUACAO <> '' AND SITUACAO <> 'T'"), empresa, hoje,
                  r.ReceberHoje, r.ReceberMes, r.ReceberVencidos);
    return r;
}

Decimal TTicketMedio::TicketMes() const { return QtdMes == 0 ? Decimal() : VlMes.Dividido(Decimal::DeInteiro(QtdMes), 2); }
Decimal TTicketMedio::TicketAnt() const { return QtdAnt == 0 ? Decimal() : VlAnt.Dividido(Decimal::DeInteiro(QtdAnt), 2); }

// One pass covers two months: the WHERE spans DIANT to DF and each CASE splits the rows at DI.
// With today 15 March the range runs from 1 February to 31 March, so a sale of 28 February goes to
// the previous month and one of 1 March to the current one. Only sales in situation F enter. The
// previous month is complete while the current one may still be running.
TTicketMedio LerTicketMedio(TConexao& c, int empresa, const QDate& hoje) {
    TConsulta q(c, QStringLiteral("SELECT "
                                  "SUM(CASE WHEN DATA_SAIDA >= :DI THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA >= :DI THEN TOTAL ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA < :DI THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA < :DI THEN TOTAL ELSE 0 END) "
                                  "FROM VENDAS_MASTER WHERE FKEMPRESA = :EMP AND SITUACAO = 'F' "
                                  "AND DATA_SAIDA BETWEEN :DIANT AND :DF"));
    // Stepping back from the first of the month avoids any shortening of the day, and January
    // correctly leads to 1 December of the year before.
    q.Param(QStringLiteral("DIANT")) = InicioDoMes(hoje).addMonths(-1);
    AbrirDoMes(q, empresa, hoje);
    TTicketMedio t;
    t.QtdMes = Inteiro(q, 0);
    t.VlMes = Valor(q, 1);
    t.QtdAnt = Inteiro(q, 2);
    t.VlAnt = Valor(q, 3);
    return t;
}

// Every figure, the open orders included, is limited to orders issued in the month of hoje; an
// older order that is still open does not appear.
TCardOS LerCardOS(TConexao& c, int empresa, const QDate& hoje) {
    // Shared by the open count and the open value so that both describe the same orders. The null
    // test has to be explicit, because IN does not match a null.
    const QString aberta = QStringLiteral("(SITUACAO IS NULL OR SITUACAO IN ('', ' ', 'A', 'O'))");
    TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ") + aberta + QStringLiteral(" THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'F' THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'I' THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'I' THEN TOTAL_GERAL ELSE 0 END), "
                   "SUM(CASE WHEN ") + aberta + QStringLiteral(" THEN TOTAL_GERAL ELSE 0 END) "
                   "FROM OS_MASTER WHERE FK_EMPRESA = :EMP AND DATA_EMISSAO BETWEEN :DI AND :DF"));
    AbrirDoMes(q, empresa, hoje);
    TCardOS r;
    // The indexes follow the SELECT order: three counts, then the invoiced value, then the open
    // value. Inserting a column in the SQL shifts the ones after it.
    r.Abertas = Inteiro(q, 0);
    r.Concluidas = Inteiro(q, 1);
    r.Faturadas = Inteiro(q, 2);
    r.VlFaturado = Valor(q, 3);
    r.VlAberto = Valor(q, 4);
    return r;
}

// Four is a minimum width, not a limit: 7 becomes "0007" and 12345 stays "12345".
QString TextoContagemCard(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Only the decimal mark is exchanged and no thousands separator is added: if ParaTexto gives
// 1234.50, the card shows 1234,50.
QString TextoValorCard(const Decimal& v) { return v.ComEscala(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }

// Joins only the parts with a positive count. The pairs 2 "aguardando transmissão" and 1 "com
// erro" give "2 aguardando transmissão · 1 com erro"; with a zero in the second pair only the
// first remains. When none is positive the fixed sentence is returned, so the hint is never empty.
QString DicaDoCard(const QList<QPair<int, QString>>& partes) {
    QStringList ditas;
    for (const auto& p : partes)
        if (p.first > 0) ditas << QString::number(p.first) + QLatin1Char(' ') + p.second;
    return ditas.isEmpty() ? QStringLiteral("Nada pendente no mês") : ditas.join(QStringLiteral(" · "));
}

// Sets both outputs even when the panel is unknown: an empty glyph and the fallback colour, with
// false as the result. A caller can therefore use them without testing the return value.
bool IdentidadeDoCard(const QString& painel, QString& glifo, unsigned& cor) {
    const TCard* c = AcharCard(painel);
    glifo = c ? QString(QChar(c->glifo)) : QString();
    cor = c ? c->cor : 0x6C757D;
    return c != nullptr;
}

QString ItemDoCard(const QString& painel) {
    const TCard* c = AcharCard(painel);
    return c ? QString::fromLatin1(c->item) : QString();
}

// Uses two queries because the fiscal part depends on documents in other tables. Both apply the
// same company and sale dates, and Fiscal adds a condition to the sales in situation F, so the
// sales behind Fiscal are a subset of those behind Total.
TCardVendas LerCardVendas(TConexao& c, int empresa, const QDate& hoje) {
    TCardVendas r;
    {
        TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN SITUACAO = 'F' THEN TOTAL ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'F' THEN DESCONTO ELSE 0 END), "
                                      "SUM(CASE WHEN SITUACAO = 'C' THEN 1 ELSE 0 END) "
                                      "FROM VENDAS_MASTER WHERE FKEMPRESA = :EMP AND SITUACAO IN ('F', 'C') "
                                      "AND DATA_SAIDA BETWEEN :DI AND :DF"));
        AbrirDoMes(q, empresa, hoje);
        // Cancelled sales pass the WHERE only to be counted; each CASE keeps their amounts out of
        // Total and Desconto.
        r.Total = Valor(q, 0);
        r.Desconto = Valor(q, 1);
        r.Canceladas = Inteiro(q, 2);
    }
    // EXISTS counts a sale once even with both an NFC-e and an NF-e.
    TConsulta q(c, QStringLiteral("SELECT SUM(V.TOTAL) FROM VENDAS_MASTER V "
                                  "WHERE V.FKEMPRESA = :EMP AND V.SITUACAO = 'F' AND V.DATA_SAIDA BETWEEN :DI AND :DF AND ("
                                  "EXISTS (SELECT 1 FROM NFCE_MASTER N WHERE N.FK_VENDA = V.CODIGO AND N.SITUACAO = 'T' "
                                  "AND N.DATA_EMISSAO >= :DI) OR "
                                  "EXISTS (SELECT 1 FROM NFE_MASTER E WHERE E.FKVENDA = V.CODIGO AND E.SITUACAO = '2' "
                                  "AND E.DATA_EMISSAO >= :DI))"));
    // The document's date has a lower limit only. A note issued after the month ends still makes
    // its sale fiscal, while one issued before DI does not. The situations tested, T for NFC-e and
    // 2 for NF-e, are the ones the document cards count as authorised.
    AbrirDoMes(q, empresa, hoje);
    r.Fiscal = Valor(q, 0);
    return r;
}

namespace {
// `tabela`, `valor` and the situation tests come from the code only.
TCardDocumentos LerDocumentos(TConexao& c, const QString& tabela, const QString& filtro, const QString& valor,
                              const QString& aut, const QString& cont, const QString& pend, const QString& rej, int empresa,
                              const QDate& hoje, bool comIss = false) {
    // Turns a situation test into a counting column: SITUACAO = 'T' becomes SUM(CASE WHEN SITUACAO
    // = 'T' THEN 1 ELSE 0 END). The test aut is used again for the value and ISS columns, so those
    // amounts cover exactly the documents counted as authorised. filtro is appended after the
    // dates and must start with " AND" or be empty.
    auto conta = [](const QString& teste) { return QStringLiteral("SUM(CASE WHEN ") + teste + QStringLiteral(" THEN 1 ELSE 0 END)"); };
    TConsulta q(c, QStringLiteral("SELECT ") + conta(aut) + QStringLiteral(", SUM(CASE WHEN ") + aut + QStringLiteral(" THEN ") +
                       valor + QStringLiteral(" ELSE 0 END), ") + conta(cont) + QStringLiteral(", ") + conta(pend) +
                       QStringLiteral(", ") + conta(rej) + QStringLiteral(", ") +
                       (comIss ? QStringLiteral("SUM(CASE WHEN ") + aut + QStringLiteral(" THEN VALOR_ISS ELSE 0 END)")
                               : QStringLiteral("0")) +
                       QStringLiteral(" FROM ") + tabela +
                       QStringLiteral(" WHERE FKEMPRESA = :EMP AND DATA_EMISSAO BETWEEN :DI AND :DF") + filtro);
    AbrirDoMes(q, empresa, hoje);
    TCardDocumentos r;
    r.Autorizadas = Inteiro(q, 0);
    r.Valor = Valor(q, 1);
    r.Contingencia = Inteiro(q, 2);
    r.Pendentes = Inteiro(q, 3);
    r.Rejeitadas = Inteiro(q, 4);
    // The SELECT has six columns either way: without comIss the last one is a literal 0, so
    // VALOR_ISS is named only for a table said to have it, and Iss keeps its default.
    if (comIss) r.Iss = Valor(q, 5);
    return r;
}
}  // namespace

TCardDocumentos LerCardNFCe(TConexao& c, int empresa, const QDate& hoje) {
    return LerDocumentos(c, QStringLiteral("NFCE_MASTER"), QStringLiteral(" AND MODELO = '65'"), QStringLiteral("TOTAL"),
                         QStringLiteral("SITUACAO = 'T'"), QStringLiteral("SITUACAO = 'O'"), QStringLiteral("SITUACAO = 'G'"),
                         QStringLiteral("SITUACAO = 'R'"), empresa, hoje);
}

// Situations 4 and 6 are added into one rejected figure, which the card's hint words as
// "denegada(s)/duplicidade".
TCardDocumentos LerCardNFe(TConexao& c, int empresa, const QDate& hoje) {
    return LerDocumentos(c, QStringLiteral("NFE_MASTER"), {}, QStringLiteral("TOTAL"), QStringLiteral("SITUACAO = '2'"),
                         QStringLiteral("SITUACAO = '7'"), QStringLiteral("SITUACAO = '1'"), QStringLiteral("SITUACAO IN ('4', '6')"),
                         empresa, hoje);
}

// The test 1 = 0 is never true; it fills the contingency slot with a zero so that the column
// positions in LerDocumentos stay the same. A null or blank situation counts as pending, not as
// unknown.
TCardDocumentos LerCardNFSe(TConexao& c, int empresa, const QDate& hoje) {
    return LerDocumentos(c, QStringLiteral("NFSE_MASTER"), {}, QStringLiteral("VALOR_SERVICOS"), QStringLiteral("SITUACAO = '2'"),
                         QStringLiteral("1 = 0"), QStringLiteral("(SITUACAO IS NULL OR SITUACAO IN ('', ' ', '1'))"),
                         QStringLiteral("SITUACAO = '4'"), empresa, hoje, true);
}

// The home cards as rows of the shell's registry -------------------------------------

namespace {
// Builds one registry row, taking glyph, colour and menu item from the table by panel name.
// Leaving out carregar gives an empty std::function, as for pnl_pdv, and calling an empty one
// throws, so it has to be tested before use.
TCardRegistrado Linha(const char* painel, const char* titulo, const char* nome, QList<QPair<QString, QString>> valores,
                      std::function<void(const TContextoCard&)> carregar = {}) {
    TCardRegistrado c;
    c.painel = QString::fromLatin1(painel);
    c.titulo = QString::fromUtf8(titulo);
    c.nome = QString::fromUtf8(nome);
    // The result of IdentidadeDoCard can be ignored because cor is written even for a panel
    // missing from the table; such a card would get the fallback colour, no glyph and an empty
    // item.
    unsigned cor = 0;
    IdentidadeDoCard(c.painel, c.glifo, cor);
    c.cor = cor;
    c.item = ItemDoCard(c.painel);
    c.valores = std::move(valores);
    c.carregar = std::move(carregar);
    return c;
}
// Pairs a value's name with the legend shown for it. The same name has to be used when the card's
// loader writes the value. Names are read as Latin-1 and so should stay plain ASCII, while legends
// may hold accents.
QPair<QString, QString> V(const char* nome, const char* legenda) { return {QString::fromLatin1(nome), QString::fromUtf8(legenda)}; }

// Writes the four figures that the NF-e and NFC-e cards share. Each name is the prefix plus a
// fixed ending, so lblNfe with Emitidas must spell the declared lblNfeEmitidas; changing either
// side alone breaks the match.
void Documentos(const TContextoCard& c, const QString& prefixo, const TCardDocumentos& d, const QString& cont, const QString& pend,
                const QString& rej) {
    c.Definir(prefixo + QStringLiteral("Emitidas"), TextoContagemCard(d.Autorizadas), {});
    c.Definir(prefixo + QStringLiteral("Valor"), TextoValorCard(d.Valor), {});
    c.Pendencia(prefixo + QStringLiteral("Cont"), d.Contingencia, DicaDoCard({{d.Contingencia, cont}}));
    // Shows pending and rejected as one number and lets the hint tell them apart: 2 pending and 1
    // rejected show 3, with both parts in the hint.
    c.Pendencia(prefixo + QStringLiteral("Pend"), d.Pendentes + d.Rejeitadas, DicaDoCard({{d.Pendentes, pend}, {d.Rejeitadas, rej}}));
}
TContadoresInicio Contadores(const TContextoCard& c) { return LerContadoresInicio(c.dados.Conexao, c.dados.idEmpresa, c.hoje); }
}

// Only stores the cards; the queries run when a loader is called. The loaders capture nothing and
// take connection, company and day from the context of each call, so they can outlive this
// function and follow a change of company.
void RegistrarCardsDoInicio(TRegistroShell& registro) {
    registro.Card(Linha("pnl_os", "Ordem de Serviços", "O.S",
                        {V("lblOSAbertas", "ABERTAS"), V("lblOSConcluidas", "CONCLUÍDAS"), V("lblOSFaturado", "FATURADO (R$)"),
                         V("lblOSAberto", "EM ABERTO (R$)")},
                        [](const TContextoCard& c) {
                            const TCardOS os = LerCardOS(c.dados.Conexao, c.dados.idEmpresa, c.hoje);
                            c.Definir(QStringLiteral("lblOSAbertas"), TextoContagemCard(os.Abertas), {});
                            c.Definir(QStringLiteral("lblOSConcluidas"), TextoContagemCard(os.Concluidas), {});
                            // The value and the number of invoiced orders come from the same read,
                            // so the amount and the count in its hint agree.
                            c.Definir(QStringLiteral("lblOSFaturado"), TextoValorCard(os.VlFaturado),
                                      QString::number(os.Faturadas) + QStringLiteral(" O.S faturada(s) no mês"));
                            c.Definir(QStringLiteral("lblOSAberto"), TextoValorCard(os.VlAberto), {});
                        }));
    registro.Card(Linha("pnl_vendas", "Vendas", "Vendas",
                        {V("lblVendasFiscal", "FISCAL (R$)"), V("lblVendasNFiscal", "NÃO FISCAL (R$)"), V("lblVendasDesc", "DESCONTOS (R$)"),
                         V("lblVendasCanc", "CANCELADAS")},
                        [](const TContextoCard& c) {
                            const TCardVendas v = LerCardVendas(c.dados.Conexao, c.dados.idEmpresa, c.hoje);
                            c.Definir(QStringLiteral("lblVendasFiscal"), TextoValorCard(v.Fiscal), {});
                            c.Definir(QStringLiteral("lblVendasNFiscal"), TextoValorCard(v.NaoFiscal()), {});
                            c.Definir(QStringLiteral("lblVendasDesc"), TextoValorCard(v.Desconto), {});
                            c.Definir(QStringLiteral("lblVendasCanc"), TextoContagemCard(v.Canceladas), {});
                        }));
    registro.Card(Linha("pnl_ticket", "Ticket Médio", "Ticket Medio",
                        {V("lblTicketMes", "NO MÊS (R$)"), V("lblTicketAnt", "MÊS ANTERIOR (R$)"), V("lblTicketAtend", "ATENDIMENTOS"),
                         V("lblTicketVendido", "VENDIDO (R$)")},
                        [](const TContextoCard& c) {
                            const TTicketMedio tk = LerTicketMedio(c.dados.Conexao, c.dados.idEmpresa, c.hoje);
                            c.Definir(QStringLiteral("lblTicketMes"), TextoValorCard(tk.TicketMes()), {});
                            c.Definir(QStringLiteral("lblTicketAnt"), TextoValorCard(tk.TicketAnt()), {});
                            // The attendances shown are the finished sales of the month, the same
                            // number that divides the total in TicketMes.
                            c.Definir(QStringLiteral("lblTicketAtend"), TextoContagemCard(tk.QtdMes), {});
                            c.Definir(QStringLiteral("lblTicketVendido"), TextoValorCard(tk.VlMes), {});
                        }));
    registro.Card(Linha("pnl_contatos", "Pessoas", "Pessoas", {V("lblttpessoa", "ATIVOS"), V("Label48", "INATIVOS")},
                        [](const TContextoCard& c) {
                            const TContadoresInicio r = Contadores(c);
                            // Printed without padding, unlike the other counts: 42 shows as "42"
                            // here and as "0042" on the inactive side.
                            c.Definir(QStringLiteral("lblttpessoa"), QString::number(r.PessoasAtivas), {});
                            c.Definir(QStringLiteral("Label48"), TextoContagemCard(r.PessoasInativas), {});
                        }));
    registro.Card(Linha("pnl_produtos", "Produtos", "Produtos", {V("lblttproduto", "ATIVOS"), V("Label49", "INATIVOS")},
                        [](const TContextoCard& c) {
                            const TContadoresInicio r = Contadores(c);
                            c.Definir(QStringLiteral("lblttproduto"), TextoContagemCard(r.ProdutosAtivos), {});
                            c.Definir(QStringLiteral("Label49"), TextoContagemCard(r.ProdutosInativos), {});
                        }));
    // The user and the internet state are the main window's own.
    registro.Card(Linha("pnl_pdv", "P.D.V", "PDV", {V("lbl_usuario", "USUÁRIO"), V("Label22", "INTERNET")}));
    registro.Card(Linha("pnl_orcamento", "Orçamentos", "Orcamentos", {V("Label10", "ABERTOS"), V("Label13", "FECHADOS"), V("Label14", "VENCIDOS")},
                        [](const TContextoCard& c) {
                            const TContadoresInicio r = Contadores(c);
                            c.Definir(QStringLiteral("Label10"), TextoContagemCard(r.OrcamentosAbertos), {});
                            c.Definir(QStringLiteral("Label13"), TextoContagemCard(r.OrcamentosFechados), {});
                            // These quotes are also part of the open figure above, so the three
                            // numbers do not add up to a total.
                            c.Definir(QStringLiteral("Label14"), TextoContagemCard(r.OrcamentosVencidos), {});
                        }));
    registro.Card(Linha("pnl_contas_pagar", "Contas a Pagar", "Contas a Pagar",
                        {V("Label30", "HOJE (R$)"), V("Label34", "NO MÊS (R$)"), V("Label53", "VENCIDOS (R$)")},
                        [](const TContextoCard& c) {
                            const TContadoresInicio r = Contadores(c);
                            c.Definir(QStringLiteral("Label30"), TextoValorCard(r.PagarHoje), {});
                            c.Definir(QStringLiteral("Label34"), TextoValorCard(r.PagarMes), {});
                            c.Definir(QStringLiteral("Label53"), TextoValorCard(r.PagarVencidos), {});
                        }));
    registro.Card(Linha("pnl_contas_receber", "Contas a Receber", "Contas a Receber",
                        {V("Label27", "REC. HOJE (R$)"), V("Label31", "NO MÊS (R$)"), V("Label54", "VENCIDOS (R$)")},
                        [](const TContextoCard& c) {
                            const TContadoresInicio r = Contadores(c);
                            c.Definir(QStringLiteral("Label27"), TextoValorCard(r.ReceberHoje), {});
                            c.Definir(QStringLiteral("Label31"), TextoValorCard(r.ReceberMes), {});
                            c.Definir(QStringLiteral("Label54"), TextoValorCard(r.ReceberVencidos), {});
                        }));
    registro.Card(Linha("pnl_nfse", "NFS-e", "NFS-e",
                        {V("lblNfseEmitidas", "EMITIDAS"), V("lblNfseValor", "VALOR (R$)"), V("lblNfseIss", "ISS (R$)"), V("lblNfsePend", "PENDENTES")},
                        [](const TContextoCard& c) {
                            // Written out here instead of through Documentos, because this card
                            // shows ISS where the other two show contingency.
                            const TCardDocumentos d = LerCardNFSe(c.dados.Conexao, c.dados.idEmpresa, c.hoje);
                            c.Definir(QStringLiteral("lblNfseEmitidas"), TextoContagemCard(d.Autorizadas), {});
                            c.Definir(QStringLiteral("lblNfseValor"), TextoValorCard(d.Valor), {});
                            c.Definir(QStringLiteral("lblNfseIss"), TextoValorCard(d.Iss), {});
                            c.Pendencia(QStringLiteral("lblNfsePend"), d.Pendentes + d.Rejeitadas,
                                        DicaDoCard({{d.Pendentes, QStringLiteral("aguardando transmissão")}, {d.Rejeitadas, QStringLiteral("com erro")}}));
                        }));
    registro.Card(Linha("pnl_nfe", "NF-e", "NF-e",
                        {V("lblNfeEmitidas", "EMITIDAS"), V("lblNfeValor", "VALOR (R$)"), V("lblNfeCont", "CONTINGÊNCIA"), V("lblNfePend", "PENDENTES"),
                         V("Label2", "CERTIFICADO VENCE")},
                        [](const TContextoCard& c) {
                            // Fills four of the five declared values; Label2 is not written by
                            // this loader, nor is Label45 by the NFC-e one below.
                            Documentos(c, QStringLiteral("lblNfe"), LerCardNFe(c.dados.Conexao, c.dados.idEmpresa, c.hoje),
                                       QStringLiteral("emitida(s) em contingência"), QStringLiteral("aberta(s) sem transmitir"),
                                       QStringLiteral("denegada(s)/duplicidade"));
                        }));
    registro.Card(Linha("pnl_nfce", "NFC-e", "NFC-e",
                        {V("lblNfceEmitidas", "EMITIDAS"), V("lblNfceValor", "VALOR (R$)"), V("lblNfceCont", "OFF-LINE"), V("lblNfcePend", "PENDENTES"),
                         V("Label45", "CERTIFICADO VENCE")},
                        [](const TContextoCard& c) {
                            Documentos(c, QStringLiteral("lblNfce"), LerCardNFCe(c.dados.Conexao, c.dados.idEmpresa, c.hoje),
                                       QStringLiteral("emitida(s) off-line"), QStringLiteral("gravada(s) sem transmitir"),
                                       QStringLiteral("rejeitada(s)"));
                        }));
}
