#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/base/ArquivoPrivado.h"

#include "platform/base/PastaDoPrograma.h"

#include "core/log/Log.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace ImpressaoNFe {
namespace {
const QString kFiscal = QStringLiteral("Fiscal");

QString Texto(const TConsulta& q, const char* campo) {
    return q.Campo(QString::fromLatin1(campo)).ComoTexto().trimmed();
}
int Inteiro(const TConsulta& q, const char* campo, int padrao) {
    bool ok = false;
    const int v = Texto(q, campo).toInt(&ok);
    return ok ? v : padrao;
}

TVisualizadorDanfe& Visualizador() {
    static TVisualizadorDanfe v;
    return v;
}

// The receipt on an A4 sheet (margins 0.7 mm), or on the roll drawn through the
// system printer (80 mm, margins 5 mm top and bottom, 4 mm at the sides).
Danfe::TPaginaDanfce PaginaDoLayout(TLayoutDanfe layout) {
    Danfe::TPaginaDanfce p;
    if (layout == TLayoutDanfe::A4NFCe) {
        p.larguraMm = 210;
        p.margensMm = QMarginsF(0.7, 0.7, 0.7, 0.7);
    } else {
        p.margensMm = QMarginsF(4, 5, 4, 5);
    }
    return p;
}

}  // namespace

QString ArquivoPdf(const QString& pasta, const TNFe& nfe) {
    ArquivoPrivado::CriarPasta(pasta);
    return QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(nfe.infNFe.Id.mid(3), QStringLiteral("-nfe.pdf")));
}

QString PdfDaNFCe(TConexao& conexao, int empresa, const QString& computador, const QString& xml, const QString& situacao,
                  const Decimal& tribFederal, const Decimal& tribMunicipal, const Decimal& tribEstadual) {
    if (xml.trimmed().isEmpty()) throw Excecao(Danfe::MensagemSemXml());
    const TNFe nfe = LerXmlNFe(xml.toUtf8());
    const TTerminalImpressao t = LerTerminal(conexao, empresa, computador);
    const TDadosImpressao d = DadosParaImprimir(t, xml, situacao == QLatin1String("C"), tribFederal, tribMunicipal, tribEstadual);
    const QString pasta = t.pastaPdfNFCe.trimmed().isEmpty() ? PastaDoPrograma::Arquivo(QStringLiteral("PDF")) : t.pastaPdfNFCe;
    const QString pdf = ArquivoPdf(pasta, nfe);
    if (!QFile::exists(pdf)) Danfe::PdfDanfce(nfe, d, pdf, PaginaDoLayout(TLayoutDanfe::A4NFCe));
    return pdf;
}

// A4 and graphic roll go to the system's printer (a CUPS queue) as PDF.
void ImprimirPdf(const QString& pdf, const QString& impressora) {
    QStringList args;
    if (!impressora.trimmed().isEmpty()) args << QStringLiteral("-d") << impressora.trimmed();
    args << pdf;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted(5000)) throw ErroImpressora(QStringLiteral("O programa lp (CUPS) não iniciou."));
    lp.waitForFinished(30000);
    if (lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0) return;
    const QString erro = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    // No queue chosen here and none the system falls back to: the operator is
    // told what to set up rather than shown the print system's own words.
    if (impressora.trimmed().isEmpty() && erro.contains(QLatin1String("No default destination"), Qt::CaseInsensitive))
        throw ErroImpressora(QString::fromUtf8("Este computador não tem impressora configurada (nem uma impressora padrão no "
                                               "sistema). O documento ficou em %1.\r\n\r\nConfigure a impressora em "
                                               "Configurações > Central de Configurações > Este computador > Impressoras.")
                                 .arg(pdf));
    throw ErroImpressora(QStringLiteral("A impressora %1 recusou o documento: %2").arg(impressora, erro));
}

void DefinirVisualizador(TVisualizadorDanfe visualizador) { Visualizador() = std::move(visualizador); }

bool MostrarOuImprimirPdf(const TTerminalImpressao& t, const QString& pdf, bool podeVerNaTela) {
    const bool naTela = podeVerNaTela && t.preview && Visualizador();
    if (naTela)
        Visualizador()(pdf, t.impressoraSistema);
    else
        ImprimirPdf(pdf, t.impressoraSistema);
    return naTela;
}

TLayoutDanfe LayoutDaNFCe(const QString& tipoImpressora) {
    bool ok = false;
    const int t = tipoImpressora.trimmed().toInt(&ok);
    if (ok && t == 1) return TLayoutDanfe::A4NFCe;
    if (ok && t == 3) return TLayoutDanfe::BobinaGrafica;
    return TLayoutDanfe::Termica;
}

TTerminalImpressao LerTerminal(TConexao& conexao, int empresa, const QString& computador) {
    TTerminalImpressao t;
    TConsulta q(conexao, QStringLiteral("select * from VENDAS_TERMINAIS where NOME = :N"));
    q.Param(QStringLiteral("N")).ComoTexto(computador);
    q.Abrir();
    if (!q.Vazia()) {
        t.tipoImpressora = Texto(q, "TIPOIMPRESSORA");
        t.modelo = Texto(q, "MODELO");
        // As typed: a device or file path keeps its capitals; the port kinds
        // ("tcp:", "raw:") are told apart without regard to case when sending.
        t.porta = Texto(q, "PORTA");
        t.velocidade = Inteiro(q, "VELOCIDADE", 0);
        t.paginaCodigo = ImpressoraTermica::StrToPaginaCodigo(Texto(q, "PAGINA_CODIGO"));
        t.colunas = Inteiro(q, "COLUNAS", 42);
        t.linhasEntreCupom = Inteiro(q, "LINHAS_ENTRE_CUPOM", 5);
        t.espacoEntreLinhas = Inteiro(q, "ESPACO_ENTRE_LINHAS", 0);
        t.larguraBobina = Inteiro(q, "LARGURA_BOBINA", 0);
        auto margem = [&](const char* campo) { return q.Campo(QString::fromLatin1(campo)).ComoDouble(); };
        t.margensMm = QMarginsF(margem("MARGEM_ESQUERDA"), margem("MARGEM_SUPERIOR"), margem("MARGEM_DIREITA"),
                                margem("MARGEM_INFERIOR"));
        t.logoKc1 = Inteiro(q, "L1", 32);
        t.logoKc2 = Inteiro(q, "L2", 32);
        t.logoX = Inteiro(q, "L3", 1);
        t.logoY = Inteiro(q, "L4", 1);
        t.qrLateral = Texto(q, "QRCODE_LATERAL").toUpper() == QLatin1String("S");
        t.preview = Texto(q, "IMPRIME_PREVIEW").toUpper() == QLatin1String("S");
        t.impressoraSistema = Texto(q, "IMPRESSORA_ZEDODUREPORT");
    }
    TConsulta p(conexao, QStringLiteral("select LOGOMARCA, PATHPDF, PATHPDF_NFE from VENDAS_PARAMETROS where EMPRESA = :E"));
    p.Param(QStringLiteral("E")).ComoInteiro(empresa);
    p.Abrir();
    if (!p.Vazia()) {
        t.logo = Texto(p, "LOGOMARCA");
        t.pastaPdfNFCe = Texto(p, "PATHPDF");
        t.pastaPdfNFe = Texto(p, "PATHPDF_NFE");
    }
    return t;
}

std::optional<TConfigImpressora> ConfiguraImpressora(const TTerminalImpressao& t, const QString& porta) {
    const QString tipo = t.tipoImpressora.trimmed();
    if (tipo != QLatin1String("2") && tipo != QLatin1String("3")) return std::nullopt;
    TConfigImpressora c;
    c.porta = porta.trimmed().isEmpty() ? t.porta : porta.trimmed();
    if (tipo == QLatin1String("3")) return c;
    c.modelo = t.modelo;
    c.colunas = t.colunas > 0 ? t.colunas : 42;
    c.linhasEntreCupom = t.linhasEntreCupom;
    c.espacoEntreLinhas = t.espacoEntreLinhas;
    c.paginaCodigo = t.paginaCodigo;
    return c;
}

QStringList LinhasDeTeste(const TConfigImpressora& c) {
    const QString regua = QStringLiteral("....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8");
    const int normal = c.colunas, expandido = c.colunas / 2, condensado = c.colunas * 4 / 3;
    return {QStringLiteral("</zera>"),
            QStringLiteral("</linha_dupla>"),
            QStringLiteral("FONTE NORMAL: %1 Colunas").arg(normal),
            regua.left(normal),
            QStringLiteral("<e>EXPANDIDO: %1 Colunas").arg(expandido),
            regua.left(expandido),
            QStringLiteral("</e><c>CONDENSADO: %1 Colunas").arg(condensado),
            regua.left(condensado),
            QStringLiteral("</c><n>FONTE NEGRITO</N>"),
            QStringLiteral("<in>FONTE INVERTIDA</in>"),
            QStringLiteral("<S>FONTE SUBLINHADA</s>"),
            QStringLiteral("<i>FONTE ITALICO</i>"),
            QStringLiteral("FONTE NORMAL"),
            QString(),
            QStringLiteral("TESTE DE ACENTOS. ÁÉÍÓÚáéíóú"),
            QString(),
            QStringLiteral("</corte_total>")};
}

bool TestaImpressora(const TTerminalImpressao& t) {
    try {
        const std::optional<TConfigImpressora> c = ConfiguraImpressora(t);
        if (!c) return false;
        ImpressoraTermica::Enviar(ImpressoraTermica::Bytes(LinhasDeTeste(*c), *c), c->porta);
        return true;
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("teste da impressora"), MensagemDaExcecao(e));
        return false;
    }
}

void ImprimirTextoNaBobina(const TTerminalImpressao& t, const QStringList& linhas) {
    const std::optional<TConfigImpressora> c = ConfiguraImpressora(t);
    if (!c) throw Excecao(QString::fromUtf8("a impressora de cupom deste computador não está configurada"));
    ImpressoraTermica::Enviar(BytesDoLogo(t) + ImpressoraTermica::Bytes(linhas, *c), c->porta);
}

QByteArray BytesDoLogo(const TTerminalImpressao& t) {
    if (t.tipoImpressora.trimmed() != QLatin1String("2") || t.logo.isEmpty() || !QFileInfo(t.logo).isFile()) return {};
    const std::optional<TConfigImpressora> c = ConfiguraImpressora(t);
    const QByteArray imagem = ImpressoraTermica::BytesImagem(t.logo, qMin(576, c->colunas * 12));
    if (imagem.isEmpty()) return {};
    return ImpressoraTermica::Bytes({QStringLiteral("</ce>")}, *c) + imagem;
}

namespace {
// The stored XML read for printing; raises the "no XML" message otherwise.
TNFe NotaParaImprimir(const QString& xml) {
    if (xml.trimmed().isEmpty()) throw Excecao(Danfe::MensagemSemXml());
    try {
        return LerXmlNFe(xml.toUtf8());
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("impressao sem XML legivel"), MensagemDaExcecao(e));
        throw Excecao(Danfe::MensagemSemXml());
    }
}
}  // namespace

TDadosImpressao DadosParaImprimir(const TTerminalImpressao& t, const QString& xml, bool cancelada, const Decimal& tribFederal,
                                  const Decimal& tribMunicipal, const Decimal& tribEstadual) {
    TDadosImpressao d;
    d.cancelada = cancelada;
    d.logo = t.logo;
    d.tribFederal = tribFederal;
    d.tribEstadual = tribEstadual;
    d.tribMunicipal = tribMunicipal;
    // The protocol of the stored nfeProc, when there is one.
    d.nProt = xml.section(QStringLiteral("<nProt>"), 1, 1).section(QStringLiteral("</nProt>"), 0, 0);
    return d;
}

QString ImprimirDanfeSimplificado(TConexao& conexao, int empresa, const QString& computador, const QString& xml,
                                  const QString& situacao, const Decimal& tribFederal, const Decimal& tribMunicipal,
                                  const Decimal& tribEstadual) {
    const TNFe nfe = NotaParaImprimir(xml);
    const TTerminalImpressao t = LerTerminal(conexao, empresa, computador);
    const TDadosImpressao d = DadosParaImprimir(t, xml, situacao == QLatin1String("3"), tribFederal, tribMunicipal, tribEstadual);
    // An authorised note keeps its PDF in the prints' folder; any other goes out and is gone.
    QTemporaryDir temporaria;
    const bool guardar = situacao == QLatin1String("2") && !t.pastaPdfNFCe.isEmpty();
    const QString pdf = guardar ? QDir(t.pastaPdfNFCe).filePath(ChaveAcesso::NomeDeArquivo(nfe.infNFe.Id.mid(3), QStringLiteral("-simplificado.pdf")))
                                : temporaria.filePath(QStringLiteral("danfe-simplificado.pdf"));
    if (guardar) QDir().mkpath(t.pastaPdfNFCe);
    Danfe::PdfDanfeSimplificado(nfe, d, pdf);
    MostrarOuImprimirPdf(t, pdf, false);
    return guardar ? pdf : QString();
}

TResultadoImpressao ImprimirNFe(TConexao& conexao, int empresa, const QString& computador, const QString& xml,
                                const QString& situacao, const QString& tipo, const Decimal& tribFederal,
                                const Decimal& tribMunicipal, const Decimal& tribEstadual) {
    const TNFe nfe = NotaParaImprimir(xml);
    const TTerminalImpressao t = LerTerminal(conexao, empresa, computador);
    const bool nfce = tipo == QLatin1String("NFCe");
    TResultadoImpressao r;
    r.layout = nfce ? LayoutDaNFCe(t.tipoImpressora) : TLayoutDanfe::A4NFe;
    const TDadosImpressao d = DadosParaImprimir(t, xml, nfce ? situacao == QLatin1String("C") : situacao == QLatin1String("3"),
                                                tribFederal, tribMunicipal, tribEstadual);

    const bool autorizada = situacao == QLatin1String("2") || situacao == QLatin1String("T");
    // A receipt issued in contingency is the one the customer keeps until the
    // note goes up: its PDF belongs in the DANFCe folder as an authorised one does.
    const bool guardada = autorizada || (nfce && situacao == QLatin1String("O"));
    if (r.layout == TLayoutDanfe::Termica) {
        TConfigImpressora c;
        c.modelo = t.modelo;
        c.porta = t.porta;
        c.colunas = t.colunas > 0 ? t.colunas : 42;
        c.paginaCodigo = t.paginaCodigo;
        c.linhasEntreCupom = t.linhasEntreCupom;
        c.espacoEntreLinhas = t.espacoEntreLinhas;
        c.larguraBobina = t.larguraBobina;
        c.margensMm = t.margensMm;
        c.moduloQR = ImpressoraTermica::LarguraModuloQRLateral(
            nfe.infNFeSupl ? nfe.infNFeSupl->qrCode : QString(), c.moduloQR, d.cancelada, t.qrLateral, c.colunas);
        QByteArray bytes;
        if (ImpressoraTermica::EhEscPos(c.modelo))
            bytes += ImpressoraTermica::BytesLogoDaMemoria(t.logoKc1, t.logoKc2, t.logoX, t.logoY);
        bytes += ImpressoraTermica::Bytes(Danfe::LinhasDanfce(nfe, d, c.colunas), c);
        ImpressoraTermica::Enviar(bytes, c.porta);
        return r;
    }
    // A4 and graphic roll: the PDF is what goes to the printer.
    QTemporaryDir temporaria;
    const QString pasta = nfce ? t.pastaPdfNFCe : t.pastaPdfNFe;
    const QString pdf = guardada && !pasta.isEmpty() ? ArquivoPdf(pasta, nfe)
                                                     : temporaria.filePath(QStringLiteral("danfe.pdf"));
    if (r.layout == TLayoutDanfe::A4NFe) Danfe::PdfDanfe(nfe, d, pdf);
    else Danfe::PdfDanfce(nfe, d, pdf, PaginaDoLayout(r.layout));
    if (guardada && !pasta.isEmpty()) r.pdf = pdf;
    // The NFC-e receipts may be seen on screen first; the NF-e's DANFE prints.
    r.naTela = MostrarOuImprimirPdf(t, pdf, r.layout != TLayoutDanfe::A4NFe);
    return r;
}
}  // namespace ImpressaoNFe
