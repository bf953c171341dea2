/*
 * Turns the XML of a CT-e, or of its registered correction letter, into lines of text and writes
 * them as a PDF. One reader for each kind parses the XML, raises when it is of another kind, and
 * returns the lines with the few fields needed beside them. The functions that return lines and
 * those that write PDFs use the same readers, so both give the same text. The PDF functions read
 * first and create the folder after, so a wrong XML leaves no folder behind.
 */
#include "fiscal/transport/DacteCTe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "fiscal/transport/PdfAuxiliarDFe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <libxml/tree.h>

namespace {
struct TDacte {
    QString chave, qr, tpEmis, tpAmb, protocolo;
    QStringList linhas;
};

// Accepts a bare CTe or a cteProc, as infCte is searched from the root. qrCodCTe and protCTe are
// sought from the root too, because they stand outside infCte.
TDacte Ler(const QByteArray& xml) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* inf = BuscarXml(raiz, "infCte");
    if (!inf) throw Excecao(QStringLiteral("O XML não é de um CT-e."));
    TDacte d;
    // The Id is the key behind the letters CTe, so mid(3) turns CTe3524... into 3524...
    d.chave = AtributoXml(inf, "Id").mid(3);
    d.qr = TextoDe(raiz, "qrCodCTe").trimmed();
    xmlNode* ide = BuscarXml(inf, "ide");
    d.tpEmis = TextoDe(ide, "tpEmis");
    d.tpAmb = TextoDe(ide, "tpAmb");
    // Empty when there is no protocol, and the printed line then says that the CT-e is not
    // authorised.
    d.protocolo = TextoDe(BuscarXml(raiz, "protCTe"), "nProt");
    xmlNode* emitente = BuscarXml(inf, "emit");
    d.linhas << QStringLiteral("DACTE - Documento Auxiliar do Conhecimento de Transporte Eletrônico")
             << TextoDe(emitente, "xNome") + QStringLiteral(" - CNPJ ") + TextoDe(emitente, "CNPJ") + QStringLiteral(" - IE ") + TextoDe(emitente, "IE")
             << QStringLiteral("Modelo 57  Série %1  Número %2  Emissão %3").arg(TextoDe(ide, "serie"), TextoDe(ide, "nCT"), TextoDe(ide, "dhEmi"))
             << QStringLiteral("Chave de acesso: ") + d.chave
             << (d.protocolo.isEmpty() ? QStringLiteral("Protocolo de autorização: (não autorizado)") : QStringLiteral("Protocolo de autorização: ") + d.protocolo)
             << QStringLiteral("CFOP %1 - %2").arg(TextoDe(ide, "CFOP"), TextoDe(ide, "natOp"))
             << QStringLiteral("Início da prestação: %1 - %2   Término: %3 - %4").arg(TextoDe(ide, "xMunIni"), TextoDe(ide, "UFIni"),
                                                                                       TextoDe(ide, "xMunFim"), TextoDe(ide, "UFFim"));
    // A CT-e without a sender or recipient gets no line for it, while the fields above are printed
    // even when empty.
    if (xmlNode* rem = BuscarXml(inf, "rem")) d.linhas << QStringLiteral("Remetente: ") + TextoDe(rem, "xNome");
    if (xmlNode* dest = BuscarXml(inf, "dest")) d.linhas << QStringLiteral("Destinatário: ") + TextoDe(dest, "xNome");
    d.linhas << QStringLiteral("Valor total da prestação: R$ %1   Valor a receber: R$ %2")
                    .arg(TextoDe(BuscarXml(inf, "vPrest"), "vTPrest"), TextoDe(BuscarXml(inf, "vPrest"), "vRec"))
             << QStringLiteral("Produto predominante: %1   Valor da carga: R$ %2").arg(TextoDe(inf, "proPred"), TextoDe(inf, "vCarga"));
    // Children that match neither name, such as white space between tags, are passed over; without
    // infDoc the loop does not run.
    for (xmlNode* n = BuscarXml(inf, "infDoc") ? BuscarXml(inf, "infDoc")->children : nullptr; n; n = n->next)
        if (NomeXml(n) == QLatin1String("infNFe")) d.linhas << QStringLiteral("NF-e ") + TextoDe(n, "chave");
        else if (NomeXml(n) == QLatin1String("infOutros")) d.linhas << QStringLiteral("Documento ") + TextoDe(n, "nDoc") + ' ' + TextoDe(n, "descOutros");
    d.linhas << QStringLiteral("RNTRC: ") + TextoDe(inf, "RNTRC");
    if (!TextoDe(inf, "xObs").isEmpty()) d.linhas << QStringLiteral("Observações: ") + TextoDe(inf, "xObs");
    // The moment and the reason of the contingency are printed only for emission type 2.
    if (d.tpEmis == QLatin1String("2"))
        d.linhas << QStringLiteral("EMITIDO EM CONTINGÊNCIA OFF-LINE") << QStringLiteral("Entrada em contingência: ") + TextoDe(ide, "dhCont") +
                                                                             QStringLiteral(" - ") + TextoDe(ide, "xJust");
    // tpAmb 2 is the test environment, so the sheet has to say that it has no fiscal value.
    if (d.tpAmb == QLatin1String("2")) d.linhas << QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    return d;
}
}  // namespace

QStringList LinhasDoDACTe(const QByteArray& xml) { return Ler(xml).linhas; }

namespace {
struct TCCe {
    QString chave, sequencia;
    QStringList linhas;
};

// The event and its answer each have an infEvento, so each is sought below its own parent: the
// first holds the corrections, the second the registration data.
TCCe LerCCe(const QByteArray& xml) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* evento = BuscarXml(raiz, "eventoCTe");
    xmlNode* inf = evento ? BuscarXml(evento, "infEvento") : nullptr;
    xmlNode* cce = inf ? BuscarXml(inf, "evCCeCTe") : nullptr;
    xmlNode* ret = BuscarXml(raiz, "retEventoCTe");
    xmlNode* registro = ret ? BuscarXml(ret, "infEvento") : nullptr;
    // An event without its answer is refused as well. A found cce implies a found inf, which
    // therefore needs no test of its own.
    if (!cce || !registro) throw Excecao(QStringLiteral("O XML não é de uma carta de correção registrada de CT-e."));
    TCCe c;
    c.chave = TextoDe(inf, "chCTe").trimmed();
    c.sequencia = TextoDe(inf, "nSeqEvento").trimmed();
    c.linhas << QStringLiteral("CC-e - Carta de Correção Eletrônica do Conhecimento de Transporte Eletrônico")
             << QStringLiteral("CNPJ do emitente: ") + TextoDe(inf, "CNPJ")
             << QStringLiteral("Chave de acesso do CT-e: ") + c.chave
             << QStringLiteral("Sequência do evento: %1   Data do evento: %2").arg(c.sequencia, TextoDe(inf, "dhEvento"))
             << QStringLiteral("Protocolo de registro: %1 em %2 (%3 - %4)")
                    .arg(TextoDe(registro, "nProt"), TextoDe(registro, "dhRegEvento"), TextoDe(registro, "cStat"), TextoDe(registro, "xMotivo"))
             << QStringLiteral("Correções:");
    for (xmlNode* n = cce->children; n; n = n->next)
        if (NomeXml(n) == QLatin1String("infCorrecao"))
            c.linhas << QStringLiteral("Grupo %1, campo %2: %3").arg(TextoDe(n, "grupoAlterado"), TextoDe(n, "campoAlterado"), TextoDe(n, "valorAlterado"));
    c.linhas << QStringLiteral("Condições de uso: ") + TextoDe(cce, "xCondUso");
    if (TextoDe(inf, "tpAmb") == QLatin1String("2")) c.linhas << QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    return c;
}
}  // namespace

QStringList LinhasDaCCeCTe(const QByteArray& xml) { return LerCCe(xml).linhas; }

QString GerarPdfCCeCTe(const QByteArray& xml, const QString& pasta) {
    const TCCe c = LerCCe(xml);
    // A blank folder name means the system's temporary folder. mkpath creates missing parents and
    // also succeeds when the folder exists.
    const QString destino = pasta.trimmed().isEmpty() ? QDir::tempPath() : pasta.trimmed();
    if (!QDir().mkpath(destino)) throw Excecao(QStringLiteral("Não foi possível criar a pasta do PDF do CT-e: ") + destino);
    bool numero = false;
    // numero turns false for empty or non-numeric text. The parsed number goes into the name, so
    // 03 and 3 both give -cce3.pdf, and several letters of one CT-e get separate files.
    const int sequencia = c.sequencia.toInt(&numero);
    if (!numero || sequencia < 1 || sequencia > 20) throw Excecao(QStringLiteral("A carta de correção não tem uma sequência de 1 a 20."));
    const QString arquivo = destino + QLatin1Char('/') + ChaveAcesso::NomeDeArquivo(c.chave, QStringLiteral("-cce%1.pdf").arg(sequencia));
    GravarPdfAuxiliarDFe(c.linhas, c.chave, QString(), arquivo, QStringLiteral("CC-e"));
    return arquivo;
}

// The suffix is fixed here, so a second call with the same key and folder gives the same path.
QString GerarDACTe(const QByteArray& xml, const QString& pasta) {
    const TDacte d = Ler(xml);
    const QString destino = pasta.trimmed().isEmpty() ? QDir::tempPath() : pasta.trimmed();
    if (!QDir().mkpath(destino)) throw Excecao(QStringLiteral("Não foi possível criar a pasta do PDF do CT-e: ") + destino);
    const QString arquivo = destino + QLatin1Char('/') + ChaveAcesso::NomeDeArquivo(d.chave, QStringLiteral("-cte.pdf"));
    GravarPdfAuxiliarDFe(d.linhas, d.chave, d.qr, arquivo, QStringLiteral("CT-e"));
    return arquivo;
}
