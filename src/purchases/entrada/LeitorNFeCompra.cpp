#include "purchases/entrada/LeitorNFeCompra.h"

#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"
#include "pos/DeliveryPDV.h"
#include "purchases/entrada/TextosCompras.h"

#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSettings>

namespace LeitorNFeCompra {
namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

[[noreturn]] void Ilegivel(const QString& detalhe) {
    throw ErroNotaDoFornecedor(TextosCompras::TituloXmlIlegivel(), TextosCompras::TextoVerifiqueXml(), detalhe);
}
[[noreturn]] void SemNFe() {
    throw ErroNotaDoFornecedor(TextosCompras::TituloXmlIlegivel(), TextosCompras::TextoArquivoSemNFe());
}

xmlNode* NotaDoDocumento(xmlNode* raiz) {
    if (!raiz) return nullptr;
    if (NomeXml(raiz) == QLatin1String("NFe")) return raiz;
    if (NomeXml(raiz) == QLatin1String("nfeProc")) return FilhoXml(raiz, "NFe");
    return nullptr;
}

void ConferirEsquema(xmlDoc* doc, bool proc, const TRegrasDaLeitura& regras) {
    const QString pasta = EsquemaFiscal::PastaEmUso(regras.PastaEsquemas);
    const QString xsd = EsquemaFiscal::ArquivoNFe(pasta, EsquemaFiscal::PacoteReforma,
                                                  proc ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd");
    const QStringList erros = EsquemaFiscal::Validar(doc, xsd);
    if (!erros.isEmpty()) Ilegivel(QStringLiteral("Falha na validação do XML pelo schema:\n") + erros.mid(0, 5).join('\n'));
}

void ConferirDestinatario(const TNFe& nota, const TRegrasDaLeitura& regras) {
    const QString empresa = SoDigitosDoTexto(regras.DocumentoDaEmpresa);
    QString destino;
    if (nota.infNFe.dest) destino = SoDigitosDoTexto(nota.infNFe.dest->CNPJ.isEmpty() ? nota.infNFe.dest->CPF : nota.infNFe.dest->CNPJ);
    if (empresa.isEmpty() || destino != empresa)
        throw ErroNotaDoFornecedor(QString::fromUtf8("Esta nota não é para esta empresa"),
                                   QString::fromUtf8("O destinatário desta NF-e (%1) não é o CNPJ/CPF da empresa em uso (%2).")
                                           .arg(destino.isEmpty() ? QStringLiteral("sem documento") : destino,
                                                empresa.isEmpty() ? QStringLiteral("sem CNPJ no cadastro") : empresa) +
                                       kCrLf2 + QString::fromUtf8("Só entram como compra as notas emitidas para esta loja."));
}

QString ConferirChave(xmlNode* raiz, const TNFe& nota) {
    const QString id = nota.infNFe.Id;
    const QString chave = id.startsWith(QLatin1String("NFe")) ? id.mid(3) : QString();
    if (chave.size() != 44 || SoDigitosDoTexto(chave) != chave || !ChaveAcesso::Valida(chave))
        Ilegivel(QString::fromUtf8("A chave de acesso da nota (Id de infNFe) não é válida: ") + id);
    if (xmlNode* prot = BuscarXml(raiz, "infProt")) {
        const QString chNFe = TextoDe(prot, "chNFe").trimmed();
        if (chNFe != chave)
            Ilegivel(QString::fromUtf8("O protocolo de autorização do arquivo é de outra nota: chave %1, a nota tem %2.")
                         .arg(chNFe, chave));
    }
    return chave;
}
}  // namespace

qsizetype LimiteDaInstalacao() {
    QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Compras.ini")), QSettings::IniFormat);
    bool ok = false;
    const int mib = ini.value(QStringLiteral("XmlCompra/LimiteMiB"), 10).toInt(&ok);
    return (ok && mib >= 1 && mib <= 200 ? mib : 10) * qsizetype(1024 * 1024);
}

int ValorInteiroDaTag(const QString& xml, const QString& tag) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const int i = xml.indexOf(abre);
    if (i < 0) return -1;
    const int inicio = i + abre.size();
    const int fim = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), inicio);
    if (fim < 0) return -1;
    bool ok = false;
    const int v = xml.mid(inicio, fim - inicio).trimmed().toInt(&ok);
    return ok ? v : -1;
}

void LerFinalidadeETipo(const QString& xml, int& finNFe, int& tpNF) {
    finNFe = ValorInteiroDaTag(xml, QStringLiteral("finNFe"));
    tpNF = ValorInteiroDaTag(xml, QStringLiteral("tpNF"));
}

QString MotivoNaoCompra(const QString& xml) {
    int fin = -1, tp = -1;
    LerFinalidadeETipo(xml, fin, tp);
    const QString naoImportada = QString::fromUtf8("Importar como compra somaria estoque, custo e contas a pagar que não existem, "
                                                   "e por isso ela não foi importada.");
    if (fin == 5)
        return QString::fromUtf8("Esta nota é uma NOTA DE CRÉDITO (finalidade 5): o fornecedor a emite para acertar uma nota "
                                 "anterior, devolvendo valor ou registrando mercadoria que voltou para ele. Não é compra de "
                                 "mercadoria.") +
               kCrLf2 + naoImportada + QString::fromUtf8(" Se houver valor a receber do fornecedor, lance no financeiro.");
    if (fin == 6)
        return QString::fromUtf8("Esta nota é uma NOTA DE DÉBITO (finalidade 6): o fornecedor a emite para cobrar multa, juros "
                                 "ou outro acerto sobre uma nota anterior. Não é compra de mercadoria.") +
               kCrLf2 + naoImportada + QString::fromUtf8(" Se a cobrança for devida, lance no Contas a Pagar.");
    if (tp == 0)
        return QString::fromUtf8("Esta nota é de ENTRADA do fornecedor (tipo 0): ele a emitiu para registrar o que RECEBEU, e "
                                 "não é uma venda para esta loja.") +
               kCrLf2 + naoImportada;
    return {};
}

bool AssinaturaDaNotaConfere(xmlDoc* doc, const TNFe& nota, const TRaizesConfiaveis& raizes, QString* erro) {
    QString emitente = nota.infNFe.emitente.CNPJ;
    emitente.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    const QString recusa = ProvaDoEmitente::Provar(doc, emitente, nota.infNFe.ide.dhEmi, raizes);
    if (erro) *erro = recusa;
    return recusa.isEmpty();
}

TNotaDoFornecedor Ler(const QByteArray& xml, const TRegrasDaLeitura& regras) {
    if (xml.size() > regras.Limite)
        Ilegivel(QString::fromUtf8("O arquivo tem %1 bytes; o limite para um XML de compra é %2 MB.")
                     .arg(xml.size())
                     .arg(regras.Limite / (1024 * 1024)));
    TDocXml doc;
    try {
        doc = LerXmlSeguro(xml, regras.Limite);
    } catch (const ErroXml& e) {
        Ilegivel(e.Mensagem());
    }
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* raizNFe = NotaDoDocumento(raiz);
    if (!raizNFe) SemNFe();
    const bool proc = raizNFe != raiz;
    ConferirEsquema(doc.get(), proc, regras);
    TNotaDoFornecedor r;
    r.Xml = xml;
    try {
        r.Nota = LerNFe(raizNFe);
    } catch (const Excecao& e) {
        Ilegivel(e.Mensagem());
    }
    if (r.Nota.infNFe.ide.mod != QLatin1String("55")) SemNFe();
    QString erro;
    if (!AssinaturaDaNotaConfere(doc.get(), r.Nota, regras.Raizes, &erro))
        throw ErroNotaDoFornecedor(QString::fromUtf8("Assinatura da nota não confere"),
                                   QString::fromUtf8("A assinatura digital do emitente não confere com o conteúdo do XML: o "
                                                     "arquivo foi alterado depois de assinado, ou não é o original.") +
                                       kCrLf2 + QString::fromUtf8("Peça ao fornecedor o XML original da nota."),
                                   erro);
    ConferirDestinatario(r.Nota, regras);
    r.Chave = ConferirChave(raiz, r.Nota);
    if (const QString motivo = MotivoNaoCompra(QString::fromUtf8(xml)); !motivo.isEmpty())
        throw ErroNotaDoFornecedor(QString::fromUtf8("Esta nota não é uma compra"), motivo, r.Chave);
    return r;
}

TNotaDoFornecedor LerArquivo(const QString& caminho, const TRegrasDaLeitura& regras) {
    const QFileInfo info(caminho);
    if (caminho.trimmed().isEmpty())
        throw ErroNotaDoFornecedor(QStringLiteral("Leitura do XML"), QStringLiteral("Nenhum arquivo foi selecionado."));
    if (info.size() > regras.Limite)
        Ilegivel(QString::fromUtf8("O arquivo tem %1 MB; o limite para um XML de compra é %2 MB.")
                     .arg(info.size() / (1024 * 1024))
                     .arg(regras.Limite / (1024 * 1024)));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) Ilegivel(QString::fromUtf8("Não foi possível abrir o arquivo: ") + f.errorString());
    const QByteArray bytes = f.read(regras.Limite + 1);
    return Ler(bytes, regras);
}
}  // namespace LeitorNFeCompra
