/*
 * Posts a sale's payment lines to the books according to each payment method's GERACR and the
 * line's type: card rows in CAIXA, receivable titles, a bank deposit, the customer's account, or
 * the sale's exchange/voucher total. The LancarFinanceiro overloads read whatever the caller does
 * not supply and end in the one that walks the lines. Steps that need a choice go through a
 * replaceable IJanelasLancamento, whose default works without a window. Change has to be stored on
 * the cash line before the lines are read, because a deposit is posted net of it.
 * ConferirLancamentoFinanceiro then confirms that the titles and customer entries exist.
 */
#include "checkout/LancamentoFinanceiro.h"

#include "checkout/GravacaoUnica.h"
#include "checkout/ParcelasVenda.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/AuditoriaPDV.h"

#include <QLocale>
#include <algorithm>
#include <stdexcept>

namespace {
const QString kArea = QStringLiteral("Fechamento");

using TLinhaPagamento = TLinhaLancamento;

// The left join keeps a line whose method is missing; its GERACR then reads as empty, so the
// posting leaves no record for it. The column order is the one LinhaLancamentoLida expects, and
// the two must change together.
std::vector<TLinhaPagamento> LinhasComValor(TDados& d, int venda) {
    TConsulta q(d.Conexao,
                QStringLiteral("select L.CODIGO, coalesce(L.ID_FORMA, 0), coalesce(trim(L.TIPO), ''), "
                               "coalesce(trim(F.GERACR), ''), coalesce(trim(F.DESCRICAO), ''), L.VALOR, "
                               "coalesce(L.TROCO, 0), coalesce(F.TAXA, 0), coalesce(F.PARCELAS, 0), "
                               "coalesce(F.INTERVALO, 0), coalesce(F.DIAS, 0), coalesce(F.FKCONTADESTINO, 0), "
                               "coalesce(F.FK_PESSOA, 0) from VENDAS_FPG L left join FORMA_PAGAMENTO F on F.CODIGO = "
                               "L.ID_FORMA where L.VENDAS_MASTER = :V and L.VALOR > 0 order by L.TIPO, L.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    std::vector<TLinhaPagamento> l;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) l.push_back(LinhaLancamentoLida(q, 0));
    return l;
}

// A sale that is not found still comes back with its code, the other members keeping their
// defaults.
TVendaLancamento LerVenda(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(ID_CLIENTE, 0), coalesce(FK_VENDEDOR, 0), coalesce(TOTAL, 0) "
                                          "from VENDAS_MASTER where CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    if (q.Vazia()) return {venda};
    return {venda, q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoDecimal()};
}

TEmpresaLancamento LerEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select ") + ColunasEmpresaLancamento() + QStringLiteral(" from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    if (q.Vazia()) return {};
    return EmpresaLancamentoLida(q, 0);
}

// Codes read through coalesce arrive as 0 when absent; this turns them back into null, so that 0
// is not written as if it were a real key.
QVariant Opcional(int v) { return v > 0 ? QVariant(v) : QVariant(); }

// Credit card ("CC"/"TC", each installment on its own date) or debit card
// ("CD"/"TD", every row after the method's DIAS), all rows of the line together.
void LancarCartao(TDados& d, const TLinhaPagamento& l, const TEmpresaLancamento& e, int venda, bool credito) {
    const QDate hoje = Relogio::Hoje();
    const QString doc = QString::number(venda);
    const QString historico = QStringLiteral("VENDA Nº") + doc +
                              (credito ? QStringLiteral(" - ") + l.Descricao : QStringLiteral(" - CARTÃO DE DÉBITO"));
    // Only a credit line without a destination account falls back to the general cash account. A
    // debit line keeps its own, and a 0 there reaches FKCONTA as null.
    const int conta = credito && l.ContaDestino < 1 ? e.CaixaGeral : l.ContaDestino;
    const std::vector<TParcelaCartao> parcelas = ParcelasDoCartao(l.Valor, l.Parcelas, l.Taxa);
    // One row per installment plus one for each installment that carries a fee: 3 installments
    // with fees need 6 keys, without fees 3. The condition must stay the same as the one that
    // skips fee rows in the loop below, or the keys run out or are left over.
    const int linhas = static_cast<int>(parcelas.size() + std::count_if(parcelas.begin(), parcelas.end(), [](const TParcelaCartao& p) {
                                              return p.Taxa > Decimal();
                                          }));
    // Inside an enclosing write (the conclusion's) the rows are part of it:
    // a failure here ends that write, which undoes them with the rest, so no
    // savepoint of their own is paid for. On its own the card is one write.
    const auto gravar = [&] {
        // Every row's key in one round trip, handed out in the rows' order.
        const std::vector<int> codigos = d.Numeradores(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), linhas);
        // Keys are taken as the rows are written, each installment followed by its fee: with 3
        // installments and fees, the value rows take keys 0, 2 and 4 and the fee rows 1, 3 and 5.
        size_t proximo = 0;
        for (size_t i = 0; i < parcelas.size(); ++i) {
            // With an interval of 30 days, credit installments fall 30, 60 and 90 days from today.
            // The product is made in 64 bits so that a large interval cannot overflow an int.
            const QDate data = credito ? hoje.addDays(qint64(l.Intervalo) * qint64(i + 1)) : hoje.addDays(l.Dias);
            // The gross installment goes in as an entry; its fee is a separate outgoing row below,
            // on the same date and account but under the fee's own plan. FK_CARTAO is filled only
            // on the credit value row, since the 0 given elsewhere is stored as null.
            TLinhaLivroCaixa c{data, doc, credito ? QStringLiteral("CC") : QStringLiteral("CD"), historico.left(50),
                               credito ? QStringLiteral("C") : QStringLiteral("D"), parcelas[i].Valor, Decimal(0, 2),
                               e.PlanoVenda, conta, credito ? l.Forma : 0, l.Forma, venda, codigos[proximo++]};
            InserirLinhaLivroCaixa(d, c);
            if (parcelas[i].Taxa <= Decimal()) continue;
            TLinhaLivroCaixa t{data, doc, credito ? QStringLiteral("TC") : QStringLiteral("TD"),
                               (QStringLiteral("VENDA Nº") + doc + QStringLiteral(" - TAXA CARTÃO")).left(50),
                               c.ECartao, Decimal(0, 2), parcelas[i].Taxa, e.PlanoTaxa, conta, 0, l.Forma, venda,
                               codigos[proximo++]};
            InserirLinhaLivroCaixa(d, t);
        }
    };
    if (d.FBlocoAtomico > 0 && d.Transacao.Ativa()) gravar();
    else d.GravarAtomico(QStringLiteral("cartao da venda ") + doc, gravar);
}

// The sale is charged to the customer's account as an outgoing value, issued and due today. A sale
// without a customer writes a null FKPESSOA.
void LancarFichaCliente(TDados& d, const TLinhaPagamento& l, const TVendaLancamento& v) {
    d.GravarAtomico(QStringLiteral("ficha do cliente"), [&] {
        const QDate hoje = Relogio::Hoje();
        TConsulta q(d.Conexao, QStringLiteral("insert into PESSOA_CONTA (CODIGO, DATA_EMISSAO, DATA_VENCIMENTO, DOCUMENTO, "
                                              "HISTORICO, ENTRADA, SAIDA, FKVENDA, FKPESSOA, FKEMPRESA, BLOQUEADO) values "
                                              "(:CODIGO, :HOJE, :HOJE, :DOC, :HIST, 0, :VALOR, :VENDA, :PESSOA, :EMPRESA, 'S')"));
        q.Param(QStringLiteral("CODIGO")).ComoInteiro(d.Numerador(QStringLiteral("PESSOA_CONTA"), QStringLiteral("CODIGO"), QStringLiteral("N")));
        q.Param(QStringLiteral("HOJE")).ComoData(hoje);
        q.Param(QStringLiteral("DOC")).ComoTexto(QString::number(v.Codigo).left(10));
        q.Param(QStringLiteral("HIST")).ComoTexto(QStringLiteral("REF.A VENDA Nº") + QString::number(v.Codigo));
        q.Param(QStringLiteral("VALOR")).ComoDecimal(l.Valor);
        q.Param(QStringLiteral("VENDA")).ComoInteiro(v.Codigo);
        q.Param(QStringLiteral("PESSOA")) = Opcional(v.Cliente);
        q.Param(QStringLiteral("EMPRESA")).ComoInteiro(d.idEmpresa);
        q.Executar();
    });
}

// The account comes from the installed IJanelasLancamento, and an answer of 0 or less means that
// nothing is posted. vChamaImpressao is lowered before asking and raised once an account is
// chosen, so a refusal leaves it false.
void AbrirContaDeposito(TDados& d, const TLinhaPagamento& l, const TEmpresaLancamento& e, int venda) {
    d.vChamaImpressao = false;
    // What stays in the bank is the payment less its change: 100.00 received with 20.00 of change
    // deposits 80.00. TROCO must therefore already be on the line when it is read.
    const Decimal valor = l.Valor - l.Troco;
    const int conta = JanelasLancamento().ContaDoDeposito(d, venda, l.Forma, l.Descricao, valor);
    if (conta <= 0) return;
    d.vChamaImpressao = true;
    const QString doc = QString::number(venda);
    const QString nome = l.Descricao.isEmpty() ? QStringLiteral("DINHEIRO") : l.Descricao;
    d.GravarAtomico(QStringLiteral("deposito da venda ") + doc, [&] {
        // No key is given here, so InserirLinhaLivroCaixa draws one itself.
        InserirLinhaLivroCaixa(d, {Relogio::Agora().date(), doc, QStringLiteral("DP"),
                                   (QStringLiteral("VENDA Nº") + doc + QStringLiteral(" - ") + nome).left(50), QString(),
                                   valor, Decimal(0, 2), e.PlanoVenda, conta, 0, l.Forma, venda});
    });
}

void AbrirParcelasReceber(TDados& d, const TLinhaPagamento& l, const TVendaLancamento& v, const QString& opcao) {
    d.vChamaImpressao = false;
    const bool cartao = opcao == QLatin1String("C") || opcao == QLatin1String("E");
    // Card titles are owed by the card administrator when the method names one; otherwise, and for
    // the other options, the debtor is the sale's customer.
    const int cliente = cartao && l.Administradora > 0 ? l.Administradora : v.Cliente;
    JanelasLancamento().AbrirParcelas(d, v.Codigo, l.Forma, opcao, l.Valor, cliente, v.Vendedor, l.Parcelas, l.Intervalo);
}

// The exchange/voucher total of the sale, with its audit event: once per sale.
void LancarTrocaVale(TDados& d, const TVendaLancamento& v, const Decimal& total) {
    // The total is set, not added to, so posting the same sale again leaves the same figure. The
    // audit event is recorded after this write and only for a positive total.
    d.GravarAtomico(QStringLiteral("troca/vale da venda"), [&] {
        TConsulta q(d.Conexao, QStringLiteral("update VENDAS_MASTER set TOTAL_TROCA = :T where CODIGO = :V"));
        q.Param(QStringLiteral("T")).ComoDecimal(total);
        q.Param(QStringLiteral("V")).ComoInteiro(v.Codigo);
        q.Executar();
    });
    if (total <= Decimal()) return;
    AuditoriaPDV(d).RegistrarTroca(v.Codigo, d.idUsuario, d.Lote, total, QStringLiteral("cliente ") + QString::number(v.Cliente));
    LogInfo(kArea, QStringLiteral("Venda paga com troca/vale"),
            QStringLiteral("venda %1: R$").arg(v.Codigo) +
                QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total.ParaDouble(), 'f', 2));
}

// The behaviour when no other implementation is installed: titles are generated straight from the
// method's terms, and the deposit question is answered with 0, so a deposit line posts nothing.
class TJanelasPadrao : public IJanelasLancamento {
public:
    bool AbrirParcelas(TDados& dados, int venda, int forma, const QString& opcao, const Decimal& valor, int cliente,
                       int vendedor, int parcelas, int intervalo) override {
        TPedidoParcelas p{valor, opcao, venda, forma, cliente, vendedor, parcelas, intervalo};
        const bool ok = GerarParcelas(dados, p);
        // AbrirParcelasReceber lowers this flag before the call; an implementation has to raise it
        // again when the titles were generated.
        dados.vChamaImpressao = ok;
        return ok;
    }
    int ContaDoDeposito(TDados&, int, int, const QString&, const Decimal&) override { return 0; }
};

// One holder for the whole process, created at first use. It never holds null, because
// DefinirJanelasLancamento replaces a null with the default; JanelasLancamento relies on that when
// it dereferences.
std::shared_ptr<IJanelasLancamento>& Janelas() {
    static std::shared_ptr<IJanelasLancamento> j = std::make_shared<TJanelasPadrao>();
    return j;
}
}

// Opens no write of its own: callers that need several rows to stand or fall together must wrap
// the calls, as LancarCartao does. User and company come from the session in TDados, not from the
// row.
void InserirLinhaLivroCaixa(TDados& d, const TLinhaLivroCaixa& l) {
    TConsulta q(d.Conexao, QStringLiteral("insert into CAIXA (CODIGO, EMISSAO, DOC, FKPLANO, FKCONTA, HISTORICO, ENTRADA, "
                                          "SAIDA, TRANSFERENCIA, HORA_EMISSAO, ECARTAO, ID_USUARIO, EMPRESA, FKVENDA, "
                                          "DT_CADASTRO, TIPO_MOVIMENTO, FPG, FK_CARTAO) values (:CODIGO, :EMISSAO, :DOC, "
                                          ":PLANO, :CONTA, :HISTORICO, :ENTRADA, :SAIDA, 0, :HORA, :ECARTAO, :USUARIO, "
                                          ":EMPRESA, :VENDA, :CADASTRO, :TIPO, :FPG, :CARTAO)"));
    // The local clock as HoraLocal keeps it (its zone's offset asked once a
    // minute). The columns hold no zone: the timestamp goes as its date and
    // time, whatever zone the value carrying them is marked with.
    const Relogio::THoraLocal agora = Relogio::HoraLocal();
    const QTime hora = QTime::fromMSecsSinceStartOfDay(agora.msDoDia);
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(
        l.Codigo > 0 ? l.Codigo : d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N")));
    q.Param(QStringLiteral("EMISSAO")).ComoData(l.Emissao);
    q.Param(QStringLiteral("DOC")).ComoTexto(l.Doc);
    q.Param(QStringLiteral("PLANO")) = Opcional(l.Plano);
    q.Param(QStringLiteral("CONTA")) = Opcional(l.Conta);
    q.Param(QStringLiteral("HISTORICO")).ComoTexto(l.Historico);
    q.Param(QStringLiteral("ENTRADA")).ComoDecimal(l.Entrada);
    q.Param(QStringLiteral("SAIDA")).ComoDecimal(l.Saida);
    q.Param(QStringLiteral("HORA")) = hora;
    q.Param(QStringLiteral("ECARTAO")) = l.ECartao.isEmpty() ? QVariant() : QVariant(l.ECartao);
    q.Param(QStringLiteral("USUARIO")).ComoInteiro(d.idUsuario);
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(d.idEmpresa);
    q.Param(QStringLiteral("VENDA")).ComoInteiro(l.Venda);
    q.Param(QStringLiteral("CADASTRO")).ComoDataHora(QDateTime(agora.dia, hora, Qt::UTC));
    q.Param(QStringLiteral("TIPO")).ComoTexto(l.TipoMovimento);
    q.Param(QStringLiteral("FPG")) = Opcional(l.Forma);
    q.Param(QStringLiteral("CARTAO")) = Opcional(l.Cartao);
    q.Executar();
}

// Splits value and fee into installments that add up exactly to the totals, the last one absorbing
// the rounding. For 100.00 in 3 at 2.5%, the shares are 33.33 and 0.83, which sum to 99.99 and
// 2.49; against 100.00 and 2.50 the last becomes 33.34 and 0.84. A count of zero or less is
// treated as one installment, so the result is never empty and back() is valid.
std::vector<TParcelaCartao> ParcelasDoCartao(const Decimal& valor, int parcelas, const Decimal& taxa) {
    const int n = parcelas > 0 ? parcelas : 1;
    const Decimal taxaTotal = (taxa * valor).Dividido(Decimal(100, 0), 2);
    const Decimal a = valor.Dividido(Decimal::DeInteiro(n), 2);
    // The fee share is divided once from the unrounded product, by 100 times the count, instead of
    // from the already rounded total, which would round twice.
    const Decimal f = (taxa * valor).Dividido(Decimal::DeInteiro(100LL * n), 2);
    std::vector<TParcelaCartao> p(n, TParcelaCartao{a, f});
    Decimal somaValor(0, 2), somaTaxa(0, 2);
    for (const TParcelaCartao& x : p) {
        somaValor += x.Valor;
        somaTaxa += x.Taxa;
    }
    p.back().Valor = (p.back().Valor + (valor - somaValor)).Arredondado(2);
    if (f > Decimal()) p.back().Taxa = (p.back().Taxa + (taxaTotal - somaTaxa)).Arredondado(2);
    return p;
}

// Passing null restores the default. A reference obtained earlier from JanelasLancamento may
// dangle after this call, since the previous object dies with its last owner; fetch it anew for
// each use.
void DefinirJanelasLancamento(std::shared_ptr<IJanelasLancamento> janelas) {
    Janelas() = janelas ? std::move(janelas) : std::make_shared<TJanelasPadrao>();
}

IJanelasLancamento& JanelasLancamento() { return *Janelas(); }

std::vector<TContaBancaria> ContasBancarias(TDados& dados) {
    TConsulta q(dados.Conexao, QStringLiteral("select CODIGO, trim(DESCRICAO) from CONTAS where TIPO = 'B' order by DESCRICAO"));
    q.Abrir();
    std::vector<TContaBancaria> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()});
    return r;
}

// The alias goes directly in front of each column name, so it must bring its own dot: "E." gives
// E.LANCAR_CARTAO_CR. This lets a caller fetch the company's settings within a wider joined
// select.
QString ColunasEmpresaLancamento(const QString& apelido) {
    const QString& a = apelido;
    return QStringLiteral("coalesce(%1LANCAR_CARTAO_CR, 'N'), coalesce(%1ID_PLANO_VENDA, 0), coalesce(%1ID_PLANO_TAXA_CARTAO, 0), "
                          "coalesce(%1ID_CAIXA_GERAL, 0)")
        .arg(a);
}

// Reads the four columns of ColunasEmpresaLancamento, in that order, starting at primeira.
// Anything but "S" in the first one means that card lines become titles instead of cash book rows.
TEmpresaLancamento EmpresaLancamentoLida(const TConsulta& q, int primeira) {
    return {q.Campo(primeira).ComoTexto().trimmed() == QLatin1String("S"), q.Campo(primeira + 1).ComoInteiro(),
            q.Campo(primeira + 2).ComoInteiro(), q.Campo(primeira + 3).ComoInteiro()};
}

// Drops the result that says whether the records are known to exist; a caller that needs this
// certainty runs ConferirLancamentoFinanceiro afterwards.
void LancarFinanceiro(TDados& dados, int venda) { (void)LancarFinanceiro(dados, LerVenda(dados, venda), LerEmpresa(dados)); }

// Takes thirteen consecutive columns starting at c, in the order LinhasComValor selects them. The
// offset lets the line be read from a row that begins with other columns.
TLinhaLancamento LinhaLancamentoLida(const TConsulta& q, int c) {
    return {q.Campo(c).ComoInteiro(),      q.Campo(c + 1).ComoInteiro(), q.Campo(c + 2).ComoTexto(),
            q.Campo(c + 3).ComoTexto(),    q.Campo(c + 4).ComoTexto(),   q.Campo(c + 5).ComoDecimal(),
            q.Campo(c + 6).ComoDecimal(),  q.Campo(c + 7).ComoDecimal(), q.Campo(c + 8).ComoInteiro(),
            q.Campo(c + 9).ComoInteiro(),  q.Campo(c + 10).ComoInteiro(), q.Campo(c + 11).ComoInteiro(),
            q.Campo(c + 12).ComoInteiro()};
}

bool LancarFinanceiro(TDados& dados, const TVendaLancamento& v, const TEmpresaLancamento& e) {
    return LancarFinanceiro(dados, v, e, LinhasComValor(dados, v.Codigo));
}

// Opens no write around the whole sale: each posting makes its own, so a caller that wants all of
// them undone together must already be inside one. A false result does not mean failure, only that
// the titles were not proven present and should be looked up by ConferirLancamentoFinanceiro.
bool LancarFinanceiro(TDados& dados, const TVendaLancamento& v, const TEmpresaLancamento& e,
                      const std::vector<TLinhaLancamento>& linhas) {
    const int venda = v.Codigo;
    Decimal trocaVale(0, 2);
    bool temTrocaVale = false;
    // Whether every line's records are known to be in the write, as its check
    // would find them: a line of titles only when they were generated while
    // the sale was held without any and none was deleted since.
    bool conhecido = true;
    const auto parcelas = [&](const TLinhaPagamento& l, const QString& opcao) {
        AbrirParcelasReceber(dados, l, v, opcao);
        // Once one line is uncertain the answer stays false, and the short circuit spares the
        // remaining lookups.
        conhecido = conhecido && TVendaTravadaSemTitulos::TemTitulosDaForma(dados, venda, l.Forma);
    };
    for (const TLinhaPagamento& l : linhas) {
        if (l.GeraCR == QLatin1String("T")) {
            trocaVale += l.Valor;
            temTrocaVale = true;
        } else if (l.GeraCR == QLatin1String("R")) {
            // Type "Q" keeps its own option, while "F", "B", "T" and "V" share option "F". Cards,
            // "C" for credit and "E" for debit, go to the cash book or to titles as the company's
            // setting says.
            if (l.Tipo == QLatin1String("Q")) parcelas(l, QStringLiteral("Q"));
            else if (QStringList({"F", "B", "T", "V"}).contains(l.Tipo)) parcelas(l, QStringLiteral("F"));
            else if (l.Tipo == QLatin1String("C") || l.Tipo == QLatin1String("E")) {
                if (e.CartaoNoCaixa) LancarCartao(dados, l, e, venda, l.Tipo == QLatin1String("C"));
                else parcelas(l, l.Tipo);
            } else {
                // A type outside these groups posts nothing although its method asks for
                // receivables. Clearing the flag leaves it to the check, which throws if no title
                // of that method exists.
                conhecido = false;
            }
        } else if (l.GeraCR == QLatin1String("D")) {
            AbrirContaDeposito(dados, l, e, venda);
        } else if (l.GeraCR == QLatin1String("C")) {
            LancarFichaCliente(dados, l, v);
        }
    }
    // Once for the sale, with the sum of its exchange/voucher lines.
    if (temTrocaVale) LancarTrocaVale(dados, v, trocaVale);
    return conhecido;
}

// Without cash there is no change, even if the payments exceed the total. With cash, change is
// everything received less the total: 50.00 in cash plus 50.00 by card on a sale of 80.00 gives
// 20.00. An underpaid sale gives a negative figure, which GravarTrocoNaLinhaDinheiro stores as
// zero.
TDinheiroETroco DinheiroETroco(const TSomaPagamentos& soma) {
    if (soma.Dinheiro.EhZero()) return {soma.Dinheiro, Decimal(0, 2)};
    return {soma.Dinheiro, soma.Recebido - soma.Total};
}

// Finds the cash line itself: the lowest code of type 'D' with a positive value, or 0 when there
// is none. The lookup is handed over as a function, so it runs only when there is change to store.
void GravarTrocoNaLinhaDinheiro(TDados& dados, int venda, const Decimal& trocoDaVenda) {
    GravarTrocoNaLinhaDinheiro(dados, venda, trocoDaVenda, [&] {
        int linha = 0;
        TConsulta l(dados.Conexao, QStringLiteral("select first 1 CODIGO from VENDAS_FPG where VENDAS_MASTER = :V and "
                                                  "TIPO = 'D' and VALOR > 0 order by CODIGO"));
        l.Param(QStringLiteral("V")).ComoInteiro(venda);
        l.Abrir();
        if (!l.Vazia()) linha = l.Campo(0).ComoInteiro();
        return linha;
    });
}

// Leaves the sale's change on one line at most. A negative change counts as zero, and then
// linhaDoDinheiro is not called and the update merely clears old values.
void GravarTrocoNaLinhaDinheiro(TDados& dados, int venda, const Decimal& trocoDaVenda, const std::function<int()>& linhaDoDinheiro) {
    const Decimal troco = trocoDaVenda < Decimal() ? Decimal(0, 2) : trocoDaVenda;
    int linha = 0, gravadas = 0;
    // One statement when the caller knows the cash line; the read of it, when
    // asked for, belongs to no write and needs none.
    linha = troco > Decimal() ? linhaDoDinheiro() : 0;
    GravarUmComando(dados, QStringLiteral("troco na linha em dinheiro"), [&] {
        TConsulta u(dados.Conexao, QStringLiteral("update VENDAS_FPG set TROCO = iif(CODIGO = :L, :T, 0) where "
                                                  "VENDAS_MASTER = :V and (CODIGO = :L or coalesce(TROCO, 0) <> 0)"));
        u.Param(QStringLiteral("L")).ComoInteiro(linha);
        u.Param(QStringLiteral("T")).ComoDecimal(troco.ComEscala(4));
        u.Param(QStringLiteral("V")).ComoInteiro(venda);
        u.Executar();
        gravadas = u.RegistrosAfetados();
    });
    // Change without a cash line is not an error: nothing is stored for it and the sale goes on,
    // with a warning in the log.
    if (troco > Decimal() && linha == 0)
        LogAviso(kArea, QStringLiteral("troco sem linha em dinheiro para guarda-lo"),
                 QStringLiteral("venda %1 | troco %2").arg(venda).arg(troco.ParaDouble(), 0, 'f', 2));
    LogInfo(kArea, QStringLiteral("troco da venda nas linhas de pagamento"),
            QStringLiteral("venda %1 | troco %2 | linha %3 | linhas gravadas %4")
                .arg(venda)
                .arg(troco.ParaDouble(), 0, 'f', 2)
                .arg(linha)
                .arg(gravadas));
}

bool ConferirLancamentoFinanceiro(TDados& dados, int venda) { return ConferirLancamentoFinanceiro(dados, venda, LerEmpresa(dados)); }

// Returns true or throws, with a message naming the first payment method whose record is missing.
// Titles are counted per sale and method and customer entries per sale, so lines sharing a method
// are satisfied by the same records. Deposit and exchange/voucher lines are not examined, and a
// sale without positive lines passes.
bool ConferirLancamentoFinanceiro(TDados& dados, int venda, const TEmpresaLancamento& e) {
    // The lines with the records each one should have left, in one round
    // trip, in the order the posting took them.
    TConsulta q(dados.Conexao,
                QStringLiteral("select coalesce(trim(L.TIPO), ''), coalesce(trim(F.GERACR), ''), coalesce(trim(F.DESCRICAO), ''), "
                               "(select count(*) from CRECEBER R where R.FK_VENDA = :V and R.FPG_VENDA = coalesce(L.ID_FORMA, 0)), "
                               "(select count(*) from PESSOA_CONTA P where P.FKVENDA = :V) from VENDAS_FPG L left join "
                               "FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA where L.VENDAS_MASTER = :V and L.VALOR > 0 order by "
                               "L.TIPO, L.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QString tipo = q.Campo(0).ComoTexto(), geraCR = q.Campo(1).ComoTexto(), descricao = q.Campo(2).ComoTexto();
        if (geraCR == QLatin1String("R")) {
            // Existing titles settle the line before the card setting is looked at, so a card line
            // that has titles passes whatever the company's setting is now.
            if (q.Campo(3).ComoInteiro() > 0) continue;
            // Card lines posted to the cash book have no titles; the other
            // lines of the sale are still checked.
            if ((tipo == QLatin1String("C") || tipo == QLatin1String("E")) && e.CartaoNoCaixa) continue;
            throw std::runtime_error(("Não foi gerado " + descricao + " [CONTAS RECEBER]").toStdString());
        }
        if (geraCR == QLatin1String("C") && q.Campo(4).ComoInteiro() == 0)
            throw std::runtime_error(("Não foi gerado " + descricao + " [FICHA CLIENTE]").toStdString());
    }
    return true;
}
