#include "fiscal/nfe/FechamentoMesNFe.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/base/ArquivoPrivado.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/ListaNFe.h"
#include "core/data/Rede.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/XmlNFe.h"
#include "ui/reports/RelatorioFr3.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <zip.h>

namespace {
const QString kNFe = QStringLiteral("NFe");

void Gravar(const QString& arquivo, const QString& texto) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Excecao(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()));
    ArquivoPrivado::Proteger(arquivo);
    f.write(texto.toUtf8());
}

// The month's list ("RelNFE"): number, date, key, situation, protocol, total.
void Relatorio(TDados& d, const QDate& inicio, const QDate& fim, const QString& arquivo) {
    TConsulta q(d.Conexao, QStringLiteral("select NUMERO, DATA_EMISSAO, CHAVE, SITUACAO, PROTOCOLO, TOTAL from NFE_MASTER where "
                                          "SITUACAO in ('2','3','5','6') and FKEMPRESA = :E and DATA_EMISSAO between :I and :F "
                                          "order by SITUACAO, DATA_EMISSAO, NUMERO"));
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Param("I").ComoData(inicio);
    q.Param("F").ComoData(fim);
    q.Abrir();
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(150);
    pdf.setTitle(QStringLiteral("Lista de NF-e"));
    QPainter p(&pdf);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const int margem = 60, linha = 34, largura = pdf.width() - 2 * margem;
    int y = margem;
    auto cabecalho = [&] {
        QFont f = p.font();
        f.setPointSize(12);
        f.setBold(true);
        p.setFont(f);
        p.drawText(margem, y, QStringLiteral("Lista de NF-e de %1 a %2").arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                                                            fim.toString(QStringLiteral("dd/MM/yyyy"))));
        y += linha * 2;
        f.setPointSize(8);
        p.setFont(f);
        const int x[] = {0, 110, 270, 1010, 1200, 1380};
        const char* t[] = {"Número", "Emissão", "Chave", "Situação", "Protocolo", "Total"};
        for (int i = 0; i < 6; ++i) p.drawText(margem + x[i], y, QString::fromUtf8(t[i]));
        f.setBold(false);
        p.setFont(f);
        y += linha;
    };
    cabecalho();
    Decimal total;
    for (; !q.Eof(); q.Proximo()) {
        if (y > pdf.height() - margem) {
            pdf.newPage();
            y = margem;
            cabecalho();
        }
        const int x[] = {0, 110, 270, 1010, 1200, 1380};
        p.drawText(margem + x[0], y, q.Campo(0).ComoTexto());
        p.drawText(margem + x[1], y, q.Campo(1).ComoData().toString(QStringLiteral("dd/MM/yyyy")));
        p.drawText(margem + x[2], y, q.Campo(2).ComoTexto().trimmed());
        p.drawText(margem + x[3], y, TextoDaSituacaoNFe(q.Campo(3).ComoTexto()));
        p.drawText(margem + x[4], y, q.Campo(4).ComoTexto().trimmed());
        p.drawText(margem + x[5], y, br.toString(q.Campo(5).ComoDecimal().ParaDouble(), 'f', 2));
        if (q.Campo(3).ComoTexto().trimmed() == QLatin1String("2")) total += q.Campo(5).ComoDecimal();
        y += linha;
    }
    y += linha;
    p.drawText(margem, y, QStringLiteral("Total autorizado: R$ %1").arg(br.toString(total.ParaDouble(), 'f', 2)));
    (void)largura;
}

// The note's DANFE PDF, marked cancelled for a cancelled note; a failure is
// counted and logged and the month goes on without it.
void EscreverDanfe(TConsulta& q, const TTerminalImpressao& terminal, const QString& pasta, TFechamentoMesNFe& r) {
    try {
        const QString xml = q.Campo(2).ComoTexto();
        const TNFe nfe = LerXmlNFe(xml.toUtf8());
        const TDadosImpressao dados =
            ImpressaoNFe::DadosParaImprimir(terminal, xml, q.Campo(1).ComoTexto().trimmed() == QLatin1String("3"), q.Campo(5).ComoDecimal(),
                                            q.Campo(7).ComoDecimal(), q.Campo(6).ComoDecimal());
        const QString pdf = ImpressaoNFe::ArquivoPdf(pasta, nfe);
        Danfe::PdfDanfe(nfe, dados, pdf);
        ArquivoPrivado::Proteger(pdf);
    } catch (const std::exception& e) {
        if (r.danfeFalhas++ == 0) r.danfeErro = MensagemDaExcecao(e);
        const QString classe = dynamic_cast<const Excecao*>(&e) ? static_cast<const Excecao&>(e).Classe() : QStringLiteral("Exception");
        LogAviso(kNFe, QStringLiteral("fechar o mes: DANFE em PDF nao gerado"),
                 QStringLiteral("NF-e %1 | %2: %3").arg(q.Campo(4).ComoInteiro()).arg(classe, MensagemDaExcecao(e)));
    }
}

struct TFecharZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
}  // namespace

void FechamentoMesNFe::Compactar(const QString& pacote, const QStringList& arquivos) {
    QFile::remove(pacote);
    int codigo = 0;
    std::unique_ptr<zip_t, TFecharZip> z(zip_open(QFile::encodeName(pacote).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo));
    if (!z) throw Excecao(QStringLiteral("Não foi possível criar o arquivo %1.").arg(pacote));
    for (const QString& a : arquivos) {
        zip_source_t* fonte = zip_source_file(z.get(), QFile::encodeName(a).constData(), 0, -1);
        if (!fonte || zip_file_add(z.get(), QFileInfo(a).fileName().toUtf8().constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (fonte) zip_source_free(fonte);
            throw Excecao(QStringLiteral("Não foi possível pôr %1 no zip: %2").arg(a, QString::fromUtf8(zip_strerror(z.get()))));
        }
    }
    if (zip_close(z.get()) != 0)
        throw Excecao(QStringLiteral("Não foi possível gravar o zip %1: %2").arg(pacote, QString::fromUtf8(zip_strerror(z.get()))));
    z.release();
    ArquivoPrivado::Proteger(pacote);
}

namespace FechamentoMesNFe {

const char* const kLayoutRelNFe = "RelNFE.fr3";

QString Recusa(TDados& d, const QDate& inicio, const QDate& fim) {
    if (!inicio.isValid() || !fim.isValid() || inicio.year() != fim.year() || inicio.month() != fim.month())
        return QStringLiteral("Período Inválido");
    TConsulta q(d.Conexao, QStringLiteral("select NUMERO from NFE_MASTER where SITUACAO in ('1','4','7') and FKEMPRESA = :E and "
                                          "DATA_EMISSAO between :I and :F order by NUMERO"));
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Param("I").ComoData(inicio);
    q.Param("F").ComoData(fim);
    q.Abrir();
    if (!q.Vazia()) return QStringLiteral("Existem Notas em ABERTO, CONTINGÊNCIA ou com DUPLICIDADE!\r\nNão é Possivel Continuar!");
    return {};
}

TFechamentoMesNFe Caminhos(TDados& d, const QDate& inicio, const QString& pastaNFe) {
    TConsulta e(d.Conexao, QStringLiteral("select CNPJ from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(d.idEmpresa);
    e.Abrir();
    const QString cnpj = ApenasDigitos(e.Vazia() ? QString() : e.Campo(0).ComoTexto());
    const QString mes = inicio.toString(QStringLiteral("yyyyMM"));
    TFechamentoMesNFe r;
    r.pastaMes = QDir(pastaNFe).filePath(cnpj + QLatin1Char('/') + mes) + QLatin1Char('/');
    r.pacote = QDir(pastaNFe).filePath(cnpj + QLatin1Char('/') + mes + QStringLiteral(".zip"));
    r.relatorio = r.pastaMes + QStringLiteral("Lista NF-e Ref.") + mes + QStringLiteral(".pdf");
    return r;
}

QString PastaNFe(TDados& d) {
    TConsulta p(d.Conexao, QStringLiteral("select PATHENVIADA_NFE from VENDAS_PARAMETROS where EMPRESA = :E"));
    p.Param("E").ComoInteiro(d.idEmpresa);
    p.Abrir();
    const QString pasta = p.Vazia() ? QString() : p.Campo(0).ComoTexto().trimmed();
    return pasta.isEmpty() ? PastaDoPrograma::Arquivo(QStringLiteral("NFe")) : pasta;
}

TFechamentoMesNFe Gerar(TDados& d, const QDate& inicio, const QDate& fim, const QString& pastaNFe,
                        const std::function<void(int, int)>& progresso) {
    const QString recusa = Recusa(d, inicio, fim);
    if (!recusa.isEmpty()) throw Excecao(recusa);
    TFechamentoMesNFe r = Caminhos(d, inicio, pastaNFe);
    if (!ArquivoPrivado::CriarPasta(r.pastaMes)) throw Excecao(QStringLiteral("Não foi possível criar a pasta %1.").arg(r.pastaMes));
    LogPasso(kNFe, QStringLiteral("fechar o mes"),
             QStringLiteral("gerar os XML do periodo %1 a %2").arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                                                    fim.toString(QStringLiteral("dd/MM/yyyy"))));
    TConsulta q(d.Conexao, QStringLiteral("select CHAVE, SITUACAO, XML, XML_CANCELAMENTO, NUMERO, TRIB_FED, TRIB_EST, TRIB_MUN "
                                          "from NFE_MASTER where SITUACAO in ('2','3') and FKEMPRESA = :E and DATA_EMISSAO between "
                                          ":I and :F order by NUMERO"));
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Param("I").ComoData(inicio);
    q.Param("F").ComoData(fim);
    q.Abrir();
    const int total = q.Linhas();
    const TTerminalImpressao terminal = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, Getcomputer());
    QString pastaPdf = terminal.pastaPdfNFCe.trimmed();
    if (pastaPdf.isEmpty()) pastaPdf = PastaDoPrograma::Arquivo(QStringLiteral("PDF"));
    int feitas = 0;
    for (; !q.Eof(); q.Proximo()) {
        if (progresso) progresso(++feitas, total);
        const QString chave = q.Campo(0).ComoTexto().trimmed();
        const QString xml = q.Campo(2).ComoTexto();
        if (chave.isEmpty() || xml.trimmed().isEmpty()) continue;
        EscreverDanfe(q, terminal, pastaPdf, r);
        const QString arquivo = r.pastaMes + ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-nfe.xml"));
        Gravar(arquivo, xml);
        r.arquivos << arquivo;
        const QString cancelamento = q.Campo(3).ComoTexto();
        if (q.Campo(1).ComoTexto().trimmed() == QLatin1String("3") && !cancelamento.trimmed().isEmpty()) {
            const QString evento = r.pastaMes + ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-can.xml"));
            Gravar(evento, cancelamento);
            r.arquivos << evento;
        }
    }
    TRelatorioLayout layout;
    if (CarregarFr3(layout, QLatin1String(kLayoutRelNFe))) Relatorio(d, inicio, fim, r.relatorio);
    if (QFile::exists(r.relatorio)) {
        ArquivoPrivado::Proteger(r.relatorio);
        r.arquivos << r.relatorio;
    }
    Compactar(r.pacote, r.arquivos);
    LogInfo(kNFe, QStringLiteral("fechar o mes"),
            QStringLiteral("%1 arquivo(s) no zip | DANFE nao gerados: %2").arg(r.arquivos.size()).arg(r.danfeFalhas));
    return r;
}
}  // namespace FechamentoMesNFe
