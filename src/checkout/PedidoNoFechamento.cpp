#include "checkout/PedidoNoFechamento.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "pos/ConsultasPDV.h"

#include <QLocale>

namespace {
std::shared_ptr<IPedidoNoFechamento>& Instalado() {
    static std::shared_ptr<IPedidoNoFechamento> pedido;
    return pedido;
}
}

void DefinirPedidoNoFechamento(std::shared_ptr<IPedidoNoFechamento> pedido) { Instalado() = std::move(pedido); }
IPedidoNoFechamento* PedidoNoFechamento() { return Instalado().get(); }

bool PedidoPodeIrAoPagamento(TDados& dados, int venda) {
    if (!checanfce(dados, venda)) return true;
    LogAviso(QStringLiteral("Fechamento"), QStringLiteral("pedido com nota fiscal recusado"), QStringLiteral("venda %1").arg(venda));
    Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Pedido com nota fiscal"));
    return false;
}

TViasDoPedido ViasDoPedido(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select (select first 1 T.NVIAS from VENDAS_TERMINAIS T where T.NOME = :N), "
                                          "E.SEGUNDA_VIA_NFCE from EMPRESA E where E.CODIGO = :E"));
    q.Param(QStringLiteral("N")).ComoTexto(NomeDoTerminal(d));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    TViasDoPedido v;
    if (q.Vazia()) return v;
    v.Vias = q.Campo(0).EhNulo() ? 1 : q.Campo(0).ComoInteiro();
    v.OferecerSegunda = v.Vias == 1 && q.Campo(1).ComoTexto().trimmed().toUpper() == QLatin1String("S");
    return v;
}

TContatoDaVenda ContatoDaVenda(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select P.RAZAO, coalesce(nullif(trim(P.CELULAR1), ''), P.FONE1), (select E.FANTASIA "
                                          "from EMPRESA E where E.CODIGO = :E) from VENDAS_MASTER V left join PESSOA P on "
                                          "P.CODIGO = V.ID_CLIENTE where V.CODIGO = :V"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    if (q.Vazia()) return {};
    return {q.Campo(0).ComoTexto().trimmed(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed()};
}

QString TextoDaVendaParaWhatsApp(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(TOTAL, 0), coalesce(DESCONTO, 0) from VENDAS_MASTER where CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    auto reais = [&br](const Decimal& v) { return QStringLiteral("R$ ") + br.toString(v.ParaDouble(), 'f', 2); };
    QString t = QString::fromUtf8("Sua compra foi registrada com o número %1.").arg(venda, 4, 10, QLatin1Char('0')) +
                QStringLiteral("\r\n\r\nTotal: ") + reais(q.Vazia() ? Decimal() : q.Campo(0).ComoDecimal());
    if (!q.Vazia() && q.Campo(1).ComoDecimal() > Decimal()) t += QStringLiteral("\r\nDesconto: ") + reais(q.Campo(1).ComoDecimal());
    return t + QString::fromUtf8("\r\n\r\nObrigado pela preferência!");
}
