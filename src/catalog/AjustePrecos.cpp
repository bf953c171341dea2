#include "catalog/AjustePrecos.h"

#include "catalog/GravacaoNaTransacao.h"
#include "catalog/PrecificadorProduto.h"
#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <stdexcept>

namespace {
bool PesquisaPorParte(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select PESQUISA_POR_PARTE from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}
const Decimal kMaximo = Decimal::DeInteiro(999999999);
const QString kCalculadoDemais =
    QString::fromUtf8("O preço calculado passa de 999.999.999: confira o preço de compra, o % de custo e a margem.");

QString ForaDoLimite(const TLinhaPreco& l) {
    for (const Decimal* v : {&l.PrCusto, &l.PercCusto, &l.Margem, &l.PrVenda})
        if (*v < Decimal() || *v > kMaximo) return QString::fromUtf8("Digite um valor entre 0 e 999.999.999.");
    return {};
}
}  // namespace

std::unique_ptr<TConsulta> ConsultaAjustePrecos(TDados& d, TColunaBuscaPreco coluna, const QString& busca) {
    static const char* const campos[] = {"CODIGO", "REFERENCIA", "CODBARRA", "DESCRICAO"};
    const QString campo = QLatin1String(campos[int(coluna)]);
    const QString t = busca.trimmed();
    QString sql = QStringLiteral("select CODIGO, REFERENCIA, CODBARRA, DESCRICAO, PR_CUSTO, PERC_CUSTO, PR_CUSTO2, MARGEM, PR_VENDA "
                                 "from PRODUTO where ATIVO = 'S'");
    bool numero = true;
    const qint64 codigo = t.toLongLong(&numero);
    if (!t.isEmpty()) {
        if (coluna == TColunaBuscaPreco::Codigo) sql += numero ? QStringLiteral(" and CODIGO = :B") : QStringLiteral(" and 1 = 0");
        else sql += QStringLiteral(" and %1 like :B").arg(campo);
    }
    auto q = std::make_unique<TConsulta>(d.Conexao, sql + QStringLiteral(" order by ") + campo);
    if (!t.isEmpty() && coluna == TColunaBuscaPreco::Codigo && numero) q->Param(QStringLiteral("B")).ComoInteiro(codigo);
    if (!t.isEmpty() && coluna != TColunaBuscaPreco::Codigo) {
        const bool parte = coluna == TColunaBuscaPreco::Descricao && PesquisaPorParte(d);
        q->Param(QStringLiteral("B")).ComoTexto((parte ? QStringLiteral("%") : QString()) + t + QStringLiteral("%"));
    }
    q->SobDemanda = true;
    return q;
}

QString RecalcularLinhaPreco(TLinhaPreco& l) {
    if (const QString r = ForaDoLimite(l); !r.isEmpty()) return r;
    TLinhaPreco nova = l;
    try {
        nova.PrCusto2 = AplicarPercentual(l.PrCusto, l.PercCusto);
        nova.PrVenda = PrecoPelaMargem(nova.PrCusto2, l.Margem);
    } catch (const std::overflow_error&) {
        return kCalculadoDemais;
    }
    if (nova.PrCusto2 > kMaximo || nova.PrVenda > kMaximo) return kCalculadoDemais;
    l = nova;
    return {};
}

QString GravarLinhaPreco(TDados& d, const TLinhaPreco& l, const Decimal& vendaAnterior) {
    if (const QString r = ForaDoLimite(l); !r.isEmpty()) return r;
    if (l.PrCusto2 > kMaximo) return kCalculadoDemais;
    if (l.PrCusto > l.PrVenda)
        return QString::fromUtf8("O preço de compra (%1) é maior que o preço de venda (%2). Corrija antes de gravar.")
            .arg(l.PrCusto.Arredondado(2).ParaTexto().replace('.', ','), l.PrVenda.Arredondado(2).ParaTexto().replace('.', ','));
    GravarNoEstoque(d.Conexao, QStringLiteral("Produtos"), QStringLiteral("ajuste de precos do produto %1").arg(l.Codigo), [&](TTransacao& tr) {
        TConsulta u(d.Conexao, QStringLiteral("update PRODUTO set PR_CUSTO = :C, PERC_CUSTO = :PC, PR_CUSTO2 = :C2, MARGEM = :M, "
                                              "PR_VENDA = :V, DATA_PRECO = coalesce(:DP, DATA_PRECO) where CODIGO = :P"),
                    &tr);
        u.Param(QStringLiteral("C")).ComoDecimal(l.PrCusto.Arredondado(2));
        u.Param(QStringLiteral("PC")).ComoDecimal(l.PercCusto.Arredondado(2));
        u.Param(QStringLiteral("C2")).ComoDecimal(l.PrCusto2.Arredondado(2));
        u.Param(QStringLiteral("M")).ComoDecimal(l.Margem.Arredondado(2));
        u.Param(QStringLiteral("V")).ComoDecimal(l.PrVenda.Arredondado(2));
        // A new sale price stamps its day in the same write.
        if (l.PrVenda.Arredondado(2) == vendaAnterior.Arredondado(2)) u.Param(QStringLiteral("DP")).Nulo();
        else u.Param(QStringLiteral("DP")).ComoData(Relogio::Agora().date());
        u.Param(QStringLiteral("P")).ComoInteiro(l.Codigo);
        u.Executar();
    });
    return {};
}
