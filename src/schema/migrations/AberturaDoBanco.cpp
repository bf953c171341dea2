#include "schema/migrations/AberturaDoBanco.h"

#include "platform/base/PastaDoPrograma.h"
#include "core/log/Log.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "schema/migrations/CriacaoInicial.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/frmExecute.h"
#include "schema/update/IdentidadeRevenda.h"

namespace {
// The embedded engine takes forced writes from the file when a connection
// attaches: a start that attached while a cut creation had left them off
// attaches again once the creation turned them on, so no user data is
// written without them.
void ReanexarComEscritaForcada(TConexao& conexao) {
    try {
        if (!conexao.Params.Valor(QStringLiteral("Server")).trimmed().isEmpty() || CriacaoPorConcluir(conexao)) return;
        if (!EscritaForcadaDesligada(conexao)) return;
        conexao.Desconectar();
        conexao.Conectar();
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Banco"), QStringLiteral("escrita forcada"), MensagemDaExcecao(e));
    }
}
}

bool PrepararBancoNaAbertura(TConexao& conexao, const TObservadorMigracao* observador, QString& erro) {
    {
        TAmbienteMigracao amb(conexao);
        amb.CriarBase = true;
        amb.Observador = observador;
        TfrmExecute passagem(amb);
    }
    ReanexarComEscritaForcada(conexao);
    return AplicarIdentidadePendente(conexao, PastaDoPrograma::Caminho(), erro);
}

int MigracoesFaltandoNaCopia(TConexao& conexao) {
    int qtd = 0;
    TfrmExecute::HaPendentes(TAmbienteMigracao(conexao), qtd);
    return qtd;
}
