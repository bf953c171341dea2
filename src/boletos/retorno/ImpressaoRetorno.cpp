/*
 * Reads a stored return file back for printing with two queries: one row gives the header lines,
 * then one row per occurrence gives the lines below. Nothing is written to the database. Both
 * queries are bound to the current company, and the second runs after the first has found the
 * file.
 */
#include "boletos/retorno/ImpressaoRetorno.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
QString Momento(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
}  // namespace

QString LegendaDoRetorno() {
    return QString::fromUtf8("Legenda: [Rc - Recusado], [Nr  Não Registrado], [Jl - Já Liquidado], [Lt - Liquidado por Limite de "
                             "Tempo], [Lc - Localizado]");
}

TImpressaoRetorno LerImpressaoRetorno(TDados& d, qint64 id) {
    TConsulta c(d.Conexao, QStringLiteral("SELECT E.RAZAO, R.ARQUIVO_NUMERO, R.DTHORA_CADASTRO, R.DTHORA_PROCESSAMENTO, "
                                          "R.DTHORA_ARQUIVAMENTO, R.ARQUIVO_LOCAL, R.ARQUIVO_NOME FROM CBR_RETORNO R LEFT JOIN EMPRESA E "
                                          "ON E.CODIGO = R.ID_EMPRESA WHERE R.ID_EMPRESA = :E AND R.ID_CBR_RETORNO = :ID"));
    c.Param(QStringLiteral("E")) = d.idEmpresa;
    c.Param(QStringLiteral("ID")) = id;
    c.Abrir();
    if (c.Vazia()) throw Excecao(QString::fromUtf8("O arquivo de retorno %1 não existe mais. Atualize a lista.").arg(id));
    TImpressaoRetorno r;
    r.Cabecalho << c.Campo(0).ComoTexto().trimmed() << QString::fromUtf8("Retorno Número.....: %1").arg(c.Campo(1).ComoInteiro())
                << QStringLiteral("Data Cadastro......: ") + Momento(c.Campo(2).ComoDataHora());
    // The processing time wins over the archiving time; with neither, the header says the file has
    // not been processed yet.
    if (!c.Campo(3).EhNulo())
        r.Cabecalho << QStringLiteral("Data Processamento.: ") + Momento(c.Campo(3).ComoDataHora());
    else if (!c.Campo(4).EhNulo())
        r.Cabecalho << QStringLiteral("Data Arquivamento..: ") + Momento(c.Campo(4).ComoDataHora());
    else
        r.Cabecalho << QString::fromUtf8("Data Arquivamento..: Arquivo ainda não processado.");
    // ARQUIVO_LOCAL is stored with its closing slash, so folder and name join into a path:
    // "C:/ret/" and "A.RET" print as "C:/ret/A.RET".
    r.Cabecalho << QStringLiteral("Arquivo............: ") + c.Campo(5).ComoTexto().trimmed() + c.Campo(6).ComoTexto().trimmed();
    // The customer is reached through the receivable, both by left joins: an occurrence that named
    // none still gets its line, without name or CNPJ. The order is the sequence given when the
    // file was stored.
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT T.NOSSO_NUMERO, T.VALOR_DOCUMENTO, T.VALOR_PAGO, T.VALOR_JUROS, T.VALOR_DESCONTO, T.VALOR_DESPESA, "
        "T.TIPO_OCORRENCIA_DESC, T.TITULO_RECUSADO, T.TITULO_SEMREGISTRO, T.TITULO_JALIQUIDADO, T.TITULO_LIQUIDADO_LIMITEP, "
        "T.TITULO_LOCALIZADO, P.RAZAO, P.CNPJ FROM CBR_RETORNO_TITULOS T LEFT JOIN CRECEBER C ON C.CODIGO = T.ID_CRECEBER AND "
        "C.FKEMPRESA = T.ID_EMPRESA LEFT JOIN PESSOA P ON P.CODIGO = C.FKCLIENTE WHERE T.ID_EMPRESA = :E AND T.ID_CBR_RETORNO = :ID "
        "ORDER BY T.ID_CBR_RETORNO_TITULOS"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Param(QStringLiteral("ID")) = id;
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
        TOcorrenciaImpressa o;
        o.NossoNumero = t(0);
        o.ValorDocumento = q.Campo(1).ComoDecimal();
        o.Pago = q.Campo(2).ComoDecimal();
        o.Juros = q.Campo(3).ComoDecimal();
        o.Desconto = q.Campo(4).ComoDecimal();
        o.Despesa = q.Campo(5).ComoDecimal();
        // At most 15 characters of the description and 22 of the customer's name go to the line;
        // trimming comes first, so leading blanks do not use up that room.
        o.Ocorrencia = t(6).left(15);
        o.Recusado = t(7);
        o.SemRegistro = t(8);
        o.JaLiquidado = t(9);
        o.LiquidadoLimite = t(10);
        o.Localizado = t(11);
        o.Sacado = t(12).left(22);
        o.CnpjCpf = t(13);
        r.Ocorrencias << o;
    }
    return r;
}
