/*
 * Settles the card part of a sale being concluded, by sending its pending VENDAS_FPG lines to the
 * classic terminal or to SuperTEF and reporting whether the conclusion may go on. ProcessarTEF
 * first clears what an earlier run left at the classic terminal, then walks the pending lines,
 * recounts them in the database and, when the totals match, confirms the classic transactions
 * after the note. The database row is the state the steps share: FEZ_TEF marks an approved line
 * and CODIGOPAGAMENTO remembers a SuperTEF payment, so a stopped conclusion can be repeated.
 * Classic transactions need a final confirmation or an undo, while a SuperTEF payment is settled
 * line by line.
 */
#include "checkout/CobrancaCartoes.h"

#include "checkout/SuperTEFNoFechamento.h"
#include "checkout/TerminalCartao.h"
#include "core/data/Dados.h"
#include "core/data/ServicosDesktop.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/data/Tef.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"

#include <QVector>
#include <cmath>

namespace {
const QString kArea = QStringLiteral("Fechamento");
// Card types charged here and the condition on their method.
const char* const kTiposCartao = "('C', 'E', 'I', 'R', 'O', 'P', 'A')";

// The condition is pasted into the SQL text, so it must be a fragment built in this code and never
// typed input; the sale goes in as a parameter. No matching line gives 0 instead of null, and the
// fixed scale of 4 puts the totals that ProcessarTEF compares on the same footing.
Decimal Somar(TDados& d, int venda, const QString& condicao) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(sum(L.VALOR), 0) from VENDAS_FPG L join FORMA_PAGAMENTO F on "
                                          "F.CODIGO = L.ID_FORMA where L.VENDAS_MASTER = :V and %1")
                               .arg(condicao));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    return q.Campo(0).ComoDecimal().ComEscala(4);
}

// Both the walk and the recount after it use this condition, so they agree on what is still owed.
// A null FEZ_TEF counts as not approved, and a line whose method uses neither terminal is left
// out.
QString CondicaoPendente() {
    return QStringLiteral("L.TIPO in %1 and L.VALOR > 0 and coalesce(L.FEZ_TEF, 'N') = 'N' and "
                          "(F.USA_TEF = 'S' or F.USA_SUPERTEF = 'S')")
        .arg(QLatin1String(kTiposCartao));
}

// One pending card line with what its method says.
struct TLinhaCartao {
    int Codigo = 0;
    QString Tipo;
    Decimal Valor;
    // 0 means no payment is remembered, -1 that a creation was announced but no id was recorded,
    // and a positive number is the payment's id.
    int PagamentoAnterior = 0;  // a service payment created for it earlier
    // These start as the method's values; DefinirParcelamento replaces them in the walk's own copy
    // with what the line is charged with.
    int Financiamento = 0, Parcelas = 0;
    bool UsaTef = false, UsaSuperTef = false;
};

struct TVendaCartao {
    QString Cliente, Mesa, Tela;
};

// The whole list is read before anything is charged, so the updates made to the lines during the
// walk do not disturb it. The values are therefore those of the start of the walk, and the recount
// has to query again.
QVector<TLinhaCartao> LinhasPendentes(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select L.CODIGO, trim(L.TIPO), L.VALOR, coalesce(L.CODIGOPAGAMENTO, 0), "
                                          "coalesce(F.TIPO_FINANCIAMENTOTEF, 0), coalesce(F.PARCELAS, 0), "
                                          "coalesce(F.USA_TEF, 'N'), coalesce(F.USA_SUPERTEF, 'N') from VENDAS_FPG L "
                                          "join FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA where L.VENDAS_MASTER = :V and %1 "
                                          "order by L.CODIGO")
                               .arg(CondicaoPendente()));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    QVector<TLinhaCartao> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto(), q.Campo(2).ComoDecimal().ComEscala(4),
                     q.Campo(3).ComoInteiro(), q.Campo(4).ComoInteiro(), q.Campo(5).ComoInteiro(),
                     q.Campo(6).ComoTexto().trimmed() == QLatin1String("S"),
                     q.Campo(7).ComoTexto().trimmed() == QLatin1String("S")});
    return r;
}

TVendaCartao LerVenda(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(trim(NOME), ''), coalesce(FK_MESA, 0), coalesce(trim(TELA), '') "
                                          "from VENDAS_MASTER where CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    // A sale that is not found gives empty texts, not an error. With table 7 the client line ends
    // in " - [7]", and with table 0 in " - []".
    if (q.Vazia()) return {};
    const int mesa = q.Campo(1).ComoInteiro();
    return {q.Campo(0).ComoTexto(), mesa > 0 ? QString::number(mesa) : QString(), q.Campo(2).ComoTexto()};
}

// The installments and financing type a line goes out with; false when the
// method holds a negative value (the charging stops).
bool DefinirParcelamento(TLinhaCartao& l) {
    // The method's own values are kept because the tests further down must look at them and not at
    // the values forced by type. For example, type "E" with a method financing of 2 goes out with
    // 1, but with a method financing of 0 the forced 1 is replaced by 99.
    const int financiamentoDaForma = l.Financiamento;
    const int parcelasDaForma = l.Parcelas;
    if (l.Tipo == QLatin1String("E")) {
        l.Parcelas = 1;
        l.Financiamento = 1;
    } else if (l.Tipo == QLatin1String("R") || l.Tipo == QLatin1String("O") || l.Tipo == QLatin1String("P")) {
        l.Parcelas = 1;
        l.Financiamento = 0;
    }
    // A method without a financing type leaves the choice to the cashier, except for "E" and "I",
    // which take 99 without a question.
    if (financiamentoDaForma <= 0)
        l.Financiamento = (l.Tipo == QLatin1String("E") || l.Tipo == QLatin1String("I")) ? 99 : EscolherTipoFinanciamento();
    // The method's number of installments is the most the cashier may choose. A "C" line with 6
    // installments and financing 3 opens a menu of 1 to 6, while financing 1 gives a single
    // installment with no menu.
    if (parcelasDaForma > 1 && (l.Tipo == QLatin1String("C") || l.Tipo == QLatin1String("A")))
        l.Parcelas = l.Financiamento == 1 ? 1 : EscolherQuantidadeParcelas(parcelasDaForma);
    // A negative financing was already replaced above, so what fails here is a negative number of
    // installments on a "C", "I" or "A" line; the other types were forced to 1.
    return l.Parcelas >= 0 && l.Financiamento >= 0;
}

// Writes the line's payment marker: an id, -1 before a creation, or 0 to forget it. The FEZ_TEF
// test in the update leaves the marker of an already approved line untouched.
void GravarPagamentoNaLinha(TDados& d, int venda, int linha, int id) {
    d.GravarAtomico(QStringLiteral("pagamento SuperTEF da linha %1").arg(linha), [&] {
        TConsulta q(d.Conexao, QStringLiteral("update VENDAS_FPG set CODIGOPAGAMENTO = :ID where VENDAS_MASTER = :V and "
                                              "CODIGO = :L and coalesce(FEZ_TEF, 'N') = 'N'"));
        q.Param(QStringLiteral("ID")).ComoInteiro(id);
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
        q.Param(QStringLiteral("L")).ComoInteiro(linha);
        q.Executar();
    });
}

// Nothing is cleared here: a line that holds the id keeps it, and the next conclusion finds the
// payment paid and tries the save again instead of charging.
void AvisarSalvamentoFalhou(int id) {
    MostrarErro(QStringLiteral("Falha"),
                QString::fromUtf8("ATENÇÃO: O pagamento foi APROVADO, mas ocorreu um erro ao salvar os dados na venda local. "
                                  "Anote o ID do pagamento: ") +
                    QString::number(id));
}

// Cobrar frees the line for a new charge, Aprovada means the earlier payment already covers it,
// and Parar means a new charge could take the money twice.
enum class TAcerto { Cobrar, Aprovada, Parar };

// This text is both sent with a new payment and used to look up one whose id was lost, so changing
// its format would leave earlier payments unfound. Sale 812 gives "Venda Cod. [812]".
QString PedidoDaVenda(int venda) { return QStringLiteral("Venda Cod. [%1]").arg(venda); }

// A payment created for this line by an earlier conclusion, whose decision
// never reached the line (a time-out whose cancel was refused, an approval
// not saved, the program closed while waiting): the service says what became
// of it before anything new is charged.
TAcerto AcertarPagamentoAnterior(TDados& d, ISuperTEFNoFechamento& s, int venda, TLinhaCartao l) {
    if (l.PagamentoAnterior == 0) return TAcerto::Cobrar;
    if (l.PagamentoAnterior < 0) {
        // The creation's answer never came: the service is asked for a
        // payment of this sale and value that no line holds.
        int achado = -1;
        // When the lookup fails the -1 stays on the line, so the next conclusion asks again before
        // it charges.
        try {
            l.PagamentoAnterior = s.PagamentoDoPedido(d, PedidoDaVenda(venda), l.Valor, achado, {});
        } catch (const std::exception& e) {
            LogAviso(kArea, QStringLiteral("SuperTEF pedido sem conferencia"), QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(e)));
            Avisar(QString::fromUtf8("Atenção"),
                   QString::fromUtf8("Não foi possível conferir no SuperTEF o pagamento enviado antes ao POS para esta venda.\n\n"
                                     "Nada foi cobrado de novo. Confira a conexão e conclua de novo."));
            return TAcerto::Parar;
        }
        // The service knows no such payment, so the marker is cleared and the line can be charged
        // as new.
        if (l.PagamentoAnterior <= 0) {
            GravarPagamentoNaLinha(d, venda, l.Codigo, 0);
            return TAcerto::Cobrar;
        }
        // The id found is stored before its status is asked, so a stop further down leaves the
        // line tied to that payment and no longer to the -1 marker.
        GravarPagamentoNaLinha(d, venda, l.Codigo, l.PagamentoAnterior);
    }
    int status = s.ConsultarStatus(d, l.PagamentoAnterior);
    if (status == StatusSuperTEF::Solicitado) {
        // Still waiting at the terminal: it is dropped there first, and
        // asked again, so a card paid in between is not lost.
        if (s.CancelarPagamentoSolicitado(d, l.PagamentoAnterior)) status = s.ConsultarStatus(d, l.PagamentoAnterior);
    }
    LogInfo(kArea, QStringLiteral("SuperTEF pagamento anterior"),
            QStringLiteral("venda %1 | linha %2 | pagamento %3 | status %4").arg(venda).arg(l.Codigo).arg(l.PagamentoAnterior).arg(status));
    // The money is already taken, so a failed save answers Parar and not Cobrar.
    if (status == StatusSuperTEF::Pago) {
        if (s.SalvarDadosTEF(d, l.PagamentoAnterior, venda, l.Codigo)) return TAcerto::Aprovada;
        AvisarSalvamentoFalhou(l.PagamentoAnterior);
        return TAcerto::Parar;
    }
    // The payment can no longer take money, so the line forgets it and is charged anew.
    if (status == StatusSuperTEF::Cancelado || status == StatusSuperTEF::NaoEncontrado) {
        GravarPagamentoNaLinha(d, venda, l.Codigo, 0);
        return TAcerto::Cobrar;
    }
    // Any other status is undecided. The line keeps its id, so repeating the conclusion comes back
    // to this same payment.
    Avisar(QString::fromUtf8("Atenção"),
           QString::fromUtf8("O pagamento %1 desta venda, enviado antes ao POS, ainda não tem resposta do SuperTEF.\n\n"
                             "Nada foi cobrado de novo. Confira o POS e a conexão e conclua de novo.")
               .arg(l.PagamentoAnterior));
    return TAcerto::Parar;
}

bool CobrarNoSuperTEF(TDados& d, int venda, const TLinhaCartao& l) {
    ISuperTEFNoFechamento* s = SuperTEFNoFechamento();
    if (!s) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("O SuperTEF não está disponível neste computador."));
        return false;
    }
    // The earlier payment is settled before a new one is prepared; a new transaction goes on only
    // after Cobrar.
    const TAcerto acerto = AcertarPagamentoAnterior(d, *s, venda, l);
    if (acerto != TAcerto::Cobrar) return acerto == TAcerto::Aprovada;
    TTransacaoSuperTEF t;
    t.Cliente = s->LoadClientTEF(d);
    // An empty company name stands for a configuration that could not be loaded. The reason is
    // shown here, and the EAbort ends ProcessarTEF without a second message.
    if (t.Cliente.NomeEmpresa.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), s->MotivoFalhaConfig(d));
        throw EAbort();
    }
    const TVendaCartao v = LerVenda(d, venda);
    t.LinhaCliente = v.Cliente + QStringLiteral(" - [") + v.Mesa + QStringLiteral("]");
    t.Valor = l.Valor;
    t.Codigo = CodigoTransacaoSuperTEF(l.Tipo);
    t.TipoParcela = TipoParcelaSuperTEF(l.Financiamento);
    t.Parcelas = l.Parcelas;
    t.Pedido = PedidoDaVenda(venda);
    t.Descricao = QStringLiteral("VENDA GERADA NO PDV-") + v.Tela;
    t.TetoSegundos = 180;
    // Leaves -1 on the line ahead of the creation, so if the program dies before an id is recorded
    // the next conclusion searches by order text and value. The line's code is copied into the
    // callback, while the database object is held by reference and must outlive the transaction.
    t.AntesDeCriar = [&d, venda, linha = l.Codigo] { GravarPagamentoNaLinha(d, venda, linha, -1); };
    // Replaces the -1 with the real id as soon as it is known, without waiting for the card's
    // result.
    t.AoCriar = [&d, venda, linha = l.Codigo](int id) { GravarPagamentoNaLinha(d, venda, linha, id); };
    int id = -1;
    const int status = s->ExecutarTransacao(d, t, id);
    if (status == StatusSuperTEF::Pago) {
        if (s->SalvarDadosTEF(d, id, venda, l.Codigo)) return true;
        AvisarSalvamentoFalhou(id);
        return false;
    }
    // A payment that did not end as paid leaves the line's marker in place, so the next conclusion
    // checks its fate with the service first.
    LogAviso(kArea, QStringLiteral("SuperTEF nao aprovou"),
             QString::asprintf("venda %d | linha %d | %.2f | status %d", venda, l.Codigo, l.Valor.ParaDouble(), status));
    if (status == StatusSuperTEF::NaoEncontrado) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Erro: O pagamento não foi encontrado após a criação."));
    } else {
        Avisar(QString::fromUtf8("Cartão não aprovado"),
               QString::fromUtf8("O pagamento de R$ %1 no POS não foi aprovado.\n\n").arg(MoedaComMilhar(l.Valor)) +
                   QString::fromUtf8("Os cartões já aprovados nesta venda continuam ") +
                   QString::fromUtf8("aprovados. Conclua de novo para cobrar o que falta, ou ") +
                   QString::fromUtf8("troque a forma desse valor."));
    }
    return false;
}

bool CobrarNoTEFClassico(TDados& d, int venda, const TLinhaCartao& l, bool& usouClassico) {
    ITerminalCartao& terminal = TerminalCartao();
    // The totals are read again for each line, so lines approved earlier in the walk count as
    // paid. With lines of 60 and 40, the second charge sees 100 payable and, once the first has
    // FEZ_TEF 'S', 60 paid.
    const Decimal pagavel = TotalPagavelNoTEF(d, venda), pago = TotalPagoNoTEF(d, venda);
    terminal.DefinirTotais(pagavel, pago);
    const bool iniciado = TefAtual() && TefAtual()->Iniciado();
    if (!iniciado && !InicializaTef(d)) {
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Falha crítica ao inicializar o TEF. A operação será cancelada."));
        return false;
    }
    // Set before the payment is added, so an exception thrown while the card is being charged
    // still makes ProcessarTEF undo the classic transactions. A terminal that did not start leaves
    // it as it was.
    usouClassico = true;
    const QString indice = IndicePagamentoTEF(l.Tipo);
    bool aprovado = false;
    // A type without an index never reaches the terminal; it counts as not approved and stops the
    // walk.
    if (indice.isEmpty())
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Tipo de pagamento TEF não reconhecido: ") + l.Tipo);
    else
        aprovado = terminal.AdicionarPagamento(d, indice, l.Financiamento, l.Parcelas, l.Valor, pagavel, pago, l.Codigo);
    if (!aprovado)
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("A transação TEF falhou. A finalização da venda foi interrompida."));
    return aprovado;
}

// The NSUs of the sale's approved lines of the classic terminal.
QStringList NsusDoTEFClassico(TDados& d, int venda) {
    // The query is distinct because several lines may carry the same NSU. SuperTEF lines can have
    // FEZ_TEF 'S' too, so the method's flags keep them out of the classic undo.
    TConsulta q(d.Conexao, QStringLiteral("select distinct trim(L.NSU) from VENDAS_FPG L join FORMA_PAGAMENTO F on F.CODIGO = "
                                          "L.ID_FORMA where L.VENDAS_MASTER = :V and L.FEZ_TEF = 'S' and L.VALOR > 0 and "
                                          "F.USA_TEF = 'S' and coalesce(F.USA_SUPERTEF, 'N') <> 'S' and L.NSU is not null"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    QStringList r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        if (!q.Campo(0).ComoTexto().isEmpty()) r << q.Campo(0).ComoTexto();
    return r;
}

// Undoes the classic terminal's transactions of the sale and frees their
// lines, so the next conclusion charges them again instead of taking money
// never captured as paid.
void DesfazerTEFClassico(TDados& d, int venda) {
    // The NSUs are read first because the query finds them through FEZ_TEF 'S', which no longer
    // holds once the lines are freed.
    const QStringList nsus = NsusDoTEFClassico(d, venda);
    // The terminal goes before the lines: if its cancel throws, the lines keep their approved mark
    // instead of being freed for a charge still standing.
    TerminalCartao().CancelarVenda(d, venda);
    for (const QString& nsu : nsus) LimpaTEF(d, nsu);
    LogAviso(kArea, QStringLiteral("TEF desfeito"), QStringLiteral("venda %1 | NSU %2").arg(venda).arg(nsus.join(QLatin1Char(','))));
}

// Confirmation of the classic terminal: only once the sale's note is out.
// A note that failed undoes the transactions and stops the conclusion.
bool ConfirmarTEFClassico(TDados& d, int venda, const std::function<bool()>& emitirNFCe) {
    try {
        // Without a function there is no note to issue, and the confirmation follows at once.
        if (emitirNFCe) emitirNFCe();
    } catch (const std::exception& e) {
        const QString motivo = MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("NFC-e falhou, TEF desfeito"), QStringLiteral("venda %1 | %2").arg(venda).arg(motivo));
        DesfazerTEFClassico(d, venda);
        MostrarErro(QStringLiteral("Falha"),
                    QString::fromUtf8("A NFC-e não foi emitida: ") + motivo +
                        QString::fromUtf8("\n\nAs transações de cartão desta venda foram desfeitas e nada foi cobrado. "
                                          "Corrija e conclua de novo."));
        return false;
    }
    // Kept outside the try so that a failure to confirm is not taken for a failed note.
    TerminalCartao().FinalizarVenda(d, venda);
    return true;
}

// Reached when the walk went to its end and lines are still pending, as happens with a method
// marked for both terminals, which the walk skips.
void AvisarPendentes(int venda, int pendentes) {
    LogAviso(kArea, QStringLiteral("cobranca de cartao pendente"), QString::asprintf("venda %d | linhas %d", venda, pendentes));
    Avisar(QString::fromUtf8("Cartão pendente"),
           QString::fromUtf8("Ainda há pagamento em cartão nesta venda sem transação aprovada.\n\n"
                             "Conclua de novo para cobrar, ou troque a forma desse valor. Se a forma estiver marcada para os "
                             "dois TEFs (PayGo e SuperTEF), deixe só um no cadastro da forma de pagamento."));
}

// Card lines approved by a run that died before confirming them (this run's
// terminal has not started, so none of them is its own): the terminal is
// started first, which undoes them as a power failure and frees their lines,
// so the walk charges them again. False when the terminal did not start.
bool AcertarCartoesDeOutraExecucao(TDados& d, int venda) {
    // A started terminal belongs to this run, so approved lines may be its own and must not be
    // treated as leftovers.
    if (TefAtual() && TefAtual()->Iniciado()) return true;
    const QStringList nsus = NsusDoTEFClassico(d, venda);
    // With no approved classic line there is nothing to recover, and the terminal is not started
    // just for this check.
    if (nsus.isEmpty()) return true;
    LogAviso(kArea, QStringLiteral("cartao de execucao anterior"), QStringLiteral("venda %1 | NSU %2").arg(venda).arg(nsus.join(QLatin1Char(','))));
    if (InicializaTef(d)) {
        // What the start did not undo the sale still closes on: it is
        // confirmed with the sale, never left pending at the terminal.
        const QStringList ainda = NsusDoTEFClassico(d, venda);
        if (!ainda.isEmpty()) TerminalCartao().RetomarPendentes(d, ainda);
        return true;
    }
    MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Falha crítica ao inicializar o TEF. A operação será cancelada."));
    return false;
}

// The walk over the pending lines; false when it stopped on a failure.
bool CobrarLinhas(TDados& d, int venda, bool& usouClassico) {
    // Each line is a copy, since DefinirParcelamento writes the chosen values into it.
    for (TLinhaCartao l : LinhasPendentes(d, venda)) {
        if (!DefinirParcelamento(l)) return false;
        // A method marked for both terminals does not say where to charge. The line is passed over
        // without stopping the walk, and the recount in ProcessarTEF then finds it pending.
        if (l.UsaTef && l.UsaSuperTef) continue;
        // The pending condition requires at least one of the two flags, so a line that does not
        // use the classic terminal uses SuperTEF.
        const bool aprovado = l.UsaTef ? CobrarNoTEFClassico(d, venda, l, usouClassico) : CobrarNoSuperTEF(d, venda, l);
        // The first refusal ends the walk; lines approved before it stay approved and are not in
        // the next walk's list.
        if (!aprovado) return false;
    }
    return true;
}
}  // namespace

// Approved and pending lines both count, so this total holds still while TotalPagoNoTEF grows
// towards it. With lines of 60 and 40 it is 100 throughout, and the two meet when both are
// approved.
Decimal TotalPagavelNoTEF(TDados& d, int venda) {
    return Somar(d, venda, QStringLiteral("L.TIPO in %1 and (F.USA_TEF = 'S' or F.USA_SUPERTEF = 'S')").arg(QLatin1String(kTiposCartao)));
}

Decimal TotalPagoNoTEF(TDados& d, int venda) { return Somar(d, venda, QStringLiteral("L.FEZ_TEF = 'S'")); }

int LinhasDeCartaoPendentes(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from VENDAS_FPG L join FORMA_PAGAMENTO F on F.CODIGO = L.ID_FORMA "
                                          "where L.VENDAS_MASTER = :V and %1")
                               .arg(CondicaoPendente()));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

// Both tests are needed: the terminal's state does not name the sale, and approved lines alone do
// not show that their transactions still await confirmation.
bool TEFClassicoEmPagamento(TDados& d, int venda) {
    return TerminalCartao().EmPagamento() && !NsusDoTEFClassico(d, venda).isEmpty();
}

QString NomeTipoFinanciamento(int tipo) {
    static const char* const nomes[] = {"Não Definido (Perguntar)", "A VISTA", "Parcelado Emissor",
                                        "Parcelado Estabelecimento", "Pré Datado", "Crédito Emissor"};
    // The bound must follow the number of names in the table above.
    return tipo >= 0 && tipo < 6 ? QString::fromUtf8(nomes[tipo]) : QString();
}

int EscolherTipoFinanciamento() {
    QStringList opcoes;
    for (int i = 1; i <= 3; ++i) opcoes << QStringLiteral(" %1 - %2").arg(i).arg(NomeTipoFinanciamento(i));
    const int escolha = MostrarMenuTEF(QStringLiteral("Selecione o Tipo de Financiamento"), opcoes,
                                       opcoes.first().startsWith(QStringLiteral(" 1 - ")));
    // The menu answers with a position counted from 0, so position 2 becomes financing type 3; a
    // position outside the list becomes 0.
    return escolha >= 0 && escolha < opcoes.size() ? escolha + 1 : 0;
}

int EscolherQuantidadeParcelas(int maximo) {
    QStringList opcoes;
    // Option 1 reads "1 - (1x) Parcela" and option 3 "3 - (3x) Parcelas". A maximum below 1 builds
    // no options and gives 0 without opening the menu.
    for (int i = 1; i <= maximo; ++i)
        opcoes << QStringLiteral("%1 - (%1x) %2").arg(i).arg(i == 1 ? QStringLiteral("Parcela") : QStringLiteral("Parcelas"));
    if (opcoes.isEmpty()) return 0;
    const int escolha = MostrarMenuTEF(QStringLiteral("Selecione Quantidade de Parcelas"), opcoes, true);
    return escolha >= 0 && escolha < opcoes.size() ? escolha + 1 : 0;
}

int CodigoTransacaoSuperTEF(const QString& tipo) {
    if (tipo == QLatin1String("E")) return 1;
    if (tipo == QLatin1String("C")) return 2;
    if (tipo == QLatin1String("I")) return 3;
    if (tipo == QLatin1String("O") || tipo == QLatin1String("P") || tipo == QLatin1String("R")) return 4;
    return 0;
}

// The service's numbers for 2 and 3 are swapped against the financing types, so passing the type
// straight through would send the wrong kind of installment. The other values, 0 and 99 included,
// become 1.
int TipoParcelaSuperTEF(int financiamento) {
    if (financiamento == 2) return 3;
    if (financiamento == 3) return 2;
    return 1;
}

QString IndicePagamentoTEF(const QString& tipo) {
    if (tipo == QLatin1String("C")) return QStringLiteral("03");
    if (tipo == QLatin1String("E")) return QStringLiteral("04");
    if (tipo == QLatin1String("I")) return QStringLiteral("05");
    if (tipo == QLatin1String("O") || tipo == QLatin1String("P") || tipo == QLatin1String("R")) return QStringLiteral("06");
    return {};
}

namespace {
// The totals the failure's log line opens with; a database that went away
// with the failure leaves them unknown and the cashier is told all the same.
QString TotaisDoTEFParaOLog(TDados& d, int venda) {
    try {
        return QString::asprintf("cartao %.2f | tef %.2f | ", TotalPagavelNoTEF(d, venda).ParaDouble(),
                                 TotalPagoNoTEF(d, venda).ParaDouble());
    } catch (const std::exception&) {
        return QStringLiteral("cartao ? | tef ? | ");
    }
}

// The classic transactions undone after a failure that may have taken the
// database with it: the terminal undoes them without it; the lines are
// cleared when the database answers (else the next start's undo frees them).
void DesfazerDepoisDaFalha(TDados& d, int venda) {
    try {
        DesfazerTEFClassico(d, venda);
        return;
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("TEF desfeito so no terminal"), QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(e)));
    }
    // The first attempt may have failed while reading the NSUs, before it reached the terminal, so
    // the cancel is asked again on its own. When it failed later, this is a second cancel of the
    // same sale. A failure here is logged and goes no further.
    try {
        TerminalCartao().CancelarVenda(d, venda);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("TEF nao desfeito"), QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(e)));
    }
}
}  // namespace

bool TCobrancaCartoes::ProcessarTEF(TDados& d, int venda, const std::function<bool()>& emitirNFCe) {
    // Declared outside the try so that the handler below can tell whether this call used the
    // classic terminal.
    bool usouClassico = false;
    try {
        // Must come before the walk: lines freed here become pending again and are then charged
        // with the others.
        if (!AcertarCartoesDeOutraExecucao(d, venda)) return false;
        const bool andou = CobrarLinhas(d, venda, usouClassico);
        // The database decides whether the sale is covered, because a walk that reached its end
        // may have skipped lines.
        const int pendentes = LinhasDeCartaoPendentes(d, venda);
        if (pendentes > 0 && andou) AvisarPendentes(venda, pendentes);
        // Approvals already obtained are not undone here; they wait for the next conclusion or for
        // CancelarVenda.
        if (pendentes > 0 || !andou) return false;
        // The second test covers classic approvals from an earlier call. If 60 was approved there,
        // 40 was refused and that line was then changed to a method without a terminal, this call
        // charges nothing, yet 60 equals 60 and the transaction still has to be confirmed.
        if ((usouClassico || TEFClassicoEmPagamento(d, venda)) && TotalPagavelNoTEF(d, venda) == TotalPagoNoTEF(d, venda))
            return ConfirmarTEFClassico(d, venda, emitirNFCe);
        return true;
    } catch (const EAbort&) {
        // Whoever raised the abort has already spoken to the cashier, so it ends quietly and
        // nothing is undone.
        return false;
    } catch (const std::exception& e) {
        const QString motivo = MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("falha no TEF"), TotaisDoTEFParaOLog(d, venda) + motivo);
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Ocorreu um erro inesperado no processo de pagamento: ") + motivo);
        // Without a classic charge in this call there is nothing of its own to undo at that
        // terminal.
        if (usouClassico) DesfazerDepoisDaFalha(d, venda);
        return false;
    }
}

// A SuperTEF payment the till created for a line and never finished (it
// died while the card machine waited): paid, the line stands approved; still
// waiting, it is cancelled at the service first; a payment the service could
// not settle keeps the line as it is, so it is never charged twice.
void TCobrancaCartoes::AcertarPagamentosDeOutraExecucao(TDados& d, int venda) {
    ISuperTEFNoFechamento* s = SuperTEFNoFechamento();
    if (!s) return;
    for (const TLinhaCartao& l : LinhasPendentes(d, venda)) {
        // Only lines that go to SuperTEF alone and hold a marker are settled; no new charge is
        // made in this method.
        if (!l.UsaSuperTef || l.UsaTef || l.PagamentoAnterior == 0) continue;
        const int pagamento = l.PagamentoAnterior;
        const TAcerto acerto = AcertarPagamentoAnterior(d, *s, venda, l);
        // Parar needs no message here because AcertarPagamentoAnterior has already warned the
        // cashier. The number shown is the one read with the line, so a payment that was marked -1
        // is announced without an id even if the lookup found one.
        if (acerto == TAcerto::Aprovada)
            Informar(QStringLiteral("Pagamento no POS"),
                     QString::fromUtf8("O pagamento de R$ %1 no POS (SuperTEF%2), que esperava no cartão quando o programa fechou, "
                                       "foi pago: ele continua nesta venda.")
                         .arg(MoedaComMilhar(l.Valor), pagamento > 0 ? QStringLiteral(" %1").arg(pagamento) : QString()));
        else if (acerto == TAcerto::Cobrar)
            Informar(QStringLiteral("Pagamento no POS"),
                     QString::fromUtf8("O pagamento de R$ %1 no POS (SuperTEF%2), que esperava no cartão quando o programa fechou, "
                                       "não foi pago e não vale mais no SuperTEF: nada foi cobrado do cliente por ele.")
                         .arg(MoedaComMilhar(l.Valor), pagamento > 0 ? QStringLiteral(" %1").arg(pagamento) : QString()));
    }
}

void TCobrancaCartoes::CancelarVenda(TDados& d, int venda) {
    // The undo runs only when the terminal is holding transactions of this very sale. SuperTEF
    // payments are not touched.
    if (TEFClassicoEmPagamento(d, venda)) DesfazerTEFClassico(d, venda);
}
