/*
 * Closes a company's NFC-e month: saves the XML of its notes, draws their DANFCe PDFs, prints a
 * summary list and packs the XML into a zip. GerarPacote drives this, reading the notes into
 * memory and then working in the folders that PastasDoMes derives. For the list, the Abrir
 * functions fill a query that TListaPdf::Secao reads to its end. A failed PDF is counted and
 * logged, while a missing XML or a failed zip ends the run with an exception. The period and note
 * checks are separate calls that GerarPacote does not make.
 */
#include "fiscal/nfce/FechamentoMesNFCe.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/base/ArquivoPrivado.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>
#include <zip.h>

namespace FechamentoMesNFCe {
namespace {
const QString kFiscal = QStringLiteral("Fiscal");

// Keeps digits only: "12.34/5" becomes "12345", so the slash of a formatted CNPJ cannot split the
// folder path that PastasDoMes builds from it.
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// The situations as literals of the fixed letters only.
QString Situacoes(const QStringList& letras) {
    // The result enters the SQL text through %1, not as a parameter, so this filter decides what
    // gets in. The list T, XY, C gives 'T', 'C'; with no letter left, a quoted empty literal keeps
    // IN (...) valid.
    QStringList r;
    for (const QString& l : letras)
        if (l.size() == 1 && QStringLiteral("TDIGORCX").contains(l)) r << QLatin1Char('\'') + l + QLatin1Char('\'');
    return r.isEmpty() ? QStringLiteral("''") : r.join(QStringLiteral(", "));
}

void Periodo(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim) {
    q.Param("E").ComoInteiro(empresa);
    q.Param("DI").ComoData(inicio);
    q.Param("DF").ComoData(fim);
}

QString Texto(TConexao& c, const QString& sql, int empresa) {
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, sql, &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    const QString r = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    tr.Commit();
    return r;
}

void GravarXmlDoMes(const QString& pasta, const QString& nome, const QString& xml, int numero) {
    // QSaveFile writes to a temporary file and gives it the final name in commit(), so a failed
    // write leaves an earlier XML of that name as it was.
    QSaveFile f(QDir(pasta).filePath(nome));
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0 || !f.commit())
        throw Excecao(QString::fromUtf8("Não foi possível gravar o XML da NFC-e ") + QString::number(numero) + QStringLiteral(" em ") +
                      pasta);
    ArquivoPrivado::Proteger(QDir(pasta).filePath(nome));
}

// GerarPacote fills this by position, so the order of the fields has to match the order of the
// columns in its SELECT.
struct TNotaDoMes {
    int numero = 0;
    QString situacao, xml, xmlCancelamento;
    Decimal fed, est, mun;
};
}  // namespace

// An empty text means the period is accepted. Both dates must fall in one month because
// PastasDoMes names the folder and the zip from the start date alone: 01/03 to 31/03 passes, 28/02
// to 01/03 does not.
QString ConferirPeriodo(const QDate& inicio, const QDate& fim) {
    if (!inicio.isValid() || !fim.isValid() || inicio > fim || inicio.year() != fim.year() || inicio.month() != fim.month())
        return QString::fromUtf8("Período Inválido");
    return {};
}

// Counts the notes in D, G or O, which GerarPacote would leave out because it takes only T and C.
QString ConferirPendentes(TConexao& c, int empresa, const QDate& inicio, const QDate& fim) {
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, QStringLiteral("SELECT COUNT(*) FROM NFCE_MASTER WHERE FKEMPRESA = :E AND DATA_EMISSAO BETWEEN :DI AND :DF "
                                  "AND SITUACAO IN ('D', 'G', 'O')"),
                &tr);
    Periodo(q, empresa, inicio, fim);
    q.Abrir();
    const int n = q.Campo(0).ComoInteiro();
    tr.Commit();
    if (n == 0) return {};
    return QString::fromUtf8("Existem NFC-E com DUPLICIDADE, GRAVADO E/OU OFFLINE!\r\nNão é Possivel Continuar!");
}

QStringList ListarNotasDivergentes(TConexao& c, int empresa, const QDate& inicio, const QDate& fim) {
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    // Null amounts and a note without items count as 0, so the comparison never turns null and
    // drops a note. A note with TOTAL 10.00 and items of 6.00 + 0.50 and 3.50 agrees and is not
    // listed.
    TConsulta q(c, QStringLiteral("SELECT M.NUMERO FROM NFCE_MASTER M WHERE M.FKEMPRESA = :E AND M.SITUACAO = 'T' AND "
                                  "M.DATA_EMISSAO BETWEEN :DI AND :DF AND COALESCE(M.TOTAL, 0) <> (SELECT COALESCE(SUM("
                                  "COALESCE(D.TOTAL, 0) + COALESCE(D.OUTROS, 0)), 0) FROM NFCE_DETALHE D WHERE D.FKVENDA = M.CODIGO) "
                                  "ORDER BY M.NUMERO"),
                &tr);
    Periodo(q, empresa, inicio, fim);
    q.Abrir();
    QStringList r;
    for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto();
    tr.Commit();
    return r;
}

void AbrirResumoPorDia(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim, const QStringList& situacoes) {
    q.Fechar();
    q.DefinirSQL(QStringLiteral(
                     "SELECT M.SITUACAO, M.DATA_EMISSAO, SUM(COALESCE(D.TOTAL, 0) + COALESCE(D.OUTROS, 0)) AS TOTAL FROM NFCE_MASTER M "
                     "LEFT JOIN NFCE_DETALHE D ON D.FKVENDA = M.CODIGO WHERE M.FKEMPRESA = :E AND M.DATA_EMISSAO BETWEEN :DI AND "
                     ":DF AND M.SITUACAO IN (%1) GROUP BY M.SITUACAO, M.DATA_EMISSAO ORDER BY M.SITUACAO, M.DATA_EMISSAO")
                     .arg(Situacoes(situacoes)));
    Periodo(q, empresa, inicio, fim);
    q.Abrir();
}

void AbrirNotaANota(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim, const QStringList& situacoes) {
    q.Fechar();
    q.DefinirSQL(QStringLiteral(
                     "SELECT M.NUMERO, M.DATA_EMISSAO, M.CHAVE, M.PROTOCOLO, M.SITUACAO, SUM(COALESCE(D.TOTAL, 0) + "
                     "COALESCE(D.OUTROS, 0)) AS TOTAL FROM NFCE_MASTER M LEFT JOIN NFCE_DETALHE D ON D.FKVENDA = M.CODIGO WHERE "
                     "M.FKEMPRESA = :E AND M.DATA_EMISSAO BETWEEN :DI AND :DF AND M.SITUACAO IN (%1) GROUP BY M.NUMERO, "
                     "M.DATA_EMISSAO, M.CHAVE, M.PROTOCOLO, M.SITUACAO ORDER BY M.SITUACAO, M.DATA_EMISSAO, M.NUMERO")
                     .arg(Situacoes(situacoes)));
    Periodo(q, empresa, inicio, fim);
    q.Abrir();
}

// CST and CSOSN come from the product's current record, not from the note's item. The LEFT JOIN
// keeps an item whose product is not found, under null codes, so its amount stays in the total.
void AbrirPorTributacao(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim, const QStringList& situacoes) {
    q.Fechar();
    q.DefinirSQL(QStringLiteral(
                     "SELECT P.CSTICMS AS CST, P.CSOSN, SUM(COALESCE(D.TOTAL, 0) + COALESCE(D.OUTROS, 0)) AS TOTAL FROM NFCE_DETALHE "
                     "D JOIN NFCE_MASTER M ON M.CODIGO = D.FKVENDA LEFT JOIN PRODUTO P ON P.CODIGO = D.ID_PRODUTO WHERE "
                     "M.FKEMPRESA = :E AND M.DATA_EMISSAO BETWEEN :DI AND :DF AND M.SITUACAO IN (%1) GROUP BY P.CSTICMS, P.CSOSN "
                     "ORDER BY P.CSTICMS, P.CSOSN")
                     .arg(Situacoes(situacoes)));
    Periodo(q, empresa, inicio, fim);
    q.Abrir();
}

// With folder F, CNPJ digits 123 and a start in March 2024, the month folder is F/123/202403, the
// zip is F/123/202403.zip beside it, and the list is "Lista NFC-e202403.pdf" inside the month
// folder.
TPastasMes PastasDoMes(TConexao& c, int empresa, const QDate& inicio) {
    const TConfiguracaoNFe cfg = ConfiguracaoNFe::ConfiguraNFe(c, empresa, QStringLiteral("NFCe"), {});
    const QString cnpj = Digitos(Texto(c, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :E"), empresa));
    const QString pasta = cfg.PathNFe.isEmpty() ? cfg.PathSalvar : cfg.PathNFe;
    const QString mes = inicio.toString(QStringLiteral("yyyyMM"));
    TPastasMes p;
    p.base = QDir(pasta).filePath(cnpj);
    p.mes = QDir(p.base).filePath(mes);
    p.zip = QDir(p.base).filePath(mes + QStringLiteral(".zip"));
    p.lista = QDir(p.mes).filePath(QStringLiteral("Lista NFC-e") + mes + QStringLiteral(".pdf"));
    p.pdf = Texto(c, QStringLiteral("SELECT PATHPDF FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"), empresa);
    if (p.pdf.isEmpty()) p.pdf = p.mes;
    return p;
}

// Names come sorted, this folder's files before those of its subfolders. The pattern wants a dot
// somewhere before a final "xml", so "1-nfe.xml" matches and the PDFs kept in the same folder do
// not.
QStringList ListarXmlDaPasta(const QString& pasta, bool recursivo) {
    QStringList r;
    const QDir d(pasta);
    for (const QString& nome : d.entryList({QStringLiteral("*.*xml")}, QDir::Files, QDir::Name)) r << d.filePath(nome);
    if (recursivo)
        for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) r << ListarXmlDaPasta(d.filePath(sub), true);
    return r;
}

// libzip reads the sources and writes the archive in zip_close, so the XML files must stay in
// place until then, and a read error may only show up there.
void CompactarXml(const QStringList& arquivos, const QString& destino) {
    // The old zip goes first, so a run that fails later does not leave it to be taken for the new
    // one.
    QFile::remove(destino);
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!z) throw Excecao(QString::fromUtf8("Não foi possível criar o arquivo ") + destino);
    for (const QString& arquivo : arquivos) {
        zip_source_t* fonte = zip_source_file(z, QFile::encodeName(arquivo).constData(), 0, -1);
        // Only the bare file name is stored, so files of the same name from different folders
        // share one entry: with ZIP_FL_OVERWRITE the later one replaces the earlier.
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        const zip_int64_t i = fonte ? zip_file_add(z, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            // On success zip_file_add takes over the source; after a failure it is still ours to
            // free.
            if (fonte) zip_source_free(fonte);
            const QString erro = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            throw Excecao(QString::fromUtf8("Não foi possível compactar ") + arquivo + QStringLiteral(": ") + erro);
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 0);
    }
    // A failed zip_close leaves the archive open, so it has to be discarded here, after its
    // message is copied.
    if (zip_close(z) != 0) {
        const QString erro = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        throw Excecao(QString::fromUtf8("Não foi possível gravar ") + destino + QStringLiteral(": ") + erro);
    }
    ArquivoPrivado::Proteger(destino);
}

// Holds the writer, the painter and the cursor y, in pixels at 96 per inch. pdf is declared before
// p so that p is destroyed first, as a painter must not outlive its device.
struct TListaPdf::TEstado {
    explicit TEstado(const QString& arquivo) : pdf(arquivo) {}
    QPdfWriter pdf;
    QPainter p;
    int y = 40;
    static constexpr int linha = 18;
    void Texto(int x, const QString& t, bool negrito = false) {
        QFont f(QStringLiteral("DejaVu Sans"), 9);
        f.setBold(negrito);
        p.setFont(f);
        p.drawText(QRect(x, y, pdf.width() - x, linha), Qt::AlignLeft | Qt::AlignVCenter, t);
    }
    void NovaLinha() {
        y += linha;
        // y runs 40, 58, 76 and so on, and returns to 40 on a new page once it passes the height
        // less 40. A line starting exactly at that limit still ends 22 pixels above the bottom.
        if (y > pdf.height() - 40) {
            pdf.newPage();
            y = 40;
        }
    }
};

TListaPdf::TListaPdf(const QString& arquivo, const QString& titulo) {
    // The folder has to exist before begin() opens the file. Page size and resolution are also set
    // before begin(), so that they hold from the first page.
    ArquivoPrivado::CriarPasta(QFileInfo(arquivo).absolutePath());
    m = std::make_unique<TEstado>(arquivo);
    m->pdf.setPageSize(QPageSize(QPageSize::A4));
    m->pdf.setResolution(96);
    m->pdf.setTitle(titulo);
    if (!m->p.begin(&m->pdf)) throw Excecao(QString::fromUtf8("Não foi possível gravar ") + arquivo);
    Linha(titulo, true);
}

// end() finishes the PDF, so the file is complete only once the list is destroyed; GerarPacote
// protects it after GerarListaNFCePdf has returned.
TListaPdf::~TListaPdf() {
    if (m && m->p.isActive()) m->p.end();
}

void TListaPdf::Linha(const QString& texto, bool negrito) {
    m->Texto(30, texto, negrito);
    m->NovaLinha();
}

// Prints from q's current row to its end, so q must be freshly opened and have a TOTAL column. xs
// needs a position for each heading and cell; the total, summed unrounded and rounded once, goes
// at the last position.
void TListaPdf::Secao(const QString& titulo, const QStringList& cabecalho, const QList<int>& xs, TConsulta& q,
                      const std::function<QStringList(TConsulta&)>& celulas) {
    m->NovaLinha();
    m->Texto(30, titulo, true);
    m->NovaLinha();
    for (int i = 0; i < cabecalho.size(); ++i) m->Texto(xs[i], cabecalho[i], true);
    Decimal total;
    for (; !q.Eof(); q.Proximo()) {
        m->NovaLinha();
        const QStringList l = celulas(q);
        for (int i = 0; i < l.size(); ++i) m->Texto(xs[i], l[i]);
        total += q.Campo("TOTAL").EhNulo() ? Decimal() : q.Campo("TOTAL").ComoDecimal();
    }
    m->NovaLinha();
    m->Texto(xs.last(), QStringLiteral("Total: ") + total.Arredondado(2).ParaTexto().replace('.', ','), true);
    m->NovaLinha();
}

QString TListaPdf::Moeda(TConsulta& q, const char* campo) {
    return (q.Campo(campo).EhNulo() ? Decimal() : q.Campo(campo).ComoDecimal()).Arredondado(2).ParaTexto().replace('.', ',');
}

void GerarListaNFCePdf(TConexao& c, int empresa, const QDate& inicio, const QDate& fim, const QString& arquivo) {
    const QStringList situacoes{QStringLiteral("T"), QStringLiteral("I"), QStringLiteral("C")};
    TListaPdf lista(arquivo, QStringLiteral("Lista de NFC-e"));
    const QString razao = Texto(c, QStringLiteral("SELECT RAZAO FROM EMPRESA WHERE CODIGO = :E"), empresa);
    lista.Linha(razao + QStringLiteral(" - ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                fim.toString(QStringLiteral("dd/MM/yyyy")));
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    // One query object serves the three sections in turn; each Secao uses up its rows before the
    // next Abrir closes it and replaces its SQL.
    TConsulta q(c, &tr);
    AbrirResumoPorDia(q, empresa, inicio, fim, situacoes);
    lista.Secao(QStringLiteral("Resumo por dia"), {QString::fromUtf8("Situação"), QString::fromUtf8("Emissão"), QStringLiteral("Total R$")},
                {30, 180, 400}, q, [&](TConsulta& r) {
                    return QStringList{r.Campo("SITUACAO").ComoTexto(),
                                       r.Campo("DATA_EMISSAO").ComoData().toString(QStringLiteral("dd/MM/yyyy")), TListaPdf::Moeda(r)};
                });
    AbrirNotaANota(q, empresa, inicio, fim, situacoes);
    lista.Secao(QStringLiteral("Nota a nota"),
                {QString::fromUtf8("Nº"), QString::fromUtf8("Emissão"), QStringLiteral("Chave de acesso"), QString::fromUtf8("Situação"),
                 QStringLiteral("Total R$")},
                {30, 90, 180, 560, 620}, q, [&](TConsulta& r) {
                    return QStringList{r.Campo("NUMERO").ComoTexto(),
                                       r.Campo("DATA_EMISSAO").ComoData().toString(QStringLiteral("dd/MM/yyyy")),
                                       r.Campo("CHAVE").ComoTexto().trimmed(), r.Campo("SITUACAO").ComoTexto(), TListaPdf::Moeda(r)};
                });
    AbrirPorTributacao(q, empresa, inicio, fim, situacoes);
    lista.Secao(QString::fromUtf8("Por tipo de tributação"), {QStringLiteral("CST"), QStringLiteral("CSOSN"), QStringLiteral("Total R$")},
                {30, 180, 400}, q, [&](TConsulta& r) {
                    return QStringList{r.Campo("CST").ComoTexto().trimmed(), r.Campo("CSOSN").ComoTexto().trimmed(), TListaPdf::Moeda(r)};
                });
    q.Fechar();
    tr.Commit();
}

QStringList EmailsDoContador(TConexao& c) {
    QStringList r;
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, QStringLiteral("SELECT EMAIL FROM CONTADOR WHERE EMAIL IS NOT NULL ORDER BY EMAIL"), &tr);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto().trimmed();
    tr.Commit();
    return r;
}

QString EmailDoContadorDaEmpresa(TConexao& c, int empresa) {
    return Texto(c, QStringLiteral("SELECT EMAIL_CONTADOR FROM EMPRESA WHERE CODIGO = :E"), empresa);
}

TResultadoEmail EnviarAoContador(TConexao& c, int empresa, const QString& email, const QString& assunto, const QString& mensagem,
                                 const QString& tipo, const QStringList& anexos, const std::function<void(const QString&, int)>& passo) {
    TPedidoEmail pedido;
    // The address is trimmed and put in lower case before it goes to EnvioEmail::Enviar.
    pedido.email = email.trimmed().toLower();
    pedido.assunto = assunto;
    pedido.mensagem = mensagem;
    pedido.nomeRemetente = Texto(c, QStringLiteral("SELECT FANTASIA FROM EMPRESA WHERE CODIGO = :E"), empresa);
    pedido.tipo = tipo;
    pedido.anexaArquivo = true;
    pedido.anexos = anexos;
    return EnvioEmail::Enviar(c, empresa, pedido, passo);
}

// An exception leaves the files written so far in the month folder; a later run for the same month
// writes over those of the same name.
TPacoteMes GerarPacote(TDados& d, const QDate& inicio, const QDate& fim, const std::function<void(int, int)>& progresso) {
    TConexao& c = d.Conexao;
    const TPastasMes pastas = PastasDoMes(c, d.idEmpresa, inicio);
    LogPasso(kFiscal, QStringLiteral("fechar o mes NFC-e"),
             inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy")));
    std::vector<TNotaDoMes> notas;
    {
        // The notes are read whole and this transaction ends before the PDF work, which then does
        // not hold it open.
        TTransacao tr(c, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(c, QStringLiteral("SELECT NUMERO, SITUACAO, XML, XML_CANCELAMENTO, COALESCE(TRIB_FED, 0) + COALESCE(TRIB_IMP, 0), "
                                      "COALESCE(TRIB_EST, 0), COALESCE(TRIB_MUN, 0) FROM NFCE_MASTER WHERE FKEMPRESA = :E AND "
                                      "DATA_EMISSAO BETWEEN :DI AND :DF AND SITUACAO IN ('T', 'C') ORDER BY NUMERO"),
                    &tr);
        Periodo(q, d.idEmpresa, inicio, fim);
        q.Abrir();
        for (; !q.Eof(); q.Proximo())
            notas.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto(),
                             q.Campo(3).ComoTexto(), q.Campo(4).ComoDecimal(), q.Campo(5).ComoDecimal(), q.Campo(6).ComoDecimal()});
        tr.Commit();
    }
    TPacoteMes r;
    r.zip = pastas.zip;
    r.lista = pastas.lista;
    auto falhou = [&](const QString& evento, const QString& texto) {
        if (r.pdfFalhas++ == 0) r.primeiraFalha = texto;
        LogErro(kFiscal, evento, texto);
    };
    ArquivoPrivado::CriarPasta(pastas.mes);
    int feitas = 0;
    for (const TNotaDoMes& n : notas) {
        if (n.xml.trimmed().isEmpty())
            throw Excecao(QString::fromUtf8("ERRO XML não encontrado NFCe.") + QString::number(n.numero));
        // A cancelled note keeps its authorisation in XML and the authority's
        // cancellation event beside it: the DANFCe is the note's, stamped.
        const bool cancelada = n.situacao == QLatin1String("C");
        // This stands outside the try below: an exception while reading the XML stops the closing,
        // since the key that names the saved files comes from it.
        const TNFe nfe = LerXmlNFe(ProcNFe::Nota(n.xml.toUtf8()));
        // Id is "NFe" followed by the access key, so mid(3) leaves the key.
        const QString chave = nfe.infNFe.Id.mid(3);
        // A PDF that fails is only counted; the note's XML is still saved below.
        try {
            TDadosImpressao di;
            di.cancelada = cancelada;
            di.tribFederal = n.fed;
            di.tribEstadual = n.est;
            di.tribMunicipal = n.mun;
            const QString pdf = ImpressaoNFe::ArquivoPdf(pastas.pdf, nfe);
            Danfe::PdfDanfce(nfe, di, pdf, Danfe::TPaginaDanfce{210, {10, 10, 10, 10}});
            ArquivoPrivado::Proteger(pdf);
        } catch (const std::exception& e) {
            falhou(QStringLiteral("fechar o mes: PDF da NFC-e nao gerado"),
                   QStringLiteral("numero=%1 | %2").arg(n.numero).arg(MensagemDaExcecao(e)));
        }
        GravarXmlDoMes(pastas.mes, ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-nfe.xml")), n.xml, n.numero);
        if (cancelada && !n.xmlCancelamento.trimmed().isEmpty())
            GravarXmlDoMes(pastas.mes, ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-can.xml")), n.xmlCancelamento, n.numero);
        if (progresso) progresso(++feitas, static_cast<int>(notas.size()));
    }
    try {
        GerarListaNFCePdf(c, d.idEmpresa, inicio, fim, pastas.lista);
        ArquivoPrivado::Proteger(pastas.lista);
    } catch (const std::exception& e) {
        falhou(QStringLiteral("fechar o mes: Lista NFC-e em PDF nao gerada"), MensagemDaExcecao(e));
    }
    // The zip takes the XML files found in the folder, earlier runs' included, so the count is of
    // files, not notes: three notes, one cancelled with its event stored, make four in a new
    // folder.
    const QStringList xmls = ListarXmlDaPasta(pastas.mes, false);
    CompactarXml(xmls, pastas.zip);
    r.xmls = xmls.size();
    LogInfo(kFiscal, QStringLiteral("fechar o mes NFC-e"), QStringLiteral("%1 XML no zip | PDFs nao gerados=%2").arg(r.xmls).arg(r.pdfFalhas));
    return r;
}
}  // namespace FechamentoMesNFCe
