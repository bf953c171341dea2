/*
 * Reads the service invoices of NFSE_MASTER for a console: a filtered list, counters for the same
 * period and search, and one full record by its code. Filtro writes the conditions and Ligar binds
 * their parameters, so Listar and Contar must pass the same filter and flag to both. The code only
 * selects and changes no row.
 */
#include "services/nfse/ConsoleNFSe.h"

#include "platform/db/Consulta.h"

#include <QUrl>

namespace {
// The company and the period, both ends included, always apply; the search and the situation are
// added only when filled in. With a search, notes without a customer drop out, because P.RAZAO is
// null for them.
QString Filtro(const TFiltroConsoleNFSe& f, bool comSituacao) {
    QString onde = QStringLiteral("N.FKEMPRESA = :EMP and N.DATA_EMISSAO >= :DI and N.DATA_EMISSAO <= :DF");
    if (!f.busca.trimmed().isEmpty()) onde += QStringLiteral(" and upper(P.RAZAO) like cast(:BUSCA as varchar(120))");
    if (comSituacao && !f.situacao.isEmpty()) onde += QStringLiteral(" and N.SITUACAO = :SIT");
    return onde;
}

// Repeats the tests of Filtro one by one: a condition changed in only one of the two leaves a
// parameter unbound or binds one the SQL does not have.
void Ligar(TConsulta& q, const TFiltroConsoleNFSe& f, bool comSituacao) {
    q.Param(QStringLiteral("EMP")).ComoInteiro(f.empresa);
    q.Param(QStringLiteral("DI")).ComoData(f.inicio);
    q.Param(QStringLiteral("DF")).ComoData(f.fim);
    // The text is cut at 100 characters, so with the two percent signs it takes at most 102 of the
    // 120 in the cast. It is upper-cased to match upper(P.RAZAO).
    if (!f.busca.trimmed().isEmpty())
        q.Param(QStringLiteral("BUSCA")).ComoTexto(QLatin1Char('%') + f.busca.trimmed().toUpper().left(100) + QLatin1Char('%'));
    if (comSituacao && !f.situacao.isEmpty()) q.Param(QStringLiteral("SIT")).ComoTexto(f.situacao.left(1));
}
}  // namespace

namespace ConsoleNFSe {
// Returns the query already open, owned by the caller, newest code first. A null or unlisted
// situation shows as PENDENTE.
std::unique_ptr<TConsulta> Listar(TConexao& c, const TFiltroConsoleNFSe& f) {
    auto q = std::make_unique<TConsulta>(
        c, QStringLiteral("select N.CODIGO, N.FK_OS OS, case trim(N.SITUACAO) when '2' then 'AUTORIZADA' when '3' then 'CANCELADA' "
                          "when '4' then 'ERRO' else 'PENDENTE' end SITUACAO, N.NUMERO_RPS RPS, N.NUMERO_NFSE NFSE, N.DATA_EMISSAO "
                          "EMISSAO, P.RAZAO CLIENTE, N.COD_SERVICO_LC116 LC116, N.VALOR_SERVICOS VALOR, N.VALOR_ISS ISS, N.MOTIVO "
                          "from NFSE_MASTER N left join PESSOA P on P.CODIGO = N.FK_CLIENTE where %1 order by N.CODIGO desc")
               .arg(Filtro(f, true)));
    Ligar(*q, f, true);
    q->Abrir();
    return q;
}

// Leaves the situation out of the filter, so the counters keep showing every status while the list
// is narrowed to one. A note whose situation is not 1 to 4 enters only the total.
TContadoresNFSe Contar(TConexao& c, const TFiltroConsoleNFSe& f) {
    TConsulta q(c, QStringLiteral("select count(*) QTD, sum(case when N.SITUACAO = '1' then 1 else 0 end) QT1, sum(case when "
                                  "N.SITUACAO = '2' then 1 else 0 end) QT2, sum(case when N.SITUACAO = '3' then 1 else 0 end) QT3, "
                                  "sum(case when N.SITUACAO = '4' then 1 else 0 end) QT4, sum(case when N.SITUACAO = '2' then "
                                  "N.VALOR_SERVICOS else 0 end) VL2, sum(case when N.SITUACAO = '3' then N.VALOR_SERVICOS else 0 end) "
                                  "VL3 from NFSE_MASTER N left join PESSOA P on P.CODIGO = N.FK_CLIENTE where %1")
                       .arg(Filtro(f, false)));
    Ligar(q, f, false);
    // An aggregate without group by returns one row even when no note matches, so there is no test
    // for an empty result.
    q.Abrir();
    TContadoresNFSe r;
    r.total = q.Campo(QStringLiteral("QTD")).ComoInteiro();
    r.pendentes = q.Campo(QStringLiteral("QT1")).ComoInteiro();
    r.autorizadas = q.Campo(QStringLiteral("QT2")).ComoInteiro();
    r.canceladas = q.Campo(QStringLiteral("QT3")).ComoInteiro();
    r.comErro = q.Campo(QStringLiteral("QT4")).ComoInteiro();
    r.valorAutorizadas = q.Campo(QStringLiteral("VL2")).ComoDecimal();
    r.valorCanceladas = q.Campo(QStringLiteral("VL3")).ComoDecimal();
    return r;
}

// An unknown code gives a default-constructed record. The left join keeps a note whose customer
// row is missing.
TRegistroNFSe Ler(TConexao& c, int aCodigo) {
    TConsulta q(c, QStringLiteral("select N.CODIGO, N.FK_OS, N.NUMERO_RPS, N.SITUACAO, N.NUMERO_NFSE, N.LINK, N.XML, P.RAZAO, "
                                  "N.SERIE_RPS, N.CODIGO_VERIFICACAO, N.VALOR_SERVICOS, N.VALOR_ISS, N.DATA_EMISSAO, N.MOTIVO, "
                                  "N.CHAVE_NACIONAL, N.COD_NBS, P.CELULAR1, P.FONE1, N.PROTOCOLO from NFSE_MASTER N left join PESSOA P on P.CODIGO = N.FK_CLIENTE where N.CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(aCodigo);
    q.Abrir();
    TRegistroNFSe r;
    if (q.Vazia()) return r;
    r.codigo = q.Campo(QStringLiteral("CODIGO")).ComoInteiro();
    r.os = q.Campo(QStringLiteral("FK_OS")).ComoInteiro();
    r.rps = q.Campo(QStringLiteral("NUMERO_RPS")).ComoInteiro();
    r.situacao = q.Campo(QStringLiteral("SITUACAO")).ComoTexto().trimmed();
    r.numero = q.Campo(QStringLiteral("NUMERO_NFSE")).ComoTexto().trimmed();
    r.link = q.Campo(QStringLiteral("LINK")).ComoTexto().trimmed();
    // The XML is the one text not trimmed, so it is returned as read.
    r.xml = q.Campo(QStringLiteral("XML")).ComoTexto();
    r.cliente = q.Campo(QStringLiteral("RAZAO")).ComoTexto().trimmed();
    r.serie = q.Campo(QStringLiteral("SERIE_RPS")).ComoTexto().trimmed();
    r.codigoVerificacao = q.Campo(QStringLiteral("CODIGO_VERIFICACAO")).ComoTexto().trimmed();
    r.valor = q.Campo(QStringLiteral("VALOR_SERVICOS")).ComoDecimal();
    r.iss = q.Campo(QStringLiteral("VALOR_ISS")).ComoDecimal();
    r.emissao = q.Campo(QStringLiteral("DATA_EMISSAO")).ComoData();
    r.motivo = q.Campo(QStringLiteral("MOTIVO")).ComoTexto().trimmed();
    r.chave = q.Campo(QStringLiteral("CHAVE_NACIONAL")).ComoTexto().trimmed();
    r.nbs = q.Campo(QStringLiteral("COD_NBS")).ComoTexto().trimmed();
    r.celular = q.Campo(QStringLiteral("CELULAR1")).ComoTexto().trimmed();
    r.fone = q.Campo(QStringLiteral("FONE1")).ComoTexto().trimmed();
    r.protocolo = q.Campo(QStringLiteral("PROTOCOLO")).ComoTexto().trimmed();
    return r;
}

// Accepts only absolute http or https links with a host. A text without a scheme or a file: link
// is refused; an upper-case HTTP passes, since QUrl lower-cases the scheme.
bool LinkAbrivel(const QString& aLink) {
    const QUrl u(aLink.trimmed(), QUrl::StrictMode);
    return u.isValid() && !u.host().isEmpty() && (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}
}  // namespace ConsoleNFSe
