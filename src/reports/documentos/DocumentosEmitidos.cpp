#include "reports/documentos/DocumentosEmitidos.h"

#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
void Ler(TConexao& conexao, const QString& sql, int empresa, const QDate& ini, const QDate& fim, std::vector<TDocumentoEmitido>& lista,
         Decimal& total) {
    TConsulta q(conexao, sql);
    q.Param(QStringLiteral("DATA1")).ComoData(ini);
    q.Param(QStringLiteral("DATA2")).ComoData(fim);
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(empresa);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        TDocumentoEmitido d{q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto(), q.Campo(2).ComoData(),
                            q.Campo(3).EhNulo() ? Decimal() : q.Campo(3).ComoDecimal(), q.Campo(4).ComoInteiro() == 1};
        if (!d.Cancelado) total += d.Total;
        lista.push_back(d);
    }
}
}  // namespace

TDocumentosEmitidos LerDocumentosEmitidos(TConexao& conexao, int empresa, const QDate& ini, const QDate& fim) {
    const QDate menor(1900, 1, 1), maior(2099, 12, 31);
    if (!ini.isValid() || !fim.isValid()) throw Excecao(QStringLiteral("Informe a data inicial e a final do período."));
    if (ini < menor || fim > maior) throw Excecao(QStringLiteral("O período precisa estar entre 01/01/1900 e 31/12/2099."));
    if (ini > fim) throw Excecao(QStringLiteral("A data inicial é posterior à final."));
    TDocumentosEmitidos r;
    Ler(conexao, QStringLiteral("SELECT NUMERO, CHAVE, DATA_EMISSAO, TOTAL, IIF(SITUACAO = 'C', 1, 0) FROM NFCE_MASTER "
                                "WHERE SITUACAO NOT IN ('D', 'G', 'O') AND MODELO = '65' AND DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
                                "AND FKEMPRESA = :EMPRESA ORDER BY NUMERO"),
        empresa, ini, fim, r.Nfce, r.TotalNfce);
    Ler(conexao, QStringLiteral("SELECT NUMERO, CHAVE, DATA_EMISSAO, TOTAL, IIF(SITUACAO = '3', 1, 0) FROM NFE_MASTER "
                                "WHERE SITUACAO NOT IN ('1', '4', '7') AND FKEMPRESA = :EMPRESA AND DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
                                "ORDER BY NUMERO"),
        empresa, ini, fim, r.Nfe, r.TotalNfe);
    return r;
}

QString TotalDosDocumentos(const Decimal& v) { return v.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }
