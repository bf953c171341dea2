#include "fiscal/transport/mdfe/DamdfeMDFe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "fiscal/transport/PdfAuxiliarDFe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <libxml/tree.h>

namespace {
struct TDamdfe {
    QString chave, qr;
    QStringList linhas;
};

void Documentos(xmlNode* infDoc, QStringList& linhas) {
    for (xmlNode* m = infDoc ? infDoc->children : nullptr; m; m = m->next) {
        if (m->type != XML_ELEMENT_NODE) continue;
        linhas << QStringLiteral("Descarregamento: %1 - %2").arg(TextoDe(m, "cMunDescarga"), TextoDe(m, "xMunDescarga"));
        for (xmlNode* d = m->children; d; d = d->next)
            if (NomeXml(d) == QLatin1String("infCTe")) linhas << QStringLiteral("CT-e ") + TextoDe(d, "chCTe");
            else if (NomeXml(d) == QLatin1String("infNFe")) linhas << QStringLiteral("NF-e ") + TextoDe(d, "chNFe");
    }
}

TDamdfe Ler(const QByteArray& xml) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* inf = BuscarXml(raiz, "infMDFe");
    if (!inf) throw Excecao(QStringLiteral("O XML não é de um MDF-e."));
    TDamdfe d;
    d.chave = AtributoXml(inf, "Id").mid(4);
    d.qr = TextoDe(raiz, "qrCodMDFe").trimmed();
    xmlNode* ide = BuscarXml(inf, "ide");
    xmlNode* emitente = BuscarXml(inf, "emit");
    const QString protocolo = TextoDe(BuscarXml(raiz, "protMDFe"), "nProt");
    xmlNode* tracao = BuscarXml(inf, "veicTracao");
    xmlNode* tot = BuscarXml(inf, "tot");
    d.linhas << QStringLiteral("DAMDFE - Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais")
             << TextoDe(emitente, "xNome") + QStringLiteral(" - CNPJ ") + TextoDe(emitente, "CNPJ") + QStringLiteral(" - IE ") + TextoDe(emitente, "IE")
             << QStringLiteral("Modelo 58  Série %1  Número %2  Emissão %3").arg(TextoDe(ide, "serie"), TextoDe(ide, "nMDF"), TextoDe(ide, "dhEmi"))
             << QStringLiteral("Chave de acesso: ") + d.chave
             << (protocolo.isEmpty() ? QStringLiteral("Protocolo de autorização: (não autorizado)") : QStringLiteral("Protocolo de autorização: ") + protocolo)
             << QStringLiteral("UF de carregamento: %1   UF de descarregamento: %2").arg(TextoDe(ide, "UFIni"), TextoDe(ide, "UFFim"))
             << QStringLiteral("Veículo: %1 - %2   Condutor: %3 - CPF %4")
                    .arg(TextoDe(tracao, "placa"), TextoDe(tracao, "UF"), TextoDe(BuscarXml(tracao, "condutor"), "xNome"),
                         TextoDe(BuscarXml(tracao, "condutor"), "CPF"))
             << QStringLiteral("Qtd. CT-e: %1   Qtd. NF-e: %2   Valor da carga: R$ %3   Peso: %4")
                    .arg(TextoDe(tot, "qCTe"), TextoDe(tot, "qNFe"), TextoDe(tot, "vCarga"), TextoDe(tot, "qCarga"));
    Documentos(BuscarXml(inf, "infDoc"), d.linhas);
    if (!TextoDe(inf, "infCpl").isEmpty()) d.linhas << QStringLiteral("Observações: ") + TextoDe(inf, "infCpl");
    if (TextoDe(ide, "tpEmis") == QLatin1String("2")) d.linhas << QStringLiteral("EMISSÃO EM CONTINGÊNCIA");
    if (TextoDe(ide, "tpAmb") == QLatin1String("2")) d.linhas << QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    return d;
}
}  // namespace

QStringList LinhasDoDAMDFe(const QByteArray& xml) { return Ler(xml).linhas; }

QString GerarDAMDFe(const QByteArray& xml, const QString& pasta) {
    const TDamdfe d = Ler(xml);
    const QString destino = pasta.trimmed().isEmpty() ? QDir::tempPath() : pasta.trimmed();
    if (!QDir().mkpath(destino)) throw Excecao(QStringLiteral("Não foi possível criar a pasta do DAMDFE: ") + destino);
    const QString arquivo = destino + QLatin1Char('/') + ChaveAcesso::NomeDeArquivo(d.chave, QStringLiteral("-mdfe.pdf"));
    GravarPdfAuxiliarDFe(d.linhas, d.chave, d.qr, arquivo, QStringLiteral("MDF-e"));
    return arquivo;
}
