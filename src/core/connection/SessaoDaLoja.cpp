#include "core/connection/SessaoDaLoja.h"

#include "platform/db/Consulta.h"

void DefinirConexaoDaSessao(TConexao& conexao, const QString& id) {
    TConsulta q(conexao, QStringLiteral("select rdb$set_context('USER_SESSION', 'CONEXAO_LOJA', cast(:I as varchar(40))) "
                                        "from rdb$database"));
    q.Param(QStringLiteral("I")).ComoTexto(id.isEmpty() ? QStringLiteral("BANCO.INI") : id);
    q.Abrir();
}
