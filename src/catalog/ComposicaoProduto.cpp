/*
 * Writes or deletes one component of a kit, then recomputes the kit's cost and price from the rows
 * that remain. The queries are bound to the transaction GravarNaTransacao hands to the body, so
 * the recomputation sees the change just made and both stand or fall together. AtualizarCustoDoKit
 * therefore has to run after the component's own statement, as both callers do.
 */
#include "catalog/ComposicaoProduto.h"

#include "catalog/PrecificadorProduto.h"
#include "catalog/GravacaoNaTransacao.h"
#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
// NULL counts as zero. The margin needs this: its coalesce sits inside the subselect, which still
// yields NULL when no product has the kit's code.
Decimal DecimalDe(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }

// The kit's purchase price is what its components cost (each one's current
// purchase price times its quantity in the kit), and its sale price follows
// its margin. A kit left without components keeps the sale price it had: a
// zero price would let the till sell it for nothing.
void AtualizarCustoDoKit(TDados& d, int kit, TTransacao& tr) {
    // An aggregate without GROUP BY returns one row even for an empty kit. The left join keeps a
    // component whose product row is gone, which then costs the CUSTO stored with it. Two at 3.50
    // and one at 1.25 give 8.25.
    TConsulta q(d.Conexao, QStringLiteral("select count(c.ID_PRODUTO), coalesce(sum(coalesce(p.PR_CUSTO, c.CUSTO, 0) * "
                                          "c.QUANTIDADE), 0), (select coalesce(MARGEM, 0) from PRODUTO where CODIGO = :K1) "
                                          "from PRODUTO_COMPOSICAO c left join PRODUTO p on p.CODIGO = c.ID_PRODUTO "
                                          "where c.FK_PRODUTO = :K2"),
                &tr);
    q.Param(QStringLiteral("K1")).ComoInteiro(kit);
    q.Param(QStringLiteral("K2")).ComoInteiro(kit);
    q.Abrir();
    // Rounded once, on the total: two parts of 0.333 give 0.67, where rounding each first would
    // give 0.66.
    const Decimal custo = DecimalDe(q.Campo(1)).Arredondado(2);
    const bool semComponentes = q.Campo(0).ComoInteiro() == 0;
    TConsulta u(d.Conexao, semComponentes
                               ? QStringLiteral("update PRODUTO set PR_CUSTO = :C where CODIGO = :K")
                               : QStringLiteral("update PRODUTO set PR_CUSTO = :C, PR_VENDA = :V where CODIGO = :K"),
                &tr);
    u.Param(QStringLiteral("C")).ComoDecimal(custo);
    // V exists only in the second SQL text, so this condition must stay the same as the one that
    // chose the text.
    if (!semComponentes) u.Param(QStringLiteral("V")).ComoDecimal(PrecoPelaMargem(custo, DecimalDe(q.Campo(2))));
    u.Param(QStringLiteral("K")).ComoInteiro(kit);
    u.Executar();
}
}

void GravarComponenteKit(TDados& d, int kit, int componente, const Decimal& quantidade, TTransacao* transacao) {
    // These two checks need no data, so they refuse before GravarNaTransacao is called.
    if (componente == kit) throw Excecao(QStringLiteral("O componente nao pode ser o proprio produto (auto-referencia)."));
    if (quantidade <= Decimal()) throw Excecao(QStringLiteral("Informe uma quantidade maior que zero para o componente."));
    GravarNaTransacao(d.Conexao, transacao, [&](TTransacao& tr) {
        TConsulta c(d.Conexao, QStringLiteral("select COMPOSICAO, coalesce(PR_VENDA, 0), coalesce(PR_CUSTO, 0), ATIVO from "
                                              "PRODUTO where CODIGO = :C"),
                    &tr);
        c.Param(QStringLiteral("C")).ComoInteiro(componente);
        c.Abrir();
        if (c.Vazia() || c.Campo(3).ComoTexto().trimmed() == QLatin1String("N"))
            throw Excecao(QStringLiteral("Escolha um produto ativo para o componente."));
        if (c.Campo(0).ComoTexto().trimmed() == QLatin1String("S"))
            throw Excecao(QStringLiteral("O componente tambem e uma composicao (kit). Nao e permitido kit dentro de kit."));
        const Decimal preco = DecimalDe(c.Campo(1));
        // The pair of kit and component is the key: saving quantity 2 and later 5 leaves one row
        // with 5, not 7.
        TConsulta g(d.Conexao, QStringLiteral("update or insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, "
                                              "PRECO, CUSTO, TOTAL) values (:K, :C, :Q, :P, :CU, :T) matching (FK_PRODUTO, "
                                              "ID_PRODUTO)"),
                    &tr);
        g.Param(QStringLiteral("K")).ComoInteiro(kit);
        g.Param(QStringLiteral("C")).ComoInteiro(componente);
        g.Param(QStringLiteral("Q")).ComoDecimal(quantidade);
        g.Param(QStringLiteral("P")).ComoDecimal(preco);
        g.Param(QStringLiteral("CU")).ComoDecimal(DecimalDe(c.Campo(2)));
        g.Param(QStringLiteral("T")).ComoDecimal((preco * quantidade).Arredondado(2));
        g.Executar();
        AtualizarCustoDoKit(d, kit, tr);
    });
}

void ExcluirComponenteKit(TDados& d, int kit, int componente, TTransacao* transacao) {
    GravarNaTransacao(d.Conexao, transacao, [&](TTransacao& tr) {
        // Deleting a pair that does not exist removes no row, and the kit is still recomputed.
        TConsulta q(d.Conexao, QStringLiteral("delete from PRODUTO_COMPOSICAO where FK_PRODUTO = :K and ID_PRODUTO = :C"), &tr);
        q.Param(QStringLiteral("K")).ComoInteiro(kit);
        q.Param(QStringLiteral("C")).ComoInteiro(componente);
        q.Executar();
        AtualizarCustoDoKit(d, kit, tr);
    });
}
