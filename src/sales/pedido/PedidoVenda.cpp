/*
 * Carries a sales order from opening to payment: the header in VENDAS_MASTER, the lines in
 * VENDAS_DETALHE and the stock they move. ConferirTerminal and ConferirCaixaAberto put the
 * terminal, register and shift into TDados, from where InserirPedido and TrazerParaAgora write
 * them, so they belong first. VendaExiste resumes or creates the open order (status X). LancarItem
 * and ExcluirItem change line and stock in one write, then GravarTotaisDoPedido sums the lines
 * into the header. The Sair functions change only the TPedido in memory until GravarCabecalho
 * stores it. ConferirFinalizacao comes before the payment and ProximoPedidoAposPagamento after it.
 */
#include "sales/pedido/PedidoVenda.h"

#include "catalog/DMEstoque.h"
#include "catalog/PrecoVenda.h"
#include "catalog/SerieProduto.h"
#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

namespace PedidoVenda {
namespace {
const QString kAtencao = QStringLiteral("Atenção");

// The most a money column of the order holds, and a quantity of a line.
Decimal TetoDinheiro() { return Decimal(9999999999LL, 0); }

Decimal Cem() { return Decimal(100, 0); }

// Percent of `parte` over `base`, to 2 places (half away from zero).
Decimal Percentual(const Decimal& parte, const Decimal& base) {
    // Multiplying before dividing leaves a single rounding: 5 over 30 is 500 / 30 = 16.67. The
    // base must not be zero, which the callers ensure by testing Subtotal first.
    return (parte * Cem()).Dividido(base, 2);
}

// The same formula as in GravarCabecalho and GravarTotaisDoPedido; the three have to agree, or the
// screen would show another total than the one stored.
void RecalcularTotalDaTela(TPedido& p) { p.Total = p.Subtotal - p.Desconto + p.Acrescimo; }

TTransacao& Tr(TDados& d) { return d.Transacao; }

// The order's consumer and seller: the configured default customer, the
// user's own seller or else the default one.
struct TPadroes {
    // 0 means none configured; ConferirFinalizacao refuses to finish an order while Cliente is 0.
    int Cliente = 0, Vendedor = 0;
};
TPadroes LerPadroes(TDados& d, int empresa) {
    TPadroes r;
    TConsulta q(d.Conexao, QStringLiteral("select first 1 coalesce(CLIENTE_PADRAO, 0), coalesce(VENDEDOR_PADRAO, 0) "
                                          "from VENDAS_PARAMETROS where EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    if (!q.Vazia()) {
        r.Cliente = q.Campo(0).ComoInteiro();
        r.Vendedor = q.Campo(1).ComoInteiro();
    }
    TConsulta u(d.Conexao, QStringLiteral("select FK_VENDEDOR from USUARIOS where CODIGO = :U"));
    u.Param(QStringLiteral("U")).ComoInteiro(d.idUsuario);
    u.Abrir();
    // A null FK_VENDEDOR leaves the company's default seller in place, and so does a user with no
    // row.
    if (!u.Vazia() && !u.Campo(0).EhNulo()) r.Vendedor = u.Campo(0).ComoInteiro();
    return r;
}

int QuantosItens(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from VENDAS_DETALHE where FKVENDA = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    // A count without grouping gives one row even for an order with no lines, so there is no test
    // for an empty result.
    return q.Campo(0).ComoInteiro();
}

// Dates, time, register and shift brought up to now, as resume, save and the
// payment's outcome do.
void TrazerParaAgora(TDados& d, int venda, const QString& situacao = {}) {
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime agora = Relogio::Agora();
    TConsulta u(d.Conexao, QStringLiteral("update VENDAS_MASTER set DATA_EMISSAO = :D, DATA_SAIDA = :D, HORA = :H, "
                                          "FK_CAIXA = :C, LOTE = :L, SITUACAO = coalesce(:S, SITUACAO) where CODIGO = :V"));
    u.Param(QStringLiteral("D")).ComoData(agora.date());
    u.Param(QStringLiteral("H")) = agora.time();
    u.Param(QStringLiteral("C")).ComoInteiro(d.idCaixa);
    u.Param(QStringLiteral("L")).ComoInteiro(d.Lote);
    // An empty situacao is bound as null, and the coalesce in the update then keeps the status the
    // order has. VendaExiste relies on this when resuming; GravarPedido passes G and
    // ProximoPedidoAposPagamento passes F.
    u.Param(QStringLiteral("S")) = situacao.isEmpty() ? QVariant() : QVariant(situacao);
    u.Param(QStringLiteral("V")).ComoInteiro(venda);
    u.Executar();
}

// The balance read with the product's row locked: the check and the stock
// out of the same write, so a second computer waits for this one.
Decimal SaldoTravado(TDados& d, int produto) {
    // The lock lasts until the surrounding transaction ends, so this is of use only inside
    // GravarAtomico. A product without a row reads as 0, which then fails as insufficient for a
    // positive quantity.
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(QTD_ATUAL, 0) from PRODUTO where CODIGO = :P with lock"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    return q.Vazia() ? Decimal() : q.Campo(0).ComoDecimal();
}

// A refusal found inside the write (after the row was locked): the write is
// undone and the refusal goes back to the screen.
struct TRecusaNaGravacao : Excecao {
    // Being an exception, it leaves the GravarAtomico block and so undoes the write. It carries
    // the whole result in c, which LancarItem returns to its caller as an ordinary refusal.
    explicit TRecusaNaGravacao(const TConferenciaLancamento& r) : Excecao(r.Texto), c(r) {}
    TConferenciaLancamento c;
};

QString Num(const Decimal& v) {
    QString t = v.ParaTexto();
    // Zeros are cut only after a decimal point: "2.500" becomes "2.5" and "3.000" becomes "3",
    // while "100" has no point and keeps its zeros.
    if (t.contains('.')) {
        while (t.endsWith('0')) t.chop(1);
        if (t.endsWith('.')) t.chop(1);
    }
    return t;
}
}  // namespace

// Reads only orders of this screen (TELA = kTela). The code of a sale made elsewhere, like one
// that doesn't exist, gives back an unfilled TPedido, which LancarItem recognises by Codigo 0.
TPedido LerPedido(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral(
                               "select CODIGO, DATA_EMISSAO, HORA, coalesce(ID_CLIENTE, 0), NOME, coalesce(FK_VENDEDOR, 0), "
                               "coalesce(FK_CAIXA, 0), coalesce(LOTE, 0), trim(SITUACAO), TIPO, coalesce(FKORCAMENTO, 0), "
                               "coalesce(FK_OS, 0), coalesce(SUBTOTAL, 0), coalesce(DESCONTO, 0), coalesce(PERCENTUAL, 0), "
                               "coalesce(ACRESCIMO, 0), coalesce(PERCENTUAL_ACRESCIMO, 0), coalesce(TOTAL, 0), OBSERVACOES "
                               "from VENDAS_MASTER where CODIGO = :V and TELA = :T"));
    q.Param(QStringLiteral("V")).ComoInteiro(codigo);
    q.Param(QStringLiteral("T")).ComoTexto(kTela);
    q.Abrir();
    TPedido p;
    if (q.Vazia()) return p;
    // The fields are read strictly in the order of the select list; a column added in the middle
    // of one has to go to the same place in the other, or the values after it shift.
    int i = 0;
    p.Codigo = q.Campo(i++).ComoInteiro();
    p.DataEmissao = q.Campo(i++).ComoData();
    p.Hora = q.Campo(i++).ComoDataHora().time();
    p.Cliente = q.Campo(i++).ComoInteiro();
    p.Nome = q.Campo(i++).ComoTexto().trimmed();
    p.Vendedor = q.Campo(i++).ComoInteiro();
    p.Caixa = q.Campo(i++).ComoInteiro();
    p.Lote = q.Campo(i++).ComoInteiro();
    p.Situacao = q.Campo(i++).ComoTexto();
    p.Tipo = q.Campo(i++).ComoTexto().trimmed();
    p.Orcamento = q.Campo(i++).ComoInteiro();
    p.OrdemServico = q.Campo(i++).ComoInteiro();
    p.Subtotal = q.Campo(i++).ComoDecimal();
    p.Desconto = q.Campo(i++).ComoDecimal();
    p.Percentual = q.Campo(i++).ComoDecimal();
    p.Acrescimo = q.Campo(i++).ComoDecimal();
    p.PercentualAcrescimo = q.Campo(i++).ComoDecimal();
    p.Total = q.Campo(i++).ComoDecimal();
    p.Observacoes = q.Campo(i++).ComoTexto();
    return p;
}

// The result says whether the terminal is registered, not whether it is a till; that goes into
// d.TerminalCaixa. When it returns false, d.TerminalCaixa keeps the value it had.
bool ConferirTerminal(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select EH_CAIXA from VENDAS_TERMINAIS where NOME = :N"));
    q.Param(QStringLiteral("N")).ComoTexto(d.nometerminal);
    q.Abrir();
    if (q.Vazia()) return false;
    d.TerminalCaixa = q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
    return true;
}

bool PrecoEditavel(TDados& d, int empresa) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(CAIXA_RAPIDO, ''), coalesce(BLOQUEAR_PRECO, '') from EMPRESA "
                                          "where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    // The price lock counts only when CAIXA_RAPIDO is something other than N, blank included. With
    // N, or without a company row, the price can be edited whatever BLOQUEAR_PRECO says.
    if (q.Vazia() || q.Campo(0).ComoTexto().trimmed() == QLatin1String("N")) return true;
    return q.Campo(1).ComoTexto().trimmed() != QLatin1String("S");
}

// Takes the user's newest open register when there are several, and leaves its code and shift in d
// for the orders written later. On false both keep their earlier values.
bool ConferirCaixaAberto(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO, coalesce(LOTE, 0) from CONTAS where ID_USUARIO = :U and "
                                          "SITUACAO = 'A' order by CODIGO desc"));
    q.Param(QStringLiteral("U")).ComoInteiro(d.idUsuario);
    q.Abrir();
    if (q.Vazia()) return false;
    d.idCaixa = q.Campo(0).ComoInteiro();
    d.Lote = q.Campo(1).ComoInteiro();
    return true;
}

std::vector<TClienteAchado> ClientesDoNome(TDados& d, const QString& texto, int limite) {
    const QString nome = texto.trimmed().toUpper();
    // limite is written into the SQL text as the row count, so anything below 1 stops here.
    // Without a name the search would match every customer.
    if (nome.isEmpty() || limite < 1) return {};
    const bool porParte = LerConfigLancamentoNFe(d, d.idEmpresa).PorParte;
    // What is typed is searched as it is: a "%" or "_" is a character of the name.
    TConsulta q(d.Conexao, QStringLiteral("select first %1 CODIGO, RAZAO, CNPJ from PESSOA where CLI = 'S' and (RAZAO %2 :R or "
                                          "CNPJ starting with :C) order by RAZAO")
                               .arg(limite)
                               .arg(porParte ? QStringLiteral("containing") : QStringLiteral("starting with")));
    q.Param(QStringLiteral("R")).ComoTexto(nome);
    // A CNPJ has 14 characters without punctuation, so no more of the text is compared. It matches
    // from its beginning even when names are searched by any part.
    q.Param(QStringLiteral("C")).ComoTexto(nome.left(14));
    q.Abrir();
    std::vector<TClienteAchado> r;
    for (; !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed()});
    return r;
}

TClienteAchado AcharCliente(TDados& d, const QString& texto) {
    // With several matches this is the first by RAZAO, not necessarily an exact one; without a
    // match it is an unfilled TClienteAchado.
    const std::vector<TClienteAchado> r = ClientesDoNome(d, texto, 1);
    return r.empty() ? TClienteAchado{} : r.front();
}

std::vector<std::pair<int, QString>> Vendedores(TDados& d) {
    // A seller with a null ATIVO counts as active.
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, NOME from VENDEDORES where coalesce(ATIVO, 'S') = 'S' order by NOME"));
    q.Abrir();
    std::vector<std::pair<int, QString>> r;
    for (; !q.Eof(); q.Proximo()) r.emplace_back(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed());
    return r;
}

int BuscarPedidoAberto(TDados& d, int empresa) {
    // User, company and screen together identify the order to resume, and the highest code wins if
    // several are open. max gives one row even with no match, so the test below is for null rather
    // than for an empty result.
    TConsulta q(d.Conexao, QStringLiteral("select max(CODIGO) from VENDAS_MASTER where SITUACAO = 'X' and FK_USUARIO = :U "
                                          "and FKEMPRESA = :E and TELA = :T"));
    q.Param(QStringLiteral("U")).ComoInteiro(d.idUsuario);
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Param(QStringLiteral("T")).ComoTexto(kTela);
    q.Abrir();
    return q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
}

int InserirPedido(TDados& d, int empresa) {
    // Read before the write starts, so the transaction holds the new number for no longer than the
    // insert needs.
    const TPadroes padrao = LerPadroes(d, empresa);
    int codigo = 0;
    d.GravarAtomico(QStringLiteral("novo pedido de venda"), [&] {
        // The number last, as close to the insert as it can be.
        codigo = d.Numerador(QStringLiteral("VENDAS_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {},
                             &Tr(d));
        const QDateTime agora = Relogio::Agora();
        // Status X, the user, the company and TELA are what BuscarPedidoAberto looks for; an
        // insert that missed one of them would leave an order that is never resumed.
        TConsulta q(d.Conexao, QStringLiteral(
            "insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, ID_CLIENTE, FK_USUARIO, FK_CAIXA, "
            "FK_VENDEDOR, CPF_NOTA, SUBTOTAL, TIPO_DESCONTO, DESCONTO, TROCO, DINHEIRO, TOTAL, SITUACAO, FKEMPRESA, "
            "PERCENTUAL, TIPO, NECF, FKORCAMENTO, FK_MESA, LOTE, GERA_FINANCEIRO, PERCENTUAL_ACRESCIMO, ACRESCIMO, "
            "FK_TABELA, PEDIDO, OS, FK_OS, TOTAL_TROCA, FORMA_PAGAMENTO, FK_ENTREGADOR, TELA, FLAG_NFCE) values "
            "(:CODIGO, :DATA, :DATA, :HORA, :CLIENTE, :USUARIO, :CAIXA, :VENDEDOR, '', 0, 'D', 0, 0, 0, 0, 'X', :EMPRESA, "
            "0, :TIPO, null, null, null, :LOTE, null, null, 0, null, null, null, null, null, null, null, :TELA, null)"));
        q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
        q.Param(QStringLiteral("DATA")).ComoData(agora.date());
        q.Param(QStringLiteral("HORA")) = agora.time();
        q.Param(QStringLiteral("CLIENTE")).ComoInteiro(padrao.Cliente);
        q.Param(QStringLiteral("USUARIO")).ComoInteiro(d.idUsuario);
        q.Param(QStringLiteral("CAIXA")).ComoInteiro(d.idCaixa);
        q.Param(QStringLiteral("VENDEDOR")).ComoInteiro(padrao.Vendedor);
        q.Param(QStringLiteral("EMPRESA")).ComoInteiro(empresa);
        // V only on a till; on other terminals the type stays null.
        q.Param(QStringLiteral("TIPO")) = d.TerminalCaixa ? QVariant(QStringLiteral("V")) : QVariant();
        q.Param(QStringLiteral("LOTE")).ComoInteiro(d.Lote);
        q.Param(QStringLiteral("TELA")).ComoTexto(kTela);
        q.Executar();
    });
    LogInfo(kArea, QStringLiteral("pedido criado"), QStringLiteral("venda %1").arg(codigo));
    return codigo;
}

// Despite reading like a test, this writes: it creates an order when none is open, or brings the
// open one up to date, and returns its code either way.
int VendaExiste(TDados& d, int empresa) {
    const int aberto = BuscarPedidoAberto(d, empresa);
    if (aberto == 0) return InserirPedido(d, empresa);
    d.GravarAtomico(QStringLiteral("pedido retomado"), [&] {
        TrazerParaAgora(d, aberto);
        // A customer cleared earlier leaves no name behind.
        TConsulta q(d.Conexao, QStringLiteral("update VENDAS_MASTER set NOME = null where CODIGO = :V and "
                                              "coalesce(ID_CLIENTE, 0) = 0"));
        q.Param(QStringLiteral("V")).ComoInteiro(aberto);
        q.Executar();
    });
    return aberto;
}

void SairDescontoPercentual(TPedido& p) {
    // A discount that came with the order's origin isn't recalculated. Otherwise 10 percent of a
    // subtotal of 250 gives 2500 / 100 = 25.00. A positive percentage also clears the surcharge,
    // since an order has one or the other; zero leaves it alone.
    if (!p.DeOrigem()) {
        p.Desconto = (p.Percentual * p.Subtotal).Dividido(Cem(), 2);
        if (p.Percentual > Decimal()) p.PercentualAcrescimo = p.Acrescimo = Decimal();
    }
    RecalcularTotalDaTela(p);
}

void SairDescontoValor(TPedido& p) {
    // Without a subtotal there is nothing to divide by, and the percentage stays as it was. A
    // discount of 25 on 200 gives 12.50.
    if (p.Subtotal > Decimal()) p.Percentual = Percentual(p.Desconto, p.Subtotal);
    if (p.Desconto > Decimal()) p.PercentualAcrescimo = p.Acrescimo = Decimal();
    RecalcularTotalDaTela(p);
}

void SairAcrescimoPercentual(TPedido& p) {
    p.Acrescimo = (p.PercentualAcrescimo * p.Subtotal).Dividido(Cem(), 2);
    // The surcharge clears the discount just as a discount clears the surcharge, except where the
    // discount came with the order's origin.
    if (p.PercentualAcrescimo > Decimal() && !p.DeOrigem()) p.Percentual = p.Desconto = Decimal();
    RecalcularTotalDaTela(p);
}

void SairAcrescimoValor(TPedido& p) {
    if (p.Subtotal > Decimal()) p.PercentualAcrescimo = Percentual(p.Acrescimo, p.Subtotal);
    // Both have to be positive, so a surcharge whose percentage rounds to nothing keeps the
    // discount: 0.01 on 1000 is 0.001 percent, stored as 0.00.
    if (p.Acrescimo > Decimal() && p.PercentualAcrescimo > Decimal() && !p.DeOrigem())
        p.Percentual = p.Desconto = Decimal();
    RecalcularTotalDaTela(p);
}

// Limits are inclusive: amounts from 0 to 9999999999, percentages from 0 to 100, names up to 100
// characters. Amounts are tested first, and an empty result means all passed.
QString ConferirTotaisDigitados(const TPedido& p) {
    for (const Decimal& v : {p.Desconto, p.Acrescimo})
        if (v < Decimal() || v > TetoDinheiro()) return QStringLiteral("Valor inválido!");
    for (const Decimal& v : {p.Percentual, p.PercentualAcrescimo})
        if (v < Decimal() || v > Cem()) return QStringLiteral("Percentual inválido!");
    if (p.Nome.size() > 100) return QStringLiteral("Nome do cliente muito longo!");
    return {};
}

void GravarCabecalho(TDados& d, const TPedido& p) {
    // The limits are tested before anything is written, and here a refusal is raised rather than
    // returned.
    const QString recusa = ConferirTotaisDigitados(p);
    if (!recusa.isEmpty()) throw Excecao(recusa);
    d.GravarAtomico(QStringLiteral("cabecalho do pedido %1").arg(p.Codigo), [&] {
        TConsulta u(d.Conexao, QStringLiteral(
            "update VENDAS_MASTER set ID_CLIENTE = :CLI, NOME = :NOME, FK_VENDEDOR = :VEND, OBSERVACOES = :OBS, "
            "DESCONTO = :DESC, PERCENTUAL = :PERC, ACRESCIMO = :ACR, PERCENTUAL_ACRESCIMO = :PACR, TOTAL = :TOTAL "
            "where CODIGO = :V"));
        u.Param(QStringLiteral("CLI")).ComoInteiro(p.Cliente);
        u.Param(QStringLiteral("NOME")) = p.Nome.isEmpty() ? QVariant() : QVariant(p.Nome.toUpper());
        // No seller is stored as null, not as code 0.
        u.Param(QStringLiteral("VEND")) = p.Vendedor > 0 ? QVariant(p.Vendedor) : QVariant();
        u.Param(QStringLiteral("OBS")).ComoTexto(p.Observacoes);
        u.Param(QStringLiteral("DESC")).ComoDecimal(p.Desconto);
        u.Param(QStringLiteral("PERC")).ComoDecimal(p.Percentual);
        u.Param(QStringLiteral("ACR")).ComoDecimal(p.Acrescimo);
        u.Param(QStringLiteral("PACR")).ComoDecimal(p.PercentualAcrescimo);
        // Calculated again instead of taking p.Total, so the stored total fits the discount and
        // surcharge saved with it. SUBTOTAL isn't among the columns written here: only
        // GravarTotaisDoPedido sets it, from the lines.
        u.Param(QStringLiteral("TOTAL")).ComoDecimal(p.Subtotal - p.Desconto + p.Acrescimo);
        u.Param(QStringLiteral("V")).ComoInteiro(p.Codigo);
        u.Executar();
    });
}

// Has to run after every change to the lines, because it is what carries their sum into the
// header.
void GravarTotaisDoPedido(TDados& d, int venda) {
    d.GravarAtomico(QStringLiteral("totais do pedido %1").arg(venda), [&] {
        TConsulta s(d.Conexao, QStringLiteral("select coalesce(sum(TOTAL), 0) from VENDAS_DETALHE where FKVENDA = :V"));
        s.Param(QStringLiteral("V")).ComoInteiro(venda);
        s.Abrir();
        const Decimal soma = s.Campo(0).ComoDecimal();
        TConsulta u(d.Conexao);
        // The sum is the divisor of both percentages, so an order summing to zero needs the other
        // statement.
        if (!soma.EhZero()) {
            // The amounts are kept and the percentages follow them. With a discount of 10 and
            // lines now summing 200, the total becomes 190 and the percentage 10 * 100 / 200 =
            // 5.00.
            u.DefinirSQL(QStringLiteral(
                "update VENDAS_MASTER set SUBTOTAL = :S, TOTAL = :S2 - coalesce(DESCONTO, 0) + coalesce(ACRESCIMO, 0), "
                "PERCENTUAL = cast(coalesce(DESCONTO, 0) * 100 / cast(:S3 as numeric(18,2)) as numeric(18,2)), "
                "PERCENTUAL_ACRESCIMO = cast(coalesce(ACRESCIMO, 0) * 100 / cast(:S4 as numeric(18,2)) as numeric(18,2)) "
                "where CODIGO = :V"));
            for (const char* n : {"S", "S2", "S3", "S4"}) u.Param(QLatin1String(n)).ComoDecimal(soma);
        } else {
            // No line: nothing to discount either, unless the discount came
            // with the quote or service order the order was made from.
            u.DefinirSQL(QStringLiteral(
                "update VENDAS_MASTER set SUBTOTAL = 0, TOTAL = 0, ACRESCIMO = 0, PERCENTUAL_ACRESCIMO = 0, "
                "DESCONTO = iif(coalesce(FKORCAMENTO, 0) <> 0 or coalesce(FK_OS, 0) <> 0, DESCONTO, 0), "
                "PERCENTUAL = iif(coalesce(FKORCAMENTO, 0) <> 0 or coalesce(FK_OS, 0) <> 0, PERCENTUAL, 0) "
                "where CODIGO = :V"));
        }
        u.Param(QStringLiteral("V")).ComoInteiro(venda);
        u.Executar();
    });
}

std::vector<TLinhaPedido> ItensDoPedido(TDados& d, int venda) {
    // The latest line comes first. The left joins keep a line on the list even when its product or
    // grade row is gone.
    TConsulta q(d.Conexao, QStringLiteral(
        "select I.CODIGO, coalesce(I.ITEM, 0), I.ID_PRODUTO, coalesce(I.FK_GRADE, 0), P.DESCRICAO, I.UNIDADE, I.OS, "
        "coalesce(I.QTD, 0), coalesce(I.PRECO, 0), coalesce(I.TOTAL, 0), G.TAMANHO, G.COR from VENDAS_DETALHE I "
        "left join PRODUTO P on P.CODIGO = I.ID_PRODUTO left join PRODUTO_GRADE G on G.CODIGO = I.FK_GRADE "
        "where I.FKVENDA = :V order by I.ITEM desc"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    std::vector<TLinhaPedido> r;
    for (; !q.Eof(); q.Proximo()) {
        TLinhaPedido l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.Item = q.Campo(1).ComoInteiro();
        l.Produto = q.Campo(2).ComoInteiro();
        l.Grade = q.Campo(3).ComoInteiro();
        l.Descricao = q.Campo(4).ComoTexto().trimmed();
        if (l.Grade > 0) l.Descricao += SufixoDeTamanhoECor(q.Campo(10).ComoTexto(), q.Campo(11).ComoTexto());
        l.Unidade = q.Campo(5).ComoTexto().trimmed();
        l.OS = q.Campo(6).ComoTexto().trimmed();
        l.Qtd = q.Campo(7).ComoDecimal();
        l.Preco = q.Campo(8).ComoDecimal();
        l.Total = q.Campo(9).ComoDecimal();
        r.push_back(l);
    }
    return r;
}

// A refusal comes back as a result for the screen to show, while a failure during the write is
// raised. The checks up to ConferirLancamentoRapido write nothing; the balance is then checked
// again under a lock. comSaldoTravado may be empty.
TConferenciaLancamento LancarItem(TDados& d, int venda, const TProdutoBuscaNFe& p, const Decimal& qtd,
                                  const Decimal& preco, const std::function<void()>& comSaldoTravado) {
    if (p.CODIGO <= 0) return {false, true, false, kAtencao, QStringLiteral("Produto não encontrado!")};
    // The insert below stores ID_SERIAL as 0, so a line made here has no place for the serial of a
    // unit.
    if (TSerieProduto::ProdutoControlaSerie(d, p.CODIGO)) {
        LogAviso(QStringLiteral("Vendas"), QStringLiteral("produto com serie recusado no pedido"),
                 QStringLiteral("produto %1").arg(p.CODIGO));
        return {false, true, false, QStringLiteral("Número de série"),
                QStringLiteral("Este produto controla número de série, e a série de cada unidade é informada no caixa "
                               "(PDV). Lance este item pela venda do caixa.")};
    }
    const TPedido pedido = LerPedido(d, venda);
    if (pedido.Codigo == 0) return {false, false, true, kAtencao, QStringLiteral("Pedido não encontrado!")};
    const TConfigLancamentoNFe cfg = LerConfigLancamentoNFe(d, d.idEmpresa);
    const int cliente = pedido.Cliente;
    // The serial was asked above: the quick entry's own serial text is the NF-e's.
    TConferenciaLancamento c = ConferirLancamentoRapido(d, cfg, p, cliente, qtd, preco, true);
    if (!c.Aceito) return c;

    // On the FPG screen the line is recorded without moving stock. ExcluirItem makes the same
    // test, and the two have to agree for adding and removing a line to leave the balance
    // unchanged.
    const bool baixa = d.tela != QLatin1String("FPG");
    // Quantity and price get their stored number of decimals before the multiplication, so
    // VALOR_ITEM can be worked out again from the row: 1.255 at 9.99 is 12.53745, stored as 12.54.
    const Decimal q3 = qtd.ComEscala(3);
    const Decimal p2 = preco.ComEscala(2);
    const Decimal valor = (q3 * p2).Arredondado(2);
    try {
        d.GravarAtomico(QStringLiteral("item do pedido %1").arg(venda), [&] {
            // Services hold no stock and skip this. For a quantity of 3, a balance of -1 is
            // refused as negative, 2 as insufficient, and 3 passes.
            if (cfg.BloquearNegativo && p.SERVICO != QLatin1String("S")) {
                const Decimal saldo = SaldoTravado(d, p.CODIGO);
                if (saldo < Decimal()) throw TRecusaNaGravacao({false, true, true, kAtencao, QStringLiteral("Estoque Negativo!")});
                if (saldo < q3) throw TRecusaNaGravacao({false, true, true, kAtencao, QStringLiteral("Estoque insuficiente!")});
            }
            // The caller's step runs inside the write, after the balance check and before the line
            // exists, so an exception from it undoes everything. The product row is locked at this
            // point only if the check above ran.
            if (comSaldoTravado) comSaldoTravado();
            // Numbered within this order through the FKVENDA filter, and read in the same
            // transaction as the insert.
            const int item = d.Numerador(QStringLiteral("VENDAS_DETALHE"), QStringLiteral("ITEM"), QStringLiteral("S"),
                                         QStringLiteral("FKVENDA"), QString::number(venda), &Tr(d));
            TConsulta i(d.Conexao, QStringLiteral(
                "insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, COD_BARRA, QTD, E_MEDIO, PRECO, VALOR_ITEM, "
                "VDESCONTO, TOTAL, SITUACAO, UNIDADE, QTD_DEVOLVIDA, ACRESCIMO, OBSERVACAO, FK_GRADE, ID_SERIAL, FK_MESA, OS) "
                "values (:C, :V, :ITEM, :P, :BARRA, :Q, :MEDIO, :PRECO, :VALOR, 0, :VALOR, 'X', :UN, 0, 0, '', 0, 0, null, "
                "null)"));
            i.Param(QStringLiteral("C")).ComoInteiro(d.ProximoCodigoGerador(
                QStringLiteral("VENDAS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("GEN_VENDAS_DETALHE_ID")));
            i.Param(QStringLiteral("V")).ComoInteiro(venda);
            i.Param(QStringLiteral("ITEM")).ComoInteiro(item);
            i.Param(QStringLiteral("P")).ComoInteiro(p.CODIGO);
            i.Param(QStringLiteral("BARRA")).ComoTexto(p.CODBARRA.trimmed().left(14));
            i.Param(QStringLiteral("Q")).ComoDecimal(q3);
            i.Param(QStringLiteral("MEDIO")).ComoDecimal(p.E_MEDIO.Arredondado(2));
            i.Param(QStringLiteral("PRECO")).ComoDecimal(p2);
            i.Param(QStringLiteral("VALOR")).ComoDecimal(valor);
            i.Param(QStringLiteral("UN")).ComoTexto(p.UNIDADE.left(3));
            i.Executar();
            // Part of the same write as the insert, so no line is kept without its stock movement.
            // There is no grade row to update, as the line is stored with FK_GRADE 0.
            if (baixa) {
                TDMEstoque estoque(d);
                estoque.AtualizaEstoque(p.CODIGO, q3, Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
                estoque.AtualizaComposicao(p.CODIGO, q3, Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
            }
        });
    } catch (const TRecusaNaGravacao& r) {
        // This handler has to stand before the general one below, which would turn a plain lack of
        // stock into an error telling the user to call support.
        LogAviso(kArea, QStringLiteral("item recusado pelo saldo"),
                 QStringLiteral("venda %1 | produto %2 | qtd %3 | %4").arg(venda).arg(p.CODIGO).arg(Num(q3), r.c.Texto));
        return r.c;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("Lancando o item e baixando o estoque"), MensagemDaExcecao(e));
        throw Excecao(MensagemDaExcecao(e) + QStringLiteral("\r\nEntre em contato com o suporte!"));
    }
    if (baixa)
        LogInfo(kArea, QStringLiteral("Item lancado e estoque baixado"),
                QStringLiteral("produto %1, qtd %2").arg(p.CODIGO).arg(Num(q3)));
    else
        LogInfo(kArea, QStringLiteral("Item lancado sem baixar o estoque"),
                QStringLiteral("produto %1, qtd %2 -- a tela corrente e o fechamento").arg(p.CODIGO).arg(Num(q3)));
    // Runs only for products with both a wholesale quantity and a wholesale price. It comes before
    // GravarTotaisDoPedido so that the sum is taken from the lines as this step leaves them.
    if (p.QTD_ATACADO > Decimal() && p.PRECO_ATACADO > Decimal())
        ReconferirFaixaAtacado(d, venda, p.CODIGO, cliente, QStringLiteral("TabelaPreco"), nullptr);
    GravarTotaisDoPedido(d, venda);
    return {};
}

void ExcluirItem(TDados& d, int venda, int linha) {
    d.GravarAtomico(QStringLiteral("exclusao de item do pedido %1").arg(venda), [&] {
        // Asking for the order as well as the line keeps a line code of another order from being
        // deleted, and the lock makes a second deletion of the same line wait.
        TConsulta q(d.Conexao, QStringLiteral("select ID_PRODUTO, coalesce(QTD, 0), coalesce(OS, 'N'), coalesce(FK_GRADE, 0) "
                                              "from VENDAS_DETALHE where CODIGO = :C and FKVENDA = :V with lock"));
        q.Param(QStringLiteral("C")).ComoInteiro(linha);
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
        q.Abrir();
        // A line already gone returns no stock, so nothing is put back twice. This leaves only the
        // block; the totals below are still recalculated.
        if (q.Vazia()) return;
        const int produto = q.Campo(0).ComoInteiro();
        const Decimal qtd = q.Campo(1).ComoDecimal();
        const bool daOS = q.Campo(2).ComoTexto().trimmed() == QLatin1String("S");
        TConsulta x(d.Conexao, QStringLiteral("delete from VENDAS_DETALHE where CODIGO = :C"));
        x.Param(QStringLiteral("C")).ComoInteiro(linha);
        x.Executar();
        // A line marked S in OS is deleted without any stock movement, as is one removed on the
        // FPG screen. Quantity and product were read above because the row no longer exists here.
        if (produto > 0 && !daOS && d.tela != QLatin1String("FPG")) {
            TDMEstoque estoque(d);
            estoque.AtualizaEstoque(produto, qtd, Decimal(), QStringLiteral("E"), QStringLiteral("R"), true);
            estoque.AtualizaComposicao(produto, qtd, Decimal(), QStringLiteral("E"), QStringLiteral("R"), true);
        }
    });
    GravarTotaisDoPedido(d, venda);
}

QString ConferirGravacao(TDados& d, int venda) {
    // An empty text means the order can be saved; GravarPedido doesn't repeat this check.
    return QuantosItens(d, venda) == 0 ? QStringLiteral("Digite os itens!") : QString();
}

// With status G the order is no longer found by BuscarPedidoAberto, so the next VendaExiste gives
// the user another one.
void GravarPedido(TDados& d, int venda) {
    d.GravarAtomico(QStringLiteral("pedido %1 gravado").arg(venda), [&] { TrazerParaAgora(d, venda, QStringLiteral("G")); });
    LogInfo(kArea, QStringLiteral("pedido gravado"), QStringLiteral("venda %1").arg(venda));
}

// The checks run from the most general to the order's own lines, and the first refusal is
// returned; an empty one lets the payment go on. Only the refusal for a sale finished in another
// instance sets the third field.
TRecusaPedido ConferirFinalizacao(TDados& d, int venda) {
    if (VerificaCodigoVenda(d.Conexao, venda))
        return {QStringLiteral("Erro"),
                QStringLiteral("Venda foi finalizada em outra instância do sistema!\r\nEvite abrir o PDV com o mesmo "
                               "usuário em mais de uma instância do Sistema!"),
                true};
    if (LerPadroes(d, d.idEmpresa).Cliente <= 0)
        return {QStringLiteral("Falta preencher"),
                QStringLiteral("Vá em configurações e informe o código do cliente Consumidor Final!")};
    // Fills just a blank name, so one typed on the order is kept. This is a write of its own and
    // stays even if a later check refuses.
    d.GravarAtomico(QStringLiteral("nome do cliente do pedido %1").arg(venda), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update VENDAS_MASTER V set NOME = (select P.RAZAO from PESSOA P where "
                                              "P.CODIGO = V.ID_CLIENTE) where V.CODIGO = :V and coalesce(trim(V.NOME), '') = ''"));
        u.Param(QStringLiteral("V")).ComoInteiro(venda);
        u.Executar();
    });
    int numero = 0;
    QString serie, situacao;
    // The call fills number, series and status of the note, which the log and the message then
    // use.
    if (NFCeQueTravaVenda(d, venda, numero, serie, situacao)) {
        LogAviso(kArea, QStringLiteral("fechamento barrado: o pedido ja tem NFC-e"),
                 QStringLiteral("venda %1 | NFC-e %2 serie %3 situacao %4").arg(venda).arg(numero).arg(serie, situacao));
        return {QStringLiteral("Pedido com nota fiscal"),
                QStringLiteral("Este pedido já tem a NFC-e nº %1, série %2, %3, e o pagamento não pode ser refeito.")
                    .arg(numero)
                    .arg(serie, DescricaoSituacaoNFCe(situacao))};
    }
    if (QuantosItens(d, venda) == 0)
        return d.TerminalCaixa ? TRecusaPedido{kAtencao, QStringLiteral("OPS!, NAO TEM ITENS PRA FECHAR VENDA")}
                               : TRecusaPedido{QStringLiteral("Falta preencher"), QStringLiteral("Digite os itens!")};
    return {};
}

int ProximoPedidoAposPagamento(TDados& d, int venda, int empresa) {
    d.vEnviarSefa = QStringLiteral("N");
    if (d.TerminalCaixa) {
        d.GravarAtomico(QStringLiteral("pedido %1 finalizado").arg(venda), [&] {
            // The status is read under a lock and changed only from X, so a sale already finished
            // or cancelled meanwhile isn't given a new date or status.
            TConsulta s(d.Conexao, QStringLiteral("select trim(SITUACAO) from VENDAS_MASTER where CODIGO = :V with lock"));
            s.Param(QStringLiteral("V")).ComoInteiro(venda);
            s.Abrir();
            if (!s.Vazia() && s.Campo(0).ComoTexto() == QLatin1String("X")) TrazerParaAgora(d, venda, QStringLiteral("F"));
        });
    }
    // On a till the paid order now has status F and VendaExiste moves on to another. On other
    // terminals nothing was changed here, so an order still at X is returned again.
    return VendaExiste(d, empresa);
}

bool FecharPedido(TDados& d, int venda, bool emEdicao) {
    // An order being edited or with lines is kept; false means nothing was discarded, not that
    // something failed.
    if (venda <= 0 || emEdicao || QuantosItens(d, venda) > 0) return false;
    bool apagou = false;
    d.GravarAtomico(QStringLiteral("pedido vazio %1 descartado").arg(venda), [&] {
        // Only an open order still without lines: another screen may have
        // added one meanwhile.
        TConsulta x(d.Conexao, QStringLiteral("delete from VENDAS_MASTER where CODIGO = :V and SITUACAO = 'X' and TELA = :T "
                                              "and not exists (select 1 from VENDAS_DETALHE where FKVENDA = :V)"));
        x.Param(QStringLiteral("V")).ComoInteiro(venda);
        x.Param(QStringLiteral("T")).ComoTexto(kTela);
        x.Executar();
        // The delete repeats the conditions, so it may remove no row; the count tells whether the
        // order is really gone.
        apagou = x.RegistrosAfetados() > 0;
    });
    return apagou;
}
}  // namespace PedidoVenda
