/*
 * Runs a typed SQL script behind two gates, permission first and backup second, so a user without
 * the right is never asked for a backup. Each way out of Executar leaves its text in m_mensagem,
 * writes to the log and shows a dialog, and only a script that ran to its end gives true.
 */
#include "schema/migrations/ExecutorScript.h"

#include "core/log/Log.h"
#include "platform/db/Conexao.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "core/dialogs/Dialogo.h"

bool TExecutorScript::Executar(const QString& script) {
    m_mensagem.clear();
    const QString area = QStringLiteral("Banco");
    // A hook that was not set refuses, exactly like one that answers false; the backup hook below
    // follows the same rule.
    if (!PodeExecutar || !PodeExecutar()) {
        m_mensagem = QStringLiteral("Você não tem permissão para executar scripts no banco de dados.");
        LogAviso(area, QStringLiteral("script recusado"), QStringLiteral("usuario sem permissao"));
        Avisar(QStringLiteral("Executar Script"), m_mensagem);
        return false;
    }
    if (!FazerBackup || !FazerBackup()) {
        m_mensagem = QStringLiteral("Script não executado: a cópia de segurança não foi feita. Faça o backup e execute de novo.");
        LogAviso(area, QStringLiteral("script cancelado"), QStringLiteral("sem copia de seguranca"));
        Avisar(QStringLiteral("Executar Script"), m_mensagem);
        return false;
    }
    try {
        int comandos = 0;
        ExecutarScript(m_conexao, script, [&](int, const QString&) { ++comandos; });
        // The script may end with no transaction active, for instance after a COMMIT of its own,
        // so the commit depends on that.
        if (m_conexao.Transacao().Ativa()) m_conexao.Transacao().Commit();
        LogPasso(area, QStringLiteral("script executado"), QStringLiteral("%1 comando(s)").arg(comandos));
        m_mensagem = QStringLiteral("SQL executado com sucesso!");
        InformarSucesso(QStringLiteral("Pronto"), m_mensagem);
        return true;
    } catch (const std::exception& e) {
        m_mensagem = MensagemDaExcecao(e);
        LogErro(area, QStringLiteral("script falhou"), m_mensagem);
        MostrarErro(QStringLiteral("Falha"), m_mensagem);
        return false;
    }
}
