#include "schema/migrations/AberturaDoBanco.h"

#include "platform/base/PastaDoPrograma.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/frmExecute.h"
#include "schema/update/IdentidadeRevenda.h"

bool PrepararBancoNaAbertura(TConexao& conexao, const TObservadorMigracao* observador, QString& erro) {
    {
        TAmbienteMigracao amb(conexao);
        amb.CriarBase = true;
        amb.Observador = observador;
        TfrmExecute passagem(amb);
    }
    return AplicarIdentidadePendente(conexao, PastaDoPrograma::Caminho(), erro);
}

int MigracoesFaltandoNaCopia(TConexao& conexao) {
    int qtd = 0;
    TfrmExecute::HaPendentes(TAmbienteMigracao(conexao), qtd);
    return qtd;
}
