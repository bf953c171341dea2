/*
 * Finds the items of a sale that exceed their product's fiscal balance and hands them to a window
 * installed from outside. The window is held in one process-wide slot, and nothing is queried
 * while that slot is empty.
 */
#include "checkout/EstoqueFiscalInsuficiente.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

namespace {
std::shared_ptr<IJanelaEstoqueFiscalInsuficiente>& Instalada() {
    static std::shared_ptr<IJanelaEstoqueFiscalInsuficiente> janela;
    return janela;
}
// A null column becomes a default Decimal, so it is never converted directly.
Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }
}

std::vector<TItemSemEstoqueFiscal> ItensSemEstoqueFiscal(TConexao& conexao, int venda) {
    std::vector<TItemSemEstoqueFiscal> itens;
    TTransacao tr(conexao, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    // The comparison is strict and made item by item: with a balance of 2, an item of 3 is listed
    // and an item of 2 is not.
    TConsulta q(conexao, QStringLiteral("SELECT I.CODIGO, I.ITEM, I.ID_PRODUTO, P.DESCRICAO, I.QTD, COALESCE(P.QTD_FISCAL, 0), "
                                        "I.PRECO, I.TOTAL FROM VENDAS_DETALHE I JOIN PRODUTO P ON P.CODIGO = I.ID_PRODUTO "
                                        "WHERE I.FKVENDA = :CODIGO AND COALESCE(P.QTD_FISCAL, 0) < I.QTD ORDER BY I.ITEM"),
                &tr);
    q.Param("CODIGO").ComoInteiro(venda);
    for (q.Abrir(); !q.Eof(); q.Proximo())
        itens.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                         q.Campo(3).ComoTexto().trimmed(), Dec(q.Campo(4)), Dec(q.Campo(5)), Dec(q.Campo(6)), Dec(q.Campo(7))});
    tr.Commit();
    return itens;
}

void DefinirJanelaEstoqueFiscalInsuficiente(std::shared_ptr<IJanelaEstoqueFiscalInsuficiente> janela) {
    Instalada() = std::move(janela);
}

void MostrarEstoqueFiscalInsuficiente(TDados& dados, int venda) {
    if (!Instalada()) return;
    const auto itens = ItensSemEstoqueFiscal(dados.Conexao, venda);
    if (!itens.empty()) Instalada()->Mostrar(dados, venda, itens);
}
