// How much of an order is received, parcelled or still open, and whether a
// line may be deleted or lowered without breaking a fiscal document or the
// money already taken.
#include "services/OSController.h"

#include "registers/Moeda.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

namespace {
// Shared by the deletion and reduction checks, so both refuse a cancelled order in the same words.
const QString kCancelada = QString::fromUtf8("Esta O.S está CANCELADA e não aceita mais alteração de itens.");

Decimal ValorDecimal(TDados& d, const QString& sql, int os) { return R2(DecimalDe(Valor(d, sql, {{"OS", os}}, 0))); }

// Received plus parcelled: the money the order already has.
Decimal Pago(TDados& d, int os) { return R2(TOSController::TotalRecebidoOS(d, os) + TOSController::TotalParceladoOS(d, os)); }

// acao opens the second sentence and fim closes the last one, so fim must bring its own full stop.
QString AbaixoDoPago(const Decimal& pago, const Decimal& novoTotal, const QString& acao, const QString& fim) {
    return QStringLiteral("Esta O.S já tem R$ ") + MoedaComMilhar(pago) + QStringLiteral(" recebido ou parcelado.\r\n\r\n") +
           acao + QStringLiteral(" deixaria o total da O.S em R$ ") + MoedaComMilhar(novoTotal) +
           QString::fromUtf8(", menor que o valor já recebido.\r\nEstorne o recebimento na aba Financeiro antes de ") + fim;
}
}  // namespace

// Counts payments whose SITUACAO is 'A' or null. An order without payments sums to null, which
// coalesce turns into 0.
Decimal TOSController::TotalRecebidoOS(TDados& d, int aOS) {
    return ValorDecimal(d, QStringLiteral("select coalesce(sum(VALOR), 0) V from OS_PAGAMENTO where FK_OS = :OS and "
                                          "coalesce(SITUACAO, 'A') = 'A'"),
                        aOS);
}

// Here the filter is the reverse of the payments one: every instalment counts unless its SITUACAO
// is 'C', whether or not it has been settled.
Decimal TOSController::TotalParceladoOS(TDados& d, int aOS) {
    return ValorDecimal(d, QStringLiteral("select coalesce(sum(VALOR), 0) V from CRECEBER where FK_OS = :OS and "
                                          "coalesce(SITUACAO, 'A') <> 'C'"),
                        aOS);
}

Decimal TOSController::SaldoPendenteOS(TDados& d, int aOS) {
    const Decimal total = ValorDecimal(d, QStringLiteral("select coalesce(TOTAL_GERAL, 0) V from OS_MASTER where CODIGO = :OS"), aOS);
    const Decimal saldo = R2(total - TotalRecebidoOS(d, aOS) - TotalParceladoOS(d, aOS));
    // Never negative: a total of 500 with 300 received and 150 parcelled leaves 50, while 600
    // received gives 0, not -100.
    return saldo < Decimal() ? Decimal(0, 2) : saldo;
}

// True means the deletion may go ahead and oMsg is empty; false comes with the reason in oMsg.
// Status and stock are judged first, then the money.
bool TOSController::PodeExcluirItemOS(TDados& d, int aOS, int aItem, QString& oMsg) {
    oMsg.clear();
    // Codes of zero or less have no stored row to protect, so nothing is queried.
    if (aOS <= 0 || aItem <= 0) return true;
    TConsulta os = Ler(d, QStringLiteral("select coalesce(SITUACAO, 'A') SIT, coalesce(TOTAL_GERAL, 0) TOT from OS_MASTER where "
                                         "CODIGO = :OS"),
                       {{"OS", aOS}});
    if (os.Vazia()) return true;
    const QString sit = os.Campo(0).ComoTexto().trimmed();
    const Decimal tot = os.Campo(1).ComoDecimal();
    // One reason at most is reported. The item's stock is looked up only when the order's status
    // has not already refused.
    if (sit == SituacaoOS::Cancelada) oMsg = kCancelada;
    else if (sit == SituacaoOS::Faturada)
        oMsg = QString::fromUtf8("Esta O.S já está FATURADA: os itens originaram documento fiscal e não podem mais ser excluídos.");
    else if (sit == SituacaoOS::Concluida)
        oMsg = QString::fromUtf8("Esta O.S já está CONCLUÍDA e o estoque das peças já foi baixado.\r\n\r\nPara excluir itens, "
                                 "reabra a O.S pelo botão F3 · Alterar da lista de O.S: a reabertura estorna o estoque.");
    else if (ItemComEstoqueBaixado(d, aItem))
        oMsg = QStringLiteral("Item com estoque baixado: reabra a O.S antes de excluir o item.");
    if (!oMsg.isEmpty()) return false;
    const Decimal pago = Pago(d, aOS);
    // With nothing received or parcelled, the total may fall freely.
    if (pago > Decimal()) {
        const Decimal linha = DecimalDe(Valor(d, QStringLiteral("select coalesce(TOTAL, 0) V from OS_DETALHE where CODIGO = :I"),
                                              {{"I", aItem}}, 0));
        const Decimal novo = R2(tot - linha);
        // With a total of 500 and 300 paid, removing a line of 250 leaves 250 and is refused; a
        // line of 200 leaves exactly 300 and passes. kMeioCentavo is the slack allowed in the
        // comparison.
        if (novo < pago - kMeioCentavo) {
            oMsg = AbaixoDoPago(pago, novo, QStringLiteral("Excluir este item"), QStringLiteral("excluir o item."));
            return false;
        }
    }
    return true;
}

// Same contract as PodeExcluirItemOS, but only cancelled and billed orders refuse by status; a
// completed one goes on to the money check.
bool TOSController::PodeReduzirItemOS(TDados& d, int aOS, int aItem, const Decimal& aNovoTotalItem, QString& oMsg) {
    oMsg.clear();
    if (aOS <= 0 || aItem <= 0) return true;
    TConsulta q = Ler(d,
                      QStringLiteral("select coalesce(m.SITUACAO, 'A') SIT, coalesce(m.TOTAL_GERAL, 0) TOT, (select "
                                     "coalesce(d.TOTAL, 0) from OS_DETALHE d where d.CODIGO = :I) ITEM from OS_MASTER m where "
                                     "m.CODIGO = :OS"),
                      {{"I", aItem}, {"OS", aOS}});
    if (q.Vazia()) return true;
    const QString sit = q.Campo(0).ComoTexto().trimmed();
    const Decimal tot = q.Campo(1).ComoDecimal(), item = q.Campo(2).ComoDecimal();
    // Only a drop is judged: a line of 100 changed to 100 or 120 returns here, before status and
    // money are looked at.
    if (R2(aNovoTotalItem - item) >= Decimal()) return true;
    if (sit == SituacaoOS::Cancelada) oMsg = kCancelada;
    else if (sit == SituacaoOS::Faturada)
        oMsg = QString::fromUtf8("Esta O.S já está FATURADA: os itens originaram documento fiscal e o valor deles não pode "
                                 "mais ser reduzido.");
    if (!oMsg.isEmpty()) return false;
    const Decimal pago = Pago(d, aOS);
    // Swaps the old line for the new one in the order's total: 500 with a line going from 200 to
    // 150 becomes 450.
    const Decimal novo = R2(aNovoTotalItem + tot - item);
    if (pago > Decimal() && novo < pago - kMeioCentavo) {
        oMsg = AbaixoDoPago(pago, novo, QStringLiteral("Reduzir este item"), QStringLiteral("reduzir o item."));
        return false;
    }
    return true;
}
