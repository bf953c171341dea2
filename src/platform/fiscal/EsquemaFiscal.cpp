#include "platform/fiscal/EsquemaFiscal.h"

#include "platform/base/PastaDoPrograma.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

namespace {
struct TCacheEsquemas {
    QMutex trava;
    QHash<QString, xmlSchemaPtr> esquemas;
};
TCacheEsquemas& Cache() {
    static TCacheEsquemas c;
    return c;
}

void SemMensagens(void*, const char*, ...) {}

xmlSchemaPtr Esquema(const QString& arquivo) {
    TCacheEsquemas& c = Cache();
    QMutexLocker l(&c.trava);
    if (xmlSchemaPtr s = c.esquemas.value(arquivo)) return s;
    if (!QFileInfo::exists(arquivo))
        throw ErroEsquema(QStringLiteral("Schema não encontrado: %1. Confira a pasta de schemas "
                                         "nas configurações fiscais.").arg(arquivo), {});
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(QFile::encodeName(arquivo).constData());
    xmlSchemaSetParserErrors(p, SemMensagens, SemMensagens, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    if (!s)
        throw ErroEsquema(QStringLiteral("O schema %1 não pôde ser lido.").arg(arquivo), {});
    c.esquemas.insert(arquivo, s);
    return s;
}

struct TColeta {
    QStringList erros;
    bool assinado = true;
};

// "/NFe/infNFe/det[2]/prod/NCM": local names, with the position among
// siblings of the same name when there are several.
QString CaminhoDoNo(xmlNodePtr no) {
    QString r;
    for (; no && no->type == XML_ELEMENT_NODE; no = no->parent) {
        int pos = 0, total = 0;
        for (xmlNodePtr c = no->parent ? no->parent->children : nullptr; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || xmlStrcmp(c->name, no->name) != 0) continue;
            ++total;
            if (c == no) pos = total;
        }
        QString parte = QString::fromUtf8(reinterpret_cast<const char*>(no->name));
        if (total > 1) parte += QStringLiteral("[%1]").arg(pos);
        r.prepend('/' + parte);
    }
    return r;
}

void AoErro(void* dados, xmlErrorPtr e) {
    auto* c = static_cast<TColeta*>(dados);
    QString msg = QString::fromUtf8(e->message ? e->message : "").trimmed();
    if (!c->assinado && msg.contains(QLatin1String("xmldsig#}Signature")) &&
        msg.contains(QLatin1String("Missing child element")))
        return;
    const QString caminho = CaminhoDoNo(static_cast<xmlNodePtr>(e->node));
    c->erros << (caminho.isEmpty() ? msg : caminho + QStringLiteral(": ") + msg);
}
}  // namespace

namespace EsquemaFiscal {

QString PastaPadrao() { return PastaDoPrograma::Arquivo(QStringLiteral("Schemas")); }

QString PastaEmUso(const QString& configurada) {
    return !configurada.isEmpty() && QFile::exists(ArquivoNFe(configurada)) ? configurada : PastaPadrao();
}

QString ArquivoNFe(const QString& pasta, const char* pacote, const char* xsd) {
    return pasta + QStringLiteral("/nfe/") + QLatin1String(pacote) + '/' + QLatin1String(xsd);
}

QStringList Validar(xmlDoc* doc, const QString& arquivoXsd, bool assinado) {
    xmlSchemaPtr esquema = Esquema(arquivoXsd);
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
    TColeta coleta;
    coleta.assinado = assinado;
    xmlSchemaSetValidStructuredErrors(v, AoErro, &coleta);
    const int r = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    if (r < 0 && coleta.erros.isEmpty())
        coleta.erros << QStringLiteral("erro interno do validador (%1)").arg(r);
    return coleta.erros;
}

void ExigirValido(xmlDoc* doc, const QString& arquivoXsd, bool assinado) {
    const QStringList erros = Validar(doc, arquivoXsd, assinado);
    if (erros.isEmpty()) return;
    throw ErroEsquema(QStringLiteral("Falha na validação do XML pelo schema: ") +
                          erros.mid(0, 5).join(QStringLiteral(" | ")),
                      erros);
}
}  // namespace EsquemaFiscal
