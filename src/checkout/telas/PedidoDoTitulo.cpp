/*
 * Prints the order of a stored sale, as an A4 report or as text on the receipt printer.
 * ImprimirPedidoDoTitulo chooses by its bobina flag: the A4 side is handed to ImprimirPedidoA4,
 * which reads the sale, loads its items into a report and opens it, while the roll side gets
 * ready-made lines and sends them to the printer. Both tell the operator when there is no such
 * sale and then print nothing. InstalarPedidoDoTitulo puts the title's version in the shared
 * services table, so callers need not know this unit.
 */
#include "checkout/telas/PedidoDoTitulo.h"

#include "checkout/PedidoA4.h"
#include "checkout/PedidoNoFechamento.h"
#include "core/data/Dados.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/ConsultasPDV.h"
#include "pos/ReimpressaoPDV.h"
#include "ui/reports/RelatorioHtml.h"

namespace {
// Pads to four digits and never cuts: 57 gives "0057", 12345 stays "12345".
QString Quatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Each part is added only when the sale has it, so a missing time or seller leaves no empty label
// in the subtitle.
QString SubtituloA4(const TVendaA4& v) {
    QString t;
    if (v.Emissao.isValid()) t = QStringLiteral("Data ") + v.Emissao.toString(QStringLiteral("dd/MM/yyyy"));
    if (v.Hora.isValid()) t += QString::fromUtf8(" às ") + v.Hora.toString(QStringLiteral("hh:mm"));
    if (!v.Vendedor.isEmpty()) t += QStringLiteral("  |  Vendedor: ") + v.Vendedor;
    return t;
}

// comEndereco rules more than the address: the phone and the payment method go with it. Those two
// and the customer are printed even when blank, while the other lines are dropped when empty.
void InformacoesA4(TRelatorioHtml& r, const TVendaA4& v, bool comEndereco) {
    r.AddInfo(QStringLiteral("Cliente: ") + v.Cliente);
    if (!v.Documento.isEmpty()) r.AddInfo(QStringLiteral("CPF/CNPJ: ") + v.Documento);
    if (comEndereco) {
        if (!v.Endereco.isEmpty()) r.AddInfo(QString::fromUtf8("Endereço: ") + v.Endereco);
        if (!v.BairroCidade.isEmpty()) r.AddInfo(QStringLiteral("Bairro/Cidade: ") + v.BairroCidade);
        r.AddInfo(QStringLiteral("Fone: ") + v.Fone);
        r.AddInfo(QStringLiteral("Forma de pagamento: ") + v.Pagamento);
    }
    if (!v.Observacoes.isEmpty()) r.AddInfo(QString::fromUtf8("Observações: ") + v.Observacoes);
}
}  // namespace

void ImprimirPedidoA4(TDados& d, int venda, bool comEndereco) {
    const QString area = QStringLiteral("Vendas"), evento = QStringLiteral("pedido em A4");
    LogPasso(area, evento, QStringLiteral("venda %1").arg(venda));
    const std::optional<TVendaA4> v = LerVendaA4(d, venda);
    // The cast to void lets a function without a result warn and leave in one statement; the same
    // form is used further down.
    if (!v) return void(Avisar(QStringLiteral("Imprimir o pedido"), QString::fromUtf8("O pedido %1 não foi encontrado.").arg(venda)));
    TRelatorioHtml r(QString::fromUtf8("Pedido de Venda nº ") + Quatro(venda), SubtituloA4(*v));
    r.ComLogo = true;
    InformacoesA4(r, *v, comEndereco);
    // The second argument is the dataset column to show, so these names must match what the query
    // set up by PrepararItensA4 returns.
    r.AddColuna(QStringLiteral("Item"), QStringLiteral("ITEM"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
    r.AddColuna(QString::fromUtf8("Cód."), QStringLiteral("ID_PRODUTO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
    r.AddColuna(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, QString(), false);
    r.AddColuna(QStringLiteral("Und"), QStringLiteral("UNIDADE"), TAlinRel::raCentro, QString(), false);
    r.AddColuna(QStringLiteral("Qtd."), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), false);
    r.AddColuna(QStringLiteral("Preço R$"), QStringLiteral("PRECO"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
    r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("VALOR_ITEM"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
    TConsulta itens(d.Conexao);
    PrepararItensA4(itens, venda);
    itens.Abrir();
    r.CarregarDataset(itens);
    // The number of rows is known only after loading, so an order without items is caught here,
    // before any report opens.
    if (r.QtdLinhas() == 0)
        return void(Avisar(QStringLiteral("Imprimir o pedido"), QString::fromUtf8("O pedido %1 não tem itens para imprimir.").arg(venda)));
    r.AddResumo(QStringLiteral("Subtotal"), v->Subtotal, false);
    // The discount line appears only when there is one; without it the summary goes straight from
    // subtotal to total.
    if (!v->Desconto.EhZero()) r.AddResumo(QStringLiteral("Desconto"), v->Desconto, false);
    r.AddResumo(QStringLiteral("Total"), v->Total, true);
    // The receipt statement carries the day of printing, not the day of the sale, since it is
    // signed when the goods are handed over on this sheet.
    r.RotuloAssinatura = QStringLiteral("Declaro que recebi os itens descritos acima. ") + v->Lugar + QStringLiteral(", ") +
                         Relogio::Agora().date().toString(QStringLiteral("dd/MM/yyyy"));
    r.Abrir();
    LogInfo(area, evento, QStringLiteral("%1 item(ns)").arg(r.QtdLinhas()));
}

void ImprimirPedidoDoTitulo(TDados& d, int titulo, int venda, bool comEndereco, bool bobina) {
    const QString area = QStringLiteral("Financeiro");
    const QString referencia = QStringLiteral("titulo=%1 venda=%2").arg(titulo).arg(venda);
    if (!bobina) {
        LogPasso(area, QStringLiteral("pedido do titulo (A4)"), referencia);
        // The A4 route does its own check for a missing sale and its own logging, so nothing more
        // is done here.
        return ImprimirPedidoA4(d, venda, comEndereco);
    }
    const QStringList linhas = TextoPedidoDoTitulo(d, venda, ColunasDaReimpressao(d), comEndereco, Relogio::Agora());
    // No lines is taken to mean that the sale is gone. It leaves before caixa.txt is written, so
    // the last text kept there survives.
    if (linhas.isEmpty())
        return void(Informar(QStringLiteral("Sem pedido de venda"),
                             QString::fromUtf8("A venda %1, de onde este título nasceu, não existe mais.").arg(venda)));
    LogPasso(area, QStringLiteral("pedido do titulo (bobina)"), referencia);
    GuardarTextoImpresso(QStringLiteral("caixa.txt"), linhas);
    // A printer failure stays here: it is logged with the title and the sale, shown to the
    // operator, and not passed on to whoever called the service.
    try {
        ImpressaoNFe::ImprimirTextoNaBobina(ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d)), linhas);
    } catch (const std::exception& e) {
        LogErro(area, QStringLiteral("pedido do titulo nao impresso"), referencia + QStringLiteral(" | ") + MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao imprimir!"));
        return;
    }
    // Reached only when the send raised nothing; it records that the text was sent, not that paper
    // came out.
    LogInfo(area, QStringLiteral("pedido do titulo (bobina)"), QStringLiteral("venda=%1 enviado para a impressora").arg(venda));
}

// The stored function keeps a pointer to dados, not a copy, so dados must outlive every call made
// through the service. Installing again replaces the function set before.
void InstalarPedidoDoTitulo(TDados& dados) {
    TDados* d = &dados;
    ServicosVizinhos().ImprimirPedidoDoTitulo = [d](int titulo, int venda, bool comEndereco, bool bobina) {
        ImprimirPedidoDoTitulo(*d, titulo, venda, comEndereco, bobina);
    };
}
