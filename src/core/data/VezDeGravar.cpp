#include "core/data/VezDeGravar.h"

#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

void TomarVez(TConexao& c, TTransacao& tr, const QString& nome) {
    TConsulta q(c, QStringLiteral("update TRAVA_CADASTRO set VEZES = coalesce(VEZES, 0) + 1 where NOME = :N"), &tr);
    q.Param(QStringLiteral("N")).ComoTexto(nome);
    q.Executar();
    if (q.RegistrosAfetados() > 0) return;
    TConsulta i(c, QStringLiteral("insert into TRAVA_CADASTRO (NOME, VEZES) values (:N, 1)"), &tr);
    i.Param(QStringLiteral("N")).ComoTexto(nome);
    i.Executar();
}
