/*
 * Reads the issued-boleto register into a list and decides how a row's PDF can be opened. The
 * query text grows with the filter, its parameters are bound afterwards, and rows become plain
 * structures that keep no tie to the database. The Pdf text of such a row is what the second
 * function takes; it looks at the text and the disk, without going back to the database.
 */
#include "boletos/gerenciador/BoletosEmitidos.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <QFile>
#include <QUrl>

// Columns are read by position, so a change in the SELECT list has to be matched in the Campo
// numbers below. The period includes both end dates.
QList<TBoletoNoGerenciador> ConsultarBoletosEmitidos(TDados& d, const TFiltroEmitidos& f) {
    // The first matching branch names the origin: a row with both a note parcel and a receivable
    // shows as "Fatura NFe".
    QString sql = QStringLiteral(
        "SELECT CODIGO, DATA_PROCESSAMENTO, CASE WHEN COALESCE(FK_NFE_FATURA, 0) > 0 THEN 'Fatura NFe' WHEN COALESCE(FK_CRECEBER, 0) > 0 "
        "THEN 'Contas a Receber' ELSE 'Outros' END, NUMERO_DOCUMENTO, SACADO_NOME_SACADO, SACADO_CNPJCPF, VENCIMENTO, VALOR_DOCUMENTO, "
        "STATUS, NOSSO_NUMERO, LINHA_DIGITAVEL, PATH_PDF_BOLETO, RETORNO_WEB_SERVICE FROM BOLETO_GERENCIADOR "
        "WHERE DATA_PROCESSAMENTO BETWEEN :DE AND :ATE");
    if (f.Status == TStatusEmitido::RegistradoOnline) sql += QStringLiteral(" AND STATUS = 'REGISTRADO'");
    // A null status and one made of blanks both count as no status.
    if (f.Status == TStatusEmitido::SemStatus) sql += QStringLiteral(" AND COALESCE(TRIM(STATUS), '') = ''");
    // This one text decides both whether the clause is added and whether :T is bound. The two
    // tests must stay alike, or the statement and its parameters would disagree.
    const QString texto = f.Pesquisa.trimmed().toUpper();
    if (!texto.isEmpty())
        sql += QStringLiteral(" AND (UPPER(SACADO_NOME_SACADO) CONTAINING :T OR UPPER(SACADO_CNPJCPF) CONTAINING :T OR "
                              "UPPER(NUMERO_DOCUMENTO) CONTAINING :T OR UPPER(NOSSO_NUMERO) CONTAINING :T)");
    sql += QStringLiteral(" ORDER BY CODIGO DESC");
    QList<TBoletoNoGerenciador> lista;
    try {
        TConsulta q(d.Conexao, sql);
        q.Param(QStringLiteral("DE")) = f.De;
        q.Param(QStringLiteral("ATE")) = f.Ate;
        if (!texto.isEmpty()) q.Param(QStringLiteral("T")) = texto.left(100);
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) {
            TBoletoNoGerenciador b;
            b.Codigo = q.Campo(0).ComoInteiro();
            b.Emissao = q.Campo(1).ComoData();
            b.Origem = q.Campo(2).ComoTexto().trimmed();
            b.Documento = q.Campo(3).ComoTexto().trimmed();
            b.Sacado = q.Campo(4).ComoTexto().trimmed();
            b.CnpjCpf = q.Campo(5).ComoTexto().trimmed();
            b.Vencimento = q.Campo(6).ComoData();
            b.Valor = q.Campo(7).ComoDecimal();
            b.Status = q.Campo(8).ComoTexto().trimmed();
            b.NossoNumero = q.Campo(9).ComoTexto().trimmed();
            b.Linha = q.Campo(10).ComoTexto().trimmed();
            b.Pdf = q.Campo(11).ComoTexto().trimmed();
            b.Retorno = q.Campo(12).ComoTexto();
            lista << b;
        }
    } catch (const std::exception& e) {
        throw Excecao(QString::fromUtf8("Não foi possível consultar os boletos emitidos.\r\n") + MensagemDaExcecao(e));
    }
    return lista;
}

// Tests run from empty text to link to file. An empty text returns with the default type, SemPdf.
// A path such as C:/Boleto/a.pdf has no https scheme, so it goes on to the disk test.
TAberturaPdf ComoAbrirPdf(const QString& pdf) {
    TAberturaPdf a;
    a.Caminho = pdf.trimmed();
    if (a.Caminho.isEmpty()) {
        a.Mensagem = QString::fromUtf8("Este boleto não possui PDF gravado (emitido por impressão direta, sem geração de arquivo).");
        return a;
    }
    // The bank's link kept when its PDF could not be downloaded: only https
    // reaches the browser.
    const QUrl url(a.Caminho, QUrl::StrictMode);
    if (url.scheme() == QLatin1String("https") && !url.host().isEmpty()) {
        a.Tipo = TAberturaPdf::Link;
        return a;
    }
    if (QFile::exists(a.Caminho)) {
        a.Tipo = TAberturaPdf::Arquivo;
        return a;
    }
    // Any other kind of link ends here too, shown to the operator as a file that was not found.
    a.Tipo = TAberturaPdf::NaoEncontrado;
    a.Mensagem = QString::fromUtf8("O arquivo PDF não foi encontrado:\r\n") + a.Caminho;
    return a;
}
