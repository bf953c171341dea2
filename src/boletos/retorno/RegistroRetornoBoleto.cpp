/*
 * Turns the occurrences stored for a return file into registration marks on the receivables.
 * ProcessarRegistroRetorno locks the file's row, walks its occurrences and asks StatusPeloRetorno
 * what status a recognised one brings; the answer rests on the category of the kind name and on
 * the receivable's present status and date. Marks, flags and the file's own change to processed
 * share one transaction, so a failure leaves the file open for another attempt. The counts
 * gathered on the way feed the window's text and the closing log line.
 */
#include "boletos/retorno/RegistroRetornoBoleto.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/boleto/Cnab.h"

#include <QStringList>

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");

// What an occurrence means for the registration. Nenhuma covers both known kinds without such a
// meaning, like toRetornoLiquidadoSemRegistro, and names that are not known at all; TipoConhecido
// tells the two apart.
enum class TCategoria { Nenhuma, Confirmada, Recusada, ComandoRecusado, Baixada };

TCategoria CategoriaDaOcorrencia(const QString& tipo) {
    static const QStringList confirmada = {
        QStringLiteral("toRetornoConfirmacaoEntradaCobrancaSimples"), QStringLiteral("toRetornoEntradaBorderoManual"),
        QStringLiteral("toRetornoEntradaConfirmadaRateioCredito"), QStringLiteral("toRetornoEntradaRegistradaAguardandoAvaliacao"),
        QStringLiteral("toRetornoRegistroConfirmado"), QStringLiteral("toRetornoEntradaConfirmadaNaCip")};
    static const QStringList recusada = {
        QStringLiteral("toRetornoEntradaRejeitaCEPIrregular"), QStringLiteral("toRetornoEntradaRejeitadaCarne"),
        QStringLiteral("toRetornoEntradaTituloBancoSacadoRejeitada"), QStringLiteral("toRetornoRegistroRecusado"),
        QStringLiteral("toRetornoRemessaRejeitada"), QStringLiteral("toRetornoTituloDDARecusadoCIP")};
    static const QStringList baixada = {
        QStringLiteral("toRetornoBaixaAutomatica"), QStringLiteral("toRetornoBaixado"), QStringLiteral("toRetornoBaixadoFrancoPagamento"),
        QStringLiteral("toRetornoBaixadoInstAgencia"), QStringLiteral("toRetornoBaixadoPorDevolucao"),
        QStringLiteral("toRetornoBaixadoViaArquivo"), QStringLiteral("toRetornoBaixaLiquidadoEdital"),
        QStringLiteral("toRetornoBaixaManualConfirmada"), QStringLiteral("toRetornoBaixaPorProtesto"),
        QStringLiteral("toRetornoBaixaPorTerSidoLiquidado"), QStringLiteral("toRetornoBaixaSimples"),
        QStringLiteral("toRetornoBaixaSolicitada"), QStringLiteral("toRetornoBaixaTituloNegativadoSemProtesto")};
    if (confirmada.contains(tipo)) return TCategoria::Confirmada;
    if (recusada.contains(tipo)) return TCategoria::Recusada;
    if (baixada.contains(tipo)) return TCategoria::Baixada;
    if (tipo == QLatin1String("toRetornoComandoRecusado")) return TCategoria::ComandoRecusado;
    return TCategoria::Nenhuma;
}

// Every kind name the rules know (the reader's and the categories').
bool TipoConhecido(const QString& tipo) {
    // A kind with no category can still be known: toRetornoLiquidadoSemRegistro is named here
    // because ProcessarRegistroRetorno has a rule for it near the end of its loop, which it would
    // not reach if it counted as unknown.
    return boleto::TiposDeOcorrencia().contains(tipo) || CategoriaDaOcorrencia(tipo) != TCategoria::Nenhuma ||
           tipo == QLatin1String("toRetornoLiquidadoSemRegistro");
}

// Puts a text of several lines on one: both sorts of line end are split, blank lines dropped and
// the rest trimmed, so "08\r\n\r\n 16" becomes "08 / 16". Blanks alone give an empty result, which
// the callers use as the test for no reason given.
QString Linhas(const QString& texto) {
    QStringList r;
    for (const QString& l : QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) r << l.trimmed();
    return r.join(QStringLiteral(" / "));
}

// Runs one statement with the map's keys as parameter names, on the connection the caller's
// transaction uses. A name that appears twice in the SQL, like :R below, has one entry in the map.
void Executar(TDados& d, const QString& sql, const QVariantMap& p) {
    TConsulta q(d.Conexao, sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it) q.Param(it.key()) = it.value();
    q.Executar();
}
}  // namespace

// The tests go from general to particular: an occurrence without category or older than the
// present registration changes nothing, then 'P' lets a bank write-off through and no other
// answer. With atual 'P', Confirmada gives an empty string and Baixada gives 'B'.
QString StatusPeloRetorno(const QString& tipo, const QString& atual, bool registroMaisNovo) {
    const TCategoria c = CategoriaDaOcorrencia(tipo);
    if (c == TCategoria::Nenhuma || registroMaisNovo) return {};
    if (atual == QLatin1String("P") && c != TCategoria::Baixada) return {};
    switch (c) {
    case TCategoria::Confirmada: return QStringLiteral("R");
    case TCategoria::Recusada: return QStringLiteral("E");
    case TCategoria::Baixada: return QStringLiteral("B");
    // A refused command marks 'E' on a title with no status or already at 'E'; one at 'R' or 'B'
    // keeps what it has.
    case TCategoria::ComandoRecusado: return atual.isEmpty() || atual == QLatin1String("E") ? QStringLiteral("E") : QString();
    default: return {};
    }
}

// A count of zero gets no phrase: 5 titles with 3 confirmed and 1 refused read "5 título(s) no
// retorno: 3 com a entrada confirmada, 1 recusado(s) pelo banco.", followed by the advice on
// refusals. NaoReconhecidas is left to the log.
QString TResumoRegistroRetorno::Texto() const {
    QStringList partes;
    if (Registrados > 0) partes << QStringLiteral("%1 com a entrada confirmada").arg(Registrados);
    if (Recusados > 0) partes << QStringLiteral("%1 recusado(s) pelo banco").arg(Recusados);
    if (Baixados > 0) partes << QStringLiteral("%1 baixado(s) no banco").arg(Baixados);
    QString t = QString::fromUtf8("%1 título(s) no retorno: %2.")
                    .arg(Titulos)
                    .arg(partes.isEmpty() ? QStringLiteral("nenhum registro alterado") : partes.join(QStringLiteral(", ")));
    if (Recusados > 0)
        t += QString::fromUtf8("\r\n\r\nCorrija o motivo de cada recusa (listado abaixo e na coluna Motivo da aba Itens do Arquivo) e "
                               "grave o título no Contas a Receber: ele volta para a próxima remessa.");
    if (NaoIdentificados > 0)
        t += QString::fromUtf8("\r\n\r\n%1 título(s) não foram identificados no Contas a Receber e ficaram sem marca: confira o Nº "
                               "Doc. na aba Itens do Arquivo.")
                 .arg(NaoIdentificados);
    return t;
}

TResumoRegistroRetorno ProcessarRegistroRetorno(TDados& d, int id) {
    // An open transaction is refused up front, because the work must commit or roll back on its
    // own; inside a caller's transaction the file's state would hang on later steps.
    if (d.Transacao.Nivel() > 0)
        throw Excecao(QString::fromUtf8("Há uma operação pendente no banco. Conclua-a antes de processar o retorno."));
    TResumoRegistroRetorno s;
    QString nome;
    try {
        d.GravarAtomico(QStringLiteral("registro do retorno %1").arg(id), [&] {
            // The counts restart with the block, so running it again would not add to those of an
            // earlier run.
            s = TResumoRegistroRetorno();
            // WITH LOCK holds the file's row until the transaction ends, so two stations
            // processing the same file cannot both find SITUACAO 0 and go on.
            TConsulta f(d.Conexao, QStringLiteral("SELECT ARQUIVO_NOME, ARQUIVO_DATA, SITUACAO FROM CBR_RETORNO WHERE ID_EMPRESA = :E "
                                                  "AND ID_CBR_RETORNO = :ID WITH LOCK"));
            f.Param(QStringLiteral("E")) = d.idEmpresa;
            f.Param(QStringLiteral("ID")) = id;
            f.Abrir();
            if (f.Vazia()) throw Excecao(QString::fromUtf8("O arquivo de retorno %1 não foi encontrado.").arg(id));
            if (f.Campo(2).ComoInteiro() != 0) throw Excecao(QString::fromUtf8("Este arquivo de retorno já foi processado ou arquivado."));
            nome = f.Campo(0).ComoTexto().trimmed();
            const QDate dataArquivo = f.Campo(1).ComoDataHora().date();
            LogPasso(kFinanceiro, QStringLiteral("retorno de boleto: processando o registro"), QStringLiteral("%1 (retorno %2)").arg(nome).arg(id));
            TConsulta q(d.Conexao, QStringLiteral(
                "SELECT T.ID_CBR_RETORNO_TITULOS, C.CODIGO, TRIM(COALESCE(T.TIPO_OCORRENCIA_NOME, '')), T.TIPO_OCORRENCIA_DESC, "
                "T.DATA_OCORRENCIA, T.MOT_REJ_COMANDO, T.MOT_REJ_COMANDO_DESC, T.NUMERO_DOCUMENTO, P.RAZAO, "
                "TRIM(COALESCE(C.REGISTRO_STATUS, '')), C.REGISTRO_DATA FROM CBR_RETORNO_TITULOS T LEFT JOIN CRECEBER C ON "
                "C.CODIGO = T.ID_CRECEBER AND C.FKEMPRESA = T.ID_EMPRESA LEFT JOIN PESSOA P ON P.CODIGO = C.FKCLIENTE "
                "WHERE T.ID_EMPRESA = :E AND T.ID_CBR_RETORNO = :ID ORDER BY T.ID_CBR_RETORNO_TITULOS"));
            q.Param(QStringLiteral("E")) = d.idEmpresa;
            q.Param(QStringLiteral("ID")) = id;
            q.Abrir();
            for (; !q.Eof(); q.Proximo()) {
                ++s.Titulos;
                // titulo is the code from the joined receivable rather than ID_CRECEBER itself:
                // with no such receivable in this company the join yields null, the case the next
                // test counts as unidentified.
                const int seq = q.Campo(0).ComoInteiro(), titulo = q.Campo(1).ComoInteiro();
                const QString tipo = q.Campo(2).ComoTexto(), descricao = q.Campo(3).ComoTexto().trimmed();
                const QString documento = q.Campo(7).ComoTexto().trimmed();
                if (titulo <= 0) {
                    ++s.NaoIdentificados;
                    LogAviso(kFinanceiro, QStringLiteral("retorno de boleto: titulo nao identificado"),
                             QStringLiteral("%1, No do documento [%2]: %3").arg(nome, documento, descricao));
                    continue;
                }
                // An unknown kind is logged and left before any update, so it does not touch the
                // receivable's link to the file either.
                if (!TipoConhecido(tipo)) {
                    ++s.NaoReconhecidas;
                    LogAviso(kFinanceiro, QStringLiteral("retorno de boleto: ocorrencia nao reconhecida"),
                             QStringLiteral("%1, titulo %2, ocorrencia [%3]: %4").arg(nome).arg(titulo).arg(tipo, descricao));
                    continue;
                }
                QDate data = q.Campo(4).ComoData();
                // The day comes from the occurrence, else from the file, else from today: it is
                // needed both to compare with the registration already there and to store as
                // REGISTRO_DATA.
                if (!data.isValid()) data = dataArquivo.isValid() ? dataArquivo : Relogio::Agora().date();
                const QDateTime registro = q.Campo(10).ComoDataHora();
                // Days are compared, not times, and the test is strict: a registration of the 10th
                // blocks an occurrence of the 9th, while one of the 10th still applies.
                const QString status = StatusPeloRetorno(tipo, q.Campo(9).ComoTexto(), registro.isValid() && registro.date() > data);
                if (!status.isEmpty()) {
                    QString motivo;
                    if (status == QLatin1String("E")) {
                        // The bank's text for the reason comes first; without it the codes stand
                        // in, as in "código 08 / 16". InserirOcorrencia stores that text empty, so
                        // its rows take the second way.
                        motivo = Linhas(q.Campo(6).ComoTexto());
                        if (motivo.isEmpty() && !Linhas(q.Campo(5).ComoTexto()).isEmpty())
                            motivo = QString::fromUtf8("código ") + Linhas(q.Campo(5).ComoTexto());
                    }
                    const QString frase = status == QLatin1String("R")   ? QStringLiteral("Entrada confirmada pelo banco")
                                          : status == QLatin1String("E") ? QStringLiteral("Entrada rejeitada pelo banco")
                                                                         : QStringLiteral("Baixado no banco");
                    const QString detalhe = status == QLatin1String("E") && !motivo.isEmpty() ? motivo : Linhas(descricao);
                    const QString historico =
                        (detalhe.isEmpty() ? frase + QLatin1Char('.') : frase + QStringLiteral(": ") + detalhe).trimmed().left(200).trimmed();
                    Executar(d, QStringLiteral("UPDATE CRECEBER SET REGISTRO_STATUS = :S, REGISTRO_DATA = :D, REGISTRO_ARQUIVO = :A, "
                                               "REGISTRO_ID_CBR_RETORNO = :R, REGISTRO_HISTORICO = :H WHERE CODIGO = :T"),
                             {{QStringLiteral("S"), status}, {QStringLiteral("D"), data.startOfDay()}, {QStringLiteral("A"), nome.left(200)},
                              {QStringLiteral("R"), id}, {QStringLiteral("H"), historico}, {QStringLiteral("T"), titulo}});
                    if (status == QLatin1String("R")) ++s.Registrados;
                    if (status == QLatin1String("E")) {
                        ++s.Recusados;
                        // The occurrence is marked as well, because storing the file set
                        // TITULO_RECUSADO for toRetornoRegistroRecusado alone; the printout reads
                        // this flag.
                        Executar(d, QStringLiteral("UPDATE CBR_RETORNO_TITULOS SET TITULO_RECUSADO = 'S' WHERE ID_EMPRESA = :E AND "
                                                   "ID_CBR_RETORNO = :R AND ID_CBR_RETORNO_TITULOS = :S"),
                                 {{QStringLiteral("E"), d.idEmpresa}, {QStringLiteral("R"), id}, {QStringLiteral("S"), seq}});
                        QString linha = QString::fromUtf8("Título %1 (Nº %2)").arg(titulo).arg(documento);
                        const QString cliente = q.Campo(8).ComoTexto().trimmed();
                        if (!cliente.isEmpty()) linha += QStringLiteral(" - ") + cliente;
                        linha += QStringLiteral(": ") + (motivo.isEmpty() ? descricao : motivo);
                        s.Recusas += (s.Recusas.isEmpty() ? QString() : QStringLiteral("\r\n")) + linha;
                    }
                    if (status == QLatin1String("B")) {
                        ++s.Baixados;
                        if (tipo == QLatin1String("toRetornoBaixadoInstAgencia"))
                            Executar(d, QStringLiteral("UPDATE CRECEBER SET RETORNO_LIMITE_PRAZO = 'S' WHERE CODIGO = :T"), {{QStringLiteral("T"), titulo}});
                    }
                    LogInfo(kFinanceiro, QStringLiteral("retorno de boleto: registro do titulo"),
                            QStringLiteral("titulo %1, %2: %3").arg(titulo).arg(status, historico));
                }
                const TCategoria c = CategoriaDaOcorrencia(tipo);
                // This stands outside the status test, so a write-off or a kind without category
                // links the receivable to the file even when the status did not change. The id can
                // only grow: with 12 stored, file 9 leaves it and file 15 replaces it.
                if (c == TCategoria::Nenhuma || c == TCategoria::Baixada)
                    Executar(d, QStringLiteral("UPDATE CRECEBER SET RETORNO_ID_CBR_RETORNO = :R WHERE CODIGO = :T AND "
                                               "(RETORNO_ID_CBR_RETORNO IS NULL OR RETORNO_ID_CBR_RETORNO < :R)"),
                             {{QStringLiteral("R"), id}, {QStringLiteral("T"), titulo}});
                if (tipo == QLatin1String("toRetornoLiquidadoAposBaixaOuNaoRegistro") || tipo == QLatin1String("toRetornoLiquidadoSemRegistro"))
                    Executar(d, QStringLiteral("UPDATE CRECEBER SET RETORNO_SEM_REGISTRO = 'S' WHERE CODIGO = :T"), {{QStringLiteral("T"), titulo}});
            }
            // Last in the transaction: SITUACAO 1 makes the check at the top turn away later
            // attempts on this file, and it is undone together with the marks if anything fails.
            Executar(d, QStringLiteral("UPDATE CBR_RETORNO SET SITUACAO = 1, DTHORA_PROCESSAMENTO = CURRENT_TIMESTAMP WHERE "
                                       "ID_EMPRESA = :E AND ID_CBR_RETORNO = :ID"),
                     {{QStringLiteral("E"), d.idEmpresa}, {QStringLiteral("ID"), id}});
        });
    } catch (const std::exception& e) {
        // The log gets the id rather than the name, because nome is still empty when the file was
        // not found. The inner message is kept behind the window's heading.
        LogErro(kFinanceiro, QStringLiteral("retorno de boleto: registro nao processado"), QStringLiteral("%1: ").arg(id) + MensagemDaExcecao(e));
        throw Excecao(QStringLiteral("Erro no processamento do arquivo: \r\n\r\n") + MensagemDaExcecao(e));
    }
    LogInfo(kFinanceiro, QStringLiteral("retorno de boleto: arquivo processado"),
            QStringLiteral("%1: %2 titulo(s), %3 confirmado(s), %4 recusado(s), %5 baixado(s), %6 nao identificado(s), %7 ocorrencia(s) "
                           "nao reconhecida(s)")
                .arg(nome).arg(s.Titulos).arg(s.Registrados).arg(s.Recusados).arg(s.Baixados).arg(s.NaoIdentificados).arg(s.NaoReconhecidas));
    return s;
}
