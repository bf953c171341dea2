/*
 * Gathers the SAT settings of a company and computer from several tables into one configuration,
 * opens the device library it names, and turns a stored coupon XML into receipt lines for the
 * printer. ConfiguraSAT comes first: Dispositivo takes the model and library path from m_cfg, and
 * LinhasDoExtrato its test mark and footer, so before it has run there is no device to open.
 * Settings pass through LerLinha, which reads committed data, and the activation code and
 * signature are fetched on request instead of being kept in m_cfg. Problems the operator can solve
 * are raised as Excecao with the text to show.
 */
#include "checkout/DMSat.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/Segredos.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Xml.h"
#include "pos/ConsultasPDV.h"

#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <functional>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");

// Strips the punctuation of a document number, so "12.345-6" becomes "123456"; text without digits
// gives an empty string.
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// One row of settings as text, read from what is committed.
QStringList LerLinha(TDados& d, const QString& sql, const std::function<void(TConsulta&)>& params) {
    // The result has one entry per selected column, in SELECT order, so callers may index it by
    // position once they have checked it is not empty. An empty list means no row; rows after the
    // first are ignored.
    auto q = d.ConsultaDoConfirmado(sql);
    params(*q);
    q->Abrir();
    QStringList r;
    if (q->Vazia()) return r;
    for (int i = 0; i < q->NomesDosCampos().size(); ++i) r << q->Campo(i).ComoTexto().trimmed();
    q->Fechar();
    return r;
}

// Splits text into blocks for reading: "1234567890" with 4 gives "1234 5678 90", the last block
// taking what is left. `tamanho` must be positive, since with zero the loop would not advance.
QString Grupo(const QString& texto, int tamanho) {
    QStringList partes;
    for (int i = 0; i < texto.size(); i += tamanho) partes << texto.mid(i, tamanho);
    return partes.join(QLatin1Char(' '));
}
}  // namespace

// Zero and negative values fall back to 0.09 just as unreadable text does; others are rounded to
// two places.
QString VersaoLayoutCFe(const QString& texto) {
    const std::optional<Decimal> v = Decimal::Ler(texto.trimmed());
    if (!v || !(*v > Decimal())) return QStringLiteral("0.09");
    return v->Arredondado(2).ParaTexto();
}

TDMSat::TDMSat(TDados& dados) : d(dados) {}

const TConfiguracaoSAT& TDMSat::ConfiguraSAT() {
    // Everything is built in a local copy and stored at the end, so a raise on the way leaves the
    // previous configuration in force.
    TConfiguracaoSAT c;
    c.pastaLog = PastaDoPrograma::Arquivo(QStringLiteral("CFe/Log"));
    QDir().mkpath(c.pastaLog);
    const QStringList p = LerLinha(d,
                                   QStringLiteral("SELECT TIPO_APLICATIVO, CFE_VERSAO, AMBIENTE, PASTA_CFE_SCHEMA, PASTA_CFE_VENDA, "
                                                  "PASTA_CFE_CANCELAMENTO, PASTA_CFE_ENVIO FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"),
                                   [&](TConsulta& q) { q.Param("E").ComoInteiro(d.idEmpresa); });
    if (p.isEmpty()) throw Excecao(QString::fromUtf8("Módulo DF-e ainda não foi configurado, impossível continuar!"));
    c.tipoAplicativo = p[0].toUpper();
    c.versao = VersaoLayoutCFe(p[1]);
    // Any number other than zero means homologation. Text that is not a number converts to 0 and
    // therefore means production.
    c.homologacao = p[2].toInt() != 0;
    c.pastaSchema = p[3];
    c.pastaVenda = p[4];
    c.pastaCancelamento = p[5];
    c.pastaEnvio = p[6];

    const QStringList t = LerLinha(d, QStringLiteral("SELECT TIPO_SAT_DLL, CAMINHO_SAT_DLL, MODELO_SAT_DLL FROM VENDAS_TERMINAIS "
                                                     "WHERE NOME = :N"),
                                   [&](TConsulta& q) { q.Param("N").ComoTexto(NomeDoTerminal(d)); });
    static const QStringList modelos{QStringLiteral("satNenhum"), QStringLiteral("satDinamico_cdecl"),
                                     QStringLiteral("satDinamico_stdcall"), QStringLiteral("mfe_Integrador_XML")};
    // Any other text keeps the model configured before.
    c.modelo = m_cfg.modelo.isEmpty() ? QStringLiteral("satNenhum") : m_cfg.modelo;
    // The comparison is exact, including case: "satdinamico_cdecl" is not in the list and leaves
    // the earlier model. The library path below has no such fallback and becomes empty when the
    // terminal has no row.
    if (!t.isEmpty() && modelos.contains(t[0])) c.modelo = t[0];
    c.caminhoBiblioteca = t.isEmpty() ? QString() : t[1];
    const bool modeloEmulador = !t.isEmpty() && t[2].toUpper().startsWith(QLatin1Char('S'));

    const QStringList e = LerLinha(d, QStringLiteral("SELECT CNPJ, IE, IM, CRT, SITE, EMAIL FROM EMPRESA WHERE CODIGO = :E"),
                                   [&](TConsulta& q) { q.Param("E").ComoInteiro(d.idEmpresa); });
    // Two identities are kept apart: ideCNPJ and the system name come from CONFIG, while the
    // issuer's data comes from the company's own row.
    const QStringList cfg = LerLinha(d, QStringLiteral("SELECT FIRST 1 CNPJ, EMPRESA FROM CONFIG"), [](TConsulta&) {});
    c.numeroCaixa = d.idCaixa;
    c.ideCNPJ = cfg.isEmpty() ? QString() : Digitos(cfg[0]);
    c.sistema = cfg.isEmpty() ? QString() : cfg[1];
    if (!e.isEmpty()) {
        c.emitCNPJ = Digitos(e[0]);
        c.emitIE = Digitos(e[1]);
        c.emitIM = Digitos(e[2]);
        // CRT 1 and 2 both mean Simples Nacional and 3 the normal regime; any other value leaves
        // the struct's default, Simples Nacional.
        const int crt = e[3].toInt();
        if (crt == 1 || crt == 2) c.regime = TRegTribSAT::SimplesNacional;
        else if (crt == 3) c.regime = TRegTribSAT::Normal;
        c.site = e[4];
        c.email = e[5];
    }
    // The emulator's test identifiers only ever go to the homologation
    // environment: in production they would issue coupons in another's name.
    if (c.tipoAplicativo == QLatin1String("S") && modeloEmulador) {
        if (!c.homologacao)
            throw Excecao(QString::fromUtf8("Este computador está configurado para o SAT de teste (emulador), mas o "
                                            "ambiente da empresa é produção.\r\n\r\nDesmarque o emulador em Central de "
                                            "Configurações > Este computador, ou passe o ambiente para homologação."));
        // Replaces the identifiers read above, so this has to stay after both the EMPRESA and the
        // CONFIG reads.
        c.ideCNPJ = c.emitCNPJ = QStringLiteral("11111111111111");
        c.emitIE = QStringLiteral("111111111111");
        c.emulador = true;
    }
    // From here on Dispositivo and the receipt see the new settings; the reference returned is to
    // this member, so the next call changes what the caller holds.
    m_cfg = c;
    LogPasso(kFiscal, QStringLiteral("SAT configurado"),
             QStringLiteral("modelo %1 | caixa %2 | layout %3 | %4%5")
                 .arg(c.modelo)
                 .arg(c.numeroCaixa)
                 .arg(c.versao, c.homologacao ? QStringLiteral("homologacao") : QStringLiteral("producao"),
                      c.emulador ? QStringLiteral(" | emulador") : QString()));
    return m_cfg;
}

void TDMSat::ConferirEmOperacao() {
    IDispositivoSAT& sat = Dispositivo();
    // A new session number is taken for each request to the device, the repeated one included.
    if (!sat.ConsultarSAT(NovaSessaoSAT()).contains(QLatin1String("8000"))) throw Excecao(sat.ConsultarSAT(NovaSessaoSAT()));
}

IDispositivoSAT& TDMSat::Dispositivo() {
    if (m_cfg.modelo == QLatin1String("satDinamico_cdecl") || m_cfg.modelo == QLatin1String("satDinamico_stdcall")) {
        // The library stays open between operations and is opened again when the configured path
        // changes, which ends the life of any reference returned earlier. The path is noted after
        // the opening succeeds, so a failed opening is tried again at the next call.
        if (!m_dispositivo || m_caminhoAberto != m_cfg.caminhoBiblioteca) {
            m_dispositivo = AbrirBibliotecaSAT(m_cfg.caminhoBiblioteca);
            m_caminhoAberto = m_cfg.caminhoBiblioteca;
        }
        return *m_dispositivo;
    }
    if (m_cfg.modelo == QLatin1String("mfe_Integrador_XML"))
        throw Excecao(QString::fromUtf8("O integrador do MF-e ainda não está disponível neste computador: escolha a "
                                        "biblioteca do equipamento (SAT dinâmico) na Central de Configurações."));
    throw Excecao(QString::fromUtf8("Nenhum modelo de SAT escolhido para este computador. Escolha o modelo e o caminho "
                                    "da biblioteca em Central de Configurações > Este computador."));
}

QString TDMSat::CodigoDeAtivacao() {
    // Read from the database at each request, so a changed code applies at once and stays out of
    // TConfiguracaoSAT. Without a row for the company the result is empty.
    const QStringList p = LerLinha(d, QStringLiteral("SELECT CODIGO_ATIVACAO FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"),
                                   [&](TConsulta& q) { q.Param("E").ComoInteiro(d.idEmpresa); });
    return p.isEmpty() ? QString() : LerSegredoOuVazio(p[0], QStringLiteral("CODIGO_ATIVACAO"), kFiscal);
}

QString TDMSat::SignAC() {
    // Returned as stored, apart from trimming, without the secret reading that the activation code
    // goes through.
    const QStringList p = LerLinha(d, QStringLiteral("SELECT CODIGO_VINCULACAO FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"),
                                   [&](TConsulta& q) { q.Param("E").ComoInteiro(d.idEmpresa); });
    return p.isEmpty() ? QString() : p[0];
}

QString TDMSat::GetErroMFe(const QString& aXML) {
    // Answers lacking either word are returned without being parsed. Both words can also appear in
    // text that is not XML, in which case the parser's exception below hands the answer back
    // unchanged.
    if (!aXML.contains(QLatin1String("Erro")) || !aXML.contains(QLatin1String("Valor"))) return aXML;
    try {
        TDocXml doc = LerXmlSeguro(aXML.toUtf8());
        return TextoDe(RaizXml(doc.get()), "Valor").trimmed();
    } catch (const std::exception&) {
        return aXML;
    }
}

// The test mark and the footer come from m_cfg, the rest from the XML. Since homologacao starts as
// true, lines built before ConfiguraSAT would carry the "TESTE" mark even for a production coupon.
QStringList TDMSat::LinhasDoExtrato(const QByteArray& xmlCFe) const {
    // The nodes used below point into this document, so it has to live until the last line is
    // built.
    TDocXml cfe = LerXmlSeguro(xmlCFe);
    xmlNode* inf = BuscarXml(RaizXml(cfe.get()), "infCFe");
    if (!inf) throw Excecao(QString::fromUtf8("O XML gravado não é um CF-e."));
    const TCFeEmitido e = LerCFeEmitido(xmlCFe);
    xmlNode* emitente = BuscarXml(inf, "emit");
    QStringList l;
    l << QStringLiteral("<ce><n>") + TextoDe(emitente, "xFant").trimmed() + QStringLiteral("</n>");
    l << QStringLiteral("<ce>") + TextoDe(emitente, "xNome").trimmed();
    l << QStringLiteral("<ce>CNPJ ") + TextoDe(emitente, "CNPJ") + QStringLiteral(" IE ") + TextoDe(emitente, "IE");
    l << QStringLiteral("</linha_simples>");
    // Padded with zeros to six digits: number 123 prints as "000123".
    l << QStringLiteral("<ce><n>Extrato No. %1</n>").arg(e.nCFe, 6, 10, QLatin1Char('0'));
    l << QStringLiteral("<ce>CUPOM FISCAL ELETRONICO - SAT");
    if (m_cfg.homologacao) l << QStringLiteral("<ce>= TESTE =");
    l << QStringLiteral("</linha_simples>");
    xmlNode* dest = BuscarXml(inf, "dest");
    // The consumer is identified by one of the two elements, so joining them gives whichever is
    // there. When both are empty the line is left out.
    const QString doc = TextoDe(dest, "CNPJ") + TextoDe(dest, "CPF");
    if (!doc.isEmpty()) l << QStringLiteral("CPF/CNPJ do Consumidor: ") + doc;
    l << QStringLiteral("</ae># | COD | DESC | QTD | UN | VL UN R$ | VL ITEM R$");
    // Walks the direct children, passing over whitespace nodes and the other groups of infCFe, so
    // the items print in the order of the XML.
    for (xmlNode* det = inf->children; det; det = det->next) {
        if (NomeXml(det) != QLatin1String("det")) continue;
        xmlNode* prod = BuscarXml(det, "prod");
        // The three values are filled in by one arg call, so a product name containing "%1" prints
        // as it is.
        l << QStringLiteral("%1 %2 %3").arg(AtributoXml(det, "nItem"), TextoDe(prod, "cProd"), TextoDe(prod, "xProd"));
        // Amounts are copied as the XML writes them, without recalculation: 2.0000 UN at 3.50
        // prints "2.0000 UN X 3.50 = 7.00".
        l << QStringLiteral("<ad>%1 %2 X %3 = %4")
                 .arg(TextoDe(prod, "qCom"), TextoDe(prod, "uCom"), TextoDe(prod, "vUnCom"), TextoDe(prod, "vItem"));
    }
    xmlNode* total = BuscarXml(inf, "total");
    l << QStringLiteral("<n>TOTAL R$ %1</n>").arg(TextoDe(total, "vCFe"));
    xmlNode* pgto = BuscarXml(inf, "pgto");
    // A coupon without a pgto group simply gives no payment lines.
    for (xmlNode* mp = pgto ? pgto->children : nullptr; mp; mp = mp->next)
        if (NomeXml(mp) == QLatin1String("MP"))
            l << QStringLiteral("Pagamento %1: %2").arg(TextoDe(mp, "cMP"), TextoDe(mp, "vMP"));
    // The line depends on the element having text, not on its amount: a vTroco of "0.00" is still
    // printed.
    const QString troco = TextoDe(pgto, "vTroco");
    if (!troco.isEmpty()) l << QStringLiteral("Troco R$ %1").arg(troco);
    l << QStringLiteral("</linha_simples>");
    l << QStringLiteral("<ce>SAT No. %1").arg(e.nserieSAT);
    l << QStringLiteral("<ce>%1 %2").arg(e.dEmi.toString(QStringLiteral("dd/MM/yyyy")), e.hEmi.toString(QStringLiteral("HH:mm:ss")));
    // A key of 44 digits prints as eleven blocks of four.
    l << QStringLiteral("<ce><c>") + Grupo(e.chave, 4) + QStringLiteral("</c>");
    l << QStringLiteral("<ce>Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na AppStore (Apple) e "
                        "PlayStore (Android)");
    if (!m_cfg.site.isEmpty()) l << QStringLiteral("<ce>") + m_cfg.site;
    if (!m_cfg.email.isEmpty()) l << QStringLiteral("<ce>") + m_cfg.email;
    if (!m_cfg.sistema.isEmpty()) l << QStringLiteral("<ce><c>") + m_cfg.sistema + QStringLiteral("</c>");
    l << QStringLiteral("</corte>");
    return l;
}

void TDMSat::ImprimirExtrato(const QByteArray& xmlCFe) {
    // The printer settings are read at each printing. The lines are complete before the printer is
    // called, so an XML that cannot be read raises without leaving half a receipt on the paper.
    const TTerminalImpressao t = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d));
    ImpressaoNFe::ImprimirTextoNaBobina(t, LinhasDoExtrato(xmlCFe));
}
