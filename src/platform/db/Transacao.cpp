/*
 * Manages one engine transaction with nested levels made of savepoints. Iniciar opens the
 * transaction at level 1 and a savepoint at each further call; Commit and Rollback close one level
 * at a time, so they must pair with the starts. The object registers with its connection for its
 * whole life, and engine failures in the main operations are converted and passed to the
 * connection's Falhou. A null m_tr goes with level 0.
 */
#include "platform/db/Transacao.h"

#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/FbInterno.h"

using namespace FbInterno;

namespace {
// The name depends on the level alone, so repeated nesting yields the same SQL text and its
// prepared statement can be reused.
QString NomeDoPonto(int nivel) { return QStringLiteral("SP_NIVEL_%1").arg(nivel); }
}

TTransacao::TTransacao(TConexao& conexao, TOpcoesTransacao opcoes) : Opcoes(opcoes), m_conexao(conexao) {
    m_conexao.Registrar(this);
}

TTransacao::~TTransacao() {
    if (m_tr) {
        try {
            while (m_nivel > 1) Rollback();
            Rollback();
        } catch (...) {
            Descartar();
        }
    }
    m_conexao.Desregistrar(this);
}

void TTransacao::Descartar() {
    if (m_tr) m_tr->release();
    m_tr = nullptr;
    m_nivel = 0;
}

void TTransacao::EncerrarCalado() {
    if (!m_tr) return;
    try {
        Status st;
        // Acts on the engine's transaction directly, so it ends all nested levels at once.
        m_tr->rollback(&st);  // releases the interface
        m_tr = nullptr;
        m_nivel = 0;
    } catch (...) {
        Descartar();
    }
}

// Through the connection's prepared statements: a nested write sets and
// releases its savepoint every time, and each level's text is prepared once.
void TTransacao::ExecutarNoNivel(const QString& sql) { TConsulta(m_conexao, sql, this).Executar(); }

void TTransacao::Iniciar() {
    if (m_tr) {
        ++m_nivel;
        ExecutarNoNivel(QStringLiteral("SAVEPOINT ") + NomeDoPonto(m_nivel));
        return;
    }
    Firebird::IAttachment* anexo = m_conexao.AnexoEmUso();
    try {
        Bloco tpb(Firebird::IXpbBuilder::TPB);
        // With the default options the block holds write, read committed, record version, wait and
        // a lock time-out of 10 seconds.
        tpb.Tag(Opcoes.somenteLeitura ? isc_tpb_read : isc_tpb_write);
        if (Opcoes.isolamento == TOpcoesTransacao::Isolamento::LeituraConfirmada) {
            tpb.Tag(isc_tpb_read_committed);
            tpb.Tag(isc_tpb_rec_version);
        } else {
            tpb.Tag(isc_tpb_concurrency);
        }
        if (Opcoes.esperarTrava) {
            tpb.Tag(isc_tpb_wait);
            if (Opcoes.limiteDeEspera > 0) tpb.Int(isc_tpb_lock_timeout, Opcoes.limiteDeEspera);
        } else {
            tpb.Tag(isc_tpb_nowait);
        }
        Status st;
        m_tr = anexo->startTransaction(&st, tpb.Tamanho(), tpb.Dados());
        // Set once the engine has accepted the start; after a failure the object is still inactive
        // at level 0.
        m_nivel = 1;
    } catch (const Firebird::FbException& e) {
        m_conexao.Falhou(Converter(e));
    }
}

void TTransacao::Commit() {
    if (!m_tr) return;
    if (m_nivel > 1) {
        // Releasing keeps the work as part of the level above, whose rollback can still undo it.
        ExecutarNoNivel(QStringLiteral("RELEASE SAVEPOINT ") + NomeDoPonto(m_nivel));
        --m_nivel;
        return;
    }
    try {
        Status st;
        m_tr->commit(&st);
        m_tr = nullptr;
        m_nivel = 0;
    } catch (const Firebird::FbException& e) {
        // Handle and level are not cleared here, so a caller can still roll back after a failed
        // commit, as EmTransacaoPropria does.
        m_conexao.Falhou(Converter(e));
    }
}

void TTransacao::CommitRetaining() {
    if (!m_tr) return;
    try {
        Status st;
        m_tr->commitRetaining(&st);
    } catch (const Firebird::FbException& e) {
        m_conexao.Falhou(Converter(e));
    }
}

void TTransacao::Rollback() {
    if (!m_tr) return;
    if (m_nivel > 1) {
        ExecutarNoNivel(QStringLiteral("ROLLBACK TO SAVEPOINT ") + NomeDoPonto(m_nivel));
        // ROLLBACK TO undoes the work but leaves the savepoint in place, so it is released as well
        // before the level drops.
        ExecutarNoNivel(QStringLiteral("RELEASE SAVEPOINT ") + NomeDoPonto(m_nivel));
        --m_nivel;
        return;
    }
    try {
        Status st;
        m_tr->rollback(&st);
        m_tr = nullptr;
        m_nivel = 0;
    } catch (const Firebird::FbException& e) {
        // A rollback that cannot reach the server still ends the transaction here.
        // It never reconnects: the call that failed before it does that.
        EBancoDeDados erro = Converter(e);
        // Dropped before Falhou is called, so the object is already inactive when the failure is
        // reported.
        Descartar();
        m_conexao.Falhou(erro, false);
    }
}

void DesfazerEmSilencio(TTransacao& transacao) {
    try {
        if (transacao.Ativa()) transacao.Rollback();
    } catch (...) {
    }
}

void EmTransacaoPropria(TConexao& conexao, const std::function<void(TTransacao&)>& corpo, TOpcoesTransacao opcoes) {
    TTransacao tr(conexao, opcoes);
    tr.Iniciar();
    try {
        // `corpo` must close the nested levels it opens: the Commit after it closes one level, and
        // the destructor rolls back whatever is still open.
        corpo(tr);
        tr.Commit();
    } catch (...) {
        DesfazerEmSilencio(tr);
        throw;
    }
}
