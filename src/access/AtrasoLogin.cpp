/*
 * Keeps a count of consecutive failures per login and turns it into a waiting time that doubles.
 * State lives in two places: the table ACESSO_TENTATIVAS and the hash m_estados, which holds only
 * what the database refused to store. Reads merge the two, a failure writes the merged state back
 * through Gravar, and a success clears both. Callers ask EsperaRestanteMs before a try and report
 * its outcome afterwards.
 */
#include "access/AtrasoLogin.h"

#include "core/data/ComandosDaAbertura.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <algorithm>

namespace {
const TComandoDaAbertura kLerTentativas{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("select FALHAS, LIBERA_EM from ACESSO_TENTATIVAS where LOGIN = :L")};
const TComandoDaAbertura kTemTentativas{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("select 1 from ACESSO_TENTATIVAS where LOGIN = :L")};

// Whether the database holds failures of this login. A read that fails
// answers yes: the reset is then tried, and its own refusal is logged.
bool TemRegistro(TConexao& conexao, const QString& chave) {
    try {
        TConsulta q(conexao, kTemTentativas.Texto());
        q.Param(QStringLiteral("L")).ComoTexto(chave);
        q.Abrir();
        return !q.Vazia();
    } catch (const std::exception&) {
        return true;
    }
}
}

int64_t TAtrasoLogin::EsperaDepoisDe(int falhas) {
    if (falhas < FalhasLivres) return 0;
    // The third failure gives exponent 0 and 1000 ms, the fourth 2000 ms, the eleventh 256,000 ms;
    // the twelfth would be 512,000 ms and is cut to 300,000. Holding the exponent at 20 keeps the
    // shift inside 64 bits however high the count goes.
    const int expoente = std::min(falhas - FalhasLivres, 20);
    return std::min<int64_t>(int64_t(1000) << expoente, EsperaMaximaMs);
}

// The larger of the database's record and the memory's (a refused write).
TAtrasoLogin::TEstado TAtrasoLogin::Ler(TConexao& conexao, const QString& chave) const {
    TEstado e = m_estados.value(chave);
    try {
        TConsulta q(conexao, kLerTentativas.Texto());
        q.Param(QStringLiteral("L")).ComoTexto(chave);
        q.Abrir();
        if (!q.Vazia()) {
            // Count and release time are each raised on their own, so an older row in the database
            // cannot shorten a wait held in memory.
            e.falhas = std::max(e.falhas, q.Campo(0).ComoInteiro());
            if (!q.Campo(1).EhNulo()) e.liberaEm = std::max<int64_t>(e.liberaEm, q.Campo(1).ComoDataHora().toMSecsSinceEpoch());
        }
    } catch (const std::exception& ex) {
        LogAviso(QStringLiteral("Acesso"), QStringLiteral("tentativas de login"),
                 QStringLiteral("nao li as tentativas de %1: %2").arg(chave, MensagemDaExcecao(ex)));
    }
    return e;
}

// A null estado deletes the row, otherwise it is inserted or updated. Runs in its own transaction
// and reports refusal by returning false instead of raising, so the caller can fall back to
// memory.
bool TAtrasoLogin::Gravar(TConexao& conexao, const QString& chave, const TEstado* estado, const QString& acao) {
    TTransacao tr(conexao);
    try {
        tr.Iniciar();
        if (estado) {
            TConsulta q(conexao, QStringLiteral("update or insert into ACESSO_TENTATIVAS (LOGIN, FALHAS, LIBERA_EM) "
                                                "values (:L, :F, :E) matching (LOGIN)"), &tr);
            q.Param(QStringLiteral("L")).ComoTexto(chave);
            q.Param(QStringLiteral("F")).ComoInteiro(estado->falhas);
            q.Param(QStringLiteral("E")) = QDateTime::fromMSecsSinceEpoch(estado->liberaEm);
            q.Executar();
        } else {
            TConsulta q(conexao, QStringLiteral("delete from ACESSO_TENTATIVAS where LOGIN = :L"), &tr);
            q.Param(QStringLiteral("L")).ComoTexto(chave);
            q.Executar();
        }
        tr.Commit();
        return true;
    } catch (const std::exception& ex) {
        // A rollback that fails as well must not leave the handler, or the caller would get an
        // exception in place of false.
        try {
            if (tr.Ativa()) tr.Rollback();
        } catch (...) {
        }
        LogAviso(QStringLiteral("Acesso"), QStringLiteral("tentativas de login"),
                 QStringLiteral("a base recusou %1 de %2: fica na memoria deste programa | %3").arg(acao, chave, MensagemDaExcecao(ex)));
        return false;
    }
}

int64_t TAtrasoLogin::EsperaRestanteMs(TConexao& conexao, const QString& login) const {
    const TEstado e = Ler(conexao, Chave(login));
    return std::max<int64_t>(0, e.liberaEm - Relogio::Agora().toMSecsSinceEpoch());
}

void TAtrasoLogin::RegistrarFalha(TConexao& conexao, const QString& login) {
    const QString chave = Chave(login);
    TEstado e = Ler(conexao, chave);
    ++e.falhas;
    e.liberaEm = Relogio::Agora().toMSecsSinceEpoch() + EsperaDepoisDe(e.falhas);
    // The stored state already includes what memory held, since Ler merged both, so the memory
    // entry can go once the write succeeds.
    if (Gravar(conexao, chave, &e, QStringLiteral("a falha")))
        m_estados.remove(chave);
    else
        m_estados[chave] = e;
}

void TAtrasoLogin::RegistrarSucesso(TConexao& conexao, const QString& login) {
    const QString chave = Chave(login);
    m_estados.remove(chave);
    // The usual login has no failures to reset: no write, no commit on its path.
    if (!TemRegistro(conexao, chave)) return;
    Gravar(conexao, chave, nullptr, QStringLiteral("o acerto"));
}

int TAtrasoLogin::Falhas(TConexao& conexao, const QString& login) const { return Ler(conexao, Chave(login)).falhas; }

TAtrasoLogin& TAtrasoLogin::DoProcesso() {
    static TAtrasoLogin atraso;
    return atraso;
}
