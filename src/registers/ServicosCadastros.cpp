/*
 * Holds the one shared set of service hooks and reads the current company's options.
 */
#include "registers/ServicosCadastros.h"

#include "catalog/PrecoVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"

// Without a company row the defaults stand: empty name, both options off. A flag is on only for
// exactly 'S'.
TOpcoesEmpresa OpcoesDaEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FANTASIA, PESQUISA_POR_PARTE, OCULTAR_SALDO_ANTERIOR FROM EMPRESA "
                                          "WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    TOpcoesEmpresa o;
    if (q.Vazia()) return o;
    o.Fantasia = q.Campo(0).ComoTexto().trimmed();
    o.PesquisaPorParte = q.Campo(1).ComoTexto().trimmed() == QLatin1String("S");
    o.OcultarSaldoAnterior = q.Campo(2).ComoTexto().trimmed() == QLatin1String("S");
    return o;
}

// Created on first use and shared by reference, so a hook assigned here is seen by later callers.
TServicosCadastros& ServicosCadastros() {
    static TServicosCadastros servicos;
    return servicos;
}

void InstalarServicosDeCadastros(TDados& dados) {
    (void)dados;
    // A person's price table may have changed: the sale must not keep pricing by the old one.
    ServicosCadastros().LimparCacheTabelaPreco = [] { ::LimparCacheTabelaPreco(); };
}
