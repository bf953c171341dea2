// Arming the copy, returning to the server, the upload queue and reserved keys.
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/ParametrosConexao.h"
#include "platform/db/Transacao.h"
#include "schema/localcopy/EstadoModoLocal.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/localcopy/PoliticaLocal.h"
#include "schema/localcopy/Sincronizador.h"

#include <QFileInfo>

using namespace ModoLocalInterno;

namespace {
// Shared by PodeAbrirNaCopia and Armar, which both refuse a copy whose VERSAO is 1 or lower, so
// the user reads the same reason whichever of the two stops the opening.
const QString kSemVersao = QStringLiteral(
    "O Sincronizador deste computador ainda não leva de volta ao servidor o que o caixa vende sem ele. Até ele levar, o "
    "caixa espera o servidor voltar.");
const QString kNaoPronta = QStringLiteral("A cópia deste computador não está pronta para vender sem o servidor.\r\n\r\n");
// Counts the parked rows ('C') together with the pending ones ('P'). One parked row is therefore
// enough to keep the queue above zero, and a zero here means nothing is left in either state.
const QString kFilaSql = QStringLiteral("select count(*) from SYNC_LOCAL_TX where ESTADO in ('P', 'C')");

// The defaults stand for a copy without its state row: an empty Estado is not "L", and Versao 0
// falls under the minimum, so such a copy is refused and not taken for an armed one.
struct TEstadoCopia {
    QString Estado;
    int Versao = 0;
};
// Opens and commits its own read transaction on each call. Armar polls through it, and a snapshot
// held from one poll to the next could go on showing the ESTADO from before the Sincronizador
// changed it. A null VERSAO becomes 0, the same as a missing row.
TEstadoCopia LerEstadoDaCopia(TConexao& copia) {
    TTransacao tr(copia, TOpcoesTransacao::Leitura());
    TConsulta q(copia, QStringLiteral("select ESTADO, VERSAO from SYNC_LOCAL_ESTADO where ID = 1"), &tr);
    q.Abrir();
    TEstadoCopia e;
    if (!q.Vazia()) {
        e.Estado = q.Campo(0).ComoTexto().trimmed().toUpper();
        e.Versao = q.Campo(1).EhNulo() ? 0 : q.Campo(1).ComoInteiro();
    }
    tr.Commit();
    return e;
}

// A slow server counts as being up: the return to it is held back by the stable minute and the
// queue, not by its speed.
bool EstaNoAr(TEstadoServidor e) { return e == TEstadoServidor::esConectado || e == TEstadoServidor::esLento; }
}

// Returns true as soon as the local port answers with mqBanco. Otherwise it starts the
// Sincronizador and knocks again about every half second for up to 20 seconds. Exceptions end as a
// log entry and false, so the caller has a single failure case to handle.
bool TModoLocal::GarantirMotor(const TAoEsperarCopia& progresso) {
    TAmbienteModoLocal& amb = Ambiente();
    const QString evento = QStringLiteral("motor da copia");
    try {
        const QString host = QStringLiteral("127.0.0.1");
        const int porta = PortaDaCopia();
        if (amb.BaterNaPorta(host, porta, 500) == TMotivoQueda::mqBanco) return true;
        LogPasso(kArea, evento, QStringLiteral("nao respondeu: abrindo o Sincronizador"));
        // The result of the start is not examined here; the knocks that follow decide whether the
        // engine came up.
        AbrirSincronizador(PastaDoPrograma::Caminho(), QStringLiteral("aberto para o caixa trabalhar na copia"));
        const qint64 inicio = Relogio::Ticks();
        const QString texto = Estado().Papel == QLatin1String("Q") ? QStringLiteral("Preparando o sistema... (%1 s)")
                                                                    : QStringLiteral("Preparando o caixa... (%1 s)");
        while (DecorridoMs(inicio) < 20000) {
            amb.Esperar(500);
            if (progresso) progresso(texto.arg(DecorridoMs(inicio) / 1000));
            if (amb.BaterNaPorta(host, porta, 500) == TMotivoQueda::mqBanco) {
                LogInfo(kArea, evento, QStringLiteral("de pe em %1 ms").arg(DecorridoMs(inicio)));
                return true;
            }
        }
        LogErro(kArea, evento, QStringLiteral("nao subiu em %1 s").arg(20));
    } catch (const std::exception& e) {
        LogErro(kArea, evento, ClasseEMensagem(e));
    }
    return false;
}

// Goes from the cheap checks to the costly ones: registration, the copy's file, the Sincronizador,
// the connection, this computer's role, the copy's profile and its version. Each refusal fills
// `mensagem` with its own text; on true it is left as the caller passed it. Nothing here asks for
// the copy to be armed, which is Armar's part.
bool TModoLocal::PodeAbrirNaCopia(QString& mensagem) {
    TAmbienteModoLocal& amb = Ambiente();
    try {
        if (!Registrado()) {
            mensagem = QStringLiteral("Este programa não vende sem o servidor.");
            return false;
        }
        if (!QFileInfo::exists(ArquivoDaCopia())) {
            mensagem = QStringLiteral("Este computador não tem a cópia do banco. Quem a faz é o Sincronizador, quando o "
                                      "computador é caixa sem servidor (Central de Configurações, Este computador).");
            return false;
        }
        const QString pasta = PastaDoPrograma::Caminho();
        if (!AbrirSincronizador(pasta, QStringLiteral("aberto para o modo local"))) {
            mensagem = QStringLiteral("O Sincronizador não está na pasta do sistema (") + pasta +
                       QStringLiteral("), e é ele que mantém a cópia deste computador.");
            return false;
        }
        LogPasso(kArea, QStringLiteral("conferir a copia para o modo local"));
        auto copia = NovaConexaoDaCopia();
        const qint64 inicio = Relogio::Ticks();
        // The Sincronizador may have been started just above, so a refused connection is retried
        // every 500 ms while its engine comes up. Once 20 seconds have passed, the error of the
        // latest attempt is the one logged and shown.
        for (;;) {
            try {
                ConectarNaCopia(*copia);
                break;
            } catch (const std::exception& e) {
                if (DecorridoMs(inicio) >= 20000) {
                    LogErro(kArea, QStringLiteral("copia fechada"), ClasseEMensagem(e));
                    mensagem = QStringLiteral("A cópia deste computador não abriu.\r\n\r\n") + MensagemDaExcecao(e);
                    return false;
                }
                amb.Esperar(500);
            }
        }
        QString papel;
        {
            TTransacao tr(*copia, TOpcoesTransacao::Leitura());
            TConsulta q(*copia, QStringLiteral("select PAPEL_SEM_SERVIDOR from VENDAS_TERMINAIS where NOME = :N"), &tr);
            // The role is looked up by computer name in the copy itself, so it can be read with
            // the server down. A missing row or a null role leaves `papel` without a valid value,
            // and the check after the block refuses it.
            q.Param(QStringLiteral("N")).ComoTexto(amb.NomeDoComputador());
            q.Abrir();
            if (!q.Vazia()) papel = q.Campo(0).ComoTexto().trimmed().toUpper();
            tr.Commit();
        }
        if (papel != QLatin1String("C") && papel != QLatin1String("Q")) {
            mensagem = QStringLiteral("Este computador não tem papel sem o servidor (Central de Configurações, Este "
                                      "computador, Sem o servidor).");
            return false;
        }
        const QString perfil = LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("PERFIL"));
        // This test applies to role "C" alone; role "Q" goes on with whatever profile the copy
        // has. A copy with no PERFIL recorded is accepted, and case is ignored: "caixa" passes,
        // while any other non-empty value stops the opening until the copy is rebuilt.
        if (papel == QLatin1String("C") && !perfil.isEmpty() && perfil.compare(QLatin1String("CAIXA"), Qt::CaseInsensitive) != 0) {
            mensagem = QStringLiteral("Este computador passou a ser caixa, mas a cópia do banco dele ainda é a do Quintavera "
                                      "remoto. O Sincronizador a refaz para o caixa assim que falar com o servidor; até lá, "
                                      "o caixa só vende pelo servidor.");
            LogAviso(kArea, QStringLiteral("copia de outro papel"),
                     QStringLiteral("papel Caixa numa copia montada para outro papel (PERFIL=") + perfil +
                         QStringLiteral("): o caixa nao ") + QStringLiteral("entra nela"));
            return false;
        }
        // Kept in the shared state because later steps depend on it: Armar uses it to choose its
        // progress text and to decide whether new keys come from the reserved blocks.
        Estado().Papel = papel;
        if (LerEstadoDaCopia(*copia).Versao <= 1) {
            mensagem = kSemVersao;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("conferir a copia"), ClasseEMensagem(e));
        mensagem = kNaoPronta + MensagemDaExcecao(e);
        return false;
    }
}

// Leaves the copy in state "L", or returns false with the reason in `mensagem`. The state is not
// written directly here: PedirACopia makes the request, and the loop then watches ESTADO until it
// reads "L". Exceptions also become a message and false.
bool TModoLocal::Armar(TConexao& copia, const TAoEsperarCopia& progresso, QString& mensagem) {
    TAmbienteModoLocal& amb = Ambiente();
    TEstado& est = Estado();
    try {
        // Only the address is kept, and ProximaChaveReservada uses this connection later, so
        // `copia` must outlive every key asked for through the shared state.
        est.Copia = &copia;
        // Role "Q" working permanently on the copy takes its new keys from the blocks reserved on
        // the server. In the other cases the numbering policy is left as it was.
        if (est.Sempre && est.Papel == QLatin1String("Q"))
            PoliticaNumeracaoLocal().ProximaChaveReservada = [](const QString& t) { return ProximaChaveReservada(t); };
        TEstadoCopia e = LerEstadoDaCopia(copia);
        if (e.Versao <= 1) {
            mensagem = kSemVersao;
            LogAviso(kArea, QStringLiteral("modo local recusado"),
                     QStringLiteral("a copia e da versao %1 do modo local, e este programa exige a %2").arg(e.Versao).arg(2));
            return false;
        }
        // A copy that is already armed needs no new request and no wait. Its age is still checked
        // when the computer works permanently on the copy; otherwise the till simply goes on with
        // it.
        if (e.Estado == QLatin1String("L")) {
            if (est.Sempre && !ConferirIdadeDaCopia(progresso, mensagem)) return false;
            LogInfo(kArea, QStringLiteral("copia ja armada"), QStringLiteral("o caixa segue vendendo por ela"));
            return true;
        }
        // The age is checked before the request, so a copy refused for its age is not asked to
        // become armed.
        if (!ConferirIdadeDaCopia(progresso, mensagem)) return false;
        PedirACopia(copia, QStringLiteral("L"));
        LogAviso(kArea, QStringLiteral("modo local pedido"), NomeDoExecutavel() + QStringLiteral(" pediu a copia armada"));
        const qint64 inicio = Relogio::Ticks();
        const QString texto = est.Sempre ? QStringLiteral("Preparando o sistema... (%1 s)")
                                         : QStringLiteral("Preparando a cópia deste %1 sem o servidor... (%2 s)")
                                               .arg(est.Papel == QLatin1String("Q") ? QStringLiteral("computador para consultar")
                                                                                    : QStringLiteral("caixa para vender"));
        // Polls about every 300 ms for up to 45 seconds. On timeout the request already made is
        // not withdrawn, so the copy may still become armed after this returns false; a later call
        // would then find "L" and finish at once.
        while (DecorridoMs(inicio) < 45000) {
            if (progresso) progresso(texto.arg(DecorridoMs(inicio) / 1000));
            amb.Esperar(300);
            if (LerEstadoDaCopia(copia).Estado == QLatin1String("L")) {
                LogInfo(kArea, QStringLiteral("copia armada"), QStringLiteral("em %1 ms").arg(DecorridoMs(inicio)));
                return true;
            }
        }
        mensagem = QStringLiteral("O Sincronizador não preparou a cópia em %1 segundos. Confira se ele está aberto (o "
                                  "ícone ao lado do relógio do Windows) e abra o caixa de novo.")
                       .arg(45);
        LogErro(kArea, QStringLiteral("copia nao armada"), mensagem);
        return false;
    } catch (const std::exception& e) {
        mensagem = kNaoPronta + MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("armar a copia"), ClasseEMensagem(e));
        return false;
    }
}

// Tries, while the program opens, to leave a copy that this program armed. True means the caller
// opens on the server. In every other case, errors included, it returns false and the till opens
// on the copy, where its work still is.
bool TModoLocal::VoltarNaAbertura(const QString& parametrosServidor, const TAoEsperarCopia& progresso) {
    TAmbienteModoLocal& amb = Ambiente();
    TEstado& est = Estado();
    if (!est.Ativo || !est.ArmadaPorEste) return false;
    const QString evento = QStringLiteral("volta na abertura");
    LogPasso(kArea, evento, QStringLiteral("a copia segue armada: conferindo o servidor"));
    try {
        QString host;
        int porta = 0;
        // A quick knock of at most 2 seconds comes first, so a server that is down doesn't delay
        // the opening with a full connection attempt.
        if (!TSentinelaConexao::EnderecoDe(parametrosServidor, host, porta) ||
            amb.BaterNaPorta(host, porta, 2000) != TMotivoQueda::mqBanco) {
            LogInfo(kArea, evento, QStringLiteral("o servidor nao responde na rede: o caixa abre na copia"));
            return false;
        }
        auto copia = NovaConexaoDaCopia();
        ConectarNaCopia(*copia);
        const qint64 inicio = Relogio::Ticks();
        bool visto = false;
        for (;;) {
            // A sale in progress that has items must be finished where it was started, so it keeps
            // the till on the copy. The exists clause leaves out sales without any item, so one
            // opened and left empty doesn't block the return. The count is repeated on each pass
            // of the loop.
            const qint64 vendas = ContarNaCopia(
                *copia, QStringLiteral("select count(*) from VENDAS_MASTER m where m.SITUACAO = 'X' and m.CODIGO >= 2000000000 "
                                       "and coalesce(m.TIPO, 'V') in ('V', 'P') and coalesce(m.FK_MESA, 0) = 0 and exists "
                                       "(select 1 from VENDAS_DETALHE d where d.FKVENDA = m.CODIGO)"));
            if (vendas > 0) {
                LogInfo(kArea, evento, QStringLiteral("ha venda com item em andamento na copia: o caixa abre nela para termina-la"));
                return false;
            }
            // Parked writes wait for the manager, so waiting longer for the queue would not clear
            // them. They are tested before the whole queue, which includes them and would
            // otherwise use up the full 15 seconds.
            const qint64 paradas = ContarNaCopia(*copia, QStringLiteral("select count(*) from SYNC_LOCAL_TX where ESTADO = 'C'"));
            if (paradas > 0) {
                LogInfo(kArea, evento,
                        QStringLiteral("%1 gravacao(oes) estacionada(s) esperando o gerente: o caixa abre na copia").arg(paradas));
                return false;
            }
            const qint64 fila = ContarNaCopia(*copia, kFilaSql);
            // The order matters: a real connection with the server's parameters comes before the
            // request for state "E" and the clearing of the local state. A wrong password or a
            // closed database throws here and goes to the catch, with the copy still armed and the
            // state unchanged.
            if (fila == 0) {
                TConexao servidor;
                servidor.Params = TParametrosConexao::DeTexto(parametrosServidor);
                servidor.ReconexaoAutomatica = false;
                servidor.Conectar();
                servidor.Desconectar();
                PedirACopia(*copia, QStringLiteral("E"));
                copia->Desconectar();
                est.Ativo = est.ArmadaPorEste = false;
                est.Papel.clear();
                DefinirPapelLocal(QStringLiteral("C"));
                LogAviso(kArea, evento,
                         QStringLiteral("o servidor responde e nada falta subir: o caixa abre pelo servidor, e a copia volta a espelho"));
                if (progresso) progresso(QString());
                return true;
            }
            // The Sincronizador is woken, and the wait logged, on the first pass that finds
            // something to upload and not on the following ones.
            if (!visto) {
                visto = true;
                LogInfo(kArea, evento, QStringLiteral("%1 gravacao(oes) por subir: esperando o Sincronizador").arg(fila));
                Acordar();
            }
            // Tested after the empty queue, so a queue that empties just at the limit still
            // returns to the server.
            if (DecorridoMs(inicio) >= 15000) {
                LogInfo(kArea, evento,
                        QStringLiteral("ainda %1 por subir em %2 s: o caixa abre na copia, e a pilula conta a volta").arg(fila).arg(15));
                if (progresso) progresso(QString());
                return false;
            }
            if (progresso)
                progresso(QStringLiteral("O servidor está no ar. Levando para ele o que o caixa vendeu sem ele (%1)... (%2 s)")
                              .arg(fila)
                              .arg(DecorridoMs(inicio) / 1000));
            amb.Esperar(500);
        }
    } catch (const std::exception& e) {
        LogAviso(kArea, evento, QStringLiteral("nao deu (") + ClasseEMensagem(e) + QStringLiteral("): o caixa abre na copia"));
        if (progresso) progresso(QString());
        return false;
    }
}

// Returns 0 when the server is down, 1 when it has been up for less than a minute, 2 when writes
// are still queued and 3 when the return is free. A server up for 45 seconds gives
// segundosFaltando 15 and result 1; at 60 seconds that becomes 0 and the queue decides. With
// result 0 the queue was not read, so `fila` 0 doesn't mean it is empty.
int TModoLocal::EstadoDaVolta(TConexao* copia, int& segundosFaltando, int& fila) {
    segundosFaltando = 0;
    fila = 0;
    const TLeituraServidor l = Ambiente().LerServidor();
    if (!EstaNoAr(l.Estado)) return 0;
    // Without a valid start time the server counts as having just come up, so the full 60 seconds
    // are still required.
    const qint64 desde = l.Desde.isValid() ? l.Desde.secsTo(Relogio::Agora()) : 0;
    segundosFaltando = static_cast<int>(std::max<qint64>(0, 60 - desde));
    // With a null `copia` the queue stays 0, and the result then depends on the server's state and
    // the minute alone.
    if (copia) fila = static_cast<int>(ContarNaCopia(*copia, kFilaSql));
    if (segundosFaltando > 0) return 1;
    return fila > 0 ? 2 : 3;
}

// Turns the code from EstadoDaVolta into a yes or a text for the user. The wording depends on
// SempreNaCopia: a till that lives on the copy is told it goes on selling, while one there because
// of an outage is told when the return will be released. `mensagem` is written on refusal only.
bool TModoLocal::PodeVoltarAoServidor(TConexao* copia, QString& mensagem) {
    try {
        int faltam = 0, fila = 0;
        const int e = EstadoDaVolta(copia, faltam, fila);
        if (e == 3) return true;
        const bool sempre = SempreNaCopia();
        if (e == 0)
            mensagem = sempre ? QStringLiteral("O servidor não responde agora. O caixa segue vendendo normalmente neste computador.")
                              : QStringLiteral("O servidor ainda não responde. A volta fica para quando ele voltar, e o "
                                               "caixa avisa sozinho.");
        else if (e == 1)
            mensagem = sempre ? QStringLiteral("O servidor precisa responder sem falhar por 1 minuto antes de o caixa ir "
                                               "para ele: faltam %1 s.")
                                    .arg(faltam)
                              : QStringLiteral("O servidor voltou há %1 s. Para a volta, ele precisa responder sem falhar "
                                               "por 1 minuto: faltam %2 s, e o caixa avisa sozinho quando liberar.")
                                    .arg(60 - faltam)
                                    .arg(faltam);
        else
            mensagem = sempre ? QStringLiteral("O que o caixa vendeu ainda está indo para o servidor. Espere alguns "
                                               "segundos e tente de novo.")
                              : QStringLiteral("Ainda há %1 gravação(ões) do caixa feitas sem o servidor subindo para ele. "
                                               "A volta fica liberada assim que elas chegarem, e o caixa avisa sozinho.")
                                    .arg(fila);
        return false;
    } catch (const std::exception& e) {
        mensagem = QStringLiteral("Não foi possível conferir a volta ao servidor.\r\n\r\n") + MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("conferir a volta"), ClasseEMensagem(e));
        return false;
    }
}

// Makes the request without checking anything and leaves the shared state as it is. The conditions
// for the return are the ones PodeVoltarAoServidor tests, so that call belongs before this one.
void TModoLocal::PedirVoltaAoServidor(TConexao& copia) {
    PedirACopia(copia, QStringLiteral("E"));
    LogAviso(kArea, QStringLiteral("volta ao servidor pedida"), NomeDoExecutavel());
}

// Returns 0 when the queue is empty, 1 when the server stops answering, 2 when there are parked
// writes and 3 when time runs out. The stable minute is not required here: codes 1, 2 and 3 of
// EstadoDaVolta all stay in the loop and the queue decides. Errors while counting go up to the
// caller.
int TModoLocal::EsperarFila(TConexao& copia, int limiteMs, const TAoEsperarFila& progresso, int& paradas, int& pendentes) {
    TAmbienteModoLocal& amb = Ambiente();
    paradas = pendentes = 0;
    const qint64 inicio = Relogio::Ticks();
    int faltam = 0, fila = 0;
    while (EstadoDaVolta(&copia, faltam, fila) != 0) {
        // This can come before the count of parked writes because `fila` includes them: zero here
        // means there are none of those either.
        if (fila == 0) return 0;
        paradas = static_cast<int>(ContarNaCopia(copia, QStringLiteral("select count(*) from SYNC_LOCAL_TX where ESTADO = 'C'")));
        if (paradas > 0) return 2;
        pendentes = fila;
        // The limit is tested after the first reading, so `limiteMs` 0 gives an immediate answer
        // without waiting.
        if (DecorridoMs(inicio) >= limiteMs) return 3;
        if (progresso) progresso(fila, static_cast<int>(DecorridoMs(inicio) / 1000));
        Acordar();
        amb.Esperar(500);
    }
    return 1;
}

// Decides whether the running executable may be replaced. Outside local mode it may be at once. On
// the copy because of an outage it may not, and when working permanently on the copy it has to
// wait for the queue to empty with the server answering. `motivo` is filled when the answer is no.
bool TModoLocal::PodeTrocarExecutavel(TConexao* copia, int limiteMs, QString& motivo) {
    if (!Ativo()) return true;
    if (!SempreNaCopia()) {
        motivo = QStringLiteral("o programa esta na copia por causa da queda do servidor: a versao nova espera a volta");
        return false;
    }
    if (!copia || !copia->Conectado()) {
        motivo = QStringLiteral("sem a conexao com a copia para conferir a fila");
        return false;
    }
    const QString evento = QStringLiteral("versao nova na copia");
    bool logado = false;
    int paradas = 0, pendentes = 0, r = 0;
    try {
        // EsperarFila reports progress on each pass; `logado` reduces that to one log line for the
        // whole wait.
        r = EsperarFila(*copia, limiteMs, [&](int n, int) {
            if (logado) return;
            logado = true;
            LogPasso(kArea, evento,
                     QStringLiteral("esperando %1 gravacao(oes) subirem antes de trocar o executavel").arg(n));
        }, paradas, pendentes);
    } catch (const std::exception& e) {
        // Only the answer is reported: a queue nobody could read keeps the running executable.
        motivo = QStringLiteral("nao deu para conferir a fila da copia (") + ClasseEMensagem(e) + ')';
        LogErro(kArea, evento, motivo);
        return false;
    }
    switch (r) {
    case 0:
        LogInfo(kArea, evento, QStringLiteral("o servidor responde e a fila esta zerada: o executavel pode ser trocado"));
        return true;
    case 1: motivo = QStringLiteral("o servidor nao responde agora"); break;
    case 2: motivo = QStringLiteral("%1 gravacao(oes) estacionada(s) esperando o gerente").arg(paradas); break;
    default: motivo = QStringLiteral("%1 gravacao(oes) ainda subindo para o servidor").arg(pendentes); break;
    }
    return false;
}

// Fills a snapshot of the synchronization within one read transaction, starting from a reset
// struct so that nothing from an earlier reading remains. Unlike kFilaSql, Fila holds the pending
// rows alone and Paradas the parked ones: three 'P' and one 'C' give Fila 3 and Paradas 1.
void TModoLocal::LerSincronizacao(TConexao& copia, TSincronizacaoLocal& estado) {
    estado = TSincronizacaoLocal{};
    TTransacao tr(copia, TOpcoesTransacao::Leitura());
    TConsulta q(copia, QStringLiteral("select coalesce(sum(iif(ESTADO = 'P', 1, 0)), 0), coalesce(sum(iif(ESTADO = 'C', 1, 0)), 0) "
                                      "from SYNC_LOCAL_TX where ESTADO in ('P', 'C')"),
                &tr);
    q.Abrir();
    estado.Fila = q.Campo(0).ComoInteiro();
    estado.Paradas = q.Campo(1).ComoInteiro();
    if (estado.Fila > 0) {
        // The head of the queue is the pending row with the lowest SEQ; rows that have no SEQ yet
        // are left out. Its ERRO shows what is holding up the first write in line.
        TConsulta c(copia, QStringLiteral("select first 1 SEQ, ERRO from SYNC_LOCAL_TX where ESTADO = 'P' and SEQ is not null "
                                          "order by ESTADO, SEQ"),
                    &tr);
        c.Abrir();
        if (!c.Vazia()) {
            estado.Cabeca = c.Campo(0).ComoInt64();
            estado.ErroCabeca = c.Campo(1).ComoTexto().trimmed();
        }
    }
    // A copy may lack the pulse table, and a query naming a missing table fails when it is
    // prepared. The system catalogue is asked first, so the rest of the reading still works on
    // such a copy.
    TConsulta p(copia, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'SYNC_LOCAL_PULSO'"), &tr);
    p.Abrir();
    estado.TemPulso = p.Campo(0).ComoInt64() > 0;
    if (estado.TemPulso) {
        // The ages are in seconds by the copy's own clock, both ends coming from the same
        // database. A null timestamp gives -1, which keeps "no time recorded" apart from "0
        // seconds ago".
        TConsulta s(copia, QStringLiteral("select coalesce(datediff(second from EM_DIA_EM to localtimestamp), -1), "
                                          "coalesce(datediff(second from VISTO_EM to localtimestamp), -1) from "
                                          "SYNC_LOCAL_PULSO where ID = 1"),
                    &tr);
        s.Abrir();
        if (!s.Vazia()) {
            estado.EmDiaHaS = s.Campo(0).ComoInteiro();
            estado.VistoHaS = s.Campo(1).ComoInteiro();
        }
    }
    tr.Commit();
}

// Takes the next number from the blocks reserved for this table, in a transaction of its own. The
// commit comes before the return, so a record abandoned afterwards leaves a gap in the numbering
// and its number is not handed out again.
qint64 TModoLocal::ProximaChaveReservada(const QString& tabela) {
    TAmbienteModoLocal& amb = Ambiente();
    TConexao* copia = Estado().Copia;
    if (!copia)
        throw Excecao(QStringLiteral("A cópia deste computador ainda não está pronta para criar cadastro. Feche e abra o sistema."));
    const QString t = tabela.trimmed().toUpper();
    for (int tentativa = 1; tentativa <= 5; ++tentativa) {
        TTransacao tr(*copia);
        try {
            // One statement both picks the block and takes the number, so two programs can't read
            // the same PROXIMO. It uses the block with the lowest INICIO that still has room. With
            // a block from 100 to 109 and PROXIMO at 109, it returns 109 and stores 110; that is
            // past FIM, so the next call moves on to the following block.
            TConsulta q(*copia, QStringLiteral("update SYNC_LOCAL_RESERVA set PROXIMO = PROXIMO + 1 where TABELA = :T and "
                                               "INICIO = (select min(INICIO) from SYNC_LOCAL_RESERVA where TABELA = :T and "
                                               "PROXIMO <= FIM) returning old.PROXIMO"),
                        &tr);
            q.Param(QStringLiteral("T")).ComoTexto(t);
            q.Abrir();
            if (!q.Vazia() && !q.Campo(0).EhNulo()) {
                const qint64 codigo = q.Campo(0).ComoInt64();
                tr.Commit();
                return codigo;
            }
            tr.Rollback();
            LogAviso(kArea, QStringLiteral("reserva esgotada"), t + QStringLiteral(": nenhum bloco com numero livre"));
            // Looks for the readable name of the key under CODIGO and then under ID. A table known
            // under neither goes into the message by its own name in lower case.
            const int i = IndiceDaChaveServidor(t, QStringLiteral("CODIGO")) >= 0 ? IndiceDaChaveServidor(t, QStringLiteral("CODIGO"))
                                                                                  : IndiceDaChaveServidor(t, QStringLiteral("ID"));
            const QString descricao = i >= 0 ? DescricaoDaChaveServidor(i) : t.toLower();
            throw Excecao(QStringLiteral("Os números que este computador reservou no servidor para criar ") + descricao +
                          QStringLiteral(" acabaram, e o servidor não respondeu para ") + QStringLiteral("reservar mais.") +
                          QStringLiteral("\r\n") + QStringLiteral("Com a rede (ou a VPN) de volta, o sistema ") +
                          QStringLiteral("reserva sozinho em alguns segundos; se precisar agora, use Acesso > Abrir ") +
                          QStringLiteral("pelo servidor."));
        } catch (const EBancoDeDados& e) {
            DesfazerEmSilencio(tr);
            // Only a lock conflict, with another transaction holding the same block, is worth
            // another attempt. The pause grows with each one: 50, 100, 150, 200 and 250 ms. Other
            // database errors go to the caller at once.
            if (e.Tipo() != TTipoErroBanco::ConflitoDeTrava) throw;
            amb.Esperar(tentativa * 50);
        }
    }
    throw Excecao(QStringLiteral("A reserva de números deste computador está ocupada. Tente de novo."));
}
