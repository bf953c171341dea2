/*
 * Builds the printable HTML page of a service order and saves it to disk. GravarDocumentoOS reads
 * the clock once, asks MontarDocumentoOS for the page and returns the path of the written file; an
 * empty string from either means failure, with the reason in oMsg. The page grows as a list of
 * fragments, with small helpers producing rows and cards from query results. One page serves both
 * A4 and 80 mm paper: the embedded script switches the layout and talks to the hosting window when
 * there is one.
 */
#include "services/os/DocumentoOS.h"

#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"
#include "registers/Moeda.h"

#include <QDir>
#include <QFile>

using namespace BancoOS;

namespace {
// The page's own text escaping: "&" first, then the angle brackets.
QString E(QString s) {
    // With the order reversed, the ampersand that begins the entity for an angle bracket would be
    // escaped again and the entity's text would show on the page. Quotes are left alone, so the
    // result suits element text, not attribute values.
    return s.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(
        QLatin1Char('>'), QStringLiteral("&gt;"));
}
QString Dinheiro(const Decimal& v) { return QStringLiteral("R$ ") + MoedaComMilhar(v); }
// ",0.###": up to three decimals, none when whole.
QString Quantidade(const Decimal& v) {
    // "2.500" becomes "2,5" and "3.000" becomes "3". Zeros are stripped only when there is a
    // decimal point, otherwise 100 would shrink to 1.
    QString t = v.Arredondado(3).ParaTexto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}
// A null date converts to an invalid QDate and so to an empty text, which makes Linha drop the
// whole row.
QString Data(const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

QString Linha(const QString& rotulo, const QString& valor) {
    // Rows without a value vanish, so callers can pass optional columns without testing them
    // first.
    if (valor.trimmed().isEmpty()) return {};
    return QStringLiteral("<div class=\"ln\"><span>") + E(rotulo) + QStringLiteral("</span><b>") + E(valor.trimmed()) +
           QStringLiteral("</b></div>");
}
// A line whose value is already markup (money with its colour).
QString LinhaHtml(const QString& rotulo, const QString& html) {
    // Unlike Linha, this keeps the row whatever the value is and does not escape it; the caller
    // must pass finished markup. The label is still escaped, so an HTML entity in it would appear
    // as literal text.
    return QStringLiteral("<div class=\"ln\"><span>") + E(rotulo) + QStringLiteral("</span><b>") + html + QStringLiteral("</b></div>");
}
// Title and body go in unchanged: titles may hold entities, and any database text in the body must
// have been escaped already. largo adds the class that makes the card take a full row.
QString Cartao(const QString& titulo, const QString& corpo, bool largo = false) {
    return QStringLiteral("<div class=\"card") + (largo ? QStringLiteral(" full") : QString()) + QStringLiteral("\"><h3>") + titulo +
           QStringLiteral("</h3>") + corpo + QStringLiteral("</div>");
}

// nome is ready markup with entities and must not go through E; cor is a CSS colour.
struct TPilula {
    QString nome, cor;
};
TPilula Pilula(const QString& s) {
    if (s == SituacaoOS::Concluida) return {QStringLiteral("CONCLU&Iacute;DA"), QStringLiteral("#4CAF50")};
    if (s == SituacaoOS::Cancelada) return {QStringLiteral("CANCELADA"), QStringLiteral("#838383")};
    if (s == SituacaoOS::Faturada) return {QStringLiteral("FATURADA"), QStringLiteral("#8D57B0")};
    if (s == SituacaoOS::Orcamento) return {QStringLiteral("OR&Ccedil;AMENTO"), QStringLiteral("#E67E22")};
    // Every status not matched above, unknown ones included, is shown as open.
    return {QStringLiteral("EM ABERTO"), QStringLiteral("#2B86D7")};
}

// Plain rules draw the A4 page; those under body.t80 restyle the same markup for the narrow roll.
// There the table header is hidden and cells are stacked, each labelled from its data-l attribute,
// while empty cells and cells without data-l disappear. Class and attribute names must therefore
// stay in step with the markup built below. The no-print block is left off paper.
const char* const kEstilo =
    "<style>body{font-family:'Segoe UI',Arial,sans-serif;font-size:13px;color:#1c2833;padding:18px}"
    ".cab{border-bottom:3px solid #2c3e50;padding-bottom:8px;margin-bottom:10px}h1{font-size:18px;color:#2c3e50;margin:4px 0}"
    ".num{font-size:26px;font-weight:bold}.pill{color:#fff;font-weight:600;font-size:12px;border-radius:12px;padding:3px 10px}"
    ".cards{display:flex;flex-wrap:wrap;gap:10px;margin:10px 0}.card{flex:1 1 300px;border:1px solid #d5dbe1;border-radius:6px;"
    "padding:8px}.card.full{flex-basis:100%}.card h3{font-size:11px;text-transform:uppercase;color:#5d6d7e;margin:0 0 6px}"
    ".ln{display:flex;justify-content:space-between;gap:8px}table{width:100%;border-collapse:collapse}th{background:#2c3e50;"
    "color:#fff;font-size:11px;padding:4px}td{padding:4px}tr:nth-child(even) td{background:#f4f6f8}.tot{font-size:16px;"
    "border-top:2px solid #2c3e50}.ok{color:#1e7c2e}.neg{color:#c0392b}.gar{color:#1e7c2e;background:#eef7ef;padding:4px}"
    ".no-print button{background:#2c3e50;color:#fff;border:0;padding:6px 12px;margin-right:6px}.no-print .b80{background:#5d6d7e}"
    ".no-print .bzap{background:#128c7e}@media print{.no-print{display:none}}"
    "body.t80{font-family:Verdana;font-size:12px;color:#000}body.t80 .cards{display:block}body.t80 .card{border:0;"
    "border-top:1px dashed #000;border-radius:0}body.t80 thead{display:none}body.t80 tr,body.t80 td{display:block;background:none}"
    "body.t80 td:before{content:attr(data-l) ': '}body.t80 td:empty,body.t80 td:not([data-l]){display:none}"
    "body.t80 .num{font-size:20px;text-align:center}body.t80 .pill{color:#000}</style>";

// modo swaps the page size in the style element "pg" and toggles the t80 class; dialogo returns to
// A4 once printing is done. Inside a WebView host, the 80 mm button posts 'termica80' instead of
// opening the browser dialog, and the WhatsApp button, hidden by default, is revealed. The message
// texts are a contract with the host.
const char* const kScript =
    "<script>function modo(m){document.getElementById('pg').textContent=m=='80'?'@page{size:80mm auto;margin:2mm}':"
    "'@page{size:A4;margin:12mm}';document.body.classList.toggle('t80',m=='80');}"
    "function dialogo(m){modo(m);window.print();modo('a4');}"
    "function host(){return window.chrome&&window.chrome.webview;}"
    "function imprimir(m){if(m=='80'&&host()){window.chrome.webview.postMessage('termica80');}else{dialogo(m);}}"
    "function enviarZap(){if(host())window.chrome.webview.postMessage('whatsapp');}"
    "if(host())document.getElementById('bzap').style.display='';</script>";

QString HorasHHMM(const Decimal& horas) {
    // Decimal hours become whole minutes before being split: 1.75 gives 105 and prints 01:45. An
    // exact half goes to the even minute, so 0.125 h (7.5) gives 8 and 0.375 h (22.5) gives 22.
    const double m = std::nearbyint(horas.ParaDouble() * 60.0);  // halves to even
    const int minutos = int(m);
    // Two digits is a minimum width, not a limit: 100 hours prints as 100:00.
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

// Returns the whole page, or an empty string with oMsg filled when the order has no items. The
// moment printed as the issue time comes from the caller, so the clock is not read here.
QString MontarDocumentoOS(TDados& d, int os, const QDateTime& agora, QString& oMsg) {
    oMsg.clear();
    // The items loop reads these columns by position, 0 to 6, so the select order must not change
    // without it. Services are listed first, then type 'P', then the rest, each group by code.
    TConsulta itens = Ler(d,
                          QStringLiteral("select case D.TIPO when 'S' then 'Servico' when 'M' then 'Material' else 'Peca' end "
                                         "TIPO_DESC, D.DISCRIMINACAO, D.QTD, D.PRECO, D.TOTAL, D.GARANTIA_DIAS, "
                                         "coalesce(PT.FANTASIA, PT.RAZAO) TECNICO from OS_DETALHE D left join PESSOA PT on "
                                         "PT.CODIGO = D.FK_FUNCIONARIO where D.FK_OS_MASTER = :OS order by case D.TIPO when 'S' "
                                         "then 1 when 'P' then 2 else 3 end, D.CODIGO"),
                          {{"OS", os}});
    if (itens.Vazia()) {
        oMsg = QStringLiteral("A OS nao tem itens para imprimir!");
        return {};
    }
    // nullif turns blank phone numbers into null, so coalesce moves on to the next: WhatsApp, then
    // mobile, then FONE1. An order without a type uses type 1 for its quotation validity, and a
    // type without a validity gives 30 days.
    TConsulta m = Ler(d,
                      QStringLiteral("select M.*, coalesce(PA.FANTASIA, PA.RAZAO) ATENDENTE_NOME, (select coalesce(T.VALIDADE_ORCAMENTO_DIAS, 30) "
                                     "from OS_TIPO T where T.CODIGO = coalesce(M.FK_OS_TIPO, 1)) VALIDADE, coalesce(nullif(trim(P.WHATSAPP), ''), nullif(trim(P.CELULAR1), ''), P.FONE1) FONE_CLI "
                                     "from OS_MASTER M left join PESSOA PA on PA.CODIGO = M.FK_ATENDENDE left join PESSOA P on "
                                     "P.CODIGO = M.FK_CLIENTE where M.CODIGO = :OS"),
                      {{"OS", os}});
    // Three readers of the order's row by column name: T gives trimmed text, V the raw value for
    // null tests and dates, N the amounts. They hold m by reference, and m stays on its single row
    // while the page is built.
    auto T = [&](const char* c) { return m.Campo(QLatin1String(c)).ComoTexto().trimmed(); };
    auto V = [&](const char* c) { return m.Campo(QLatin1String(c)).Valor(); };
    auto N = [&](const char* c) { return R2(m.Campo(QLatin1String(c)).ComoDecimal()); };
    // A blank status is treated as open, so the tests below have a value to compare.
    const QString sit = T("SITUACAO").isEmpty() ? SituacaoOS::Aberta : T("SITUACAO");
    // Quotations differ in three places: the heading, the validity line and the absence of a
    // payments card.
    const bool orcamento = sit == SituacaoOS::Orcamento;
    QStringList h;
    // The style element with id "pg" starts as A4; the script finds it by that id to change the
    // paper size.
    h << QStringLiteral("<!DOCTYPE html><html lang=\"pt-BR\"><head>") << QStringLiteral("<meta charset=\"utf-8\">")
      << QStringLiteral("<title>OS %1</title>").arg(os) << QLatin1String(kEstilo)
      << QStringLiteral("<style id=\"pg\">@page{size:A4;margin:12mm}</style>") << QStringLiteral("</head><body>");
    h << QStringLiteral("<div class=\"no-print\"><button onclick=\"imprimir('a4')\">Imprimir A4</button><button class=\"b80\" "
                        "onclick=\"imprimir('80')\">Imprimir 80mm (t&eacute;rmica)</button><button id=\"bzap\" class=\"bzap\" "
                        "style=\"display:none\" onclick=\"enviarZap()\">Enviar WhatsApp</button></div>");
    TConsulta emp = Ler(d, QStringLiteral("select RAZAO, CNPJ from EMPRESA where CODIGO = :E"), {{"E", d.idEmpresa}});
    // Without a company row the line stays blank, with no lone CNPJ label.
    const QString empresa = emp.Vazia() ? QString()
                                        : E(emp.Campo(0).ComoTexto().trimmed()) + QStringLiteral(" &nbsp;|&nbsp; CNPJ: ") +
                                              E(emp.Campo(1).ComoTexto().trimmed());
    const TPilula p = Pilula(sit);
    // The arg calls bind only to the last literal, not to the whole sum, so a percent sign in the
    // company or user name cannot be taken for a placeholder. The first arg fills %1 and the
    // second fills %2 and %3 together.
    h << QStringLiteral("<div class=\"cab\"><div>") + empresa + QStringLiteral("</div><h1>") +
             (orcamento ? QStringLiteral("OR&Ccedil;AMENTO") : QStringLiteral("ORDEM DE SERVI&Ccedil;O")) +
             QStringLiteral("</h1><div>Emitido em ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QStringLiteral(" por ") +
             E(d.vUsuario) + QStringLiteral("</div><div><span class=\"num\">N&ordm; %1</span> <span class=\"pill\" "
                                              "style=\"background:%2\">%3</span></div></div>")
                                 .arg(os)
                                 .arg(p.cor, p.nome);
    h << QStringLiteral("<div class=\"cards\">");
    h << Cartao(QStringLiteral("Cliente"), Linha(QStringLiteral("Nome"), T("NOME")) + Linha(QStringLiteral("Documento"), T("DOCUMENTO")) +
                                               Linha(QStringLiteral("Fone"), T("FONE_CLI")) +
                                               Linha(QStringLiteral("Atendente"), T("ATENDENTE_NOME")));
    QString datas = Linha(QStringLiteral("Emissao"), Data(V("DATA_EMISSAO")));
    // An appointment may have a day but no hour; then the date is printed alone.
    if (V("DATA_AGENDADA").isValid() && !V("DATA_AGENDADA").isNull())
        datas += Linha(QStringLiteral("Agendado para"),
                       Data(V("DATA_AGENDADA")) +
                           (V("HORA_AGENDADA").isNull() ? QString() : QStringLiteral(" ") + V("HORA_AGENDADA").toTime().toString("hh:mm")));
    datas += Linha(QStringLiteral("Previsao de entrega"), Data(V("PREVISAO_ENTREGA")));
    // If the finishing hour is null, its text is empty and Linha trims the space left after the
    // date.
    if (!V("DATA_TERMINO").isNull())
        datas += Linha(QStringLiteral("Termino"), Data(V("DATA_TERMINO")) + QStringLiteral(" ") + V("HORA_TERMINO").toTime().toString("hh:mm"));
    // Counted in calendar days from the issue date: issued on 10 March with 30 days, the quotation
    // is valid until 9 April.
    if (orcamento)
        datas += Linha(QStringLiteral("Validade do orcamento"),
                       V("DATA_EMISSAO").toDate().addDays(m.Campo(QStringLiteral("VALIDADE")).ComoInteiro()).toString("dd/MM/yyyy"));
    // Present only when an end date is stored. It is added as its own block, with the warranty
    // style, and not as a label and value row.
    if (!V("GARANTIA_FIM").isNull())
        datas += QStringLiteral("<div class=\"gar\">Garantia: %1 dias &mdash; v&aacute;lida at&eacute; %2</div>")
                     .arg(m.Campo(QStringLiteral("GARANTIA_DIAS")).ComoInteiro())
                     .arg(Data(V("GARANTIA_FIM")));
    h << Cartao(QStringLiteral("Datas"), datas);
    // The card needs at least one of these five texts; a year or mileage alone does not bring it
    // up.
    if (!(T("DESCRICAO") + T("MARCA") + T("MODELO") + T("NUMERO_SERIE") + T("PLACA")).isEmpty()) {
        const int ano = m.Campo(QStringLiteral("ANO")).ComoInteiro(), km = m.Campo(QStringLiteral("KM")).ComoInteiro();
        // Year and mileage of zero become empty texts, so their rows are dropped instead of
        // printing 0.
        h << Cartao(QStringLiteral("Equipamento / Objeto"),
                    Linha(QStringLiteral("Descricao"), T("DESCRICAO")) + Linha(QStringLiteral("Marca"), T("MARCA")) +
                        Linha(QStringLiteral("Modelo"), T("MODELO")) + Linha(QStringLiteral("N. Serie"), T("NUMERO_SERIE")) +
                        Linha(QStringLiteral("Ano"), ano > 0 ? QString::number(ano) : QString()) +
                        Linha(QStringLiteral("KM"), km > 0 ? QString::number(km) : QString()) + Linha(QStringLiteral("Placa"), T("PLACA")));
    }
    // The cut to 1200 characters comes before escaping, so it cannot split an entity in half; the
    // escaped text may end up longer.
    if (!T("PROBLEMA").isEmpty()) h << Cartao(QStringLiteral("Problema / Defeito relatado"), E(T("PROBLEMA").left(1200)), true);
    if (!T("LAUDO").isEmpty()) h << Cartao(QStringLiteral("Laudo t&eacute;cnico"), E(T("LAUDO").left(1200)), true);
    // Ends the first group of cards; the items table sits between the two groups.
    h << QStringLiteral("</div>");
    // These seven headings must follow the order of the cells in the loop below. On the 80 mm
    // layout they are hidden and the data-l labels stand in for them.
    h << QStringLiteral("<table><thead><tr><th>Tipo</th><th>Descri&ccedil;&atilde;o</th><th>T&eacute;cnico</th><th>Qtd</th>"
                        "<th>Pre&ccedil;o</th><th>Total</th><th>Gar. (dias)</th></tr></thead><tbody>");
    for (; !itens.Eof(); itens.Proximo()) {
        const int gar = itens.Campo(5).ComoInteiro();
        // All seven texts are given to one arg call, which replaces them in a single pass. Chained
        // calls would treat a "%3" inside an item's description as a placeholder.
        h << QStringLiteral("<tr><td data-l=\"Tipo\">%1</td><td data-l=\"Descricao\">%2</td><td data-l=\"Tecnico\">%3</td><td "
                            "data-l=\"Qtd\">%4</td><td data-l=\"Preco\">%5</td><td data-l=\"Total\">%6</td><td "
                            "data-l=\"Garantia (dias)\">%7</td></tr>")
                 .arg(itens.Campo(0).ComoTexto(), E(itens.Campo(1).ComoTexto().trimmed()), E(itens.Campo(6).ComoTexto().trimmed()),
                      Quantidade(itens.Campo(2).ComoDecimal()), Dinheiro(itens.Campo(3).ComoDecimal()),
                      Dinheiro(itens.Campo(4).ComoDecimal()), gar > 0 ? QString::number(gar) : QString());
    }
    h << QStringLiteral("</tbody></table><div class=\"cards\">");
    // Discounts on services and parts are merged into one row, shown only when their sum is above
    // zero.
    const Decimal desc = N("VL_DESC_SERVICOS") + N("VL_DESC_PECAS");
    h << Cartao(QStringLiteral("Totais"),
                LinhaHtml(QStringLiteral("Servicos"), Dinheiro(N("TOTAL_SERVICOS"))) +
                    LinhaHtml(QStringLiteral("Pecas"), Dinheiro(N("TOTAL_PRODUTOS"))) +
                    LinhaHtml(QStringLiteral("Materiais"), Dinheiro(N("TOTAL_MATERIAIS"))) +
                    (desc > Decimal() ? LinhaHtml(QStringLiteral("Descontos"), QStringLiteral("<span class=\"neg\">- ") + Dinheiro(desc) +
                                                                                   QStringLiteral("</span>"))
                                      : QString()) +
                    QStringLiteral("<div class=\"ln tot\"><span>TOTAL GERAL</span><b>") + Dinheiro(N("TOTAL_GERAL")) +
                    QStringLiteral("</b></div>"));
    // The payments card, and the queries behind it, exist only for real orders.
    if (!orcamento) {
        // Uses the same status filter as TotalRecebidoOS, so the payments listed are the ones
        // counted in the received total.
        TConsulta pg = Ler(d,
                           QStringLiteral("select P.DATA, P.TIPO, coalesce(F.DESCRICAO, '') FORMA, P.VALOR from OS_PAGAMENTO P left "
                                          "join FORMA_PAGAMENTO F on F.CODIGO = P.FK_FORMA where P.FK_OS = :OS and "
                                          "coalesce(P.SITUACAO, 'A') = 'A' order by P.CODIGO"),
                           {{"OS", os}});
        QString corpo;
        for (; !pg.Eof(); pg.Proximo()) {
            const QString forma = pg.Campo(2).ComoTexto().trimmed();
            // Type "S" is labelled Sinal and any other Recebimento, followed by the payment form
            // in brackets when there is one. The label is escaped inside LinhaHtml, so escaping
            // the form here would do it twice.
            corpo += LinhaHtml(Data(pg.Campo(0).Valor()) + QStringLiteral(" - ") +
                                   (pg.Campo(1).ComoTexto().trimmed() == QLatin1String("S") ? QStringLiteral("Sinal")
                                                                                             : QStringLiteral("Recebimento")) +
                                   (forma.isEmpty() ? QString() : QStringLiteral(" (") + forma + QStringLiteral(")")),
                               Dinheiro(pg.Campo(3).ComoDecimal()));
        }
        // Instalments are included, so this can exceed the sum of the rows above: 100 paid plus
        // 200 parcelled shows 300.
        const Decimal recebido = TOSController::TotalRecebidoOS(d, os) + TOSController::TotalParceladoOS(d, os);
        // SaldoPendenteOS never goes below zero, so the fixed "R$ 0,00" used further down is exact
        // when nothing is pending.
        const Decimal pendente = TOSController::SaldoPendenteOS(d, os);
        corpo += LinhaHtml(QStringLiteral("Recebido"), QStringLiteral("<span class=\"ok\">") + Dinheiro(recebido) + QStringLiteral("</span>"));
        corpo += LinhaHtml(QStringLiteral("Pendente"), pendente > Decimal()
                                                           ? QStringLiteral("<span class=\"neg\">") + Dinheiro(pendente) + QStringLiteral("</span>")
                                                           : QStringLiteral("<span class=\"ok\">R$ 0,00</span>"));
        h << Cartao(QStringLiteral("Pagamentos"), corpo);
    }
    QString fiscais;
    // The inner join finds an NF-e only through the order's FK_NFE; without that link the block is
    // skipped.
    TConsulta nfe = Ler(d, QStringLiteral("select N.NUMERO, N.SERIE, N.CHAVE, N.SITUACAO from NFE_MASTER N join OS_MASTER M on "
                                          "M.FK_NFE = N.CODIGO where M.CODIGO = :OS"),
                        {{"OS", os}});
    if (!nfe.Vazia()) {
        const QString s = nfe.Campo(3).ComoTexto().trimmed();
        // Any code outside the four tested, an empty one included, is shown as awaiting
        // transmission.
        const QString estado = (s == "2" || s == "7" || s == "4") ? QStringLiteral("AUTORIZADA")
                               : s == "3"                         ? QStringLiteral("CANCELADA")
                               : s == "6"                         ? QStringLiteral("DENEGADA")
                                                                  : QStringLiteral("AGUARDANDO TRANSMISS&Atilde;O");
        fiscais += QStringLiteral("<div class=\"ln\"><span>NF-e n&ordm; ") + E(nfe.Campo(0).ComoTexto()) + QStringLiteral(" s&eacute;rie ") +
                   E(nfe.Campo(1).ComoTexto().trimmed()) + QStringLiteral("</span><b>") + estado + QStringLiteral("</b></div>");
        if (!nfe.Campo(2).ComoTexto().trimmed().isEmpty())
            fiscais += QStringLiteral("<div>Chave: ") + E(nfe.Campo(2).ComoTexto().trimmed()) + QStringLiteral("</div>");
    }
    // An order may have several NFS-e, and each gets its own row. The filter admits only '2' and
    // '3', which is why the loop can label everything other than "2" as cancelled; widening the
    // filter means changing that choice too.
    TConsulta nfse = Ler(d, QStringLiteral("select NUMERO_NFSE, DATA_EMISSAO, CODIGO_VERIFICACAO, SITUACAO from NFSE_MASTER where "
                                           "FK_OS = :OS and SITUACAO in ('2', '3') order by CODIGO"),
                         {{"OS", os}});
    for (; !nfse.Eof(); nfse.Proximo()) {
        fiscais += QStringLiteral("<div class=\"ln\"><span>NFS-e n&ordm; ") + E(nfse.Campo(0).ComoTexto().trimmed()) +
                   QStringLiteral(" de ") + Data(nfse.Campo(1).Valor()) + QStringLiteral("</span><b>") +
                   (nfse.Campo(3).ComoTexto().trimmed() == "2" ? QStringLiteral("AUTORIZADA") : QStringLiteral("CANCELADA")) +
                   QStringLiteral("</b></div>");
        if (!nfse.Campo(2).ComoTexto().trimmed().isEmpty())
            fiscais += QStringLiteral("<div>Verifica&ccedil;&atilde;o: ") + E(nfse.Campo(2).ComoTexto().trimmed()) + QStringLiteral("</div>");
    }
    // Both kinds of document share this card, left out when neither was found.
    if (!fiscais.isEmpty()) h << Cartao(QStringLiteral("Documentos fiscais"), fiscais);
    TConsulta tec = Ler(d, QStringLiteral("select coalesce(P.FANTASIA, P.RAZAO) NOME, T.HORAS from OS_TECNICO T left join PESSOA P on "
                                          "P.CODIGO = T.FK_PESSOA where T.FK_OS = :OS order by T.CODIGO"),
                        {{"OS", os}});
    QStringList tecnicos;
    for (; !tec.Eof(); tec.Proximo()) {
        const Decimal horas = tec.Campo(1).ComoDecimal();
        // Someone without recorded hours is listed by name alone; 1.5 hours adds " (01:30 h)".
        tecnicos << E(tec.Campo(0).ComoTexto().trimmed()) +
                        (horas > Decimal() ? QStringLiteral(" (") + HorasHHMM(horas) + QStringLiteral(" h)") : QString());
    }
    if (!tecnicos.isEmpty()) h << Cartao(QStringLiteral("T&eacute;cnicos (horas apontadas)"), tecnicos.join(QStringLiteral("; ")));
    if (!T("OBSERVACOES").isEmpty()) h << Cartao(QStringLiteral("Observa&ccedil;&otilde;es"), E(T("OBSERVACOES").left(1200)), true);
    h << QStringLiteral("</div><div style=\"margin-top:40px;border-top:1px solid #000;width:60%\">Assinatura do cliente</div>");
    // The script stays at the end of the body because it looks up the "bzap" button as soon as it
    // runs, and the button must already exist.
    h << QLatin1String(kScript) << QStringLiteral("</body></html>");
    // The result is never empty here, which lets GravarDocumentoOS treat an empty page as a
    // refusal.
    return h.join(QLatin1Char('\n'));
}

QString GravarDocumentoOS(TDados& d, int os, QString& oMsg) {
    // One reading serves both the printed issue time and the file name, so the two agree.
    const QDateTime agora = Relogio::Agora();
    const QString html = MontarDocumentoOS(d, os, agora, oMsg);
    // oMsg already holds the reason set by MontarDocumentoOS, and no folder or file has been
    // created yet.
    if (html.isEmpty()) return {};
    const QString pasta = PastaDoPrograma::Arquivo(QStringLiteral("Relatorio/html/"));
    // Creates missing parent folders and does nothing if they exist. A failure here surfaces when
    // the file is opened.
    QDir().mkpath(pasta);
    // Order 123 at 14:30:05 gives a name starting with OS_123_ and ending in _143005.html. Saving
    // the same order twice within one second reuses the name, and Truncate replaces the earlier
    // content.
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("OS_%1_%2.html").arg(os).arg(agora.toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        oMsg = QString::fromUtf8("Não foi possível gravar o documento da OS em ") + arquivo;
        return {};
    }
    // The UTF-8 byte order mark must come before the text, so that readers relying on it pick the
    // right encoding for the accents.
    f.write("\xEF\xBB\xBF");
    f.write(html.toUtf8());
    f.close();
    return arquivo;
}
