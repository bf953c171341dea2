#include "services/nfse/DanfsePaginaNFSe.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "services/nfse/SimbolosSvg.h"
#include "services/os/BancoOS.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

using namespace BancoOS;

namespace {
const QString kArea = QStringLiteral("NFSe");

QString Digitos(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

QString Mascara(const QString& digitos, const char* molde) {
    QString r;
    int i = 0;
    for (const char* p = molde; *p; ++p) r += *p == '#' ? digitos.at(i++) : QLatin1Char(*p);
    return r;
}

// The issuer-side values of the receipt go to the printer's markup: a "<" or
// ">" of the city's text or of the register would become a printer command.
QString SemMarcacao(const QString& t) {
    return QString(t).replace(QLatin1Char('<'), QLatin1Char('(')).replace(QLatin1Char('>'), QLatin1Char(')'));
}

// The taker's section: from the first "<tomador>" to the end.
QString SecaoDoTomador(const QString& xml, bool inteiroQuandoFaltar) {
    const qsizetype i = xml.indexOf(QLatin1String("<tomador>"));
    if (i < 0) return inteiroQuandoFaltar ? xml : QString();
    return xml.mid(i);
}

Decimal IssDoItem(const QString& item) {
    return DanfsePagina::LerDecimalXml(DanfsePagina::LerTagXml(item, QStringLiteral("aliquota_item_lista_servico"))) *
           DanfsePagina::LerDecimalXml(DanfsePagina::LerTagXml(item, QStringLiteral("valor_tributavel"))) * Decimal(1, 2);
}

// The national NFS-e emblem, drawn once (shapes only, no font needed).
const QByteArray& Logo() {
    static const QByteArray png = [] {
        QImage img(348, 259, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x8c));
        p.drawRoundedRect(QRectF(8, 8, 332, 243), 36, 36);
        p.setBrush(Qt::white);
        QPainterPath n;
        n.addPolygon(QPolygonF({QPointF(84, 200), QPointF(84, 60), QPointF(120, 60), QPointF(228, 150), QPointF(228, 60), QPointF(264, 60),
                                QPointF(264, 200), QPointF(228, 200), QPointF(120, 110), QPointF(120, 200)}));
        p.drawPath(n);
        p.end();
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return b.toBase64();
    }();
    return png;
}

const char* kEstilo =
    "*{box-sizing:border-box;margin:0;padding:0}"
    "body{font-family:\"Segoe UI\",Arial,sans-serif;color:#1c2833;padding:16px;font-size:12px}"
    ".no-print{margin-bottom:10px}"
    ".no-print button{background:#2c3e50;color:#fff;border:0;padding:9px 22px;font-size:14px;border-radius:4px;cursor:pointer}"
    ".folha{border:1.5px solid #444;padding:0}"
    ".topo{display:flex;align-items:stretch;border-bottom:1.5px solid #444}"
    ".topo .emp{flex:1;padding:6px 10px;font-size:10.5px;line-height:1.5}"
    ".topo .emp .rz{font-size:12px}"
    ".topo .tcell{width:128px;border-left:1px solid #444;display:flex;flex-direction:column;align-items:center;justify-content:center;"
    "text-align:center;padding:4px}"
    ".topo .tcell .n{font-size:18px;font-weight:700}"
    ".topo .tcol{width:118px;border-left:1px solid #444;display:flex;flex-direction:column}"
    ".topo .tcol>div{flex:1;display:flex;flex-direction:column;align-items:center;justify-content:center;text-align:center;padding:4px}"
    ".topo .tcol>div+div{border-top:1px solid #444}"
    ".topo .tqr{width:122px;border-left:1px solid #444;padding:6px 6px 4px 6px;text-align:center}"
    ".topo .tqr svg{display:block;margin:0 auto}"
    ".topo .tqr a{display:inline-block;font-size:10px;color:#1a0dab;margin-top:3px}"
    ".lb1{font-size:10px}"
    ".lb2{font-size:10px;font-weight:700}"
    ".titulo{border-bottom:1.5px solid #444;text-align:center;font-size:15px;font-weight:700;padding:5px 0}"
    ".idrow{display:flex;align-items:stretch;border-bottom:1.5px solid #444}"
    ".idrow .org{flex:1;padding:8px 14px;display:flex;flex-direction:column;justify-content:center;align-items:center;text-align:center;"
    "gap:2px}"
    ".idrow .org img.lg{height:74px;margin-bottom:3px}"
    ".idrow .org .uf{font-size:12px;font-weight:700}"
    ".idrow .org .pref{font-size:13.5px;font-weight:700}"
    ".idrow .idcol{width:57%;border-left:1px solid #444}"
    ".idcell{padding:3px 8px 5px 8px;text-align:center;border-bottom:1px solid #444}"
    ".idcell .dig{font-size:11px;font-weight:700;letter-spacing:1px}"
    ".idcell svg{display:block;width:100%;height:38px;margin-top:2px}"
    ".dts{display:flex}"
    ".dts>div{flex:1;padding:3px 8px 5px 8px;text-align:center}"
    ".dts>div+div{border-left:1px solid #444}"
    ".pill{display:inline-block;padding:2px 12px;border-radius:10px;color:#fff;font-weight:600;font-size:11px}"
    ".sec-t{background:#eef1f4;border-top:1.5px solid #444;border-bottom:1px solid #444;padding:3px 12px;font-size:10px;font-weight:700;"
    "text-transform:uppercase;letter-spacing:.5px}"
    ".grid{display:flex;flex-wrap:wrap;padding:6px 8px;gap:2px 0}"
    ".cp{width:33.33%;padding:2px 6px;font-size:11px}"
    ".cp.w2{width:66.66%}"
    ".cp.w3{width:100%}"
    ".cp span{display:block;font-size:9px;color:#555;text-transform:uppercase}"
    "table{width:100%;border-collapse:collapse}"
    "th{background:#2c3e50;color:#fff;padding:4px 6px;font-size:10px;text-align:right}"
    "th:first-child{text-align:left}"
    "td{padding:4px 6px;border-bottom:1px solid #ddd;font-size:11px;text-align:right}"
    "td:first-child{text-align:left}"
    "th.nbs,td.nbs{text-align:left}"
    "td.desc{text-align:left;background:#f7f9fa;font-size:11px}"
    ".tots{display:flex;flex-wrap:wrap;border-top:1px solid #444}"
    ".tt{width:20%;padding:4px 8px;border-right:1px solid #ccc;border-bottom:1px solid #ccc;font-size:11px}"
    ".tt span{display:block;font-size:8.5px;color:#555;text-transform:uppercase}"
    ".tt.dest b{font-size:13px}"
    ".rod{padding:6px 12px;font-size:10px;color:#333}"
    ".rod b{font-size:10px}"
    ".tarja{background:#c0392b;color:#fff;text-align:center;font-size:15px;font-weight:700;padding:6px;letter-spacing:2px}"
    ".no-print .b80{background:#555}"
    ".no-print .bzap{background:#128c7e}"
    ".only80{display:none}"
    "body.t80{padding:0;width:72mm;font-family:Verdana,Arial,sans-serif;font-size:12px;color:#000}"
    ".t80 .folha{border:0}"
    ".t80 .topo,.t80 .idrow{flex-direction:column}"
    ".t80 .topo .emp{font-size:12px;font-weight:600}"
    ".t80 .topo .tcell,.t80 .topo .tcol,.t80 .topo .tqr{width:100%;border-left:0;border-top:1px solid #000}"
    ".t80 .pill{background:#000!important}"
    ".t80 .titulo{font-size:13px}"
    ".t80 .idrow .org img.lg{height:44px}"
    ".t80 .idrow .org .uf,.t80 .idrow .org .pref{font-size:12px}"
    ".t80 .idrow .idcol{width:100%;border-left:0;border-top:1px solid #000}"
    ".t80 .idcell .dig{font-size:11px;letter-spacing:0;word-break:break-all}"
    ".t80 .lb1,.t80 .lb2{color:#000;font-weight:700}"
    ".t80 .grid .cp{width:100%;padding:1px 4px}"
    ".t80 .cp span,.t80 .tt span{color:#000}"
    ".t80 table{display:none}"
    ".t80 .only80{display:block;padding:2px 6px;border-bottom:1px solid #000}"
    ".t80 .only80 .s80{border-bottom:1px dashed #000;padding:2px 0;font-size:12px}"
    ".t80 .tots .tt{width:50%;border-color:#000}"
    ".t80 .sec-t{background:#fff;border-top:1px solid #000;border-bottom:1px solid #000}"
    ".t80 .tarja{background:#000}"
    ".t80 .rod{color:#000;font-weight:600}"
    "@media print{.no-print{display:none}body{padding:0}}";

const char* kScript =
    "<script>"
    "function modo(m){var s=document.getElementById('pg');if(m==='80'){s.textContent='@page{size:80mm auto;margin:2mm}';"
    "document.body.classList.add('t80');}else{s.textContent='@page{size:A4;margin:10mm}';document.body.classList.remove('t80');}}"
    "function dialogo(m){modo(m);window.print();modo('a4');}"
    "function host(){return window.chrome&&window.chrome.webview?window.chrome.webview:(window.qt&&window.qt.webChannelTransport?"
    "window.qt.webChannelTransport:null);}"
    "function imprimir(m){var h=host();if(m==='80'&&h){h.postMessage('termica80');return;}dialogo(m);}"
    "function enviarZap(){var h=host();if(h)h.postMessage('whatsapp');}"
    "window.addEventListener('load',function(){if(host())document.getElementById('bzap').style.display='';});"
    "</script>";

QString Celula(const QString& classe, const QString& rotulo, const QString& valor) {
    return QStringLiteral("<div class=\"%1\"><span>%2</span><b>%3</b></div>").arg(classe, rotulo, valor);
}
}  // namespace

namespace DanfsePagina {

QString LerTagXml(const QString& aTexto, const QString& aTag) {
    const QString abre = QLatin1Char('<') + aTag + QLatin1Char('>');
    const qsizetype i = aTexto.indexOf(abre);
    if (i < 0) return {};
    const qsizetype f = aTexto.indexOf(QStringLiteral("</") + aTag + QLatin1Char('>'), i);
    return f < 0 ? QString() : aTexto.mid(i + abre.size(), f - i - abre.size()).trimmed();
}

Decimal LerDecimalXml(const QString& aTexto) {
    QString t = aTexto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::Ler(t).value_or(Decimal());
}

QString Dinheiro(const Decimal& aValor) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(aValor.Arredondado(2).ParaDouble(), 'f', 2);
}

QString EscaparHtml(const QString& aTexto) {
    return aTexto.trimmed().replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(
        QLatin1Char('>'), QLatin1String("&gt;"));
}

QString FormatarCnpjCpf(const QString& aTexto) {
    const QString d = Digitos(aTexto);
    if (d.size() == 14) return Mascara(d, "##.###.###/####-##");
    if (d.size() == 11) return Mascara(d, "###.###.###-##");
    return aTexto.trimmed();
}

QString FormatarCep(const QString& aTexto) {
    const QString d = Digitos(aTexto);
    return d.size() == 8 ? Mascara(d, "##.###-###") : aTexto.trimmed();
}

QString FormatarFone(const QString& aTexto) {
    const QString d = Digitos(aTexto);
    if (d.size() == 11) return Mascara(d, "(##) #####-####");
    if (d.size() == 10) return Mascara(d, "(##) ####-####");
    return aTexto.trimmed();
}

QString NomeDaUF(const QString& aUF) {
    static const char* const nomes[][2] = {
        {"AC", "Acre"},        {"AL", "Alagoas"},          {"AP", "Amapá"},          {"AM", "Amazonas"},           {"BA", "Bahia"},
        {"CE", "Ceará"},       {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"}, {"GO", "Goiás"},              {"MA", "Maranhão"},
        {"MT", "Mato Grosso"}, {"MS", "Mato Grosso do Sul"}, {"MG", "Minas Gerais"}, {"PA", "Pará"},               {"PB", "Paraíba"},
        {"PR", "Paraná"},      {"PE", "Pernambuco"},       {"PI", "Piauí"},          {"RJ", "Rio de Janeiro"},     {"RN", "Rio Grande do Norte"},
        {"RS", "Rio Grande do Sul"}, {"RO", "Rondônia"},   {"RR", "Roraima"},        {"SC", "Santa Catarina"},     {"SP", "São Paulo"},
        {"SE", "Sergipe"},     {"TO", "Tocantins"}};
    const QString uf = aUF.trimmed();
    for (const auto& n : nomes)
        if (uf.compare(QLatin1String(n[0]), Qt::CaseInsensitive) == 0) return QString::fromUtf8(n[1]);
    return uf;
}

QString AgruparDe4(const QString& aTexto) {
    const QString t = aTexto.trimmed();
    QString r;
    for (qsizetype i = 0; i < t.size(); i += 4) r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + t.mid(i, 4);
    return r;
}

QString SiglaSituacaoTributaria(const QString& aCodigo) {
    const QString c = aCodigo.trimmed();
    if (c == QLatin1String("0")) return QStringLiteral("TI");
    if (c == QLatin1String("1")) return QStringLiteral("TIRF");
    if (c == QLatin1String("2")) return QStringLiteral("TIST");
    if (c == QLatin1String("6")) return QStringLiteral("ISE");
    if (c == QLatin1String("7")) return QStringLiteral("IMU");
    return EscaparHtml(c);   // escaped: the city's code enters the page
}

QString FormatarNbs(const QString& aNbs) {
    if (aNbs.isEmpty()) return QStringLiteral("-");
    if (aNbs.size() == 9) return aNbs.left(1) + QLatin1Char('.') + aNbs.mid(1, 4) + QLatin1Char('.') + aNbs.mid(5, 2) + QLatin1Char('.') + aNbs.mid(7, 2);
    return aNbs;
}

QString NbsDaNota(const QString& aCodNbs) {
    const QString d = Digitos(aCodNbs);
    return QString(d).remove(QLatin1Char('0')).isEmpty() ? QString() : d;
}

QString NbsDoItem(const QString& aItem, const QString& aNbsDaNota) {
    const qsizetype i = aItem.indexOf(QLatin1String("<codigo_nbs>"));
    if (i >= 0) {
        if (aItem.indexOf(QLatin1String("</codigo_nbs>"), i) < 0) return {};
        return NbsDaNota(LerTagXml(aItem, QStringLiteral("codigo_nbs")));
    }
    if (aItem.contains(QLatin1String("<codigo_nbs/>"))) return {};
    return aNbsDaNota;
}

QStringList ItensDoXml(const QString& aXml) {
    QStringList itens;
    const QString fecha = QStringLiteral("</lista>");
    for (qsizetype i = aXml.indexOf(QLatin1String("<lista>")); i >= 0;) {
        const qsizetype f = aXml.indexOf(fecha, i);
        if (f < 0) break;
        itens << aXml.mid(i, f + fecha.size() - i);
        i = aXml.indexOf(QLatin1String("<lista>"), f + fecha.size());
    }
    return itens;
}

QString TelefoneDoTomador(const QString& aDdd, const QString& aFone) {
    const QString t = (aDdd.trimmed() + QLatin1Char(' ') + aFone.trimmed()).trimmed();
    const QString junto = QString(t).remove(QLatin1Char(' '));
    bool numero = !junto.isEmpty();
    for (const QChar c : junto) numero = numero && c.isDigit() && c.unicode() < 128;
    if (!numero || QString(junto).remove(QLatin1Char('0')).isEmpty()) return QStringLiteral("Não informado");
    return t;
}

bool XmlNoLeiauteIPM(const QString& aXml) {
    return aXml.contains(QLatin1String("<tomador>")) && aXml.contains(QLatin1String("<numero_nfse>"));
}

TDadosDanfse LerDadosDanfse(TDados& d, int aNfseMaster) {
    TDadosDanfse r;
    TConsulta q = Ler(d,
                      QStringLiteral("select N.CODIGO, N.SITUACAO, N.NUMERO_NFSE, N.SERIE_RPS, N.DATA_EMISSAO, N.VALOR_SERVICOS, N.VALOR_ISS, "
                                     "N.CODIGO_VERIFICACAO, N.CHAVE_NACIONAL, N.LINK, N.MOTIVO, N.XML, N.COD_NBS, P.RAZAO CLIENTE, "
                                     "P.CELULAR1 from NFSE_MASTER N left join PESSOA P on P.CODIGO = N.FK_CLIENTE where N.CODIGO = :C"),
                      {{"C", aNfseMaster}});
    if (q.Vazia()) return r;
    const auto t = [&](const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto().trimmed(); };
    r.codigo = q.Campo("CODIGO").ComoInteiro();
    r.situacao = t("SITUACAO");
    r.numero = t("NUMERO_NFSE");
    r.serieRps = t("SERIE_RPS");
    r.emissao = q.Campo("DATA_EMISSAO").ComoData();
    r.valor = q.Campo("VALOR_SERVICOS").ComoDecimal();
    r.iss = q.Campo("VALOR_ISS").ComoDecimal();
    r.codigoVerificacao = t("CODIGO_VERIFICACAO");
    r.chave = t("CHAVE_NACIONAL");
    r.link = t("LINK");
    r.motivo = t("MOTIVO");
    r.xml = q.Campo("XML").ComoTexto();
    r.nbs = t("COD_NBS");
    r.cliente = t("CLIENTE");
    r.celular = t("CELULAR1");
    q.Fechar();
    TConsulta e = Ler(d,
                      QStringLiteral("select RAZAO, FANTASIA, CNPJ, IM, IE, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE, UF, FONE, EMAIL "
                                     "from EMPRESA where CODIGO = :E"),
                      {{"E", d.idEmpresa}});
    if (e.Vazia()) return r;
    const auto c = [&](const char* campo) { return e.Campo(QLatin1String(campo)).ComoTexto().trimmed(); };
    r.razao = c("RAZAO");
    r.fantasia = c("FANTASIA");
    r.cnpj = c("CNPJ");
    r.im = c("IM");
    r.ie = c("IE");
    r.endereco = c("ENDERECO");
    r.numeroEndereco = c("NUMERO");
    r.complemento = c("COMPLEMENTO");
    r.bairro = c("BAIRRO");
    r.cep = c("CEP");
    r.cidade = c("CIDADE");
    r.uf = c("UF");
    r.fone = c("FONE");
    r.email = c("EMAIL");
    return r;
}

QString MontarPagina(const TDadosDanfse& a, int& oItens, QString& oNbsImpresso) {
    const QString& xml = a.xml;
    const auto x = [&](const char* tag) { return LerTagXml(xml, QLatin1String(tag)); };
    const auto e = [](const QString& v) { return EscaparHtml(v); };
    const QString numero = x("numero_nfse");
    const bool cancelada = a.situacao == QLatin1String("3");
    const QString palavra = cancelada ? QStringLiteral("Cancelada") : (x("situacao_descricao_nfse").isEmpty() ? QStringLiteral("Emitida") : x("situacao_descricao_nfse"));
    const QString cor = cancelada ? QStringLiteral("#c0392b") : QStringLiteral("#1e7c2e");
    QString link = a.link.trimmed();
    if (link.isEmpty()) link = x("link_nfse").replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QString chave = x("chave_acesso_nfse_nacional");
    const QString nbsNota = NbsDaNota(a.nbs);
    const QStringList itens = ItensDoXml(xml);
    oItens = static_cast<int>(itens.size());

    QStringList h;
    h << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"pt-BR\">") << QStringLiteral("<head>")
      << QStringLiteral("<meta charset=\"utf-8\">") << QStringLiteral("<title>DANFSE ") + e(numero) + QStringLiteral("</title>")
      << QStringLiteral("<style>") + QLatin1String(kEstilo) + QStringLiteral("</style>")
      << QStringLiteral("<style id=\"pg\">@page{size:A4;margin:10mm}</style>") << QStringLiteral("</head>") << QStringLiteral("<body>");
    h << QStringLiteral("<div class=\"no-print\"><button onclick=\"imprimir('a4')\">Imprimir A4</button> <button class=\"b80\" "
                        "onclick=\"imprimir('80')\">Imprimir 80mm (t&eacute;rmica)</button> <button id=\"bzap\" class=\"bzap\" "
                        "style=\"display:none\" onclick=\"enviarZap()\">Enviar WhatsApp</button></div>");
    h << QStringLiteral("<div class=\"folha\">");
    if (palavra == QLatin1String("Cancelada")) h << QStringLiteral("<div class=\"tarja\">*** NOTA FISCAL CANCELADA ***</div>");
    // Top band: the issuer, the number, the situation and series, the QR.
    h << QStringLiteral("<div class=\"topo\"><div class=\"emp\">");
    h << QStringLiteral("<div class=\"rz\"><b>") + e(a.razao) + QStringLiteral("</b>") +
             (a.fantasia.isEmpty() ? QString() : QStringLiteral(" - ") + e(a.fantasia)) + QStringLiteral("</div>");
    h << QStringLiteral("<div><b>CNPJ:</b> ") + e(FormatarCnpjCpf(a.cnpj)) + QStringLiteral("</div>");
    h << QStringLiteral("<div>") + e((a.endereco + QStringLiteral(" - ") + a.numeroEndereco).trimmed()) +
             (a.complemento.isEmpty() ? QString() : QStringLiteral(", ") + e(a.complemento)) + QStringLiteral("</div>");
    h << QStringLiteral("<div>CEP: ") + e(FormatarCep(a.cep)) + QStringLiteral(" - Bairro: ") + e(a.bairro) + QStringLiteral("</div>");
    h << QStringLiteral("<div>Munic&iacute;pio: ") + e(a.cidade.toUpper()) + QStringLiteral(" - ") + e(NomeDaUF(a.uf).toUpper()) +
             QStringLiteral("</div>");
    h << QStringLiteral("<div><b>Insc. Municipal:</b> ") + e(a.im) + QStringLiteral(" - <b>Insc. Estadual:</b> ") + e(a.ie) +
             QStringLiteral("</div>");
    if (!a.fone.isEmpty()) h << QStringLiteral("<div>Telefone: ") + e(FormatarFone(a.fone)) + QStringLiteral("</div>");
    h << QStringLiteral("</div>");
    h << QStringLiteral("<div class=\"tcell\"><div class=\"lb1\">N&uacute;mero da NFS-e</div><div class=\"n\">") + e(numero) +
             QStringLiteral("</div></div>");
    h << QStringLiteral("<div class=\"tcol\"><div><div class=\"lb1\">Situa&ccedil;&atilde;o</div><span class=\"pill\" "
                        "style=\"background:%1\">%2</span></div><div><div class=\"lb1\">S&eacute;rie</div><b>%3</b></div></div>")
             .arg(cor, e(palavra), e(x("serie_nfse")));
    if (!link.isEmpty())
        h << QStringLiteral("<div class=\"tqr\">") + SimbolosSvg::GerarQrCodeSvg(link, 96) + QStringLiteral("<a href=\"") +
                 e(link).replace(QLatin1Char('"'), QLatin1String("&quot;")) + QStringLiteral("\">Autenticidade</a></div>");
    h << QStringLiteral("</div>");
    h << QStringLiteral("<div class=\"titulo\">Nota Fiscal de Servi&ccedil;o Eletr&ocirc;nica - S&eacute;rie NFS-e</div>");
    // Identification band.
    h << QStringLiteral("<div class=\"idrow\"><div class=\"org\"><img class=\"lg\" alt=\"NFS-e\" src=\"data:image/png;base64,") +
             QString::fromLatin1(Logo()) + QStringLiteral("\"><div class=\"uf\">ESTADO DE ") + e(NomeDaUF(a.uf).toUpper()) +
             QStringLiteral("</div><div class=\"pref\">PREFEITURA MUNICIPAL DE ") + e(a.cidade.toUpper()) + QStringLiteral("</div></div>");
    h << QStringLiteral("<div class=\"idcol\"><div class=\"idcell\"><div class=\"lb2\">Identificador</div><div class=\"dig\">") +
             e(AgruparDe4(x("cod_verificador_autenticidade"))) + QStringLiteral("</div>") +
             (chave.size() == 50 ? SimbolosSvg::GerarCode128C(chave, 560, 38) : QString()) + QStringLiteral("</div>");
    h << QStringLiteral("<div class=\"idcell\"><div class=\"lb2\">Chave de Acesso NFS-e Nacional</div><div class=\"dig\">") + e(chave) +
             QStringLiteral("</div></div>");
    h << QStringLiteral("<div class=\"dts\"><div><div class=\"lb2\">Data Fato Gerador</div><b>") + e(x("data_fato")) +
             QStringLiteral("</b></div><div><div class=\"lb2\">Data/Hora Emiss&atilde;o</div><b>") + e(x("data_nfse")) + QStringLiteral(", ") +
             e(x("hora_nfse").left(5)) + QStringLiteral("</b></div></div></div></div>");
    // The taker.
    const QString tom = SecaoDoTomador(xml, true);
    const auto t = [&](const char* tag) { return LerTagXml(tom, QLatin1String(tag)); };
    QString endereco = (t("logradouro") + QStringLiteral(", ") + t("numero_residencia")).trimmed();
    if (!t("complemento").isEmpty()) endereco += QStringLiteral(" - ") + t("complemento");
    endereco += QStringLiteral(" - ") + t("bairro");
    h << QStringLiteral("<div class=\"sec-t\">Tomador do Servi&ccedil;o</div><div class=\"grid\">") +
             Celula(QStringLiteral("cp w2"), QStringLiteral("Nome/Raz&atilde;o Social"), e(t("nome_razao_social"))) +
             Celula(QStringLiteral("cp"), QStringLiteral("CPF/CNPJ"), e(t("cpfcnpj"))) +
             Celula(QStringLiteral("cp w2"), QStringLiteral("Endere&ccedil;o"), e(endereco)) + Celula(QStringLiteral("cp"), QStringLiteral("CEP"), e(t("cep"))) +
             Celula(QStringLiteral("cp"), QStringLiteral("Estado"), e(t("estado"))) + Celula(QStringLiteral("cp"), QStringLiteral("País"), e(t("pais"))) +
             Celula(QStringLiteral("cp"), QStringLiteral("Telefone"), e(TelefoneDoTomador(t("ddd_fone_comercial"), t("fone_comercial")))) +
             Celula(QStringLiteral("cp w2"), QStringLiteral("Email"), t("email").isEmpty() ? QStringLiteral("Não informado") : e(t("email"))) +
             QStringLiteral("</div>");
    // Services.
    h << QStringLiteral("<div class=\"sec-t\">Descri&ccedil;&atilde;o dos Servi&ccedil;os Prestados</div><table><thead><tr><th>Servi&ccedil;o"
                        "</th><th class=\"nbs\">C&oacute;digo da NBS</th><th>Local</th><th>Al&iacute;q.</th><th>Sit. Trib.</th><th>Qtde</th>"
                        "<th>Vlr Unit&aacute;rio</th><th>Vlr Servi&ccedil;o</th><th>Desc. Incond.</th><th>Dedu&ccedil;&atilde;o</th><th>"
                        "Valor ISS</th></tr></thead><tbody>");
    Decimal descIncond, deducao, base, issqn, issrf;
    QStringList descricoes, blocos80;
    oNbsImpresso = QStringLiteral("nenhum (XML sem <lista>)");
    for (const QString& item : itens) {
        const auto i = [&](const char* tag) { return LerTagXml(item, QLatin1String(tag)); };
        const QString nbs = FormatarNbs(NbsDoItem(item, nbsNota));
        oNbsImpresso = nbs;
        const Decimal iss = IssDoItem(item);
        descIncond += LerDecimalXml(i("valor_desconto_incondicional"));
        deducao += LerDecimalXml(i("valor_deducao"));
        base += LerDecimalXml(i("valor_tributavel"));
        issqn += iss;
        issrf += LerDecimalXml(i("valor_issrf"));
        descricoes << e(i("descritivo"));
        h << QStringLiteral("<tr><td>%1</td><td class=\"nbs\">%2</td><td>%3</td><td>%4%</td><td>%5</td><td>%6</td><td>%7</td><td>%8</td>"
                            "<td>%9</td><td>%10</td><td>%11</td></tr>")
                 .arg(e(i("codigo_item_lista_servico")), e(nbs), e(i("codigo_local_prestacao_servico")), e(i("aliquota_item_lista_servico")),
                      SiglaSituacaoTributaria(i("situacao_tributaria")), e(i("unidade_quantidade")), e(i("unidade_valor_unitario")),
                      Dinheiro(LerDecimalXml(i("valor_tributavel"))), Dinheiro(LerDecimalXml(i("valor_desconto_incondicional"))))
                 .arg(Dinheiro(LerDecimalXml(i("valor_deducao"))), Dinheiro(iss));
        blocos80 << QStringLiteral("<div class=\"s80\"><b>") + e(i("descritivo")) + QStringLiteral("</b><br>") + e(i("unidade_quantidade")) +
                        QStringLiteral(" x ") + e(i("unidade_valor_unitario")) + QStringLiteral(" = R$ ") + Dinheiro(LerDecimalXml(i("valor_tributavel"))) +
                        QStringLiteral(" &middot; ISS R$ ") + Dinheiro(iss) + QStringLiteral("<br>Servi&ccedil;o ") + e(i("codigo_item_lista_servico")) +
                        QStringLiteral(" &middot; C&oacute;d. NBS ") + e(nbs) + QStringLiteral("</div>");
    }
    h << QStringLiteral("<tr><td class=\"desc\" colspan=\"11\"><b>Descri&ccedil;&atilde;o:</b> ") + descricoes.join(QStringLiteral("; ")) +
             QStringLiteral("</td></tr></tbody></table>");
    if (!itens.isEmpty()) h << QStringLiteral("<div class=\"only80\"><b>Servi&ccedil;os:</b>") + blocos80.join(QString()) + QStringLiteral("</div>");
    // Totals.
    const Decimal total = LerDecimalXml(x("valor_total"));
    const Decimal ir = LerDecimalXml(x("valor_ir")), inss = LerDecimalXml(x("valor_inss")), csll = LerDecimalXml(x("valor_contribuicao_social")),
                  cofins = LerDecimalXml(x("valor_cofins")), pis = LerDecimalXml(x("valor_pis"));
    const Decimal federais = ir + inss + csll + pis + cofins;
    const Decimal descCond = LerDecimalXml(x("valor_desconto"));
    QString aproximado;
    const Decimal pSN = LerDecimalXml(x("pTotTribSN"));
    const Decimal p = LerDecimalXml(x("pTotTribFed")) + LerDecimalXml(x("pTotTribEst")) + LerDecimalXml(x("pTotTribMun"));
    const Decimal v = LerDecimalXml(x("vTotTribFed")) + LerDecimalXml(x("vTotTribEst")) + LerDecimalXml(x("vTotTribMun"));
    if (pSN > Decimal())
        aproximado = Celula(QStringLiteral("tt"), QStringLiteral("Trib. aprox. (") + e(x("pTotTribSN")) + QStringLiteral("% Simples)"),
                            Dinheiro(pSN * total * Decimal(1, 2)));
    else if (p > Decimal())
        aproximado = Celula(QStringLiteral("tt"), QStringLiteral("Trib. aprox. (") + Dinheiro(p).remove(QLatin1Char('.')) + QStringLiteral("%)"),
                            Dinheiro(p * total * Decimal(1, 2)));
    else if (v > Decimal())
        aproximado = Celula(QStringLiteral("tt"), QStringLiteral("Trib. aprox. (Lei 12.741)"), Dinheiro(v));
    const Decimal liquido = total - descCond - federais - issrf;
    h << QStringLiteral("<div class=\"tots\">") + Celula(QStringLiteral("tt"), QStringLiteral("Valor Total"), Dinheiro(total)) +
             Celula(QStringLiteral("tt"), QStringLiteral("Desc. Incondicional"), Dinheiro(descIncond)) +
             Celula(QStringLiteral("tt"), QStringLiteral("Dedução"), Dinheiro(deducao)) +
             Celula(QStringLiteral("tt"), QStringLiteral("Base de Cálculo"), Dinheiro(base)) + Celula(QStringLiteral("tt"), QStringLiteral("ISSQN"), Dinheiro(issqn)) +
             Celula(QStringLiteral("tt"), QStringLiteral("ISSRF (retido)"), Dinheiro(issrf)) + Celula(QStringLiteral("tt"), QStringLiteral("IR"), Dinheiro(ir)) +
             Celula(QStringLiteral("tt"), QStringLiteral("INSS"), Dinheiro(inss)) + Celula(QStringLiteral("tt"), QStringLiteral("CSLL"), Dinheiro(csll)) +
             Celula(QStringLiteral("tt"), QStringLiteral("COFINS"), Dinheiro(cofins)) + Celula(QStringLiteral("tt"), QStringLiteral("PIS"), Dinheiro(pis)) +
             Celula(QStringLiteral("tt"), QStringLiteral("Total Trib. Federais"), Dinheiro(federais)) +
             Celula(QStringLiteral("tt"), QStringLiteral("Desc. Condicional"), Dinheiro(descCond)) + aproximado +
             Celula(QStringLiteral("tt"), QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;")) +
             Celula(QStringLiteral("tt dest"), QStringLiteral("Valor Líquido"), QStringLiteral("R$ ") + Dinheiro(liquido)) + QStringLiteral("</div>");
    // Footer.
    const QString pagamento = x("tipo_pagamento");
    if (!pagamento.isEmpty())
        h << QStringLiteral("<div class=\"rod\"><b>Condição de Pagamento:</b> ") +
                 (pagamento == QLatin1String("1")   ? QStringLiteral("À Vista")
                  : pagamento == QLatin1String("2") ? QStringLiteral("A Prazo")
                                                    : QStringLiteral("Código ") + e(pagamento)) +
                 QStringLiteral("</div>");
    const QString local = x("codigo_local_prestacao_servico");
    h << QStringLiteral("<div class=\"rod\"><b>Legenda do Local de Prestação:</b> ") + e(local) +
             (xml.contains(QStringLiteral("<cidade>") + local + QStringLiteral("</cidade>")) && !local.isEmpty() ? QStringLiteral(" - ") + e(a.cidade) : QString()) +
             QStringLiteral("</div>");
    if (!a.motivo.isEmpty()) h << QStringLiteral("<div class=\"rod\"><b>Outras Informações:</b> ") + e(a.motivo) + QStringLiteral("</div>");
    h << QStringLiteral("<div class=\"rod\">Consulta de autenticidade: ") + e(a.link) + QStringLiteral("</div>");
    h << QStringLiteral("</div>") << QLatin1String(kScript) << QStringLiteral("</body>") << QStringLiteral("</html>");
    return h.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString PastaDasPaginas() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Relatorio/html")); }

QString GravarPagina(const TDadosDanfse& aDados, const QString& aPasta) {
    LogPasso(kArea, QStringLiteral("DANFSE HTML"), QStringLiteral("registro %1").arg(aDados.codigo));
    int itens = 0;
    QString nbs;
    const QString pagina = MontarPagina(aDados, itens, nbs);
    const QString numero = LerTagXml(aDados.xml, QStringLiteral("numero_nfse"));
    QDir().mkpath(aPasta);
    // The number names the file: only its letters and digits.
    QString nome;
    for (const QChar c : numero)
        if (c.isLetterOrNumber() && c.unicode() < 128) nome += c;
    const QString arquivo = QDir(aPasta).filePath(QStringLiteral("DANFSE_%1_%2.html").arg(nome, Relogio::Agora().toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Excecao(QStringLiteral("Não foi possível gravar a DANFSE em %1: %2").arg(arquivo, f.errorString()));
    f.write("\xEF\xBB\xBF");
    f.write(pagina.toUtf8());
    f.close();
    LogInfo(kArea, QStringLiteral("DANFSE HTML gerado"),
            QStringLiteral("NFS-e %1 | %2 item(ns) | NBS impresso: %3 | enviado na nota: %4 | %5")
                .arg(numero)
                .arg(itens)
                .arg(nbs, FormatarNbs(NbsDaNota(aDados.nbs)), QFileInfo(arquivo).fileName()));
    return arquivo;
}

QStringList Linhas80mm(const TDadosDanfse& a) {
    const QString& xml = a.xml;
    const auto x = [&](const char* tag) { return SemMarcacao(LerTagXml(xml, QLatin1String(tag))); };
    const auto m = [](const QString& v) { return SemMarcacao(v.trimmed()); };
    const auto mascara = [](const QString& v) {
        const QString t = v.trimmed();
        bool digitos = !t.isEmpty();
        for (const QChar c : t) digitos = digitos && c.isDigit();
        if (digitos && t.size() == 14) return Mascara(t, "##.###.###/####-##");
        if (digitos && t.size() == 11) return Mascara(t, "###.###.###-##");
        return t;
    };
    QStringList l;
    l << QStringLiteral("</ce>") << QStringLiteral("<n>") + m(a.razao) + QStringLiteral("</n>")
      << QStringLiteral("CNPJ: ") + m(mascara(a.cnpj)) + QStringLiteral("  IM: ") + m(a.im) << m(a.cidade) + QStringLiteral(" - ") + m(a.uf)
      << QStringLiteral("</linha_dupla>") << QStringLiteral("<n>DANFSE - Documento Auxiliar da NFS-e</n>");
    const QString serie = x("serie_nfse").isEmpty() ? m(a.serieRps) : x("serie_nfse");
    l << QStringLiteral("<n>NFS-e n. ") + m(a.numero) + QStringLiteral("  Serie ") + serie + QStringLiteral("</n>");
    l << (x("data_nfse").isEmpty() ? QStringLiteral("Emissao: ") + a.emissao.toString(QStringLiteral("dd/MM/yyyy"))
                                    : QStringLiteral("Emissao: ") + x("data_nfse") + QLatin1Char(' ') + x("hora_nfse").left(5));
    if (a.situacao == QLatin1String("3")) {
        l << QStringLiteral("<n>*** NOTA FISCAL CANCELADA ***</n>");
        if (!a.motivo.isEmpty()) l << QStringLiteral("<c>") + m(a.motivo) + QStringLiteral("</c>");
    }
    l << QStringLiteral("</ae>") << QStringLiteral("</linha_simples>");
    const QString tom = SecaoDoTomador(xml, false);
    QString nome = SemMarcacao(LerTagXml(tom, QStringLiteral("nome_razao_social")));
    if (nome.isEmpty()) nome = m(a.cliente);
    if (!nome.isEmpty()) {
        l << QStringLiteral("TOMADOR: ") + nome;
        const QString doc = LerTagXml(tom, QStringLiteral("cpfcnpj"));
        if (!doc.isEmpty()) l << QStringLiteral("CPF/CNPJ: ") + m(mascara(doc));
        l << QStringLiteral("</linha_simples>");
    }
    const QStringList itens = ItensDoXml(xml);
    QString nbsImpresso = QStringLiteral("nenhum (XML sem <lista>)");
    if (xml.contains(QLatin1String("<lista>"))) {
        l << QStringLiteral("<n>SERVICOS</n>");
        for (const QString& item : itens) {
            const auto i = [&](const char* tag) { return SemMarcacao(LerTagXml(item, QLatin1String(tag))); };
            nbsImpresso = FormatarNbs(NbsDoItem(item, NbsDaNota(a.nbs)));
            l << QStringLiteral("<c>") + i("descritivo") + QStringLiteral("</c>")
              << QStringLiteral("<c>  ") + i("unidade_quantidade") + QStringLiteral(" x ") + i("unidade_valor_unitario") + QStringLiteral(" = R$ ") +
                     i("valor_tributavel") + QStringLiteral("</c>")
              << QStringLiteral("<c>  Item ") + i("codigo_item_lista_servico") + QStringLiteral("  Cod. NBS ") + SemMarcacao(nbsImpresso) +
                     QStringLiteral("</c>");
        }
        l << QStringLiteral("</linha_simples>");
    }
    l << QStringLiteral("<n>TOTAL DOS SERVICOS: R$ ") + Dinheiro(a.valor) + QStringLiteral("</n>") << QStringLiteral("ISS: R$ ") + Dinheiro(a.iss)
      << QStringLiteral("</linha_simples>");
    const QString identificador = a.codigoVerificacao.trimmed().isEmpty() ? x("cod_verificador_autenticidade") : m(a.codigoVerificacao);
    if (!identificador.isEmpty()) l << QStringLiteral("Identificador (autenticidade):") << QStringLiteral("<c>") + identificador + QStringLiteral("</c>");
    const QString chave = a.chave.trimmed().isEmpty() ? x("chave_acesso_nfse_nacional") : m(a.chave);
    if (!chave.isEmpty()) l << QStringLiteral("Chave de Acesso NFS-e Nacional:") << QStringLiteral("<c>") + chave + QStringLiteral("</c>");
    const QString link = a.link.trimmed().isEmpty() ? x("link_nfse").replace(QLatin1String("&amp;"), QLatin1String("&")) : m(a.link);
    if (!link.isEmpty())
        l << QStringLiteral("</linha_simples>") << QStringLiteral("</ce>") << QStringLiteral("<n>Valide pelo QR Code</n>")
          << QStringLiteral("<qrcode>") + link + QStringLiteral("</qrcode>");
    else
        l << QStringLiteral("</ce>");
    l << QStringLiteral("<c>Documento auxiliar. A NFS-e vale pelo XML;</c>") << QStringLiteral("<c>o PDF oficial fica no portal do municipio.</c>")
      << QStringLiteral("</linha_dupla>") << QStringLiteral("</corte_total>");
    LogPasso(kArea, QStringLiteral("DANFSE 80mm na termica"),
             QStringLiteral("NFS-e %1 | NBS impresso: %2 | enviado na nota: %3").arg(a.numero, nbsImpresso, FormatarNbs(NbsDaNota(a.nbs))));
    return l;
}
}  // namespace DanfsePagina
