/*
 * Converts between discount amounts and percentages, and spreads a sale's discount or surcharge
 * over its items in the database. Ratear reads the sale and its items, has PartesDoRateio compute
 * the shares without touching the database, and writes them back, all inside one atomic write.
 * RatearDesconto and RatearAcrescimo differ just in the column they pass, which selects the source
 * value, the SQL and whether item totals change. ZerarRateioDosItens undoes a spread, and unlike
 * the spreading it logs errors instead of raising them.
 */
#include "checkout/RateioVenda.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/ValoresItemPDV.h"

#include <QRegularExpression>

namespace {
const QString kArea = QStringLiteral("Fechamento");
const Decimal kCem(100, 0);

// The result is placed into the SQL text, because a column name cannot be bound as a parameter; it
// is one of two fixed names.
QString NomeDaColuna(TColunaRateio coluna) {
    return coluna == TColunaRateio::Desconto ? QStringLiteral("VDESCONTO") : QStringLiteral("ACRESCIMO");
}

struct TVendaRateio {
    Decimal Subtotal, Desconto, Acrescimo;
};

TVendaRateio LerVenda(TDados& d, int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(SUBTOTAL, 0), coalesce(DESCONTO, 0), coalesce(ACRESCIMO, 0) "
                                          "from VENDAS_MASTER where CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    // A sale that is not found reads as zeros, which makes Ratear stop without writing.
    if (q.Vazia()) return {};
    return {q.Campo(0).ComoDecimal(), q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal()};
}

std::vector<TItemRateio> LerItens(TDados& d, int venda) {
    // The fixed order decides which item takes the remainder when totals tie, so repeated runs
    // over the same data pick the same one.
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, coalesce(VALOR_ITEM, 0), coalesce(ACRESCIMO, 0), "
                                          "coalesce(TOTAL, 0) from VENDAS_DETALHE where FKVENDA = :V "
                                          "order by ITEM, CODIGO"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    std::vector<TItemRateio> itens;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        itens.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal(),
                         q.Campo(3).ComoDecimal()});
    return itens;
}

void Ratear(TDados& d, int venda, TColunaRateio coluna) {
    const QString assunto = coluna == TColunaRateio::Desconto ? QStringLiteral("rateio do desconto")
                                                              : QStringLiteral("rateio do acrescimo");
    d.GravarAtomico(assunto, [&] {
        // Read inside the atomic block, so a repeated run computes from the values as they then
        // stand and not from an earlier attempt.
        const TVendaRateio v = LerVenda(d, venda);
        const Decimal valor = coluna == TColunaRateio::Desconto ? v.Desconto : v.Acrescimo;
        // Nothing to spread: no item gets a share, so the items need no read.
        if (valor.EhZero() || v.Subtotal <= Decimal()) return;
        const std::vector<TItemRateio> itens = LerItens(d, venda);
        const std::vector<Decimal> partes = PartesDoRateio(coluna, valor, v.Subtotal, itens);
        // Absolute values: a retry after a lost commit answer writes them again unchanged.
        TConsulta q(d.Conexao, coluna == TColunaRateio::Desconto
                                   ? QStringLiteral("update VENDAS_DETALHE set VDESCONTO = :PARTE, "
                                                    "TOTAL = VALOR_ITEM - :PARTE + coalesce(ACRESCIMO, 0) "
                                                    "where CODIGO = :COD")
                                   : QStringLiteral("update VENDAS_DETALHE set ACRESCIMO = :PARTE where CODIGO = :COD"));
        // PartesDoRateio returns either nothing or one share per item in the same order, which is
        // what ties partes[i] to itens[i]. A sale without items therefore writes nothing.
        for (size_t i = 0; i < partes.size(); ++i) {
            q.Param(QStringLiteral("PARTE")).ComoDecimal(partes[i]);
            q.Param(QStringLiteral("COD")).ComoInteiro(itens[i].Codigo);
            q.Executar();
        }
    });
}
}

Decimal PercentualDoValor(const Decimal& valor, const Decimal& subtotal) {
    if (subtotal <= Decimal()) return Decimal(0, 2);
    // Multiplying before dividing leaves a single rounding: 15.00 of 120.00 is 1500 / 120 = 12.50.
    return (valor * kCem).Dividido(subtotal, 2);
}

Decimal ValorDoPercentual(const Decimal& percentual, const Decimal& subtotal) {
    // The way back from a rounded percentage can lose the amount: 0.01 of 1000.00 is 0.001%, which
    // rounds to 0.00 and returns 0.00.
    return (percentual * subtotal).Dividido(kCem, 2);
}

Decimal TotalDaVenda(const Decimal& subtotal, const Decimal& desconto, const Decimal& acrescimo) {
    return subtotal - desconto + acrescimo;
}

QString DocumentoParaNota(const QString& cnpj) {
    // Static, so the pattern is compiled once. Characters outside the set, letters included, pass
    // through: "12.345-6" becomes "123456".
    static const QRegularExpression sinais(QStringLiteral("[ (),\\-./]"));
    return cnpj.trimmed().remove(sinais);
}

std::vector<Decimal> PartesDoRateio(TColunaRateio coluna, const Decimal& valor, const Decimal& subtotal,
                                    const std::vector<TItemRateio>& itens) {
    std::vector<Decimal> partes;
    // Also covers a sale without items, so the search for the largest total below can start at
    // index 0.
    if (subtotal <= Decimal() || valor.EhZero() || itens.empty()) return partes;
    Decimal soma(0, 2);
    for (const TItemRateio& item : itens) {
        // The quotient keeps 10 decimals so that the rounding to cents sees more than the cents.
        // For 10.00 over three items of 10.00, each gets 3.3333333333, rounded to 3.33.
        partes.push_back(ArredondaABNT((valor * item.ValorItem).Dividido(subtotal, 10), 2));
        soma += partes.back();
    }
    // Those shares sum to 9.99 and leave 0.01. It can be negative: 2.00 over the same items gives
    // 0.67 each, 2.01 in all, and leaves -0.01. It also absorbs any gap between the subtotal and
    // the items' sum, so it may exceed a few cents: 4.00 on a subtotal of 40.00 with two items of
    // 10.00 gives 1.00 each and leaves 2.00.
    const Decimal resto = ArredondaABNT(valor - soma, 2);
    if (resto.EhZero()) return partes;
    // The item of the largest total as it stands once the shares are written:
    // a discount changes the item's total, a surcharge leaves it.
    auto totalApos = [&](size_t i) {
        // Mirrors the TOTAL expression of the discount update in Ratear; the two must change
        // together, or the remainder could land on another item.
        return coluna == TColunaRateio::Desconto ? itens[i].ValorItem - partes[i] + itens[i].Acrescimo
                                                 : itens[i].Total;
    };
    size_t maior = 0;
    for (size_t i = 1; i < itens.size(); ++i)
        if (totalApos(i) > totalApos(maior)) maior = i;
    // In the 10.00 example the totals tie, so the first item goes to 3.34 and the parts sum to
    // exactly 10.00.
    partes[maior] += resto;
    return partes;
}

void RatearDesconto(TDados& dados, int venda) { Ratear(dados, venda, TColunaRateio::Desconto); }

void RatearAcrescimo(TDados& dados, int venda) { Ratear(dados, venda, TColunaRateio::Acrescimo); }

int ZerarRateioDosItens(TDados& dados, int venda, TColunaRateio coluna) {
    const QString nome = NomeDaColuna(coluna);
    try {
        int alterados = 0;
        dados.GravarAtomico(QStringLiteral("zerar rateio"), [&] {
            // An item without its discount share is back at its own value:
            // the closed sale's total is summed from the items' totals.
            const QString total = coluna == TColunaRateio::Desconto
                                      ? QStringLiteral(", TOTAL = VALOR_ITEM + coalesce(ACRESCIMO, 0)")
                                      : QString();
            // For the discount this sets VDESCONTO to 0 and rebuilds TOTAL; for the surcharge it
            // sets ACRESCIMO alone. The filter skips items already at 0 or null, so their TOTAL is
            // not rewritten and the affected rows are the items really changed.
            TConsulta q(dados.Conexao, QStringLiteral("update VENDAS_DETALHE set %1 = 0%2 where FKVENDA = :V and "
                                                      "coalesce(%1, 0) <> 0")
                                           .arg(nome, total));
            q.Param(QStringLiteral("V")).ComoInteiro(venda);
            q.Executar();
            // Assigned rather than added, so a repeated run of the block does not count the items
            // twice.
            alterados = q.RegistrosAfetados();
        });
        if (alterados > 0)
            LogInfo(kArea, QStringLiteral("rateio antigo zerado nos itens"),
                    QStringLiteral("venda %1 | coluna %2 | %3 item(ns)").arg(venda).arg(nome).arg(alterados));
        return alterados;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("nao zerei o rateio dos itens"), nome + QStringLiteral(": ") + MensagemDaExcecao(e));
        // The caller cannot tell this 0 from a sale with nothing to clear; the log entry is what
        // marks the failure.
        return 0;
    }
}

Decimal SomarAcrescimoDosItens(TDados& dados, int venda) {
    TConsulta q(dados.Conexao, QStringLiteral("select coalesce(sum(ACRESCIMO), 0) from VENDAS_DETALHE where FKVENDA = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    // An aggregate without GROUP BY yields one row even when no item matches, so the field can be
    // read without an empty check, and the coalesce turns the null sum into 0.
    return q.Campo(0).ComoDecimal();
}
