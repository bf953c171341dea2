/*
 * Lists CT-e rows and carries out the operations an operator asks for on them: cancellation,
 * voiding of numbers, recovery and correction letters, plus the files and data for printing and
 * e-mail. The operations that talk to the authority first check the row or the input, then send
 * through the shared component, and only afterwards record the outcome in a transaction of their
 * own. Cancellation and recovery switch the component's emission type to match the key and must
 * put it back to normal on both the normal and the exception path. The correction letter differs
 * in order: its row is inserted before sending, because the event needs the row's sequence number.
 */
#include "fiscal/transport/ConsoleCTe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ContingenciaCTe.h"
#include "fiscal/transport/DacteCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/OfflineCTe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The console flag only picks the feminine or masculine ending; D and O read the same in both. A
// code outside this list gives an empty string, so callers get no error for an unknown situation.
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

// Builds the SQL in two passes that must agree: the first appends conditions with their
// placeholders, the second binds exactly those placeholders under the same flags. Column and table
// names are joined into the text, so they have to come from the code's own busca, while typed
// values go in as parameters.
std::unique_ptr<TConsulta> PrepararListaCTe(TConexao& c, const TFiltroConsoleCTe& f, const TBuscaListaCTe& b, const QString& selecao,
                                            QString onde) {
    // The first title is the number's.
    const QString numero = b.colunas.empty() ? QStringLiteral("NUMERO") : b.colunas.front().second;
    // An unknown column title falls back to the number column, so the list still has a valid order
    // and the typed text is then searched as a number.
    QString coluna = numero;
    for (const auto& [titulo, nome] : b.colunas)
        if (titulo == f.coluna) coluna = nome;
    const QString texto = f.texto.trimmed();
    std::optional<Decimal> total;
    const bool porNumero = coluna == numero && !texto.isEmpty();
    // With chaveSempre and nothing typed the pattern becomes just "%", which matches all rows; the
    // COALESCE in the condition keeps rows whose key is null from dropping out of that match. A
    // column that fits none of these searches, such as the date, only orders the list and the
    // typed text is ignored.
    const bool porTexto = (coluna == QLatin1String("CHAVE") && b.chaveSempre) ||
                          ((coluna == QLatin1String("CHAVE") || coluna == QLatin1String("PROTOCOLO")) && !texto.isEmpty());
    // A prefix search on the number's digits: "12" finds 12, 120 and 1234 but not 312. STARTING
    // WITH has no wildcards, so this text needs no escaping, unlike the LIKE below.
    if (porNumero) onde += QStringLiteral(" AND CAST(%1 AS VARCHAR(12)) STARTING WITH :T").arg(numero);
    if (porTexto) onde += QStringLiteral(" AND COALESCE(%1, '') LIKE :T ESCAPE '\\'").arg(coluna);
    if (coluna == b.colunaValor && !texto.isEmpty()) {
        total = b.totalDigitado ? Decimal::LerDigitado(texto) : Decimal::Ler(texto);
        // Text that cannot be read as a number gives an empty list through 1 = 0, instead of
        // dropping the condition and showing all rows. In that case total stays empty, so :V is
        // neither in the SQL nor bound.
        onde += total ? QStringLiteral(" AND %1 >= :V").arg(b.colunaValor) : QStringLiteral(" AND 1 = 0");
    }
    // CODIGO as the last order column gives rows with equal values, such as the same date, a
    // stable order.
    auto q = std::make_unique<TConsulta>(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 %5, CODIGO")
                                                .arg(selecao, b.tabela, onde, coluna, f.decrescente ? QStringLiteral("DESC") : QString()));
    q->Param("E").ComoInteiro(f.empresa);
    q->Param("I").ComoData(f.inicio);
    q->Param("F").ComoData(f.fim);
    // A limit of 0 or less keeps the whole text.
    const auto cortar = [](const QString& t, int n) { return n > 0 ? t.left(n) : t; };
    if (porNumero) q->Param("T").ComoTexto(cortar(texto, b.corteNumero));
    if (porTexto) {
        // The cut comes before the escaping, so the limit counts typed characters and cannot split
        // an escape pair.
        QString t = cortar(texto, b.corteTexto);
        // The backslash must be doubled first; done last, it would also double the ones added for
        // % and _. Typed "5%_" becomes "5\%\_" and matches those characters literally.
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        // The trailing % makes this a prefix search; pesquisaPorParte adds a leading one so the
        // text is found anywhere in the column.
        q->Param("T").ComoTexto((f.pesquisaPorParte ? QStringLiteral("%") : QString()) + t + QStringLiteral("%"));
    }
    if (total) q->Param("V").ComoDecimal(*total);
    return q;
}

std::unique_ptr<TConsulta> ListarCTe(TConexao& c, const TFiltroConsoleCTe& f) {
    TBuscaListaCTe b;
    b.colunas = {{QStringLiteral("Número"), QStringLiteral("NUMERO")}, {QStringLiteral("Data"), QStringLiteral("DATA")},
                 {QStringLiteral("Chave"), QStringLiteral("CHAVE")},   {QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO")},
                 {QStringLiteral("Total"), QStringLiteral("TOTAL")}};
    // totalDigitado stays false here, so the total is read by Decimal::Ler, and both cut limits
    // stay 0, so the typed text is searched whole.
    b.chaveSempre = true;
    auto q = PrepararListaCTe(c, f, b, QStringLiteral("CODIGO, NUMERO, DATA, CHAVE, PROTOCOLO, TOTAL, SITUACAO, VALOR_SERVICO"),
                              QStringLiteral("FKEMPRESA = :E AND DATA BETWEEN :I AND :F AND SITUACAO = :S"));
    // :S is named only in this list's own condition, so PrepararListaCTe does not bind it; it has
    // to be bound here before the query is opened.
    q->Param("S").ComoTexto(f.situacao);
    q->Abrir();
    return q;
}

// Reads the row, sends the event under the emission type the key was issued with, and marks the
// row only if the event was registered. A missing row or a short reason raises; a refusal by the
// authority is returned in the result.
TResultadoEventoCTe CancelarCTe(TConexao& c, TComponenteCTe& comp, int codigo, const QString& justificativa) {
    TConsulta q(c, QStringLiteral("SELECT m.SITUACAO, m.CHAVE, m.PROTOCOLO, e.CNPJ FROM CTE_MASTER m LEFT JOIN EMPRESA e ON "
                                  "e.CODIGO = m.FKEMPRESA WHERE m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigo));
    TResultadoEventoCTe r;
    // A CT-e in another situation is not an exception: the caller gets registrado false with cStat
    // 0 and an empty xMotivo, and nothing is sent.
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
        // Cancellation accepts 155 as registered as well; the correction letter below accepts only
        // 135 and 136.
        r.registrado = e.cStat == 135 || e.cStat == 136 || e.cStat == 155;
    } catch (...) {
        // The component outlives this call, so without this reset a failure while sending would
        // leave later requests going to the contingency authoriser.
        comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
        throw;
    }
    comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
    if (r.registrado) {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            // The situation is tested again in the UPDATE because the row was read before the
            // network call; a row that has left 'T' in the meantime is not overwritten.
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

// Only checks, signs and sends; it writes nothing to the database, so the caller has to act on the
// returned cStat. The model is a parameter, which lets other callers void numbers of a model other
// than 57.
TRespostaCTe PedirInutilizacaoCTe(TConexao& c, TComponenteCTe& comp, int empresa, const QString& modelo, int ano, int serie,
                                  int inicio, int fim, const QString& justificativa) {
    // The length is measured on the normalised text, the same text that goes into xJust, so
    // padding that normalisation removes does not count.
    if (NormalizarJustificativa(justificativa).size() < 15)
        throw Excecao(QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!"));
    // The year is two digits, so 25 passes and 2025 is refused. The span limit compares the
    // difference: 1 to 10001 differs by 10000 and passes, 1 to 10002 is refused.
    if (ano < 0 || ano > 99 || serie < 0 || serie > 999 || inicio <= 0 || fim < inicio || fim > 999999999 || fim - inicio > 10000)
        throw Excecao(QStringLiteral("Informe o ano (2 dígitos), a série e a numeração inicial e final da inutilização."));
    TConsulta e(c, QStringLiteral("SELECT CNPJ, UF FROM EMPRESA WHERE CODIGO = :C"));
    e.Param("C").ComoInteiro(empresa);
    e.Abrir();
    const QString cnpj = Digitos(e.Campo(0).ComoTexto());
    const QString cUF = EnderecosSefaz::CodigoUF(e.Campo(1).ComoTexto().trimmed().toUpper());
    // The Id needs fixed widths: series 1 with numbers 10 to 12 ends in 001, 000000010 and
    // 000000012. The serie, nCTIni and nCTFin elements below carry the same numbers without
    // padding.
    const QString id = QStringLiteral("ID") + cUF + cnpj + modelo + QString::number(serie).rightJustified(3, '0') +
                       QString::number(inicio).rightJustified(9, '0') + QString::number(fim).rightJustified(9, '0');
    const QByteArray xml = "<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut Id=\"" + id.toLatin1() +
                           "\"><tpAmb>" + QByteArray::number(comp.Config().tpAmb) + "</tpAmb><xServ>INUTILIZAR</xServ><cUF>" +
                           cUF.toLatin1() + "</cUF><ano>" + QByteArray::number(ano).rightJustified(2, '0') + "</ano><CNPJ>" +
                           cnpj.toLatin1() + "</CNPJ><mod>" + modelo.toLatin1() + "</mod><serie>" + QByteArray::number(serie) +
                           "</serie><nCTIni>" + QByteArray::number(inicio) + "</nCTIni><nCTFin>" + QByteArray::number(fim) +
                           "</nCTFin><xJust>" + EscaparTextoXml(NormalizarJustificativa(justificativa), false).toUtf8() +
                           "</xJust></infInut></inutCTe>";
    // The voiding has its own schema file; checked and signed like an event.
    const QByteArray assinado = AssinarInutilizacaoCTe(xml, comp.Certificado(), comp.Config().PathSchemas);
    return comp.Cliente().Inutilizar(assinado);
}

// Local rows are touched only after cStat 102. The numbers then end as 'I' whether or not they had
// a row, so the numbering shows no gap for the voided range.
TResultadoEventoCTe InutilizarCTe(TConexao& c, TComponenteCTe& comp, int empresa, int ano, int serie, int inicio, int fim,
                                  const QString& justificativa) {
    const TRespostaCTe resp = PedirInutilizacaoCTe(c, comp, empresa, QStringLiteral("57"), ano, serie, inicio, fim, justificativa);
    TResultadoEventoCTe r;
    r.cStat = resp.cStat;
    r.xMotivo = resp.xMotivo;
    r.registrado = resp.cStat == 102;
    if (!r.registrado) return r;
    // One transaction spans the whole range, so the rows of a voiding are written as a unit and
    // not number by number.
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        for (int n = inicio; n <= fim; ++n) {
            // Only the voided series' model-57 rows: other series and the CT-e OS keep theirs.
            TConsulta u(c, QStringLiteral("UPDATE CTE_MASTER SET SITUACAO = 'I' WHERE FKEMPRESA = :E AND MODELO = 57 AND SERIE = :S "
                                          "AND NUMERO = :N"), &tr);
            u.Param("E").ComoInteiro(empresa);
            u.Param("S").ComoInteiro(serie);
            u.Param("N").ComoInteiro(n);
            u.Executar();
            // The update is tried first and its row count decides on the insert. For 10 to 12 with
            // a row only for 11, number 11 is updated while 10 and 12 are inserted.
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

// Two ways out: a duplicate without a key is reopened locally with no request, and other rows are
// settled by consulting the authority with the stored XML. False means the authority answered but
// does not have the CT-e authorised; no answer raises instead.
bool RecuperarCTe(TConexao& c, TComponenteCTe& comp, int codigo) {
    TConsulta q(c, QStringLiteral("SELECT SITUACAO, CHAVE, XML FROM CTE_MASTER WHERE CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigo));
    const QString situacao = q.Campo(0).ComoTexto().trimmed();
    const QString chave = q.Campo(1).EhNulo() ? QString() : q.Campo(1).ComoTexto().trimmed();
    const QByteArray xml = q.Campo(2).EhNulo() ? QByteArray() : q.Campo(2).ComoTexto().toUtf8();
    // A 'D' row that does have a key skips this branch and is consulted like the others.
    if (situacao == QLatin1String("D") && chave.isEmpty()) {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta u(c, QStringLiteral("UPDATE CTE_MASTER SET SITUACAO = 'A' WHERE CODIGO = :C AND SITUACAO = 'D'"), &tr);
            u.Param("C").ComoInteiro(codigo);
            u.Executar();
        });
        LogInfo(kCTe, QStringLiteral("CT-e em duplicidade reaberto"), QStringLiteral("codigo %1").arg(codigo));
        return true;
    }
    if (xml.trimmed().isEmpty()) throw Excecao(QStringLiteral("Este CT-e não tem XML gravado para consultar na Sefaz."));
    // The stored text is parsed before the component's document is replaced; the parse result
    // itself is not used.
    LerXmlSeguro(xml);
    comp.LimparDocumentos();
    comp.Carregar(xml);
    // The emission type comes from the key inside the loaded XML, not from the CHAVE column, so
    // Carregar has to run first.
    TContingenciaCTe::AplicarForma(comp, TipoEmissaoDaChave(comp.Chave()));
    TResultadoEnvioDFe r;
    bool autorizado = false;
    try {
        autorizado = TContingenciaCTe::ConsultarChave(comp, r);
    } catch (...) {
        comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
        throw;
    }
    comp.DefinirFormaEmissao(TFormaEmissao::teNormal);
    if (!autorizado) {
        // An error text separates "no answer" from "not authorised"; returning false for both
        // would tell the operator that the CT-e is not authorised when nobody knows.
        if (!r.Erro.isEmpty()) throw Excecao(QStringLiteral("A Sefaz não respondeu à consulta: ") + r.Erro.left(300));
        return false;
    }
    QDate data;
    const qsizetype i = comp.Xml().indexOf("<dhEmi>");
    // Skips the 7 characters of the tag and takes 25, the length of a date-time with offset such
    // as 2024-05-10T08:30:00-03:00.
    if (i >= 0) data = LerDataHoraUTC(QString::fromLatin1(comp.Xml().mid(i + 7, 25))).date();
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("UPDATE CTE_MASTER SET PROTOCOLO = :P, CHAVE = :K, XML = :X, DATA = COALESCE(:D, DATA), "
                                      "SITUACAO = 'T', ENVIO_SEM_RESPOSTA = NULL, CONT_RECUSA = NULL WHERE CODIGO = :C"), &tr);
        u.Param("P").ComoTexto(r.Protocolo.left(30));
        u.Param("K").ComoTexto(comp.Chave());
        u.Param("X").ComoTexto(r.Xml);
        if (data.isValid()) u.Param("D").ComoData(data);
        else u.Param("D").Nulo();
        u.Param("C").ComoInteiro(codigo);
        u.Executar();
    });
    LogInfo(kCTe, QStringLiteral("CT-e recuperado"), QStringLiteral("chave %1 | protocolo %2").arg(comp.Chave(), r.Protocolo));
    return true;
}

// Returns the newest letter first, with CODIGO deciding between equal sequences;
// EnviarCartaCorrecaoCTe relies on this order when it walks the list backwards. Registrada is
// derived from CORRECAO being filled, and the CASE answers that without fetching the stored XML.
std::vector<TCorrecaoCTe> CorrecoesDoCTe(TConexao& c, int codigoCTe) {
    TConsulta q(c, QStringLiteral("SELECT CODIGO, SEQUENCIA, GRUPO, CAMPO, VALOR, CASE WHEN CORRECAO IS NULL THEN 0 ELSE 1 END "
                                  "FROM CTE_CARTA WHERE FK_CTE = :C ORDER BY SEQUENCIA DESC, CODIGO DESC"));
    q.Param("C").ComoInteiro(codigoCTe);
    q.Abrir();
    std::vector<TCorrecaoCTe> r;
    for (; !q.Eof(); q.Proximo()) {
        TCorrecaoCTe k;
        k.Codigo = q.Campo(0).ComoInteiro();
        k.Sequencia = q.Campo(1).EhNulo() ? 0 : q.Campo(1).ComoInteiro();
        k.Grupo = q.Campo(2).ComoTexto().trimmed();
        k.Campo = q.Campo(3).ComoTexto().trimmed();
        k.Valor = q.Campo(4).ComoTexto().trimmed();
        k.Registrada = q.Campo(5).ComoInteiro() == 1;
        r.push_back(k);
    }
    return r;
}

namespace {
// Goes into the event as it stands, without EscaparTextoXml, so it must stay plain ASCII and free
// of XML markup characters.
const char kCondicaoDeUsoCCe[] =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de carta de "
    "correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao de servico de "
    "transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: "
    "base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a correcao de dados cadastrais que "
    "implique mudanca do emitente, tomador, remetente ou do destinatario;III - a data de emissao ou de saida.";

// Expects trimmed values, since a field of blanks would otherwise pass as filled. Text that is too
// long raises instead of being cut, so the operator sees exactly what will be sent.
void ConferirCorrecao(const TCorrecaoCTe& k) {
    if (k.Grupo.isEmpty() || k.Campo.isEmpty() || k.Valor.isEmpty())
        throw Excecao(QStringLiteral("Informe o Grupo, o Campo e o Valor da correção."));
    if (k.Grupo.size() > 20 || k.Campo.size() > 20) throw Excecao(QStringLiteral("Grupo e Campo: no máximo 20 caracteres cada."));
    if (k.Valor.size() > 100) throw Excecao(QStringLiteral("Valor da correção: no máximo 100 caracteres."));
}

// Builds and signs the event from the corrections in the order given; choosing and ordering them
// is the caller's part.
QByteArray EventoCCe(TComponenteCTe& comp, const QString& chave, const QString& cnpj, int sequencia,
                     const std::vector<TCorrecaoCTe>& correcoes) {
    const QString doc = Digitos(cnpj);
    QByteArray infCorrecao;
    // The group repeated is not a list: the item number is always the first.
    for (const TCorrecaoCTe& k : correcoes)
        infCorrecao += "<infCorrecao><grupoAlterado>" + EscaparTextoXml(k.Grupo, false).toUtf8() + "</grupoAlterado><campoAlterado>" +
                       EscaparTextoXml(k.Campo, false).toUtf8() + "</campoAlterado><valorAlterado>" +
                       EscaparTextoXml(k.Valor, false).toUtf8() + "</valorAlterado><nroItemAlterado>1</nroItemAlterado></infCorrecao>";
    // The sequence appears in two forms: sequence 2 is 002 at the end of the Id and plain 2 in
    // nSeqEvento.
    const QByteArray seq = QByteArray::number(sequencia).rightJustified(3, '0');
    const QByteArray xml =
        "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento Id=\"ID110110" + chave.toLatin1() + seq +
        "\"><cOrgao>" + chave.left(2).toLatin1() + "</cOrgao><tpAmb>" + QByteArray::number(comp.Config().tpAmb) + "</tpAmb><CNPJ>" +
        doc.toLatin1() + "</CNPJ><chCTe>" + chave.toLatin1() + "</chCTe><dhEvento>" + FormatarDataHoraUTC(Relogio::Agora()).toLatin1() +
        "</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>" + QByteArray::number(sequencia) +
        "</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCCeCTe><descEvento>Carta de Correcao</descEvento>" + infCorrecao +
        "<xCondUso>" + kCondicaoDeUsoCCe + "</xCondUso></evCCeCTe></detEvento></infEvento></eventoCTe>";
    return AssinarEventoCTe(xml, comp.Certificado(), comp.Config().PathSchemas, QStringLiteral("evCCeCTe_v4.00.xsd"));
}
}  // namespace

// Runs in three stages: insert the new row to obtain its sequence, send the letter with no
// transaction of this function open, then store the answer on the row. No lock is held while
// waiting for the authority, and a letter that fails leaves its row behind with CORRECAO null.
TResultadoEventoCTe EnviarCartaCorrecaoCTe(TConexao& c, TComponenteCTe& comp, int codigoCTe, int usuario, const TCorrecaoCTe& novaDada,
                                           QByteArray* xmlEvento) {
    TCorrecaoCTe nova = novaDada;
    nova.Grupo = nova.Grupo.trimmed();
    nova.Campo = nova.Campo.trimmed();
    nova.Valor = nova.Valor.trimmed();
    // Checked before the insert, so a refused input leaves no row and uses no sequence.
    ConferirCorrecao(nova);
    TConsulta q(c, QStringLiteral("SELECT m.SITUACAO, m.CHAVE, m.FKEMPRESA, e.CNPJ, COALESCE(m.MODELO, 57) FROM CTE_MASTER m "
                                  "LEFT JOIN EMPRESA e ON e.CODIGO = m.FKEMPRESA WHERE m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigoCTe);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigoCTe));
    // An authorised road CT-e is 'T', an authorised CT-e OS '2'.
    const QString autorizado = q.Campo(4).ComoInteiro() == 67 ? QStringLiteral("2") : QStringLiteral("T");
    if (q.Campo(0).ComoTexto().trimmed() != autorizado)
        throw Excecao(QStringLiteral("Só um CT-e TRANSMITIDO recebe carta de correção."));
    const QString chave = q.Campo(1).ComoTexto().trimmed();
    const int empresa = q.Campo(2).ComoInteiro();
    const QString cnpj = q.Campo(3).ComoTexto();
    // The new letter's row is kept first: its sequence is taken under the CT-e's lock.
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        // The lock lasts until this transaction ends. Without it two letters for the same CT-e
        // could read the same MAX(SEQUENCIA) and take the same number.
        TConsulta l(c, QStringLiteral("SELECT CODIGO FROM CTE_MASTER WHERE CODIGO = :C WITH LOCK"), &tr);
        l.Param("C").ComoInteiro(codigoCTe);
        l.Abrir();
        // The sequence counts all letters of the CT-e, registered or not: with rows 1 and 2
        // present the new one gets 3 even if 2 was refused. The first letter gets 1 through the
        // COALESCE.
        TConsulta i(c, QStringLiteral("INSERT INTO CTE_CARTA (CODIGO, FK_CTE, SEQUENCIA, FK_EMPRESA, FK_USUARIO, DATA, GRUPO, CAMPO, VALOR) "
                                      "VALUES (GEN_ID(GEN_CTE_CARTA_ID, 1), :C, (SELECT COALESCE(MAX(SEQUENCIA), 0) + 1 FROM CTE_CARTA "
                                      "WHERE FK_CTE = :C), :E, :U, CURRENT_DATE, :G, :CA, :V) RETURNING CODIGO, SEQUENCIA"), &tr);
        i.Param("C").ComoInteiro(codigoCTe);
        i.Param("E").ComoInteiro(empresa);
        i.Param("U").ComoInteiro(usuario);
        i.Param("G").ComoTexto(nova.Grupo);
        i.Param("CA").ComoTexto(nova.Campo);
        i.Param("V").ComoTexto(nova.Valor);
        i.Executar();
        // CODIGO and SEQUENCIA come back through RETURNING; the event and the later UPDATE both
        // depend on them.
        nova.Codigo = i.Campo(0).ComoInteiro();
        nova.Sequencia = i.Campo(1).ComoInteiro();
    });
    // Each letter repeats the corrections already registered, oldest first, then the new one.
    std::vector<TCorrecaoCTe> correcoes;
    const std::vector<TCorrecaoCTe> todas = CorrecoesDoCTe(c, codigoCTe);
    for (auto it = todas.rbegin(); it != todas.rend(); ++it)
        if (it->Registrada) correcoes.push_back(*it);
    correcoes.push_back(nova);
    const QByteArray evento = EventoCCe(comp, chave, cnpj, nova.Sequencia, correcoes);
    const TContingenciaCTe::TRespostaEvento e = TContingenciaCTe::EnviarEvento(comp, evento);
    TResultadoEventoCTe r;
    r.cStat = e.cStat;
    r.xMotivo = e.xMotivo;
    r.registrado = e.cStat == 135 || e.cStat == 136;
    if (!r.registrado) {
        LogAviso(kCTe, QStringLiteral("carta de correcao nao registrada"),
                 QStringLiteral("chave %1 | sequencia %2 | cStat %3 %4").arg(chave).arg(nova.Sequencia).arg(r.cStat).arg(r.xMotivo));
        return r;
    }
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        // Filling CORRECAO is also what marks the letter as registered, so later letters will
        // repeat this correction.
        TConsulta u(c, QStringLiteral("UPDATE CTE_CARTA SET CORRECAO = :X WHERE CODIGO = :C"), &tr);
        u.Param("X").ComoTexto(QString::fromUtf8(e.xmlProcEvento));
        u.Param("C").ComoInteiro(nova.Codigo);
        u.Executar();
    });
    // Written only for a registered letter; on a refusal the caller's buffer keeps what it had.
    if (xmlEvento) *xmlEvento = e.xmlProcEvento;
    LogInfo(kCTe, QStringLiteral("carta de correcao registrada"),
            QStringLiteral("chave %1 | sequencia %2 | cStat %3").arg(chave).arg(nova.Sequencia).arg(r.cStat));
    return r;
}

// Produces the PDF from the XML stored in the row, not from the component's loaded document, so no
// request to the authority is made.
QString GravarDACTeDoCTe(TConexao& c, int empresa, int codigo, bool soSeFaltar) {
    const TEmailCTe e = DadosDoEmailCTe(c, codigo);
    if (e.Xml.trimmed().isEmpty()) throw Excecao(QStringLiteral("Este CT-e não tem XML gravado para imprimir."));
    const TConfiguracaoCTe config = TdmCTe::ConfiguraCTe(c, empresa, TModeloCTe::moCTe);
    const QString pasta = config.PathPdf.trimmed();
    if (pasta.isEmpty()) throw Excecao(QStringLiteral("Informe a pasta do PDF do CT-e nos parâmetros fiscais."));
    const QString pdf = QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(e.Chave, QStringLiteral("-cte.pdf")));
    // Returns before the XML is written as well, so with soSeFaltar an existing PDF leaves both
    // files untouched. The test relies on GerarDACTe naming its file the same way.
    if (soSeFaltar && QFileInfo::exists(pdf)) return pdf;
    const QString gerado = GerarDACTe(e.Xml.toUtf8(), pasta);
    QFile xml(QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(e.Chave, QStringLiteral("-cte.xml"))));
    // The PDF is already made at this point, so a failure to save the XML beside it is only logged
    // and the PDF's path is still returned.
    if (!xml.open(QIODevice::WriteOnly | QIODevice::Truncate) || xml.write(e.Xml.toUtf8()) < 0)
        LogAviso(kCTe, QStringLiteral("XML do CT-e nao gravado em disco"), xml.fileName());
    LogInfo(kCTe, QStringLiteral("DACTE gravado"), gerado);
    return gerado;
}

// Works from the event XML passed in and reads only the folder from the company's settings;
// nothing is looked up in CTE_CARTA.
QString GravarPdfDaCCeDoCTe(TConexao& c, int empresa, const QByteArray& xml) {
    const TConfiguracaoCTe config = TdmCTe::ConfiguraCTe(c, empresa, TModeloCTe::moCTe);
    const QString pasta = config.PathPdf.trimmed();
    if (pasta.isEmpty()) throw Excecao(QStringLiteral("Informe a pasta do PDF do CT-e nos parâmetros fiscais."));
    const QString pdf = GerarPdfCCeCTe(xml, pasta);
    LogInfo(kCTe, QStringLiteral("carta de correcao impressa"), pdf);
    return pdf;
}

// The LEFT JOIN still finds a CT-e whose company row is missing, with an empty trade name. Null
// columns become empty strings, so a caller that needs the XML must test for it, as
// GravarDACTeDoCTe does.
TEmailCTe DadosDoEmailCTe(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("SELECT m.XML, m.CHAVE, m.NUMERO, e.FANTASIA FROM CTE_MASTER m LEFT JOIN EMPRESA e ON "
                                  "e.CODIGO = m.FKEMPRESA WHERE m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigo));
    const auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto(); };
    // The values follow the field order of TEmailCTe: Xml, Chave, Numero, Fantasia. The XML is the
    // one left untrimmed.
    return {t(0), t(1).trimmed(), t(2).trimmed(), t(3).trimmed()};
}

int SerieCTeDaEmpresa(TConexao& c, int empresa) {
    TConsulta q(c, QStringLiteral("SELECT CTE_SERIE FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"));
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    // The column is read as text, so "001" gives 1. A missing row, a null and text that is not a
    // number all give 0.
    return q.Vazia() || q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoTexto().trimmed().toInt();
}
