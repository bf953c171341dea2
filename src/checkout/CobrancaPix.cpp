#include "checkout/CobrancaPix.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
const QString kArea = QStringLiteral("Fechamento");
}

Decimal TotalPIXDaVenda(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT SUM(v.VALOR) FROM VENDAS_FPG v LEFT JOIN FORMA_PAGAMENTO f ON f.CODIGO = v.ID_FORMA "
                                          "WHERE v.VENDAS_MASTER = :V AND v.TIPO = 'I' AND v.VALOR > 0 "
                                          "AND COALESCE(f.USA_TEF, 'N') <> 'S' AND COALESCE(f.USA_SUPERTEF, 'N') <> 'S'"));
    q.Param(QStringLiteral("V")) = venda;
    q.Abrir();
    return q.Campo(0).EhNulo() ? Decimal() : q.Campo(0).ComoDecimal().ComEscala(4);
}

int ProvedorPixDaEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT API_PIX_BANCO FROM EMPRESA WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? kSemProvedorPix : q.Campo(0).ComoInteiro();
}

void TCobrancaPix::ReceberPIX(TDados& d, int venda) {
    const Decimal total = TotalPIXDaVenda(d, venda);
    if (total.EhZero()) return;
    const int banco = ProvedorPixDaEmpresa(d);
    // A shop that never chose how it receives PIX takes the line as entered
    // (the money arrived on its own account, as before there was a PIX module).
    if (banco == kSemProvedorPix) return;
    // A dynamic charge's receipt is the provider's word, kept in the PIX table:
    // that is what spares a second charge, in this screen or any later one.
    if (banco != kProvedorPixEstatico) return ReceberPIXDinamico(d, venda, total);
    // What was received before (an earlier conclusion of this sale) is not asked again.
    const Decimal falta = total - m_recebido.value(venda);
    if (falta <= Decimal()) return;
    LogPasso(kArea, QStringLiteral("cobranca PIX"),
             QStringLiteral("venda %1 | %2 | banco %3").arg(venda).arg(falta.ComEscala(2).ParaTexto()).arg(banco));
    ReceberPIXEstatico(d, venda, falta);
    m_recebido[venda] = total;
    LogInfo(kArea, QStringLiteral("PIX recebido"), QStringLiteral("venda %1 | %2").arg(venda).arg(falta.ComEscala(2).ParaTexto()));
}

void TCobrancaPix::ReceberPIXEstatico(TDados& d, int venda, const Decimal& valor) {
    const TPedidoPixEstatico pedido{valor, QString::number(venda), QStringLiteral("PV") + QString::number(venda)};
    if (!m_estatico || !m_estatico(d, pedido))
        throw Excecao(QString::fromUtf8("PAGAMENTO PIX NÃO RECEBIDO, TENTE NOVAMENTE!"));
}

void TCobrancaPix::ReceberPIXDinamico(TDados& d, int venda, const Decimal& total) {
    if (!m_dinamica) return;  // no provider module: the line stands as entered
    if (!m_dinamica(d, venda, total)) throw Excecao(QString::fromUtf8("PAGAMENTO PIX CANCELADO, VERIFIQUE E TENTE NOVAMENTE!"));
}
