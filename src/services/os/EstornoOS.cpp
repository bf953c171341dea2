// Money taken for an order is never deleted: it leaves the cash by an outflow
// that mirrors the receipt, in the receipt's batch while that batch is open
// (else in the operator's), the credit it used comes back by a mirrored
// credit entry, and the order's unpaid installments are cancelled.
#include "services/OSController.h"

#include "core/data/ModuloBoleto.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "registers/Moeda.h"
#include "registers/Travas.h"
#include "services/os/BancoOS.h"
#include "services/os/CaixaOS.h"

using namespace BancoOS;

namespace {
const QString kNaoCancelada = QStringLiteral("A O.S. NÃO foi cancelada. Resolva a cobrança no banco (ou tente de novo).");

// Thrown to leave the write when another computer got there first. It does not derive from
// std::exception, so it needs its own catch, which shows the text as it is, without the "Falha no
// estorno" prefix.
struct TRecusaEstorno {
    QString Mensagem;
};

// Where an outflow is booked: the cash batch and the account that goes with it. The two are always
// replaced together.
struct TDestinoEstorno {
    int Lote = 0, Conta = 0;
};

// The receipt's batch while it is still open, else the operator's current one.
TDestinoEstorno LoteDoEstorno(TDados& d, int origem) {
    // The operator's batch is the starting answer and stays so when the receipt has no batch,
    // which the queries report as 0.
    TDestinoEstorno r{LoteDoOperador(d), d.idCaixa};
    if (origem <= 0) return r;
    try {
        // A batch counts as open when CONTAS has a row for it with status 'A'. If receipt batch 12
        // has the open account 40, the result is {12, 40}; with batch 12 closed, it is the
        // operator's pair.
        const QVariant conta = Valor(d, QStringLiteral("select first 1 CODIGO from CONTAS where LOTE = :L and SITUACAO = 'A'"),
                                     {{"L", origem}});
        if (conta.isValid()) r = {origem, InteiroDe(conta)};
    } catch (const std::exception& e) {
        // A failed check does not stop the reversal: it is logged, and the operator's batch set
        // above is used.
        LogErro(kAreaOS, QStringLiteral("Nao consegui conferir o lote de origem do estorno"),
                QStringLiteral("lote %1 | %2").arg(origem).arg(MensagemDaExcecao(e)));
    }
    return r;
}

QString Log2(const Decimal& v) { return R2(v).ParaTexto(); }

// Books one outflow for money that came in. It joins whatever write the caller has open and
// reports failure by exception.
void LancarSaida(TDados& d, int os, const QString& prefixo, int forma, const QString& descForma, const Decimal& valor,
                 const TDestinoEstorno& destino, const TContasDaEmpresaOS& contas) {
    TLancamentoCaixaOS l;
    l.OS = os;
    l.Historico = HistoricoOS(prefixo, os, SufixoDaForma(descForma));
    l.Entrada = Decimal(0, 2);
    l.Saida = R2(valor);
    // A payment without a form arrives as 0 and is booked under the company's cash form.
    l.Forma = forma >= 1 ? forma : contas.FormaDinheiro;
    l.Lote = destino.Lote;
    l.ContaCaixa = destino.Conta;
    LancarCaixaOS(d, l, contas);
}

// Each credit use of the reversed payments is mirrored by an entry giving it
// back, so the ledger keeps the whole story.
void DevolverCredito(TDados& d, int os, const QString& filtroPagamentos, BancoOS::TParams params) {
    // The filter is SQL text placed inside IN (...), either a subselect or the bare parameter
    // ":P", and params must bind whatever it names. Only texts fixed in the code may be passed.
    // Type 'U' marks a use of credit and 'G' the entry that gives it back, so the returned entries
    // are not picked up as uses.
    TConsulta usos = Ler(d,
                         QStringLiteral("select CODIGO, FK_CLIENTE, VALOR, FK_OS_PAGAMENTO from CLIENTE_CREDITO where TIPO = 'U' "
                                        "and FK_OS_PAGAMENTO in (") +
                             filtroPagamentos + QStringLiteral(") order by CODIGO"),
                         params);
    struct TUso {
        int Cliente, Pagamento;
        Decimal Valor;
    };
    // The uses are copied out first, because the loop below inserts into the very table this
    // cursor reads.
    QList<TUso> lista;
    for (; !usos.Eof(); usos.Proximo())
        lista.append({usos.Campo(1).ComoInteiro(), usos.Campo(3).ComoInteiro(), usos.Campo(2).ComoDecimal()});
    const QDateTime agora = Relogio::Agora();
    // The returned entry repeats the client, the amount and the payment of the use it mirrors,
    // which ties the two together. The text is cut to 50 characters.
    for (const TUso& u : lista)
        Executar(d,
                 QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, FKEMPRESA, DATA, HORA, TIPO, VALOR, FK_USUARIO, "
                                "HISTORICO, FK_OS_PAGAMENTO) values (:C, :CLI, :E, :D, :H, 'G', :V, :U, :HIST, :P)"),
                 {{"C", d.Numerador(QStringLiteral("CLIENTE_CREDITO"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
                  {"CLI", u.Cliente},
                  {"E", d.idEmpresa},
                  {"D", agora.date()},
                  {"H", agora.time()},
                  {"V", Dec(u.Valor)},
                  {"U", d.idUsuario},
                  {"HIST", (QStringLiteral("CREDITO ESTORNADO DA OS No.") + QString::number(os)).left(50)},
                  {"P", u.Pagamento}});
}

// Turns an exception into false with a message, so callers meet one kind of failure. oEmRemessa
// brings back the installments that AvisoDeRemessa later tells the user about.
bool BaixarBoletos(int os, QString& oMsg, QString& oEmRemessa) {
    try {
        return ModuloBoleto().GanchoBaixarBoletosDaOS(os, oMsg, oEmRemessa);
    } catch (const std::exception& e) {
        oMsg = QString::fromUtf8("Não foi possível baixar a cobrança no banco: ") + MensagemDaExcecao(e);
        return false;
    }
}

// An installment received in part counts too: any amount above zero blocks the reversal of the
// whole order.
int ParcelasRecebidas(TDados& d, int os) {
    return InteiroDe(Valor(d, QStringLiteral("select count(*) QTD from CRECEBER where FK_OS = :OS and coalesce(VRECEBIDO, 0) > 0"),
                           {{"OS", os}}, 0));
}

const QString kParcelaRecebida = QStringLiteral("Ha parcela(s) desta OS ja recebida(s) no contas a receber. Estorne a baixa "
                                                "antes de cancelar a OS.");

// The checks and the bank's write-off before any money is reversed; the
// write-off runs outside the database write and is not undone by it.
bool PrepararEstornoTotal(TDados& d, int os, QString& oMsg, QString& oEmRemessa) {
    // This check comes first because the step after it reaches the bank: an order that will be
    // refused must not have its boletos written off.
    if (ParcelasRecebidas(d, os) >= 1) {
        oMsg = kParcelaRecebida;
        return false;
    }
    QString msg;
    // The bank's refusal stops everything while no money has moved yet; its own text is shown,
    // followed by what to do next.
    if (!BaixarBoletos(os, msg, oEmRemessa)) {
        LogErro(kAreaOS, QStringLiteral("cancelamento parado: boleto nao baixado"), QStringLiteral("OS %1 | %2").arg(os).arg(msg));
        oMsg = msg + QStringLiteral("\r\n\r\n") + kNaoCancelada;
        return false;
    }
    return true;
}

// Empty when nothing went to the bank by remittance file, so the callers can hand the result on as
// it is. Both call it after the commit, since the installments are cancelled only then.
QString AvisoDeRemessa(int os, const QString& emRemessa) {
    if (emRemessa.trimmed().isEmpty()) return {};
    LogAviso(kAreaOS, QStringLiteral("parcela com boleto em remessa apagada"), QStringLiteral("OS %1: %2").arg(os).arg(emRemessa));
    return QStringLiteral("As parcelas ") + emRemessa +
           QString::fromUtf8(" desta O.S. foram em remessa ao banco, e o sistema não pede baixa por remessa.") +
           QStringLiteral("\r\n") + QString::fromUtf8("Peça ao banco a baixa da cobrança delas.");
}

// The history entry is written after the money is committed. A failure here is only logged,
// because reporting it as an error would suggest that the reversal did not happen.
void EventoDepois(TDados& d, int os, const QString& texto) {
    try {
        TOSController::GravarEvento(d, os, QStringLiteral("FINANCEIRO"), texto);
    } catch (const std::exception& e) {
        LogErro(kAreaOS, QStringLiteral("evento financeiro nao gravado"), QStringLiteral("OS %1 | %2").arg(os).arg(MensagemDaExcecao(e)));
    }
}
}  // namespace

// The whole financial side of an order reversed in the connection's current
// write, with the order row held so a receipt on another computer waits.
void TOSController::EscreverEstornoRecebimentosOS(TDados& d, int aOS) {
    // The caller must have started the transaction and must undo it if this throws; exceptions are
    // the only way a refusal or failure is reported.
    TravarLinha(d, QStringLiteral("OS_MASTER"), aOS);
    // PrepararEstornoTotal asked the same before the row was held. An installment may have been
    // received since then, so the question is put again under the lock.
    if (ParcelasRecebidas(d, aOS) >= 1) throw Excecao(kParcelaRecebida);
    const TContasDaEmpresaOS contas = ContasDaEmpresaOS(d);
    // One outflow per payment form and batch of origin, not per payment. Receipts of 50 and 30 in
    // cash from batch 7 and 20 in cash from batch 9 give two outflows, 80 and 20, each able to go
    // back to its own batch.
    TConsulta grupos = Ler(d,
                           QStringLiteral("select coalesce(P.FK_FORMA, 0) FORMA, coalesce(F.DESCRICAO, '') FDESC, "
                                          "coalesce(C.ID_SUBCAIXA, 0) LOTEORIG, sum(P.VALOR) TOT from OS_PAGAMENTO P left join "
                                          "FORMA_PAGAMENTO F on F.CODIGO = P.FK_FORMA left join CAIXA C on C.CODIGO = P.FK_CAIXA "
                                          "where P.FK_OS = :OS and coalesce(P.SITUACAO, 'A') = 'A' group by 1, 2, 3"),
                           {{"OS", aOS}});
    struct TGrupo {
        int Forma, Origem;
        QString Desc;
        Decimal Total;
    };
    // The groups are read to the end before the first outflow is written, so the writes do not run
    // under an open cursor.
    QList<TGrupo> lista;
    for (; !grupos.Eof(); grupos.Proximo())
        lista.append({grupos.Campo(0).ComoInteiro(), grupos.Campo(2).ComoInteiro(), grupos.Campo(1).ComoTexto(),
                      grupos.Campo(3).ComoDecimal()});
    for (const TGrupo& g : lista) {
        const TDestinoEstorno destino = LoteDoEstorno(d, g.Origem);
        LancarSaida(d, aOS, QStringLiteral("ESTORNO RECEB. OS No."), g.Forma, g.Desc, g.Total, destino, contas);
        LogInfo(kAreaOS, QStringLiteral("Estorno de recebimento lancado"),
                QStringLiteral("OS %1 | forma %2 | R$ %3 | lote de origem %4 | lote de destino %5")
                    .arg(aOS)
                    .arg(g.Forma)
                    .arg(Log2(g.Total))
                    .arg(g.Origem)
                    .arg(destino.Lote));
    }
    // Must run before the payments are marked 'E' below: the subselect finds them by status 'A',
    // and after the update it would find none and the client's credit would be lost.
    DevolverCredito(d, aOS,
                    QStringLiteral("select CODIGO from OS_PAGAMENTO where FK_OS = :OS and coalesce(SITUACAO, 'A') = 'A'"),
                    {{"OS", aOS}});
    // The mark keeps the payments out of any later reversal; running this again finds no group and
    // books nothing.
    Executar(d, QStringLiteral("update OS_PAGAMENTO set SITUACAO = 'E' where FK_OS = :OS and coalesce(SITUACAO, 'A') = 'A'"),
             {{"OS", aOS}});
    // Only installments with nothing received are cancelled, and those already cancelled are left
    // as they are.
    Executar(d,
             QStringLiteral("update CRECEBER set SITUACAO = 'C', VL_RESTANTE = 0 where FK_OS = :OS and coalesce(VRECEBIDO, 0) = 0 "
                            "and coalesce(SITUACAO, 'A') <> 'C'"),
             {{"OS", aOS}});
}

// Works in three steps: checks and bank, the database write, then the history entry. On success
// oMsg may still carry text, the warning about installments sent by remittance, so the result and
// not the message tells whether it worked.
bool TOSController::EstornarRecebimentosOS(TDados& d, int aOS, QString& oMsg) {
    oMsg.clear();
    QString emRemessa;
    Decimal recebido;
    try {
        if (!PrepararEstornoTotal(d, aOS, oMsg, emRemessa)) return false;
        // Read before the write, as the history entry needs the amount as it stood before the
        // reversal.
        recebido = TotalRecebidoOS(d, aOS);
    } catch (const std::exception& e) {
        oMsg = QStringLiteral("Falha no estorno: ") + MensagemDaExcecao(e);
        return false;
    }
    d.Transacao.Iniciar();
    try {
        EscreverEstornoRecebimentosOS(d, aOS);
        d.Transacao.Commit();
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        oMsg = QStringLiteral("Falha no estorno: ") + MensagemDaExcecao(e);
        return false;
    }
    EventoDepois(d, aOS,
                 QStringLiteral("Recebimentos estornados (R$ ") + MoedaComMilhar(recebido) +
                     QStringLiteral(") e parcelas em aberto excluidas"));
    oMsg = AvisoDeRemessa(aOS, emRemessa);
    return true;
}

// Reverses a single payment with its cash and credit. The order's installments and their boletos
// are left alone, so the bank is not involved.
bool TOSController::EstornarPagamentoOS(TDados& d, int aPagamento, QString& oMsg) {
    oMsg.clear();
    int os = 0, forma = 0, origem = 0;
    Decimal valor;
    QString desc;
    try {
        TConsulta p = Ler(d,
                          QStringLiteral("select P.FK_OS, P.VALOR, coalesce(P.SITUACAO, 'A') SIT, coalesce(P.FK_FORMA, 0) FORMA, "
                                         "coalesce(F.DESCRICAO, '') FDESC, coalesce(C.ID_SUBCAIXA, 0) LOTEORIG from OS_PAGAMENTO "
                                         "P left join FORMA_PAGAMENTO F on F.CODIGO = P.FK_FORMA left join CAIXA C on C.CODIGO = "
                                         "P.FK_CAIXA where P.CODIGO = :P"),
                          {{"P", aPagamento}});
        if (p.Vazia()) {
            oMsg = QStringLiteral("Pagamento nao encontrado.");
            return false;
        }
        // An early answer for the common case; the update inside the transaction is what settles
        // it when two computers try at once. A null status counts as still valid in both places.
        if (p.Campo(2).ComoTexto().trimmed() != SituacaoOS::Aberta) {
            oMsg = QStringLiteral("Este pagamento ja esta estornado.");
            return false;
        }
        os = p.Campo(0).ComoInteiro();
        valor = p.Campo(1).ComoDecimal();
        forma = p.Campo(3).ComoInteiro();
        desc = p.Campo(4).ComoTexto();
        origem = p.Campo(5).ComoInteiro();
    } catch (const std::exception& e) {
        oMsg = QStringLiteral("Falha no estorno: ") + MensagemDaExcecao(e);
        return false;
    }
    const TDestinoEstorno destino = LoteDoEstorno(d, origem);
    d.Transacao.Iniciar();
    try {
        // The payment row first: a second computer reversing it waits here
        // and then finds it reversed.
        if (Executar(d,
                     QStringLiteral("update OS_PAGAMENTO set SITUACAO = 'E' where CODIGO = :P and coalesce(SITUACAO, 'A') = 'A'"),
                     {{"P", aPagamento}}) != 1)
            throw TRecusaEstorno{QStringLiteral("Este pagamento ja esta estornado.")};
        // Reached only when this call itself turned the payment to 'E', so one payment cannot give
        // two outflows.
        LancarSaida(d, os, QStringLiteral("ESTORNO PAGTO OS No."), forma, desc, valor, destino, ContasDaEmpresaOS(d));
        LogInfo(kAreaOS, QStringLiteral("Estorno de pagamento lancado"),
                QStringLiteral("OS %1 | R$ %2 | lote de origem %3 | lote de destino %4")
                    .arg(os)
                    .arg(Log2(valor))
                    .arg(origem)
                    .arg(destino.Lote));
        // With the bare parameter as filter the condition becomes "in (:P)", that is, just this
        // payment.
        DevolverCredito(d, os, QStringLiteral(":P"), {{"P", aPagamento}});
        d.Transacao.Commit();
    } catch (const TRecusaEstorno& r) {
        DesfazerNivel(d.Transacao);
        oMsg = r.Mensagem;
        return false;
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        oMsg = QStringLiteral("Falha no estorno: ") + MensagemDaExcecao(e);
        return false;
    }
    EventoDepois(d, os, QStringLiteral("Pagamento estornado: R$ ") + MoedaComMilhar(valor));
    return true;
}

// Cancels in three steps: a trial of the status change, the checks and the bank's write-off, then
// the reversal and the real change in one transaction. Once the bank step has passed, a later
// failure leaves the order uncancelled but does not bring the boletos back.
TResultadoTransicaoOS TOSController::CancelarOS(TDados& d, int aOS, bool aSupervisorAutorizado, QString& oAviso) {
    oAviso.clear();
    TResultadoTransicaoOS r;
    // The move is tried first and undone: a cancellation the status machine
    // refuses must not reach the bank nor touch the money.
    d.Transacao.Iniciar();
    r = MudarStatusPorEspelho(d, aOS, SituacaoOS::Cancelada, aSupervisorAutorizado);
    DesfazerNivel(d.Transacao);
    if (!r.Sucesso) return r;
    // The trial left success in r although its change was undone. Without this reset the early
    // returns below would report a cancellation that did not take place.
    r.Sucesso = false;
    QString emRemessa;
    Decimal recebido;
    try {
        if (!PrepararEstornoTotal(d, aOS, r.Mensagem, emRemessa)) return r;
        recebido = TotalRecebidoOS(d, aOS);
    } catch (const std::exception& e) {
        r.Mensagem = QStringLiteral("Falha no estorno: ") + MensagemDaExcecao(e);
        return r;
    }
    // The reversal and the status change are one write.
    d.Transacao.Iniciar();
    try {
        EscreverEstornoRecebimentosOS(d, aOS);
        // Asked again for real, because the order may have changed since the trial. A refusal now
        // undoes the reversal too, so money is not returned for an order that stays open.
        r = MudarStatusPorEspelho(d, aOS, SituacaoOS::Cancelada, aSupervisorAutorizado);
        if (!r.Sucesso) {
            DesfazerNivel(d.Transacao);
            return r;
        }
        d.Transacao.Commit();
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        // Needed when the commit itself fails: by then r already holds the success of the status
        // change.
        r.Sucesso = false;
        r.Mensagem = QStringLiteral("Falha no estorno: ") + MensagemDaExcecao(e);
        return r;
    }
    // An order that had received nothing gets no financial entry in its history.
    if (recebido > Decimal())
        EventoDepois(d, aOS, QStringLiteral("Recebimentos estornados (R$ ") + MoedaComMilhar(recebido) +
                                 QStringLiteral(") e parcelas em aberto excluidas"));
    oAviso = AvisoDeRemessa(aOS, emRemessa);
    return r;
}
