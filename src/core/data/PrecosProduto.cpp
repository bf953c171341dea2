/*
 * Writes prices, costs, stock and price history of products. AjustaPreco and AjustaCusto only
 * describe the new field values in a lambda; EditarProduto runs it on the row opened in the shared
 * query qryAjustaPreco and handles transaction, clamping and errors. The other writers send their
 * own SQL statement and do not touch that shared query. They differ in who commits: EditarProduto
 * closes the level it began, AtualizaEstoque and GravaUltimoPreco leave the commit to others, and
 * AlteraDataPreco commits an active transaction itself.
 */
#include "core/data/PrecosProduto.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <functional>

namespace {
const QString kCompras = QStringLiteral("Compras");
const QString kProdutos = QStringLiteral("Produtos");
const Decimal kCem = Decimal::DeInteiro(100);
const Decimal kZero;
// Digits the margin column keeps.
constexpr int kCasasDaMargem = 2;

QDate Hoje() { return Relogio::Agora().date(); }

// A null column counts as zero, so the calculations and comparisons below need no null case.
Decimal Valor(const TConsultaCompartilhada& q, const QString& campo) {
    const TCampo c = q.Campo(campo);
    return c.EhNulo() ? Decimal() : c.ComoDecimal();
}

void Definir(TConsultaCompartilhada& q, const QString& campo, const Decimal& v) {
    q.Definir(campo, QVariant::fromValue(v));
}

// Full cost: purchase cost plus the product's cost percentage, in cents.
Decimal CustoComPercentual(const Decimal& custo, const Decimal& percentual) {
    // Cost 12.34 with 5 percent: 61.70 / 100 = 0.617, plus 12.34 is 12.957, stored as 12.96.
    return ArredondarCentavos((percentual * custo).Dividido(kCem, 8) + custo);
}

// Margin of a sale price over a full cost, in percent, at `casas` decimals.
Decimal MargemSobre(const Decimal& venda, const Decimal& custo2, int casas) {
    // custo2 must not be zero, so callers test it first. Sale 15 over cost 12 gives 300 / 12 =
    // 25.00. Multiplying before dividing leaves a single rounding, at the end.
    return ((venda - custo2) * kCem).Dividido(custo2, casas);
}

// Edits the product in qryAjustaPreco inside a savepoint of the caller's
// transaction, or in a transaction of its own that it commits. A failure rolls
// back only the adjustment (the purchase's pending rows stay), is logged and
// gives false; a success leaves the caller's transaction open for the caller
// to commit.
bool EditarProduto(TDados& d, int produto, const QString& rotina,
                   const std::function<void(TConsultaCompartilhada&)>& alterar) {
    TConsultaCompartilhada& q = ConsultasDe(d).Q(QStringLiteral("qryAjustaPreco"));
    // Zero means that no transaction was begun here, so the handler below has nothing to roll
    // back.
    int nivel = 0;
    try {
        q.Fechar();
        q.Param(QStringLiteral("COD")) = produto;
        q.Abrir();
        // Leaves before Iniciar, so an unknown product needs no rollback and writes no log line.
        if (q.Vazia()) return false;
        d.Transacao.Iniciar();
        // The depth is read after Iniciar, so it identifies the level that belongs to this call.
        nivel = d.Transacao.Nivel();
        q.Editar();
        alterar(q);
        // Runs after the lambda and so covers both callers: sale 8 over full cost 10 gives -20,
        // which is stored as 0.
        if (Valor(q, QStringLiteral("MARGEM")) < kZero) Definir(q, QStringLiteral("MARGEM"), Decimal());
        // The column is optional in the query; without this test a query lacking it would be asked
        // to set an absent field.
        if (q.TemCampo(QStringLiteral("DT_ULT_COMP"))) q.Definir(QStringLiteral("DT_ULT_COMP"), Hoje());
        q.Postar();
        d.Transacao.Commit();
        return true;
    } catch (const std::exception& e) {
        // The query is shared, so a pending edit is dropped here rather than left for its next
        // user.
        if (q.EmEdicao()) q.Cancelar();
        try {
            // If the depth has already fallen below the recorded one, this call's level is gone
            // and a rollback would hit the caller's work. A failing rollback is swallowed so that
            // the first error is still the one logged.
            if (nivel > 0 && d.Transacao.Ativa() && d.Transacao.Nivel() >= nivel) d.Transacao.Rollback();
        } catch (const std::exception&) {
        }
        LogErro(kCompras, QStringLiteral("erro"),
                rotina + QStringLiteral(" produto ") + QString::number(produto) + QStringLiteral(": ") + MensagemDaExcecao(e));
        return false;
    }
}
}

// The two steps can differ from a single rounding: 1.00496 becomes 1.0050 and then 1.01, while
// going straight to cents would give 1.00.
Decimal ArredondarCentavos(const Decimal& valor) { return valor.Arredondado(4).Arredondado(2); }

// Works in one of two directions. With bAjusteCompra, or when the product has no positive margin,
// the sale price is taken and the margin follows from it. Otherwise the stored margin rules,
// `venda` is ignored and the price is computed: margin 25 over full cost 12 gives 3 + 12 = 15.00.
bool AjustaPreco(TDados& d, int produto, int compra, const Decimal& preco, const Decimal& venda, bool bAjusteCompra,
                 bool bAtualizaCusto) {
    if (produto < 1) return false;
    return EditarProduto(d, produto, QStringLiteral("AjustaPreco"), [&](TConsultaCompartilhada& q) {
        // Must come before the branches below, which may overwrite PR_VENDA.
        Definir(q, QStringLiteral("PR_VENDA_ANTERIOR"), Valor(q, QStringLiteral("PR_VENDA")));
        if (bAtualizaCusto) {
            // A price of zero or less keeps the stored cost; the full cost is recomputed in both
            // cases from whatever PR_CUSTO then holds.
            if (preco > kZero) Definir(q, QStringLiteral("PR_CUSTO"), ArredondarCentavos(preco));
            Definir(q, QStringLiteral("PR_CUSTO2"),
                    CustoComPercentual(Valor(q, QStringLiteral("PR_CUSTO")), Valor(q, QStringLiteral("PERC_CUSTO"))));
        }
        // Read after the cost block, so that margin and price use the new full cost.
        const Decimal custo2 = Valor(q, QStringLiteral("PR_CUSTO2"));
        const Decimal margem = Valor(q, QStringLiteral("MARGEM"));
        if (bAjusteCompra || margem <= kZero) {
            // Without a positive `venda` the stored price stays, and the margin is still
            // recalculated from it.
            if (venda > kZero) Definir(q, QStringLiteral("PR_VENDA"), venda.Arredondado(2));
            if (custo2 > kZero)
                Definir(q, QStringLiteral("MARGEM"), MargemSobre(Valor(q, QStringLiteral("PR_VENDA")), custo2, 2));
        } else {
            // The price column keeps cents: the margin's price is rounded there, half away from zero.
            Definir(q, QStringLiteral("PR_VENDA"), ((margem * custo2).Dividido(kCem, 8) + custo2).Arredondado(2));
        }
        q.Definir(QStringLiteral("ULT_COMPRA"), compra);
    });
}

// A positive `custo` is taken as the full cost and PERC_CUSTO is derived from it: purchase 10 and
// full cost 12 give 20.00. Otherwise the stored percentage builds the full cost: 10 with 20
// percent gives 12.00.
bool AjustaCusto(TDados& d, int produto, const Decimal& compra, const Decimal& custo) {
    if (produto < 1 || compra <= kZero) return false;
    return EditarProduto(d, produto, QStringLiteral("AjustaCusto"), [&](TConsultaCompartilhada& q) {
        Definir(q, QStringLiteral("PR_CUSTO_ANTERIOR"), Valor(q, QStringLiteral("PR_CUSTO")));
        // A tiny positive purchase such as 0.004 passes the entry test but becomes 0.00 here,
        // which is why prCusto is tested again before it divides.
        const Decimal prCusto = ArredondarCentavos(compra);
        Definir(q, QStringLiteral("PR_CUSTO"), prCusto);
        Decimal custo2 = ArredondarCentavos(custo);
        if (custo <= kZero) {
            custo2 = CustoComPercentual(prCusto, Valor(q, QStringLiteral("PERC_CUSTO")));
        } else if (prCusto > kZero) {
            Definir(q, QStringLiteral("PERC_CUSTO"), MargemSobre(custo2, prCusto, 2));
        }
        Definir(q, QStringLiteral("PR_CUSTO2"), custo2);
        // A sale price below the new full cost gives a negative margin, which EditarProduto then
        // raises to zero.
        if (custo2 > kZero)
            Definir(q, QStringLiteral("MARGEM"), MargemSobre(Valor(q, QStringLiteral("PR_VENDA")), custo2, kCasasDaMargem));
    });
}

// The database does the addition, so no quantity is read first, and a negative Qtd lowers the
// stock. A product the filter excludes is passed over without an error, while database errors
// reach the caller.
void AtualizaEstoque(TDados& d, const Decimal& Qtd, qint64 IdProduto) {
    TConsulta q(d.Conexao, QStringLiteral("update produto set qtd_atual = qtd_atual + :qtd where (codigo=:cod) and "
                                          "((servico is null) or servico='N') and ((coalesce(composicao,'N') <> 'S') "
                                          "or (coalesce(fabricado,'N') = 'S'))"));
    q.Param(QStringLiteral("qtd")) = QVariant::fromValue(Qtd);
    q.Param(QStringLiteral("cod")) = IdProduto;
    q.Executar();
}

bool GravaUltimoPreco(TDados& d, int IdProduto, const Decimal& UltimoPreco, TTransacao* transacao) {
    try {
        TConsulta q(d.Conexao, QStringLiteral("insert into PROD_ULTIMOS_PRECOS (CODIGO, FKPRODUTO, ULTIMO_PRECO, "
                                              "DT_ULTIMO_PRECO, USUARIO) values (:CODIGO, :PRODUTO, :PRECO, :DATA, :USUARIO)"),
                    transacao);
        // The number is drawn with the same `transacao` as the insert that uses it.
        q.Param(QStringLiteral("CODIGO")) =
            d.Numerador(QStringLiteral("PROD_ULTIMOS_PRECOS"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, transacao);
        q.Param(QStringLiteral("PRODUTO")) = IdProduto;
        q.Param(QStringLiteral("PRECO")) = QVariant::fromValue(UltimoPreco);
        q.Param(QStringLiteral("DATA")) = Hoje();
        // Only the first 30 characters of the user name are stored.
        q.Param(QStringLiteral("USUARIO")) = d.vUsuario.left(30);
        q.Executar();
        LogInfo(kProdutos, QStringLiteral("preco anterior no historico"),
                QStringLiteral("produto %1 | ").arg(IdProduto) + DoisDecimais(UltimoPreco));
        return true;
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("preco anterior fora do historico"),
                QStringLiteral("produto %1 | ").arg(IdProduto) + MensagemDaExcecao(e));
        return false;
    }
}

// True means that the statement ran, not that the product had any history; a failure gives false
// without a log line.
bool DeletarUltimoPreco(TDados& d, int IdProduto) {
    try {
        TConsulta q(d.Conexao, QStringLiteral("delete from PROD_ULTIMOS_PRECOS where FKPRODUTO = :P"));
        q.Param(QStringLiteral("P")) = IdProduto;
        q.Executar();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void AlteraDataPreco(TDados& d, int Codigo) {
    TConsulta q(d.Conexao, QStringLiteral("update PRODUTO set DATA_PRECO = :D where CODIGO = :C"));
    q.Param(QStringLiteral("D")) = Hoje();
    q.Param(QStringLiteral("C")) = Codigo;
    q.Executar();
    // An active transaction is committed even when the caller began it, so call this only when its
    // pending writes may be made final.
    if (d.Transacao.Ativa()) d.Transacao.Commit();
}
