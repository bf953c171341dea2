/*
 * Writes the sale data of a CF-e as XML and reads what the SAT equipment gives back.
 * XmlDadosVendaCFe runs TEscritaCFe once over a TCFe, each group method writing its part to one
 * shared stream. On the way back, LerRespostaSAT splits the answer into fields, arquivoCFe decodes
 * the document carried in one of them, and LerCFeEmitido takes the key, number, date and total
 * from such a document.
 */
#include "platform/fiscal/CFe.h"

#include "platform/base/TextoAnsi.h"
#include "platform/fiscal/Xml.h"

#include <QXmlStreamWriter>

namespace {
// Rounds to the places a field carries: 4 for qCom and the PIS and COFINS rates, 2 for the other
// values.
QString Num(const Decimal& v, int casas) { return v.Arredondado(casas).ParaTexto(); }

class TEscritaCFe {
public:
    // Keeps a pointer to the output and a reference to the sale, so both must outlive the writer.
    TEscritaCFe(QByteArray& saida, const TCFe& cfe) : w(&saida), c(cfe) {
        w.setAutoFormatting(cfe.identar);
        w.setAutoFormattingIndent(3);
    }
    // The order of the calls is the order of the groups in the XML. Each group method closes
    // exactly the elements it opened; one end too many or too few would move everything after it
    // to another level.
    void Escrever() {
        w.writeStartDocument();
        w.writeStartElement("CFe");
        w.writeStartElement("infCFe");
        w.writeAttribute("versaoDadosEnt", c.versaoDadosEnt);
        Ide();
        Emit();
        Dest();
        for (const TDetCFe& d : c.det) Det(d);
        Total();
        Pgto();
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }

private:
    // Applied to element text through E; the attributes are written without it.
    QString T(const QString& s) const { return c.removerAcentos ? TextoSemAcentos(s) : s; }
    void E(const char* nome, const QString& v) { w.writeTextElement(QLatin1String(nome), T(v)); }
    // Leaves the element out when the value is blank, where E would write it empty.
    void Opc(const char* nome, const QString& v) {
        if (!v.trimmed().isEmpty()) E(nome, v.trimmed());
    }
    void Ide() {
        w.writeStartElement("ide");
        E("CNPJ", c.ideCNPJ);
        E("signAC", c.signAC);
        // The width is a minimum: 7 becomes "007", and 1234 stays "1234".
        E("numeroCaixa", QStringLiteral("%1").arg(c.numeroCaixa, 3, 10, QLatin1Char('0')));
        w.writeEndElement();
    }
    void Emit() {
        w.writeStartElement("emit");
        E("CNPJ", c.emitCNPJ);
        E("IE", c.emitIE);
        Opc("IM", c.emitIM);
        // The ISSQN regime goes only with a municipal registration, even when the sale has the
        // regime filled in.
        if (!c.emitIM.trimmed().isEmpty()) Opc("cRegTribISSQN", c.cRegTribISSQN);
        E("indRatISSQN", c.indRatISSQN);
        w.writeEndElement();
    }
    void Dest() {
        w.writeStartElement("dest");
        const QString doc = c.destCNPJCPF.trimmed();
        // Length alone decides, so the document is expected without punctuation: 14 characters go
        // out as CNPJ, 11 as CPF. With none, the dest group is still written.
        if (doc.size() == 14) E("CNPJ", doc);
        else if (!doc.isEmpty()) E("CPF", doc);
        Opc("xNome", c.destXNome.left(60));
        w.writeEndElement();
    }
    void Det(const TDetCFe& d) {
        w.writeStartElement("det");
        w.writeAttribute("nItem", QString::number(d.nItem));
        w.writeStartElement("prod");
        E("cProd", d.prod.cProd);
        Opc("cEAN", d.prod.cEAN);
        E("xProd", d.prod.xProd.left(120));
        Opc("NCM", d.prod.NCM);
        Opc("CEST", d.prod.CEST);
        E("CFOP", d.prod.CFOP);
        E("uCom", d.prod.uCom);
        E("qCom", Num(d.prod.qCom, 4));
        E("vUnCom", Num(d.prod.vUnCom, 2));
        E("indRegra", d.prod.indRegra);
        // Discount and other charges appear only when above zero; a zero leaves the element out.
        if (d.prod.vDesc > Decimal()) E("vDesc", Num(d.prod.vDesc, 2));
        if (d.prod.vOutro > Decimal()) E("vOutro", Num(d.prod.vOutro, 2));
        w.writeEndElement();
        Imposto(d.imposto);
        Opc("infAdProd", d.infAdProd);
        w.writeEndElement();
    }
    void Imposto(const TImpostoCFe& i) {
        w.writeStartElement("imposto");
        E("vItem12741", Num(i.vItem12741, 2));
        w.writeStartElement("ICMS");
        if (c.regime == TRegTribSAT::SimplesNacional) {
            // Under Simples Nacional only CSOSN 900 carries a rate; another code, such as 102 or
            // 500, goes in ICMSSN102 with just its origin and code.
            const bool sn900 = i.CSOSN == QLatin1String("900");
            w.writeStartElement(sn900 ? "ICMSSN900" : "ICMSSN102");
            E("Orig", i.Orig);
            E("CSOSN", i.CSOSN);
            if (sn900) E("pICMS", Num(i.pICMS, 2));
        } else {
            static const QStringList tributadas{QStringLiteral("00"), QStringLiteral("20"), QStringLiteral("90")};
            // CST 00, 20 and 90 share the ICMS00 group and carry the rate; 40 or 41, for instance,
            // goes in ICMS40 without one.
            const bool tributada = tributadas.contains(i.CST);
            w.writeStartElement(tributada ? "ICMS00" : "ICMS40");
            E("Orig", i.Orig);
            E("CST", i.CST);
            if (tributada) E("pICMS", Num(i.pICMS, 2));
        }
        w.writeEndElement();
        w.writeEndElement();
        Contribuicao("PIS", i.CSTPIS, i.vBCPIS, i.pPIS);
        Contribuicao("COFINS", i.CSTCOFINS, i.vBCCOFINS, i.pCOFINS);
        w.writeEndElement();
    }
    // PIS and COFINS have the same groups by CST.
    void Contribuicao(const char* nome, const QString& cst, const Decimal& vBC, const Decimal& p) {
        static const QStringList aliq{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("05")};
        static const QStringList nt{QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
                                    QStringLiteral("09")};
        const QString base = QLatin1String(nome);
        // The CST picks the suffix: for PIS, 01 gives PISAliq, 07 gives PISNT, 49 gives PISSN and
        // 99 gives PISOutr. Only the Aliq and Outr groups carry a base and a rate.
        const QString grupo = aliq.contains(cst) ? base + QStringLiteral("Aliq")
                              : nt.contains(cst) ? base + QStringLiteral("NT")
                              : cst == QLatin1String("49") ? base + QStringLiteral("SN")
                                                           : base + QStringLiteral("Outr");
        w.writeStartElement(base);
        w.writeStartElement(grupo);
        E("CST", cst);
        if (grupo.endsWith(QLatin1String("Aliq")) || grupo.endsWith(QLatin1String("Outr"))) {
            E("vBC", Num(vBC, 2));
            E(base == QLatin1String("PIS") ? "pPIS" : "pCOFINS", Num(p, 4));
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    void Total() {
        w.writeStartElement("total");
        // The group holds either a discount or a surcharge. The discount is tested first, so with
        // 5.00 off and 2.00 added only vDescSubtot is written; with neither, the group is left
        // out.
        if (c.vDescSubtot > Decimal() || c.vAcresSubtot > Decimal()) {
            w.writeStartElement("DescAcrEntr");
            if (c.vDescSubtot > Decimal()) E("vDescSubtot", Num(c.vDescSubtot, 2));
            else E("vAcresSubtot", Num(c.vAcresSubtot, 2));
            w.writeEndElement();
        }
        E("vCFeLei12741", Num(c.vCFeLei12741, 2));
        w.writeEndElement();
    }
    void Pgto() {
        w.writeStartElement("pgto");
        // One MP for each payment, in the order of the list.
        for (const TMPCFe& mp : c.pgto) {
            w.writeStartElement("MP");
            E("cMP", mp.cMP);
            E("vMP", Num(mp.vMP, 2));
            Opc("cAdmC", mp.cAdmC);
            Opc("cAut", mp.cAut);
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    QXmlStreamWriter w;
    const TCFe& c;
};
}  // namespace

QByteArray XmlDadosVendaCFe(const TCFe& cfe) {
    QByteArray saida;
    TEscritaCFe(saida, cfe).Escrever();
    return saida;
}

TCFeEmitido LerCFeEmitido(const QByteArray& xml) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* inf = BuscarXml(RaizXml(doc.get()), "infCFe");
    if (!inf) throw ErroXml(QStringLiteral("O arquivo devolvido pelo SAT não é um CF-e."));
    TCFeEmitido r;
    QString id = AtributoXml(inf, "Id");
    // Keeps only the digits, so a letter prefix before the key in the Id falls away.
    for (QChar ch : id)
        if (ch.isDigit()) r.chave += ch;
    r.nCFe = TextoDe(inf, "nCFe").toInt();
    r.nserieSAT = TextoDe(inf, "nserieSAT").trimmed();
    r.dEmi = QDate::fromString(TextoDe(inf, "dEmi"), QStringLiteral("yyyyMMdd"));
    // "143005" reads as 14:30:05. Text that does not fit the format gives an invalid time, which
    // is not refused here; the date behaves alike.
    r.hEmi = QTime::fromString(TextoDe(inf, "hEmi"), QStringLiteral("HHmmss"));
    r.vCFe = Decimal::Ler(TextoDe(BuscarXml(inf, "total"), "vCFe")).value_or(Decimal());
    // toInt gives 0 for text that is not a number, so this also catches a missing nCFe. An
    // unreadable vCFe, by contrast, becomes zero without an error.
    if (r.chave.size() != 44 || r.nCFe <= 0)
        throw ErroXml(QStringLiteral("O CF-e devolvido pelo SAT não traz a chave ou o número."));
    return r;
}

QByteArray TRespostaSAT::arquivoCFe() const {
    // The document is the seventh field, in base64. A shorter answer gives an empty array, so
    // callers test for that before reading it.
    return campos.size() > 6 ? QByteArray::fromBase64(campos.at(6).trimmed().toLatin1()) : QByteArray();
}

TRespostaSAT LerRespostaSAT(const QString& texto) {
    TRespostaSAT r;
    r.texto = texto;
    r.campos = texto.split(QLatin1Char('|'));
    // A field the answer does not have reads as empty, and so as 0 where a number is wanted; short
    // answers need no special case.
    auto campo = [&](int i) { return i < r.campos.size() ? r.campos.at(i).trimmed() : QString(); };
    r.numeroSessao = campo(0).toInt();
    r.codigoDeRetorno = campo(1).toInt();
    // Status and log answers carry the message in the third field.
    bool numero = false;
    // Whether this field is a number tells the two layouts apart. "12|06000|0|Texto" gives error
    // code 0 and takes the message from the fourth field; "12|08000|Texto" also leaves the code at
    // 0 but takes the third.
    r.codigoDeErro = campo(2).toInt(&numero);
    r.mensagemRetorno = numero ? campo(3) : campo(2);
    return r;
}
