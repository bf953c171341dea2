// Closing a cash register across server and copy: the waits, the mark file
// fechamento_servidor.ini and the checks at opening.
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "schema/localcopy/EstadoModoLocal.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/localcopy/Sincronizador.h"

#include <QDir>
#include <QFileInfo>

using namespace ModoLocalInterno;

namespace {
// The one section of the mark file, with a register's number as key and the closed batch as value,
// such as 3=42. GravarSecao rewrites the file with just the section it is given, so reads and
// writes have to share this name.
const QString kPendentes = QStringLiteral("Pendentes");
const QString kEvento = QStringLiteral("fechamento pelo servidor");

QString ArquivoDasMarcas() { return TModoLocal::PastaDaCopia() + QStringLiteral("fechamento_servidor.ini"); }

// Whether the copy still shows the cash register open (batch and user only when given).
bool AbertoNaCopia(TConexao& copia, int caixa, int lote = 0, int usuario = 0, bool comLote = false) {
    // All values are ints, so they are formatted straight into the SQL. The batch has its own flag
    // because 0 is a batch number that can be asked for, while a user of 0 means no filter by
    // user.
    QString sql = QStringLiteral("select count(*) from CONTAS where CODIGO = %1 and SITUACAO = 'A'").arg(caixa);
    if (comLote) sql += QStringLiteral(" and LOTE = %1").arg(lote);
    if (usuario > 0) sql += QStringLiteral(" and ID_USUARIO = %1").arg(usuario);
    return ContarNaCopia(copia, sql) > 0;
}
}

// Turns the answer of EsperarFila into a code and a text for the operator: 0 may close, 1 server
// silent, 2 writes waiting for the manager, 3 writes still going up, 4 the check itself failed.
// Every code but 0 comes with mensagem filled in.
int TModoLocal::EsperarFilaParaFechar(TConexao& copia, int limiteMs, const TAoEsperarCopia& progresso, QString& mensagem) {
    try {
        int paradas = 0, pendentes = 0;
        TAoEsperarFila aviso;
        if (progresso)
            aviso = [&](int n, int s) {
                progresso(QStringLiteral("Levando ao servidor o que o caixa vendeu (%1)... (%2 s)").arg(n).arg(s));
            };
        const int r = EsperarFila(copia, limiteMs, aviso, paradas, pendentes);
        // The empty text closes the status window. It is sent before the switch so that no result,
        // good or bad, leaves the window open behind the message.
        if (progresso) progresso(QString());
        switch (r) {
        case 0: return 0;
        case 1: mensagem = QStringLiteral("O servidor não responde agora."); return 1;
        case 2:
            mensagem = QStringLiteral("%1 gravação(ões) deste caixa espera(m) o gerente no Painel dos Terminais (aba Pendências).")
                           .arg(paradas);
            return 2;
        // Any code not listed above also lands here and is treated as writes still pending, so an
        // unknown answer holds the closing back.
        default:
            mensagem = QStringLiteral("Ainda há %1 gravação(ões) do caixa indo para o servidor.").arg(pendentes);
            return 3;
        }
    } catch (const std::exception& e) {
        // The exception may come from the middle of the wait, with the status window already
        // showing, so this path closes it as well.
        if (progresso) progresso(QString());
        mensagem = QStringLiteral("Não foi possível conferir o que falta subir ao servidor.\r\n\r\n") + MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("fila antes do fechamento"), ClasseEMensagem(e));
        return 4;
    }
}

// Records that the server closed this batch while the copy may still show it open;
// ConferirMarcasDeFechamento reads the mark at a later opening. A failure is only logged, so the
// caller does not learn that no mark was written.
void TModoLocal::MarcarFechamentoPeloServidor(int caixa, int lote) {
    try {
        if (caixa <= 0 || !QFileInfo(PastaDaCopia()).isDir()) return;
        TChaves marcas = LerSecao(ArquivoDasMarcas(), kPendentes);
        const QString chave = QString::number(caixa);
        // One mark per register: with 3=41 in the file, a call for register 3 and batch 42 drops
        // the old pair and appends 3=42. Keeping both would make the check look at a batch that no
        // longer matters.
        marcas.removeIf([&](const auto& m) { return m.first == chave; });
        marcas.append({chave, QString::number(lote)});
        GravarSecao(ArquivoDasMarcas(), kPendentes, marcas);
        LogInfo(kArea, kEvento,
                QStringLiteral("marca do caixa %1 (lote %2): fica ate a copia o ter fechado").arg(caixa).arg(lote));
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("marca do fechamento pelo servidor"), ClasseEMensagem(e));
    }
}

void TModoLocal::RemoverMarcaDeFechamento(int caixa) {
    try {
        if (!QFileInfo::exists(ArquivoDasMarcas())) return;
        TChaves marcas = LerSecao(ArquivoDasMarcas(), kPendentes);
        const QString chave = QString::number(caixa);
        if (marcas.removeIf([&](const auto& m) { return m.first == chave; }) > 0)
            LogInfo(kArea, kEvento, QStringLiteral("a copia tem o caixa %1 fechado: a marca saiu").arg(caixa));
        // When the last mark goes, the list is empty and GravarSecao deletes the file.
        // ConferirMarcasDeFechamento then returns at its first test, without connecting to the
        // copy.
        GravarSecao(ArquivoDasMarcas(), kPendentes, marcas);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("marca do fechamento pelo servidor"), ClasseEMensagem(e));
    }
}

// Polls the copy over a connection of its own until the register no longer shows open. False means
// not confirmed, either because the time ran out or because of an error, and does not mean that
// the closing failed on the server.
bool TModoLocal::EsperarFechamentoNaCopia(int caixa, int limiteMs, const TAoEsperarCopia& progresso) {
    TAmbienteModoLocal& amb = Ambiente();
    try {
        auto copia = NovaConexaoDaCopia();
        ConectarNaCopia(*copia);
        const qint64 inicio = Relogio::Ticks();
        for (;;) {
            // The copy is asked before the clock is looked at, so even a limit of 0 gets one
            // check. With a limit of 1000 ms the checks fall at about 0, 500 and 1000 ms.
            if (!AbertoNaCopia(*copia, caixa)) {
                if (progresso) progresso(QString());
                return true;
            }
            if (DecorridoMs(inicio) >= limiteMs) break;
            Acordar();
            if (progresso)
                progresso(QStringLiteral("Caixa fechado. Atualizando este computador... (%1 s)").arg(DecorridoMs(inicio) / 1000));
            amb.Esperar(500);
        }
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("fechamento na copia"), ClasseEMensagem(e));
    }
    if (progresso) progresso(QString());
    return false;
}

// True lets the register open, false keeps it closed with the reason in mensagem. Marks already
// met by the copy are cleared on the way, and at most one mark is waited for.
bool TModoLocal::ConferirMarcasDeFechamento(int usuario, const TAoEsperarCopia& progresso, QString& mensagem) {
    TAmbienteModoLocal& amb = Ambiente();
    if (!Ativo() || !QFileInfo::exists(ArquivoDasMarcas())) return true;
    TChaves marcas;
    try {
        marcas = LerSecao(ArquivoDasMarcas(), kPendentes);
    } catch (const std::exception& e) {
        // Marks nobody can read may hold this user's cash register closed on the server.
        LogErro(kArea, QStringLiteral("fechamento pelo servidor na copia"), ClasseEMensagem(e));
        mensagem = QStringLiteral("Não deu para conferir se o caixa deste usuário foi fechado no servidor: o arquivo ") +
                   ArquivoDasMarcas() + QStringLiteral(" não pôde ser lido.") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("Abra o caixa de novo em alguns instantes.") + QStringLiteral("\r\n\r\n") +
                   MensagemDaExcecao(e);
        return false;
    }
    if (marcas.isEmpty()) return true;
    // Zero stands for no mark chosen. The loop skips keys of 0 or less, which is also what toInt
    // gives for text that is not a number, so a real register cannot be mistaken for it.
    int escolhido = 0, loteEscolhido = 0;
    try {
        auto copia = NovaConexaoDaCopia();
        ConectarNaCopia(*copia);
        for (const auto& [chave, valor] : marcas) {
            const int c = chave.toInt(), b = valor.toInt();
            if (c <= 0) continue;
            // The batch is part of the question. If the mark says 3=42 and the copy already shows
            // register 3 open in batch 43, the count for batch 42 is 0 and the mark goes. Removing
            // it rewrites the file, not the list being walked here.
            if (!AbertoNaCopia(*copia, c, b, 0, true)) {
                RemoverMarcaDeFechamento(c);
            } else if (escolhido == 0 && (usuario <= 0 || AbertoNaCopia(*copia, c, b, usuario, true))) {
                // The first batch still open that belongs to this user is the one to wait for; a
                // user of 0 or less accepts the first open one. Marks after it are still cleared
                // when the copy has them closed.
                escolhido = c;
                loteEscolhido = b;
            } else {
                LogInfo(kArea, kEvento,
                        QStringLiteral("o caixa %1 ainda aparece aberto na copia no lote %2, que o servidor fechou, mas e "
                                       "de outro usuario: a marca fica")
                            .arg(c)
                            .arg(b));
            }
        }
        if (escolhido == 0) return true;
        LogPasso(kArea, kEvento,
                 QStringLiteral("o caixa %1 ainda aparece aberto na copia no lote %2, que o servidor fechou: esperando a "
                                "copia receber o fechamento")
                     .arg(escolhido)
                     .arg(loteEscolhido));
        AbrirSincronizador(PastaDoPrograma::Caminho(), QStringLiteral("aberto para a copia receber o caixa fechado no servidor"));
        const qint64 inicio = Relogio::Ticks();
        while (DecorridoMs(inicio) < 30000) {
            Acordar();
            if (progresso)
                progresso(QStringLiteral("Recebendo o fechamento do caixa feito no servidor... (%1 s)").arg(DecorridoMs(inicio) / 1000));
            amb.Esperar(500);
            // Asks by batch without the user, which was settled when the mark was chosen. The mark
            // is removed only after the copy has confirmed the closing, so a wait that times out
            // leaves it for the next opening.
            if (!AbertoNaCopia(*copia, escolhido, loteEscolhido, 0, true)) {
                LogInfo(kArea, kEvento,
                        QStringLiteral("a copia recebeu o caixa %1 fechado em %2 ms").arg(escolhido).arg(DecorridoMs(inicio)));
                RemoverMarcaDeFechamento(escolhido);
                if (progresso) progresso(QString());
                return true;
            }
        }
        if (progresso) progresso(QString());
        mensagem = QStringLiteral("O caixa deste usuário foi fechado no servidor (lote %1), mas este computador ainda não "
                                  "recebeu o fechamento, e abrir o caixa aqui antes disso venderia num caixa que já foi "
                                  "fechado.")
                       .arg(loteEscolhido) +
                   QStringLiteral("\r\n\r\n") +
                   QStringLiteral("O fechamento chega sozinho pelo Sincronizador (o ícone ao lado do relógio do ") +
                   QStringLiteral("Windows), com o servidor no ar. Confira a rede (ou a VPN) e abra o caixa de novo ") +
                   QStringLiteral("em alguns instantes.");
        LogAviso(kArea, kEvento,
                 QStringLiteral("a copia nao recebeu o caixa %1 fechado (lote %2) em %3 s: o caixa nao abre")
                     .arg(escolhido)
                     .arg(loteEscolhido)
                     .arg(30));
        return false;
    } catch (const std::exception& e) {
        if (progresso) progresso(QString());
        LogErro(kArea, QStringLiteral("fechamento pelo servidor na copia"), ClasseEMensagem(e));
        // A failure before a mark was chosen, such as a copy that does not connect, lets the
        // opening go on. Once a batch is known to be closed on the server and open here, the same
        // failure refuses it.
        if (escolhido == 0) return true;
        mensagem = QStringLiteral("O caixa deste usuário foi fechado no servidor (lote %1), e não deu para conferir se este "
                                  "computador já recebeu o fechamento.")
                       .arg(loteEscolhido) +
                   QStringLiteral("\r\n\r\nAbra o caixa de novo em alguns instantes.\r\n\r\n") + MensagemDaExcecao(e);
        return false;
    }
}

// Returns the rows in state P or C, with those in C also given apart in paradas: 5 in P and 2 in C
// give 7 and 2. A result of -1 means the queue could not be counted, which callers must not read
// as empty.
int TModoLocal::ContarFilaDaCopia(int& paradas) {
    paradas = 0;
    try {
        auto copia = NovaConexaoDaCopia();
        ConectarNaCopia(*copia);
        paradas = static_cast<int>(ContarNaCopia(*copia, QStringLiteral("select count(*) from SYNC_LOCAL_TX where ESTADO = 'C'")));
        return static_cast<int>(ContarNaCopia(*copia, QStringLiteral("select count(*) from SYNC_LOCAL_TX where ESTADO in ('P', 'C')")));
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("fila da copia"), ClasseEMensagem(e));
        return -1;
    }
}
