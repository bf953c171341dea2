#include "core/data/AnexoAntecipado.h"

#include "core/connection/ConfigConexao.h"
#include "core/data/Dados.h"
#include "platform/db/Conexao.h"
#include "platform/db/ParametrosConexao.h"
#include "platform/db/PlanoDoComando.h"
#include "platform/db/Transacao.h"

#include <utility>

TAnexoAntecipado::TAnexoAntecipado(const QString& pasta, QStringList leituras)
    : m_leituras(std::move(leituras)), m_trabalho([this, pasta] { Antecipar(pasta); }) {}

TAnexoAntecipado::~TAnexoAntecipado() {
    Esperar();
    if (m_soltura.joinable()) m_soltura.join();
    TConexao::Desanexar(std::exchange(m_anexo, nullptr));
}

// Nothing here may log, show or raise: a failure only leaves no attachment,
// and the data module's own attach then meets (and tells) the same failure.
void TAnexoAntecipado::Antecipar(const QString& pasta) {
    try {
        const TConfigConexao cfg = LerConfigConexaoCalada(pasta);
        if (cfg.Leitura != TLeituraArquivo::laOk || !cfg.Servidor.trimmed().isEmpty()) return;
        TParametrosConexao params;
        cfg.AplicarEm(params);
        TConexao conexao;
        conexao.AssumirAnexo(TConexao::NovoAnexo(params));
        const QString versao = PrepararSessaoFirebird(conexao);
        PrepararLeituras(conexao);
        m_anexo = conexao.EntregarAnexo();
        m_parametros = params.ComoTexto();
        m_versao = versao;
    } catch (...) {
        m_anexo = nullptr;
    }
}

// The time until the data module asks is otherwise idle. A read that does
// not prepare (a table a pending migration brings) is skipped: the step meets
// and tells its own failure.
// Prepared in the connection's read-only transaction, the one the session
// settings just read in: each transaction the engine starts costs it a
// synchronous write of the database header, and handing the attachment over
// ends it.
void TAnexoAntecipado::PrepararLeituras(TConexao& conexao) {
    TTransacao& tr = conexao.TransacaoDeLeitura();
    if (!tr.Ativa()) tr.Iniciar();
    for (const QString& sql : m_leituras) {
        if (m_parar.load()) break;
        try {
            PrepararSemRodar(conexao, sql, &tr);
            ++m_preparadas;
        } catch (...) {
        }
    }
}

void TAnexoAntecipado::Esperar() {
    m_parar.store(true);
    EsperarOFim();
}

void TAnexoAntecipado::EsperarOFim() {
    std::call_once(m_juntado, [this] {
        if (m_trabalho.joinable()) m_trabalho.join();
    });
}

Firebird::IAttachment* TAnexoAntecipado::Tomar(const TParametrosConexao& params, QString& versaoDoMotor) {
    Esperar();
    Firebird::IAttachment* anexo = std::exchange(m_anexo, nullptr);
    if (!anexo) return nullptr;
    if (params.ComoTexto() != m_parametros) {
        Soltar(anexo);
        return nullptr;
    }
    versaoDoMotor = m_versao;
    return anexo;
}

// The connection made for nothing is detached off the caller's path.
void TAnexoAntecipado::Soltar(Firebird::IAttachment* anexo) {
    if (m_soltura.joinable()) m_soltura.join();
    m_soltura = std::thread([anexo] { TConexao::Desanexar(anexo); });
}
