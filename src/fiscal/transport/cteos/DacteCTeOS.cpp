#include "fiscal/transport/cteos/DacteCTeOS.h"

#include "fiscal/transport/PdfAuxiliarDFe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <libxml/tree.h>

namespace {
struct TDacteOS {
    QString chave, qr;
    QStringList linhas;
};

QString TipoServico(const QString& tpServ) {
    if (tpServ == QLatin1String("6")) return QStringLiteral("Transporte de pessoas");
    if (tpServ == QLatin1String("7")) return QStringLiteral("Transporte de valores");
    if (tpServ == QLatin1String("8")) return QStringLiteral("Excesso de bagagem");
    return tpServ;
}

TDacteOS Ler(const QByteArray& xml) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* os = NomeXml(raiz) == QLatin1String("CTeOS") ? raiz : BuscarXml(raiz, "CTeOS");
    xmlNode* inf = os ? BuscarXml(os, "infCte") : nullptr;
    if (!inf) throw Excecao(QStringLiteral("O XML não é de um CT-e OS."));
    TDacteOS d;
    d.chave = AtributoXml(inf, "Id").mid(3);
    d.qr = TextoDe(raiz, "qrCodCTe").trimmed();
    xmlNode* ide = BuscarXml(inf, "ide");
    const QString protocolo = TextoDe(BuscarXml(raiz, "protCTe"), "nProt");
    xmlNode* emitente = BuscarXml(inf, "emit");
    xmlNode* toma = BuscarXml(inf, "toma");
    xmlNode* prest = BuscarXml(inf, "vPrest");
    xmlNode* fed = BuscarXml(inf, "infTribFed");
    xmlNode* rodo = BuscarXml(inf, "rodoOS");
    xmlNode* veic = BuscarXml(rodo, "veic");
    d.linhas << QStringLiteral("DACTE OS - Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços")
             << TextoDe(emitente, "xNome") + QStringLiteral(" - CNPJ ") + TextoDe(emitente, "CNPJ") + QStringLiteral(" - IE ") + TextoDe(emitente, "IE")
             << QStringLiteral("Modelo 67  Série %1  Número %2  Emissão %3").arg(TextoDe(ide, "serie"), TextoDe(ide, "nCT"), TextoDe(ide, "dhEmi"))
             << QStringLiteral("Chave de acesso: ") + d.chave
             << (protocolo.isEmpty() ? QStringLiteral("Protocolo de autorização: (não autorizado)")
                                     : QStringLiteral("Protocolo de autorização: ") + protocolo)
             << QStringLiteral("CFOP %1 - %2").arg(TextoDe(ide, "CFOP"), TextoDe(ide, "natOp"))
             << QStringLiteral("Tipo de serviço: ") + TipoServico(TextoDe(ide, "tpServ"))
             << QStringLiteral("Início da prestação: %1 - %2   Término: %3 - %4").arg(TextoDe(ide, "xMunIni"), TextoDe(ide, "UFIni"),
                                                                                       TextoDe(ide, "xMunFim"), TextoDe(ide, "UFFim"))
             << QStringLiteral("Tomador do serviço: %1 - %2%3").arg(TextoDe(toma, "xNome"), TextoDe(toma, "CNPJ"), TextoDe(toma, "CPF"))
             << QStringLiteral("Serviço: %1   Quantidade: %2").arg(TextoDe(inf, "xDescServ"), TextoDe(inf, "qCarga"))
             << QStringLiteral("Valor total da prestação: R$ %1   Valor a receber: R$ %2").arg(TextoDe(prest, "vTPrest"), TextoDe(prest, "vRec"))
             << QStringLiteral("PIS %1  COFINS %2  IR %3  INSS %4  CSLL %5")
                    .arg(TextoDe(fed, "vPIS"), TextoDe(fed, "vCOFINS"), TextoDe(fed, "vIR"), TextoDe(fed, "vINSS"), TextoDe(fed, "vCSLL"));
    const QString taf = TextoDe(rodo, "TAF");
    d.linhas << (taf.isEmpty() ? QStringLiteral("Nº Registro Estadual: ") + TextoDe(rodo, "NroRegEstadual") : QStringLiteral("TAF: ") + taf);
    if (veic) d.linhas << QStringLiteral("Veículo: placa %1 - %2").arg(TextoDe(veic, "placa"), TextoDe(veic, "UF"));
    if (!TextoDe(inf, "infAdFisco").isEmpty()) d.linhas << TextoDe(inf, "infAdFisco");
    if (TextoDe(ide, "tpAmb") == QLatin1String("2")) d.linhas << QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    return d;
}
}  // namespace

QStringList LinhasDoDACTeOS(const QByteArray& xml) { return Ler(xml).linhas; }

QString GerarDACTeOS(const QByteArray& xml, const QString& pasta) {
    const TDacteOS d = Ler(xml);
    const QString destino = pasta.trimmed().isEmpty() ? QDir::tempPath() : pasta.trimmed();
    if (!QDir().mkpath(destino)) throw Excecao(QStringLiteral("Não foi possível criar a pasta do PDF do CT-e: ") + destino);
    const QString arquivo = destino + QLatin1Char('/') + ChaveAcesso::NomeDeArquivo(d.chave, QStringLiteral("-cte.pdf"));
    GravarPdfAuxiliarDFe(d.linhas, d.chave, d.qr, arquivo, QStringLiteral("CT-e OS"));
    return arquivo;
}
