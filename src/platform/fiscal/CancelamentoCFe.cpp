/*
 * Builds the cancellation request in a single streaming pass, so the order of the calls is the
 * order of the elements in the XML.
 */
#include "platform/fiscal/CancelamentoCFe.h"

#include <QXmlStreamWriter>

QByteArray XmlDadosCancelamentoCFe(const TCancelamentoCFe& c) {
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.writeStartDocument();
    w.writeStartElement("CFeCanc");
    w.writeStartElement("infCFe");
    w.writeAttribute("chCanc", QStringLiteral("CFe") + c.chave);
    w.writeStartElement("ide");
    w.writeTextElement("CNPJ", c.ideCNPJ);
    w.writeTextElement("signAC", c.signAC);
    w.writeTextElement("numeroCaixa", QStringLiteral("%1").arg(c.numeroCaixa, 3, 10, QLatin1Char('0')));
    w.writeEndElement();
    w.writeEmptyElement("emit");
    w.writeStartElement("dest");
    // Fourteen characters after trimming go out as CNPJ and another non-empty length as CPF; a
    // blank document leaves dest without children.
    const QString doc = c.destCNPJCPF.trimmed();
    if (doc.size() == 14) w.writeTextElement("CNPJ", doc);
    else if (!doc.isEmpty()) w.writeTextElement("CPF", doc);
    w.writeEndElement();
    w.writeEmptyElement("total");
    w.writeEmptyElement("infAdic");
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}
