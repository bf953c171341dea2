// Copying an order into a new number, and the recurrence contracts that turn
// a model order into a new open order every so many days.
#include "services/OSController.h"

#include "core/data/ExcecoesDados.h"
#include "platform/base/Relogio.h"
#include "services/os/BancoOS.h"

#include <QSet>
#include <vector>

using namespace BancoOS;

namespace {
// Columns a copy never takes from the model.
QSet<QString> Lista(const char* colunas) {
    // Empty pieces are skipped, so the semicolons at both ends of the lists do no harm:
    // ";CODIGO;FK_OS;" gives the two names CODIGO and FK_OS.
    QSet<QString> s;
    for (const QString& c : QString::fromLatin1(colunas).split(QLatin1Char(';'), Qt::SkipEmptyParts)) s.insert(c);
    return s;
}

// One child table of an order: its name, the column that points to the order, and the columns a
// copy leaves out.
struct TFilha {
    const char* tabela;
    const char* ligacao;
    const char* fora;
};
// CODIGO and the link column must be in each left-out list, because CopiarOS supplies both again
// and the insert would otherwise name them twice. The same goes for SITUACAO in a table that has
// it.
const TFilha kFilhas[] = {
    {"OS_DETALHE", "FK_OS_MASTER", ";CODIGO;FK_OS_MASTER;SITUACAO;ESTOQUE_BAIXADO;"},
    {"OS_TECNICO", "FK_OS", ";CODIGO;FK_OS;DATA_INICIO;HORA_INICIO;DATA_FIM;HORA_FIM;HORAS;"},
    {"OS_CAMPO_VALOR", "FK_OS", ";CODIGO;FK_OS;"},
};

// Inserts a copy of the current row of `origem` into `tabela`: every column
// except those left out, then the values given (column names come from the
// catalogue through the query, never from outside).
void InserirCopia(TDados& d, const QString& tabela, const TConsulta& origem, const QSet<QString>& fora,
                  const QList<QPair<QString, QVariant>>& valores) {
    // The two lists grow in step: the value at a position in dados belongs to the column at that
    // position in colunas.
    QStringList colunas, marcas;
    QList<QVariant> dados;
    const QStringList nomes = origem.NomesDosCampos();
    for (int i = 0; i < nomes.size(); ++i) {
        // The left-out lists are in capitals, so the name is brought to the same form before the
        // lookup.
        const QString nome = nomes[i].trimmed().toUpper();
        if (fora.contains(nome)) continue;
        colunas << nome;
        dados << origem.Campo(i).Valor();
    }
    // The given values are added without checking for a repeated name; a column given here has to
    // be among those left out.
    for (const auto& [nome, valor] : valores) {
        colunas << nome;
        dados << valor;
    }
    // Markers are numbered by position: three copied columns and two given ones make :P0 to :P4,
    // and the loop that binds the values counts the same way.
    for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral(":P%1").arg(i);
    TConsulta q(d.Conexao, QStringLiteral("insert into ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) +
                               QStringLiteral(") values (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));
    for (int i = 0; i < dados.size(); ++i) q.Param(QStringLiteral("P%1").arg(i)) = dados[i];
    q.Executar();
}

// Writes the order row, then its child rows, the checklist and the history event. It opens no
// transaction, so the caller must hold one for a failure half way to leave nothing behind.
void CopiarOS(TDados& d, int modelo, int nova, const QString& evento) {
    // The clock is read once, so the date and the time written to the new order belong to the same
    // moment, even around midnight.
    const QDateTime agora = Relogio::Agora();
    TConsulta m = Ler(d, QStringLiteral("select * from OS_MASTER where CODIGO = :M"), {{"M", modelo}});
    if (m.Vazia()) throw Excecao(QStringLiteral("OS modelo ") + QString::number(modelo) + QStringLiteral(" nao encontrada."));
    // Columns listed here and not given back below, such as FK_STATUS, the approval and FK_NFE,
    // are absent from the insert and take the column's default or null. A new column that must not
    // pass to a copy has to be added to this list.
    static const QSet<QString> foraDaOS =
        Lista(";CODIGO;SITUACAO;FK_STATUS;DATA_EMISSAO;DATA_INICIO;HORA_INICIO;DATA_TERMINO;HORA_TERMINO;PREVISAO_ENTREGA;FK_NFE;"
              "DATA_APROVACAO;HORA_APROVACAO;FK_USUARIO_APROVACAO;APROVADO_POR;FK_USUARIO;");
    InserirCopia(d, QStringLiteral("OS_MASTER"), m, foraDaOS,
                 {{QStringLiteral("CODIGO"), nova},
                  {QStringLiteral("SITUACAO"), SituacaoOS::Aberta},
                  {QStringLiteral("DATA_EMISSAO"), agora.date()},
                  {QStringLiteral("DATA_INICIO"), agora.date()},
                  {QStringLiteral("HORA_INICIO"), agora.time()},
                  {QStringLiteral("FK_USUARIO"), d.idUsuario}});
    for (const TFilha& f : kFilhas) {
        const QString tabela = QLatin1String(f.tabela);
        TConsulta linhas = Ler(d, QStringLiteral("select * from ") + tabela + QStringLiteral(" where ") +
                                      QLatin1String(f.ligacao) + QStringLiteral(" = :M order by CODIGO"),
                               {{"M", modelo}});
        // Not every child table needs a SITUACAO; the index is negative where the column is
        // missing, and naming it in the insert would then fail.
        const bool temSituacao = linhas.IndiceDoCampo(QStringLiteral("SITUACAO")) >= 0;
        for (linhas.Primeiro(); !linhas.Eof(); linhas.Proximo()) {
            // Each copied row takes a key of its own and points to the new order; the order by
            // CODIGO above makes the new keys follow the sequence of the model's rows.
            QList<QPair<QString, QVariant>> valores = {
                {QStringLiteral("CODIGO"), d.Numerador(tabela, QStringLiteral("CODIGO"), QStringLiteral("N"))},
                {QLatin1String(f.ligacao), nova}};
            if (temSituacao) valores.append({QStringLiteral("SITUACAO"), SituacaoOS::Aberta});
            InserirCopia(d, tabela, linhas, Lista(f.fora), valores);
        }
    }
    TOSController::CarregarChecklistNaOS(d, nova);
    TOSController::GravarEvento(d, nova, QStringLiteral("CRIACAO"), evento);
}

// A due contract as read from the table. `proxima` must stay as it was read, since the claim in
// GerarOSRecorrentes compares it with the stored date.
struct TContrato {
    int codigo = 0, modelo = 0, periodo = 30;
    QDate proxima;
    QString descricao;
};

// Moves the date on by whole periods until it is after today, so missed dates yield one order and
// not several. With 1 March, 30 days and today 5 April it passes 31 March and stops at 30 April.
QDate NovaData(const TContrato& c, const QDate& hoje) {
    // A period of zero or less would never get past today and the loop would not end, so it counts
    // as 30 days.
    const int periodo = c.periodo <= 0 ? 30 : c.periodo;
    QDate nova = c.proxima;
    while (hoje >= nova) nova = nova.addDays(periodo);
    return nova;
}
}  // namespace

// Returns the new number, or 0 with the reason in oMsg. Inside a transaction the caller already
// opened, a failed copy is thrown instead, so that the caller undoes its own work too.
int TOSController::ClonarOS(TDados& d, int aModelo, const QString& aDescricaoEvento, QString& oMsg) {
    oMsg.clear();
    // The coalesce turns a null situation into 'A', which leaves an invalid value to mean that no
    // such order exists.
    const QVariant sit =
        Valor(d, QStringLiteral("select coalesce(SITUACAO,'A') from OS_MASTER where CODIGO = :M"), {{"M", aModelo}});
    const QString modelo = QStringLiteral("OS modelo ") + QString::number(aModelo);
    if (!sit.isValid()) {
        oMsg = modelo + QStringLiteral(" nao encontrada.");
        return 0;
    }
    if (TextoDe(sit) == SituacaoOS::Cancelada) {
        oMsg = modelo + QStringLiteral(" esta CANCELADA.");
        return 0;
    }
    // The number is committed in a transaction of its own, so undoing the copy does not take it
    // back and leaves a gap in the numbering.
    const int nova = ProximoNumeroOS(d);
    const bool propria = !d.Transacao.Ativa();
    if (propria) d.Transacao.Iniciar();
    try {
        CopiarOS(d, aModelo, nova, aDescricaoEvento);
        if (propria) d.Transacao.Commit();
        return nova;
    } catch (const std::exception& e) {
        if (!propria) throw;
        DesfazerNivel(d.Transacao);
        oMsg = QStringLiteral("Falha ao clonar a OS ") + QString::number(aModelo) + QStringLiteral(": ") + MensagemDaExcecao(e);
        return 0;
    }
}

// Runs in two stages: contracts past their end are switched off, then each due contract is handled
// in its own transaction. One that fails adds a line to oMsg and makes the result false, while the
// rest still run.
bool TOSController::GerarOSRecorrentes(TDados& d, int& oGeradas, QString& oMsg) {
    oGeradas = 0;
    oMsg.clear();
    const QDate hoje = Relogio::Agora().date();
    try {
        d.Transacao.Iniciar();
        // This comes before the selection so that an expired contract cannot generate once more.
        // The comparison is strict: a contract ending today still counts as active today.
        Executar(d,
                 QStringLiteral("update OS_RECORRENCIA set ATIVO = 'N' where coalesce(ATIVO, 'S') = 'S' and DATA_FIM is not null "
                                "and DATA_FIM < :HOJE"),
                 {{"HOJE", hoje}});
        d.Transacao.Commit();
    } catch (const std::exception& e) {
        // Nothing generated: the caller is told, not shown a quiet success.
        DesfazerNivel(d.Transacao);
        oMsg = QStringLiteral("Contratos vencidos nao foram desativados: ") + MensagemDaExcecao(e) + QStringLiteral("\r\n");
        return false;
    }
    // The due contracts are copied to memory and the query ends with its block, before the
    // transactions that change the same table begin.
    std::vector<TContrato> devidos;
    {
        // Rows with a null PROXIMA_DATA must stay out, because NovaData cannot advance an invalid
        // date.
        TConsulta q = Ler(d,
                          QStringLiteral("select CODIGO, FK_OS_MODELO, coalesce(PERIODICIDADE_DIAS, 30), PROXIMA_DATA, "
                                         "coalesce(trim(DESCRICAO), '') from OS_RECORRENCIA where coalesce(ATIVO, 'S') = 'S' "
                                         "and PROXIMA_DATA is not null and PROXIMA_DATA <= :HOJE order by CODIGO"),
                          {{"HOJE", hoje}});
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            devidos.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                               q.Campo(3).ComoData(), q.Campo(4).ComoTexto().trimmed()});
    }
    bool ok = true;
    for (const TContrato& c : devidos) {
        try {
            d.Transacao.Iniciar();
            int tomou = 0;
            try {
                // The claim on the contract: the row changes only while it still holds the date
                // read earlier. If two computers read the same date, the first moves it on and the
                // second changes no row.
                tomou = Executar(d,
                                 QStringLiteral("update OS_RECORRENCIA set PROXIMA_DATA = :NOVA, ULTIMA_GERACAO = :HOJE where "
                                                "CODIGO = :C and PROXIMA_DATA = :ANT"),
                                 {{"NOVA", NovaData(c, hoje)}, {"HOJE", hoje}, {"C", c.codigo}, {"ANT", c.proxima}});
            } catch (const std::exception& e) {
                // Another computer is generating this contract right now.
                if (!EhConflitoDeTrava(e)) throw;
            }
            if (tomou != 1) {
                // Another computer has this contract, so it is neither counted nor reported as a
                // failure.
                DesfazerNivel(d.Transacao);
                continue;
            }
            QString descricao = QStringLiteral("OS criada pelo contrato de recorrencia ") + QString::number(c.codigo);
            if (!c.descricao.isEmpty()) descricao += QStringLiteral(" \"") + c.descricao + QStringLiteral("\"");
            descricao += QStringLiteral(" (modelo OS ") + QString::number(c.modelo) + QStringLiteral(")");
            QString msg;
            // A transaction is active here, so a failed copy arrives as an exception. A missing or
            // cancelled model returns 0 with a message, and the next line turns that into an
            // exception as well.
            const int nova = ClonarOS(d, c.modelo, descricao, msg);
            if (nova <= 0) throw Excecao(msg);
            Executar(d, QStringLiteral("update OS_RECORRENCIA set FK_ULTIMA_OS = :OS where CODIGO = :C"),
                     {{"OS", nova}, {"C", c.codigo}});
            d.Transacao.Commit();
            // Counted after the commit, so oGeradas holds only orders that were really saved.
            ++oGeradas;
        } catch (const std::exception& e) {
            // The rollback also restores PROXIMA_DATA, so the contract is still due and the next
            // run tries it again.
            DesfazerNivel(d.Transacao);
            ok = false;
            oMsg += QStringLiteral("Contrato ") + QString::number(c.codigo) + QStringLiteral(": ") + MensagemDaExcecao(e) +
                    QStringLiteral("\r\n");
        }
    }
    return ok;
}
