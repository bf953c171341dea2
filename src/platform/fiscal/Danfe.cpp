/*
 * Builds the printed forms of a fiscal note. The consumer receipt is made in two stages:
 * LinhasDanfce turns the note into tagged text lines, and PdfDanfce reads the same lines back,
 * interpreting a few tags and stripping the rest, so a change to a tag there can change the PDF.
 * The A4 note, the label and the correction letter skip the lines and draw boxes in millimetres
 * through TQuadros, which scales them to the writer's resolution. The small helpers at the top
 * format values, documents and addresses for these outputs. Page size, margins and resolution are
 * set before the QPainter starts, because each layout is computed from them.
 */
#include "platform/fiscal/Danfe.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/CodigoDeBarras.h"
#include "platform/fiscal/QrCodeNFCe.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QHash>
#include <libxml/tree.h>

namespace Danfe {
namespace {
// The decimal comma is put in after formatting, by replacing the point, so the result is for
// display and must not be parsed back as a Decimal.
QString Moeda(const Decimal& d) { return FormatarDecimal(d, 2, 2).replace('.', ','); }
QString Qtd(const Decimal& d) { return FormatarDecimal(d, 0, 3).replace('.', ','); }
// The CNPJ wins when both are filled. It is cut by position, 2-3-3-4-2, so 12345678000195 becomes
// 12.345.678/0001-95; it has to arrive without punctuation. A CPF gets its dots and dash only with
// exactly 11 characters, and other values come back untouched, which makes the result empty when
// both are empty.
QString Documento(const QString& cnpj, const QString& cpf) {
    if (!cnpj.isEmpty())
        return QStringLiteral("%1.%2.%3/%4-%5").arg(cnpj.mid(0, 2), cnpj.mid(2, 3), cnpj.mid(5, 3), cnpj.mid(8, 4), cnpj.mid(12, 2));
    if (cpf.size() == 11) return QStringLiteral("%1.%2.%3-%4").arg(cpf.mid(0, 3), cpf.mid(3, 3), cpf.mid(6, 3), cpf.mid(9, 2));
    return cpf;
}
// The complement is joined with a space only when there is one: "Rua A, 10 Sala 2 - Centro -
// Santos/SP" against "Rua A, 10 - Centro - Santos/SP".
QString Endereco(const TEndereco& e) {
    return e.xLgr + ", " + e.nro + (e.xCpl.isEmpty() ? QString() : ' ' + e.xCpl) + " - " + e.xBairro + " - " + e.xMun +
           '/' + e.UF;
}
// Codes are matched as text, so the leading zero counts: "01" is found, "1" is not. A code outside
// the table prints as "Outros", the same as "99", so a new payment form never stops the receipt.
QString FormaDePagamento(const QString& t) {
    static const QHash<QString, QString> n{{"01", "Dinheiro"}, {"02", "Cheque"}, {"03", "Cartão de Crédito"},
                                           {"04", "Cartão de Débito"}, {"05", "Crédito Loja"}, {"10", "Vale Alimentação"},
                                           {"11", "Vale Refeição"}, {"12", "Vale Presente"}, {"13", "Vale Combustível"},
                                           {"15", "Boleto Bancário"}, {"16", "Depósito Bancário"}, {"17", "PIX"},
                                           {"90", "Sem pagamento"}, {"99", "Outros"}};
    return n.value(t, QStringLiteral("Outros"));
}
// Text left and right on one line of `colunas`.
QString Par(const QString& esq, const QString& dir, int colunas) {
    // With 48 columns, "Troco R$" (8) and "5,00" (4) get 36 spaces between them. When the left
    // text is too long at least one space stays and the left side is cut, never the amount: in 42
    // columns a 44-character label with "10,00" keeps 36 characters, plus 1 space and 5 for the
    // amount, again 42.
    const int espaco = qMax(1, colunas - esq.size() - dir.size());
    return esq.left(colunas - dir.size() - 1) + QString(espaco, ' ') + dir;
}
}  // namespace

namespace {
// The logo file as an image; null when there is none or it does not read.
QImage Logo(const QString& arquivo) {
    // Both kinds of failure end in a null image, which the callers test with isNull to lay the
    // page out without a logo; a wrong path therefore never stops the printing.
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile()) return {};
    QImageReader r(arquivo);
    return r.read();
}

// The image inside `area`, scaled to fit and centred.
QRectF Encaixar(const QSize& img, const QRectF& area) {
    // A 200 x 100 image in a 28 x 26 area becomes 28 x 14 and starts 6 below the top of the area.
    // Small images are enlarged too, since the scaling works in both directions.
    QSizeF s = QSizeF(img).scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center().x() - s.width() / 2, area.center().y() - s.height() / 2, s.width(), s.height());
}
}  // namespace

QString MensagemSemXml() {
    return QStringLiteral("Não há XML gravado para este documento - nada a imprimir.\r\nAcontece com registro inutilizado, "
                          "gravado sem transmitir ou com o XML corrompido no banco. Confira a situação do documento na "
                          "consulta de NFC-e.");
}

// The 44 digits of a key give 11 groups and 54 characters with the spaces. When the length is no
// multiple of four the last group is just shorter, and an empty key gives an empty text.
QString ChaveFormatada(const QString& chave) {
    QStringList g;
    for (int i = 0; i < chave.size(); i += 4) g << chave.mid(i, 4);
    return g.join(' ');
}

// The order of the lines is the order on paper. Tags are wrapped around the result of Par and not
// passed into it, because Par counts characters and a tag inside would eat columns that are never
// printed.
QStringList LinhasDanfce(const TNFe& nfe, const TDadosImpressao& d, int colunas) {
    const TInfNFe& n = nfe.infNFe;
    QStringList l;
    // The trade name heads the receipt and the legal name stands in when there is none; the legal
    // name is printed below in either case.
    l << "</zera>" << "</ce><n>" + (n.emitente.xFant.isEmpty() ? n.emitente.xNome : n.emitente.xFant) + "</n>"
      << n.emitente.xNome << "CNPJ: " + Documento(n.emitente.CNPJ, n.emitente.CPF) + " IE: " + n.emitente.IE
      << Endereco(n.emitente.enderEmit) << "</linha_simples>"
      << "<c>DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica</c>";
    if (d.cancelada) l << "<e><n>NFC-e CANCELADA</n></e>";
    if (n.ide.tpAmb == QLatin1String("2")) l << "<n>EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL</n>";
    l << "</ae></linha_simples>" << "<c>#   CÓDIGO   DESCRIÇÃO   QTD   UN   VL UNIT   VL TOTAL</c>";
    for (const TDet& i : n.det) {
        l << "<c>" + i.nItem + ' ' + i.prod.cProd + ' ' + i.prod.xProd + "</c>";
        // Each item takes two lines: number, code and description on the first, then quantity,
        // unit and unit price on the left with the item total on the right. The long description
        // stays out of the column arithmetic this way.
        l << "<c>" + Par(Qtd(i.prod.qCom) + ' ' + i.prod.uCom + " x " + Moeda(i.prod.vUnCom), Moeda(i.prod.vProd), colunas) + "</c>";
    }
    const TICMSTot& t = n.total.ICMSTot;
    l << "</linha_simples>" << Par("Qtde. total de itens", QString::number(n.det.size()), colunas)
      << Par("Valor total R$", Moeda(t.vProd), colunas);
    // A zero discount prints no line. The total above is that of the products (vProd), while the
    // amount to pay below is vNF, so the two can differ by more than this line.
    if (!t.vDesc.EhZero()) l << Par("Descontos R$", Moeda(t.vDesc), colunas);
    l << "<n>" + Par("Valor a Pagar R$", Moeda(t.vNF), colunas) + "</n>" << Par("FORMA PAGAMENTO", "VALOR PAGO R$", colunas);
    for (const TDetPag& p : n.pag.detPag) l << Par(FormaDePagamento(p.tPag), Moeda(p.vPag), colunas);
    // The change is optional and tested for presence, not for value: a change of zero that is
    // present in the note is still printed.
    if (n.pag.vTroco) l << Par("Troco R$", Moeda(*n.pag.vTroco), colunas);
    if (t.vTotTrib) l << "<c>" + Par("Tributos totais incidentes (Lei 12.741/2012)", Moeda(*t.vTotTrib), colunas) + "</c>";
    // One of the three taxes is enough for the line to appear, and those not given are then shown
    // as zero. With none given the line is left out.
    if (d.tribFederal || d.tribEstadual || d.tribMunicipal)
        l << "<c>Tributos aproximados R$: Federal " + Moeda(d.tribFederal.value_or(Decimal())) + " Estadual " +
                 Moeda(d.tribEstadual.value_or(Decimal())) + " Municipal " +
                 Moeda(d.tribMunicipal.value_or(Decimal())) + "</c>";
    l << "</linha_simples>" << "</ce>Consulte pela Chave de Acesso em";
    if (nfe.infNFeSupl) l << nfe.infNFeSupl->urlChave;
    // The Id carries the three-letter prefix "NFe" before the 44 digits; mid(3) drops it, here and
    // in the other forms.
    l << "<c>" + ChaveFormatada(n.Id.mid(3)) + "</c>" << "</linha_simples>";
    if (n.dest && (!n.dest->CNPJ.isEmpty() || !n.dest->CPF.isEmpty()))
        l << "CONSUMIDOR - " + QString(n.dest->CNPJ.isEmpty() ? "CPF " : "CNPJ ") + Documento(n.dest->CNPJ, n.dest->CPF);
    else
        l << "CONSUMIDOR NÃO IDENTIFICADO";
    l << "<n>NFC-e nº " + n.ide.nNF + " Série " + n.ide.serie + ' ' + n.ide.dhEmi.toString("dd/MM/yyyy HH:mm:ss") + "</n>";
    // The protocol is tested first, so a note issued in contingency (tpEmis 9) and authorised
    // later prints its protocol and no longer the pending notice. Without a protocol, other
    // emission types print neither.
    if (!d.nProt.isEmpty()) l << "Protocolo de Autorização: " + d.nProt << "Data de Autorização: " + d.dhRecbto.toString("dd/MM/yyyy HH:mm:ss");
    else if (n.ide.tpEmis == QLatin1String("9")) l << "<n>EMITIDA EM CONTINGÊNCIA</n>" << "Pendente de autorização";
    // The tag must open the line and the line must hold nothing else: PdfDanfce recognises it by
    // its start and encodes everything left after the tags are removed.
    if (nfe.infNFeSupl) l << "<qrcode>" + nfe.infNFeSupl->qrCode + "</qrcode>";
    if (!d.sistema.isEmpty()) l << "<c>" + d.sistema + "</c>";
    l << "</ae>";
    // Blank lines feed the paper before the cut. PdfDanfce skips them when drawing.
    for (int i = 0; i < 5; ++i) l << QString();
    l << "</corte_total>";
    return l;
}

namespace {
QString SemTags(QString s) {
    // Only names made of letters and underscores count as tags, so "</corte_total>" goes and a
    // text such as "<3>" stays. The expression is static to be compiled once, as this runs for
    // every line of a receipt.
    static const QRegularExpression tag(QStringLiteral("</?[a-zA-Z_]+>"));
    return s.remove(tag);
}
}  // namespace

void PdfDanfce(const TNFe& nfe, const TDadosImpressao& d, const QString& arquivo, const TPaginaDanfce& pagina) {
    // A receipt without its QR code cannot be handed to the consumer: refused
    // before the file is written, so no such PDF is left to be printed later.
    if (nfe.infNFeSupl)
        if (const QString semQr = QrCodeNFCe::MotivoSemImagem(); !semQr.isEmpty()) throw Excecao(semQr);
    // The 48 columns go with the 48 dashes of the rule drawn below and with the 2.4 mm monospaced
    // font, which makes a full line about 69 mm wide, inside the 74 mm that the default page
    // leaves between its margins. Change them together.
    const QStringList linhas = LinhasDanfce(nfe, d, 48);
    const QImage logo = Logo(d.logo);
    constexpr double kLogoDanfceMm = 18;
    const double larguraMm = pagina.larguraMm, linhaMm = 3.6;
    const QMarginsF& m = pagina.margensMm;
    // The page is as tall as the receipt, so the height has to be known before the writer is set
    // up. Thirty lines with a QR code, default margins and no logo give 14 + 6 + 108 + 45 = 173
    // mm. The 45 covers the 40 mm code and the line of space after it. Lines that are later
    // skipped are counted too and end up as blank paper at the foot.
    const double alturaMm = 14 + m.top() + m.bottom() + linhas.size() * linhaMm + (nfe.infNFeSupl ? 45 : 0) +
                            (logo.isNull() ? 0 : kLogoDanfceMm + 2);
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QSizeF(larguraMm, alturaMm), QPageSize::Millimeter));
    pdf.setPageMargins(m, QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("DANFCe ") + nfe.infNFe.Id.mid(3));
    QPainter p(&pdf);
    // Drawing is done in device pixels: 300 dots per inch are about 11.8 per millimetre, so the
    // 3.6 mm line is some 42 pixels. The origin is the corner inside the margins, which is why y
    // starts at 0.
    const double porMm = pdf.resolution() / 25.4;
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(static_cast<int>(2.4 * porMm));
    p.setFont(f);
    double y = 0;
    // The printable width, without the margins: (80 - 6) mm gives 874 pixels on the default page.
    const int largura = static_cast<int>((larguraMm - m.left() - m.right()) * porMm);
    if (!logo.isNull()) {
        const QRectF area(0, 0, largura, kLogoDanfceMm * porMm);
        p.drawImage(Encaixar(logo.size(), area), logo);
        // The same 18 mm plus a gap of 2 that the page height reserved for the logo. The whole
        // band is used even when the scaled image is lower.
        y += (kLogoDanfceMm + 2) * porMm;
    }
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("<qrcode>"))) {
            const QImage img = QrCodeNFCe::Imagem(SemTags(l), 4);
            const int lado = static_cast<int>(40 * porMm);
            // The target square fixes the printed size at 40 mm whatever the pixel size of the
            // image, and centres it between the margins.
            p.drawImage(QRect((largura - lado) / 2, static_cast<int>(y), lado, lado), img);
            y += lado + linhaMm * porMm;
            continue;
        }
        const QString texto = SemTags(l);
        // A line made only of tags, such as "</zera>" or "</corte_total>", is a printer command
        // with nothing to draw and takes no height. The exception is the ruled line, recognised by
        // "linha" in its tag, which is also empty once stripped.
        if (texto.trimmed().isEmpty() && !l.contains(QLatin1String("linha"))) continue;
        QFont fl = f;
        // Bold and alignment are read from the raw line, since texto has already lost its tags.
        // Both hold for this line alone: text is centred only where the line itself begins with
        // "</ce>", and the next one returns to the left.
        fl.setBold(l.contains(QLatin1String("<n>")));
        p.setFont(fl);
        const QString mostrar = l.contains(QLatin1String("</linha_simples>")) ? QString(48, '-') : texto;
        p.drawText(QRect(0, static_cast<int>(y), largura, static_cast<int>(linhaMm * porMm)),
                   l.startsWith(QLatin1String("</ce>")) ? Qt::AlignHCenter : Qt::AlignLeft, mostrar);
        y += linhaMm * porMm;
    }
    p.end();
}

namespace {
// The DANFE's labelled boxes, in millimetres from the page's margins.
struct TQuadros {
    // A reference, not a copy: the painter must be active and outlive this object. Each call
    // leaves its own font set on it, so code that draws text directly has to set a font first.
    QPainter& p;
    // Device pixels per millimetre, taken from the writer's resolution after it was set; at 150
    // dots per inch about 5.9.
    double mm;
    // Draws the border, a small label in the top left corner and the value below it, starting 2.2
    // mm down so that the two do not overlap. A line break inside the value starts a new line,
    // which the emitter and recipient boxes use for name and address, but long text is not
    // wrapped.
    void operator()(double x, double y, double w, double h, const QString& rotulo, const QString& valor, bool negrito = false) const {
        const QRect r(static_cast<int>(x * mm), static_cast<int>(y * mm), static_cast<int>(w * mm), static_cast<int>(h * mm));
        p.drawRect(r);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(static_cast<int>(1.8 * mm));
        p.setFont(f);
        p.drawText(r.adjusted(static_cast<int>(mm), 0, 0, 0), Qt::AlignTop | Qt::AlignLeft, rotulo);
        f.setPixelSize(static_cast<int>(2.6 * mm));
        f.setBold(negrito);
        p.setFont(f);
        p.drawText(r.adjusted(static_cast<int>(mm), static_cast<int>(2.2 * mm), 0, 0), Qt::AlignLeft | Qt::AlignVCenter, valor);
    }
    // The key's barcode (Code 128 C) with the key in groups of four and the protocol below.
    void Chave(double x, double y, double w, const QString& chave, const TDadosImpressao& d) const {
        // The block is 12 + 9 + 9 = 30 mm high. Both callers count on this: the A4 page puts it
        // beside boxes of 30 mm, and the label continues at 60 after starting it at 30. The bars
        // are inset in their frame, leaving them 9 mm high.
        const QRectF barras(x * mm, y * mm, w * mm, 12 * mm);
        p.drawRect(barras);
        CodigoDeBarras::Desenhar(p, barras.adjusted(1 * mm, 1.5 * mm, -1 * mm, -1.5 * mm), chave);
        (*this)(x, y + 12, w, 9, "CHAVE DE ACESSO", ChaveFormatada(chave), true);
        (*this)(x, y + 21, w, 9, "PROTOCOLO DE AUTORIZAÇÃO DE USO",
                d.nProt.isEmpty() ? QStringLiteral("(sem protocolo)") : d.nProt + "  " + d.dhRecbto.toString("dd/MM/yyyy HH:mm:ss"));
    }
    // The size follows the width: 200 mm gives letters of 20 mm in a band of about 33 mm, 92 mm
    // gives 9.2 in about 15. The red pen is not put back, so anything drawn afterwards, borders
    // included, would be red; call it last.
    void Cancelada(double y, double largura) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(static_cast<int>(largura / 10 * mm));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::red);
        p.drawText(QRect(0, static_cast<int>(y * mm), static_cast<int>(largura * mm), static_cast<int>(largura / 6 * mm)),
                   Qt::AlignCenter, "CANCELADA");
    }
};
}  // namespace

// The reduced DANFE on a label page (100 x 150 mm): who issued, to whom, the
// number, the key with its barcode, the protocol and the total.
void PdfDanfeSimplificado(const TNFe& nfe, const TDadosImpressao& d, const QString& arquivo) {
    // The 4 mm margins leave 92 mm of width, and the boxes of each row add up to it (30 + 20 + 42
    // in the number row). Changing one width means adjusting its neighbours.
    const TInfNFe& n = nfe.infNFe;
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
    pdf.setResolution(150);
    pdf.setTitle(QStringLiteral("DANFE SIMPLIFICADO ") + n.Id.mid(3));
    QPainter p(&pdf);
    const TQuadros caixa{p, pdf.resolution() / 25.4};
    // Only tpNF "1" is an outgoing note; other values are titled as incoming.
    caixa(0, 0, 92, 8, QString(), QStringLiteral("DANFE SIMPLIFICADO - ") + (n.ide.tpNF == "1" ? "SAÍDA" : "ENTRADA"), true);
    caixa(0, 8, 92, 14, "EMITENTE", n.emitente.xNome + "\n" + Documento(n.emitente.CNPJ, n.emitente.CPF) + "  IE " + n.emitente.IE, true);
    caixa(0, 22, 30, 8, "NÚMERO", n.ide.nNF, true);
    caixa(30, 22, 20, 8, "SÉRIE", n.ide.serie);
    caixa(50, 22, 42, 8, "EMISSÃO", n.ide.dhEmi.toString("dd/MM/yyyy HH:mm"));
    caixa.Chave(0, 30, 92, n.Id.mid(3), d);
    double y = 60;
    // The recipient is optional. Without one the total moves up to 60 mm instead of 74, and the
    // cancelled mark, placed relative to y, moves with it.
    if (n.dest) {
        caixa(0, y, 92, 14, "DESTINATÁRIO", n.dest->xNome + "\n" + Documento(n.dest->CNPJ, n.dest->CPF) +
                                                 (n.dest->enderDest ? "  " + n.dest->enderDest->UF : QString()));
        y += 14;
    }
    caixa(0, y, 92, 8, "VALOR TOTAL DA NOTA", Moeda(n.total.ICMSTot.vNF), true);
    if (d.cancelada) caixa.Cancelada(y + 10, 92);
    p.end();
}

// The document is checked in full before the writer is created, so a refused one raises without
// starting a PDF. The nodes belong to doc and are read until the last box, which is why doc lives
// through the whole function.
void PdfCartaCorrecao(const QByteArray& procEventoNFe, const QString& arquivo) {
    TDocXml doc = LerXmlSeguro(procEventoNFe);
    xmlNode* raiz = RaizXml(doc.get());
    // The event and the answer both hold an element called infEvento. Looking up the parent first
    // keeps them apart: what was sent (key, sequence, text) comes from one, the protocol and the
    // registration time from the other.
    xmlNode* evento = BuscarXml(BuscarXml(raiz, "evento"), "infEvento");
    xmlNode* resposta = BuscarXml(BuscarXml(raiz, "retEvento"), "infEvento");
    // An event without the authority's answer is refused as well, since it is not yet registered.
    // 110110 is the event type of the correction letter.
    if (!evento || !resposta || TextoDe(evento, "tpEvento").trimmed() != QLatin1String("110110"))
        throw ErroXml(QStringLiteral("O documento não é uma carta de correção registrada."));
    xmlNode* detalhe = FilhoXml(evento, "detEvento");
    const QString chave = TextoDe(evento, "chNFe").trimmed();
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(150);
    pdf.setTitle(QStringLiteral("CARTA DE CORREÇÃO ") + chave);
    QPainter p(&pdf);
    const double mm = pdf.resolution() / 25.4;
    const TQuadros caixa{p, mm};
    caixa(0, 0, 190, 10, QString(), QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), true);
    caixa(0, 10, 190, 9, "CHAVE DE ACESSO DA NF-e", ChaveFormatada(chave), true);
    const QString cnpj = TextoDe(evento, "CNPJ").trimmed();
    caixa(0, 19, 70, 9, "EMITENTE", Documento(cnpj, TextoDe(evento, "CPF").trimmed()));
    caixa(70, 19, 30, 9, "SEQUÊNCIA", TextoDe(evento, "nSeqEvento").trimmed());
    // Event times are read as UTC and shown in the time zone of this computer, so the printed hour
    // can differ from the one written in the XML.
    caixa(100, 19, 90, 9, "DATA DO EVENTO", LerDataHoraUTC(TextoDe(evento, "dhEvento")).toLocalTime().toString("dd/MM/yyyy HH:mm:ss"));
    caixa(0, 28, 100, 9, "PROTOCOLO DO REGISTRO", TextoDe(resposta, "nProt").trimmed(), true);
    caixa(100, 28, 90, 9, "REGISTRADO EM",
          LerDataHoraUTC(TextoDe(resposta, "dhRegEvento")).toLocalTime().toString("dd/MM/yyyy HH:mm:ss"));
    QFont f(QStringLiteral("DejaVu Sans"));
    // The long texts need word wrap and an inset on the right, which TQuadros does not offer,
    // hence a separate box. It starts the text 3 mm down, under the label, and changes the size of
    // the shared font f on each call, setting it again before each text.
    auto bloco = [&](double y, double h, const QString& rotulo, const QString& texto) {
        const QRect r(0, static_cast<int>(y * mm), static_cast<int>(190 * mm), static_cast<int>(h * mm));
        p.drawRect(r);
        f.setPixelSize(static_cast<int>(1.8 * mm));
        p.setFont(f);
        p.drawText(r.adjusted(static_cast<int>(mm), 0, 0, 0), Qt::AlignTop | Qt::AlignLeft, rotulo);
        f.setPixelSize(static_cast<int>(2.6 * mm));
        p.setFont(f);
        p.drawText(r.adjusted(static_cast<int>(mm), static_cast<int>(3 * mm), -static_cast<int>(mm), 0),
                   Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, texto);
    };
    // The correction ends at 160 mm and the conditions run from 163 to 223, inside the 277 mm that
    // the A4 page leaves between its margins.
    bloco(40, 120, QStringLiteral("CORREÇÃO"), TextoDe(detalhe, "xCorrecao").trimmed());
    bloco(163, 60, QStringLiteral("CONDIÇÕES DE USO"), TextoDe(detalhe, "xCondUso").trimmed());
    p.end();
}

// The A4 page less its 5 mm margins is 200 x 287 mm, and the boxes of each row add up to the 200.
// The running y carries the top of the next row, so a block that is left out pulls up what
// follows.
void PdfDanfe(const TNFe& nfe, const TDadosImpressao& d, const QString& arquivo) {
    const TInfNFe& n = nfe.infNFe;
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    pdf.setResolution(150);
    pdf.setTitle(QStringLiteral("DANFE ") + n.Id.mid(3));
    QPainter p(&pdf);
    const double mm = pdf.resolution() / 25.4;
    const TQuadros caixa{p, mm};
    double y = 0;
    const QImage logo = Logo(d.logo);
    if (logo.isNull()) {
        caixa(0, y, 90, 30, "IDENTIFICAÇÃO DO EMITENTE", n.emitente.xNome + "\n" + Endereco(n.emitente.enderEmit), true);
    } else {
        // The logo on the left of the emitter's box, the name and address beside it.
        caixa(0, y, 90, 30, "IDENTIFICAÇÃO DO EMITENTE", QString(), true);
        p.drawImage(Encaixar(logo.size(), QRectF(1 * mm, 3 * mm, 28 * mm, 26 * mm)), logo);
        caixa(30, y + 3, 60, 27, QString(), n.emitente.xNome + "\n" + Endereco(n.emitente.enderEmit), true);
    }
    caixa(90, y, 30, 30, "DANFE", QStringLiteral("%1 - %2\nNº %3\nSÉRIE %4")
                                      .arg(n.ide.tpNF, n.ide.tpNF == "1" ? "SAÍDA" : "ENTRADA", n.ide.nNF, n.ide.serie), true);
    caixa.Chave(120, y, 80, n.Id.mid(3), d);
    y += 30;
    caixa(0, y, 120, 8, "NATUREZA DA OPERAÇÃO", n.ide.natOp);
    caixa(120, y, 40, 8, "INSCRIÇÃO ESTADUAL", n.emitente.IE);
    caixa(160, y, 40, 8, "CNPJ", Documento(n.emitente.CNPJ, n.emitente.CPF));
    y += 10;
    if (n.dest) {
        caixa(0, y, 120, 8, "DESTINATÁRIO / REMETENTE - NOME / RAZÃO SOCIAL", n.dest->xNome);
        caixa(120, y, 45, 8, "CNPJ / CPF", Documento(n.dest->CNPJ, n.dest->CPF));
        caixa(165, y, 35, 8, "DATA DA EMISSÃO", n.ide.dhEmi.toString("dd/MM/yyyy"));
        y += 8;
        // A recipient without an address leaves this row blank; y advances all the same.
        if (n.dest->enderDest) caixa(0, y, 200, 8, "ENDEREÇO", Endereco(*n.dest->enderDest));
        y += 10;
    }
    const TICMSTot& t = n.total.ICMSTot;
    // Labels and values are paired by index, so a total added to one list must go into the other
    // at the same place. The width follows the count: nine boxes of 200 / 9, about 22.2 mm.
    const QStringList rotulos{"BASE DE CÁLC. DO ICMS", "VALOR DO ICMS", "BASE CÁLC. ICMS ST", "VALOR DO ICMS ST",
                              "V. TOTAL PRODUTOS", "VALOR DO FRETE", "VALOR DO IPI", "DESCONTO", "V. TOTAL DA NOTA"};
    const QList<Decimal> valores{t.vBC, t.vICMS, t.vBCST, t.vST, t.vProd, t.vFrete, t.vIPI, t.vDesc, t.vNF};
    for (int i = 0; i < rotulos.size(); ++i) caixa(i * 200.0 / rotulos.size(), y, 200.0 / rotulos.size(), 8, rotulos[i], Moeda(valores[i]));
    y += 10;
    const QStringList cab{"CÓDIGO", "DESCRIÇÃO", "NCM", "CST", "CFOP", "UN", "QTD", "V.UNIT", "V.TOTAL"};
    // One width per heading, adding up to 200 mm. The heading row and the item rows share them, so
    // cab, larg and the list v below must keep the same nine columns in the same order.
    const double larg[] = {18, 70, 16, 10, 10, 10, 18, 24, 24};
    double x = 0;
    for (int i = 0; i < cab.size(); ++i) { caixa(x, y, larg[i], 5, cab[i], QString()); x += larg[i]; }
    y += 5;
    for (const TDet& i : n.det) {
        // Rows are 5 mm high, so one starting at 280 still ends at 285, inside the 287 mm
        // available. With a recipient the first row is at 73, which puts 42 items on the first
        // page; a following page starts at 0 and takes 57.
        if (y > 280) {
            pdf.newPage();
            y = 0;
        }
        const TICMS& ic = i.imposto.ICMS;
        // The tax code is the origin followed by the CST, or by the CSOSN when the CST is empty:
        // "0" and "00" print 000, "0" and "102" print 0102.
        const QStringList v{i.prod.cProd, i.prod.xProd, i.prod.NCM, ic.orig + (ic.CST.isEmpty() ? ic.CSOSN : ic.CST),
                            i.prod.CFOP, i.prod.uCom, Qtd(i.prod.qCom), Moeda(i.prod.vUnCom), Moeda(i.prod.vProd)};
        x = 0;
        for (int k = 0; k < v.size(); ++k) { caixa(x, y, larg[k], 5, QString(), v[k]); x += larg[k]; }
        y += 5;
    }
    if (n.infAdic && !n.infAdic->infCpl.isEmpty()) caixa(0, y + 2, 200, 20, "INFORMAÇÕES COMPLEMENTARES", n.infAdic->infCpl);
    // Drawn after everything else, so it lies over the boxes and its red pen touches none of them.
    if (d.cancelada) caixa.Cancelada(100, 200);
    p.end();
}
}  // namespace Danfe
