#include "fiscal/transport/ConsoleCTe.h"

#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ContingenciaCTe.h"
#include "fiscal/transport/OfflineCTe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ClienteSefaz.h"

#include <QRegularExpression>

namespace {
const QString kCTe = QStringLiteral("CTe");
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128) r += c;
    return r;
}
}  // namespace

QString TextoSituacaoCTe(const QString& s, bool console) {
    if (s == QLatin1String("A")) return console ? QStringLiteral("ABERTA") : QStringLiteral("ABERTO");
    if (s == QLatin1String("T")) return console ? QStringLiteral("TRANSMITIDA") : QStringLiteral("TRANSMITIDO");
    if (s == QLatin1String("C")) return console ? QStringLiteral("CANCELADA") : QStringLiteral("CANCELADO");
    if (s == QLatin1String("D")) return QStringLiteral("DUPLICIDADE");
    if (s == QLatin1String("I")) return console ? QStringLiteral("INUTILIZADA") : QStringLiteral("INUTILIZADO");
    if (s == QLatin1String("O")) return QStringLiteral("CONTINGÊNCIA");
    return {};
}

QString TextoSituacaoMDFe(const QString& s) {
    if (s == QLatin1String("A")) return QStringLiteral("ABERTO");
    if (s == QLatin1String("T")) return QStringLiteral("TRANSMITIDO");
    if (s == QLatin1String("O")) return QStringLiteral("CONTINGÊNCIA");
    if (s == QLatin1String("D")) return QStringLiteral("DUPLICIDADE");
    if (s == QLatin1String("C")) return QStringLiteral("CANCELADO");
    if (s == QLatin1String("E")) return QStringLiteral("ENCERRADO");
    return {};
}

std::unique_ptr<TConsulta> ListarCTe(TConexao& c, const TFiltroConsoleCTe& f) {
    static const QHash<QString, QString> colunas = {{QStringLiteral("Número"), QStringLiteral("NUMERO")},
                                                    {QStringLiteral("Data"), QStringLiteral("DATA")},
                                                    {QStringLiteral("Chave"), QStringLiteral("CHAVE")},
                                                    {QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO")},
                                                    {QStringLiteral("Total"), QStringLiteral("TOTAL")}};
    const QString coluna = colunas.value(f.coluna, QStringLiteral("NUMERO"));
    const QString texto = f.texto.trimmed();
    QString onde = QStringLiteral("FKEMPRESA = :E AND DATA BETWEEN :I AND :F AND SITUACAO = :S");
    std::optional<Decimal> total;
    if (coluna == QLatin1String("NUMERO") && !texto.isEmpty()) onde += QStringLiteral(" AND CAST(NUMERO AS VARCHAR(12)) STARTING WITH :T");
    if (coluna == QLatin1String("CHAVE") || (coluna == QLatin1String("PROTOCOLO") && !texto.isEmpty()))
        onde += QStringLiteral(" AND COALESCE(%1, '') LIKE :T ESCAPE '\\'").arg(coluna);
    if (coluna == QLatin1String("TOTAL") && !texto.isEmpty()) {
        total = Decimal::Ler(texto);
        onde += total ? QStringLiteral(" AND TOTAL >= :V") : QStringLiteral(" AND 1 = 0");
    }
    auto q = std::make_unique<TConsulta>(
        c, QStringLiteral("SELECT CODIGO, NUMERO, DATA, CHAVE, PROTOCOLO, TOTAL, SITUACAO, VALOR_SERVICO FROM CTE_MASTER WHERE %1 "
                          "ORDER BY %2 %3, CODIGO").arg(onde, coluna, f.decrescente ? QStringLiteral("DESC") : QString()));
    q->Param("E").ComoInteiro(f.empresa);
    q->Param("I").ComoData(f.inicio);
    q->Param("F").ComoData(f.fim);
    q->Param("S").ComoTexto(f.situacao);
    if (coluna == QLatin1String("NUMERO") && !texto.isEmpty()) q->Param("T").ComoTexto(texto);
    if (coluna == QLatin1String("CHAVE") || (coluna == QLatin1String("PROTOCOLO") && !texto.isEmpty())) {
        QString t = texto;
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        q->Param("T").ComoTexto((f.pesquisaPorParte ? QStringLiteral("%") : QString()) + t + QStringLiteral("%"));
    }
    if (total) q->Param("V").ComoDecimal(*total);
    q->Abrir();
    return q;
}

TResultadoEventoCTe CancelarCTe(TConexao& c, TComponenteCTe& comp, int codigo, const QString& justificativa) {
    TConsulta q(c, QStringLiteral("SELECT m.SITUACAO, m.CHAVE, m.PROTOCOLO, e.CNPJ FROM CTE_MASTER m LEFT JOIN EMPRESA e ON "
                                  "e.CODIGO = m.FKEMPRESA WHERE m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigo));
    TResultadoEventoCTe r;
    if (q.Campo(0).ComoTexto().trimmed() != QLatin1String("T")) return r;
    if (!JustificativaValida(justificativa)) throw Excecao(QStringLiteral("Informe o motivo, com no mínimo 15 caracteres."));
    const QString chave = q.Campo(1).ComoTexto().trimmed();
    // An SVC-authorised CT-e is cancelled at the SVC.
    TContingenciaCTe::AplicarForma(comp, TipoEmissaoDaChave(chave));
    try {
        const QByteArray evento = TContingenciaCTe::EventoCancelamento(comp, chave, q.Campo(3).ComoTexto(),
                                                                       q.Campo(2).ComoTexto().trimmed(), justificativa);
        const TContingenciaCTe::TRespostaEvento e = TContingenciaCTe::EnviarEvento(comp, evento);
        r.cStat = e.cStat;
        r.xMotivo = e.xMotivo;
        r.registrado = e.cStat == 135 || e.cStat == 136 || e.cStat == 155;
    } catch (...) {
        comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
        throw;
    }
    comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
    if (r.registrado) {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta u(c, QStringLiteral("UPDATE CTE_MASTER SET SITUACAO = 'C' WHERE CODIGO = :C AND SITUACAO = 'T'"), &tr);
            u.Param("C").ComoInteiro(codigo);
            u.Executar();
        });
        LogInfo(kCTe, QStringLiteral("CT-e cancelado"), QStringLiteral("chave %1 | cStat %2").arg(chave).arg(r.cStat));
    } else {
        LogAviso(kCTe, QStringLiteral("cancelamento nao registrado"), QStringLiteral("chave %1 | cStat %2 %3").arg(chave).arg(r.cStat).arg(r.xMotivo));
    }
    return r;
}

TResultadoEventoCTe InutilizarCTe(TConexao& c, TComponenteCTe& comp, int empresa, int ano, int serie, int inicio, int fim,
                                  const QString& justificativa) {
    if (NormalizarJustificativa(justificativa).size() < 15)
        throw Excecao(QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!"));
    if (ano < 0 || ano > 99 || serie < 0 || serie > 999 || inicio <= 0 || fim < inicio || fim > 999999999 || fim - inicio > 10000)
        throw Excecao(QStringLiteral("Informe o ano (2 dígitos), a série e a numeração inicial e final da inutilização."));
    TConsulta e(c, QStringLiteral("SELECT CNPJ, UF FROM EMPRESA WHERE CODIGO = :C"));
    e.Param("C").ComoInteiro(empresa);
    e.Abrir();
    const QString cnpj = Digitos(e.Campo(0).ComoTexto());
    const QString cUF = EnderecosSefaz::CodigoUF(e.Campo(1).ComoTexto().trimmed().toUpper());
    const QString id = QStringLiteral("ID") + cUF + cnpj + QStringLiteral("57") + QString::number(serie).rightJustified(3, '0') +
                       QString::number(inicio).rightJustified(9, '0') + QString::number(fim).rightJustified(9, '0');
    const QByteArray xml = "<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut Id=\"" + id.toLatin1() +
                           "\"><tpAmb>" + QByteArray::number(comp.Config().tpAmb) + "</tpAmb><xServ>INUTILIZAR</xServ><cUF>" +
                           cUF.toLatin1() + "</cUF><ano>" + QByteArray::number(ano).rightJustified(2, '0') + "</ano><CNPJ>" +
                           cnpj.toLatin1() + "</CNPJ><mod>57</mod><serie>" + QByteArray::number(serie) + "</serie><nCTIni>" +
                           QByteArray::number(inicio) + "</nCTIni><nCTFin>" + QByteArray::number(fim) + "</nCTFin><xJust>" +
                           EscaparTextoXml(NormalizarJustificativa(justificativa), false).toUtf8() + "</xJust></infInut></inutCTe>";
    // The voiding has its own schema file; checked and signed like an event.
    const QByteArray assinado = AssinarInutilizacaoCTe(xml, comp.Certificado(), comp.Config().PathSchemas);
    const TRespostaCTe resp = comp.Cliente().Inutilizar(assinado);
    TResultadoEventoCTe r;
    r.cStat = resp.cStat;
    r.xMotivo = resp.xMotivo;
    r.registrado = resp.cStat == 102;
    if (!r.registrado) return r;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        for (int n = inicio; n <= fim; ++n) {
            // Only the voided series' model-57 rows: other series and the CT-e OS keep theirs.
            TConsulta u(c, QStringLiteral("UPDATE CTE_MASTER SET SITUACAO = 'I' WHERE FKEMPRESA = :E AND MODELO = 57 AND SERIE = :S "
                                          "AND NUMERO = :N"), &tr);
            u.Param("E").ComoInteiro(empresa);
            u.Param("S").ComoInteiro(serie);
            u.Param("N").ComoInteiro(n);
            u.Executar();
            if (u.RegistrosAfetados() > 0) continue;
            TConsulta i(c, QStringLiteral("INSERT INTO CTE_MASTER (CODIGO, NUMERO, CHAVE, SERIE, DATA, FKEMPRESA, FKTOMADOR, SITUACAO, "
                                          "DOCUMENTO, TIPO, TOMADOR, TOTAL, RECEBIDO, VALOR_SERVICO, VALOR_CARGA, QTD, MODELO, METRAGEM) "
                                          "VALUES (GEN_ID(GEN_CTE_MASTER_ID, 1), :N, 'CHAVE NÃO GERADA', :S, CURRENT_DATE, :E, 0, 'I', "
                                          "'0', 'CTE', '0', 0, 0, 0, 0, 1, 57, '0')"), &tr);
            i.Param("N").ComoInteiro(n);
            i.Param("S").ComoInteiro(serie);
            i.Param("E").ComoInteiro(empresa);
            i.Executar();
        }
    });
    LogInfo(kCTe, QStringLiteral("numeracao inutilizada"), QStringLiteral("serie %1 | %2 a %3").arg(serie).arg(inicio).arg(fim));
    return r;
}
