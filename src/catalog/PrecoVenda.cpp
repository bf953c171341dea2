/*
 * Decides the price of a product in a sale and can rewrite the prices of lines already stored.
 * PrecoDoCliente goes from customer to table to price through one cache shared by the whole
 * process, while PrecoVigente works out promotion, wholesale band and list price from its
 * arguments and today's date. The two re-pricing functions combine these with updates in the
 * transaction passed in or in one of their own. Database errors come back as 0, false or no price,
 * so a caller cannot tell a failure from nothing to do.
 */
#include "catalog/PrecoVenda.h"

#include "catalog/GravacaoNaTransacao.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QHash>

namespace {
const QString kArea = QStringLiteral("TabelaPreco");
const Decimal kCem = Decimal::DeInteiro(100);

struct TItemDaTabela {
    Decimal Valor;
    Decimal Fator;
};

// A tabela of 0 means no table is loaded, and modo, taxa and produtos count only while it is not
// 0. A cliente of 0 means no customer is remembered; a remembered customer with tabelaDoCliente 0
// is one known to have no table in use.
struct TCacheTabela {
    int tabela = 0;
    QString modo;
    Decimal taxa;
    QHash<int, TItemDaTabela> produtos;
    int cliente = 0;
    int tabelaDoCliente = 0;
};

TCacheTabela& Cache() {
    static TCacheTabela cache;
    return cache;
}

Decimal DecimalDe(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }
Decimal Centavos(const Decimal& v) { return v.Arredondado(2); }

}

// Nothing in the cache expires by itself: once loaded, a table is served from memory until another
// replaces it or this runs.
void LimparCacheTabelaPreco() {
    TCacheTabela& c = Cache();
    c.tabela = 0;
    c.modo.clear();
    c.taxa = Decimal();
    c.produtos.clear();
    c.cliente = 0;
    c.tabelaDoCliente = 0;
}

// Asks the database on each call, so a change of the company's setting is seen at the next lookup.
bool UsaTabelaPreco(TDados& d) {
    try {
        if (!d.Conexao.Conectado()) return false;
        TConsulta q(d.Conexao, QStringLiteral("select TABELA_PRECO from EMPRESA where CODIGO = :E"));
        q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Abrir();
        return !q.Vazia() && q.Campo(0).ComoTexto() == QLatin1String("S");
    } catch (const std::exception&) {
        return false;
    }
}

int TabelaPrecoDoCliente(TDados& d, int cliente) {
    if (cliente <= 0 || !UsaTabelaPreco(d)) return 0;
    TCacheTabela& c = Cache();
    // An answer of 0 is remembered too. The answer depends on d.idEmpresa, which is not part of
    // the key, so it holds only while the active company stays the same.
    if (cliente == c.cliente) return c.tabelaDoCliente;
    try {
        TConsulta q(d.Conexao, QStringLiteral("select t.CODIGO from PESSOA p join TABELA_PRECO t on t.CODIGO = "
                                              "p.TABELA_PRECO_PESSOA where p.CODIGO = :C and t.ATIVO = 'S' and "
                                              "t.FKEMPRESA = :E"));
        q.Param(QStringLiteral("C")).ComoInteiro(cliente);
        q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Abrir();
        const int tabela = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
        // Stored after the query has succeeded, so a failure is not remembered as "no table" and
        // the next call asks again.
        c.cliente = cliente;
        c.tabelaDoCliente = tabela;
        return tabela;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("nao foi possivel ler a tabela do cliente"),
                QStringLiteral("cliente %1: %2").arg(cliente).arg(MensagemDaExcecao(e)));
        return 0;
    }
}

void CarregarTabelaPreco(TDados& d, int tabela) {
    TCacheTabela& c = Cache();
    // Table 0 is kept out of the shortcut because 0 also marks an empty cache.
    if (tabela == c.tabela && tabela != 0) return;
    c.produtos.clear();
    // The cache counts as empty until every row is in; the number is set last. A table that is not
    // found, or a read that fails midway, therefore cannot pass for a loaded one.
    c.tabela = 0;
    try {
        TConsulta t(d.Conexao, QStringLiteral("select coalesce(MODO, 'P'), coalesce(ACRESCIMO, 0) from TABELA_PRECO "
                                              "where CODIGO = :T"));
        t.Param(QStringLiteral("T")).ComoInteiro(tabela);
        t.Abrir();
        if (t.Vazia()) return;
        c.modo = t.Campo(0).ComoTexto().trimmed();
        c.taxa = DecimalDe(t.Campo(1));
        TConsulta p(d.Conexao, QStringLiteral("select FK_PRODUTO, VALOR, FATOR from TABELA_PRECO_PROD_DETALHE where "
                                              "FK_TAB_PRECO = :T order by CODIGO"));
        p.Param(QStringLiteral("T")).ComoInteiro(tabela);
        p.Abrir();
        for (p.Primeiro(); !p.Eof(); p.Proximo()) {
            const int produto = p.Campo(0).ComoInteiro();
            // insert replaces an earlier entry, and the rows come by CODIGO: if a product has two
            // rows in the table, the one with the higher CODIGO wins.
            if (produto > 0) c.produtos.insert(produto, {DecimalDe(p.Campo(1)), DecimalDe(p.Campo(2))});
        }
        c.tabela = tabela;
        LogInfo(kArea, QStringLiteral("tabela carregada"),
                QStringLiteral("tabela %1, %2 produto(s)").arg(tabela).arg(c.produtos.size()));
    } catch (const std::exception& e) {
        c.tabela = 0;
        c.modo.clear();
        c.taxa = Decimal();
        c.produtos.clear();
        LogErro(kArea, QStringLiteral("nao foi possivel carregar a tabela"),
                QStringLiteral("tabela %1: %2").arg(tabela).arg(MensagemDaExcecao(e)));
    }
}

TPrecoDaTabela PrecoPelaTabela(TDados& d, int tabela, int produto, const Decimal& precoLista) {
    TPrecoDaTabela r;
    if (tabela <= 0 || produto <= 0) return r;
    CarregarTabelaPreco(d, tabela);
    const TCacheTabela& c = Cache();
    // CarregarTabelaPreco returns nothing and swallows its errors, so this comparison is how a
    // failed load is noticed.
    if (c.tabela != tabela) return r;
    const Decimal zero;
    // Any mode other than "F" is a rate over the list price: list 50.00 with a rate of 10 gives 50
    // + 500 / 100 = 55.00.
    if (c.modo != QLatin1String("F")) {
        // A rate of 0 answers "not found" rather than the list price, which leaves the caller free
        // to apply promotion and wholesale.
        if (c.taxa.EhZero() || precoLista <= zero) return r;
        const Decimal preco = Centavos(precoLista + (precoLista * c.taxa).Dividido(kCem, 10));
        // A rate of -100 or lower would bring the price to 0 or below; it is logged and treated as
        // no price.
        if (preco > zero) return {true, preco};
        LogAviso(kArea, QStringLiteral("taxa da tabela zeraria o preco - ignorada"),
                 QStringLiteral("tabela %1, taxa %2%, lista %3")
                     .arg(tabela)
                     .arg(c.taxa.ComEscala(2).ParaTexto(), precoLista.ComEscala(2).ParaTexto()));
        return r;
    }
    const auto it = c.produtos.constFind(produto);
    if (it == c.produtos.constEnd()) return r;
    // A fixed price is returned as stored, unrounded, and needs no list price. The factor does:
    // 80.00 with 0.95 gives 76.00.
    if (it->Valor > zero) return {true, it->Valor};
    if (it->Fator > zero && precoLista > zero) return {true, Centavos(precoLista * it->Fator)};
    return r;
}

bool PrecoDoCliente(TDados& d, int cliente, int produto, const Decimal& precoLista, Decimal& preco) {
    // Set before any lookup, so the caller holds a usable price even when the answer is false.
    preco = precoLista;
    const int tabela = TabelaPrecoDoCliente(d, cliente);
    if (tabela == 0) return false;
    const TPrecoDaTabela r = PrecoPelaTabela(d, tabela, produto, precoLista);
    if (!r.Achou) return false;
    preco = r.Preco;
    return true;
}

Decimal PrecoVigente(const Decimal& precoLista, const Decimal& precoAtacado, const Decimal& qtdAtacado,
                     const Decimal& promoVarejo, const Decimal& promoAtacado, const QDate& inicioPromocao,
                     const QDate& fimPromocao, const Decimal& quantidade) {
    const Decimal zero;
    const QDate hoje = Relogio::Hoje();
    // An empty date is the earliest date: no end date, no promotion.
    const bool inicioOk = !inicioPromocao.isValid() || inicioPromocao <= hoje;
    // Both ends of the window are inclusive: a promotion ending today still applies today.
    const bool fimOk = fimPromocao.isValid() && hoje <= fimPromocao;
    // A band quantity of 0 switches the band off; a band of 12 is reached at exactly 12.
    const bool naFaixa = qtdAtacado > zero && quantidade >= qtdAtacado;
    Decimal preco = precoLista;
    // Inside the window the ordinary wholesale price is not considered. With list 10, wholesale 8
    // from 12 units and a retail promotion of 9 alone, 12 units cost 9 each during the promotion
    // and 8 outside it.
    if (inicioOk && fimOk) {
        if (promoVarejo > zero) preco = promoVarejo;
        if (naFaixa && promoAtacado > zero) preco = promoAtacado;
    } else if (naFaixa && precoAtacado > zero) {
        preco = precoAtacado;
    }
    return preco;
}

int ReprecificarVendaPeloCliente(TDados& d, int venda, int cliente, TTransacao* transacao) {
    if (venda <= 0 || !UsaTabelaPreco(d)) return 0;
    const int tabela = TabelaPrecoDoCliente(d, cliente);
    if (tabela == 0) return 0;
    try {
        const int mudadas = GravarNaTransacao(d.Conexao, transacao, [&](TTransacao& tr) {
            // Read in the writing transaction: the caller's lines not yet
            // committed are re-priced too.
            TConsulta linhas(d.Conexao, QStringLiteral("select CODIGO, ID_PRODUTO, coalesce(QTD, 0), coalesce(PRECO, 0), "
                                                       "coalesce(VDESCONTO, 0), coalesce(ACRESCIMO, 0), coalesce(PR_VENDA, "
                                                       "PRECO, 0) from VENDAS_DETALHE where FKVENDA = :V order by CODIGO"),
                             &tr);
            linhas.Param(QStringLiteral("V")).ComoInteiro(venda);
            linhas.Abrir();
            int n = 0;
            TConsulta muda(d.Conexao, QStringLiteral("update VENDAS_DETALHE set PRECO = :P, VALOR_ITEM = :VI, TOTAL = :T "
                                                     "where CODIGO = :C"),
                           &tr);
            for (linhas.Primeiro(); !linhas.Eof(); linhas.Proximo()) {
                // The table works on the line's PR_VENDA, with PRECO as fallback when that is
                // null. This keeps a repeated run from adding the rate twice: PR_VENDA 50.00 at
                // 10% gives 55.00 each time, while starting from PRECO would give 60.50 on the
                // second run.
                const TPrecoDaTabela r =
                    PrecoPelaTabela(d, tabela, linhas.Campo(1).ComoInteiro(), DecimalDe(linhas.Campo(6)));
                if (!r.Achou) continue;
                const Decimal novo = Centavos(r.Preco);
                // Compared in cents, so a line already at the table's price is neither written nor
                // counted.
                if (novo == Centavos(DecimalDe(linhas.Campo(3)))) continue;
                const Decimal valorItem = Centavos(novo * DecimalDe(linhas.Campo(2)));
                muda.Param(QStringLiteral("P")).ComoDecimal(novo);
                muda.Param(QStringLiteral("VI")).ComoDecimal(valorItem);
                // The line's discount and surcharge stay as amounts, not percentages: 3 x 55.00 =
                // 165.00, less 5.00, plus 2.00, gives 162.00.
                muda.Param(QStringLiteral("T")).ComoDecimal(valorItem - DecimalDe(linhas.Campo(4)) + DecimalDe(linhas.Campo(5)));
                muda.Param(QStringLiteral("C")).ComoInteiro(linhas.Campo(0).ComoInt64());
                muda.Executar();
                ++n;
            }
            // The header is summed again after the line updates and in the same transaction, so it
            // sees the new values. Items of 165.00 and 35.00 with a header discount of 10.00 give
            // SUBTOTAL 200.00 and TOTAL 190.00.
            if (n > 0) {
                TConsulta cabecalho(d.Conexao,
                                    QStringLiteral("update VENDAS_MASTER m set SUBTOTAL = (select coalesce(sum(VALOR_ITEM), 0) "
                                                   "from VENDAS_DETALHE where FKVENDA = m.CODIGO), TOTAL = (select "
                                                   "coalesce(sum(VALOR_ITEM), 0) from VENDAS_DETALHE where FKVENDA = "
                                                   "m.CODIGO) - coalesce(DESCONTO, 0) + coalesce(ACRESCIMO, 0) where "
                                                   "CODIGO = :V"),
                                    &tr);
                cabecalho.Param(QStringLiteral("V")).ComoInteiro(venda);
                cabecalho.Executar();
            }
            return n;
        });
        if (mudadas > 0)
            LogInfo(kArea, QStringLiteral("venda reprecificada pela tabela do cliente"),
                    QStringLiteral("venda %1, cliente %2, tabela %3, %4 item(ns)").arg(venda).arg(cliente).arg(tabela).arg(mudadas));
        return mudadas;
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("nao foi possivel reprecificar a venda"),
                QStringLiteral("venda %1, cliente %2: %3").arg(venda).arg(cliente).arg(MensagemDaExcecao(e)));
        return 0;
    }
}

// Writes the product's lines only; unlike ReprecificarVendaPeloCliente, it does not touch the
// totals in VENDAS_MASTER.
int ReconferirFaixaAtacado(TDados& d, int venda, int produto, int cliente, const QString& areaDoLog,
                           TTransacao* transacao) {
    if (venda <= 0 || produto <= 0) return 0;
    try {
        // This query must stay open through the transaction below, where its promotion fields are
        // read.
        TConsulta p(d.Conexao, QStringLiteral("select coalesce(PR_VENDA, 0), coalesce(PRECO_ATACADO, 0), "
                                              "coalesce(QTD_ATACADO, 0), coalesce(PRECO_PROMO_VAREJO, 0), "
                                              "coalesce(PRECO_PROMO_ATACADO, 0), coalesce(PREFIXO_BALANCA, ''), "
                                              "INICIO_PROMOCAO, FIM_PROMOCAO from PRODUTO where CODIGO = :P"));
        p.Param(QStringLiteral("P")).ComoInteiro(produto);
        p.Abrir();
        // A product with a PREFIXO_BALANCA is left alone, whatever its quantity.
        if (p.Vazia() || !p.Campo(5).ComoTexto().trimmed().isEmpty()) return 0;
        const Decimal lista = DecimalDe(p.Campo(0)), atacado = DecimalDe(p.Campo(1)), qtdAtacado = DecimalDe(p.Campo(2));
        if (qtdAtacado <= Decimal() || atacado <= Decimal()) return 0;
        Decimal daTabela;
        // When the customer's table prices the product, the band does not apply and the lines stay
        // as they are; the price handed back is not used.
        if (PrecoDoCliente(d, cliente, produto, lista, daTabela)) return 0;
        // Declared outside the lambda because the log after the transaction reports both.
        Decimal total, novo;
        const int linhas = GravarNaTransacao(d.Conexao, transacao, [&](TTransacao& tr) {
            // The quantity counts the caller's lines not yet committed.
            TConsulta soma(d.Conexao, QStringLiteral("select coalesce(sum(QTD), 0) from VENDAS_DETALHE where FKVENDA = :V "
                                                     "and ID_PRODUTO = :P"),
                           &tr);
            soma.Param(QStringLiteral("V")).ComoInteiro(venda);
            soma.Param(QStringLiteral("P")).ComoInteiro(produto);
            soma.Abrir();
            // The band is judged on all the product's lines together: two lines of 6 reach a band
            // of 12 and both take its price. If the sum later falls to 10, the same path brings
            // them back to the list price.
            total = DecimalDe(soma.Campo(0));
            novo = Centavos(PrecoVigente(lista, atacado, qtdAtacado, DecimalDe(p.Campo(3)), DecimalDe(p.Campo(4)),
                                         p.Campo(6).ComoData(), p.Campo(7).ComoData(), total));
            // Keeps a price of 0 off the lines, as when the list price is 0 and the quantity is
            // below the band.
            if (novo <= Decimal()) return 0;
            // Lines with a discount are filtered out, which is why TOTAL has no discount term. The
            // last condition skips lines already at this price, so the count covers real changes.
            TConsulta muda(d.Conexao, QStringLiteral("update VENDAS_DETALHE set PRECO = :P1, VALOR_ITEM = QTD * :P2, TOTAL = "
                                                     "QTD * :P3 + coalesce(ACRESCIMO, 0) where FKVENDA = :V and ID_PRODUTO "
                                                     "= :PROD and coalesce(VDESCONTO, 0) = 0 and coalesce(PRECO, 0) <> :P4"),
                           &tr);
            // The one price is bound under four names, one for each place where the update uses
            // it.
            for (const char* n : {"P1", "P2", "P3", "P4"}) muda.Param(QLatin1String(n)).ComoDecimal(novo);
            muda.Param(QStringLiteral("V")).ComoInteiro(venda);
            muda.Param(QStringLiteral("PROD")).ComoInteiro(produto);
            muda.Executar();
            return muda.RegistrosAfetados();
        });
        if (linhas > 0)
            LogInfo(areaDoLog, QStringLiteral("preco devolvido pela faixa de atacado"),
                    QStringLiteral("venda %1, produto %2, quantidade %3, preco %4, %5 linha(s)")
                        .arg(venda)
                        .arg(produto)
                        .arg(total.ComEscala(3).ParaTexto(), novo.ComEscala(4).ParaTexto())
                        .arg(linhas));
        return linhas;
    } catch (const std::exception& e) {
        LogErro(areaDoLog, QStringLiteral("nao foi possivel reconferir a faixa de atacado"),
                QStringLiteral("venda %1, produto %2: %3").arg(venda).arg(produto).arg(MensagemDaExcecao(e)));
        return 0;
    }
}
