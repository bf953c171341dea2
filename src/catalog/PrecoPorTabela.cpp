/*
 * Reads one product against the company's active price tables, words each row for display and
 * saves a typed price to TABELA_PRECO_PROD_DETALHE. Each row carries Item, the key of its stored
 * detail row, from the read to the save, where it helps choose between update, insert and delete.
 * After a successful save the cache of PrecoVenda.cpp is dropped, so that the next price lookup
 * reads the table again.
 */
#include "catalog/PrecoPorTabela.h"

#include "catalog/PrecoVenda.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <QLocale>

QString DuasCasas(const Decimal& v) {
    // Rounded as Decimal before the conversion to double, so that a binary fraction does not
    // decide a half cent. 1234.5 comes out as "1.234,50".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2);
}

QString AteDuasCasas(const Decimal& v) {
    QString s = DuasCasas(v);
    // "5,00" becomes "5", "5,50" becomes "5,5" and "5,25" stays. The whole ",00" is tested first,
    // or "5,00" would end as "5,0".
    if (s.endsWith(QLatin1String(",00")))
        s.chop(3);
    else if (s.contains(QLatin1Char(',')) && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

namespace {
Decimal DecimalDe(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }
}  // namespace

QList<TPrecoPorTabela> PrecosPorTabela(TDados& d, int produto) {
    QList<TPrecoPorTabela> linhas;
    if (produto <= 0) return linhas;
    // The left join keeps tables that have no row for this product, with 0 as the item code. The
    // last column follows the same order as PrecoPelaTabela for per-product tables: with VALOR 0,
    // FATOR 0.9 and a list price of 50, it is 45.00.
    TConsulta q(d.Conexao,
                QStringLiteral("select t.CODIGO, t.DESCRICAO, coalesce(t.MODO, 'P'), coalesce(t.ACRESCIMO, 0), "
                               "coalesce(i.CODIGO, 0), coalesce(p.PR_VENDA, 0), "
                               "case when i.VALOR > 0 then i.VALOR when i.FATOR > 0 then cast(coalesce(p.PR_VENDA, 0) * "
                               "i.FATOR as numeric(18,2)) else 0 end "
                               "from TABELA_PRECO t join PRODUTO p on p.CODIGO = :P "
                               "left join TABELA_PRECO_PROD_DETALHE i on i.FK_TAB_PRECO = t.CODIGO and i.FK_PRODUTO = p.CODIGO "
                               "where t.FKEMPRESA = :E and t.ATIVO = 'S' order by t.DESCRICAO, t.CODIGO"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    // The braces fill TPrecoPorTabela by position, so the select's columns, these reads and the
    // struct's fields must keep one order.
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        linhas.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed(),
                       DecimalDe(q.Campo(3)), q.Campo(4).ComoInteiro(), DecimalDe(q.Campo(5)), DecimalDe(q.Campo(6))});
    return linhas;
}

QString ComoATabelaFunciona(const TPrecoPorTabela& l) {
    if (l.PorProduto()) return QStringLiteral("preços por produto  --  digite ao lado");
    // A positive rate gets its sign here, a negative one already brings its own: 10 reads "+10%".
    return QString::fromUtf8("taxa de %1%2%  --  sem preço por produto")
        .arg(l.Taxa > Decimal() ? QStringLiteral("+") : QString(), AteDuasCasas(l.Taxa));
}

QString RecusaDePrecoNaTabela(const TPrecoPorTabela& l) {
    if (l.PorProduto()) return {};
    return QStringLiteral("A tabela \"") + l.Nome + QStringLiteral("\" trabalha por TAXA de ") + AteDuasCasas(l.Taxa) +
           QString::fromUtf8("% sobre o preço de lista, então ela calcula o preço de todo produto sozinha.\r\n\r\n") +
           QString::fromUtf8("Para dar um preço próprio a este produto, use uma tabela do tipo \"preços por produto\" -- "
                             "ou mude o tipo dela em Financeiro > Tabela de Preço.");
}

void GravarPrecoPorTabela(TDados& d, int produto, TPrecoPorTabela& l) {
    const bool temPreco = l.Valor > Decimal();
    if (l.Item <= 0 && !temPreco) return;
    // The save works on a copy of the key, so a failed one leaves l.Item as it was.
    int item = l.Item;
    auto gravar = [&](TTransacao& tr) {
        // FATOR goes to 0 because the price is now fixed. A row that showed 45.00 from a factor of
        // 0.9 is stored as VALOR 45.00 on saving and no longer follows the list price.
        if (item > 0 && temPreco) {
            TConsulta u(d.Conexao, QStringLiteral("update TABELA_PRECO_PROD_DETALHE set VALOR = :V, FATOR = 0 where CODIGO = :C"),
                        &tr);
            u.Param(QStringLiteral("V")).ComoDecimal(l.Valor);
            u.Param(QStringLiteral("C")).ComoInteiro(item);
            u.Executar();
        } else if (temPreco) {
            // Another computer may have given the product a price in this
            // table since the page was loaded: that row takes the price.
            TConsulta u(d.Conexao,
                        QStringLiteral("update TABELA_PRECO_PROD_DETALHE set VALOR = :V, FATOR = 0 where FK_TAB_PRECO = :T "
                                       "and FK_PRODUTO = :P returning CODIGO"),
                        &tr);
            u.Param(QStringLiteral("V")).ComoDecimal(l.Valor);
            u.Param(QStringLiteral("T")).ComoInteiro(l.Tabela);
            u.Param(QStringLiteral("P")).ComoInteiro(produto);
            u.Executar();
            if (u.RegistrosAfetados() > 0) {
                // Adopts the key of the row found, so that the caller's next save goes straight to
                // it.
                item = u.Campo(0).ComoInteiro();
                return;
            }
            const int novo = d.Numerador(QStringLiteral("TABELA_PRECO_PROD_DETALHE"), QStringLiteral("CODIGO"),
                                         QStringLiteral("N"), {}, {}, &tr);
            TConsulta i(d.Conexao,
                        QStringLiteral("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, "
                                       "FKEMPRESA) values (:C, :T, :P, :V, 0, :E)"),
                        &tr);
            i.Param(QStringLiteral("C")).ComoInteiro(novo);
            i.Param(QStringLiteral("T")).ComoInteiro(l.Tabela);
            i.Param(QStringLiteral("P")).ComoInteiro(produto);
            i.Param(QStringLiteral("V")).ComoDecimal(l.Valor);
            i.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
            i.Executar();
            item = novo;
        } else {
            // Reached with a key above 0 only: a row with neither key nor price returned at the
            // top.
            TConsulta x(d.Conexao, QStringLiteral("delete from TABELA_PRECO_PROD_DETALHE where CODIGO = :C"), &tr);
            x.Param(QStringLiteral("C")).ComoInteiro(item);
            x.Executar();
            item = 0;
        }
    };
    // The loop ends by the break or by an exception out of RelancarComoConflito; if that call
    // returned, another pass would begin.
    for (int tentativa = 1;; ++tentativa) {
        try {
            EmTransacaoPropria(d.Conexao, gravar);
            break;
        } catch (const EBancoDeDados& e) {
            // Another computer inserted the product's row in this table at
            // the same moment and committed first: the second try finds the
            // row and updates it.
            if (tentativa == 1 && e.Tipo() == TTipoErroBanco::Restricao && l.Item <= 0) {
                // The failed try may have set item to the new key before its commit. Resetting it
                // sends the second pass back to the search by table and product instead of to a
                // key that was not stored.
                item = l.Item;
                continue;
            }
            RelancarComoConflito(QStringLiteral("Produto"), QStringLiteral("preco por tabela, produto %1").arg(produto));
        }
    }
    l.Item = item;
    // Comes after the transaction, so that whatever is loaded next includes the new price.
    LimparCacheTabelaPreco();
    LogInfo(QStringLiteral("Produto"), QStringLiteral("preco por tabela"),
            QStringLiteral("produto %1, tabela %2, preco %3").arg(produto).arg(l.Tabela).arg(l.Valor.Arredondado(2).ParaTexto()));
}
