/*
 * Carries out the server-side steps of one healthy round in a fixed order: enrol the computer,
 * beat the program's row, check the published connection, store the closed outages and count the
 * computers online. What is written comes from the shared state, copied while its lock is held;
 * the statements run with the lock free, and the counts go back under it. The steps share a
 * remembered answer on whether the tables exist, which several failures turn back to unknown so
 * that a later step asks the server again. The object's own fields have no lock, so its methods
 * must be called from one thread at a time.
 */
#include "core/watch/PresencaTerminal.h"

#include "core/connection/DistribuicaoConexao.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "core/watch/NucleoSentinela.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"

namespace {
const QString kArea = QStringLiteral("Conexao");
const QString kPainel = QStringLiteral("painel dos terminais");

// What a beat writes, copied under the watch lock.
struct TFoto {
    QString computador, programa, versao, ip, login, noId;
    int sessao = 0, pid = 0, usuario = 0, empresa = 0, latencia = 0;
    // Says that certPendente was set when the copy was made, so that a failed beat knows to set it
    // again; temNfce does the same for the NFC-e number.
    bool temCert = false;
    QDateTime certVencimento;
    QString certOrigem;
    bool temNfce = false;
    int nfceEmpresa = 0, nfceNumero = 0;
    QString nfceSerie;
    QDateTime nfceEm;
};

// Binds the four values that pick out the row of this very process. A statement passed here must
// name all of :C, :P, :S and :PID. The PID keeps a process from updating a row that a later
// process of the same computer, program and session has taken over.
void Chave(TConsulta& q, const TFoto& f) {
    q.Param(QStringLiteral("C")).ComoTexto(f.computador);
    q.Param(QStringLiteral("P")).ComoTexto(f.programa);
    q.Param(QStringLiteral("S")).ComoInteiro(f.sessao);
    q.Param(QStringLiteral("PID")).ComoInteiro(f.pid);
}

// The shared state holds 0 while no user or company is set, so zero and below are written as null
// and not as an id.
void InteiroOuNulo(TParametro& p, int v) {
    if (v > 0) p.ComoInteiro(v); else p.Nulo();
}
}

TPresencaTerminal::TPresencaTerminal(std::shared_ptr<TNucleoSentinela> nucleo) : m_nucleo(std::move(nucleo)) {}

// One flag serves both the enrolment and the beat and is never reset: the first failure of either
// silences the later warnings of both for the life of this object.
void TPresencaTerminal::AvisarUmaVez(const QString& texto) {
    if (!FAvisouGravacao) LogAviso(kArea, kPainel, texto);
    FAvisouGravacao = true;
}

void TPresencaTerminal::AposRodadaSaudavel(TConexao& conexao, std::deque<TQuedaPendente>& pendentes) {
    bool bandeira;
    {
        // The flags are only looked at here. The beat clears them when it copies the values, so
        // they stay set if it returns early for lack of the tables.
        std::lock_guard<std::mutex> t(m_nucleo->trava);
        bandeira = m_nucleo->usuarioMudou || m_nucleo->certPendente || m_nucleo->nfcePendente;
    }
    // A pending change turns a remembered "absent" into "unknown", so the tables are looked for in
    // this round and not after the ten-minute wait. The next line does the same for the connection
    // table, whose wait drops from 60 s to 30 s.
    if (bandeira && FTemTabelas == 0) FTemTabelas = -1;
    if (bandeira && FTemConexaoLoja == 0) FTemConexaoLoja = -1;
    if (!FInscrito) Inscrever(conexao);
    const int64_t agora = Relogio::Ticks();
    // A beat is due at once on a pending change, before the first successful beat, or after
    // EsquecerBatida zeroed the tick; otherwise every 30 s. With the last beat at tick 100000, a
    // round at 129000 skips it and one at 130000 beats.
    if (bandeira || FPrimeiraBatida == 0 || FUltimaBatida == 0 || agora - FUltimaBatida >= 30000) Bater(conexao);
    TConfigConexao promovida;
    // The check stands first so that it runs even when nobody set the callback; calling an empty
    // std::function would throw.
    if (ConferirConexaoPublicada(conexao, promovida) && AoPromoverConexao) AoPromoverConexao(promovida);
    if (!pendentes.empty()) GravarQuedas(conexao, pendentes);
    if (FUltimaContagem == 0 || Relogio::Ticks() - FUltimaContagem >= 30000) Contar(conexao);
}

// Answers from memory when it can: "present" holds until a failed statement elsewhere resets it,
// "absent" holds for ten minutes, and "unknown" goes to the server.
bool TPresencaTerminal::ConferirTabelas(TConexao& conexao, bool comUsuario) {
    if (FTemTabelas == 1) return true;
    if (FTemTabelas == 0 && Relogio::Ticks() - FUltimaTabela < 600000) return false;
    FUltimaTabela = Relogio::Ticks();
    try {
        // Adds the tables found (up to 3) and the NFCE_SERIE column (1), so only a sum of 4 means
        // ready. A base with the three tables but without that column gives 3 and counts as
        // absent.
        TConsulta q(conexao, QStringLiteral(
            "select (select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in ('SYNC_TERMINAL', 'SYNC_QUEDA', "
            "'SYNC_NO')) + (select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'SYNC_TERMINAL' and "
            "RDB$FIELD_NAME = 'NFCE_SERIE') from RDB$DATABASE"));
        q.Abrir();
        FTemTabelas = q.Campo(0).ComoInt64() == 4 ? 1 : 0;
    } catch (const std::exception& e) {
        // A failed query proves nothing about the tables, so the state stays unknown and the next
        // call asks again without the ten-minute wait.
        FTemTabelas = -1;
        LogAviso(kArea, kPainel, QStringLiteral("conferir as tabelas: ") + MensagemDaExcecao(e));
        return false;
    }
    // Warned once, and only when the caller says a user is logged in; the outage and count steps
    // pass false and stay quiet.
    if (FTemTabelas == 0 && comUsuario && !FAvisouTabela) {
        LogAviso(kArea, kPainel, QStringLiteral("a base ainda nao tem a SYNC_TERMINAL: abra o Quintavera para atualizar o banco"));
        FAvisouTabela = true;
    }
    return FTemTabelas == 1;
}

void TPresencaTerminal::Inscrever(TConexao& conexao) {
    QString no, computador, impressao, origem;
    int usuario;
    {
        std::lock_guard<std::mutex> t(m_nucleo->trava);
        no = m_nucleo->noId;
        // The same 35-character cut is used wherever the name is written or compared. Cutting it
        // differently in one place would make a long name look like a rename here, or match no row
        // in the key of the other statements.
        computador = m_nucleo->computador.left(35);
        impressao = m_nucleo->impressao.left(100);
        origem = m_nucleo->origem;
        usuario = m_nucleo->usuarioId;
    }
    if (no.isEmpty()) {
        // Without an identity there is nothing to enrol; marking it done keeps later rounds from
        // coming back here.
        FInscrito = true;
        return;
    }
    if (!ConferirTabelas(conexao, usuario > 0)) return;
    try {
        TConsulta q(conexao, QStringLiteral("select COMPUTADOR from SYNC_NO where NO_ID = :ID"));
        q.Param(QStringLiteral("ID")).ComoTexto(no);
        q.Abrir();
        if (q.Eof()) {
            TConsulta ins(conexao, QStringLiteral(
                "update or insert into SYNC_NO (NO_ID, COMPUTADOR, IMPRESSAO, ORIGEM, INSCRITO_EM, VISTO_EM) values "
                "(:ID, :C, :I, :O, cast(current_timestamp as timestamp), cast(current_timestamp as timestamp)) "
                "matching (NO_ID)"));
            ins.Param(QStringLiteral("ID")).ComoTexto(no);
            ins.Param(QStringLiteral("C")).ComoTexto(computador);
            ins.Param(QStringLiteral("I")).ComoTexto(impressao);
            if (origem.isEmpty()) ins.Param(QStringLiteral("O")).Nulo(); else ins.Param(QStringLiteral("O")).ComoTexto(origem);
            ins.Executar();
            LogInfo(kArea, QStringLiteral("identidade do computador"), QStringLiteral("inscrita no servidor: ") + no);
        } else {
            // The comparison ignores case, so "CAIXA1" against "caixa1" is no rename and the
            // stored spelling stays.
            const QString antigo = q.Campo(0).ComoTexto().trimmed();
            if (antigo.compare(computador, Qt::CaseInsensitive) != 0) {
                // The stored name moves to NOME_ANTERIOR as the new one replaces it. `is distinct
                // from` also matches a null name, which `<>` would not, and leaves alone a row
                // that already has the new name.
                TConsulta up(conexao, QStringLiteral(
                    "update SYNC_NO set NOME_ANTERIOR = COMPUTADOR, COMPUTADOR = :C, RENOMEADO_EM = "
                    "cast(current_timestamp as timestamp) where NO_ID = :ID and COMPUTADOR is distinct from :C2"));
                up.Param(QStringLiteral("C")).ComoTexto(computador);
                up.Param(QStringLiteral("C2")).ComoTexto(computador);
                up.Param(QStringLiteral("ID")).ComoTexto(no);
                up.Executar();
                LogAviso(kArea, QStringLiteral("identidade do computador"),
                         QStringLiteral("o computador foi renomeado: era %1, agora %2 (%3)").arg(antigo, computador, no));
            }
            TConsulta visto(conexao, QStringLiteral("update SYNC_NO set IMPRESSAO = :I, VISTO_EM = "
                                                    "cast(current_timestamp as timestamp) where NO_ID = :ID"));
            visto.Param(QStringLiteral("I")).ComoTexto(impressao);
            visto.Param(QStringLiteral("ID")).ComoTexto(no);
            visto.Executar();
        }
        // Set only after every statement went through; on an exception it stays false and the next
        // healthy round enrols again.
        FInscrito = true;
    } catch (const std::exception& e) {
        AvisarUmaVez(QStringLiteral("inscrever este computador: ") + MensagemDaExcecao(e));
        FTemTabelas = -1;
    }
}

// Updates the row by its full key and falls back to an upsert when there is no such row, then adds
// the certificate and NFC-e data if they were pending. A failure puts those two back as pending.
void TPresencaTerminal::Bater(TConexao& conexao) {
    int usuario;
    {
        std::lock_guard<std::mutex> t(m_nucleo->trava);
        usuario = m_nucleo->usuarioId;
    }
    // Checked before the flags are cleared: a return here loses no pending change. The user id is
    // read on its own above so that the lock is not held during this query.
    if (!ConferirTabelas(conexao, usuario > 0)) return;
    TFoto f;
    {
        TNucleoSentinela& n = *m_nucleo;
        std::lock_guard<std::mutex> t(n.trava);
        f.computador = n.computador.left(35);
        f.programa = n.programa.left(60);
        f.versao = n.versao.left(40);
        f.ip = n.ip.left(45);
        f.login = n.login.left(60);
        f.noId = n.noId;
        f.sessao = n.sessao;
        f.pid = n.pid;
        f.usuario = n.usuarioId;
        f.empresa = n.empresaId;
        f.latencia = n.leitura.LatenciaMs;
        // The flags are cleared under the same lock that covers the copy. A change that arrives
        // later sets its flag again and is written by the next round, instead of being wiped
        // unseen.
        n.usuarioMudou = false;
        f.temCert = n.certPendente;
        f.certVencimento = n.certVencimento;
        f.certOrigem = n.certOrigem;
        n.certPendente = false;
        f.temNfce = n.nfcePendente;
        f.nfceEmpresa = n.nfceEmpresa;
        f.nfceSerie = n.nfceSerie;
        f.nfceNumero = n.nfceNumero;
        f.nfceEm = n.nfceEm;
        n.nfcePendente = false;
    }
    // Logged once per run, from two minutes of drift in either direction: 150 reads "150 s
    // ADIANTADO", -150 reads "150 s ATRASADO".
    if (FTemRelogio && !FAvisouRelogio && std::abs(FRelogioDifS) >= 120) {
        LogAviso(kArea, QStringLiteral("relogio"),
                 QStringLiteral("o relogio deste computador esta %1 s %2 em relacao ao do servidor")
                     .arg(std::abs(FRelogioDifS))
                     .arg(FRelogioDifS > 0 ? QStringLiteral("ADIANTADO") : QStringLiteral("ATRASADO")));
        FAvisouRelogio = true;
    }
    const bool primeira = FPrimeiraBatida == 0;
    try {
        // Both the update and the upsert below take exactly this set of parameters; a column added
        // to one of them needs its parameter in the other too.
        auto valores = [&](TConsulta& q) {
            Chave(q, f);
            q.Param(QStringLiteral("V")).ComoTexto(f.versao);
            q.Param(QStringLiteral("IP")).ComoTexto(f.ip);
            InteiroOuNulo(q.Param(QStringLiteral("E")), f.empresa);
            InteiroOuNulo(q.Param(QStringLiteral("U")), f.usuario);
            q.Param(QStringLiteral("UL")).ComoTexto(f.login);
            q.Param(QStringLiteral("L")).ComoInteiro(f.latencia);
            if (FTemRelogio) q.Param(QStringLiteral("R")).ComoInteiro(FRelogioDifS); else q.Param(QStringLiteral("R")).Nulo();
            if (f.noId.isEmpty()) q.Param(QStringLiteral("NO")).Nulo(); else q.Param(QStringLiteral("NO")).ComoTexto(f.noId);
        };
        // The first beat goes straight to the upsert, which sets INICIO and claims the row. Later
        // beats update by PID, and zero affected rows means the row is gone or carries another
        // PID, so it is claimed again.
        bool tomar = primeira;
        if (!primeira) {
            TConsulta up(conexao, QStringLiteral(
                "update SYNC_TERMINAL set ULTIMO_CONTATO = cast(current_timestamp as timestamp), VERSAO = :V, IP = :IP, "
                "FK_EMPRESA = :E, FK_USUARIO = :U, USUARIO = :UL, LATENCIA_MS = :L, RELOGIO_DIF_S = :R, NO_ID = :NO "
                "where COMPUTADOR = :C and PROGRAMA = :P and SESSAO = :S and PID = :PID"));
            valores(up);
            up.Executar();
            tomar = up.RegistrosAfetados() == 0;
        }
        if (tomar) {
            // PID is left out of the matching list on purpose of the key: computer, program and
            // session share one row, and a new process overwrites the PID, INICIO and ENCERRADO_EM
            // that an earlier one left there.
            TConsulta ins(conexao, QStringLiteral(
                "update or insert into SYNC_TERMINAL (COMPUTADOR, PROGRAMA, SESSAO, PID, VERSAO, IP, FK_EMPRESA, "
                "FK_USUARIO, USUARIO, INICIO, ULTIMO_CONTATO, ENCERRADO_EM, LATENCIA_MS, RELOGIO_DIF_S, NO_ID) values "
                "(:C, :P, :S, :PID, :V, :IP, :E, :U, :UL, cast(current_timestamp as timestamp), "
                "cast(current_timestamp as timestamp), null, :L, :R, :NO) matching (COMPUTADOR, PROGRAMA, SESSAO)"));
            valores(ins);
            ins.Executar();
        }
        FPrimeiraBatida = FUltimaBatida = Relogio::Ticks();
        // Comes after the row's own write because this update matches on the PID and would find no
        // row on a first beat. An expiry must be valid and later than the 1970 epoch, unless the
        // origin is "AUSENTE", which is written even with a null expiry.
        if (f.temCert && ((f.certVencimento.isValid() && f.certVencimento.toMSecsSinceEpoch() > 0) ||
                          f.certOrigem == QLatin1String("AUSENTE"))) {
            TConsulta c(conexao, QStringLiteral(
                "update SYNC_TERMINAL set CERT_VENCIMENTO = :CV, CERT_ORIGEM = :CO, CERT_LIDO_EM = "
                "cast(current_timestamp as timestamp) where COMPUTADOR = :C and PROGRAMA = :P and SESSAO = :S and PID = :PID"));
            Chave(c, f);
            if (f.certVencimento.isValid()) c.Param(QStringLiteral("CV")).ComoDataHora(f.certVencimento);
            else c.Param(QStringLiteral("CV")).Nulo();
            c.Param(QStringLiteral("CO")).ComoTexto(f.certOrigem.left(10));
            c.Executar();
        }
        // The state keeps one number, so of several used between two beats only the last is
        // written. NFCE_EM is the moment the number was noted, not that of this update.
        if (f.temNfce) {
            TConsulta c(conexao, QStringLiteral(
                "update SYNC_TERMINAL set NFCE_EMPRESA = :NE, NFCE_SERIE = :NS, NFCE_NUMERO = :NN, NFCE_EM = :NW where "
                "COMPUTADOR = :C and PROGRAMA = :P and SESSAO = :S and PID = :PID"));
            Chave(c, f);
            c.Param(QStringLiteral("NE")).ComoInteiro(f.nfceEmpresa);
            c.Param(QStringLiteral("NS")).ComoTexto(f.nfceSerie.left(10));
            c.Param(QStringLiteral("NN")).ComoInteiro(f.nfceNumero);
            c.Param(QStringLiteral("NW")).ComoDataHora(f.nfceEm);
            c.Executar();
        }
    } catch (const std::exception& e) {
        AvisarUmaVez(QStringLiteral("gravar o estado deste programa: ") + MensagemDaExcecao(e));
        FTemTabelas = -1;
        // A failed beat still counts as an attempt: with nothing pending the next one waits 30 s.
        // A failed first beat leaves FPrimeiraBatida at 0 when the row itself was not written, so
        // the next healthy round tries again.
        FUltimaBatida = Relogio::Ticks();
        if (FPrimeiraBatida == 0 && !primeira) FPrimeiraBatida = FUltimaBatida;
        std::lock_guard<std::mutex> t(m_nucleo->trava);
        // Only the flags need restoring, since the values were never removed from the state. If
        // newer ones arrived meanwhile, the next beat copies those.
        if (f.temCert) m_nucleo->certPendente = true;
        if (f.temNfce) m_nucleo->nfcePendente = true;
    }
}

// Stores the outages oldest first and removes each one only after its insert succeeded. If the
// second of three fails, the first is gone from the queue and the other two wait for a later
// round.
void TPresencaTerminal::GravarQuedas(TConexao& conexao, std::deque<TQuedaPendente>& pendentes) {
    if (!ConferirTabelas(conexao, false)) return;
    QString computador, programa, versao;
    int sessao;
    {
        std::lock_guard<std::mutex> t(m_nucleo->trava);
        computador = m_nucleo->computador.left(35);
        programa = m_nucleo->programa.left(60);
        versao = m_nucleo->versao.left(40);
        sessao = m_nucleo->sessao;
    }
    while (!pendentes.empty()) {
        // A reference into the queue, valid only until pop_front; the handler below may still use
        // it because a failed insert never reaches that call.
        const TQuedaPendente& q = pendentes.front();
        try {
            TConsulta ins(conexao, QStringLiteral(
                "insert into SYNC_QUEDA (CODIGO, COMPUTADOR, PROGRAMA, SESSAO, VERSAO, INICIO, FIM, DURACAO_MS, MOTIVO, "
                "DETALHE, REGISTRADO_EM) values (next value for GEN_SYNC_QUEDA, :C, :P, :S, :V, :I, :F, :D, :M, :DT, "
                "cast(current_timestamp as timestamp))"));
            ins.Param(QStringLiteral("C")).ComoTexto(computador);
            ins.Param(QStringLiteral("P")).ComoTexto(programa);
            ins.Param(QStringLiteral("S")).ComoInteiro(sessao);
            ins.Param(QStringLiteral("V")).ComoTexto(versao);
            ins.Param(QStringLiteral("I")).ComoDataHora(q.Inicio);
            ins.Param(QStringLiteral("F")).ComoDataHora(q.Fim);
            ins.Param(QStringLiteral("D")).ComoInteiro(q.DuracaoMs);
            ins.Param(QStringLiteral("M")).ComoTexto(CodigoDoMotivo(q.Motivo));
            ins.Param(QStringLiteral("DT")).ComoTexto(q.Detalhe.left(250));
            ins.Executar();
            pendentes.pop_front();
        } catch (const std::exception& e) {
            LogAviso(kArea, kPainel,
                     QStringLiteral("gravar a queda das ") + q.Inicio.toString(QStringLiteral("hh:mm:ss")) +
                         QStringLiteral(": ") + MensagemDaExcecao(e));
            FTemTabelas = -1;
            return;
        }
    }
}

void TPresencaTerminal::Contar(TConexao& conexao) {
    if (!ConferirTabelas(conexao, false)) return;
    // Stamped before the query, so a count that fails also waits 30 s; the previous figures and
    // their time stay in the reading.
    FUltimaContagem = Relogio::Ticks();
    try {
        // With a beat every 30 s, the 90-second window tolerates a couple of late beats before a
        // computer stops counting as connected. The second figure takes rows not closed and seen
        // within a day, so it includes computers that fell silent. `distinct` counts a computer
        // running two programs once.
        TConsulta q(conexao, QStringLiteral(
            "select (select count(distinct COMPUTADOR) from SYNC_TERMINAL  where ENCERRADO_EM is null and ULTIMO_CONTATO "
            ">= dateadd(-90 second  to cast(current_timestamp as timestamp))) as CONECTADOS, (select count(distinct "
            "COMPUTADOR) from SYNC_TERMINAL  where ENCERRADO_EM is null and ULTIMO_CONTATO >= dateadd(-1 day  to "
            "cast(current_timestamp as timestamp))) as ABERTOS from RDB$DATABASE"));
        q.Abrir();
        // Locked only after the query was opened, so threads reading the state do not wait for the
        // server. The three fields change together, which keeps the figures and their time
        // consistent.
        std::lock_guard<std::mutex> t(m_nucleo->trava);
        m_nucleo->leitura.Conectados = q.Campo(0).ComoInteiro();
        m_nucleo->leitura.Abertos = q.Campo(1).ComoInteiro();
        m_nucleo->leitura.ContagemEm = Relogio::Agora();
    } catch (const std::exception& e) {
        LogAviso(kArea, kPainel, QStringLiteral("contar os conectados: ") + MensagemDaExcecao(e));
    }
}

// The published-connection check of the program folder (at most every 30 s;
// while CONEXAO_LOJA is absent, looked for again every 60 s), then the pair
// of connection files written to this program's row when it changed.
bool TPresencaTerminal::ConferirConexaoPublicada(TConexao& conexao, TConfigConexao& promovida) {
    const int64_t agora = Relogio::Ticks();
    // The longer wait applies only to a table known to be absent; present and unknown both use 30
    // s. The tick is stored before the work, so a failing check is not repeated every round.
    if (FUltimaConexaoLoja != 0 && agora - FUltimaConexaoLoja < (FTemConexaoLoja == 0 ? 60000 : 30000)) return false;
    FUltimaConexaoLoja = agora;
    bool promoveu = false;
    try {
        if (FTemConexaoLoja != 1) FTemConexaoLoja = ExisteConexaoLoja(conexao) ? 1 : 0;
        if (FTemConexaoLoja == 0) return false;
        // The leading `::` picks the free function; without it the name would resolve to this
        // method, which takes other arguments.
        const TDistribuicaoConexao d = ::ConferirConexaoPublicada(conexao, PastaDoPrograma::Caminho());
        // The same event is logged once while it repeats. An empty event also replaces the
        // remembered one, so a later recurrence is logged again.
        if (!d.Evento.isEmpty() && d.Evento != FUltimoEventoConexao)
            LogInfo(kArea, QStringLiteral("conexao da loja"), d.Evento);
        FUltimoEventoConexao = d.Evento;
        // Noted before the row is updated: if that update throws, the promotion is still returned
        // and the caller is told.
        if (d.Promoveu) {
            promovida = d.NovaVigente;
            promoveu = true;
        }
        // Current and pending file joined as one key, with an empty current file standing for
        // BANCO.INI: nothing published gives "BANCO.INI|". The row is written only when this key
        // changes.
        const QString par = (d.Vigente.isEmpty() ? QStringLiteral("BANCO.INI") : d.Vigente) + '|' + d.Pendente;
        if (par != FConexaoNoPainel && FTemTabelas == 1) {
            TFoto f;
            {
                std::lock_guard<std::mutex> t(m_nucleo->trava);
                f.computador = m_nucleo->computador.left(35);
                f.programa = m_nucleo->programa.left(60);
                f.sessao = m_nucleo->sessao;
                f.pid = m_nucleo->pid;
            }
            TConsulta q(conexao, QStringLiteral("update SYNC_TERMINAL set CONEXAO_VIGENTE = :V, CONEXAO_PENDENTE = :PE "
                                                "where COMPUTADOR = :C and PROGRAMA = :P and SESSAO = :S and PID = :PID"));
            Chave(q, f);
            q.Param(QStringLiteral("V")).ComoTexto(d.Vigente.isEmpty() ? QStringLiteral("BANCO.INI") : d.Vigente);
            if (d.Pendente.isEmpty()) q.Param(QStringLiteral("PE")).Nulo(); else q.Param(QStringLiteral("PE")).ComoTexto(d.Pendente);
            q.Executar();
            // Remembered only when a row was really updated; with no row of this process yet, the
            // next check tries again.
            if (q.RegistrosAfetados() > 0) FConexaoNoPainel = par;
        }
        m_erroConexaoLoja.clear();
    } catch (const std::exception& e) {
        FTemConexaoLoja = -1;
        FTemTabelas = -1;
        // An error that repeats with the same text is logged once; a check that completes clears
        // the text, so the same error coming back later is logged anew.
        if (MensagemDaExcecao(e) != m_erroConexaoLoja) LogAviso(kArea, QStringLiteral("conexao da loja"), MensagemDaExcecao(e));
        m_erroConexaoLoja = MensagemDaExcecao(e);
    }
    return promoveu;
}

// Writes only when the tables are already known to be present, so the shut-down spends no query on
// finding out. The PID in the key keeps it from closing a row that a newer process has claimed. A
// closed row drops out of both counts at once.
void TPresencaTerminal::Fechar(TConexao& conexao) {
    if (FTemTabelas != 1) return;
    TFoto f;
    {
        std::lock_guard<std::mutex> t(m_nucleo->trava);
        f.computador = m_nucleo->computador.left(35);
        f.programa = m_nucleo->programa.left(60);
        f.sessao = m_nucleo->sessao;
        f.pid = m_nucleo->pid;
    }
    try {
        TConsulta q(conexao, QStringLiteral("update SYNC_TERMINAL set ENCERRADO_EM = cast(current_timestamp as timestamp) "
                                            "where COMPUTADOR = :C and PROGRAMA = :P and SESSAO = :S and PID = :PID"));
        Chave(q, f);
        q.Executar();
    } catch (const std::exception& e) {
        LogAviso(kArea, kPainel, QStringLiteral("gravar o fechamento: ") + MensagemDaExcecao(e));
    }
}
