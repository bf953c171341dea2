/*
 * Reads the terminal tables and turns them into pages of ready-to-show cells: programs by
 * computer, NFC-e series, local copies and pending items. Each reader runs one main query, walks
 * its rows, picks a label, a colour and often a hint for each, and ends with a summary line built
 * from its counters. Ages and states are measured against the database's clock rather than this
 * computer's. Ciente and Resolver are the writers: each changes a pending item in its own
 * transaction, and the result shows in the next LerPendencias.
 */
#include "schema/terminais/PainelTerminais.h"

#include "core/log/Log.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {
const QString Area = QStringLiteral("Terminais");

// The last member tells the two kinds of cell apart: false for plain text, true for a coloured
// label.
TCelulaPainel Texto(const QString& t, uint32_t cor = 0) { return {t, cor, false}; }
TCelulaPainel Etiqueta(const QString& t, uint32_t cor) { return {t, cor, true}; }

// hoje is passed in so that the caller decides whose calendar counts. A contact at 14:05 today
// gives "14:05"; the same hour on 3 May, seen later, gives "03/05 14:05".
QString HoraOuDia(const QDateTime& quando, const QDate& hoje) {
    return quando.date() == hoje ? quando.toString(QStringLiteral("HH:mm")) : quando.toString(QStringLiteral("dd/MM HH:mm"));
}

QString Plural(int n, const char* um, const char* varios) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? um : varios);
}

// A series without surrounding blanks and leading zeros; "0" when nothing remains.
QString SqlSerie(const QString& campo) {
    // Makes different spellings of a series compare equal: '007' and ' 7 ' both become '7', while
    // '000', blanks and null become '0'. Both sides of a comparison must go through it.
    return QStringLiteral("coalesce(nullif(trim(leading '0' from trim(%1)), ''), '0')").arg(campo);
}
QString SqlEmpresaDoComputador(const QString& t) {
    // The active company wins, then the configured one. With EMPRESA_ATIVA null and EMPRESA 3 the
    // result is 3. With neither it is 0, which LerSeries labels as having no company and
    // SeriesDivididas leaves out.
    return QStringLiteral("(case when coalesce(%1.EMPRESA_ATIVA, 0) <> 0 then %1.EMPRESA_ATIVA "
                          "when coalesce(%1.EMPRESA, 0) <> 0 then %1.EMPRESA else 0 end)")
        .arg(t);
}

// Merges several comma-separated lists without regard to case or blanks, keeping first-seen order.
// "CAIXA1, CAIXA2" and "caixa2" give two names, so a computer present in both lists counts once.
QStringList NomesDistintos(const QStringList& listas) {
    QSet<QString> vistos;
    QStringList r;
    for (const QString& lista : listas)
        for (const QString& nome : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString n = nome.trimmed().toUpper();
            if (n.isEmpty() || vistos.contains(n)) continue;
            vistos.insert(n);
            r << n;
        }
    return r;
}
}

// Texts ------------------------------------------------------------------------

QString DuracaoCurta(qint64 segundos) {
    // The sign is dropped, and units are cut, not rounded: 119 gives "1 min" and 3900 gives "1 h
    // 05 min".
    const qint64 s = std::llabs(segundos);
    if (s < 60) return QStringLiteral("%1 s").arg(s);
    if (s < 3600) return QStringLiteral("%1 min").arg(s / 60);
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QString DuracaoLonga(qint64 segundos) {
    const qint64 s = std::llabs(segundos);
    if (s < 86400) return DuracaoCurta(s);
    // From 24 up to 48 hours is one day; after that whole days are counted, so 200000 seconds
    // gives "2 dias".
    if (s < 172800) return QStringLiteral("1 dia");
    return QStringLiteral("%1 dias").arg(s / 86400);
}

QString TextoDoRelogio(qint64 diferencaS) {
    const qint64 s = std::llabs(diferencaS);
    // Less than a minute either way counts as right. Beyond that the sign picks the word and the
    // size the unit: -150 gives "atrasado 2 min", and 7300 gives "adiantado 2 h" with the minutes
    // left out.
    if (s <= 59) return QStringLiteral("certo");
    const QString quanto = s >= 3600 ? QStringLiteral("%1 h").arg(s / 3600) : DuracaoCurta(s);
    return (diferencaS < 0 ? QStringLiteral("atrasado ") : QStringLiteral("adiantado ")) + quanto;
}

QString TextoDeTamanhoCopia(qint64 bytes) {
    // Below 1 MB the size is in whole KB, so 500 bytes rounds to "0 KB". From there on it has one
    // decimal and a comma: 1572864 gives "1,5 MB".
    if (bytes < 1048576) return QString::number(qRound64(bytes / 1024.0)) + QStringLiteral(" KB");
    return QString::number(bytes / 1048576.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" MB");
}

QString ComMilhar(qint64 n) {
    // The sign is set aside first so that it is not counted as a digit; otherwise -123456 would
    // get a point right after the minus.
    QString digitos = QString::number(std::llabs(n));
    // Points go in from right to left, so the positions still to come do not move: 1234567 becomes
    // 1234.567 and then 1.234.567.
    for (int i = int(digitos.size()) - 3; i > 0; i -= 3) digitos.insert(i, QLatin1Char('.'));
    return (n < 0 ? QStringLiteral("-") : QString()) + digitos;
}

bool TPainelTerminais::TabelaExiste(const QString& tabela) {
    // Looks in Firebird's system catalogue, which stores unquoted names in capitals, so tabela
    // must be given in capitals.
    TConsulta q(m_conexao, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :T"));
    q.Param(QStringLiteral("T")) = tabela;
    q.Abrir();
    return !q.Vazia();
}

// Computers ------------------------------------------------------------------------

TPaginaComputadores TPainelTerminais::LerComputadores() {
    // One row per program seen in the last 7 days. The order of the cases in SITUACAO matters: a
    // closing time is tested first, so a program closed 10 seconds ago is F and not C. Then come
    // contact within 90 seconds (C), contact earlier today (S) and anything older (P). The join on
    // CONTAS takes only the highest CODIGO among the user's open rows, so a user with several open
    // ones does not multiply the line. Dropouts are counted from today only.
    TConsulta q(m_conexao, QStringLiteral(
        "select t.COMPUTADOR, t.PROGRAMA, t.SESSAO, t.VERSAO, t.USUARIO, t.ULTIMO_CONTATO, t.ENCERRADO_EM, t.LATENCIA_MS, "
        "t.RELOGIO_DIF_S, t.CERT_VENCIMENTO, t.CERT_ORIGEM, n.NOME_ANTERIOR, n.RENOMEADO_EM, n.INSCRITO_EM as NO_INSCRITO_EM, "
        "n.ORIGEM, o.COMPUTADOR as ORIGEM_NOME, "
        "case when t.ENCERRADO_EM is not null then 'F' "
        "when t.ULTIMO_CONTATO >= dateadd(-90 second to cast(current_timestamp as timestamp)) then 'C' "
        "when t.ULTIMO_CONTATO >= current_date then 'S' else 'P' end as SITUACAO, "
        "cast(current_timestamp as timestamp) as AGORA, vt.SERIE, vt.EH_CAIXA, vt.PAPEL_SEM_SERVIDOR, cx.LOTE, "
        "cx.DATA_ABERTURA as CAIXA_DESDE, "
        "(select count(*) from VENDAS_TERMINAIS v2 where v2.SERIE = vt.SERIE and coalesce(v2.EMPRESA, 0) = coalesce(vt.EMPRESA, 0) "
        "and coalesce(v2.EH_CAIXA, 'N') = 'S') as USO_SERIE, "
        "(select count(*) from SYNC_QUEDA q where q.COMPUTADOR = t.COMPUTADOR and q.PROGRAMA = t.PROGRAMA and q.SESSAO = t.SESSAO "
        "and q.INICIO >= current_date) as QUEDAS_HOJE, "
        "(select coalesce(sum(q.DURACAO_MS), 0) / 1000 from SYNC_QUEDA q where q.COMPUTADOR = t.COMPUTADOR "
        "and q.PROGRAMA = t.PROGRAMA and q.SESSAO = t.SESSAO and q.INICIO >= current_date) as SEGUNDOS_FORA "
        "from SYNC_TERMINAL t left join VENDAS_TERMINAIS vt on upper(vt.NOME) = upper(t.COMPUTADOR) "
        "left join CONTAS cx on cx.CODIGO = (select max(c.CODIGO) from CONTAS c where c.ID_USUARIO = t.FK_USUARIO and c.SITUACAO = 'A') "
        "left join SYNC_NO n on n.NO_ID = t.NO_ID left join SYNC_NO o on o.NO_ID = n.ORIGEM "
        "where t.ULTIMO_CONTATO >= dateadd(-7 day to cast(current_timestamp as timestamp))"));
    q.Abrir();
    // Keeps the raw keys beside the finished cells, because sorting and totals need values that
    // the cells hold only as display text.
    struct TBruta {
        QString situacao, computador, programa;
        int sessao = 0;
        TLinhaPainel linha;
        int quedas = 0;
    };
    QList<TBruta> brutas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        auto c = [&q](const char* nome) { return q.Campo(QString::fromLatin1(nome)); };
        TBruta b;
        b.situacao = c("SITUACAO").ComoTexto().trimmed();
        b.computador = c("COMPUTADOR").ComoTexto().trimmed();
        b.programa = c("PROGRAMA").ComoTexto().trimmed();
        b.sessao = c("SESSAO").ComoInteiro();
        // The server's time, read with the row, so a wrong clock on this computer does not shift
        // "today" or the day counts below.
        const QDateTime agora = c("AGORA").ComoDataHora();
        const QDate hoje = agora.date();
        TLinhaPainel& l = b.linha;
        static const QHash<QString, QPair<QString, uint32_t>> situacoes = {
            {"C", {"CONECTADO", CorVerdePainel}}, {"S", {"SEM CONTATO", CorVermelhoPainel}},
            {"F", {"FECHADO", CorCinzaPainel}},   {"P", {"INATIVO", CorCinzaPainel}}};
        // A code outside the table would be shown as it is, in grey.
        const auto sit = situacoes.value(b.situacao, {b.situacao, CorCinzaPainel});
        l["SITUACAO"] = Etiqueta(sit.first, sit.second);

        QString nome = b.computador;
        const QDateTime renomeado = c("RENOMEADO_EM").ComoDataHora();
        // The old name is shown for 30 days after the change. daysTo counts calendar days, so the
        // hour of the renaming plays no part.
        if (!c("NOME_ANTERIOR").EhNulo() && renomeado.isValid() && renomeado.daysTo(agora) <= 30)
            nome += QStringLiteral(" · era ") + c("NOME_ANTERIOR").ComoTexto().trimmed();
        const QDateTime inscrito = c("NO_INSCRITO_EM").ComoDataHora();
        if (inscrito.isValid() && inscrito.daysTo(agora) <= 30 && !c("ORIGEM").ComoTexto().trimmed().isEmpty()) {
            // ORIGEM can be filled while the left join finds no matching node; the name is then
            // empty and the general wording is used.
            const QString origem = c("ORIGEM_NOME").ComoTexto().trimmed();
            nome += QStringLiteral(" · cópia de ") + (origem.isEmpty() ? QStringLiteral("outro computador") : origem);
        }
        const QString papel = c("PAPEL_SEM_SERVIDOR").ComoTexto().trimmed().toUpper();
        if (papel == QLatin1String("C")) nome += QStringLiteral(" · caixa sem servidor");
        if (papel == QLatin1String("Q")) nome += QStringLiteral(" · consulta sem servidor");
        l["COMPUTADOR"] = Texto(nome);

        // The folder and the last suffix are removed, leaving the bare program name to compare and
        // show.
        const QString exe = QFileInfo(b.programa).completeBaseName();
        l["PROGRAMA"] = Texto(exe.compare(QLatin1String("RuvUdaro"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Pré-Venda") : exe);
        l["VERSAO"] = Texto(c("VERSAO").ComoTexto().trimmed());
        l["USUARIO"] = Texto(c("USUARIO").ComoTexto().trimmed());
        // The opening day is added only when the till was opened before today, so a batch left
        // open from an earlier day stands out.
        if (!c("LOTE").EhNulo()) {
            QString lote = QStringLiteral("Lote ") + c("LOTE").ComoTexto().trimmed();
            const QDate desde = c("CAIXA_DESDE").ComoData();
            if (desde.isValid() && desde < hoje) lote += QStringLiteral(" · ") + desde.toString(QStringLiteral("dd/MM"));
            l["LOTE"] = Texto(lote);
        }
        const QString serie = c("SERIE").ComoTexto().trimmed();
        // USO_SERIE counts this till as well, so only 2 or more means that the series is repeated.
        // A computer that is not a till gets no warning even if its series is.
        if (c("USO_SERIE").ComoInteiro() > 1 && c("EH_CAIXA").ComoTexto().trimmed() == QLatin1String("S"))
            l["SERIE"] = Etiqueta(serie + QStringLiteral(" · REPETIDA"), CorAmbarPainel);
        else
            l["SERIE"] = Texto(serie);
        b.quedas = c("QUEDAS_HOJE").ComoInteiro();
        // With no dropout today the cell is not created at all. Otherwise it joins count and total
        // time, such as "3 · 2 min".
        if (b.quedas > 0)
            l["QUEDAS_HOJE"] = Texto(QString::number(b.quedas) + QStringLiteral(" · ") + DuracaoCurta(c("SEGUNDOS_FORA").ComoInt64()));
        if (!c("RELOGIO_DIF_S").EhNulo()) {
            const qint64 dif = c("RELOGIO_DIF_S").ComoInt64();
            const QString t = TextoDoRelogio(dif);
            // Three levels: under 120 seconds is plain text, 120 to 299 an amber label, 300 or
            // more a red one. A difference of 90 reads "adiantado 1 min" without colour, while
            // -400 gives a red "ATRASADO 6 MIN".
            if (std::llabs(dif) >= 120)
                l["RELOGIO_DIF_S"] = Etiqueta(t.toUpper(), std::llabs(dif) < 300 ? CorAmbarPainel : CorVermelhoPainel);
            else
                l["RELOGIO_DIF_S"] = Texto(t);
        }
        const QDateTime vence = c("CERT_VENCIMENTO").ComoDataHora();
        const QString origemCert = c("CERT_ORIGEM").ComoTexto().trimmed().toUpper();
        // With no valid expiry date there is a warning only if the terminal reported the
        // certificate as missing; otherwise the cell is left out.
        if (!vence.isValid()) {
            if (origemCert == QLatin1String("AUSENTE")) l["CERT_VENCIMENTO"] = Etiqueta(QStringLiteral("SEM CERTIFICADO"), CorAmbarPainel);
        } else {
            // Counted in calendar days, so a certificate that expires later today gives 0 and one
            // from yesterday gives -1. Up to 15 days it becomes a label: 15 to 4 in amber, 3 and
            // below in red, expired ones included.
            const qint64 dias = hoje.daysTo(vence.date());
            if (dias <= 15) {
                const QString t = dias < 0    ? QStringLiteral("VENCIDO")
                                  : dias == 0 ? QStringLiteral("VENCE HOJE")
                                  : dias == 1 ? QStringLiteral("VENCE EM 1 DIA")
                                              : QStringLiteral("VENCE EM %1 DIAS").arg(dias);
                l["CERT_VENCIMENTO"] = Etiqueta(t, dias > 3 ? CorAmbarPainel : CorVermelhoPainel);
            } else {
                l["CERT_VENCIMENTO"] = Texto(vence.toString(QStringLiteral("dd/MM/yyyy")) +
                                             (origemCert == QLatin1String("REDE") ? QStringLiteral(" · rede") : QString()));
            }
        }
        // The wording follows the state: latency for a live program, the hour alone for one lost
        // today, the closing time for a closed one, and the hour or the day for the rest.
        if (b.situacao == QLatin1String("C")) {
            l["ULTIMO_CONTATO"] = Texto(QStringLiteral("agora (%1 ms)").arg(c("LATENCIA_MS").ComoInteiro()));
        } else if (b.situacao == QLatin1String("S")) {
            l["ULTIMO_CONTATO"] = Texto(QStringLiteral("desde ") + c("ULTIMO_CONTATO").ComoDataHora().toString(QStringLiteral("HH:mm")));
        } else if (b.situacao == QLatin1String("F")) {
            l["ULTIMO_CONTATO"] = Texto(QStringLiteral("fechou ") + HoraOuDia(c("ENCERRADO_EM").ComoDataHora(), hoje));
        } else {
            l["ULTIMO_CONTATO"] = Texto(HoraOuDia(c("ULTIMO_CONTATO").ComoDataHora(), hoje));
        }
        // The raw identity of the row. The COMPUTADOR cell may carry additions such as the old
        // name, and PROGRAMA only the short name, so neither can serve as a key.
        l["#COMPUTADOR"] = Texto(b.computador);
        l["#PROGRAMA"] = Texto(b.programa);
        l["#SESSAO"] = Texto(QString::number(b.sessao));
        brutas << b;
    }
    // The position in this string is the sort rank: lost contact first (0), then connected (1),
    // inactive (2) and closed (3). Ties go by computer, program and session, ignoring case in the
    // names.
    static const QString ordem = QStringLiteral("SCPF");
    std::stable_sort(brutas.begin(), brutas.end(), [](const TBruta& a, const TBruta& b) {
        const auto chave = [](const TBruta& x) {
            return std::make_tuple(ordem.indexOf(x.situacao), x.computador.toUpper(), x.programa.toUpper(), x.sessao);
        };
        return chave(a) < chave(b);
    });
    TPaginaComputadores p;
    // Names are put in capitals before counting, so two programs on the same computer give "2
    // programas em 1 computador".
    QSet<QString> computadores;
    for (const TBruta& b : brutas) {
        p.Linhas << b.linha;
        if (b.situacao == QLatin1String("C")) ++p.Conectados;
        if (b.situacao == QLatin1String("S")) ++p.SemContato;
        p.QuedasHoje += b.quedas;
        computadores.insert(b.computador.toUpper());
    }
    p.Resumo = brutas.isEmpty() ? QStringLiteral("Nenhum programa nos últimos 7 dias")
                                : QStringLiteral("%1 em %2 nos últimos 7 dias")
                                      .arg(Plural(int(brutas.size()), "programa", "programas"),
                                           Plural(int(computadores.size()), "computador", "computadores"));
    return p;
}

// NFC-e series ---------------------------------------------------------------------

namespace {
// Each source of a (company, series) pair: notes, counters, configured tills, programs that numbered it.
QString SqlDasSeries(bool comNotas, bool comContador) {
    // Each part returns the same eight columns in the same order, with 0 or null where the source
    // has nothing to say. The sums, maximums and lists of the outer query then pass over those
    // fillers.
    QStringList partes;
    if (comNotas)
        partes << QStringLiteral("select m.FKEMPRESA as EMP, %1 as SER, count(*) as NOTAS, max(m.NUMERO) as ULTIMA, "
                                 "max(m.DATA_EMISSAO) as DATA, 0 as CONTADOR, cast(null as varchar(35)) as CONF, "
                                 "cast(null as varchar(35)) as EMIT from NFCE_MASTER m where m.MODELO = '65' "
                                 "group by m.FKEMPRESA, %1")
                      .arg(SqlSerie(QStringLiteral("m.SERIE")));
    // Added only when the table exists, since a statement that names a missing table cannot be
    // prepared.
    if (comContador)
        partes << QStringLiteral("select k.FKEMPRESA, %1, 0, 0, cast(null as date), k.ULTIMO_NUMERO, null, null "
                                 "from CONTADOR_FISCAL k where k.MODELO = '65'")
                      .arg(SqlSerie(QStringLiteral("k.SERIE")));
    // A configured series counts even if it was never used; blank ones are dropped before SqlSerie
    // would turn them into '0'.
    partes << QStringLiteral("select %1, %2, 0, 0, cast(null as date), 0, trim(v.NOME), null from VENDAS_TERMINAIS v "
                             "where trim(coalesce(v.SERIE, '')) <> ''")
                  .arg(SqlEmpresaDoComputador(QStringLiteral("v")), SqlSerie(QStringLiteral("v.SERIE")));
    partes << QStringLiteral("select t.NFCE_EMPRESA, %1, 0, 0, cast(null as date), 0, null, trim(t.COMPUTADOR) from SYNC_TERMINAL t "
                             "where trim(coalesce(t.NFCE_SERIE, '')) <> ''")
                  .arg(SqlSerie(QStringLiteral("t.NFCE_SERIE")));
    // Rows of the same company and series are merged here, whatever source they came from. Sorting
    // by length before text puts series 2 ahead of 10, which plain text order would reverse.
    return QStringLiteral("select coalesce(EMP, 0) as EMPRESA, SER as SERIE, sum(NOTAS) as NOTAS, max(ULTIMA) as ULTIMA_NOTA, "
                          "max(DATA) as ULTIMA_DATA, max(CONTADOR) as CONTADOR, list(distinct CONF, ', ') as CONFIGURADA_EM, "
                          "list(distinct EMIT, ', ') as EMITIDA_POR from (") +
           partes.join(QStringLiteral(" union all ")) +
           QStringLiteral(") group by 1, 2 order by 1, char_length(SER), SER");
}
}

TPaginaPainel TPainelTerminais::LerSeries() {
    TConsulta q(m_conexao, SqlDasSeries(TabelaExiste(QStringLiteral("NFCE_MASTER")), TabelaExiste(QStringLiteral("CONTADOR_FISCAL"))));
    q.Abrir();
    TPaginaPainel p;
    int divididas = 0, semComputador = 0, semNota = 0, semEmpresa = 0;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        auto c = [&q](const char* nome) { return q.Campo(QString::fromLatin1(nome)); };
        TLinhaPainel l;
        const int empresa = c("EMPRESA").ComoInteiro();
        // Computers configured with the series and those that numbered it are merged, so the size
        // of this list is the number of computers sharing it.
        const QStringList nomes = NomesDistintos({c("CONFIGURADA_EM").ComoTexto(), c("EMITIDA_POR").ComoTexto()});
        // Any one sign of use is enough: an issued note, a counter above zero or a program that
        // numbered the series.
        const bool usada = c("NOTAS").ComoInteiro() > 0 || c("CONTADOR").ComoInteiro() > 0 || !c("EMITIDA_POR").ComoTexto().trimmed().isEmpty();
        QString orientacao;
        // The tests go from the most basic problem down, and the first match wins. The company
        // comes first because without one the pair is not complete. Two computers on a series with
        // a counter of 15 give DIVIDIDA; the same two with no note, counter or emitter give SEM
        // NOTA, as nothing has been numbered yet.
        if (empresa <= 0) {
            l["SITUACAO_SERIE"] = Etiqueta(QStringLiteral("SEM EMPRESA"), CorVermelhoPainel);
            orientacao = QStringLiteral("Nunca entrou no sistema: o primeiro login grava a empresa");
            ++semEmpresa;
        } else if (nomes.isEmpty()) {
            l["SITUACAO_SERIE"] = Etiqueta(QStringLiteral("SEM COMPUTADOR"), CorCinzaPainel);
            orientacao = QStringLiteral("Caixa que saiu ou foi renomeado: confira o último número");
            ++semComputador;
        } else if (nomes.size() == 1) {
            l["SITUACAO_SERIE"] = Etiqueta(QStringLiteral("EM USO"), CorVerdePainel);
        } else if (usada) {
            l["SITUACAO_SERIE"] = Etiqueta(QStringLiteral("DIVIDIDA"), CorAmbarPainel);
            orientacao = QStringLiteral("Dê a cada caixa uma série só dele (Central > Computador)");
            ++divididas;
        } else {
            l["SITUACAO_SERIE"] = Etiqueta(QStringLiteral("SEM NOTA"), CorCinzaPainel);
            orientacao = QStringLiteral("Nunca emitiu: só quem emite precisa de série própria");
            ++semNota;
        }
        l["EMPRESA"] = Texto(QString::number(empresa));
        l["SERIE"] = Texto(c("SERIE").ComoTexto().trimmed());
        l["CONFIGURADA_EM"] = Texto(c("CONFIGURADA_EM").ComoTexto().trimmed());
        l["EMITIDA_POR"] = Texto(c("EMITIDA_POR").ComoTexto().trimmed());
        l["NOTAS"] = Texto(ComMilhar(c("NOTAS").ComoInt64()));
        // The query uses 0 for "no note found", which is shown as an empty cell instead of a
        // number.
        l["ULTIMA_NOTA"] = Texto(c("ULTIMA_NOTA").ComoInteiro() > 0 ? QString::number(c("ULTIMA_NOTA").ComoInteiro()) : QString());
        l["ULTIMA_DATA"] = Texto(c("ULTIMA_DATA").ComoData().toString(QStringLiteral("dd/MM/yyyy")));
        l["ORIENTACAO"] = Texto(orientacao);
        p.Linhas << l;
    }
    const int n = int(p.Linhas.size());
    p.Resumo = (n == 1 ? QStringLiteral("1 série da NFC-e") : QStringLiteral("%1 séries da NFC-e").arg(n)) +
               QStringLiteral(" · %1 dividida(s) entre computadores · %2 sem computador").arg(divididas).arg(semComputador);
    // These two counts are mentioned only when there is something to report; the ones above are
    // always present, even as 0.
    if (semNota > 0) p.Resumo += QStringLiteral(" · %1 sem nota").arg(semNota);
    if (semEmpresa > 0) p.Resumo += QStringLiteral(" · %1 sem empresa").arg(semEmpresa);
    return p;
}

int TPainelTerminais::SeriesDivididas() {
    // Checked first because the clause that reads this table is added to the query only when it
    // exists.
    const bool contador = TabelaExiste(QStringLiteral("CONTADOR_FISCAL"));
    // Pairs numbered by some program or with a counter, used by two or more computers.
    QString sql = QStringLiteral(
                      "select EMP, SER, count(distinct NOME) from ("
                      "select %1 as EMP, %2 as SER, upper(trim(v.NOME)) as NOME from VENDAS_TERMINAIS v "
                      "where trim(coalesce(v.SERIE, '')) <> '' and coalesce(v.EH_CAIXA, 'N') = 'S' "
                      "union all select t.NFCE_EMPRESA, %3, upper(trim(t.COMPUTADOR)) from SYNC_TERMINAL t "
                      "where trim(coalesce(t.NFCE_SERIE, '')) <> '') x "
                      "where EMP > 0 and (exists (select 1 from SYNC_TERMINAL t2 where t2.NFCE_EMPRESA = x.EMP and %4 = x.SER)")
                      .arg(SqlEmpresaDoComputador(QStringLiteral("v")), SqlSerie(QStringLiteral("v.SERIE")),
                           SqlSerie(QStringLiteral("t.NFCE_SERIE")), SqlSerie(QStringLiteral("t2.NFCE_SERIE")));
    // This continues the bracket opened before the first exists, so the two signs of use are
    // alternatives and EMP > 0 applies to both.
    if (contador)
        sql += QStringLiteral(" or exists (select 1 from CONTADOR_FISCAL k where k.MODELO = '65' and k.FKEMPRESA = x.EMP and %1 = x.SER "
                              "and k.ULTIMO_NUMERO > 0)")
                   .arg(SqlSerie(QStringLiteral("k.SERIE")));
    // Closes that bracket and keeps the pairs with two or more different names. A computer that
    // both has the series configured and numbered it appears twice in the union but counts once.
    sql += QStringLiteral(") group by 1, 2 having count(distinct NOME) >= 2");
    TConsulta q(m_conexao, sql);
    q.Abrir();
    int n = 0;
    // The query returns one row per divided pair, so counting rows is the answer.
    for (q.Primeiro(); !q.Eof(); q.Proximo()) ++n;
    return n;
}

// Local copies ------------------------------------------------------------------------

TPaginaPainel TPainelTerminais::LerCopias() {
    TPaginaPainel p;
    if (!TabelaExiste(QStringLiteral("SYNC_COPIA"))) {
        // Ausente separates "this database has no such table" from a page that is merely empty.
        p.Ausente = true;
        p.Resumo = QStringLiteral("Este banco ainda não registra cópias: abra o Quintavera atualizado uma vez");
        return p;
    }
    // All the ages are worked out by the server in seconds. gen_id with step 0 reads the log
    // generator without advancing it, so PENDENTES is how far the copy is behind: 1500 generated
    // and 1420 applied leave 80.
    TConsulta q(m_conexao, QStringLiteral(
        "select c.NO_ID, c.COMPUTADOR, c.PAPEL, c.ESTADO, c.VERSAO, c.CRIADA_EM, c.ATUALIZADA_EM, c.VISTO_EM, c.LOG_APLICADO, "
        "c.ATRASO_S, c.BYTES, c.TABELAS, c.LINHAS, c.CONCILIADA_EM, c.DIVERGENCIAS, c.ERRO, "
        "datediff(second from c.VISTO_EM to cast(current_timestamp as timestamp)) as VISTO_HA, "
        "datediff(second from c.CRIADA_EM to cast(current_timestamp as timestamp)) as IDADE_S, "
        "datediff(second from c.CONCILIADA_EM to cast(current_timestamp as timestamp)) as CONCILIADA_HA, "
        "gen_id(GEN_SYNC_LOG, 0) - coalesce(c.LOG_APLICADO, 0) as PENDENTES from SYNC_COPIA c order by c.COMPUTADOR"));
    q.Abrir();
    int emDia = 0, problemas = 0;
    qint64 total = 0;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        auto c = [&q](const char* nome) { return q.Campo(QString::fromLatin1(nome)); };
        TLinhaPainel l;
        const QString papel = c("PAPEL").ComoTexto().trimmed();
        const QString estado = c("ESTADO").ComoTexto().trimmed().toUpper();
        // Null is tested on the field itself, because the plain number taken below has no way to
        // express "never seen".
        const bool nuncaVisto = c("VISTO_HA").EhNulo();
        // A timestamp ahead of the server's clock would give a negative age; it is treated as 0.
        const qint64 vistoHa = std::max<qint64>(0, c("VISTO_HA").ComoInt64());
        const qint64 atraso = std::max<qint64>(0, c("ATRASO_S").ComoInt64());
        QString situacao, orientacao;
        uint32_t cor = CorCinzaPainel;
        // Age of contact is judged before the reported state, because a row that is no longer
        // refreshed says little about the present. A copy seen 300 seconds ago with state COM ERRO
        // is shown as SEM CONTATO, and one seen 90000 seconds ago as PARADA. Only a copy seen
        // within 120 seconds is judged by its state, and only then by its delay, where more than
        // 60 seconds is late.
        if (nuncaVisto || vistoHa > 86400) {
            situacao = QStringLiteral("PARADA"), cor = CorVermelhoPainel;
            orientacao = QStringLiteral("O Sincronizador desse computador está parado há mais de um dia: ligue o computador e abra o sistema nele");
        } else if (vistoHa > 120) {
            situacao = QStringLiteral("SEM CONTATO"), cor = CorAmbarPainel;
            orientacao = QStringLiteral("O Sincronizador não fala com o servidor: confira se o computador está ligado e na rede");
        } else if (estado == QLatin1String("MODO LOCAL")) {
            situacao = QStringLiteral("SEM SERVIDOR"), cor = CorAmbarPainel;
            orientacao = papel == QLatin1String("Q")
                             ? QStringLiteral("O Quintavera remoto trabalha pela cópia: o que ele grava sobe ao servidor, e as pendências dele estão na aba Pendências")
                             : QStringLiteral("O caixa vende pela cópia: o que ele vender sobe ao servidor, e as pendências dele estão na aba Pendências");
        } else if (estado == QLatin1String("COM ERRO")) {
            situacao = QStringLiteral("COM ERRO"), cor = CorVermelhoPainel;
            orientacao = c("ERRO").ComoTexto().trimmed();
        } else if (estado == QLatin1String("MONTANDO")) {
            situacao = QStringLiteral("MONTANDO");
            orientacao = QStringLiteral("Montando a cópia: espere terminar");
        } else if (atraso > 60) {
            situacao = QStringLiteral("ATRASADA"), cor = CorAmbarPainel;
            orientacao = QStringLiteral("A cópia está atrasada: confira a rede até o servidor");
        } else {
            situacao = QStringLiteral("EM DIA"), cor = CorVerdePainel;
            // Differences corrected by the last check do not change the state; they only add a
            // remark to a copy that is up to date.
            if (c("DIVERGENCIAS").ComoInteiro() > 0)
                orientacao = QStringLiteral("A última conferência acertou %1 tabela(s)").arg(c("DIVERGENCIAS").ComoInteiro());
        }
        // A copy still being built is neither up to date nor a problem, so the two counters can
        // add up to less than the number of copies.
        if (situacao == QLatin1String("EM DIA")) ++emDia;
        else if (situacao != QLatin1String("MONTANDO")) ++problemas;
        total += c("BYTES").ComoInt64();
        l["SITUACAO_COPIA"] = Etiqueta(situacao, cor);
        l["COMPUTADOR"] = Texto(c("COMPUTADOR").ComoTexto().trimmed());
        l["PAPEL"] = Texto(papel == QLatin1String("C") ? QStringLiteral("Caixa") : papel == QLatin1String("Q") ? QStringLiteral("Quintavera remoto") : papel);
        // Cells whose date is null are left out, so an unknown age is not shown as "0 s".
        if (!c("IDADE_S").EhNulo()) l["IDADE_S"] = Texto(DuracaoLonga(std::max<qint64>(0, c("IDADE_S").ComoInt64())));
        if (!nuncaVisto) l["VISTO_HA"] = Texto(DuracaoLonga(vistoHa));
        l["ATRASO_S"] = Texto(DuracaoCurta(atraso));
        l["PENDENTES"] = Texto(ComMilhar(std::max<qint64>(0, c("PENDENTES").ComoInt64())));
        l["BYTES"] = Texto(TextoDeTamanhoCopia(c("BYTES").ComoInt64()));
        l["LINHAS"] = Texto(ComMilhar(c("LINHAS").ComoInt64()));
        if (!c("CONCILIADA_HA").EhNulo()) l["CONCILIADA_HA"] = Texto(DuracaoLonga(std::max<qint64>(0, c("CONCILIADA_HA").ComoInt64())));
        l["ORIENTACAO"] = Texto(orientacao);
        p.Linhas << l;
    }
    const int n = int(p.Linhas.size());
    p.Resumo = (n == 1 ? QStringLiteral("1 cópia") : QStringLiteral("%1 cópias").arg(n)) +
               QStringLiteral(" · %1 em dia · %2 com problema · %3 no total").arg(emDia).arg(problemas).arg(TextoDeTamanhoCopia(total));
    return p;
}

// Pending items ----------------------------------------------------------------------

TPaginaPainel TPainelTerminais::LerPendencias() {
    TPaginaPainel p;
    // Both tables are needed, since the single query below names the two of them.
    if (!TabelaExiste(QStringLiteral("SYNC_PENDENCIA")) || !TabelaExiste(QStringLiteral("SYNC_FECHAMENTO_LOCAL"))) {
        p.Ausente = true;
        p.Resumo = QStringLiteral("Este banco ainda não registra as pendências do caixa sem servidor: abra o Quintavera atualizado uma vez");
        return p;
    }
    // Joins two sources, told apart by ORIGEM: E for pending items and F for till closings. An
    // item stays listed while open (A) and also after being resolved (R) until APLICADA_EM is
    // filled. Closings appear in states P and E. Column 7 is the creation or closing time, so the
    // oldest come first.
    TConsulta q(m_conexao, QStringLiteral(
        "select 'E' as ORIGEM, p.CODIGO, p.COMPUTADOR, p.TIPO, p.REFERENCIA, p.DETALHE, p.CRIADA_EM as QUANDO, p.SITUACAO, "
        "datediff(second from p.CRIADA_EM to cast(current_timestamp as timestamp)) as IDADE from SYNC_PENDENCIA p "
        "where p.SITUACAO = 'A' or (p.SITUACAO = 'R' and p.APLICADA_EM is null) "
        "union all select 'F', f.CODIGO, f.COMPUTADOR, 'F', 'lote ' || coalesce(f.LOTE, ''), f.ERRO, f.FECHADO_EM, f.SITUACAO, "
        "datediff(second from f.FECHADO_EM to cast(current_timestamp as timestamp)) from SYNC_FECHAMENTO_LOCAL f "
        "where f.SITUACAO in ('P', 'E') order by 7"));
    q.Abrir();
    int gerente = 0, avisos = 0, caixa = 0, fechamentos = 0;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        auto c = [&q](const char* nome) { return q.Campo(QString::fromLatin1(nome)); };
        TLinhaPainel l;
        const QString origem = c("ORIGEM").ComoTexto().trimmed();
        const QString situacao = c("SITUACAO").ComoTexto().trimmed();
        const QString tipo = c("TIPO").ComoTexto().trimmed();
        const QString referencia = c("REFERENCIA").ComoTexto().trimmed();
        const QString detalhe = c("DETALHE").ComoTexto().trimmed();
        // The reason starts as the stored detail; some branches below replace it or put an
        // instruction in front.
        QString oque, motivo = detalhe;
        // Closings are handled first because they have their own state codes, which the tests
        // further down do not cover.
        if (origem == QLatin1String("F")) {
            ++fechamentos;
            if (situacao == QLatin1String("E")) {
                l["SITUACAO_PEND"] = Etiqueta(QStringLiteral("PAROU NO MEIO"), CorVermelhoPainel);
                oque = QStringLiteral("Fechamento que parou no meio");
                motivo = QStringLiteral("Confira o Livro Caixa desse lote: ") + detalhe;
            } else {
                l["SITUACAO_PEND"] = Etiqueta(QStringLiteral("POR CONCLUIR"), CorCinzaPainel);
                oque = QStringLiteral("Fechamento sem servidor");
                motivo = QStringLiteral("O PDV desse caixa conclui o fechamento com o servidor quando abrir nele de novo");
            }
        } else if (situacao == QLatin1String("R")) {
            ++caixa;
            l["SITUACAO_PEND"] = Etiqueta(QStringLiteral("ESPERANDO O CAIXA"), CorCinzaPainel);
            oque = tipo == QLatin1String("L") ? QStringLiteral("Aviso") : QStringLiteral("Gravação que não subiu");
            motivo = QStringLiteral("Resolvida: esperando o Sincronizador desse caixa aplicar. ") + detalhe;
        } else if (tipo == QLatin1String("L")) {
            ++avisos;
            l["SITUACAO_PEND"] = Etiqueta(QStringLiteral("AVISO"), CorAmbarPainel);
            // The kind of warning is read from the start of the reference, ignoring case; a prefix
            // not listed here falls to the credit limit text.
            oque = referencia.startsWith(QLatin1String("CREDITO"), Qt::CaseInsensitive) ? QStringLiteral("Crédito do cliente")
                   : referencia.startsWith(QLatin1String("ESTOQUE"), Qt::CaseInsensitive) ||
                           referencia.startsWith(QLatin1String("GRADE"), Qt::CaseInsensitive)
                       ? QStringLiteral("Estoque negativo")
                       : QStringLiteral("Fiado acima do limite");
        } else {
            ++gerente;
            l["SITUACAO_PEND"] = Etiqueta(QStringLiteral("ESPERANDO O GERENTE"), CorAmbarPainel);
            oque = QStringLiteral("Gravação que não subiu");
        }
        l["COMPUTADOR"] = Texto(c("COMPUTADOR").ComoTexto().trimmed());
        // A date ahead of the server's clock counts as age 0.
        if (!c("IDADE").EhNulo()) l["CRIADA_HA"] = Texto(DuracaoLonga(std::max<qint64>(0, c("IDADE").ComoInt64())));
        l["O_QUE"] = Texto(oque);
        l["REFERENCIA"] = Texto(referencia);
        l["DETALHE"] = Texto(motivo);
        // CODIGO comes from two different tables, so it identifies a row only together with
        // #ORIGEM. #DETALHE keeps the stored text, which the visible cell may have changed.
        l["#CODIGO"] = Texto(c("CODIGO").ComoTexto());
        l["#ORIGEM"] = Texto(origem);
        l["#DETALHE"] = Texto(detalhe);
        p.Linhas << l;
    }
    p.Resumo = QStringLiteral("%1 esperando o gerente · %2 aviso(s) · %3 esperando o caixa aplicar · %4 fechamento(s) sem servidor por concluir")
                   .arg(gerente)
                   .arg(avisos)
                   .arg(caixa)
                   .arg(fechamentos);
    // Only items that someone has to look at turn the summary red; those waiting for a till and
    // unfinished closings do not.
    p.ResumoVermelho = gerente > 0 || avisos > 0;
    return p;
}

// Writes ------------------------------------------------------------------------------

bool TPainelTerminais::Ciente(int codigo, int usuario, QString& aviso) {
    LogPasso(Area, QStringLiteral("aviso ciente"), QStringLiteral("pendencia %1").arg(codigo));
    // Declared outside the transaction body so that the affected row count is still available
    // after it ends.
    int linhas = 0;
    try {
        EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
            // The conditions are part of the update itself: of two computers acknowledging the
            // same warning, the later one finds SITUACAO no longer 'A' and changes nothing. TIPO
            // 'L' keeps other items out. Filling APLICADA_EM together with the resolution removes
            // the warning from the list at once, as there is nothing left to apply.
            TConsulta q(m_conexao,
                        QStringLiteral("update SYNC_PENDENCIA set SITUACAO = 'R', RESOLUCAO = 'C', RESOLVIDA_EM = cast(current_timestamp as timestamp), "
                                       "RESOLVIDA_POR = :U, APLICADA_EM = cast(current_timestamp as timestamp) "
                                       "where CODIGO = :C and SITUACAO = 'A' and TIPO = 'L'"),
                        &tr);
            q.Param(QStringLiteral("U")) = usuario;
            q.Param(QStringLiteral("C")) = codigo;
            q.Executar();
            linhas = q.RegistrosAfetados();
        });
    } catch (const std::exception& e) {
        // The error is logged here and passed on unchanged, so the caller still has to handle it.
        // False is kept for the case where no row matched.
        LogErro(Area, QStringLiteral("aviso ciente"), QString::fromUtf8(e.what()));
        throw;
    }
    // aviso is written only here; on success it keeps whatever the caller had in it.
    if (linhas == 0) {
        aviso = QStringLiteral("Esse aviso já foi marcado em outro computador.");
        return false;
    }
    LogInfo(Area, QStringLiteral("aviso ciente"), QStringLiteral("pendencia %1 | por %2").arg(codigo).arg(usuario));
    return true;
}

bool TPainelTerminais::Resolver(int codigo, QChar resolucao, int usuario, const QString& computador) {
    LogPasso(Area, QStringLiteral("resolver pendencia"),
             QStringLiteral("pendencia %1 | caixa %2 | %3").arg(codigo).arg(computador).arg(resolucao));
    int linhas = 0;
    try {
        EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
            // Works on any type of open item and leaves APLICADA_EM alone, unlike Ciente. The row
            // therefore stays in LerPendencias as waiting for the till until that column is
            // filled.
            TConsulta q(m_conexao,
                        QStringLiteral("update SYNC_PENDENCIA set SITUACAO = 'R', RESOLUCAO = :R, RESOLVIDA_EM = cast(current_timestamp as timestamp), "
                                       "RESOLVIDA_POR = :U where CODIGO = :C and SITUACAO = 'A'"),
                        &tr);
            // The character is stored as received, without a check of its value here.
            q.Param(QStringLiteral("R")) = QString(resolucao);
            q.Param(QStringLiteral("U")) = usuario;
            q.Param(QStringLiteral("C")) = codigo;
            q.Executar();
            linhas = q.RegistrosAfetados();
        });
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("resolver pendencia"), QString::fromUtf8(e.what()));
        throw;
    }
    // No row matched, which means the item does not exist or is no longer open. No message is
    // given, so the caller has to explain it.
    if (linhas == 0) return false;
    // In the log 'F' reads as applying the till's version, and every other character as discarding
    // it.
    LogInfo(Area, QStringLiteral("pendencia resolvida"),
            QStringLiteral("pendencia %1 | caixa %2 | %3 | por %4")
                .arg(codigo)
                .arg(computador,
                     resolucao == QLatin1Char('F') ? QStringLiteral("aplicar a do caixa") : QStringLiteral("descartar a do caixa"))
                .arg(usuario));
    return true;
}
