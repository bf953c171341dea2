#pragma once
// The contingency state each electronic document keeps in its own master row
// (NFE_MASTER, CTE_MASTER, MDFE_MASTER): when and why it entered contingency,
// whether a normal send went unanswered, and the last refusal of the
// document issued in contingency. Nothing here raises: a failure is logged in
// the document's area and reported by the result.
#include "fiscal/rules/RegrasContingenciaDFe.h"

#include <functional>

class TConexao;
class TConsulta;

class TContingenciaDFe {
public:
    static void LerEstado(TConexao& conexao, const TTabelaDFe& tabela, int codigo, TEstadoContingenciaDFe& estado);
    static bool GravarInicio(TConexao& conexao, const TTabelaDFe& tabela, int codigo, const QString& motivo,
                             const QDateTime& inicio);
    static bool MarcarEnvioSemResposta(TConexao& conexao, const TTabelaDFe& tabela, int codigo);
    static bool MarcarRecusa(TConexao& conexao, const TTabelaDFe& tabela, int codigo, int cStat);
    static bool LimparPendencias(TConexao& conexao, const TTabelaDFe& tabela, int codigo);
    // Runs one statement in a transaction of its own, committed at once: a
    // caller's open transaction is neither joined nor committed. False (and a
    // log line "contingencia: " + action) on failure.
    static bool ExecutarNaTransacao(TConexao& conexao, const TTabelaDFe& tabela, const QString& sql,
                                    const QString& acao, const std::function<void(TConsulta&)>& preencher);
};
