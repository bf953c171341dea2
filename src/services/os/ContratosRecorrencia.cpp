/*
 * Keeps the recurring-contract records of OS_RECORRENCIA: listing, reading, creating, validating,
 * saving and deleting them. A record made by NovoContrato or LerContrato lives in memory until
 * GravarContrato passes it through ConferirContrato and writes it in a transaction. Refusals come
 * back as a message plus the name of the field to return to, while database errors travel as
 * exceptions after a rollback. The functions keep no state of their own; the database access comes
 * in through TDados.
 */
#include "services/os/ContratosRecorrencia.h"

#include "platform/base/Excecao.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

std::unique_ptr<TConsulta> ListarContratos(TDados& d) {
    // The left join keeps contracts whose model order no longer exists; CLIENTE is then null. The
    // query is returned already open and the caller owns it.
    auto q = std::make_unique<TConsulta>(d.Conexao, QStringLiteral("select R.*, M.NOME CLIENTE from OS_RECORRENCIA R left join "
                                                                   "OS_MASTER M on M.CODIGO = R.FK_OS_MODELO order by R.CODIGO"));
    q->Abrir();
    return q;
}

TContratoRecorrencia LerContrato(TDados& d, int codigo) {
    TContratoRecorrencia c;
    TConsulta q = Ler(d,
                      QStringLiteral("select CODIGO, DESCRICAO, FK_OS_MODELO, PERIODICIDADE_DIAS, PROXIMA_DATA, DATA_FIM, "
                                     "coalesce(ATIVO, 'S'), OBSERVACAO from OS_RECORRENCIA where CODIGO = :C"),
                      {{"C", codigo}});
    // An unknown code yields the default record, recognisable by Codigo 0.
    if (q.Vazia()) return c;
    c.Codigo = q.Campo(0).ComoInteiro();
    c.Descricao = q.Campo(1).ComoTexto().trimmed();
    c.Modelo = q.Campo(2).ComoInteiro();
    c.Periodicidade = q.Campo(3).ComoInteiro();
    c.Proxima = q.Campo(4).ComoData();
    c.Fim = q.Campo(5).ComoData();
    // Only "N" means inactive; a null, already turned into 'S' by the query, or any other text
    // counts as active.
    c.Ativo = q.Campo(6).ComoTexto().trimmed() != QLatin1String("N");
    c.Observacao = q.Campo(7).ComoTexto().trimmed();
    return c;
}

TContratoRecorrencia NovoContrato(TDados& d, const QDate& hoje) {
    TContratoRecorrencia c;
    c.Codigo = d.Numerador(QStringLiteral("OS_RECORRENCIA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    // Matches the default Periodicidade of 30: created on 1 March, the contract is first due on 31
    // March.
    c.Proxima = hoje.addDays(30);
    return c;
}

// Stops at the first failure, testing the record's own fields before querying the model order. An
// empty refusal means the contract may be saved.
TRecusaContrato ConferirContrato(TDados& d, const TContratoRecorrencia& c) {
    const QString modelo = QString::number(c.Modelo);
    if (c.Descricao.trimmed().isEmpty()) return {QString::fromUtf8("Informe a descrição do contrato!"), QStringLiteral("edtDescricao")};
    if (c.Descricao.trimmed().size() > 80)
        return {QString::fromUtf8("A descrição do contrato passa de 80 caracteres!"), QStringLiteral("edtDescricao")};
    if (c.Modelo <= 0) return {QStringLiteral("Informe o número da OS modelo!"), QStringLiteral("edtModelo")};
    if (c.Periodicidade <= 0) return {QString::fromUtf8("Periodicidade mínima: 1 dia!"), QStringLiteral("edtPeriodicidade")};
    if (c.Periodicidade > 3650)
        return {QString::fromUtf8("Periodicidade máxima: 3650 dias (10 anos)!"), QStringLiteral("edtPeriodicidade")};
    if (!c.Proxima.isValid()) return {QString::fromUtf8("Informe a data da próxima geração!"), QStringLiteral("edtProxima")};
    if (c.Observacao.size() > 200) return {QString::fromUtf8("A observação passa de 200 caracteres!"), QStringLiteral("edtObs")};
    const QVariant sit = Valor(d, QStringLiteral("select coalesce(SITUACAO, 'A') from OS_MASTER where CODIGO = :M"), {{"M", c.Modelo}});
    // Since coalesce supplies 'A' for a null status, an invalid value here is read as no such
    // order.
    if (!sit.isValid()) return {QStringLiteral("OS modelo ") + modelo + QString::fromUtf8(" não encontrada!"), QStringLiteral("edtModelo")};
    if (TextoDe(sit) == SituacaoOS::Cancelada)
        return {QStringLiteral("OS modelo ") + modelo + QString::fromUtf8(" está CANCELADA - escolha outra."), QStringLiteral("edtModelo")};
    return {};
}

TRecusaContrato GravarContrato(TDados& d, const TContratoRecorrencia& c) {
    const TRecusaContrato recusa = ConferirContrato(d, c);
    if (!recusa.Vazia()) return recusa;
    // Decides between update and insert; both statements use the same parameter names, so one list
    // serves them.
    const bool existe = Valor(d, QStringLiteral("select 1 from OS_RECORRENCIA where CODIGO = :C"), {{"C", c.Codigo}}).isValid();
    d.Transacao.Iniciar();
    try {
        Executar(d,
                 existe ? QStringLiteral("update OS_RECORRENCIA set DESCRICAO = :D, FK_OS_MODELO = :M, PERIODICIDADE_DIAS = :P, "
                                         "PROXIMA_DATA = :PX, DATA_FIM = :F, ATIVO = :A, OBSERVACAO = :O where CODIGO = :C")
                        : QStringLiteral("insert into OS_RECORRENCIA (CODIGO, DESCRICAO, FK_OS_MODELO, PERIODICIDADE_DIAS, "
                                         "PROXIMA_DATA, DATA_FIM, ATIVO, OBSERVACAO) values (:C, :D, :M, :P, :PX, :F, :A, :O)"),
                 {{"C", c.Codigo},
                  {"D", c.Descricao.trimmed().toUpper()},
                  {"M", c.Modelo},
                  {"P", c.Periodicidade},
                  {"PX", c.Proxima},
                  {"F", c.Fim.isValid() ? QVariant(c.Fim) : QVariant()},
                  {"A", c.Ativo ? QStringLiteral("S") : QStringLiteral("N")},
                  {"O", TextoOuNulo(c.Observacao.trimmed())}});
        d.Transacao.Commit();
    } catch (...) {
        // Rollback runs only while the transaction is still active; the original exception then
        // goes on to the caller.
        if (d.Transacao.Ativa()) d.Transacao.Rollback();
        throw;
    }
    return {};
}

void ExcluirContrato(TDados& d, int codigo) {
    d.Transacao.Iniciar();
    try {
        // Deleting a code that does not exist touches no row and still commits.
        Executar(d, QStringLiteral("delete from OS_RECORRENCIA where CODIGO = :C"), {{"C", codigo}});
        d.Transacao.Commit();
    } catch (...) {
        if (d.Transacao.Ativa()) d.Transacao.Rollback();
        throw;
    }
}

TResumoModelo ResumoDoModelo(TDados& d, int modelo) {
    // A model not yet typed gives an empty text without Erro, so a blank field is not shown as a
    // problem.
    if (modelo <= 0) return {};
    TConsulta q = Ler(d, QStringLiteral("select coalesce(SITUACAO, 'A'), NOME, coalesce(TOTAL_GERAL, 0) from OS_MASTER where CODIGO = :M"),
                      {{"M", modelo}});
    if (q.Vazia()) return {QString::fromUtf8("OS modelo não encontrada!"), true};
    if (q.Campo(0).ComoTexto().trimmed() == SituacaoOS::Cancelada) return {QString::fromUtf8("OS modelo está CANCELADA!"), true};
    return {QStringLiteral("Modelo: ") + q.Campo(1).ComoTexto().trimmed() + QString::fromUtf8("  ·  R$ ") +
                MoedaComMilhar(q.Campo(2).ComoDecimal()),
            false};
}

QString TextoDoAtivo(const QString& guardado) {
    const QString s = guardado.trimmed();
    // The match is case-sensitive, so a stored "s" is shown as it is.
    if (s == QLatin1String("S")) return QStringLiteral("Sim");
    if (s == QLatin1String("N")) return QString::fromUtf8("Não");
    return s;
}

std::optional<QString> AtivoDigitado(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Spaces and case do not matter: " sim " gives "S".
    if (t.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("S");
    if (t.compare(QString::fromUtf8("Não"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Nao"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("N");
    throw Excecao(QString::fromUtf8("Use Sim ou Não."));
}
