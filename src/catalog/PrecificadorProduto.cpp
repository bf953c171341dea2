#include "catalog/PrecificadorProduto.h"

#include "core/data/PrecosProduto.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"

namespace {
const Decimal kCem = Decimal::DeInteiro(100);
// Digits kept in a quotient before the final rounding to cents.
constexpr int kCasasDoQuociente = 10;
}

Decimal AplicarPercentual(const Decimal& base, const Decimal& percentual) {
    return (base + (base * percentual).Dividido(kCem, kCasasDoQuociente)).Arredondado(2);
}

Decimal PrecoPelaMargem(const Decimal& custo, const Decimal& margem) { return AplicarPercentual(custo, margem); }

Decimal PercentualSobre(const Decimal& base, const Decimal& valor) {
    if (base.EhZero()) return Decimal(0, 2);
    return ((valor * kCem).Dividido(base, kCasasDoQuociente) - kCem).Arredondado(2);
}

Decimal MargemDoPreco(const Decimal& custo, const Decimal& venda) {
    if (custo.EhZero()) return Decimal(0, 2);
    const Decimal margem = PercentualSobre(custo, venda);
    return margem < Decimal() ? Decimal(0, 2) : margem;
}

// ---------------------------------------------------------------- the register's prices

namespace {
const Decimal kZero;

// Changed by the user: the stored value differs by more than 0,00004, or
// was null and the new value is not 0.
bool Alterado(const std::optional<TPrecosGravados>& gravados, std::optional<Decimal> TPrecosGravados::*coluna,
              const Decimal& novo) {
    if (!gravados) return false;
    const std::optional<Decimal>& lido = (*gravados).*coluna;
    if (!lido) return !novo.EhZero();
    const Decimal dif = novo - *lido;
    return (dif < kZero ? -dif : dif) > Decimal(4, 5);
}

QString Fmt2(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }

// Cost from purchase price and costs, then the sale price from the cost.
void CustoEVendaPelaCompra(TPrecosDoProduto& p) {
    p.PrCusto2 = AplicarPercentual(p.PrCusto, p.PercCusto);
    p.PrVenda = PrecoPelaMargem(p.PrCusto2, p.Margem);
}
}

TPrecosDoCadastro::TPrecosDoCadastro(const Decimal& precoAoAbrir)
    : m_precoAoAbrir(precoAoAbrir > kZero ? precoAoAbrir : Decimal(0, 2)) {}

void TPrecosDoCadastro::AoSairDoCampo(TPrecosDoProduto& p, TCampoPreco campo) {
    switch (campo) {
    case TCampoPreco::PrCusto:
        if (p.PrCusto > kZero) CustoEVendaPelaCompra(p);
        p.PrCustoAnterior = p.PrCusto;
        break;
    case TCampoPreco::PercCusto:
        if (p.PrCusto > kZero) CustoEVendaPelaCompra(p);
        break;
    case TCampoPreco::PrCusto2:
        if (p.PrCusto > kZero && p.PrCusto2 > kZero) {
            p.PercCusto = PercentualSobre(p.PrCusto, p.PrCusto2);
            p.PrVenda = PrecoPelaMargem(p.PrCusto2, p.Margem);
        }
        break;
    case TCampoPreco::Margem:
        if (p.PrCusto2 > kZero) p.PrVenda = PrecoPelaMargem(p.PrCusto2, p.Margem);
        break;
    case TCampoPreco::PrVenda:
    case TCampoPreco::QtdAtacado:
    case TCampoPreco::PrecoAtacado:
        if (p.PrCusto2 > kZero) p.Margem = MargemDoPreco(p.PrCusto2, p.PrVenda);
        break;
    }
}

void TPrecosDoCadastro::ReconciliarAoGravar(TPrecosDoProduto& p, int produto,
                                            const std::optional<TPrecosGravados>& gravados) {
    if (!(p.PrCusto > kZero)) return;
    const Decimal daTela = p.PrCusto2.Arredondado(2);
    const Decimal calculado = AplicarPercentual(p.PrCusto, p.PercCusto);
    const bool compraOuCustos = Alterado(gravados, &TPrecosGravados::PrCusto, p.PrCusto) ||
                                Alterado(gravados, &TPrecosGravados::PercCusto, p.PercCusto);
    const bool custo = Alterado(gravados, &TPrecosGravados::PrCusto2, p.PrCusto2);
    const Decimal dif = daTela - calculado;
    if (!(daTela > kZero) || (compraOuCustos && !custo)) {
        p.PrCusto2 = calculado;
    } else if ((dif < kZero ? -dif : dif) > Decimal(4, 3)) {
        p.PrCusto2 = daTela;
        p.PercCusto = PercentualSobre(p.PrCusto, daTela);
        LogInfo(QStringLiteral("Produtos"), QStringLiteral("custo da tela mantido no gravar"),
                QStringLiteral("produto %1 | compra %2 | custo %3 | % custos %4")
                    .arg(produto)
                    .arg(Fmt2(p.PrCusto), Fmt2(daTela), Fmt2(p.PercCusto)));
    } else {
        p.PrCusto2 = calculado;
    }
    if (p.PrVenda.EhZero() && p.Margem > kZero) p.PrVenda = PrecoPelaMargem(p.PrCusto2, p.Margem);
}

bool TPrecosDoCadastro::RegistrarPrecoAnterior(TDados& dados, int produto, const Decimal& prVenda) const {
    if (prVenda == m_precoAoAbrir) return false;
    if (GravaUltimoPreco(dados, produto, m_precoAoAbrir)) return true;
    MostrarErro(QStringLiteral("Falha"), QStringLiteral("Falha ao gravar último preço"));
    return false;
}
