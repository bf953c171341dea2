/*
 * Collects the PIX part of a sale when it is closed, and also reconciles charges left active over
 * a period. ReceberPixDinamicoDaVenda checks the provider's configuration, settles the sale's old
 * charges, subtracts what is already concluded and hands the rest to the window callback. Both the
 * sale path and the period path go through AcertarCobrancaPix, which queries the provider and
 * records the outcome. They differ on failure: the sale path throws, so no second charge starts,
 * while the period path counts the failure and goes on.
 */
#include "checkout/PixDinamicoNoFechamento.h"

#include "checkout/CobrancaPix.h"
#include "checkout/DmPix.h"
#include "checkout/RegistroPix.h"
#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

namespace {
const QString kArea = QStringLiteral("Fechamento");

// The payer of the charge: the sale's consumer document when valid, with the customer's name.
void Pagador(TDados& d, int venda, TPedidoPixDinamico& p) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT V.CPF_NOTA, P.RAZAO FROM VENDAS_MASTER V LEFT JOIN PESSOA P ON P.CODIGO = V.ID_CLIENTE "
                                          "WHERE V.CODIGO = :V"));
    q.Param(QStringLiteral("V")) = venda;
    q.Abrir();
    // Leaving here keeps both Doc and Nome empty, so a name is never passed on without its
    // document.
    if (q.Vazia() || !DocumentoValido(q.Campo(0).ComoTexto())) return;
    p.Doc = ApenasDigitos(q.Campo(0).ComoTexto());
    p.Nome = q.Campo(1).ComoTexto().trimmed();
}

}  // namespace

TAcertoPix AcertarCobrancaPix(TDados& d, const TLinhaPix& l, bool expirar, TCobrancaPendente* pendente, QString* erro) {
    TDmPix& pix = DmPix(d);
    // The query must go to the provider that issued this charge, which l.PSP names, so that
    // provider is selected before ConsultarCobranca.
    pix.ConfigurarPSP(pix.CodigoPSPPorNome(l.PSP));
    QString status, e2eid, falha, brcode;
    if (!pix.ConsultarCobranca(l.TxId, status, e2eid, falha, &brcode)) {
        GravarLogPix(QStringLiteral("ConsultarCobranca: ") + falha);
        if (erro) *erro = falha;
        return TAcertoPix::Falhou;
    }
    if (status == QLatin1String("CONCLUIDA")) {
        RegistroPix::RegistrarPagamento(d, l.Codigo, l.Venda, e2eid, l.TxId);
        LogInfo(kArea, QStringLiteral("PIX pendente pago"), QStringLiteral("venda %1 | pix %2 | %3").arg(l.Venda).arg(l.Codigo).arg(l.Valor.ParaTexto()));
        return TAcertoPix::Paga;
    }
    if (status.startsWith(QLatin1String("REMOVIDA"))) {
        RegistroPix::AtualizarStatus(d, l.Codigo, status);
        return TAcertoPix::Removida;
    }
    // Lifetime minus age: with a lifetime of 3600 s, a charge created 3500 s ago has 100 left, and
    // one created 3700 s ago has -100.
    const qint64 restam = pix.ExpiracaoSeg() - l.DataHora.secsTo(Relogio::Agora());
    // Reached only after the provider has answered and the charge is neither paid nor removed, so
    // a payment made near the deadline is still recorded rather than expired.
    if (expirar && restam <= 0) {
        RegistroPix::AtualizarStatus(d, l.Codigo, QStringLiteral("EXPIRADA"));
        return TAcertoPix::Expirada;
    }
    // The first payable charge wins; later ones leave it untouched. The floor of 1 matters when
    // `expirar` is false, where restam can be zero or negative.
    if (pendente && !pendente->Existe()) *pendente = {l.Codigo, l.TxId, brcode, l.Valor, static_cast<int>(qMax<qint64>(1, restam))};
    return TAcertoPix::Ativa;
}

TCobrancaPendente AcertarCobrancasDaVenda(TDados& d, int venda) {
    TCobrancaPendente pendente;
    for (const TLinhaPix& l : RegistroPix::DaVenda(d, venda, QStringLiteral("ATIVA"))) {
        QString erro;
        if (AcertarCobrancaPix(d, l, true, &pendente, &erro) == TAcertoPix::Falhou)
            throw Excecao(QString::fromUtf8("Há uma cobrança PIX desta venda aguardando pagamento e o PSP não respondeu sobre ela (") +
                          erro + QString::fromUtf8("). Nada foi cobrado de novo: tente concluir outra vez."));
    }
    return pendente;
}

TResumoAcertoPix AcertarAtivasDoPeriodo(TDados& d, const QDate& de, const QDate& ate) {
    TResumoAcertoPix r;
    for (const TLinhaPix& l : RegistroPix::Listar(d, de, ate, QStringLiteral("ATIVA"))) {
        // A charge without a TxId cannot be looked up, so it is left out of Consultadas too.
        if (l.TxId.isEmpty()) continue;
        ++r.Consultadas;
        try {
            switch (AcertarCobrancaPix(d, l, false, nullptr, nullptr)) {
            case TAcertoPix::Paga: ++r.Confirmadas; break;
            case TAcertoPix::Removida: ++r.Removidas; break;
            case TAcertoPix::Falhou: ++r.Falhas; break;
            // With `expirar` false the result Expirada cannot occur, so this branch counts just
            // the charges still active.
            default: ++r.Ativas; break;
            }
        } catch (const std::exception& e) {
            // An exception spoils one charge, not the run. As Consultadas was raised before the
            // try, it still equals the sum of the other four counters.
            GravarLogPix(QStringLiteral("Conciliacao pix codigo=%1: %2").arg(l.Codigo).arg(MensagemDaExcecao(e)));
            ++r.Falhas;
        }
    }
    return r;
}

bool ReceberPixDinamicoDaVenda(TDados& d, int venda, const Decimal& total, const TJanelaPixDinamico& janela) {
    const int banco = ProvedorPixDaEmpresa(d);
    QString msg;
    if (!DmPix(d).ConfiguracaoValida(banco, msg)) {
        LogErro(kArea, QStringLiteral("PIX sem configuracao valida"), QStringLiteral("banco %1 | %2").arg(banco).arg(msg));
        throw Excecao(msg);
    }
    TPedidoPixDinamico p;
    // Must come before the subtraction below: a charge found paid here then counts as concluded.
    // With a total of 100.00 and 60.00 concluded, 40.00 remains to collect.
    p.Pendente = AcertarCobrancasDaVenda(d, venda);
    p.Valor = (total - RegistroPix::ConcluidoDaVenda(d, venda)).ComEscala(2);
    if (p.Valor <= Decimal()) return true;
    LogPasso(kArea, QStringLiteral("cobranca PIX"), QStringLiteral("venda %1 | %2 | banco %3").arg(venda).arg(p.Valor.ParaTexto()).arg(banco));
    p.Venda = venda;
    p.Banco = banco;
    p.Descricao = QStringLiteral("Referente a Venda Num: %1").arg(venda);
    Pagador(d, venda, p);
    // A missing callback is treated like a window closed without payment.
    if (!janela || !janela(d, p)) return false;
    LogInfo(kArea, QStringLiteral("PIX recebido"), QStringLiteral("venda %1 | %2").arg(venda).arg(p.Valor.ParaTexto()));
    return true;
}
