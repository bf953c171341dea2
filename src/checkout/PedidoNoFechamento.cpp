/*
 * Supports the end of a sale with the texts and checks around its order: whether it may be paid,
 * how many copies to print, the payment summary, product tickets, and the WhatsApp message with
 * its PDF. Printing and sending are reached through two process-wide slots that other modules
 * fill, so callers must expect null from the getters. Most functions read the database through a
 * query of their own and return plain values. Only the payment summary is written back to the
 * sale. Failing to keep a printed text or to draw the PDF is logged, and the closing goes on.
 */
#include "checkout/PedidoNoFechamento.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/base/PastaDoPrograma.h"
#include "pos/ConsultasPDV.h"
#include "pos/RegrasCupomPedido.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

namespace {
// Holds the one installed printout for the whole process. The static is created on first use, so
// installing does not depend on the initialisation order of other files.
std::shared_ptr<IPedidoNoFechamento>& Instalado() {
    static std::shared_ptr<IPedidoNoFechamento> pedido;
    return pedido;
}
}

void DefinirPedidoNoFechamento(std::shared_ptr<IPedidoNoFechamento> pedido) { Instalado() = std::move(pedido); }
// The pointer is borrowed: the slot keeps ownership, and installing another printout may destroy
// the one returned here.
IPedidoNoFechamento* PedidoNoFechamento() { return Instalado().get(); }

bool PedidoPodeIrAoPagamento(TDados& dados, int venda) {
    // Only a sale for which checanfce answers true is stopped; the refusal is logged before the
    // operator is warned.
    if (!checanfce(dados, venda)) return true;
    LogAviso(QStringLiteral("Fechamento"), QStringLiteral("pedido com nota fiscal recusado"), QStringLiteral("venda %1").arg(venda));
    Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Pedido com nota fiscal"));
    return false;
}

TViasDoPedido ViasDoPedido(TDados& d) {
    // The copies come as a subselect of the company row, so a terminal without a row in
    // VENDAS_TERMINAIS still gives a result, with a null NVIAS.
    TConsulta q(d.Conexao, QStringLiteral("select (select first 1 T.NVIAS from VENDAS_TERMINAIS T where T.NOME = :N), "
                                          "E.SEGUNDA_VIA_NFCE from EMPRESA E where E.CODIGO = :E"));
    q.Param(QStringLiteral("N")).ComoTexto(NomeDoTerminal(d));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    TViasDoPedido v;
    if (q.Vazia()) return v;
    // Null means not configured and gives one copy, while a stored 0 is kept and means none. The
    // second copy is offered only when the count is exactly 1, so a terminal set to 2 is not
    // asked.
    v.Vias = q.Campo(0).EhNulo() ? 1 : q.Campo(0).ComoInteiro();
    v.OferecerSegunda = v.Vias == 1 && q.Campo(1).ComoTexto().trimmed().toUpper() == QLatin1String("S");
    return v;
}

TContatoDaVenda ContatoDaVenda(TDados& d, int venda) {
    // nullif turns a blank mobile into null so that coalesce falls through to FONE1. The left join
    // keeps a sale without a customer, which still brings the company's name.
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
    // Brazilian format with thousands grouped: 1234.5 becomes "R$ 1.234,50".
    auto reais = [&br](const Decimal& v) { return QStringLiteral("R$ ") + br.toString(v.ParaDouble(), 'f', 2); };
    // The number is padded to at least four digits: 42 shows as 0042, while 12345 stays whole. A
    // sale that is not found shows a total of zero.
    QString t = QString::fromUtf8("Sua compra foi registrada com o número %1.").arg(venda, 4, 10, QLatin1Char('0')) +
                QStringLiteral("\r\n\r\nTotal: ") + reais(q.Vazia() ? Decimal() : q.Campo(0).ComoDecimal());
    if (!q.Vazia() && q.Campo(1).ComoDecimal() > Decimal()) t += QStringLiteral("\r\nDesconto: ") + reais(q.Campo(1).ComoDecimal());
    return t + QString::fromUtf8("\r\n\r\nObrigado pela preferência!");
}

namespace {
// Unlike the WhatsApp text, the summary leaves out the thousands separator: 1234.5 becomes
// "1234,50".
QString Valor2(const Decimal& v) {
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    return br.toString(v.ParaDouble(), 'f', 2);
}
}  // namespace

QString TextoDasFormasDePagamento(TDados& d, int venda) {
    // P.VALOR > 0 also drops lines with a null value. The left join keeps a line whose method no
    // longer exists, with an empty name before the colon.
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(F.DESCRICAO, ''), P.VALOR from VENDAS_FPG P left join FORMA_PAGAMENTO F "
                                          "on F.CODIGO = P.ID_FORMA where P.VENDAS_MASTER = :V and P.VALOR > 0 order by P.CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    // The opening bar is written once and each line adds its own closing one: 50 in DINHEIRO and
    // 20 in PIX give "|DINHEIRO:50,00|PIX:20,00|".
    QString t = QStringLiteral("|");
    for (; !q.Eof(); q.Proximo())
        t += q.Campo(0).ComoTexto().trimmed() + QLatin1Char(':') + Valor2(q.Campo(1).ComoDecimal()) + QLatin1Char('|');
    return t;
}

void GravarFormasDePagamento(TDados& d, int venda) {
    // The column holds 250 characters: a sale of many lines keeps the first ones.
    const QString texto = TextoDasFormasDePagamento(d, venda).left(250);
    // The summary is already built at this point, so the write holds nothing but the update.
    d.GravarAtomico(QStringLiteral("formas de pagamento da venda %1").arg(venda), [&] {
        TConsulta q(d.Conexao, QStringLiteral("update VENDAS_MASTER set FORMA_PAGAMENTO = :F where CODIGO = :V"));
        q.Param(QStringLiteral("F")).ComoTexto(texto);
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
        q.Executar();
    });
}

QList<QStringList> TicketsDaVenda(TDados& d, int venda, int colunas, const QDateTime& agora) {
    // The inner join on PRODUTO limits the rows to items whose product exists and has
    // IMPRIME_TICKET = 'S'; a sale with none gives an empty list.
    TConsulta q(d.Conexao, QStringLiteral("select V.DATA_EMISSAO, I.CODIGO, I.ID_PRODUTO, P.DESCRICAO, I.QTD, "
                                          "(select first 1 E.FANTASIA from EMPRESA E where E.CODIGO = :E), "
                                          "(select first 1 S.NOME from VENDEDORES S where S.CODIGO = V.FK_VENDEDOR) "
                                          "from VENDAS_DETALHE I join VENDAS_MASTER V on V.CODIGO = I.FKVENDA join PRODUTO P on "
                                          "P.CODIGO = I.ID_PRODUTO where I.FKVENDA = :V and P.IMPRIME_TICKET = 'S' order by I.ITEM"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    QList<QStringList> tickets;
    for (; !q.Eof(); q.Proximo()) {
        const Decimal qtd = q.Campo(4).ComoDecimal();
        // The quantity is cut, not rounded: 2.7 gives 2 tickets. Below one but above zero, such as
        // 0.4, gives 1, and zero or a negative quantity gives none.
        int quantos = static_cast<int>(qtd.Truncado(0).ParaDouble());
        if (quantos < 1 && qtd > Decimal()) quantos = 1;
        // The date is the sale's issue date, but the time comes from `agora`, so all tickets of
        // one call show the same time even on a later reprint.
        const QStringList ticket{
            QStringLiteral("<n>") + q.Campo(5).ComoTexto().trimmed() + QStringLiteral("</n>"),
            QStringLiteral("</linha_simples>"),
            QStringLiteral("<n>") +
                CentralizarEntreAsteriscos(QStringLiteral("TICKET No. %1").arg(q.Campo(1).ComoInteiro(), 4, 10, QLatin1Char('0')), colunas) +
                QStringLiteral("</n>"),
            QStringLiteral("DATA:") + q.Campo(0).ComoData().toString(QStringLiteral("dd/MM/yyyy")).left(33),
            QStringLiteral("Hora:") + agora.time().toString(QStringLiteral("hh:mm:ss")),
            QStringLiteral("Vendedor:") + q.Campo(6).ComoTexto().trimmed(),
            QStringLiteral("</linha_simples>"),
            QStringLiteral("<n>") + q.Campo(3).ComoTexto().trimmed() + QStringLiteral("</n>"),
            QStringLiteral("</linha_simples>"),
            QStringLiteral("</corte>")};
        // The copies of one item are identical, number included, because the number is the item
        // row's code and not a count of tickets.
        for (int i = 0; i < quantos; ++i) tickets << ticket;
    }
    return tickets;
}

void GuardarTextoImpresso(const QString& arquivo, const QStringList& linhas) {
    QFile f(PastaDoPrograma::Arquivo(arquivo));
    // Truncate drops the previous text, so each file name keeps just the last print. A file that
    // cannot be opened is logged and skipped without raising, since the copy is secondary to the
    // print itself.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        LogAviso(QStringLiteral("Fechamento"), QStringLiteral("texto impresso nao guardado"), f.fileName() + QStringLiteral(" | ") +
                                                                                                    f.errorString());
        return;
    }
    // The temporary stream flushes when it is destroyed at the end of this statement, while `f` is
    // still open.
    QTextStream(&f) << linhas.join(QLatin1Char('\n')) << '\n';
}

namespace {
// Same kind of slot as the printout's, kept apart so that either can be installed without the
// other.
std::shared_ptr<IWhatsAppDaVenda>& WhatsAppInstalado() {
    static std::shared_ptr<IWhatsAppDaVenda> envio;
    return envio;
}
}  // namespace

void DefinirWhatsAppDaVenda(std::shared_ptr<IWhatsAppDaVenda> envio) { WhatsAppInstalado() = std::move(envio); }
IWhatsAppDaVenda* WhatsAppDaVenda() { return WhatsAppInstalado().get(); }

// An empty `anexo`, which is what GerarPDFDaNFCe returns on failure, selects the wording that says
// the document could not be attached. The file itself is not touched here.
QString MensagemDaVendaParaWhatsApp(TDados& d, int venda, const QString& anexo, const QString& palavra) {
    return TextoDaVendaParaWhatsApp(d, venda) + (anexo.isEmpty() ? QStringLiteral("\r\n\r\n(nao foi possivel anexar o %1)").arg(palavra)
                                                                : QStringLiteral("\r\n\r\nSegue o %1 em anexo.").arg(palavra));
}

QString GerarPDFDaNFCe(TDados& d, int venda) {
    // The receipt is drawn with the program's fonts: a process without them
    // (a service with no screen) sends the message without the attachment.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    try {
        // A sale may have several NFC-e rows; the highest CODIGO, the last one, is drawn. Federal
        // and import taxes are added into one figure, with nulls counted as zero so that one
        // missing value does not void the sum.
        TConsulta q(d.Conexao, QStringLiteral("select first 1 CHAVE, XML, SITUACAO, coalesce(TRIB_FED, 0) + coalesce(TRIB_IMP, 0), "
                                              "coalesce(TRIB_MUN, 0), coalesce(TRIB_EST, 0) from NFCE_MASTER where FK_VENDA = :V "
                                              "order by CODIGO desc"));
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
        q.Abrir();
        if (q.Vazia() || q.Campo(0).ComoTexto().trimmed().isEmpty()) return {};
        const QString pdf = ImpressaoNFe::PdfDaNFCe(d.Conexao, d.idEmpresa, NomeDoTerminal(d), q.Campo(1).ComoTexto(),
                                                   q.Campo(2).ComoTexto().trimmed(), q.Campo(3).ComoDecimal(),
                                                   q.Campo(4).ComoDecimal(), q.Campo(5).ComoDecimal());
        // The path is handed on only if the file is really on disk, so the message does not
        // announce an attachment that was never created.
        return QFile::exists(pdf) ? pdf : QString();
    } catch (const std::exception& e) {
        // An error while reading or drawing ends here as a log entry and an empty path, which lets
        // the message still go out without its attachment.
        LogAviso(QStringLiteral("Fechamento"), QStringLiteral("PDF da NFC-e nao gerado"),
                 QStringLiteral("venda %1 | %2").arg(venda).arg(MensagemDaExcecao(e)));
        return {};
    }
}
