#include "purchases/entrada/CustoDaLinha.h"

#include "catalog/CustoEntrada.h"

using namespace LinhaDoBanco;

namespace {
const Decimal kZero;

TItemEntrada ItemDaLinha(const TLinha& l, const TContextoCusto& c) {
    TItemEntrada i;
    i.ValorProdutos = Dec(l, "VL_ITEM");
    i.ValorDesconto = Dec(l, "DESCONTO");
    i.ValorIPI = Dec(l, "VL_IPI");
    i.ValorST = Dec(l, "VL_ST");
    i.ValorFrete = Dec(l, "FRETE");
    i.ValorSeguro = Dec(l, "SEGURO");
    i.ValorDespesas = Dec(l, "DESPESAS");
    i.ValorICMS = Dec(l, "VL_ICMS");
    i.ValorPIS = Dec(l, "VL_PIS");
    i.ValorCOFINS = Dec(l, "VL_COFINS");
    i.QuantidadeVenda = Dec(l, "QTD_TOTAL") > kZero ? Dec(l, "QTD_TOTAL") : Dec(l, "QUANT_E");
    // The note-level amounts no line carries are shared by value.
    if (c.BaseRateio > kZero) {
        auto parte = [&](Decimal& campo, const Decimal& nota, const Decimal& soma) {
            if (!campo.EhZero()) return;
            Decimal resto = nota - soma;
            if (resto < Decimal(1, 2)) resto = Decimal();
            campo = RatearPorValor(i.ValorProdutos, c.BaseRateio, resto);
        };
        parte(i.ValorFrete, c.FreteNota, c.SomaFrete);
        parte(i.ValorSeguro, c.SeguroNota, c.SomaSeguro);
        parte(i.ValorDespesas, c.DespesasNota, c.SomaDespesas);
        parte(i.ValorDesconto, c.DescontoNota, c.SomaDesconto);
    }
    return i;
}

Decimal MargemDoProduto(const TContextoCusto& c, int produto) {
    const Decimal m = produto > 0 && c.MargemDoCadastro ? c.MargemDoCadastro(produto) : Decimal();
    return m > kZero ? m : c.LucroPadrao;
}
}  // namespace

QString ChaveDoLote(const TLinha& l) {
    const QString codigo = Txt(l, "ID_PRODUTO_FOR");
    return codigo.isEmpty() ? Txt(l, "CODBARRA") : codigo;
}

TContextoCusto MontarContextoCusto(const TLinha& m, const QList<TLinha>& linhas, bool impostosNoCusto, const Decimal& lucroPadrao,
                                   TModoCusteioBonificacao modo, const std::function<bool(const QString&)>& naoOneroso) {
    TContextoCusto c;
    c.FreteNota = Dec(m, "FRETE");
    c.SeguroNota = Dec(m, "SEGURO");
    c.DespesasNota = Dec(m, "OUTRAS_DESPESAS");
    c.DescontoNota = Dec(m, "DESCONTO");
    c.SubTotalNota = Dec(m, "SUB_TOTAL");
    c.ImpostosNoCusto = impostosNoCusto;
    c.LucroPadrao = lucroPadrao;
    c.Modo = modo;
    QHash<QString, TLoteBonificacao> lotes;
    for (const TLinha& l : linhas) {
        c.SomaFrete += Dec(l, "FRETE");
        c.SomaSeguro += Dec(l, "SEGURO");
        c.SomaDespesas += Dec(l, "DESPESAS");
        c.SomaDesconto += Dec(l, "DESCONTO");
        if (Dec(l, "FRETE").EhZero() && Dec(l, "SEGURO").EhZero() && Dec(l, "DESPESAS").EhZero()) c.BaseRateio += Dec(l, "VL_ITEM");
    }
    if (c.BaseRateio <= kZero) c.BaseRateio = c.SubTotalNota;
    for (const TLinha& l : linhas) {
        const QString chave = ChaveDoLote(l);
        if (chave.isEmpty()) continue;
        const TItemEntrada i = ItemDaLinha(l, TContextoCusto());
        TLoteBonificacao& lote = lotes[chave];
        Decimal liquido = i.ValorProdutos - i.ValorDesconto;
        if (liquido < kZero) liquido = i.ValorProdutos;
        const Decimal outros = i.ValorST + i.ValorIPI + i.ValorFrete + i.ValorSeguro + i.ValorDespesas;
        lote.QuantidadeRecebida += i.QuantidadeVenda;
        lote.CustosRecebidos += outros;
        if (naoOneroso(Txt(l, "CFOP")) || naoOneroso(Txt(l, "CFOP_E"))) {
            lote.TemBonificacao = true;
            ++c.BonificacaoItens;
            c.BonificacaoValor += liquido;
        } else {
            lote.QuantidadePaga += i.QuantidadeVenda;
            lote.ValorPago += liquido;
            lote.CustosPagos += outros;
        }
    }
    for (auto it = lotes.begin(); it != lotes.end(); ++it) {
        const Decimal custo = it->CustoUnitario(modo);
        if (custo >= kZero) c.CustoLote.insert(it.key(), custo);
        if (it->SoBrinde()) c.LoteSoBrinde.insert(it.key());
    }
    return c;
}

void RecalcularLinha(TLinha& l, const TContextoCusto& c, int modo) {
    const TItemEntrada item = ItemDaLinha(l, c);
    Decimal b = CustoUnitarioBase(item);
    if (b <= kZero) b = Dec(l, "PRECO_S");
    Decimal encargo, e;
    const Decimal margemDigitada = Dec(l, "PR_MARGEM");
    if (margemDigitada > kZero) {
        encargo = margemDigitada;
        e = ValorComPercentual(b, encargo);
    } else {
        e = c.ImpostosNoCusto ? CustoUnitarioEntrada(item, OpcoesCustoPadrao()) : b;
        encargo = PercentualSobreCusto(b, e);
    }
    Decimal f;
    const QString lote = ChaveDoLote(l);
    if (auto it = c.CustoLote.find(lote); !lote.isEmpty() && it != c.CustoLote.end()) {
        f = *it;
        encargo = PercentualSobreCusto(b, f);
    } else {
        f = e > kZero ? e : b;
    }
    Decimal p = Dec(l, "PR_VENDA"), m = Dec(l, "PR_SUGESTAO");
    const int produto = Int(l, "ID_PRODUTO_LOC");
    if (!lote.isEmpty() && c.LoteSoBrinde.contains(lote)) {
        m = Decimal();
        p = Decimal();
    } else if ((modo == kModoPreco || modo == kModoProduto) && p > kZero) {
        m = MargemSobreCusto(f, p);
    } else if (modo == kModoProduto) {
        if (m <= kZero) m = MargemDoProduto(c, produto);
        if (m > kZero) p = ValorComPercentual(f, m);
    } else {
        if (modo == kModoFator && Dec(l, "QUANT_S") > Decimal::DeInteiro(1)) l.insert(QStringLiteral("UND_S"), QStringLiteral("UN"));
        if (m <= kZero) m = MargemDoProduto(c, produto);
        if (m > kZero) p = ValorComPercentual(f, m);
        else if (p <= kZero) p = Decimal();
    }
    l.insert(QStringLiteral("PRECO_CUSTO"), V(f.Arredondado(2)));
    l.insert(QStringLiteral("PR_MARGEM"), V(encargo.Arredondado(2)));
    l.insert(QStringLiteral("PR_SUGESTAO"), V(m.Arredondado(2)));
    l.insert(QStringLiteral("PR_VENDA"), V(p.Arredondado(2)));
    // The factor these figures were computed with: a factor changed later
    // without its recalculation is caught when the note is finalised.
    l.insert(QStringLiteral("FATOR_RECALCULADO"), V(Dec(l, "QUANT_S")));
}
